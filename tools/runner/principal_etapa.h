#pragma once
// The headless stage runner's command line; the tool's main and the end-to-end tests call it.
#include <ostream>
#include <string>
#include <vector>

enum SalidaEtapa : int {
    SALIDA_BIEN = 0,
    SALIDA_ARGUMENTOS = 1,
    SALIDA_INICIO = 2,
    SALIDA_INVARIANTE = 3,
    SALIDA_CALIBRACION = 4
};

// args without the program name. The report goes to `salida`, argument and file errors to `errores`.
int ejecutarEtapa(const std::vector<std::string>& args, std::ostream& salida, std::ostream& errores);
