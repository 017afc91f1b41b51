// Bitmap fonts and the font table on the recording graphics layer: the glyph rectangles read from font files, the
// states and vertices a text is drawn with, and the table's loading rules.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "capa_vertices.h"
#include "carpeta_temporal.h"
#include "core/informe_error.h"
#include "core/sistema_ficheros.h"
#include "engine/dispositivo_render.h"
#include "engine/estadisticas.h"
#include "engine/fuente.h"
#include "engine/gestor_fuentes.h"
#include "engine/gestor_texturas.h"
#include "engine/imagen.h"
#include "imagenes_prueba.h"
#include "platform/capa_grabadora.h"

namespace {

using namespace imagenes_prueba;
using Lineas = std::vector<std::string>;

// Builds a TGA file of an all-white image in which every 32-bit pixel is 0xFFFFFFFF. Only its
// width and height matter to these tests, since they set the texel scale of the glyph coordinates.
std::string textura(int ancho, int alto)
{
    // The count is taken in size_t, so width times height is not computed in int.
    const std::vector<std::uint32_t> blanco(std::size_t(ancho) * std::size_t(alto), 0xFFFFFFFF);
    return tga(ancho, alto, 32, 0x28, palabras(blanco.data(), int(blanco.size()), 4));
}

// One glyph section.
struct Letra {
    // Initialisation follows field order: {'A', 4, v1, 14, v2, 1, 9, 2, 5} sets the code, u1, v1,
    // u2, v2, then widthA, widthB, widthC and heightA.
    int ascii;
    int u1, v1, u2, v2;
    int widthA = 0, widthB = 0, widthC = 0, heightA = 0;
    // Index into the font's TEXTURAS list; it is 0 when left out of the initialiser.
    int textura = 0;
};

std::string fichero(const std::vector<std::string>& texturas, const std::vector<Letra>& letras, int altura = 0,
    int corrV = 0)
{
    std::string s = "[FUENTE:fuente] {\n [TEXTURAS:lista] {\n";
    for (std::size_t i = 0; i < texturas.size(); ++i)
        s += "  [t" + std::to_string(i) + ":textura] {\n textura = " + texturas[i] + "\n }\n";
    s += " }\n [LETRAS:lista] {\n  altura = " + std::to_string(altura) + "\n  corr_v = " + std::to_string(corrV) + "\n";
    for (std::size_t i = 0; i < letras.size(); ++i) {
        const Letra& l = letras[i];
        s += "  [l" + std::to_string(i) + ":letra] { ascii = " + std::to_string(l.ascii) +
             " \n textura = " + std::to_string(l.textura) + "\n u1 = " + std::to_string(l.u1) +
             "\n v1 = " + std::to_string(l.v1) + "\n u2 = " + std::to_string(l.u2) + "\n v2 = " + std::to_string(l.v2) +
             "\n widthA = " + std::to_string(l.widthA) + "\n widthB = " + std::to_string(l.widthB) +
             "\n widthC = " + std::to_string(l.widthC) + "\n heightA = " + std::to_string(l.heightA) + "\n }\n";
    }
    return s + " }\n}\n";
}

class FuentesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Closes whatever an earlier test left open before mounting this test's three temporary
        // roots.
        CSistemaFicheros::cerrarTodo();
        ASSERT_TRUE(CSistemaFicheros::activar());
        // Each prefix maps to its own temporary folder: gfx/ holds the fonts and their textures,
        // and a/ and b/ serve the search-folder test.
        for (const char* prefijo : {"gfx/", "a/", "b/"}) {
            tmp.crearCarpeta(prefijo);
            ASSERT_TRUE(CSistemaFicheros::agregarRaiz((tmp / prefijo).c_str(), prefijo));
        }
        tmp.escribir("gfx/fonts/t64.tga", textura(64, 64));
        tmp.escribir("gfx/fonts/t32.tga", textura(32, 16));
        auto capa = std::make_unique<CapaConVertices>();
        // The raw pointer is taken before ownership moves into the device, and it stays valid
        // until liberarDispositivoRender in TearDown.
        grabadora = capa.get();
        ASSERT_TRUE(crearDispositivoRender(false, std::move(capa)));
        d = getDispositivoRender();
        ASSERT_TRUE(d->iniciarPantallaCompleta(nullptr, CListaTarjetas(true).get(0),
            CListaTarjetas(true).get(0).dispositivos[0], CModoVideo(800, 600, 32)));
        ASSERT_TRUE(crearGestorTexturas(0));
        CGestorFuentes::crear();
        // Drops the calls made during setup, so each test's log starts empty.
        grabadora->vaciarRegistro();
    }
    void TearDown() override
    {
        // Releases in reverse order of creation: the font table first and the file system last.
        CGestorFuentes::liberar();
        liberarEstadisticas();
        liberarGestorTexturas();
        liberarDispositivoRender();
        CSistemaFicheros::cerrarTodo();
    }

    // Writes gfx/fonts/<nombre> and loads it into a font of its own.
    bool cargar(CFont& f, const std::string& nombre, const std::string& contenido)
    {
        tmp.escribir("gfx/fonts/" + nombre, contenido);
        return f.cargar("gfx/fonts/", nombre.c_str());
    }
    Lineas estados() const
    {
        Lineas r;
        for (const std::string& l : grabadora->registro)
            if (l.rfind("setEstado ", 0) == 0)
                r.push_back(l);
        return r;
    }

    CarpetaTemporal tmp;
    CapaConVertices* grabadora = nullptr;
    CDispositivoRender* d = nullptr;
};

