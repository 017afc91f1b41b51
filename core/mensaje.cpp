/*
 * Shows a message box through the platform call, either with a text as given or with one built
 * from a printf format and its arguments.
 */
#include "core/mensaje.h"

#include "core/formato.h"

#include <cstdarg>
#include <string>

void mensajeVentana(plataforma::Ventana* propietario, const char* texto)
{
    plataforma::mostrarMensaje(texto ? texto : "", propietario);
}

void mensajeVentanaFormato(plataforma::Ventana* propietario, const char* formato, ...)
{
    // A null format shows nothing at all, while a null text in mensajeVentana still shows an empty
    // box.
    if (!formato)
        return;
    std::string texto;
    std::va_list args;
    va_start(args, formato);
    anadirFormatoV(texto, formato, args);
    va_end(args);
    plataforma::mostrarMensaje(texto, propietario);
}
