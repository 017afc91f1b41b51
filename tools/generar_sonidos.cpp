// Writes the default sounds into the install folder from their text list.
//   generar_sonidos --list tools/sonidos.txt --out build/install
#include "tools/generador_sonidos.h"
#include "tools/opciones_herramienta.h"

#include <cstdio>
#include <fstream>
#include <sstream>

int main(int argc, char** argv)
{
    std::string lista, salida;
    // --out is the install folder, and each sound's name is written beneath it.
    const int fin = leerOpcionesHerramienta(argc, argv, "generar_sonidos",
        "usage: generar_sonidos --list SOUND_LIST --out INSTALL_FOLDER\n"
        "  Writes the sounds of the text list SOUND_LIST as WAV files into INSTALL_FOLDER.\n",
        {{"--list", &lista}, {"--out", &salida}});
    if (fin >= 0)
        return fin;
    // The list is read whole and passed as text, so every sound is generated before any file is
    // written.
    std::ifstream f(lista, std::ios::binary);
    if (!f) {
        std::fprintf(stderr, "%s: cannot be read\n", lista.c_str());
        return 1;
    }
    std::ostringstream texto;
    texto << f.rdbuf();
    std::vector<SonidoGenerado> sonidos;
    std::string error;
    if (!generarSonidos(texto.str(), sonidos, error)) {
        std::fprintf(stderr, "%s: %s\n", lista.c_str(), error.c_str());
        return 1;
    }
    for (const SonidoGenerado& s : sonidos) {
        // Writing stops at the first failure; files already written stay.
        if (!escribirSonido(salida.c_str(), s)) {
            std::fprintf(stderr, "%s/%s: cannot be written\n", salida.c_str(), s.nombre.c_str());
            return 1;
        }
        // The sample count is halved before dividing by the rate: 88200 samples at 22050 Hz print
        // 2.00 s.
        std::printf("%s: %.2f s\n", s.nombre.c_str(), s.muestras.size() / 2.0 / s.frecuencia);
    }
    return 0;
}
