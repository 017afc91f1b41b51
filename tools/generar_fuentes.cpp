// Bakes the game's bitmap fonts from a TrueType font, as listed in the font table.
//   generar_fuentes --ttf DejaVuSans.ttf --list tools/fuentes.txt --out build/install/gfx/fonts
#include "tools/generador_fuentes.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

namespace {

// The same text goes to stdout for --help and to stderr with a usage error.
void uso(std::FILE* f)
{
    std::fprintf(f,
        "usage: generar_fuentes --ttf TRUETYPE_FILE --list FONT_TABLE --out FONT_FOLDER\n"
        "Writes each font of the table (lines \"FILE HEIGHT IMAGE\") into FONT_FOLDER: its definition file and its\n"
        "32-bit TGA atlas with every printable Windows-1252 character. A character missing from the TrueType\n"
        "file is an error.\n");
}

} // namespace

int main(int argc, char** argv)
{
    const char* ttf = nullptr;
    const char* lista = nullptr;
    const char* salida = nullptr;
    // Each recognised option takes the next argument as its value. A repeated option keeps the
    // last value given.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            uso(stdout);
            return 0;
        }
        const char** destino = std::strcmp(argv[i], "--ttf") == 0    ? &ttf
                               : std::strcmp(argv[i], "--list") == 0 ? &lista
                               : std::strcmp(argv[i], "--out") == 0  ? &salida
                                                                     : nullptr;
        // An option given as the last argument, with no value after it, is rejected like an
        // unknown option.
        if (destino == nullptr || i + 1 >= argc) {
            std::fprintf(stderr, "generar_fuentes: unknown option or missing value: %s\n", argv[i]);
            uso(stderr);
            return 2;
        }
        *destino = argv[++i];
    }
    // All three options are required, and a missing one exits with status 2.
    if (!ttf || !lista || !salida) {
        uso(stderr);
        return 2;
    }
    std::ifstream f(lista, std::ios::binary);
    if (!f) {
        std::fprintf(stderr, "%s: cannot be read\n", lista);
        return 1;
    }
    std::ostringstream texto;
    // The whole table is read into memory before parsing, so a malformed line stops the run before
    // any font is baked.
    texto << f.rdbuf();
    std::vector<FuenteTabla> fuentes;
    std::string error;
    if (!leerTablaFuentes(texto.str(), fuentes, error)) {
        std::fprintf(stderr, "%s: %s\n", lista, error.c_str());
        return 1;
    }
    // Fonts are baked in table order, and the first failure stops the run; fonts already written
    // stay in place.
    for (const FuenteTabla& fuente : fuentes) {
        if (!hornearFuente(ttf, fuente, salida, error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
        std::printf("%s: %d-pixel lines, atlas %s\n", fuente.fichero.c_str(), fuente.altura, fuente.imagen.c_str());
    }
    return 0;
}
