// Text labels laid out with a font of round metrics: fitting modes, alignments, wrap, line breaks, caret, hover.
#include <gtest/gtest.h>

#include <climits>

#include "entorno_controles.h"

namespace {

using namespace entorno_gui;

// All labels go into one group, created and shown on the first call, and each gets a fresh id and
// the environment's font. With that font 'a' lands at x 1 and 'b' at 11, and a line is 10 high.
class TextoTest : public EntornoControles {
protected:
    Texto* texto(const std::string& t, int ancho, int alto, int ajuste, int centrado, bool romper = false)
    {
        if (grupo_ == 0) {
            grupo_ = gui->crearGrupo(0);
            gui->mostrarGrupo(grupo_);
        }
        CParamTexto p;
        p.id = gui->nuevoIdControl();
        p.ancho = ancho;
        p.alto = alto;
        p.flags = CF_ENTRAR_SALIR | CF_PULSAR;
        p.fuente = fuente;
        p.texto = t;
        p.ajuste = ajuste;
        p.centrado = centrado;
        p.romperLineas = romper;
        return crearTextoParam(p, gui->buscarGrupo(grupo_), nullptr);
    }
    // The placed glyphs "x,y" (line breaks left out), then "| control w x h | text w x h".
    static std::string posiciones(const Texto* t)
    {
        std::string s;
        for (int i = 0; i < t->getNumColocados(); ++i) {
            const Texto::Colocado& c = t->getColocados()[std::size_t(i)];
            if (c.glifo >= 0)
                s += std::to_string(c.x) + "," + std::to_string(c.y) + " ";
        }
        return s + "| " + std::to_string(t->getRect().ancho) + "x" + std::to_string(t->getRect().alto) + " | " +
               std::to_string(t->getAnchoTexto()) + "x" + std::to_string(t->getAltoTexto());
    }
    // 0 means no group has been made yet.
    int grupo_ = 0;
};

TEST_F(TextoTest, Maquetacion)
{
    struct Caso {
        const char* nombre;
        const char* texto;
        int ancho, alto, ajuste, centrado;
        bool romper;
        const char* esperado;
    };
    const Caso casos[] = {
        {"top left", "ab", 100, 100, AJUSTE_NO, 0, false, "1,0 11,0 | 100x100 | 20x10"},
        {"middle left", "ab", 100, 100, AJUSTE_NO, 3, false, "1,45 11,45 | 100x100 | 20x10"},
        {"middle centre", "ab", 100, 100, AJUSTE_NO, 4, false, "41,45 51,45 | 100x100 | 20x10"},
        {"top right", "ab", 100, 100, AJUSTE_NO, 2, false, "81,0 91,0 | 100x100 | 20x10"},
        {"bottom centre", "ab", 100, 100, AJUSTE_NO, 7, false, "41,90 51,90 | 100x100 | 20x10"},
        {"bottom right", "ab", 100, 100, AJUSTE_NO, 8, false, "81,90 91,90 | 100x100 | 20x10"},
        {"alignment 9 runs no pass", "ab", 100, 100, AJUSTE_NO, 9, false, "1,0 11,0 | 100x100 | 20x10"},
        {"overflow skipped without wrap", "abab", 25, 100, AJUSTE_NO, 0, false, "1,0 11,0 | 25x100 | 20x10"},
        {"a skipped glyph still counts for the line height", "abW a", 25, 100, AJUSTE_NO, 0, false,
            "1,0 11,0 | 25x100 | 20x20"},
        {"wrap at the space", "ab abab", 35, 100, AJUSTE_NO, 0, true, "1,0 11,0 1,10 11,10 21,10 | 35x100 | 30x20"},
        {"no wrap in AL", "ab abab", 35, 100, AJUSTE_ALTO, 0, true, "1,0 11,0 20,0 26,0 | 35x10 | 35x10"},
        {"no wrap when the space is first", " abab", 25, 100, AJUSTE_NO, 0, true, "0,0 6,0 16,0 | 25x100 | 25x10"},
        {"no wrap when the space is last", "aa ", 21, 100, AJUSTE_NO, 0, true, "1,0 11,0 | 21x100 | 20x10"},
        {"line break starts at the left", "ab\nb", 100, 100, AJUSTE_NO, 0, false, "1,0 11,0 1,10 | 100x100 | 20x20"},
        {"a line break that reaches the bottom ends the text", "a\na\na", 100, 25, AJUSTE_NO, 0, false,
            "1,0 1,10 | 100x25 | 10x30"},
        // The pen is back at the left after the break that ended the text.
        {"AN stops there too", "a\na\na", 100, 25, AJUSTE_ANCHO, 0, false, "1,0 1,10 | 0x25 | 10x30"},
        {"AL does not stop", "a\na\na", 100, 25, AJUSTE_ALTO, 0, false, "1,0 1,10 1,20 | 100x10 | 10x30"},
        {"line height is the tallest so far", "aW\na", 100, 100, AJUSTE_NO, 0, false,
            "1,0 11,0 1,20 | 100x100 | 20x40"},
        {"AN takes the last line", "abab\na", 100, 100, AJUSTE_ANCHO, 0, false,
            "1,0 11,0 21,0 31,0 1,10 | 10x100 | 40x20"},
        {"AN does not clip", "ababab", 20, 100, AJUSTE_ANCHO, 4, false,
            "1,45 11,45 21,45 31,45 41,45 51,45 | 60x100 | 60x10"},
        {"TO has no alignment pass", "ab", 100, 100, AJUSTE_TODO, 8, false, "1,0 11,0 | 20x10 | 20x10"},
        {"missing glyphs vanish", "a?c", 100, 100, AJUSTE_NO, 0, false, "1,0 | 100x100 | 10x10"},
        {"only missing glyphs", "xyz", 100, 100, AJUSTE_NO, 4, false, "| 100x100 | 0x0"},
    };
    // Each case adds a new label to the same group; earlier ones stay.
    for (const Caso& c : casos) {
        Texto* t = texto(c.texto, c.ancho, c.alto, c.ajuste, c.centrado, c.romper);
        EXPECT_EQ(posiciones(t), c.esperado) << c.nombre;
    }
}

// A word wider than the control after a wrap is cut, and the layout ends.
TEST_F(TextoTest, PalabraLargaTrasSalto)
{
    // This matches the wrap case: the long word loses the glyphs past 35, and nothing after it is
    // placed.
    Texto* t = texto("ab abababababab", 35, 100, AJUSTE_NO, 0, true);
    EXPECT_EQ(posiciones(t), "1,0 11,0 1,10 11,10 21,10 | 35x100 | 30x20");
    // Only checks that some glyphs are placed.
    Texto* u = texto("a b c abababababab", 25, 100, AJUSTE_NO, 0, true);
    EXPECT_GT(u->getNumColocados(), 0);
}

TEST_F(TextoTest, NuevoTextoVuelveAMaquetar)
{
    // 20 x 10 text centred in 100 x 100 is offset by 40 and 45.
    Texto* t = texto("ab", 100, 100, AJUSTE_NO, 4);
    EXPECT_EQ(posiciones(t), "41,45 51,45 | 100x100 | 20x10");
    // The alignment pass replaces the offsets rather than adding to them.
    t->setTexto("ab");
    EXPECT_EQ(posiciones(t), "41,45 51,45 | 100x100 | 20x10");
    // 40 wide, so (100 - 40) / 2 = 30 and the glyphs start at 31; the caret ends at 4, the end of
    // the new text.
    t->setTexto("abab");
    EXPECT_EQ(posiciones(t), "31,45 41,45 51,45 61,45 | 100x100 | 40x10");
    EXPECT_EQ(t->getPosCursor(), 4);
    t->setAncho(60);
    EXPECT_EQ(posiciones(t), "31,45 41,45 51,45 61,45 | 60x100 | 40x10"); // no size events asked for
    t->setFlags(t->getFlags() | CF_AVISAR_TAMANO);
    // With CF_AVISAR_TAMANO, a width change lays the text out again: (50 - 40) / 2 = 5, so the
    // glyphs start at 6.
    t->setAncho(50);
    EXPECT_EQ(posiciones(t), "6,45 16,45 26,45 36,45 | 50x100 | 40x10");

    // A text replaces an icon.
    tmp.escribir("icono.tga", tga32(16, 16, 0xFF00FF00));
    // A 16 x 16 icon centred in 50 x 100 lands at (50 - 16) / 2 = 17 and (100 - 16) / 2 = 42;
    // setting text afterwards removes it and leaves no children.
    t->setIcono(CInfoImagen{"icono.tga", 16, 16, 0, 0}, AJUSTE_NO, 4);
    ASSERT_NE(t->getIcono(), nullptr);
    EXPECT_EQ(t->getIcono()->getRect().izquierda, 17);
    EXPECT_EQ(t->getIcono()->getRect().superior, 42);
    t->setTexto("a");
    EXPECT_EQ(t->getIcono(), nullptr);
    EXPECT_TRUE(t->getHijos().empty());
}

TEST_F(TextoTest, EnterosYEdicion)
{
    struct Caso {
        const char* texto;
        int entero;
    };
    // getEntero reads only the digits: the sign and the dots are dropped ("-45" gives 45), an
    // empty text gives 0, and anything past INT_MAX stays at INT_MAX.
    const Caso casos[] = {{"", 0}, {"12a3", 123}, {"-45", 45}, {"1.200.000", 1200000}, {"2147483647", INT_MAX},
        {"2147483648", INT_MAX}, {"99999999999999999999999", INT_MAX}};
    Texto* t = texto("", 100, 100, AJUSTE_NO, 0);
    for (const Caso& c : casos) {
        t->setTexto(c.texto);
        EXPECT_EQ(t->getEntero(), c.entero) << c.texto;
    }
    t->setTexto("ab");
    t->crearCursor();
    t->setCursorActivo(true);
    // The caret moves from the end (2) to 1, so "W" goes in before 'b' and the caret ends at 2.
    t->moverCursorIzquierda();
    t->insertarTexto("W");
    EXPECT_STREQ(t->getTexto(), "aWb");
    EXPECT_EQ(t->getPosCursor(), 2);
    // The three deletes take W, then a; the third, at position 0, deletes nothing and leaves "b".
    t->borrarAnterior();
    t->borrarAnterior();
    t->borrarAnterior();
    EXPECT_STREQ(t->getTexto(), "b");
    EXPECT_EQ(t->getPosCursor(), 0);
    // Five moves right stop at the end of "b", position 1.
    for (int i = 0; i < 5; ++i)
        t->moverCursorDerecha();
    EXPECT_EQ(t->getPosCursor(), 1);
}

TEST_F(TextoTest, CursorParpadea)
{
    Texto* t = texto("ab", 100, 100, AJUSTE_NO, 0);
    // The label is placed at (100, 200), so the cursor's vertices are in screen coordinates.
    t->setPosicion(100, 200);
    t->crearCursor();
    ASSERT_TRUE(t->hayCursor());
    t->setCursorActivo(true);
    EXPECT_EQ(t->getIntervaloTick(), 300u);
    // The surface of the texture holding the font's '_' glyph, which the cursor is drawn with.
    const int texturaCursor =
        getGestorTexturas()->getTextura(CGestorFuentes::getFuente(fuente)->buscarGlifo('_')->textura)->getSuperficie();
    // A frame draws before it ticks: the colour a tick sets shows from the next frame.
    constexpr std::uint32_t B = 0xFFFFFFFF;
    constexpr std::uint32_t N = 0xFF000000;
    struct Paso {
        std::uint32_t ms;
        std::uint32_t dibujado;
        std::uint32_t color;
    };
    // The colour flips at 300, 600 and 900. The frame at 300 draws B yet leaves N set, and the
    // frame at 301 draws N.
    const Paso pasos[] = {
        {0, B, B}, {299, B, B}, {300, B, N}, {301, N, N}, {599, N, N}, {600, N, B}, {601, B, B}, {900, B, N}};
    for (const Paso& p : pasos) {
        grabadora->dibujos.clear();
        frame(5, 5, false, p.ms);
        ASSERT_FALSE(grabadora->dibujos.empty());
        const Dibujo& d = grabadora->dibujos.back();
        EXPECT_EQ(d.textura, texturaCursor);
        ASSERT_EQ(d.vertices.size(), 4u);
        EXPECT_EQ(d.vertices[0].color, p.dibujado) << p.ms;
        EXPECT_EQ(t->getColorCursor(), p.color) << p.ms;
        // After the last glyph: 'b' at 11 with width 8.
        EXPECT_EQ(d.vertices[0].x, 119.0f);
        EXPECT_EQ(d.vertices[0].y, 200.0f);
        EXPECT_EQ(d.vertices[3].x, 127.0f);
        EXPECT_EQ(d.vertices[3].y, 202.0f);
    }
    // On the first glyph, then with no text at the offsets.
    t->moverCursorIzquierda();
    t->moverCursorIzquierda();
    grabadora->dibujos.clear();
    frame(5, 5, false, 1000);
    // On 'a' at 1, the caret is at 100 + 1 = 101.
    EXPECT_EQ(grabadora->dibujos.back().vertices[0].x, 101.0f);
    // With empty text the caret is drawn at the control's x of 100.
    t->setTexto("");
    grabadora->dibujos.clear();
    frame(5, 5, false, 1100);
    ASSERT_EQ(grabadora->dibujos.size(), 1u);
    EXPECT_EQ(grabadora->dibujos.back().vertices[0].x, 100.0f);
    EXPECT_EQ(grabadora->dibujos.back().vertices[3].y, 211.0f);
    t->setCursorActivo(false);
    grabadora->dibujos.clear();
    frame(5, 5, false, 1200);
    // With the cursor off and no text, the frame draws nothing.
    EXPECT_TRUE(grabadora->dibujos.empty());
}

TEST_F(TextoTest, ColorAlPasarYResaltes)
{
    CParamTexto p;
    p.id = 5;
    p.x = 100;
    p.y = 100;
    p.ancho = 50;
    p.alto = 20;
    p.flags = CF_ENTRAR_SALIR | CF_PULSAR;
    p.fuente = fuente;
    p.texto = "ab";
    p.colRep = 0xFF111111;
    p.efAct = EFECTO_COLOR;
    p.colAct = 0xFFFF0000;
    const int g = gui->crearGrupo(0);
    gui->mostrarGrupo(g);
    Texto* t = crearTextoParam(p, gui->buscarGrupo(g), nullptr);
    // The second label sits at y 300 and uses a filled rectangle with margins in place of a colour
    // change.
    p.y = 300;
    p.efAct = EFECTO_REC_LISO;
    p.colAct = 0xFF00FF00;
    p.margenes[0] = -2;
    p.margenes[2] = 4;
    Texto* r = crearTextoParam(p, gui->buscarGrupo(g), nullptr);
    (void)r;
    struct Paso {
        int x, y;
        std::uint32_t colorTexto;
        int rellenos;
    };
    const Paso pasos[] = {
        {10, 10, 0xFF111111, 0}, {120, 110, 0xFFFF0000, 0}, {10, 10, 0xFF111111, 0}, {120, 310, 0xFF111111, 1}};
    std::uint32_t ms = 0;
    for (const Paso& paso : pasos) {
        grabadora->dibujos.clear();
        frame(paso.x, paso.y, false, ms += 40);
        int rellenos = 0;
        std::uint32_t color = 0;
        for (const Dibujo& d : grabadora->dibujos) {
            // Untextured quads come only from r's rectangle, which spans x 98 to 152, past the
            // control's 100–150 on both sides.
            if (d.textura == -1 && d.vertices.size() == 4) {
                ++rellenos;
                EXPECT_EQ(d.vertices[0].color, 0xFF00FF00u);
                EXPECT_EQ(d.vertices[2].x, 98.0f);
                EXPECT_EQ(d.vertices[0].x, 152.0f);
            } else if (d.vertices[0].y < 200.0f) {
                color = d.vertices[0].color;
            }
        }
        EXPECT_EQ(color, paso.colorTexto) << paso.x << "," << paso.y;
        EXPECT_EQ(rellenos, paso.rellenos) << paso.x << "," << paso.y;
    }
    EXPECT_EQ(t->getColorActual(), 0xFF111111u);
}

TEST_F(TextoTest, DesdeGuion)
{
    CRegistroErrores errores;
    ASSERT_EQ(cargar("[GRUPOS:g] {\n [a:G] {\n id = 1\n"
                     " [d:CONTROL] {\n Tipo = Texto\n id = 1\n texto = ab\n }\n"
                     " [e:CONTROL] {\n Tipo = Texto\n id = 2\n font = redonda2.dat\n ajuste = XX\n centrado = CT_CT\n"
                     " break_lines = on\n texto = ab\n colRep = -16777216\n colAct = 4294901760\n ef_act = COLOR\n"
                     " }\n"
                     " [f:CONTROL] {\n Tipo = Texto\n id = 3\n textoFli = ab\n }\n"
                     " [h:CONTROL] {\n Tipo = Texto\n id = 4\n textoFli =\n ajuste = TO\n }\n"
                     " }\n}\n"),
        1);
    const auto& c = gui->buscarGrupo(1)->getControles();
    ASSERT_EQ(c.size(), 4u);
    auto* d = dynamic_cast<Texto*>(c[0]);
    auto* e = dynamic_cast<Texto*>(c[1]);
    auto* f = dynamic_cast<Texto*>(c[2]);
    auto* h = dynamic_cast<Texto*>(c[3]);
    ASSERT_TRUE(d && e && f && h);
    // d names no font and gets Ocr10.dat, laid out middle left (centrado 3) in 100 x 100, so 1,45
    // and 11,45.
    EXPECT_EQ(d->getFuente(), CGestorFuentes::cargarFuente("Ocr10.dat"));
    EXPECT_EQ(d->getAjuste(), 0);
    EXPECT_EQ(d->getCentrado(), 3);
    EXPECT_FALSE(d->getRomperLineas());
    EXPECT_EQ(posiciones(d), "1,45 11,45 | 100x100 | 20x10");
    EXPECT_EQ(e->getFuente(), CGestorFuentes::cargarFuente("redonda2.dat"));
    // The unknown ajuste XX reads as 0 and logs no error, as the last check shows.
    EXPECT_EQ(e->getAjuste(), 0);
    EXPECT_EQ(e->getCentrado(), 4);
    EXPECT_TRUE(e->getRomperLineas());
    // colRep -16777216 is 0xFF000000 as a signed integer, and colAct 4294901760 is 0xFFFF0000;
    // entering switches to the latter.
    EXPECT_EQ(e->getColorActual(), 0xFF000000u);
    e->alEntrarRaton(nullptr);
    EXPECT_EQ(e->getColorActual(), 0xFFFF0000u);
    // A code of two characters reads nothing past its end.
    EXPECT_STRNE(f->getTexto(), "");
    EXPECT_STREQ(h->getTexto(), "");
    // An empty text with AJUSTE_TODO shrinks the control to width 0.
    EXPECT_EQ(h->getRect().ancho, 0);
    EXPECT_TRUE(errores.textos().empty());
}

} // namespace
