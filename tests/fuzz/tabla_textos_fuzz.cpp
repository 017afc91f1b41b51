// The localised texts ("Strings.txt") from any bytes: every lookup answers a text, found or "?".
#include "core/tabla_textos.h"

#include "tests/fuzz/fuzz_comun.h"

#include <cstdint>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano)
{
    const std::string bytes(reinterpret_cast<const char*>(datos), tamano);
    const std::string ruta = fuzz::escribir("Strings.txt", bytes);
    CTablaTextos::cargar(ruta.c_str());
    // Codes taken from the file itself, so that some are found.
    for (size_t i = 0; i + 4 <= bytes.size() && i < 4000; i += 1 + bytes.size() / 64) {
        const char* texto = CTablaTextos::getTexto(codigoTexto(bytes.c_str() + i));
        fuzz::exigir(texto != nullptr, "a text for every code");
        fuzz::exigir(std::strlen(texto) < 1024, "a text is one line of the file");
    }
    CTablaTextos::getTexto(codigoTexto("ZZZZ"));
    CTablaTextos::liberar();
    return 0;
}
