#pragma once
// A bitmap font: up to 256 glyphs, each a rectangle of one of the font's textures with its spacing, read from a
// font definition file (a property file) and drawn as a row of textured quads.
//
//   [FUENTE:x] {
//     [TEXTURAS:x] {
//       [t0:x] {
//         textura = ocr20.tga          (a value runs to the line's end)
//       }
//     }
//     [LETRAS:x] {
//       altura = 0                     (0: v1 and v2 give the rows; else v1 + 2 to v1 + altura + 3)
//       corr_v = 0                     (added to both rows)
//       [a:x] {
//         ascii = 97                   (then textura, u1, v1, u2, v2, widthA, widthB, widthC, heightA, a line each)
//       }
//     }
//   }
#include <cstdint>
#include <vector>

#include "engine/dispositivo_render.h"

// One glyph: where it lies in its texture and how it is spaced.
struct CGlifo {
    std::uint8_t codigo;
    int textura; // handle in the texture manager
    float uIzq, vSup, uDer, vInf;
    int ancho, alto; // pixels
    int widthA;      // space before the glyph
    int widthB;      // advance from the glyph's start
    int widthC;      // space after
    int heightA;     // the glyph's top below the text's top
};

// Draws glyph quads, four vertices each (top-left, top-right, bottom-left, bottom-right), the texture manager's
// handle of each quad's texture in texturas: one draw call a texture, the textures in the order they first appear
// and each one's quads in their order.
void dibujarGlifos(const VERTICE_TL* vertices, const int* texturas, int numQuads);

constexpr int kMaxGlifos = 256;
constexpr int kTamanoNombreFuente = 512;
constexpr std::uint32_t kColorFuente = 0xFFFFFFFF;

class CFont {
public:
    CFont();

    // Back to no glyphs and the name "shutdown.bmp".
    void reiniciar();
    // The font's file is carpeta + nombre, compared without regard to ASCII letter case.
    bool esNombre(const char* carpeta, const char* nombre) const;
    // Reads carpeta + nombre; false for a missing file, a parse error, a texture that cannot be registered or
    // loaded, a glyph naming a texture the file does not list, or a name that does not fit. The textures it
    // registered are given back on failure.
    bool cargar(const char* carpeta, const char* nombre);
    // Draws the text with its top-left corner at (x, y), in screen pixels; characters without a glyph are skipped.
    // '\n' is a character like any other. Fonts are white; color tints them (the render device's text). One draw
    // call a texture of the font (dibujarGlifos).
    void escribir(float x, float y, const char* texto, std::uint32_t color = kColorFuente) const;
    // The glyphs of the text, in order, for callers that lay it out themselves. A newline becomes a copy of the
    // space with no width and code 10 (dropped when there is no space glyph); characters without a glyph are
    // dropped.
    void componer(const char* texto, std::vector<CGlifo>& glifos) const;

    // The first glyph with that code, null without one.
    const CGlifo* buscarGlifo(std::uint8_t codigo) const;
    const char* getNombre() const { return nombre_; }
    int getNumGlifos() const { return numGlifos_; }
    const CGlifo& getGlifo(int i) const { return glifos_[i]; }

private:
    void vaciar(const char* nombre);

    char nombre_[kTamanoNombreFuente];
    CGlifo glifos_[kMaxGlifos];
    int numGlifos_ = 0;
};
