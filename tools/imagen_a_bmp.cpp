// imagen_a_bmp <image> <output.bmp>: writes any picture the game can read (TGA, BMP, JPEG; a name without one of
// those extensions is tried as .TGA, .BMP and .JPG) as a 24-bit BMP. Both paths go through the game's file layer,
// so the image may lie in a zip archive standing for one of its folders ("gfx.zip" for "gfx/").
#include "core/sistema_ficheros.h"
#include "engine/imagen.h"
#include "tools/ruta_absoluta.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 3 || !argv[1][0] || !argv[2][0]) {
        std::fprintf(stderr, "usage: imagen_a_bmp <image> <output.bmp>\n"
                             "  reads a TGA, BMP or JPEG file (a name without such an extension is tried as\n"
                             "  .TGA, .BMP and .JPG, in that order) and writes it as a 24-bit BMP\n");
        return 2;
    }
    CSistemaFicheros::activar();
    CSistemaFicheros::agregarRaiz("/", "/");
    const std::string entrada = rutaAbsoluta(argv[1]);
    const std::string salida = rutaAbsoluta(argv[2]);
    CImagen imagen;
    if (!imagen.cargar(entrada.c_str())) {
        std::fprintf(stderr, "imagen_a_bmp: %s is missing or is not an image the game can read\n", argv[1]);
        CSistemaFicheros::cerrarTodo();
        return 1;
    }
    const bool escrita = imagen.guardarBMP(salida.c_str());
    CSistemaFicheros::cerrarTodo();
    if (!escrita) {
        std::fprintf(stderr, "imagen_a_bmp: cannot write %s\n", argv[2]);
        return 1;
    }
    std::printf("%s: %d x %d, %u bits per pixel, written as %s\n", argv[1], imagen.getAncho(), imagen.getAlto(),
        imagen.getFormato().bits, argv[2]);
    return 0;
}
