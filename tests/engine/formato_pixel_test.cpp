/*
 * Checks the pixel-format descriptors: the bit depth and the per-channel shift and loss that each
 * constant format carries, and the conversion of packed pixel bytes to 32-bit ARGB words and back.
 * Pixel bytes are read low byte first, so the 16-bit pixel {0xFF, 0x7F} is the value 0x7FFF. aARGB
 * fills ARGB words from pixel bytes and desdeARGB writes pixel bytes from ARGB words, each for a
 * given count of pixels. The round-trip tests chain the two calls over whole buffers. The 8-bit
 * index format converts nothing and leaves both buffers untouched.
 */
#include "engine/formato_pixel.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Expected layout of one format; each loss is how many of the eight ARGB bits that channel drops,
// so 8 minus the channel's width.
struct CasoFormato {
    const char* nombre;
    const CFormatoPixel& formato;
    uint32_t bits;
    uint32_t desplazamientos[4]; // red, green, blue, alpha
    uint32_t perdidas[4];
};

TEST(FormatoPixel, DesplazamientosYPerdidasSalenDeLasMascaras)
{
    // R5G6B5 green has 6 bits, so its loss is 2 and red's is 3. A channel the format lacks expects
    // shift 0 and loss 8, which is why INDICE8 lists 8 for all four channels.
    const CasoFormato casos[] = {
        {"X1R5G5B5", FORMATO_X1R5G5B5, 16, {10, 5, 0, 0}, {3, 3, 3, 8}},
        {"A1R5G5B5", FORMATO_A1R5G5B5, 16, {10, 5, 0, 15}, {3, 3, 3, 7}},
        {"R5G6B5", FORMATO_R5G6B5, 16, {11, 5, 0, 0}, {3, 2, 3, 8}},
        {"A4R4G4B4", FORMATO_A4R4G4B4, 16, {8, 4, 0, 12}, {4, 4, 4, 4}},
        {"RGB24", FORMATO_RGB24, 24, {16, 8, 0, 0}, {0, 0, 0, 8}},
        {"BGR24", FORMATO_BGR24, 24, {0, 8, 16, 0}, {0, 0, 0, 8}},
        {"A8R8G8B8", FORMATO_A8R8G8B8, 32, {16, 8, 0, 24}, {0, 0, 0, 0}},
        {"X8R8G8B8", FORMATO_X8R8G8B8, 32, {16, 8, 0, 0}, {0, 0, 0, 8}},
        {"PALETA_DD", FORMATO_PALETA_DD, 32, {0, 8, 16, 0}, {0, 0, 0, 8}},
        {"INDICE8", FORMATO_INDICE8, 8, {0, 0, 0, 0}, {8, 8, 8, 8}},
    };
    for (const auto& c : casos) {
        const CFormatoPixel& f = c.formato;
        EXPECT_EQ(f.bits, c.bits) << c.nombre;
        // Gathers the members into arrays in the table's red, green, blue, alpha order, so one
        // loop checks all four channels and the failure message names the channel.
        const uint32_t desp[] = {
            f.desplazamientoRojo, f.desplazamientoVerde, f.desplazamientoAzul, f.desplazamientoAlfa};
        const uint32_t perd[] = {f.perdidaRojo, f.perdidaVerde, f.perdidaAzul, f.perdidaAlfa};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(desp[i], c.desplazamientos[i]) << c.nombre << " channel " << i;
            EXPECT_EQ(perd[i], c.perdidas[i]) << c.nombre << " channel " << i;
        }
    }
}

// One pixel's bytes in memory, its ARGB value, and the bytes that ARGB value converts back to.
struct CasoPixel {
    const char* nombre;
    const CFormatoPixel& formato;
    std::vector<unsigned char> bytes;
    uint32_t argb;
    // The bytes desdeARGB must write for argb; they differ from bytes where the format has a bit
    // it ignores or a fourth byte it writes as 0.
    std::vector<unsigned char> vuelta;
};

