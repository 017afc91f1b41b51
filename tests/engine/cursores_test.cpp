// The cursor set file and the software cursor drawn by the input device, on the recording graphics layer.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "capa_vertices.h"
#include "carpeta_temporal.h"
#include "core/sistema_ficheros.h"
#include "engine/dispositivo_entrada.h"
#include "engine/dispositivo_render.h"
#include "engine/gestor_texturas.h"
#include "imagenes_prueba.h"
#include "platform/mensajes.h"

namespace {

using namespace imagenes_prueba;

// A 32-bit TGA of that size with every texel opaque black, enough for the texture manager to load
// as a cursor image.
std::string imagen(int ancho, int alto)
{
    const std::vector<std::uint32_t> texels(std::size_t(ancho) * std::size_t(alto), 0xFF000000);
    return tga(ancho, alto, 32, 0x28, palabras(texels.data(), int(texels.size()), 4));
}

// Each test gets a gfx/ root over a temporary folder holding two cursor images, an 800 x 600
// device on a layer that keeps each draw's vertices and bound texture, a texture manager, and a
// message-driven input device; TearDown releases them in the reverse order.
class CursoresTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CSistemaFicheros::cerrarTodo();
        ASSERT_TRUE(CSistemaFicheros::activar());
        tmp.crearCarpeta("gfx");
        ASSERT_TRUE(CSistemaFicheros::agregarRaiz((tmp / "gfx").c_str(), "gfx/"));
        tmp.escribir("gfx/cur/flecha.tga", imagen(32, 32));
        tmp.escribir("gfx/cur/reloj.tga", imagen(16, 16));
        auto capa = std::make_unique<CapaConVertices>();
        grabadora = capa.get();
        ASSERT_TRUE(crearDispositivoRender(false, std::move(capa)));
        ASSERT_TRUE(getDispositivoRender()->iniciarPantallaCompleta(nullptr, CListaTarjetas(true).get(0),
            CListaTarjetas(true).get(0).dispositivos[0], CModoVideo(800, 600, 32)));
        ASSERT_TRUE(crearGestorTexturas(0));
        d = crearDispositivoEntrada(kEntradaMensajes, nullptr);
        ASSERT_NE(d, nullptr);
    }
    void TearDown() override
    {
        liberarDispositivoEntrada();
        liberarGestorTexturas();
        liberarDispositivoRender();
        CSistemaFicheros::cerrarTodo();
    }
    // The set file is rewritten on each call, so one test can load several sets in turn into the
    // same device.
    bool cargar(const std::string& contenido)
    {
        tmp.escribir("gfx/cur/set.dat", contenido);
        return d->cargarCursores("gfx/cur/set.dat");
    }
    // Zero when the manager holds no such texture, otherwise its reference count: a refused set
    // must leave flecha.tga at zero.
    int referencias(const char* nombre)
    {
        CInterfazTexturas* g = getGestorTexturas();
        const int t = g->buscarTextura("gfx/cur/", nombre);
        return t == -1 ? 0 : static_cast<CRefCounted*>(g->getTextura(t))->referencias();
    }

    CarpetaTemporal tmp;
    CapaConVertices* grabadora = nullptr;
    CDispositivoEntrada* d = nullptr;
};

// A cursor section from its lines.
std::string cursor(const char* nombre, const std::vector<std::string>& lineas)
{
    // Each line goes inside the section's braces, indented under its [name:cursor] header.
    std::string s = std::string("  [") + nombre + ":cursor]\n  {\n";
    for (const std::string& l : lineas)
        s += "    " + l + "\n";
    return s + "  }\n";
}

// Wraps the cursor sections in a CURSORES section whose first line is the path; a case passes
// another line here to drop the path.
std::string conjunto(const std::string& cursores, const char* ruta = "path = gfx/cur/")
{
    return std::string("[CURSORES:cursores]\n{\n  ") + ruta + "\n" + cursores + "}\n";
}

