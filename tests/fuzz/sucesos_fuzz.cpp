// The race event script from any bytes, raced: its events fire at their times (orders, attacks, falls, groups
// moved) and the race keeps its invariants.
#include "tests/fuzz/carrera_fuzz.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano)
{
    static const std::string ajustes = fuzz::textoAjustes({{"sc_enabled", "1"}});
    static const CContextoPrueba contexto = contextoDosEquipos(3);
    fuzz::correrCarrera(ajustes, {{"scripts/sucesos.txt", std::string(reinterpret_cast<const char*>(datos), tamano)}},
        contexto, 900);
    return 0;
}
