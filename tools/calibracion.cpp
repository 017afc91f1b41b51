// Races the calibration cases over many seeds and checks them against their marks (see --help).
#include <iostream>

#include "tools/runner/calibracion.h"

int main(int argc, char** argv)
{
    return ejecutarCalibracion(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
