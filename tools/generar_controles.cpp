// generar_controles --out FOLDER: draws the default art of the GUI controls into the install folder FOLDER.
#include "tools/generador_controles.h"
#include "tools/opciones_herramienta.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

const char* const kUso = "usage: generar_controles --out FOLDER\n"
                         "  Draws the GUI controls' skin atlas, the profile gradient, an opaque picture and the\n"
                         "  stage icon sheet as 32-bit TGA images under FOLDER/gfx/controles.\n";

} // namespace

int main(int argc, char** argv)
{
    std::string salida;
    const int fin = leerOpcionesHerramienta(argc, argv, "generar_controles", kUso, {{"--out", &salida}});
    if (fin >= 0)
        return fin;
    std::vector<std::string> ficheros;
    std::string error;
    // The output folder is made absolute and given a trailing '/'. ficheros receives the paths of
    // the images written, which are then counted below.
    if (!generarArteControles(std::filesystem::absolute(salida).string() + "/", ficheros, error)) {
        std::fprintf(stderr, "generar_controles: %s\n", error.c_str());
        return 1;
    }
    std::printf("%s: %zu control images\n", salida.c_str(), ficheros.size());
    return 0;
}
