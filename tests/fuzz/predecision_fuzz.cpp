// The decision table reader on any bytes: a table or an empty one, never a crash or a read out of bounds; every
// entry it answers for holds its ten ints.
#include "season/predecision.h"

#include "tests/common/fichero_memoria.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano)
{
    CFicheroMemoria f(datos, tamano);
    CPredecision tabla;
    const bool leida = tabla.leer(f);
    if (!leida && tabla.numBloques() != 0)
        __builtin_trap();
    // Ask for the team ids the bytes hold at every 4-byte step, and for entries around each count.
    std::int64_t suma = 0;
    for (size_t i = 0; i + 4 <= tamano && i < 4096; i += 4) {
        const int id = static_cast<int>(datos[i] | datos[i + 1] << 8 | datos[i + 2] << 16 | static_cast<unsigned>(datos[i + 3]) << 24);
        const int n = tabla.numEntradas(id);
        if (n < 0)
            __builtin_trap();
        for (int e : {-1, 0, n - 1, n}) {
            if (const CPredecision::Entrada* entrada = tabla.getEntrada(id, e))
                for (std::int32_t v : *entrada)
                    suma += v;
        }
    }
    return suma == 1 ? 1 : 0;
}