// A glyph record's rectangle in texels, from its coordinates without the quarter-texel inset.
struct Rectangulo {
    float izquierda, arriba, derecha, abajo;
};
// Multiplies back by the texture size and removes the quarter-texel inset. For u1 0 on a 64-wide
// texture, uIzq is 1/256, and 1/256 * 64 = 0.25, minus 0.25, gives 0.
Rectangulo rectangulo(const CGlifo& g, int texW, int texH)
{
    return {g.uIzq * float(texW) - 0.25f, g.vSup * float(texH) - 0.25f, g.uDer * float(texW) - 0.25f,
        g.vInf * float(texH) - 0.25f};
}

TEST_F(FuentesTest, GlyphRectanglesFollowHeightAndCorrection)
{
    struct Caso {
        const char* nombre;
        int altura;
        int corrV;
        int v1, v2;
        float arriba, abajo;
        int alto;
    };
    // With altura 0 the rows run from v1 to v2. With altura 12, v2 is ignored and the glyph spans
    // 13 rows from 22 to 35. corr_v is added to both edges: -1 moves 22..35 to 21..34, and +3
    // moves 5..9 to 8..12 while alto stays 4.
    const Caso casos[] = {
        {"explicit v1 and v2", 0, 0, 20, 31, 20, 31, 11},
        {"height 12 ignores v2", 12, 0, 20, 999, 22, 35, 13},
        {"correction moves up", 12, -1, 20, 999, 21, 34, 13},
        {"correction with v2", 0, 3, 5, 9, 8, 12, 4},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        CFont f;
        ASSERT_TRUE(cargar(f, "f.dat",
            fichero({"t64.tga"}, {{'A', 4, c.v1, 14, c.v2, 1, 9, 2, 5}}, c.altura, c.corrV)));
        ASSERT_EQ(f.getNumGlifos(), 1);
        const CGlifo& g = f.getGlifo(0);
        EXPECT_EQ(g.codigo, 'A');
        const Rectangulo r = rectangulo(g, 64, 64);
        EXPECT_FLOAT_EQ(r.izquierda, 4);
        EXPECT_FLOAT_EQ(r.derecha, 14);
        EXPECT_FLOAT_EQ(r.arriba, c.arriba);
        EXPECT_FLOAT_EQ(r.abajo, c.abajo);
        EXPECT_EQ(g.ancho, 10);
        EXPECT_EQ(g.alto, c.alto);
        EXPECT_EQ(g.widthA, 1);
        EXPECT_EQ(g.widthB, 9);
        EXPECT_EQ(g.widthC, 2);
        EXPECT_EQ(g.heightA, 5);
    }
}

