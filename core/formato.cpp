/*
 * Appends printf-style text to a string: one vsnprintf pass with no buffer measures it, and a
 * second writes it into space grown at the end.
 */
#include "core/formato.h"

#include <cstdio>

void anadirFormatoV(std::string& texto, const char* formato, std::va_list args)
{
    if (!formato)
        return;
    std::va_list copia;
    // The sizing pass uses up its argument list, so it works on a copy.
    va_copy(copia, args);
    const int n = std::vsnprintf(nullptr, 0, formato, copia);
    va_end(copia);
    if (n <= 0)
        return;
    const std::size_t antes = texto.size();
    texto.resize(antes + static_cast<std::size_t>(n) + 1);
    std::vsnprintf(texto.data() + antes, static_cast<std::size_t>(n) + 1, formato, args);
    texto.resize(antes + static_cast<std::size_t>(n));
}

void anadirFormato(std::string& texto, const char* formato, ...)
{
    std::va_list args;
    va_start(args, formato);
    anadirFormatoV(texto, formato, args);
    va_end(args);
}
