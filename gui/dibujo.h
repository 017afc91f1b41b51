#pragma once
// Screen-space drawing of the controls: rectangles, outlines and textured pieces as pre-transformed vertices
// straight from the stack to the render device, with stage 0's texture chosen in the texture manager each call.
#include <cstdint>

// One textured rectangle of a picture, copied by value. textura -1: no texture (an untextured rectangle).
struct CTrozoImagen {
    int textura = -1;
    float uIzq = 0.0f;
    float vSup = 0.0f;
    float uDer = 0.0f;
    float vInf = 0.0f;
    float ancho = 0.0f;
    float alto = 0.0f;
    float desplX = 0.0f;
    float desplY = 0.0f;
};

// The empty piece: no texture, every value 0.
extern const CTrozoImagen kTrozoVacio;

// Opaque ARGB from red, green and blue.
constexpr std::uint32_t colorRGB(std::uint32_t rojo, std::uint32_t verde, std::uint32_t azul)
{
    return 0xFF000000u + rojo * 65536u + verde * 256u + azul;
}

void rellenarRect(std::uint32_t color, float x, float y, float ancho, float alto);
// A vertical gradient: the upper corners in arriba, the lower in abajo.
void rellenarRectDegradado(std::uint32_t arriba, std::uint32_t abajo, float x, float y, float ancho, float alto);
void dibujarMarcoRect(std::uint32_t color, float x, float y, float ancho, float alto);
void dibujarSprite(const CTrozoImagen& trozo, std::uint32_t color, float x, float y);
void dibujarSpriteDegradado(const CTrozoImagen& trozo, std::uint32_t abajo, float x, float y, std::uint32_t arriba);
void seleccionarTextura(int textura);

// Makes the piece of the picture's rectangle (x, y, ancho, alto) inside an image file: the texture is registered
// by name in the texture manager, point-sampled, and created at once when it has no texels yet, so that its size
// in texels is known; the texture coordinates sit half a texel inside. A file the manager does not find gives a
// piece without texture of that size.
void crearSprite(CTrozoImagen& trozo, const char* fichero, int x, int y, int ancho, int alto);
