// Plays a season headless and prints what happened (see --help).
#include <iostream>

#include "tools/runner/principal_temporada.h"
#include "tools/runner_3d/carrera_3d.h"

int main(int argc, char** argv)
{
    enlazarCarrera3D();
    return ejecutarTemporada(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