TEST_F(FuentesTest, CoordinatesAreInsetAQuarterTexelOfTheirOwnTexture)
{
    CFont f;
    ASSERT_TRUE(cargar(f, "f.dat",
        fichero({"t64.tga", "t32.tga"}, {{'a', 0, 0, 8, 8, 0, 0, 0, 0, 0}, {'b', 16, 4, 24, 12, 0, 0, 0, 0, 1}})));
    ASSERT_EQ(f.getNumGlifos(), 2);
    const CGlifo& a = f.getGlifo(0);
    // The same quarter texel, 1/256 on a 64-wide texture, is added to every edge, the right and
    // bottom edges included.
    EXPECT_FLOAT_EQ(a.uIzq, 1.0f / 256);
    EXPECT_FLOAT_EQ(a.vSup, 1.0f / 256);
    EXPECT_FLOAT_EQ(a.uDer, 8.0f / 64 + 1.0f / 256);
    EXPECT_FLOAT_EQ(a.vInf, 8.0f / 64 + 1.0f / 256);
    // The second texture is 32 x 16.
    const CGlifo& b = f.getGlifo(1);
    EXPECT_NE(b.textura, a.textura);
    // A quarter texel is 1/128 across the 32-wide texture and 1/64 down the 16-high one.
    EXPECT_FLOAT_EQ(b.uIzq, 16.0f / 32 + 1.0f / 128);
    EXPECT_FLOAT_EQ(b.vSup, 4.0f / 16 + 1.0f / 64);
    EXPECT_FLOAT_EQ(b.uDer, 24.0f / 32 + 1.0f / 128);
    EXPECT_FLOAT_EQ(b.vInf, 12.0f / 16 + 1.0f / 64);
    // Registered under the font's folder, point-sampled, without mip levels.
    CInterfazTexturas* g = getGestorTexturas();
    char nombre[kMaxNombreTextura + 1];
    ASSERT_TRUE(g->getNombreTextura(b.textura, nombre));
    EXPECT_STREQ(nombre, "gfx/fonts/t32.tga");
    EXPECT_EQ(g->getTextura(b.textura)->filtroMag, 1);
    EXPECT_EQ(g->getTextura(b.textura)->filtroMin, 1);
    EXPECT_EQ(grabadora->nivelesTextura(g->getTextura(b.textura)->getSuperficie()), 1);
}

TEST_F(FuentesTest, TheFirstGlyphOfACodeWinsAndComposeMakesANewlineOfTheSpace)
{
    CFont f;
    ASSERT_TRUE(cargar(f, "f.dat",
        fichero({"t64.tga"}, {{'a', 0, 0, 5, 9, 1, 5, 1, 2}, {'a', 10, 0, 20, 9, 7, 7, 7, 7},
                                 {' ', 30, 0, 34, 9, 1, 3, 1, 6}, {'b', 40, 0, 46, 9, 0, 6, 1, 3}})));
    ASSERT_NE(f.buscarGlifo('a'), nullptr);
    EXPECT_EQ(f.buscarGlifo('a')->ancho, 5);
    EXPECT_EQ(f.buscarGlifo('z'), nullptr);

    // Sized to 3 beforehand; the later call shrinking it to 2 shows that componer replaces the
    // contents rather than appending.
    std::vector<CGlifo> glifos(3);
    // 'z' has no glyph and is dropped, which leaves a, the newline and b.
    f.componer("a\nbz", glifos);
    ASSERT_EQ(glifos.size(), 3u);
    EXPECT_EQ(glifos[0].codigo, 'a');
    EXPECT_EQ(glifos[0].widthA, 1);
    EXPECT_EQ(glifos[1].codigo, '\n');
    EXPECT_EQ(glifos[1].ancho, 0);
    EXPECT_EQ(glifos[1].widthA, 0);
    EXPECT_EQ(glifos[1].widthB, 0);
    EXPECT_EQ(glifos[1].widthC, 0);
    // The space's height, offset and texture stay.
    EXPECT_EQ(glifos[1].alto, 9);
    EXPECT_EQ(glifos[1].heightA, 6);
    EXPECT_EQ(glifos[1].textura, f.buscarGlifo(' ')->textura);
    EXPECT_EQ(glifos[2].codigo, 'b');

    // Without a space glyph the newline is dropped.
    CFont sinEspacio;
    ASSERT_TRUE(cargar(sinEspacio, "g.dat", fichero({"t64.tga"}, {{'a', 0, 0, 5, 9}, {'b', 10, 0, 15, 9}})));
    // The same vector is reused, and its old third entry must not survive.
    sinEspacio.componer("a\nb", glifos);
    ASSERT_EQ(glifos.size(), 2u);
    EXPECT_EQ(glifos[1].codigo, 'b');
}