TEST_F(CursoresTest, ASetFillsItsEntriesWithPointSampledTextures)
{
    ASSERT_TRUE(cargar(conjunto(
        cursor("a", {"modo = 0", "ancho = 32", "alto = 32", "hsx = 3", "hsy = 4", "img = flecha.tga"}) +
        cursor("b", {"modo = 1", "img = reloj.tga"}))));
    // c refers to the device's own set, so later reads see whatever the next load changes.
    CConjuntoCursores& c = d->getCursores();
    const CEntradaCursor& a = c.entrada(0);
    const CEntradaCursor& b = c.entrada(1);
    EXPECT_EQ(a.ancho, 32.0f);
    EXPECT_EQ(a.alto, 32.0f);
    EXPECT_EQ(a.hsx, 3);
    EXPECT_EQ(a.hsy, 4);
    // Sizes default to 100 and the hot spot to 0.
    EXPECT_EQ(b.ancho, 100.0f);
    EXPECT_EQ(b.alto, 100.0f);
    EXPECT_EQ(b.hsx, 0);
    EXPECT_EQ(b.hsy, 0);
    CInterfazTexturas* g = getGestorTexturas();
    EXPECT_EQ(a.textura, g->buscarTextura("gfx/cur/", "flecha.tga"));
    EXPECT_EQ(b.textura, g->buscarTextura("gfx/cur/", "reloj.tga"));
    // Cursor textures are point-sampled both ways and carry a single level.
    for (int t : {a.textura, b.textura}) {
        EXPECT_EQ(g->getTextura(t)->filtroMag, 1);
        EXPECT_EQ(g->getTextura(t)->filtroMin, 1);
        EXPECT_EQ(grabadora->nivelesTextura(g->getTextura(t)->getSuperficie()), 1);
    }
    EXPECT_EQ(c.getActual(), 0);
    // The hot spot is added to the position read.
    d->procesarMensaje(plataforma::WM_MOUSEMOVE, 0, plataforma::empaquetarPalabras(100, 200));
    int x = 0;
    int y = 0;
    d->getPosicionCursor(x, y);
    EXPECT_EQ(x, 103);
    EXPECT_EQ(y, 204);
}

TEST_F(CursoresTest, AbsentModeTakesThePreviousCursorsEntryAndHotSpotsAreHeldAtTheSize)
{
    // Cursor a sets entry 1; b has no modo, so it takes that same entry and overwrites it, with
    // its hot spot (21, 500) held at its size (20, 10).
    ASSERT_TRUE(cargar(conjunto(cursor("a", {"modo = 1", "ancho = 16", "alto = 8", "img = reloj.tga"}) +
                                cursor("b", {"ancho = 20", "alto = 10", "hsx = 21", "hsy = 500", "img = flecha.tga"}))));
    CConjuntoCursores& c = d->getCursores();
    // Both went to entry 1, the second last; entry 0 stays as constructed.
    EXPECT_EQ(c.entrada(1).ancho, 20.0f);
    EXPECT_EQ(c.entrada(1).hsx, 20);
    EXPECT_EQ(c.entrada(1).hsy, 10);
    EXPECT_EQ(c.entrada(0).textura, -1);
    EXPECT_EQ(c.entrada(0).ancho, 100.0f);
    // A first cursor without "modo" is entry 0.
    ASSERT_TRUE(cargar(conjunto(cursor("a", {"ancho = 5", "hsx = 6", "img = reloj.tga"}))));
    EXPECT_EQ(c.entrada(0).ancho, 5.0f);
    EXPECT_EQ(c.entrada(0).hsx, 5);
}

