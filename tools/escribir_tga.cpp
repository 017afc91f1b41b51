/*
 * Makes 32-bit ARGB images in memory and writes them as TGA files through the file layer, each
 * pixel taken from a caller's colour function.
 */
#include "tools/escribir_tga.h"

#include <algorithm>

#include "engine/ficheros_imagen.h"
#include "engine/imagen.h"

bool crearImagenARGB(CImagen& img, int ancho, int alto)
{
    CabeceraImagen c;
    c.ancho = ancho;
    c.alto = alto;
    c.pitch = ancho * 4;
    c.formato = FORMATO_A8R8G8B8;
    if (!img.crear(c))
        return false;
    // The pitch is ancho * 4, so the buffer is pitch * alto bytes; zeroing it leaves every pixel
    // transparent black.
    std::fill_n(img.getPixeles(), static_cast<std::size_t>(c.pitch) * std::size_t(alto), 0);
    return true;
}

bool escribirTGA(const std::string& ruta, int ancho, int alto, const std::function<std::uint32_t(int, int)>& color)
{
    CImagen img;
    if (!crearImagenARGB(img, ancho, alto))
        return false;
    for (int y = 0; y < alto; ++y)
        for (int x = 0; x < ancho; ++x)
            ponerLE32(img.getPixeles() + y * img.getPitch() + x * 4, color(x, y));
    return img.guardarTGA(ruta.c_str());
}
