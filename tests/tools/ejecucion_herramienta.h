#pragma once
// A command-line tool's main run in the test's process: its exit code and both outputs.
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

struct TEjecucion {
    int codigo;
    std::string salida;
    std::string errores;
};

template <typename Principal>
TEjecucion ejecutarHerramienta(Principal principal, const std::vector<std::string>& args)
{
    std::ostringstream salida, errores;
    const int codigo = principal(args, salida, errores);
    return {codigo, salida.str(), errores.str()};
}
