// The groups file from any bytes, raced: the riders are placed from it instead of a start, or the race refuses to
// start; a race that starts keeps its invariants.
#include "tests/fuzz/carrera_fuzz.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano)
{
    static const std::string ajustes = fuzz::textoAjustes({{"use_grupos_file", "1"}});
    static const CContextoPrueba contexto = contextoDosEquipos(3);
    fuzz::correrCarrera(ajustes, {{"scripts/grupos.txt", std::string(reinterpret_cast<const char*>(datos), tamano)}},
        contexto, 600);
    return 0;
}