TEST(FormatoPixel, ConvierteCadaFormatoAArgbYDeVuelta)
{
    // Worked example: A4R4G4B4 {0x23, 0xF1} is 0xF123, so alpha F, red 1, green 2 and blue 3, each
    // shifted up by 4, give 0xF0102030. A set 1-bit alpha reads as 0x80, and a format without
    // alpha reads as 0xFF.
    const CasoPixel casos[] = {
        // 5-bit 31 is 248, not 255: no replication of the high bits.
        {"X1R5G5B5 white", FORMATO_X1R5G5B5, {0xFF, 0x7F}, 0xFFF8F8F8, {0xFF, 0x7F}},
        {"X1R5G5B5 ignores its top bit", FORMATO_X1R5G5B5, {0x00, 0xFC}, 0xFFF80000, {0x00, 0x7C}},
        {"A1R5G5B5 alpha set", FORMATO_A1R5G5B5, {0x1F, 0x80}, 0x800000F8, {0x1F, 0x80}},
        {"A1R5G5B5 alpha clear", FORMATO_A1R5G5B5, {0xE0, 0x03}, 0x0000F800, {0xE0, 0x03}},
        {"R5G6B5 white", FORMATO_R5G6B5, {0xFF, 0xFF}, 0xFFF8FCF8, {0xFF, 0xFF}},
        {"R5G6B5 green", FORMATO_R5G6B5, {0xE0, 0x07}, 0xFF00FC00, {0xE0, 0x07}},
        {"A4R4G4B4", FORMATO_A4R4G4B4, {0x23, 0xF1}, 0xF0102030, {0x23, 0xF1}},
        {"RGB24 first byte red", FORMATO_RGB24, {0x11, 0x22, 0x33}, 0xFF112233, {0x11, 0x22, 0x33}},
        {"BGR24 first byte blue", FORMATO_BGR24, {0x11, 0x22, 0x33}, 0xFF332211, {0x11, 0x22, 0x33}},
        {"A8R8G8B8", FORMATO_A8R8G8B8, {0x33, 0x22, 0x11, 0x80}, 0x80112233, {0x33, 0x22, 0x11, 0x80}},
        {"X8R8G8B8 drops alpha", FORMATO_X8R8G8B8, {0x33, 0x22, 0x11, 0x80}, 0xFF112233, {0x33, 0x22, 0x11, 0x00}},
        {"PALETA_DD red first", FORMATO_PALETA_DD, {0x11, 0x22, 0x33, 0x04}, 0xFF112233, {0x11, 0x22, 0x33, 0x00}},
    };
    for (const auto& c : casos) {
        uint32_t argb = 0;
        c.formato.aARGB(&argb, c.bytes.data(), 1);
        EXPECT_EQ(argb, c.argb) << c.nombre;
        // Prefilled with 0xAA so that any byte desdeARGB leaves unwritten shows up as a mismatch.
        std::vector<unsigned char> vuelta(c.bytes.size(), 0xAA);
        // Converts the expected ARGB rather than the word just computed, so a fault in aARGB
        // cannot cause or hide a failure of desdeARGB.
        c.formato.desdeARGB(vuelta.data(), &c.argb, 1);
        EXPECT_EQ(vuelta, c.vuelta) << c.nombre;
    }
}

TEST(FormatoPixel, DesdeArgbTruncaCadaCanal)
{
    const uint32_t argb = 0x7FFFFFFF; // alpha 127 has no high bit: 1-bit alpha 0, 4-bit alpha 7
    unsigned char p[2];
    // A1R5G5B5: alpha 0x7F >> 7 is 0 and each 0xFF colour >> 3 is 31, giving 0x7FFF; A4R4G4B4
    // takes alpha 7 and three 0xF nibbles, the same 0x7FFF.
    FORMATO_A1R5G5B5.desdeARGB(p, &argb, 1);
    // Reassembles the 16-bit pixel from its low and high bytes.
    EXPECT_EQ(p[0] | (p[1] << 8), 0x7FFF);
    FORMATO_A4R4G4B4.desdeARGB(p, &argb, 1);
    EXPECT_EQ(p[0] | (p[1] << 8), 0x7FFF);
    const uint32_t casi = 0xFF070707; // below one 5-bit step
    // Red and blue 7 >> 3 are both 0, so only green's single bit at position 5 survives.
    FORMATO_R5G6B5.desdeARGB(p, &casi, 1);
    EXPECT_EQ(p[0] | (p[1] << 8), 0x0020); // green has 6 bits: 7 >> 2 = 1
}

