// The TGA, BMP and JPEG readers on any bytes: each must answer true or false, never crash or read out of bounds.
// A picture that reads is converted to 32-bit colour and written as TGA and as BMP, and each file must read back
// with the same pixels (the BMP without its alpha).
#include "engine/ficheros_imagen.h"
#include "engine/imagen.h"

#include "tests/common/fichero_memoria.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

void exigir(bool condicion)
{
    if (!condicion)
        __builtin_trap();
}

// Writes the image with the writer, reads it back with the reader and compares every pixel under the mask.
template <class Escritor, class Lector>
void idaYVuelta(const CImagen& argb, Escritor escribir, Lector leer, uint32_t mascara)
{
    CFicheroMemoria fichero;
    exigir(escribir(fichero, argb));
    fichero.posicion = 0;
    CImagen leida;
    exigir(leer(fichero, leida));
    exigir(leida.getAncho() == argb.getAncho() && leida.getAlto() == argb.getAlto());
    CImagen vuelta;
    exigir(vuelta.crear({argb.getAncho(), argb.getAlto(), 0, FORMATO_A8R8G8B8}) && vuelta.convertir(leida));
    for (int y = 0; y < argb.getAlto(); ++y)
        for (int x = 0; x < argb.getAncho(); ++x) {
            uint32_t a, b;
            std::memcpy(&a, argb.getFila(y) + 4 * x, 4);
            std::memcpy(&b, vuelta.getFila(y) + 4 * x, 4);
            exigir((a & mascara) == (b & mascara));
        }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano)
{
    using Lector = bool (*)(CFichero&, CImagen&);
    const Lector lectores[] = {leerTGA, leerBMP, leerJPG};
    for (Lector leer : lectores) {
        CFicheroMemoria f(datos, tamano);
        CImagen imagen;
        if (!leer(f, imagen))
            continue;
        exigir(imagen.esValida() && imagen.getAncho() >= 1 && imagen.getAlto() >= 1 &&
               imagen.getAncho() <= kMaxLadoImagen && imagen.getAlto() <= kMaxLadoImagen);
        CImagen argb;
        exigir(argb.crear({imagen.getAncho(), imagen.getAlto(), 0, FORMATO_A8R8G8B8}) && argb.convertir(imagen));
        idaYVuelta(argb, escribirTGA, leerTGA, 0xFFFFFFFF);
        idaYVuelta(argb, escribirBMP, leerBMP, 0x00FFFFFF);
    }
    return 0;
}
