#pragma once
// The options of a build-time generator: every one is "--name value" and required; --help prints the usage.
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/informe_error.h"

// Fills each named string from the command line. Returns -1 to go on, else the exit code to end with (0 after
// --help; 1 for an unknown option, a missing value or a missing option, each said on standard error).
inline int leerOpcionesHerramienta(int argc, char** argv, const char* herramienta, const char* uso,
    const std::vector<std::pair<const char*, std::string*>>& opciones)
{
    for (int i = 1; i < argc; ++i) {
        const std::string opcion = argv[i];
        if (opcion == "--help") {
            std::printf("%s", uso);
            return 0;
        }
        std::string* destino = nullptr;
        for (const auto& [nombre, valor] : opciones)
            if (opcion == nombre)
                destino = valor;
        if (!destino) {
            std::fprintf(stderr, "%s: unknown option %s\n%s", herramienta, opcion.c_str(), uso);
            return 1;
        }
        if (i + 1 >= argc) {
            std::fprintf(stderr, "%s: %s needs a value\n", herramienta, opcion.c_str());
            return 1;
        }
        *destino = argv[++i];
    }
    for (const auto& [nombre, valor] : opciones)
        if (valor->empty()) {
            std::fprintf(stderr, "%s: %s is missing\n%s", herramienta, nombre, uso);
            return 1;
        }
    return -1;
}

// Every report from the readers goes to standard error under the tool's name and is counted: a generator that
// was told of a fault in its sources must not write output from them.
inline void contarInformesHerramienta(const char* herramienta, int& informes)
{
    instalarGanchoError([herramienta, &informes](std::string_view texto) {
        ++informes;
        std::fprintf(stderr, "%s: %.*s\n", herramienta, static_cast<int>(texto.size()), texto.data());
    });
}