// Every value a 16-bit format can hold comes back unchanged through ARGB; 24- and 32-bit ones over a spread of values.
TEST(FormatoPixel, CadaValorRepresentableVuelveIgual)
{
    // X1R5G5B5 is left out because its unused top bit comes back cleared, as the per-pixel case
    // above shows.
    const CFormatoPixel* formatos16[] = {&FORMATO_A1R5G5B5, &FORMATO_R5G6B5, &FORMATO_A4R4G4B4};
    for (const CFormatoPixel* f : formatos16) {
        std::vector<unsigned char> entrada(65536 * 2), salida(65536 * 2);
        // Holds each 16-bit value once, low byte first, so the three round trips together cover
        // every pixel these formats can hold.
        for (uint32_t v = 0; v < 65536; ++v) {
            entrada[2 * v] = static_cast<unsigned char>(v);
            entrada[2 * v + 1] = static_cast<unsigned char>(v >> 8);
        }
        std::vector<uint32_t> argb(65536);
        f->aARGB(argb.data(), entrada.data(), 65536);
        f->desdeARGB(salida.data(), argb.data(), 65536);
        EXPECT_EQ(entrada, salida) << "format of red mask " << f->mascaraRojo;
    }
    // X8R8G8B8 and PALETA_DD are left out because they write their fourth byte back as 0.
    const CFormatoPixel* formatosAnchos[] = {&FORMATO_RGB24, &FORMATO_BGR24, &FORMATO_A8R8G8B8};
    for (const CFormatoPixel* f : formatosAnchos) {
        const int n = 4096;
        const int bpp = f->bytesPorPixel();
        // Sized from bytesPorPixel so that the buffer holds exactly n pixels.
        std::vector<unsigned char> entrada(static_cast<std::size_t>(n * bpp)), salida(entrada.size());
        uint32_t semilla = 12345;
        for (auto& b : entrada) {
            // A fixed seed and a linear congruential step give the same bytes on every run; bits
            // 16 to 23 of the state become each byte.
            semilla = semilla * 1103515245u + 12345u;
            b = static_cast<unsigned char>(semilla >> 16);
        }
        std::vector<uint32_t> argb(n);
        f->aARGB(argb.data(), entrada.data(), n);
        f->desdeARGB(salida.data(), argb.data(), n);
        EXPECT_EQ(entrada, salida) << f->bits << " bits";
    }
}

TEST(FormatoPixel, OtrasProfundidadesNoConviertenNada)
{
    // Both buffers start with marker values, so any write by the index format would show.
    const unsigned char indices[2] = {1, 2};
    uint32_t argb[2] = {0x12345678, 0x12345678};
    FORMATO_INDICE8.aARGB(argb, indices, 2);
    EXPECT_EQ(argb[0], 0x12345678u);
    unsigned char salida[2] = {9, 9};
    FORMATO_INDICE8.desdeARGB(salida, argb, 2);
    EXPECT_EQ(salida[0], 9);
    EXPECT_EQ(salida[1], 9);
}

TEST(FormatoPixel, ColorArgbEsOpaco)
{
    // Alpha is 0xFF in both cases, with red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7.
    EXPECT_EQ(colorARGB(1, 2, 3), 0xFF010203u);
    EXPECT_EQ(colorARGB(255, 0, 128), 0xFFFF0080u);
}

} // namespace