TEST_F(CursoresTest, RefusedSetsChangeNothingAndGiveTheirTexturesBack)
{
    const std::string bien = cursor("a", {"modo = 0", "img = flecha.tga"});
    // Each set is refused, some only after a good first cursor has taken flecha.tga: too many
    // cursors, a cursor without img, no path line, a wrongly named section, modes outside 0 and 1,
    // an image that is missing or is not an image (the set file itself), and a file cut short.
    const struct {
        const char* nombre;
        std::string contenido;
    } casos[] = {
        {"three cursors", conjunto(bien + cursor("b", {"modo = 1", "img = reloj.tga"}) + cursor("c", {"img = reloj.tga"}))},
        {"no img", conjunto(bien + cursor("b", {"modo = 1", "ancho = 3"}))},
        {"no path", conjunto(bien, "otra = gfx/cur/")},
        {"no CURSORES section", "[CURSOR:cursores]\n{\n  path = gfx/cur/\n" + bien + "}\n"},
        {"mode 2", conjunto(bien + cursor("b", {"modo = 2", "img = reloj.tga"}))},
        {"mode -1", conjunto(cursor("b", {"modo = -1", "img = reloj.tga"}))},
        {"image missing", conjunto(bien + cursor("b", {"modo = 1", "img = nada.tga"}))},
        {"image unreadable", conjunto(bien + cursor("b", {"modo = 1", "img = set.dat"}))},
        {"parse error", "[CURSORES:cursores]\n{\n  path = gfx/cur/\n  [a:cursor]\n  {\n"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        // A refusal leaves both entries without a texture and gives back every reference it took.
        EXPECT_FALSE(cargar(c.contenido));
        EXPECT_EQ(d->getCursores().entrada(0).textura, -1);
        EXPECT_EQ(d->getCursores().entrada(1).textura, -1);
        EXPECT_EQ(referencias("flecha.tga"), 0);
    }
    // A missing file and a null path are refused as well.
    EXPECT_FALSE(d->cargarCursores("gfx/cur/missing.dat"));
    EXPECT_FALSE(d->cargarCursores(nullptr));
}

TEST_F(CursoresTest, TheCursorIsAWhiteFanOfItsSizeAtTheClampedPosition)
{
    // One 32 x 24 cursor with hot spot (2, 0) as entry 0.
    ASSERT_TRUE(cargar(conjunto(cursor("a", {"modo = 0", "ancho = 32", "alto = 24", "hsx = 2", "img = flecha.tga"}))));
    const struct {
        int x, y;
        float dibujoX, dibujoY;
    } casos[] = {{100, 50, 100, 50}, {900, -5, 799, 0}, {0, 599, 0, 599}};
    const int textura = getGestorTexturas()->getTextura(d->getCursores().entrada(0).textura)->getSuperficie();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.x);
        d->procesarMensaje(plataforma::WM_MOUSEMOVE, 0, plataforma::empaquetarPalabras(c.x, c.y));
        // Only the cursor's own draw is kept for the checks.
        grabadora->dibujos.clear();
        d->dibujarCursor();
        ASSERT_EQ(grabadora->dibujos.size(), 1u);
        const auto& dibujo = grabadora->dibujos[0];
        EXPECT_EQ(dibujo.primitiva, plataforma::Primitiva::Abanico);
        ASSERT_EQ(dibujo.vertices.size(), 4u);
        const float x0 = c.dibujoX;
        const float y0 = c.dibujoY;
        // Fan corners run from the top-left, clockwise on screen, spanning 32 x 24 pixels and the
        // whole texture.
        const float esperado[4][4] = {
            {x0, y0, 0, 0}, {x0 + 32, y0, 1, 0}, {x0 + 32, y0 + 24, 1, 1}, {x0, y0 + 24, 0, 1}};
        for (int i = 0; i < 4; ++i) {
            const VERTICE_TL& v = dibujo.vertices[std::size_t(i)];
            EXPECT_EQ(v.x, esperado[i][0]) << i;
            EXPECT_EQ(v.y, esperado[i][1]) << i;
            EXPECT_EQ(v.u, esperado[i][2]) << i;
            EXPECT_EQ(v.v, esperado[i][3]) << i;
            EXPECT_EQ(v.color, 0xFFFFFFFFu);
            EXPECT_EQ(v.rhw, 1.0f);
        }
        // The cursor's texture is the one bound at its draw.
        EXPECT_EQ(grabadora->texturaActual(), textura);
    }
}

TEST_F(CursoresTest, TheInstalledSetHasAnArrowAndABusyCursor)
{
    // Re-rooted at the installed gfx folder, so the set shipped with the program is read instead
    // of the test files.
    CSistemaFicheros::cerrarTodo();
    ASSERT_TRUE(CSistemaFicheros::activar());
    ASSERT_TRUE(CSistemaFicheros::agregarRaiz(RODALIA_INSTALL_DIR "/gfx", "gfx/"));
    ASSERT_TRUE(d->cargarCursores("gfx/cursores/cursores.dat"));
    CConjuntoCursores& c = d->getCursores();
    CInterfazTexturas* g = getGestorTexturas();
    for (int i = 0; i < 2; ++i) {
        const CEntradaCursor& e = c.entrada(i);
        EXPECT_EQ(e.ancho, 32.0f);
        EXPECT_EQ(e.alto, 32.0f);
        const CabeceraImagen& formato = g->getTextura(e.textura)->getFormato();
        EXPECT_EQ(formato.ancho, 32);
        EXPECT_EQ(formato.alto, 32);
        // Hard alpha: every texel fully opaque or fully clear, some of each.
        const auto& texels = grabadora->texels(g->getTextura(e.textura)->getSuperficie());
        ASSERT_EQ(texels.size(), 32u * 32u);
        int opacos = 0;
        for (std::uint32_t t : texels) {
            EXPECT_TRUE(t >> 24 == 0 || t >> 24 == 0xFF);
            opacos += t >> 24 == 0xFF;
        }
        // More than 50 texels of each kind, so neither image is blank or a solid square.
        EXPECT_GT(opacos, 50);
        EXPECT_LT(opacos, 32 * 32 - 50);
    }
    EXPECT_EQ(c.entrada(0).hsx, 0);
    EXPECT_EQ(c.entrada(0).hsy, 0);
    // The arrow's tip is its top-left texel.
    const auto& flecha = grabadora->texels(g->getTextura(c.entrada(0).textura)->getSuperficie());
    EXPECT_EQ(flecha[0] >> 24, 0xFFu);
    // The busy cursor has a texture of its own, not the arrow's.
    EXPECT_NE(c.entrada(0).textura, c.entrada(1).textura);
}

} // namespace
