// registrar <install folder>: records the folder as the game's install folder in the registry file.
#include "platform/registro.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 2 || !argv[1][0]) {
        std::fprintf(stderr, "usage: registrar <install folder>\n");
        return 2;
    }
    std::string carpeta = argv[1];
    // The game puts the folder straight in front of relative paths.
    if (carpeta.back() != '/')
        carpeta += '/';
    const auto raiz = plataforma::claveRaiz(plataforma::RaizRegistro::MaquinaLocal);
    const plataforma::ClaveRegistro clave{raiz.ruta + "/Software/Brasvent/PCRodalia"};
    if (!plataforma::escribirValorRegistro(clave, "szDirInstall", carpeta)) {
        std::fprintf(
            stderr, "registrar: cannot write the registry file %s\n", plataforma::rutaFicheroRegistro().c_str());
        return 1;
    }
    return 0;
}
