// generar_imagenes_temporada --db FILE --out FOLDER: draws the flags, jerseys and logos of the season screens, with
// their scripts, into the install folder FOLDER.
#include "tools/opciones_herramienta.h"
#include "tools/generador_imagenes_temporada.h"

#include "core/sistema_ficheros.h"
#include "season/fichero_base_datos.h"

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

// Printed by the option reader for help or for a usage error.
const char* const kUso = "usage: generar_imagenes_temporada --db FILE --out FOLDER\n"
                         "  Draws a flag for every country and a jersey for every team of the game database FILE,\n"
                         "  and the sponsor logos, as 32-bit TGA textures with the scripts that place them, under\n"
                         "  FOLDER/gfx/banderas, FOLDER/gfx/camisetas and FOLDER/gfx/logotipos.\n";

} // namespace

int main(int argc, char** argv)
{
    std::string db, salida;
    // A non-negative result is an exit status (help or bad options) and main returns it at once; a
    // negative one means go on.
    const int fin =
        leerOpcionesHerramienta(argc, argv, "generar_imagenes_temporada", kUso, {{"--db", &db}, {"--out", &salida}});
    if (fin >= 0)
        return fin;
    // Root "/" is mapped to itself so that the absolute database path below is opened through the
    // game's file layer.
    CSistemaFicheros::activar();
    CSistemaFicheros::agregarRaiz("/", "/");
    CFicheroBaseDatos raiz;
    if (!raiz.leer(std::filesystem::absolute(db).string().c_str())) {
        std::fprintf(stderr, "generar_imagenes_temporada: %s: %s\n", db.c_str(), raiz.getError().c_str());
        return 1;
    }
    ResumenImagenes resumen;
    std::string error;
    // The output folder is made absolute and given a trailing "/", so the generator can append
    // relative paths to it.
    const bool bien = generarImagenesTemporada(
        *raiz.getBaseDatos(), std::filesystem::absolute(salida).string() + "/", resumen, error);
    // The file layer is closed before the result is checked, so it is closed on failure too.
    CSistemaFicheros::cerrarTodo();
    if (!bien) {
        std::fprintf(stderr, "generar_imagenes_temporada: %s\n", error.c_str());
        return 1;
    }
    std::printf("%s: %d flags, %d jerseys, %d logos in %zu files\n", salida.c_str(), resumen.banderas,
        resumen.camisetas, resumen.logotipos, resumen.ficheros.size());
    return 0;
}