TEST_F(FuentesTest, WriteDrawsTheTextInOneCallBetweenTheTextStates)
{
    CFont f;
    ASSERT_TRUE(cargar(f, "f.dat",
        fichero({"t64.tga"}, {{'a', 0, 0, 5, 9, 1, 5, 2, 3}, {'b', 10, 0, 16, 8, 0, 6, 1, 4}})));
    // Clears both the call log and the captured draws, so only this text is counted.
    grabadora->vaciarRegistro();
    grabadora->dibujos.clear();
    d->iniciarEscena();
    // '?' has no glyph, and without a space glyph the trailing newline is dropped, so only two
    // quads remain.
    f.escribir(100.0f, 50.0f, "a?b\n");
    // Only the state lines are compared, in the exact order they were set; estados filters out the
    // draw and texture calls.
    EXPECT_EQ(estados(), (Lineas{"setEstado PruebaAlfa 0", "setEstado Mezcla 1", "setEstado FactorOrigen 5",
                             "setEstado FactorDestino 8", "setEstado Mezcla 0", "setEstado PruebaAlfa 1",
                             "setEstado ComparacionAlfa 7"}));
    // Both glyphs in one draw, a quad of four white vertices each in the order of a strip.
    ASSERT_EQ(grabadora->dibujos.size(), 1u);
    ASSERT_EQ(grabadora->dibujos[0].vertices.size(), 8u);
    for (const VERTICE_TL& v : grabadora->dibujos[0].vertices) {
        EXPECT_EQ(v.color, 0xFFFFFFFFu);
        EXPECT_EQ(v.z, 0.0f);
        EXPECT_EQ(v.rhw, 1.0f);
    }
    // 'a': pen 1, at (101, 53), 5 x 9; then the pen moves past 'a' by 5 + 2 to 8; '?' has no glyph; 'b' at 108.
    const VERTICE_TL* a = grabadora->dibujos[0].vertices.data();
    const CGlifo& ga = *f.buscarGlifo('a');
    // Vertices run top-left, top-right, bottom-left, bottom-right: x from 101 to 101 + 5 and y
    // from 53 to 53 + 9.
    EXPECT_EQ(a[0].x, 101.0f);
    EXPECT_EQ(a[0].y, 53.0f);
    EXPECT_EQ(a[1].x, 106.0f);
    EXPECT_EQ(a[1].y, 53.0f);
    EXPECT_EQ(a[2].x, 101.0f);
    EXPECT_EQ(a[2].y, 62.0f);
    EXPECT_EQ(a[3].x, 106.0f);
    EXPECT_EQ(a[3].y, 62.0f);
    EXPECT_EQ(a[0].u, ga.uIzq);
    EXPECT_EQ(a[0].v, ga.vSup);
    EXPECT_EQ(a[1].u, ga.uDer);
    EXPECT_EQ(a[2].v, ga.vInf);
    EXPECT_EQ(a[3].u, ga.uDer);
    EXPECT_EQ(a[3].v, ga.vInf);
    const VERTICE_TL* b = a + 4;
    // The pen is at 100 + 1 + 5 + 2 = 108, plus b's widthA 0. y is 50 + heightA 4 = 54, and the
    // far corner is at 108 + 6, 54 + 8.
    EXPECT_EQ(b[0].x, 108.0f);
    EXPECT_EQ(b[0].y, 54.0f);
    EXPECT_EQ(b[3].x, 114.0f);
    EXPECT_EQ(b[3].y, 62.0f);
    // The glyph's texture is current on stage 0.
    EXPECT_EQ(grabadora->texturaActual(), getGestorTexturas()->getTextura(ga.textura)->getSuperficie());

    // Each text is one indexed triangle list, two triangles a glyph, and nothing else is drawn.
    grabadora->vaciarRegistro();
    f.escribir(0, 0, "b");
    f.escribir(0, 0, "ab");
    Lineas dibujos;
    for (const std::string& l : grabadora->registro)
        if (l.rfind("dibujar", 0) == 0)
            dibujos.push_back(l);
    // 'b' gives 4 vertices and 6 indices, and 'ab' gives 8 and 12.
    EXPECT_EQ(dibujos, (Lineas{"dibujarIndexado Triangulos TL 4 6", "dibujarIndexado Triangulos TL 8 12"}));
    d->finalizarEscena();

    // A text without glyphs only sets the states.
    grabadora->vaciarRegistro();
    grabadora->dibujos.clear();
    // Written outside the scene. The log then holds exactly the seven state lines, so no texture
    // is set and nothing is drawn.
    f.escribir(0, 0, "zzz");
    EXPECT_TRUE(grabadora->dibujos.empty());
    EXPECT_EQ(estados().size(), 7u);
    EXPECT_EQ(grabadora->registro.size(), 7u);
}

