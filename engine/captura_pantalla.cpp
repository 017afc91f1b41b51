/*
 * Keeps one process-wide set of screenshot settings (prefix, counter, format), made on first use
 * by any setter or capture, and turns them into numbered file names in the current folder. Each
 * capture walks the counter past names whose file already exists, writes the render device's
 * pixels through an image in the chosen format, then moves the counter on.
 */
#include "engine/captura_pantalla.h"

#include <climits>
#include <cstdio>
#include <memory>
#include <vector>

#include "core/sistema_ficheros.h"
#include "engine/dispositivo_render.h"
#include "engine/imagen.h"

namespace {

struct Captura {
    std::string prefijo;
    bool conPrefijo = false;
    int contador = 0;
    int formato = kFormatoCapturaTga;
};

// Null until crearCapturaPantalla or any call through captura(); after liberarCapturaPantalla the
// next use starts again at counter 0, no prefix, TGA.
std::unique_ptr<Captura> g_captura;

Captura& captura()
{
    crearCapturaPantalla();
    return *g_captura;
}

const char* extension(int formato)
{
    switch (formato) {
    case kFormatoCapturaTga:
        return ".TGA";
    case kFormatoCapturaBmp:
        return ".BMP";
    case kFormatoCapturaJpg:
        return ".JPG";
    default:
        return "";
    }
}

// Skips the numbers whose file is already there.
void saltarExistentes(Captura& c)
{
    // Stops at INT_MAX so the increment cannot overflow; with default0000.TGA and default0001.TGA
    // present and the counter at 0, it ends at 2.
    while (c.contador < INT_MAX &&
           CSistemaFicheros::existe(
               nombreCaptura(c.conPrefijo ? c.prefijo.c_str() : nullptr, c.contador, c.formato).c_str()))
        ++c.contador;
}

} // namespace

void crearCapturaPantalla()
{
    if (!g_captura)
        g_captura = std::make_unique<Captura>();
}

void liberarCapturaPantalla()
{
    g_captura.reset();
}

void setFormatoCaptura(int formato)
{
    captura().formato = formato;
}

void setPrefijoCaptura(const char* prefijo)
{
    Captura& c = captura();
    c.conPrefijo = prefijo != nullptr;
    // The text is copied, so the caller's buffer need not outlive the call.
    c.prefijo = prefijo != nullptr ? prefijo : "";
}

int getContadorCaptura()
{
    Captura& c = captura();
    saltarExistentes(c);
    return c.contador;
}

std::string nombreCaptura(const char* prefijo, int contador, int formato)
{
    char numero[16];
    // "%.4d" pads to at least four digits: 7 gives "0007", 12345 stays "12345"; sixteen bytes hold
    // any int.
    std::snprintf(numero, sizeof numero, "%.4d", contador);
    return std::string(".\\") + (prefijo != nullptr ? prefijo : "default") + numero + extension(formato);
}

bool guardarImagenDispositivo(const char* nombre, int formato)
{
    CDispositivoRender* d = getDispositivoRender();
    std::vector<std::uint32_t> pixeles;
    if (d == nullptr || nombre == nullptr || !d->leerImagen(pixeles))
        return false;
    CabeceraImagen cabecera;
    cabecera.ancho = d->getAncho();
    cabecera.alto = d->getAlto();
    // Four bytes a row per pixel, matching the 32-bit pixels read from the device.
    cabecera.pitch = cabecera.ancho * 4;
    cabecera.formato = FORMATO_X8R8G8B8;
    CImagen imagen;
    if (!imagen.crear(cabecera, pixeles.data()))
        return false;
    if (formato == kFormatoCapturaTga)
        return imagen.guardarTGA(nombre);
    if (formato == kFormatoCapturaBmp)
        return imagen.guardarBMP(nombre);
    if (formato == kFormatoCapturaJpg)
        return imagen.guardarJPG(nombre, 100);
    return false;
}

bool capturarPantalla()
{
    CDispositivoRender* d = getDispositivoRender();
    if (d == nullptr || !d->listo())
        return false;
    Captura& c = captura();
    saltarExistentes(c);
    const std::string nombre = nombreCaptura(c.conPrefijo ? c.prefijo.c_str() : nullptr, c.contador, c.formato);
    // Whether the file was written changes nothing after it: the counter moves on and true is
    // returned.
    guardarImagenDispositivo(nombre.c_str(), c.formato);
    if (c.contador < INT_MAX)
        ++c.contador;
    return true;
}
