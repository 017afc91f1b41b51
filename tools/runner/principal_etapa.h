#pragma once
// The headless stage runner's command line; the tool's main and the end-to-end tests call it.
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "tools/runner/fuente_etapa.h"

enum SalidaEtapa : int {
    SALIDA_BIEN = 0,
    SALIDA_ARGUMENTOS = 1,
    SALIDA_INICIO = 2,
    SALIDA_INVARIANTE = 3,
    SALIDA_CALIBRACION = 4
};

// args without the program name. The report goes to `salida`, argument and file errors to `errores`.
int ejecutarEtapa(const std::vector<std::string>& args, std::ostream& salida, std::ostream& errores);

// Shared by the tools' command lines: a whole decimal number; "KEY=VALUE" of a tuning change.
bool leerEntero(const std::string& texto, int& valor);
bool leerCambioAjuste(const std::string& texto, std::pair<std::string, std::string>& cambio);
// The step cap of a stage: twice its length at 36 km/h, an hour more, and a minute per time-trial starter.
int pasosMaximos(PerfilEtapa perfil, int km, int corredores);
