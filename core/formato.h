#pragma once
// printf-style texts of any length (error reports, trace blocks, message boxes).
#include <cstdarg>
#include <string>

void anadirFormato(std::string& texto, const char* formato, ...) __attribute__((format(printf, 2, 3)));
void anadirFormatoV(std::string& texto, const char* formato, std::va_list args);
