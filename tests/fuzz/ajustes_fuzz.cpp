// The AI tuning file from any bytes placed before the tests' tuning (the first value of a key wins), raced: the
// engine refuses a file with a key missing or out of its range, and every file it accepts gives a race that keeps
// its invariants.
#include "tests/fuzz/carrera_fuzz.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano)
{
    static const std::string base = fuzz::textoAjustes({});
    static const CContextoPrueba llano = contextoDosEquipos(3);
    static const CContextoPrueba crono = contextoDosEquipos(3, 2);
    const std::string prefijo(reinterpret_cast<const char*>(datos), tamano);
    fuzz::correrCarrera(prefijo + "\n" + base, {}, tamano % 2 ? crono : llano, 1500);
    return 0;
}
