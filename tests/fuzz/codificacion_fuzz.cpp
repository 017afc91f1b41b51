// Text at the platform's boundary: any bytes as UTF-8 into Windows-1252 without failing, and every Windows-1252
// text through UTF-8 and back unchanged.
#include "platform/codificacion.h"

#include "tests/fuzz/fuzz_comun.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano)
{
    const std::string bytes(reinterpret_cast<const char*>(datos), tamano);
    plataforma::utf8AWindows1252(bytes);
    plataforma::utf8AWindows1252(bytes, '\0');
    fuzz::exigir(plataforma::utf8AWindows1252(plataforma::windows1252AUtf8(bytes)) == bytes,
        "Windows-1252 through UTF-8 and back");
    return 0;
}
