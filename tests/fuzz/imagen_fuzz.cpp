// The TGA, BMP and JPEG readers on any bytes: each must answer true or false, never crash or read out of bounds.
// A picture that reads is also converted to 32-bit colour and written as BMP, so the palette and pixel conversions
// run on whatever the readers let through.
#include "engine/ficheros_imagen.h"
#include "engine/imagen.h"

#include "tests/common/fichero_memoria.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano)
{
    using Lector = bool (*)(CFichero&, CImagen&);
    const Lector lectores[] = {leerTGA, leerBMP, leerJPG};
    for (Lector leer : lectores) {
        CFicheroMemoria f(datos, tamano);
        CImagen imagen;
        if (!leer(f, imagen))
            continue;
        CImagen argb;
        if (argb.crear({imagen.getAncho(), imagen.getAlto(), 0, FORMATO_A8R8G8B8}) && argb.convertir(imagen)) {
            CFicheroMemoria salida;
            escribirBMP(salida, argb);
        }
    }
    return 0;
}
