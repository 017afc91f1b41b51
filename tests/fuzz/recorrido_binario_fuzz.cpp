// The binary course reader on any bytes: the first byte picks the file the rest replaces (the course, the piece
// catalogue, the texture table, a road file, the advertising script); the course is read with objects on and off.
// It loads with a model whose roads and checkpoints hold together, or is refused with a reason.
#include <sys/stat.h>

#include <cstddef>
#include <cstdint>

#include "recorrido_comun_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano)
{
    if (tamano < 1)
        return 0;
    const int sustituir = datos[0] % 5;
    fuzz_recorrido::escribirMundoFuzz(sustituir, std::string_view(reinterpret_cast<const char*>(datos) + 1, tamano - 1));
    fuzz_recorrido::leerRecorridoFuzz("pistas/prueba.bin");
    return 0;
}
