#include "core/mensaje.h"

#include <cstdarg>
#include <cstdio>
#include <string>

void mensajeVentana(plataforma::Ventana* propietario, const char* texto)
{
    plataforma::mostrarMensaje(texto ? texto : "", propietario);
}

void mensajeVentanaFormato(plataforma::Ventana* propietario, const char* formato, ...)
{
    if (!formato)
        return;
    std::va_list args;
    va_start(args, formato);
    std::va_list copia;
    va_copy(copia, args);
    const int n = std::vsnprintf(nullptr, 0, formato, copia);
    va_end(copia);
    std::string texto(n > 0 ? static_cast<size_t>(n) : 0, '\0');
    if (n > 0)
        std::vsnprintf(texto.data(), texto.size() + 1, formato, args);
    va_end(args);
    plataforma::mostrarMensaje(texto, propietario);
}
