#pragma once
// Debug and trace texts of the race AI: printf-style appends of any length.
#include <string>

void anadirFormato(std::string& texto, const char* formato, ...) __attribute__((format(printf, 2, 3)));
