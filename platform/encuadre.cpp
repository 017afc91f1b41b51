/*
 * Fits an image into a window with its aspect kept, and maps window pixels back into image pixels
 * through that same rectangle, so drawing and mouse input share one scaling.
 */
#include "platform/encuadre.h"

#include <algorithm>
#include <cstdint>

namespace plataforma {

Rectangulo encuadrarImagen(int anchoVentana, int altoVentana, int anchoImagen, int altoImagen)
{
    if (anchoVentana <= 0 || altoVentana <= 0 || anchoImagen <= 0 || altoImagen <= 0)
        return Rectangulo{0, 0, std::max(anchoVentana, 0), std::max(altoVentana, 0)};
    const std::int64_t av = anchoVentana, hv = altoVentana, ai = anchoImagen, hi = altoImagen;
    // The aspects are cross-multiplied in 64 bits so the comparison cannot overflow. When the
    // window is relatively wider, the height fills instead: 800 x 600 in 1600 x 900 gives a width
    // of 1200 and bars of 200, so (200, 0) to (1400, 900).
    if (av * hi <= hv * ai) {
        // The width fills the window: bars above and below.
        const int alto = int(hi * av / ai);
        const int arriba = (altoVentana - alto) / 2;
        return Rectangulo{0, arriba, anchoVentana, arriba + alto};
    }
    const int ancho = int(ai * hv / hi);
    const int izquierda = (anchoVentana - ancho) / 2;
    return Rectangulo{izquierda, 0, izquierda + ancho, altoVentana};
}

PuntoImagen puntoEnImagen(int x, int y, int anchoVentana, int altoVentana, int anchoImagen, int altoImagen)
{
    if (anchoImagen <= 0 || altoImagen <= 0)
        return PuntoImagen{x, y};
    const Rectangulo r = encuadrarImagen(anchoVentana, altoVentana, anchoImagen, altoImagen);
    // Pixels before the origin give 0, and pixels past the end are clamped to the last one. In the
    // 1600 x 900 case, x = 1450 gives 1250 * 800 / 1200 = 833, clamped to 799.
    const auto escalar = [](int pixel, int origen, int tamano, int tamanoImagen) {
        if (tamano <= 0 || pixel < origen)
            return 0;
        const std::int64_t v = std::int64_t(pixel - origen) * tamanoImagen / tamano;
        return int(std::min<std::int64_t>(v, tamanoImagen - 1));
    };
    return PuntoImagen{escalar(x, r.izquierda, r.derecha - r.izquierda, anchoImagen),
        escalar(y, r.arriba, r.abajo - r.arriba, altoImagen)};
}

} // namespace plataforma
