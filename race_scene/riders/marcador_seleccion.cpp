/*
 * Draws the selection marker. The constructor lays out six coloured vertices once, avanzar grows
 * the angle, and dibujar rotates them about Y by that angle and lifts them by getAltura above the
 * rider before drawing.
 */
#include "race_scene/riders/marcador_seleccion.h"

#include <cmath>

#include "core/matriz.h"
#include "engine/formato_pixel.h"
#include "race_scene/riders/texturas_ciclistas.h"

CMarcadorSeleccion::CMarcadorSeleccion()
{
    const std::uint32_t amarillo = colorARGB(255, 255, 0);
    // The first triangle lies in the X-Y plane and the second in the Z-Y plane, each 50 units wide
    // at y 200 with its tip at y 160.
    const float p[6][3] = {{-25, 200, 0}, {25, 200, 0}, {0, 160, 0}, {0, 200, -25}, {0, 200, 25}, {0, 160, 0}};
    for (int i = 0; i < 6; ++i)
        vertices_[std::size_t(i)] = VERTICE_COLOR{p[i][0], p[i][1], p[i][2], amarillo, 0.0f, 0.0f};
    // The second triangle's tip is white: the crossing reads as two blades.
    vertices_[5].color = colorARGB(255, 255, 255);
}

float CMarcadorSeleccion::getAltura() const
{
    // The height runs from 0 to 30. At angle 0 it is 30, and at 0.4π (about 1.26 rad) it falls to
    // 0.
    return (std::cos(angulo_ * 2.5f) + 1.0f) * 15.0f;
}

void CMarcadorSeleccion::dibujar(const CVector3D& posicion, CCamaraBase*)
{
    CDispositivoRender* d = getDispositivoRender();
    if (d == nullptr)
        return;
    CMatriz mundo;
    mundo.setRotacionY(angulo_);
    mundo.setTraslacion(posicion.x, posicion.y + getAltura(), posicion.z);
    d->setTransformacion(TRANSFORMACION_MUNDO, &mundo);
    d->setEstado(ER_ILUMINACION, 0);
    d->setEstado(ER_CARAS, 1);
    texturas_ciclistas::activar(0, -1);
    d->dibujarTriangulosColor(vertices_.data(), int(vertices_.size()));
    d->setEstado(ER_CARAS, 3);
}
