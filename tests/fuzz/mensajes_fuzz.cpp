// The commentary phrase file from any bytes, raced: the file is read when the race starts and every message the
// race posts (all of them switched on) is composed from it.
#include "tests/fuzz/carrera_fuzz.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano)
{
    static const std::string ajustes = fuzz::textoAjustes({{"mensajes_todos", "1"}});
    static const CContextoPrueba contexto = contextoDosEquipos(3);
    fuzz::correrCarrera(ajustes, {{"scripts/mensajes.txt", std::string(reinterpret_cast<const char*>(datos), tamano)}},
        contexto, 900);
    return 0;
}
