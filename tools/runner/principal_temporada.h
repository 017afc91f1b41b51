#pragma once
// The headless season runner's command line; the tool's main and the tests call it.
#include <ostream>
#include <string>
#include <vector>

// args without the program name. The report goes to `salida`, argument and career errors to `errores`. Exit codes:
// 0 the season (or the days asked for) ran, 1 bad arguments, 2 the career could not start, load or save, 3 a stage
// could not be resolved.
int ejecutarTemporada(const std::vector<std::string>& args, std::ostream& salida, std::ostream& errores);
