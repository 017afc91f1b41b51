/*
 * Converts runs of 16-, 24- and 32-bit pixels to and from 0xAARRGGBB words using a format's masks,
 * shifts and losses, one pixel at a time through byte-level read and write helpers. Byte order
 * differs by depth: 16 and 32 bits are little-endian, while 24 bits are read with the first byte
 * highest. Other depths and null buffers make both conversions do nothing.
 */
#include "engine/formato_pixel.h"

namespace {

uint32_t leerPixel(const unsigned char* p, uint32_t bits)
{
    switch (bits) {
    case 16:
        return p[0] | (p[1] << 8);
    case 24:
        // The first byte is the high byte, so FORMATO_RGB24's red mask 0xFF0000 picks byte 0.
        return (static_cast<uint32_t>(p[0]) << 16) | (p[1] << 8) | p[2];
    default:
        return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
    }
}

void escribirPixel(unsigned char* p, uint32_t bits, uint32_t valor)
{
    switch (bits) {
    case 16:
        p[0] = static_cast<unsigned char>(valor);
        p[1] = static_cast<unsigned char>(valor >> 8);
        break;
    case 24:
        p[0] = static_cast<unsigned char>(valor >> 16);
        p[1] = static_cast<unsigned char>(valor >> 8);
        p[2] = static_cast<unsigned char>(valor);
        break;
    default:
        p[0] = static_cast<unsigned char>(valor);
        p[1] = static_cast<unsigned char>(valor >> 8);
        p[2] = static_cast<unsigned char>(valor >> 16);
        p[3] = static_cast<unsigned char>(valor >> 24);
        break;
    }
}

// (pixel & mask) >> shift << loss, kept to its byte.
uint32_t canal(uint32_t pixel, uint32_t mascara, uint32_t desp, uint32_t perd)
{
    // Example for R5G6B5 red, pixel 0xF800: (0xF800 & 0xF800) >> 11 = 31, then << 3 = 248; the &
    // 0xFF keeps the result within one byte.
    return (((pixel & mascara) >> desp) << perd) & 0xFF;
}

bool convertible(uint32_t bits)
{
    return bits == 16 || bits == 24 || bits == 32;
}

} // namespace

bool CFormatoPixel::operator==(const CFormatoPixel& o) const
{
    return bits == o.bits && mascaraRojo == o.mascaraRojo && mascaraVerde == o.mascaraVerde &&
           mascaraAzul == o.mascaraAzul && mascaraAlfa == o.mascaraAlfa;
}

void CFormatoPixel::aARGB(uint32_t* salida, const void* entrada, int cuenta) const
{
    if (!convertible(bits) || !salida || !entrada)
        return;
    const auto* p = static_cast<const unsigned char*>(entrada);
    const int paso = bytesPorPixel();
    for (int i = 0; i < cuenta; ++i, p += paso) {
        const uint32_t pixel = leerPixel(p, bits);
        // A format without alpha (loss 8) reads as fully opaque rather than 0.
        const uint32_t a = perdidaAlfa >= 8 ? 0xFF : canal(pixel, mascaraAlfa, desplazamientoAlfa, perdidaAlfa);
        salida[i] = (a << 24) | (canal(pixel, mascaraRojo, desplazamientoRojo, perdidaRojo) << 16) |
                    (canal(pixel, mascaraVerde, desplazamientoVerde, perdidaVerde) << 8) |
                    canal(pixel, mascaraAzul, desplazamientoAzul, perdidaAzul);
    }
}

void CFormatoPixel::desdeARGB(void* salida, const uint32_t* entrada, int cuenta) const
{
    if (!convertible(bits) || !salida || !entrada)
        return;
    auto* p = static_cast<unsigned char*>(salida);
    const int paso = bytesPorPixel();
    for (int i = 0; i < cuenta; ++i, p += paso) {
        const uint32_t c = entrada[i];
        // A shift past the word (an absent channel's loss of 8 leaves nothing) must not reach the shifter.
        auto poner = [](uint32_t byte, uint32_t perd, uint32_t desp, uint32_t mascara) -> uint32_t {
            if (!mascara)
                return 0;
            // Example: green 0xFF into R5G6B5 gives 0xFF >> 2 = 63, then << 5 = 0x7E0.
            return ((byte >> perd) << desp) & mascara;
        };
        uint32_t pixel = poner((c >> 16) & 0xFF, perdidaRojo, desplazamientoRojo, mascaraRojo) |
                         poner((c >> 8) & 0xFF, perdidaVerde, desplazamientoVerde, mascaraVerde) |
                         poner(c & 0xFF, perdidaAzul, desplazamientoAzul, mascaraAzul);
        // Alpha is only written when the format has a mask for it, so an X format's unused bits
        // stay zero.
        if (mascaraAlfa)
            pixel |= poner(c >> 24, perdidaAlfa, desplazamientoAlfa, mascaraAlfa);
        escribirPixel(p, bits, pixel);
    }
}

uint32_t colorARGB(int r, int g, int b)
{
    // Each argument keeps only its low byte, so 256 writes as 0 and -1 as 255.
    return 0xFF000000u | ((static_cast<uint32_t>(r) & 0xFF) << 16) | ((static_cast<uint32_t>(g) & 0xFF) << 8) |
           (static_cast<uint32_t>(b) & 0xFF);
}
