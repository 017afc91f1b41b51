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
