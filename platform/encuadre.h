#pragma once
// Where the drawn image goes in a window of another size: scaled as large as it fits with its aspect kept, centred,
// the rest left black; and, through the same scaling, which image pixel a window pixel shows.
#include "platform/ventana.h"

namespace plataforma {

// The image's rectangle in window pixels (y down). Without a window or image size, the whole window.
// An 800 x 600 image on a 1280 x 1024 screen takes (0, 32) to (1280, 992).
Rectangulo encuadrarImagen(int anchoVentana, int altoVentana, int anchoImagen, int altoImagen);

struct PuntoImagen {
    int x = 0;
    int y = 0;
};
// The image pixel at window pixel (x, y), clamped into the image (the bars map to its nearest edge).
// 400 on a 1600-pixel-wide window showing an 800-pixel-wide image is 200.
PuntoImagen puntoEnImagen(int x, int y, int anchoVentana, int altoVentana, int anchoImagen, int altoImagen);

} // namespace plataforma