// Glyphs of two textures: one draw a texture, in the order the textures first show, each with its glyphs in order.
TEST_F(FuentesTest, WriteDrawsOnceATexturePage)
{
    CFont f;
    ASSERT_TRUE(cargar(f, "f.dat",
        fichero({"t64.tga", "t32.tga"}, {{'a', 0, 0, 5, 9, 0, 5, 0, 0, 0}, {'b', 16, 4, 24, 12, 0, 8, 0, 0, 1}})));
    CInterfazTexturas* g = getGestorTexturas();
    // Draws record a surface handle, so the expected pages are read through the texture manager.
    const int pagina0 = g->getTextura(f.buscarGlifo('a')->textura)->getSuperficie();
    const int pagina1 = g->getTextura(f.buscarGlifo('b')->textura)->getSuperficie();
    ASSERT_NE(pagina0, pagina1);
    grabadora->dibujos.clear();
    f.escribir(0, 0, "babab");
    ASSERT_EQ(grabadora->dibujos.size(), 2u);
    // b a b a b: pens 0, 8, 13, 21, 26.
    const struct {
        int textura;
        std::vector<float> x;
    } esperados[] = {{pagina1, {0, 13, 26}}, {pagina0, {8, 21}}};
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const auto& dibujo = grabadora->dibujos[i];
        EXPECT_EQ(dibujo.textura, esperados[i].textura);
        // Four vertices per glyph on that page; each quad is checked by the x of its first vertex.
        ASSERT_EQ(dibujo.vertices.size(), 4 * esperados[i].x.size());
        for (std::size_t q = 0; q < esperados[i].x.size(); ++q)
            EXPECT_EQ(dibujo.vertices[4 * q].x, esperados[i].x[q]);
    }
}

TEST_F(FuentesTest, LoadFailures)
{
    struct Caso {
        const char* nombre;
        std::string contenido;
    };
    // Each case must fail: a truncated file, a missing texture file or texture name, a texture
    // that is the font file itself, or a glyph texture index that is past the list, negative, or
    // set when the list is empty.
    const Caso casos[] = {
        {"parse error", "[FUENTE:x] { [TEXTURAS:x] { "},
        {"texture file missing", fichero({"nada.tga"}, {{'a', 0, 0, 5, 9}})},
        {"texture name missing", "[FUENTE:x] { [TEXTURAS:x] { [t:x] { otra = 1\n } } }"},
        {"texture not an image", fichero({"f.dat"}, {{'a', 0, 0, 5, 9}})},
        {"glyph texture past the list", fichero({"t64.tga"}, {{'a', 0, 0, 5, 9}, {'b', 0, 0, 5, 9, 0, 0, 0, 0, 1}})},
        {"negative glyph texture", fichero({"t64.tga"}, {{'a', 0, 0, 5, 9, 0, 0, 0, 0, -1}})},
        {"glyph without textures", fichero({}, {{'a', 0, 0, 5, 9}})},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        CFont f;
        EXPECT_FALSE(cargar(f, "f.dat", c.contenido));
        // The name is recorded even when loading fails.
        EXPECT_STREQ(f.getNombre(), "gfx/fonts/f.dat");
        // The textures the failed load registered are given back.
        CInterfazTexturas* g = getGestorTexturas();
        // This is -1 when t64.tga was never registered, as in the parse-error case; otherwise its
        // reference count must be back to 0.
        const int t = g->buscarTextura("gfx/fonts/", "t64.tga");
        if (t != -1) {
            EXPECT_EQ(static_cast<CRefCounted*>(g->getTextura(t))->referencias(), 0);
        }
    }
    CFont f;
    EXPECT_FALSE(f.cargar("gfx/fonts/", "missing.dat"));
    // A 600-character folder makes the load fail.
    EXPECT_FALSE(f.cargar(std::string(600, 'a').c_str(), "f.dat"));
    // An empty file is a font without glyphs.
    EXPECT_TRUE(cargar(f, "vacia.dat", ""));
    EXPECT_EQ(f.getNumGlifos(), 0);
}

TEST_F(FuentesTest, GlyphSectionsPast256AreIgnoredWithOneReport)
{
    std::vector<Letra> letras;
    // Codes 0 to 299 get one section each; only the first 256 are kept, ending at code 255.
    for (int i = 0; i < 300; ++i)
        letras.push_back({i, 0, 0, 1, 1, 0, 0, 0, 0});
    CRegistroErrores errores;
    CFont f;
    ASSERT_TRUE(cargar(f, "f.dat", fichero({"t64.tga"}, letras)));
    EXPECT_EQ(f.getNumGlifos(), 256);
    EXPECT_EQ(f.getGlifo(255).codigo, 255);
    // A single report covers all 44 extra sections, not one report per section.
    EXPECT_EQ(errores.textos().size(), 1u);
}

