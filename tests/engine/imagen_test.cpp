/*
 * Checks CImagen, which creates images over their own or given memory with an optional palette and
 * reads pixels back as ARGB through the format's aARGB. It converts true-colour images row by row,
 * skipping pitch slack, and maps palette indices through the palette. Conversion is refused for
 * mismatched sizes, colour-to-index targets, empty images and an unhandled 12-bit format.
 */
#include "engine/imagen.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Converts the single pixel at column x of row y, taking the row start from getFila so that the
// pitch is honoured.
uint32_t argbImagen(const CImagen& imagen, int x, int y)
{
    uint32_t argb = 0;
    imagen.getFormato().aARGB(&argb, imagen.getFila(y) + x * imagen.getFormato().bytesPorPixel(), 1);
    return argb;
}

TEST(Imagen, CrearReservaSusPixelesOUsaLosDados)
{
    CImagen propia;
    ASSERT_TRUE(propia.crear({3, 2, 0, FORMATO_RGB24}));
    EXPECT_TRUE(propia.esValida());
    // With a pitch of 0 the pitch becomes width times bytes per pixel: 3 × 3 = 9.
    EXPECT_EQ(propia.getPitch(), 9);
    EXPECT_EQ(propia.getPaleta(), nullptr);

    unsigned char memoria[2 * 16] = {};
    CImagen ajena;
    ASSERT_TRUE(ajena.crear({3, 2, 16, FORMATO_A8R8G8B8}, memoria));
    EXPECT_EQ(ajena.getPixeles(), memoria);
    // A given pitch of 16 places row 1 sixteen bytes in, past the 12 bytes that row 0 uses.
    EXPECT_EQ(ajena.getFila(1), memoria + 16);

    CImagen indexada;
    ASSERT_TRUE(indexada.crear({4, 4, 0, FORMATO_INDICE8}));
    ASSERT_NE(indexada.getPaleta(), nullptr);
    EXPECT_TRUE(indexada.getPaleta()->formato == FORMATO_X8R8G8B8);
    PaletaImagen dada;
    // A palette passed in replaces the one created with the image.
    ASSERT_TRUE(indexada.crear({4, 4, 0, FORMATO_INDICE8}, nullptr, &dada));
    EXPECT_EQ(indexada.getPaleta(), &dada);

    CImagen negativa;
    EXPECT_FALSE(negativa.crear({-1, 2, 0, FORMATO_RGB24}));
    EXPECT_FALSE(negativa.esValida());
}

TEST(Imagen, ConvierteColorVerdaderoFilaAFila)
{
    unsigned char memoria[2 * 8] = {0x00, 0x7C, 0xE0, 0x03, 0x55, 0x55, 0x55, 0x55, // red, green, then pitch slack
        0x1F, 0x00, 0xFF, 0x7F, 0x55, 0x55, 0x55, 0x55};                            // blue, white
    CImagen origen;
    ASSERT_TRUE(origen.crear({2, 2, 8, FORMATO_X1R5G5B5}, memoria));
    CImagen destino;
    ASSERT_TRUE(destino.crear({2, 2, 0, FORMATO_BGR24}));
    ASSERT_TRUE(destino.convertir(origen));
    // Red's five bits are all ones, so 31 << 3 gives 0xF8 with the low bits zero; the source has
    // no alpha, so alpha reads 0xFF.
    EXPECT_EQ(argbImagen(destino, 0, 0), 0xFFF80000u);
    EXPECT_EQ(argbImagen(destino, 1, 0), 0xFF00F800u);
    EXPECT_EQ(argbImagen(destino, 0, 1), 0xFF0000F8u);
    EXPECT_EQ(argbImagen(destino, 1, 1), 0xFFF8F8F8u);
    const unsigned char bgr[] = {0x00, 0x00, 0xF8};
    // The target stores blue, green and red in that byte order.
    EXPECT_EQ(std::memcmp(destino.getFila(0), bgr, 3), 0);
}

TEST(Imagen, ConvierteIndicesPorSuPaleta)
{
    CImagen origen;
    ASSERT_TRUE(origen.crear({2, 1, 0, FORMATO_INDICE8}));
    origen.getPaleta()->entradas[0] = 0x00112233;
    origen.getPaleta()->entradas[7] = 0x00ABCDEF;
    origen.getFila(0)[0] = 7;
    origen.getFila(0)[1] = 0;

    CImagen color;
    ASSERT_TRUE(color.crear({2, 1, 0, FORMATO_A8R8G8B8}));
    ASSERT_TRUE(color.convertir(origen));
    // Index 7 yields entry 7's colour, with alpha forced to 0xFF.
    EXPECT_EQ(argbImagen(color, 0, 0), 0xFFABCDEFu);
    EXPECT_EQ(argbImagen(color, 1, 0), 0xFF112233u);

    // An 8-bit target keeps the indices and takes the palette in its own entry format.
    PaletaImagen paletaDD;
    paletaDD.formato = FORMATO_PALETA_DD;
    CImagen indices;
    ASSERT_TRUE(indices.crear({2, 1, 0, FORMATO_INDICE8}, nullptr, &paletaDD));
    ASSERT_TRUE(indices.convertir(origen));
    EXPECT_EQ(indices.getFila(0)[0], 7);
    EXPECT_EQ(indices.getFila(0)[1], 0);
    // The target palette's entry is written with its red and blue bytes swapped, so 0x00ABCDEF
    // becomes 0x00EFCDAB.
    EXPECT_EQ(paletaDD.entradas[7], 0x00EFCDABu);
}

TEST(Imagen, ConvertirRechazaTamanosDistintosYColorAIndices)
{
    CImagen a, b, indices;
    ASSERT_TRUE(a.crear({2, 2, 0, FORMATO_RGB24}));
    ASSERT_TRUE(b.crear({2, 3, 0, FORMATO_RGB24}));
    ASSERT_TRUE(indices.crear({2, 2, 0, FORMATO_INDICE8}));
    EXPECT_FALSE(b.convertir(a));
    EXPECT_FALSE(indices.convertir(a));
    CImagen vacia;
    EXPECT_FALSE(vacia.convertir(a));
    EXPECT_FALSE(a.convertir(vacia));
    CImagen rara;
    ASSERT_TRUE(rara.crear({2, 2, 0, CFormatoPixel(12, 0xF00, 0x0F0, 0x00F, 0)}));
    EXPECT_FALSE(a.convertir(rara));
}

} // namespace
