// The command line split into words, from any line: at most 128 words, each from the first 128 characters.
#include "core/lista_palabras.h"

#include "tests/fuzz/fuzz_comun.h"

#include <cstdint>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano)
{
    const std::string linea(reinterpret_cast<const char*>(datos), tamano);
    CListaPalabras palabras;
    fuzz::exigir(palabras.partir(linea.c_str()), "a line is split");
    fuzz::exigir(!palabras.partir(linea.c_str()), "only once");
    fuzz::exigir(palabras.numero() <= CListaPalabras::kMaxPalabras, "at most the words kept");
    for (int i = -1; i <= palabras.numero(); ++i)
        fuzz::exigir(std::strlen(palabras.getPalabra(i)) <= CListaPalabras::kMaxCaracteres, "a word of the line");
    palabras.liberar();
    return 0;
}
