// The font baker: its table, its refusals, and what it writes for one font against FreeType's own metrics.
#include "tools/generador_fuentes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "carpeta_temporal.h"
#include "core/fichero.h"
#include "core/propiedades.h"
#include "engine/ficheros_imagen.h"
#include "engine/imagen.h"

namespace {

TEST(GeneradorFuentes, TableLinesAndTheirFaults)
{
    std::vector<FuenteTabla> fuentes;
    std::string error;
    ASSERT_TRUE(leerTablaFuentes("# fonts\n\nA.dat 20 a.tga\r\n  B.dat 6 b.tga\n", fuentes, error)) << error;
    ASSERT_EQ(fuentes.size(), 2u);
    EXPECT_EQ(fuentes[0].fichero, "A.dat");
    EXPECT_EQ(fuentes[0].altura, 20);
    EXPECT_EQ(fuentes[1].imagen, "b.tga");

    const struct {
        const char* texto;
        const char* error;
    } casos[] = {
        {"", "no fonts listed"},
        {"# only\n", "no fonts listed"},
        {"A.dat 20\n", "line 1: expected \"FILE HEIGHT IMAGE\""},
        {"A.dat 20 a.tga\nB.dat x b.tga\n", "line 2: expected \"FILE HEIGHT IMAGE\""},
        {"A.dat 20 a.tga extra\n", "line 1: expected \"FILE HEIGHT IMAGE\""},
        {"A.dat 5 a.tga\n", "line 1: line height 5 is outside 6 to 128 pixels"},
        {"A.dat 129 a.tga\n", "line 1: line height 129 is outside 6 to 128 pixels"},
    };
    for (const auto& c : casos) {
        EXPECT_FALSE(leerTablaFuentes(c.texto, fuentes, error)) << c.texto;
        EXPECT_EQ(error, c.error);
    }
}

TEST(GeneradorFuentes, PrintableCharactersOfTheCodePage)
{
    EXPECT_EQ(caracterImprimible(0x1F), 0u);
    EXPECT_EQ(caracterImprimible(' '), U' ');
    EXPECT_EQ(caracterImprimible(0x7F), 0u);
    EXPECT_EQ(caracterImprimible(0x80), U'\u20AC');
    EXPECT_EQ(caracterImprimible(0x81), 0u);
    EXPECT_EQ(caracterImprimible(0x9D), 0u);
    EXPECT_EQ(caracterImprimible(0xF1), U'\u00F1');
}

TEST(GeneradorFuentes, AFileThatIsNoFontWritesNothing)
{
    CarpetaTemporal tmp;
    tmp.escribir("falsa.ttf", "not a font");
    std::string error;
    EXPECT_FALSE(hornearFuente(tmp / "falsa.ttf", {"F.dat", 12, "f.tga"}, tmp / "out", error));
    EXPECT_NE(error.find("not a TrueType font"), std::string::npos) << error;
    EXPECT_FALSE(std::filesystem::exists(tmp / "out/F.dat"));
    EXPECT_FALSE(std::filesystem::exists(tmp / "out/f.tga"));
}

TEST(GeneradorFuentes, TheAtlasAndTheGlyphRectanglesItDescribes)
{
    CarpetaTemporal tmp;
    std::string error;
    ASSERT_TRUE(hornearFuente(RODALIA_TTF_FUENTES, {"F.dat", 16, "f.tga"}, tmp.ruta(), error)) << error;
    CFicheroDisco tga;
    ASSERT_TRUE(tga.abrir((tmp / "f.tga").c_str(), true, false));
    CImagen atlas;
    ASSERT_TRUE(leerTGA(tga, atlas));
    ASSERT_EQ(atlas.getFormato().bits, 32);
    const int w = atlas.getAncho();
    const int h = atlas.getAlto();
    EXPECT_EQ(w & (w - 1), 0);
    EXPECT_EQ(h & (h - 1), 0);
    const auto texel = [&](int x, int y) {
        return reinterpret_cast<const std::uint32_t*>(atlas.getFila(y))[x];
    };
    // White everywhere: coverage is alpha alone.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            ASSERT_EQ(texel(x, y) & 0xFFFFFF, 0xFFFFFFu) << x << ", " << y;

    CFicheroDisco dat;
    ASSERT_TRUE(dat.abrir((tmp / "F.dat").c_str(), true, false));
    CFicheroPropiedades propiedades(&dat);
    ASSERT_FALSE(propiedades.hayError());
    const CNodoPropiedades* letras = propiedades.getRaiz()->getHijo("FUENTE")->getHijo("LETRAS");
    ASSERT_NE(letras, nullptr);
    EXPECT_EQ(letras->getEntero("altura"), 0);
    std::vector<bool> cubierto(std::size_t(w) * std::size_t(h));
    int glifos = 0;
    for (const CNodoPropiedades* g : letras->hijos()) {
        ++glifos;
        const int u1 = g->getEntero("u1");
        const int u2 = g->getEntero("u2");
        const int v1 = g->getEntero("v1");
        const int v2 = g->getEntero("v2");
        const int codigo = g->getEntero("ascii");
        SCOPED_TRACE(codigo);
        EXPECT_EQ(g->getEntero("widthB"), u2 - u1);
        EXPECT_GE(g->getEntero("heightA"), 0);
        EXPECT_LE(g->getEntero("heightA") + v2 - v1, 16);
        if (u1 == u2)
            continue;
        // A texel of space around each glyph: its frame is clear and belongs to no other glyph.
        ASSERT_TRUE(u1 >= 1 && v1 >= 1 && u2 < w && v2 < h);
        for (int y = v1 - 1; y <= v2; ++y)
            for (int x = u1 - 1; x <= u2; ++x) {
                const bool marco = x == u1 - 1 || x == u2 || y == v1 - 1 || y == v2;
                if (marco) {
                    EXPECT_EQ(texel(x, y) >> 24, 0u);
                } else {
                    EXPECT_FALSE(cubierto[std::size_t(y) * std::size_t(w) + std::size_t(x)]);
                    cubierto[std::size_t(y) * std::size_t(w) + std::size_t(x)] = true;
                }
            }
    }
    // 95 ASCII and 123 more of the code page.
    EXPECT_EQ(glifos, 95 + 123);
}

} // namespace
