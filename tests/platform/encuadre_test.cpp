#include <gtest/gtest.h>

#include "platform/encuadre.h"

namespace {

using namespace plataforma;

TEST(Encuadre, ImageIsScaledAsLargeAsItFitsCentredWithItsAspectKept)
{
    struct Caso {
        int anchoVentana, altoVentana, anchoImagen, altoImagen;
        Rectangulo esperado;
    };
    for (Caso c : {Caso{800, 600, 800, 600, {0, 0, 800, 600}}, Caso{1600, 1200, 800, 600, {0, 0, 1600, 1200}},
             Caso{1280, 1024, 800, 600, {0, 32, 1280, 992}}, Caso{1280, 1024, 640, 480, {0, 32, 1280, 992}},
             Caso{1920, 1080, 800, 600, {240, 0, 1680, 1080}}, Caso{801, 600, 800, 600, {0, 0, 800, 600}},
             Caso{400, 300, 1024, 768, {0, 0, 400, 300}}, Caso{0, 600, 800, 600, {0, 0, 0, 600}},
             Caso{800, 600, 0, 0, {0, 0, 800, 600}}}) {
        const Rectangulo r = encuadrarImagen(c.anchoVentana, c.altoVentana, c.anchoImagen, c.altoImagen);
        EXPECT_EQ(r.izquierda, c.esperado.izquierda) << c.anchoVentana << "x" << c.altoVentana;
        EXPECT_EQ(r.arriba, c.esperado.arriba) << c.anchoVentana << "x" << c.altoVentana;
        EXPECT_EQ(r.derecha, c.esperado.derecha) << c.anchoVentana << "x" << c.altoVentana;
        EXPECT_EQ(r.abajo, c.esperado.abajo) << c.anchoVentana << "x" << c.altoVentana;
    }
}

TEST(Encuadre, WindowPixelsMapIntoTheImageAndTheBarsToItsEdges)
{
    struct Caso {
        int x, y, xImagen, yImagen;
    };
    // 1920 x 1080 shows 800 x 600 as 1440 x 1080 from x = 240.
    for (Caso c : {Caso{240, 0, 0, 0}, Caso{1679, 1079, 799, 599}, Caso{960, 540, 400, 300}, Caso{0, 540, 0, 300},
             Caso{1919, 540, 799, 300}, Caso{-5, -5, 0, 0}}) {
        const PuntoImagen p = puntoEnImagen(c.x, c.y, 1920, 1080, 800, 600);
        EXPECT_EQ(p.x, c.xImagen) << c.x << ", " << c.y;
        EXPECT_EQ(p.y, c.yImagen) << c.x << ", " << c.y;
    }
}

} // namespace
