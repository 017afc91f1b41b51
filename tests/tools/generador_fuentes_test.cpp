// The font baker: its table, its refusals, the cells it writes, and the installed fonts as a text label lays them
// out.
#include "tools/generador_fuentes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "../gui/entorno_gui.h"
#include "carpeta_temporal.h"
#include "core/fichero.h"
#include "core/propiedades.h"
#include "engine/ficheros_imagen.h"
#include "engine/gestor_fuentes.h"
#include "engine/imagen.h"
#include "gui/factoria.h"
#include "gui/gestor_controles.h"
#include "gui/texto.h"

namespace {

// A baked font's atlas and definition, and each glyph's cell as the game's font reader places it.
struct Horneada {
    // Decoded from the baked TGA; alfa reads its texels as 32-bit words, so any test calling it
    // relies on a 32-bit atlas.
    CImagen atlas;
    // The definition's LETRAS altura; each cell then spans altura + 1 rows.
    int altura = 0;
    // The LETRAS corr_v value, added to every glyph's v1 when its cell rows are placed.
    int corrV = 0;
    // u1 to u2 are the cell's columns and arriba to abajo its rows, both end-exclusive, as
    // filasTinta and the frame check use them.
    struct Celda {
        int codigo, u1, u2, arriba, abajo, heightA, widthB;
    };
    std::vector<Celda> celdas;

