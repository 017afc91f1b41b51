// Writes the default intro film into the install folder.
//   generar_intro --out build/install/gfx/intro.mpg
#include "tools/generador_intro.h"

#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char** argv)
{
    const char* salida = nullptr;
    for (int i = 1; i + 1 < argc; i += 2)
        if (std::strcmp(argv[i], "--out") == 0)
            salida = argv[i + 1];
    if (salida == nullptr) {
        std::fprintf(stderr, "usage: generar_intro --out FILM_FILE\n");
        return 2;
    }
    std::string error;
    const AjustesIntro ajustes;
    if (!generarIntro(salida, ajustes, error)) {
        std::fprintf(stderr, "%s: %s\n", salida, error.c_str());
        return 1;
    }
    std::printf("%s: %d pictures of %d x %d, %.1f s\n", salida, ajustes.numImagenes, ajustes.ancho, ajustes.alto,
        double(ajustes.numImagenes) / ajustes.imagenesPorSegundo);
    return 0;
}
