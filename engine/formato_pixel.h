#pragma once
// How a pixel's bits hold its channels, and the conversion of runs of pixels to and from 32-bit ARGB.
#include <bit>
#include <cstdint>

class CFormatoPixel {
public:
    CFormatoPixel() = default;
    // Shifts and losses follow from the masks: shift = lowest set bit, loss = 8 - set bits (8 for an absent one).
    constexpr CFormatoPixel(uint32_t b, uint32_t rojo, uint32_t verde, uint32_t azul, uint32_t alfa)
        : bits(b),
          mascaraRojo(rojo),
          mascaraVerde(verde),
          mascaraAzul(azul),
          mascaraAlfa(alfa),
          desplazamientoRojo(desplazamiento(rojo)),
          desplazamientoVerde(desplazamiento(verde)),
          desplazamientoAzul(desplazamiento(azul)),
          desplazamientoAlfa(desplazamiento(alfa)),
          perdidaRojo(perdida(rojo)),
          perdidaVerde(perdida(verde)),
          perdidaAzul(perdida(azul)),
          perdidaAlfa(perdida(alfa))
    {
    }

    // count pixels of this format (16, 24 or 32 bits) into 0xAARRGGBB words; other depths do nothing.
    // No replication into the freed low bits: a 5-bit 31 becomes 248. Without an alpha channel, alpha is 255.
    void aARGB(uint32_t* salida, const void* entrada, int cuenta) const;
    // count 0xAARRGGBB words into pixels of this format, each channel truncated; alpha only when the format has it.
    void desdeARGB(void* salida, const uint32_t* entrada, int cuenta) const;

    int bytesPorPixel() const { return static_cast<int>(bits / 8); }
    // The formats images are made of: 8-bit indices and 16-, 24- and 32-bit colour.
    bool profundidadValida() const { return bits == 8 || bits == 16 || bits == 24 || bits == 32; }
    // Same depth and masks (shifts and losses follow from them).
    bool operator==(const CFormatoPixel& otro) const;

    uint32_t bits = 0;
    uint32_t mascaraRojo = 0, mascaraVerde = 0, mascaraAzul = 0, mascaraAlfa = 0;
    uint32_t desplazamientoRojo = 0, desplazamientoVerde = 0, desplazamientoAzul = 0, desplazamientoAlfa = 0;
    uint32_t perdidaRojo = 8, perdidaVerde = 8, perdidaAzul = 8, perdidaAlfa = 8;

private:
    static constexpr uint32_t desplazamiento(uint32_t mascara)
    {
        return mascara ? static_cast<uint32_t>(std::countr_zero(mascara)) : 0;
    }
    static constexpr uint32_t perdida(uint32_t mascara)
    {
        const int n = std::popcount(mascara);
        return n >= 8 ? 0 : static_cast<uint32_t>(8 - n);
    }
};

// 24-bit pixels are three bytes read as (first << 16) | (second << 8) | third: a mask 0xFF0000 names the first byte.
inline constexpr CFormatoPixel FORMATO_X1R5G5B5{16, 0x7C00, 0x03E0, 0x001F, 0};
inline constexpr CFormatoPixel FORMATO_A1R5G5B5{16, 0x7C00, 0x03E0, 0x001F, 0x8000};
inline constexpr CFormatoPixel FORMATO_R5G6B5{16, 0xF800, 0x07E0, 0x001F, 0};
inline constexpr CFormatoPixel FORMATO_A4R4G4B4{16, 0x0F00, 0x00F0, 0x000F, 0xF000};
inline constexpr CFormatoPixel FORMATO_RGB24{24, 0xFF0000, 0x00FF00, 0x0000FF, 0}; // bytes red, green, blue
inline constexpr CFormatoPixel FORMATO_BGR24{24, 0x0000FF, 0x00FF00, 0xFF0000, 0}; // bytes blue, green, red
inline constexpr CFormatoPixel FORMATO_A8R8G8B8{32, 0xFF0000, 0x00FF00, 0x0000FF, 0xFF000000};
inline constexpr CFormatoPixel FORMATO_X8R8G8B8{32, 0xFF0000, 0x00FF00, 0x0000FF, 0}; // palette entries of 8-bit images
inline constexpr CFormatoPixel FORMATO_PALETA_DD{
    32, 0x0000FF, 0x00FF00, 0xFF0000, 0}; // palette entries red, green, blue, flags
inline constexpr CFormatoPixel FORMATO_INDICE8{8, 0, 0, 0, 0};

// An opaque colour 0xFFRRGGBB.
uint32_t colorARGB(int r, int g, int b);