TEST_F(FuentesTest, NamesResetAndCaseInsensitiveComparison)
{
    CFont f;
    EXPECT_STREQ(f.getNombre(), "CFont.bmp");
    EXPECT_EQ(f.getNumGlifos(), 0);
    ASSERT_TRUE(cargar(f, "Ocr10.dat", fichero({"t64.tga"}, {{'a', 0, 0, 5, 9}})));
    // The comparison ignores case and works on folder and name joined together, so gfx/ with
    // fonts/ocr10.dat matches, while a shorter or longer name does not.
    EXPECT_TRUE(f.esNombre("GFX/Fonts/", "OCR10.DAT"));
    EXPECT_TRUE(f.esNombre("gfx/", "fonts/ocr10.dat"));
    EXPECT_FALSE(f.esNombre("gfx/fonts/", "Ocr10.da"));
    EXPECT_FALSE(f.esNombre("gfx/fonts/", "Ocr10.dat2"));
    // reiniciar clears the glyphs and sets the name to shutdown.bmp, which differs from the
    // CFont.bmp of a new font.
    f.reiniciar();
    EXPECT_STREQ(f.getNombre(), "shutdown.bmp");
    EXPECT_EQ(f.getNumGlifos(), 0);
    EXPECT_EQ(f.buscarGlifo('a'), nullptr);
}

TEST_F(FuentesTest, TheTableReadsAFileOnceWhateverItsCase)
{
    tmp.escribir("gfx/fonts/Ocr10.dat", fichero({"t64.tga"}, {{'a', 0, 0, 5, 9}}));
    // The first font loaded takes index 0.
    const int i = CGestorFuentes::cargarFuenteEn("gfx/fonts/", "Ocr10.dat");
    ASSERT_EQ(i, 0);
    // Gone from the disk: the second name can only be answered from the table.
    std::remove((tmp / "gfx/fonts/Ocr10.dat").c_str());
    EXPECT_EQ(CGestorFuentes::cargarFuenteEn("gfx/fonts/", "OCR10.DAT"), 0);
    EXPECT_EQ(CGestorFuentes::cargarFuenteEn("GFX/FONTS/", "ocr10.dat"), 0);
    // Three calls with differently cased names leave a single entry.
    EXPECT_EQ(CGestorFuentes::numFuentes(), 1);
    // A failed load leaves the table as it was.
    EXPECT_EQ(CGestorFuentes::cargarFuenteEn("gfx/fonts/", "missing.dat"), -1);
    EXPECT_EQ(CGestorFuentes::numFuentes(), 1);
    tmp.escribir("gfx/fonts/otra.dat", fichero({"t64.tga"}, {{'b', 0, 0, 5, 9}}));
    // The next successful load takes index 1, because the failed load took no index.
    EXPECT_EQ(CGestorFuentes::cargarFuenteEn("gfx/fonts/", "otra.dat"), 1);
    EXPECT_NE(CGestorFuentes::getFuente(1)->buscarGlifo('b'), nullptr);
    // Indices out of range or negative give null.
    EXPECT_EQ(CGestorFuentes::getFuente(2), nullptr);
    EXPECT_EQ(CGestorFuentes::getFuente(-1), nullptr);
}

TEST_F(FuentesTest, SearchFoldersInTheOrderAdded)
{
    // The font file names t64.tga, which is looked up beside the font, so each folder needs its
    // own copy.
    tmp.escribir("a/t64.tga", textura(64, 64));
    tmp.escribir("b/t64.tga", textura(64, 64));
    tmp.escribir("b/f.dat", fichero({"t64.tga"}, {{'a', 0, 0, 5, 9}}));
    // No folder has been added yet, so the search fails even though b/f.dat exists.
    EXPECT_EQ(CGestorFuentes::cargarFuente("f.dat"), -1);
    EXPECT_FALSE(CGestorFuentes::agregarRuta(""));
    EXPECT_FALSE(CGestorFuentes::agregarRuta(nullptr));
    // Folders are searched in the order they were added, a/ first.
    EXPECT_TRUE(CGestorFuentes::agregarRuta("a/"));
    EXPECT_TRUE(CGestorFuentes::agregarRuta("b/"));
    ASSERT_EQ(CGestorFuentes::cargarFuente("f.dat"), 0);
    EXPECT_STREQ(CGestorFuentes::getFuente(0)->getNombre(), "b/f.dat");
    // Found in the first folder once it is there too.
    tmp.escribir("a/f.dat", fichero({"t64.tga"}, {{'z', 0, 0, 5, 9}}));
    // a/f.dat is a different name from b/f.dat, so it loads as a new entry instead of being
    // answered from the table.
    ASSERT_EQ(CGestorFuentes::cargarFuente("f.dat"), 1);
    EXPECT_STREQ(CGestorFuentes::getFuente(1)->getNombre(), "a/f.dat");
    EXPECT_EQ(CGestorFuentes::cargarFuente("g.dat"), -1);
}

