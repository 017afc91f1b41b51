#include "platform/mensaje.h"

#include "platform/ficheros.h"
#include "platform/ventana.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace plataforma {

namespace {

// Unicode of the Windows-1252 bytes 0x80-0x9F; the five undefined ones keep their C1 code.
constexpr char16_t kC1[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D,
    0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A,
    0x0153, 0x009D, 0x017E, 0x0178};

std::string utf8DesdeWindows1252(std::string_view texto)
{
    std::string r;
    r.reserve(texto.size() + texto.size() / 4);
    for (char c : texto) {
        const unsigned char b = static_cast<unsigned char>(c);
        const unsigned u = b >= 0x80 && b < 0xA0 ? kC1[b - 0x80] : b;
        if (u < 0x80) {
            r += static_cast<char>(u);
        } else if (u < 0x800) {
            r += static_cast<char>(0xC0 | (u >> 6));
            r += static_cast<char>(0x80 | (u & 0x3F));
        } else {
            r += static_cast<char>(0xE0 | (u >> 12));
            r += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
            r += static_cast<char>(0x80 | (u & 0x3F));
        }
    }
    return r;
}

bool variableDefinida(const char* nombre)
{
    const char* v = std::getenv(nombre);
    return v && *v;
}

bool controladorSinPantalla(const char* controlador)
{
    return controlador && (igualesSinMayusculas(controlador, "dummy") || igualesSinMayusculas(controlador, "offscreen"));
}

} // namespace

bool hayPantallaParaMensajes()
{
    if (variableDefinida(kVariableSinMensajes) || controladorSinPantalla(std::getenv("SDL_VIDEODRIVER")))
        return false;
    if (SDL_WasInit(SDL_INIT_VIDEO))
        return !controladorSinPantalla(SDL_GetCurrentVideoDriver());
    return variableDefinida("DISPLAY") || variableDefinida("WAYLAND_DISPLAY");
}

void mostrarMensaje(std::string_view texto, Ventana* propietario)
{
    const std::string utf8 = utf8DesdeWindows1252(texto);
    std::fprintf(stderr, "%s: %s\n", kTituloMensaje, utf8.c_str());
    std::fflush(stderr);
    if (!hayPantallaParaMensajes())
        return;
    SDL_Window* ventana = ventanaExiste(propietario) ? ventanaSdl(propietario) : nullptr;
    // A box that cannot be shown leaves the text on standard error only.
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, kTituloMensaje, utf8.c_str(), ventana);
}

} // namespace plataforma
