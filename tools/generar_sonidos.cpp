// Writes the default sounds into the install folder from their text list.
//   generar_sonidos --list tools/sonidos.txt --out build/install
#include "tools/generador_sonidos.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

int main(int argc, char** argv)
{
    const char* lista = nullptr;
    const char* salida = nullptr;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--list") == 0)
            lista = argv[i + 1];
        else if (std::strcmp(argv[i], "--out") == 0)
            salida = argv[i + 1];
    }
    if (!lista || !salida) {
        std::fprintf(stderr, "usage: generar_sonidos --list SOUND_LIST --out INSTALL_FOLDER\n");
        return 2;
    }
    std::ifstream f(lista, std::ios::binary);
    if (!f) {
        std::fprintf(stderr, "%s: cannot be read\n", lista);
        return 1;
    }
    std::ostringstream texto;
    texto << f.rdbuf();
    std::vector<SonidoGenerado> sonidos;
    std::string error;
    if (!generarSonidos(texto.str(), sonidos, error)) {
        std::fprintf(stderr, "%s: %s\n", lista, error.c_str());
        return 1;
    }
    for (const SonidoGenerado& s : sonidos) {
        if (!escribirSonido(salida, s)) {
            std::fprintf(stderr, "%s/%s: cannot be written\n", salida, s.nombre.c_str());
            return 1;
        }
        std::printf("%s: %.2f s\n", s.nombre.c_str(), s.muestras.size() / 2.0 / s.frecuencia);
    }
    return 0;
}