TEST_F(FuentesTest, TableWriteFormatsComposesAndIgnoresBadIndices)
{
    // Both glyphs have only widthB 5, so each advances the pen by 5.
    tmp.escribir("gfx/fonts/f.dat", fichero({"t64.tga"}, {{'a', 0, 0, 5, 9, 0, 5}, {'7', 0, 0, 5, 9, 0, 5}}));
    ASSERT_EQ(CGestorFuentes::cargarFuenteEn("gfx/fonts/", "f.dat"), 0);
    grabadora->dibujos.clear();
    // The second argument is the font index. With only font 0 loaded, -1 and 1 are out of range
    // and nothing is drawn.
    CGestorFuentes::escribir(0, -1, 0, 0, "aaa");
    CGestorFuentes::escribir(0, 1, 0, 0, "aaa");
    EXPECT_TRUE(grabadora->dibujos.empty());
    // Formats to "a7": two quads, the second at 10 + 5 = 15.
    CGestorFuentes::escribir(123, 0, 10, 20, "%s%d", "a", 7);
    // One draw, a quad a glyph.
    ASSERT_EQ(grabadora->dibujos.size(), 1u);
    ASSERT_EQ(grabadora->dibujos[0].vertices.size(), 8u);
    EXPECT_EQ(grabadora->dibujos[0].vertices[4].x, 15.0f);

    // Formatted text is cut at 2,047 bytes.
    grabadora->dibujos.clear();
    const std::string largo(3000, 'a');
    CGestorFuentes::escribir(0, 0, 0, 0, "%s", largo.c_str());
    std::size_t vertices = 0;
    // Summed over every draw: one quad per kept byte, kTamanoTextoFuente - 1 of them.
    for (const auto& dibujo : grabadora->dibujos)
        vertices += dibujo.vertices.size();
    EXPECT_EQ(vertices, 4 * std::size_t(kTamanoTextoFuente - 1));

    std::vector<CGlifo> glifos;
    // 'x' has no glyph, which leaves two entries.
    CGestorFuentes::componerTexto(0, "a7x", glifos);
    EXPECT_EQ(glifos.size(), 2u);
    // An unknown index leaves the vector as it was, still holding 2 entries.
    CGestorFuentes::componerTexto(5, "a", glifos);
    EXPECT_EQ(glifos.size(), 2u);

    // Released, the indices mean nothing and the table is empty again.
    CGestorFuentes::liberar();
    EXPECT_FALSE(CGestorFuentes::existe());
    EXPECT_EQ(CGestorFuentes::numFuentes(), 0);
    EXPECT_EQ(CGestorFuentes::getFuente(0), nullptr);
    // Loading fails while the table is released, even though the file is still there.
    EXPECT_EQ(CGestorFuentes::cargarFuenteEn("gfx/fonts/", "f.dat"), -1);
    grabadora->dibujos.clear();
    CGestorFuentes::escribir(0, 0, 0, 0, "a");
    EXPECT_TRUE(grabadora->dibujos.empty());
}

TEST_F(FuentesTest, DeviceTextAndTheStatisticsOverlayWriteWithFontZero)
{
    tmp.escribir("gfx/fonts/f.dat", fichero({"t64.tga"}, {{'0', 0, 0, 5, 9, 0, 5}, {'x', 0, 0, 5, 9, 0, 5}}));
    ASSERT_EQ(CGestorFuentes::cargarFuenteEn("gfx/fonts/", "f.dat"), 0);
    grabadora->dibujos.clear();
    // c3 is red and c1 blue; the position's fractions are dropped.
    d->escribirTexto(10.7f, 20.2f, 0x11, 0x22, 0x33, "x%s", "x");
    ASSERT_EQ(grabadora->dibujos.size(), 1u);
    ASSERT_EQ(grabadora->dibujos[0].vertices.size(), 8u);
    EXPECT_EQ(grabadora->dibujos[0].vertices[0].color, 0xFF332211u);
    EXPECT_EQ(grabadora->dibujos[0].vertices[0].x, 10.0f);
    EXPECT_EQ(grabadora->dibujos[0].vertices[0].y, 20.0f);

    // Six lines 20 pixels apart, each with a counter of 0, in white.
    crearEstadisticas();
    getEstadisticas()->visible = true;
    grabadora->dibujos.clear();
    dibujarEstadisticas();
    // Only the first vertex of each draw is read; the set merges draws that share a line.
    std::set<float> ys;
    for (const auto& dibujo : grabadora->dibujos)
        ys.insert(dibujo.vertices[0].y);
    EXPECT_EQ(ys, (std::set<float>{0, 20, 40, 60, 80, 100}));
    for (const auto& dibujo : grabadora->dibujos)
        EXPECT_EQ(dibujo.vertices[0].color, 0xFFFFFFFFu);
}

