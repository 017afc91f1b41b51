// Developer command: loads a 3D course headless from an install folder, prints its pieces, segments, length and
// checkpoints, and checks that its road model holds together (see race_scene/course/comprobar_recorrido.h).
//
//   comprobar_recorrido INSTALL_FOLDER COURSE [--no-objects]
//
// COURSE is a ".bin" or ".dat" file, absolute or under the install folder. Exit status: 0 the course passes, 1 it
// does not load or a check fails, 2 a usage error.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>

#include "core/sistema_ficheros.h"
#include "race_scene/course/comprobar_recorrido.h"
#include "race_scene/scenery/recursos_motor.h"

int main(int argc, char** argv)
{
    if (argc < 3 || (argc == 4 && std::strcmp(argv[3], "--no-objects") != 0) || argc > 4) {
        std::fprintf(stderr, "usage: comprobar_recorrido INSTALL_FOLDER COURSE [--no-objects]\n");
        return 2;
    }
    const std::string carpeta = std::filesystem::absolute(argv[1]).string() + "/";
    std::string curso = argv[2];
    CSistemaFicheros::activar();
    CSistemaFicheros::agregarRaiz("/", "/");
    for (const char* sub : {"scripts/", "gfx/"})
        CSistemaFicheros::agregarRaiz((carpeta + sub).c_str(), sub);
    if (curso.empty() || curso[0] != '/')
        curso = carpeta + curso;
    CRecursosMotor recursos;
    const int salida = comprobarFicheroRecorrido(curso, argc != 4, recursos, std::cout, std::cerr);
    CSistemaFicheros::cerrarTodo();
    return salida;
}
