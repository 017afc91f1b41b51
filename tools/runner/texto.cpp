/*
 * Formats printf-style arguments into new strings, and race times in milliseconds as h:mm:ss.
 */
#include "tools/runner/texto.h"

#include <cstdarg>

#include "core/formato.h"

std::string textoFormato(const char* formato, ...)
{
    std::string t;
    std::va_list args;
    va_start(args, formato);
    anadirFormatoV(t, formato, args);
    va_end(args);
    return t;
}

std::string textoHora(int ms)
{
    const int s = ms > 0 ? ms / 1000 : 0;
    // 3725000 ms gives 1:02:05; the hours do not wrap.
    return textoFormato("%d:%02d:%02d", s / 3600, s / 60 % 60, s % 60);
}
