#include "tools/escribir_tga.h"

#include "engine/ficheros_imagen.h"
#include "engine/imagen.h"

bool escribirTGA(const std::string& ruta, int ancho, int alto, const std::function<std::uint32_t(int, int)>& color)
{
    CImagen img;
    CabeceraImagen c;
    c.ancho = ancho;
    c.alto = alto;
    c.pitch = ancho * 4;
    c.formato = FORMATO_A8R8G8B8;
    if (!img.crear(c))
        return false;
    for (int y = 0; y < alto; ++y)
        for (int x = 0; x < ancho; ++x)
            ponerLE32(img.getPixeles() + y * c.pitch + x * 4, color(x, y));
    return img.guardarTGA(ruta.c_str());
}
