/*
 * Reports a Windows-1252 message as UTF-8 on standard error, then as an SDL message box only when
 * a display is judged to be there. That check looks at an opt-out variable and the requested video
 * driver. It then asks the running driver once SDL video is up, and otherwise the X11 and Wayland
 * display variables.
 */
#include "platform/mensaje.h"

#include "platform/codificacion.h"
#include "platform/ficheros.h"
#include "platform/ventana.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace plataforma {

namespace {

bool variableDefinida(const char* nombre)
{
    const char* v = std::getenv(nombre);
    // An empty value counts as unset.
    return v && *v;
}

bool controladorSinPantalla(const char* controlador)
{
    return controlador &&
           (igualesSinMayusculas(controlador, "dummy") || igualesSinMayusculas(controlador, "offscreen"));
}

} // namespace

bool hayPantallaParaMensajes()
{
    // A requested dummy or offscreen driver rules out a box even before SDL video starts.
    if (variableDefinida(kVariableSinMensajes) || controladorSinPantalla(std::getenv("SDL_VIDEODRIVER")))
        return false;
    // Once video is initialised, the driver actually in use decides.
    if (SDL_WasInit(SDL_INIT_VIDEO))
        return !controladorSinPantalla(SDL_GetCurrentVideoDriver());
    return variableDefinida("DISPLAY") || variableDefinida("WAYLAND_DISPLAY");
}

void escribirErrorEstandar(std::string_view texto)
{
    std::fprintf(stderr, "%s\n", windows1252AUtf8(texto).c_str());
    std::fflush(stderr);
}

void mostrarMensaje(std::string_view texto, Ventana* propietario)
{
    const std::string utf8 = windows1252AUtf8(texto);
    // Standard error is written and flushed first, so the text is out even if no box follows.
    std::fprintf(stderr, "%s: %s\n", kTituloMensaje, utf8.c_str());
    std::fflush(stderr);
    if (!hayPantallaParaMensajes())
        return;
    // An owner that ventanaExiste rejects gives a box with no parent.
    SDL_Window* ventana = ventanaExiste(propietario) ? ventanaSdl(propietario) : nullptr;
    // A box that cannot be shown leaves the text on standard error only.
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, kTituloMensaje, utf8.c_str(), ventana);
}

} // namespace plataforma
