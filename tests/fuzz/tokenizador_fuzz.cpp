// The tokenizer on any text, with any series of reads: each answers or sets its error, and the position never
// leaves the text. The same bytes go through the file tokenizer too.
#include "core/tokenizador.h"

#include "tests/fuzz/fuzz_comun.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano)
{
    FuzzedDataProvider fdp(datos, tamano);
    // Each byte chosen here picks one operation below; FuzzedDataProvider gives fewer bytes when
    // the data runs short.
    const std::vector<uint8_t> lecturas = fdp.ConsumeBytes<uint8_t>(fdp.ConsumeIntegralInRange<size_t>(0, 64));
    const bool blancos = fdp.ConsumeBool();
    const bool comentarios = fdp.ConsumeBool();
    const std::string texto = fdp.ConsumeRemainingBytesAsString();

    // A writable copy ending in NUL, which the tokenizer is given as its text.
    std::vector<char> escribible(texto.begin(), texto.end());
    escribible.push_back('\0');
    // The length stops at the first embedded NUL, so the bounds checked are those of that prefix:
    // "ab\0cd" gives 2.
    const int longitud = static_cast<int>(std::strlen(escribible.data()));
    CTokenizador t(escribible.data(), blancos);
    if (comentarios)
        t.quitarComentarios("//");
    for (const uint8_t l : lecturas) {
        // The low four bits pick the operation. The high bits pick its argument: any high nibble
        // gives '=' in case 6, else ']', and bit 7 gives '[' in case 9, else '{'.
        switch (l % 16) {
        case 0: t.leerPalabra(); break;
        case 1: t.leerIdentificador(); break;
        case 2: t.leerNombre(); break;
        case 3: t.leerEntero(); break;
        case 4: t.leerReal(); break;
        case 5: t.leerLinea(); break;
        case 6: t.leerHasta(static_cast<char>(l >> 4 ? '=' : ']')); break;
        case 7: t.aceptar("true"); break;
        case 8: t.aceptar("//"); break;
        case 9: t.aceptarCaracter(static_cast<char>(l & 0x80 ? '[' : '{')); break;
        case 10: t.recuperar(); break;
        case 11: t.retroceder(); break;
        case 12: t.saltarBlancos(); break;
        case 13: t.saltarEspacios(); break;
        case 14: t.fin(); break;
        default: t.hayError(); break;
        }
        // Checked after every operation, including the ones that only query, such as fin and
        // hayError.
        fuzz::exigir(t.getPosicion() >= 0 && t.getPosicion() <= longitud, "position inside the text");
        fuzz::exigir(t.getInicioToken() >= 0 && t.getInicioToken() <= longitud, "token start inside the text");
    }

    // The file tokenizer runs only when comments are removed. Its loop stops at the first error,
    // or after 10000 rounds when reading never fails.
    if (comentarios) {
        CTokenizadorFichero f(fuzz::escribir("texto.txt", texto).c_str());
        fuzz::exigir(f.cargado(), "the file tokenizer reads a file that is there");
        for (int i = 0; i < 10000 && !f.hayError(); ++i) {
            f.leerIdentificador();
            f.recuperar();
            f.leerLinea();
        }
    }
    return 0;
}