    // Fails when either file won't open, the TGA won't decode, the properties report an error or
    // FUENTE or LETRAS is absent; celdas is appended to, so read once per Horneada.
    bool leer(const std::string& dat, const std::string& tga)
    {
        CFicheroDisco imagen;
        if (!imagen.abrir(tga.c_str(), true, false) || !leerTGA(imagen, atlas))
            return false;
        CFicheroDisco fichero;
        if (!fichero.abrir(dat.c_str(), true, false))
            return false;
        CFicheroPropiedades propiedades(&fichero);
        const CNodoPropiedades* fuente = propiedades.hayError() ? nullptr : propiedades.getRaiz()->getHijo("FUENTE");
        const CNodoPropiedades* letras = fuente ? fuente->getHijo("LETRAS") : nullptr;
        if (letras == nullptr)
            return false;
        altura = letras->getEntero("altura");
        corrV = letras->getEntero("corr_v");
        for (const CNodoPropiedades* g : letras->hijos()) {
            const int v1 = g->getEntero("v1");
            // A cell runs from row v1 + 2 + corr_v up to v1 + altura + 3 + corr_v: with v1 = 10,
            // altura = 15 and corr_v = 0 it covers rows 12 to 27, 16 rows.
            celdas.push_back({g->getEntero("ascii"), g->getEntero("u1"), g->getEntero("u2"), v1 + 2 + corrV,
                v1 + altura + 3 + corrV, g->getEntero("heightA"), g->getEntero("widthB")});
        }
        return true;
    }
    // Coverage is the texel's top byte: the texel read as a 32-bit word and shifted down 24 bits.
    unsigned alfa(int x, int y) const { return reinterpret_cast<const std::uint32_t*>(atlas.getFila(y))[x] >> 24; }
    // Linear search by character code; nullptr when the font baked no glyph for it.
    const Celda* celda(unsigned char codigo) const
    {
        for (const Celda& c : celdas)
            if (c.codigo == codigo)
                return &c;
        return nullptr;
    }
    // Rows of the cell, from its top, holding a texel at least half covered: first and last, -1 when none.
    std::pair<int, int> filasTinta(unsigned char codigo) const
    {
        const Celda* c = celda(codigo);
        std::pair<int, int> filas{-1, -1};
        // Scans the cell top to bottom, so first is set once and second keeps the last inked row:
        // ink on rows 14 and 25 of a cell starting at row 12 gives {2, 13}.
        for (int y = c->arriba; y < c->abajo; ++y)
            for (int x = c->u1; x < c->u2; ++x)
                if (alfa(x, y) >= 128) {
                    if (filas.first < 0)
                        filas.first = y - c->arriba;
                    filas.second = y - c->arriba;
                }
        return filas;
    }
};

TEST(GeneradorFuentes, TableLinesAndTheirFaults)
{
    std::vector<FuenteTabla> fuentes;
    std::string error;
    // A comment line, a blank line, a CRLF ending and leading spaces are all accepted; only the
    // two data lines become fonts.
    ASSERT_TRUE(leerTablaFuentes("# fonts\n\nA.dat 20 a.tga\r\n  B.dat 6 b.tga\n", fuentes, error)) << error;
    ASSERT_EQ(fuentes.size(), 2u);
    EXPECT_EQ(fuentes[0].fichero, "A.dat");
    EXPECT_EQ(fuentes[0].altura, 20);
    EXPECT_EQ(fuentes[1].imagen, "b.tga");

    // Each faulty table and the exact message it must leave in error, with line numbers counted
    // from 1.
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
    // fuentes and error are reused from case to case, so each expected message has to come from
    // that case's own failing call.
    for (const auto& c : casos) {
        EXPECT_FALSE(leerTablaFuentes(c.texto, fuentes, error)) << c.texto;
        EXPECT_EQ(error, c.error);
    }
}

TEST(GeneradorFuentes, PrintableCharactersOfTheCodePage)
{
    // Control bytes (0x1F, 0x7F) and bytes the code page leaves unassigned (0x81, 0x9D) give 0;
    // the rest map to their Unicode character, 0x80 to the euro sign.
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
    // The failed bake must create neither the definition nor the image, so a bad source never
    // leaves a half-written font.
    EXPECT_FALSE(hornearFuente(tmp / "falsa.ttf", {"F.dat", 12, "f.tga"}, tmp / "out", error));
    EXPECT_NE(error.find("not a TrueType font"), std::string::npos) << error;
    EXPECT_FALSE(std::filesystem::exists(tmp / "out/F.dat"));
    EXPECT_FALSE(std::filesystem::exists(tmp / "out/f.tga"));
}

TEST(GeneradorFuentes, EveryGlyphIsAClearFramedCellOfTheWholeLine)
{
    CarpetaTemporal tmp;
    std::string error;
    ASSERT_TRUE(hornearFuente(RODALIA_TTF_FUENTES, {"F.dat", 16, "f.tga"}, tmp.ruta(), error)) << error;
    Horneada f;
    ASSERT_TRUE(f.leer(tmp / "F.dat", tmp / "f.tga"));
    ASSERT_EQ(f.atlas.getFormato().bits, 32);
    const int w = f.atlas.getAncho();
    const int h = f.atlas.getAlto();
    // Each side must be a power of two: for w = 256, 256 & 255 is 0, while any other width leaves
    // a bit set.
    EXPECT_EQ(w & (w - 1), 0);
    EXPECT_EQ(h & (h - 1), 0);
    // White everywhere: coverage is alpha alone.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            ASSERT_EQ(reinterpret_cast<const std::uint32_t*>(f.atlas.getFila(y))[x] & 0xFFFFFF, 0xFFFFFFu)
                << x << ", " << y;

    EXPECT_NE(f.altura, 0);
    // One flag per texel, indexed y * w + x, to catch two cells claiming the same texel.
    std::vector<bool> cubierto(std::size_t(w) * std::size_t(h));
    for (const Horneada::Celda& c : f.celdas) {
        SCOPED_TRACE(c.codigo);
        EXPECT_EQ(c.abajo - c.arriba, 16);
        // heightA is 0 and widthB equals the cell's width for every glyph, so a glyph advances by
        // exactly its drawn width.
        EXPECT_EQ(c.heightA, 0);
        EXPECT_EQ(c.widthB, c.u2 - c.u1);
        // u1 >= 1 and arriba >= 1 keep the frame's column u1 - 1 and row arriba - 1 inside the
        // atlas; u2 < w and abajo < h do the same on the far sides.
        ASSERT_TRUE(c.u1 >= 1 && c.arriba >= 1 && c.u2 < w && c.abajo < h);
        // A zero-width cell has no texels, so there is no frame to check.
        if (c.u1 == c.u2)
            continue;
        // A texel of space around each cell: its frame is clear and belongs to no other cell.
        for (int y = c.arriba - 1; y <= c.abajo; ++y)
            for (int x = c.u1 - 1; x <= c.u2; ++x) {
                const bool marco = x == c.u1 - 1 || x == c.u2 || y == c.arriba - 1 || y == c.abajo;
                if (marco) {
                    EXPECT_EQ(f.alfa(x, y), 0u);
                } else {
                    EXPECT_FALSE(cubierto[std::size_t(y) * std::size_t(w) + std::size_t(x)]);
                    cubierto[std::size_t(y) * std::size_t(w) + std::size_t(x)] = true;
                }
            }
    }
    // 95 ASCII and 123 more of the code page.
    EXPECT_EQ(f.celdas.size(), 95u + 123u);
}

TEST(GeneradorFuentes, LettersShareOneBaselineAtEveryLineHeight)
{
    // Line heights from 10 to 20 pixels, all inside the table's allowed range of 6 to 128.
    for (const int linea : {10, 12, 16, 20}) {
        SCOPED_TRACE(linea);
        CarpetaTemporal tmp;
        std::string error;
        ASSERT_TRUE(hornearFuente(RODALIA_TTF_FUENTES, {"F.dat", linea, "f.tga"}, tmp.ruta(), error)) << error;
        Horneada f;
        ASSERT_TRUE(f.leer(tmp / "F.dat", tmp / "f.tga"));
        const auto x = f.filasTinta('x');
        const auto g = f.filasTinta('g');
        const auto a = f.filasTinta('A');
        const auto guion = f.filasTinta('_');
        // x must show ink, since every other check compares against its rows.
        ASSERT_GE(x.first, 0);
        // x and A end on the same row, the baseline; g descends below it yet stays inside the
        // line; g's top matches x's; A rises higher; and the underscore lies wholly under the
        // baseline.
        EXPECT_EQ(x.second, a.second);
        EXPECT_GT(g.second, x.second);
        EXPECT_LT(g.second, linea);
        EXPECT_EQ(g.first, x.first);
        EXPECT_LT(a.first, x.first);
        EXPECT_GT(guion.first, x.second);
    }
}

// The installed fonts laid out by the text label: each line as tall as the font's line, every glyph a full cell.
class FuentesInstaladas : public entorno_gui::EntornoGui {};

TEST_F(FuentesInstaladas, ALabelLineIsTheFontsLineHeight)
{
    // The installed fonts are copied into the fixture's tmp folder, and agregarRuta then registers
    // ./fonts/ with the manager.
    std::filesystem::copy(std::string(RODALIA_INSTALL_DIR) + "/gfx/fonts", tmp / "fonts");
    // crear comes before any agregarRuta or cargarFuente call; liberar at the end undoes it.
    CGestorFuentes::crear();
    CGestorFuentes::agregarRuta("./fonts/");
    {
        CGestorControles gui;
        const int grupo = gui.crearGrupo(0);
        gui.mostrarGrupo(grupo);
        const struct {
            const char* fichero;
            int linea;
        } casos[] = {{"OCR20.dat", 20}, {"ocr12.dat", 12}, {"Ocr10.dat", 10}};
        for (const auto& c : casos) {
            SCOPED_TRACE(c.fichero);
            const int fuente = CGestorFuentes::cargarFuente(c.fichero);
            // A font index of at least 0 means the file loaded.
            ASSERT_GE(fuente, 0);
            const CFont* f = CGestorFuentes::getFuente(fuente);
            // 218 glyphs, 95 ASCII and 123 more, each exactly as tall as the line.
            ASSERT_EQ(f->getNumGlifos(), 95 + 123);
            for (int i = 0; i < f->getNumGlifos(); ++i) {
                EXPECT_EQ(f->getGlifo(i).alto, c.linea) << int(f->getGlifo(i).codigo);
                EXPECT_EQ(f->getGlifo(i).heightA, 0);
            }

            CParamTexto p;
            p.id = gui.nuevoIdControl();
            p.ancho = 300;
            p.alto = 100;
            p.fuente = fuente;
            p.texto = "Vuelta xgA";
            // AJUSTE_ALTO lets the label's height follow its single line of text, so both rect and
            // text height must come out at the font's line: 20, 12 or 10.
            p.ajuste = AJUSTE_ALTO;
            p.centrado = 0;
            const Texto* t = crearTextoParam(p, gui.buscarGrupo(grupo), nullptr);
            ASSERT_NE(t, nullptr);
            EXPECT_EQ(t->getRect().alto, c.linea);
            EXPECT_EQ(t->getAltoTexto(), c.linea);
            // Every glyph placed at the line's top, so the cells' shared baseline lines the letters up.
            for (int i = 0; i < t->getNumColocados(); ++i)
                EXPECT_EQ(t->getColocados()[std::size_t(i)].y, 0);
        }
    }
    CGestorFuentes::liberar();
}

} // namespace
