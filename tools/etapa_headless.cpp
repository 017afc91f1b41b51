// Races one stage without a display and prints what happened (see --help).
#include <iostream>

#include "tools/runner/principal_etapa.h"

int main(int argc, char** argv)
{
    return ejecutarEtapa(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
