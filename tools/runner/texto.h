#pragma once
#include <string>

// printf-style text.
std::string textoFormato(const char* formato, ...) __attribute__((format(printf, 1, 2)));
// h:mm:ss of a race time or gap in milliseconds, as the race's clock shows it (below 0: 0:00:00).
std::string textoHora(int ms);
