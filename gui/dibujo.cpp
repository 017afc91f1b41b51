/*
 * Draws the controls' rectangles, outlines and textured pieces as screen-space vertices built on
 * the stack and passed straight to the render device. Each drawing call first binds its texture to
 * stage 0 through the texture manager, with -1 for none, and then returns quietly if there is no
 * render device. crearSprite fills a CTrozoImagen from an image file, so dibujarSprite and
 * dibujarSpriteDegradado can later place that piece at any screen point.
 */
#include "gui/dibujo.h"

#include "engine/dispositivo_render.h"
#include "engine/gestor_texturas.h"

// crearSprite starts every piece from this, so a failed load leaves nothing behind from an earlier
// use of the piece.
const CTrozoImagen kTrozoVacio{};

namespace {

void usarEtapa0(int textura)
{
    if (CInterfazTexturas* texturas = getGestorTexturas())
        texturas->usarTextura(0, textura);
}

// Corners in fan order: bottom right, bottom left, top left, top right.
void abanico(int textura, float x0, float y0, float x1, float y1, std::uint32_t arriba, std::uint32_t abajo,
    float uIzq, float vSup, float uDer, float vInf)
{
    usarEtapa0(textura);
    CDispositivoRender* dispositivo = getDispositivoRender();
    if (dispositivo == nullptr)
        return;
    // The two upper corners take arriba and the two lower take abajo, which gives
    // rellenarRectDegradado its vertical gradient.
    const VERTICE_TL v[4] = {
        {x1, y1, 0.0f, 1.0f, abajo, uDer, vInf},
        {x0, y1, 0.0f, 1.0f, abajo, uIzq, vInf},
        {x0, y0, 0.0f, 1.0f, arriba, uIzq, vSup},
        {x1, y0, 0.0f, 1.0f, arriba, uDer, vSup},
    };
    dispositivo->dibujarAbanicoTL(v, 4);
}

} // namespace

void rellenarRect(std::uint32_t color, float x, float y, float ancho, float alto)
{
    abanico(-1, x, y, x + ancho, y + alto, color, color, 0.0f, 0.0f, 0.0f, 0.0f);
}

void rellenarRectDegradado(std::uint32_t arriba, std::uint32_t abajo, float x, float y, float ancho, float alto)
{
    abanico(-1, x, y, x + ancho, y + alto, arriba, abajo, 0.0f, 0.0f, 0.0f, 0.0f);
}

void dibujarMarcoRect(std::uint32_t color, float x, float y, float ancho, float alto)
{
    usarEtapa0(-1);
    CDispositivoRender* dispositivo = getDispositivoRender();
    if (dispositivo == nullptr)
        return;
    const float x1 = x + ancho;
    const float y1 = y + alto;
    // Four segments given as pairs of endpoints, with each corner repeated so the line list closes
    // the outline: top, right, bottom, left.
    const VERTICE_TL v[8] = {
        {x, y, 0.0f, 1.0f, color, 0.0f, 0.0f},
        {x1, y, 0.0f, 1.0f, color, 0.0f, 0.0f},
        {x1, y, 0.0f, 1.0f, color, 0.0f, 0.0f},
        {x1, y1, 0.0f, 1.0f, color, 0.0f, 0.0f},
        {x1, y1, 0.0f, 1.0f, color, 0.0f, 0.0f},
        {x, y1, 0.0f, 1.0f, color, 0.0f, 0.0f},
        {x, y1, 0.0f, 1.0f, color, 0.0f, 0.0f},
        {x, y, 0.0f, 1.0f, color, 0.0f, 0.0f},
    };
    dispositivo->dibujarLineasTL(v, 8);
}

void dibujarSprite(const CTrozoImagen& trozo, std::uint32_t color, float x, float y)
{
    dibujarSpriteDegradado(trozo, color, x, y, color);
}

void dibujarSpriteDegradado(const CTrozoImagen& trozo, std::uint32_t abajo, float x, float y, std::uint32_t arriba)
{
    // The piece's own offsets shift it from the given point: a piece 32 wide with desplX 4, drawn
    // at x 100, spans 104 to 136.
    const float x0 = x + trozo.desplX;
    const float y0 = y + trozo.desplY;
    abanico(trozo.textura, x0, y0, x0 + trozo.ancho, y0 + trozo.alto, arriba, abajo, trozo.uIzq, trozo.vSup,
        trozo.uDer, trozo.vInf);
}

void seleccionarTextura(int textura)
{
    usarEtapa0(textura);
}

void crearSprite(CTrozoImagen& trozo, const char* fichero, int x, int y, int ancho, int alto)
{
    trozo = kTrozoVacio;
    trozo.ancho = float(ancho);
    trozo.alto = float(alto);
    CInterfazTexturas* texturas = getGestorTexturas();
    if (texturas == nullptr || fichero == nullptr)
        return;
    const int indice = texturas->cargarTextura(nullptr, fichero);
    if (indice < 0)
        return;
    trozo.textura = indice;
    texturas->setParametroTextura(indice, AJUSTE_FILTRO_MAG, 1);
    texturas->setParametroTextura(indice, AJUSTE_FILTRO_MIN, 1);
    CTexture* textura = texturas->getTextura(indice);
    if (textura == nullptr)
        return;
    // A texture without a surface (-1) is created now, because its format, and so its size, is
    // read right after.
    if (textura->getSuperficie() == -1)
        texturas->crearTextura(indice, false, false);
    const int texW = textura->getFormato().ancho;
    const int texH = textura->getFormato().alto;
    // A texture that could not be made has no size: its coordinates stay 0 rather than divide by it.
    if (texW <= 0 || texH <= 0)
        return;
    // Half-texel inset: for x 0 on a texture 256 wide, uIzq is 1/512, and a width of 32 adds
    // 32/256 to give uDer.
    trozo.uIzq = float(2 * x + 1) / float(2 * texW);
    trozo.vSup = float(2 * y + 1) / float(2 * texH);
    trozo.uDer = trozo.uIzq + float(ancho) / float(texW);
    trozo.vInf = trozo.vSup + float(alto) / float(texH);
}