// The first and last rows of a glyph's rectangle, counted from its top, that hold a texel at least half covered;
// -1 when none does.
std::pair<int, int> filasTinta(const CImagen& atlas, const CGlifo& g)
{
    // Rounds the texel rectangle to whole columns and rows. Pixels are read as 32-bit words, so
    // the atlas must be 32 bits, which the caller asserts first.
    const Rectangulo r = rectangulo(g, atlas.getAncho(), atlas.getAlto());
    const int izquierda = int(std::lround(r.izquierda));
    const int arriba = int(std::lround(r.arriba));
    std::pair<int, int> filas{-1, -1};
    for (int y = 0; y < g.alto; ++y)
        for (int x = izquierda; x < izquierda + g.ancho; ++x)
            if ((reinterpret_cast<const std::uint32_t*>(atlas.getFila(arriba + y))[x] >> 24) >= 128) {
                if (filas.first < 0)
                    filas.first = y;
                filas.second = y;
            }
    return filas;
}

TEST_F(FuentesTest, TheBakedFontsHaveEveryPrintableCharacterWithinTheirLine)
{
    // Remounts gfx/ on the installed data, so the shipped fonts and atlases are the ones read.
    CSistemaFicheros::cerrarTodo();
    ASSERT_TRUE(CSistemaFicheros::activar());
    ASSERT_TRUE(CSistemaFicheros::agregarRaiz(RODALIA_INSTALL_DIR "/gfx", "gfx/"));
    ASSERT_TRUE(CGestorFuentes::agregarRuta("gfx/fonts/"));
    const struct {
        const char* fichero;
        int altura;
        const char* atlas;
    } fuentes[] = {{"OCR20.dat", 20, "gfx/fonts/ocr20.tga"}, {"ocr12.dat", 12, "gfx/fonts/ocr12.tga"},
        {"Ocr10.dat", 10, "gfx/fonts/ocr10.tga"}};
    // The five bytes Windows-1252 leaves undefined.
    const std::set<int> sinCaracter = {0x81, 0x8D, 0x8F, 0x90, 0x9D};
    for (const auto& f : fuentes) {
        SCOPED_TRACE(f.fichero);
        const int indice = CGestorFuentes::cargarFuente(f.fichero);
        ASSERT_GE(indice, 0);
        const CFont& fuente = *CGestorFuentes::getFuente(indice);
        for (int c = 0; c < 256; ++c) {
            const CGlifo* g = fuente.buscarGlifo(std::uint8_t(c));
            // Printable means 0x20 and up, except 0x7F and the five undefined bytes. Each such
            // code must have a glyph, and no other code may have one.
            const bool imprimible = c >= 0x20 && c != 0x7F && !sinCaracter.count(c);
            EXPECT_EQ(g != nullptr, imprimible) << c;
            if (g == nullptr)
                continue;
            // A cell of the whole line: a label lays every glyph out from the line's top.
            EXPECT_EQ(g->heightA, 0) << c;
            EXPECT_EQ(g->alto, f.altura) << c;
            // Some advance is required, so no glyph leaves the pen where it was.
            EXPECT_GE(g->widthB + g->widthC + g->widthA, 1) << c;
        }
        // The font is proportional, so W is wider than i.
        EXPECT_GT(fuente.buscarGlifo('W')->ancho, fuente.buscarGlifo('i')->ancho);
        CImagen atlas;
        ASSERT_TRUE(atlas.cargar(f.atlas));
        // filasTinta reads 32-bit pixels.
        ASSERT_EQ(atlas.getFormato().bits, 32);
        const auto ene = filasTinta(atlas, *fuente.buscarGlifo('N'));
        const auto eneTilde = filasTinta(atlas, *fuente.buscarGlifo('\xD1'));
        const auto equis = filasTinta(atlas, *fuente.buscarGlifo('x'));
        const auto ge = filasTinta(atlas, *fuente.buscarGlifo('g'));
        // x must have ink; otherwise the baseline comparisons could match -1 against -1.
        ASSERT_GE(equis.first, 0);
        // One baseline: N, Ñ and x end on the same row, g's tail below it, inside the line.
        EXPECT_EQ(ene.second, equis.second);
        EXPECT_EQ(eneTilde.second, equis.second);
        EXPECT_GT(ge.second, equis.second);
        EXPECT_LT(ge.second, f.altura);
        // The tilde above the N, within the cell.
        EXPECT_LT(eneTilde.first, ene.first);
        // This also proves that Ñ has ink.
        EXPECT_GE(eneTilde.first, 0);
    }
}

} // namespace
