// Writes the default intro film into the install folder.
//   generar_intro --out build/install/gfx/intro.mpg
#include "tools/generador_intro.h"
#include "tools/opciones_herramienta.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    std::string salida;
    // The --out value is the film file itself, not a folder.
    const int fin = leerOpcionesHerramienta(argc, argv, "generar_intro",
        "usage: generar_intro --out FILM_FILE\n"
        "  Draws the intro film (MPEG-1 video with layer II sound in an MPEG program stream) into FILM_FILE.\n",
        {{"--out", &salida}});
    if (fin >= 0)
        return fin;
    std::string error;
    // Default-constructed, so the film uses only the settings' defaults, and the summary below
    // reports those same defaults.
    const AjustesIntro ajustes;
    if (!generarIntro(salida, ajustes, error)) {
        std::fprintf(stderr, "%s: %s\n", salida.c_str(), error.c_str());
        return 1;
    }
    // The length in seconds is pictures divided by pictures per second; for example, 250 pictures
    // at 25 per second print 10.0 s.
    std::printf("%s: %d pictures of %d x %d, %.1f s\n", salida.c_str(), ajustes.numImagenes, ajustes.ancho,
        ajustes.alto, double(ajustes.numImagenes) / ajustes.imagenesPorSegundo);
    return 0;
}
