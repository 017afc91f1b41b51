#pragma once
#include <string>

// printf-style text.
std::string textoFormato(const char* formato, ...) __attribute__((format(printf, 1, 2)));
