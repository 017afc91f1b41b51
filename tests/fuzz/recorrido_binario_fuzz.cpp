// The binary course reader on any bytes: the first byte picks the file the rest replaces (the course, the piece
// catalogue, the texture table, a road file, the advertising script); the course is read with objects on and off.
// It loads with a model whose roads and checkpoints hold together, or is refused with a reason. A road file is also
// written, read and written again to the same bytes.
#include <sys/stat.h>

#include <cstddef>
#include <cstdint>

#include <string>
#include <string_view>
#include <vector>

#include "core/flujo.h"
#include "race_scene/course/ficheros_carretera.h"
#include "recorrido_comun_fuzz.h"

namespace {

// Write, read, write: a road file that reads whole writes, reads back with as many segments and grid points, and
// writes the same bytes again.
void redondoCarretera(std::string_view bytes)
{
    CFlujoBytes f{std::string(bytes)};
    std::vector<SegmentoFichero> segmentos;
    RejillaCarretera rejilla;
    std::string error;
    if (!leerBloqueSegmentos(f, segmentos, error) || !rejilla.leer(f, error))
        return;
    CFlujoBytes primera;
    escribirFicheroCarretera(primera, segmentos, rejilla);
    CFlujoBytes otra(primera.bytes());
    std::vector<SegmentoFichero> segmentosLeidos;
    RejillaCarretera rejillaLeida;
    fuzz::exigir(leerBloqueSegmentos(otra, segmentosLeidos, error) && rejillaLeida.leer(otra, error),
        "a written road file reads back");
    fuzz::exigir(segmentosLeidos.size() == segmentos.size() && rejillaLeida.numPuntos == rejilla.numPuntos &&
            rejillaLeida.filas == rejilla.filas && rejillaLeida.columnas == rejilla.columnas,
        "a written road file reads back with its segments and grid");
    CFlujoBytes segunda;
    escribirFicheroCarretera(segunda, segmentosLeidos, rejillaLeida);
    fuzz::exigir(segunda.bytes() == primera.bytes(), "a road file written again writes the same bytes");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano)
{
    if (tamano < 1)
        return 0;
    const int sustituir = datos[0] % 5;
    const std::string_view entrada(reinterpret_cast<const char*>(datos) + 1, tamano - 1);
    fuzz_recorrido::escribirMundoFuzz(sustituir, entrada);
    fuzz_recorrido::leerRecorridoFuzz("pistas/prueba.bin");
    if (sustituir == 3)
        redondoCarretera(entrada);
    return 0;
}
