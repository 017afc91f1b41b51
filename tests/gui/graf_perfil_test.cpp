// The altitude-profile graph: its band polygons, the altitude on its line, label placement and stacking, and how
// new scales, a resize and a move redraw the same profile, checked through its polygons and the recorded draws.
#include <gtest/gtest.h>

#include <sstream>

#include "entorno_controles.h"
#include "gui/capas.h"
#include "gui/graf_perfil.h"

namespace {

using namespace entorno_gui;

class GrafPerfilTest : public EntornoControles {
protected:
    void SetUp() override
    {
        EntornoControles::SetUp();
        tmp.escribir("perfil.tga", tga32(4, 64, 0xFF336699));
        tmp.escribir("iconos.tga", tga32(64, 32, 0xFFFFFFFF));
        const int id = gui->crearGrupo(0);
        grupo = gui->buscarGrupo(id);
        gui->mostrarGrupo(id);
    }

    // A graph at (100, 50), 200 x 100.
    GrafPerfil* crear(const char* imagen = "")
    {
        CParamGrafPerfil p;
        p.id = gui->nuevoIdControl();
        p.x = 100;
        p.y = 50;
        p.ancho = 200;
        p.alto = 100;
        p.imagen = imagen;
        return crearGrafPerfilParam(p, grupo, nullptr);
    }

    static std::string vertices(const GrafPerfil::Banda& b)
    {
        std::ostringstream s;
        for (const VERTICE_TL& v : b)
            s << "(" << v.x << "," << v.y << " v" << v.v << ")";
        return s.str();
    }
    static std::string todas(const GrafPerfil& g)
    {
        std::string s;
        for (const GrafPerfil::Banda& b : g.getBandas())
            s += vertices(b) + "\n";
        return s;
    }
    // A label's place relative to the graph.
    static std::string lugar(const GrafPerfil& g, int i)
    {
        const CControl* c = g.getEtiquetas()[std::size_t(i)].control;
        return std::to_string(c->getXRelativa()) + "," + std::to_string(c->getYRelativa());
    }

    static int superficie(int textura)
    {
        const CTexture* t = getGestorTexturas()->getTextura(textura);
        return t != nullptr ? t->getSuperficie() : -1;
    }
    // Some draw has a vertex at exactly (x, y).
    bool dibujadoEn(float x, float y) const
    {
        for (const Dibujo& d : grabadora->dibujos)
            for (const VERTICE_TL& v : d.vertices)
                if (v.x == x && v.y == y)
                    return true;
        return false;
    }

    CGrupoControles* grupo = nullptr;
};

// With scales (100, 0, 1000) on 200 x 100 at (100, 50): x = 100 + 2d, y = 50 + (1000 - a) / 10, v = (y - 50) / 100.
TEST_F(GrafPerfilTest, EachSegmentIsOneFanWhoseOrderDependsOnTheSlope)
{
    struct Caso {
        const char* nombre;
        GrafPerfil::Punto p, q;
        const char* banda;
    };
    const Caso casos[] = {
        {"rising: the rectangle under P, then the top at Q", {0, 500}, {50, 1000},
            "(200,100 v0.5)(200,150 v1)(100,150 v1)(100,100 v0.5)(200,50 v0)"},
        {"falling: the rectangle under Q, then the top at P", {50, 1000}, {100, 200},
            "(300,130 v0.8)(300,150 v1)(200,150 v1)(200,130 v0.8)(200,50 v0)"},
        {"flat counts as falling", {0, 600}, {100, 600}, "(300,90 v0.4)(300,150 v1)(100,150 v1)(100,90 v0.4)(100,90 v0.4)"},
    };
    for (const Caso& c : casos) {
        GrafPerfil* g = crear("perfil.tga");
        g->setEscalas(100, 0, 1000);
        g->agregarPunto(c.p.distancia, c.p.altitud);
        EXPECT_TRUE(g->getBandas().empty()) << c.nombre << ": a single point draws nothing";
        g->agregarPunto(c.q.distancia, c.q.altitud);
        ASSERT_EQ(g->getBandas().size(), 1u) << c.nombre;
        EXPECT_EQ(vertices(g->getBandas()[0]), c.banda) << c.nombre;
        for (const VERTICE_TL& v : g->getBandas()[0]) {
            EXPECT_EQ(v.z, 0.0f);
            EXPECT_EQ(v.rhw, 1.0f);
            EXPECT_EQ(v.color, 0xFFFFFFFFu);
            EXPECT_EQ(v.u, 0.0f);
        }

        // Drawn as one five-vertex fan with the gradient image bound.
        grabadora->dibujos.clear();
        gui->dibujar();
        int abanicos = 0;
        for (const Dibujo& d : grabadora->dibujos)
            if (d.primitiva == plataforma::Primitiva::Abanico && d.vertices.size() == 5) {
                ++abanicos;
                EXPECT_EQ(d.textura, superficie(g->getImagen())) << c.nombre;
                EXPECT_EQ(d.vertices[4].y, g->getBandas()[0][4].y) << c.nombre;
            }
        EXPECT_EQ(abanicos, 1) << c.nombre;
        EXPECT_NE(g->getImagen(), -1) << c.nombre;
        grupo->quitarControl(g);
    }
}

TEST_F(GrafPerfilTest, AltitudeComesFromTheLastSegmentHoldingTheDistanceTruncated)
{
    struct Caso {
        const char* nombre;
        std::vector<GrafPerfil::Punto> puntos;
        int distancia;
        int altitud;
    };
    const std::vector<GrafPerfil::Punto> subida = {{100, 200}, {300, 400}, {500, 0}};
    const Caso casos[] = {
        {"no points", {}, 0, 0},
        {"one point", {{0, 300}}, 0, 0},
        {"before the first point", subida, 99, 0},
        {"after the last point", subida, 501, 0},
        {"on the first point", subida, 100, 200},
        {"inside a segment", subida, 150, 250},
        {"on a shared point", subida, 300, 400},
        {"on the last point", subida, 500, 0},
        {"a third up a rise of 10 in 3 truncates 3.33 to 3", {{0, 0}, {3, 10}}, 1, 3},
        {"a third down a fall of 10 in 3 truncates towards zero", {{0, 10}, {3, 0}}, 1, 7},
        {"a zero-length segment holds its first point's altitude", {{0, 0}, {10, 100}, {10, 500}}, 10, 100},
        {"past a zero-length segment at the end", {{0, 0}, {10, 100}, {10, 500}}, 11, 0},
        {"the later segment wins at a step", {{0, 0}, {10, 100}, {10, 500}, {20, 500}}, 10, 500},
    };
    for (const Caso& c : casos) {
        GrafPerfil* g = crear();
        for (const GrafPerfil::Punto& p : c.puntos)
            g->agregarPunto(p.distancia, p.altitud);
        EXPECT_EQ(g->getAltitud(c.distancia), c.altitud) << c.nombre;
        grupo->quitarControl(g);
    }
}

// Points (0, 0) and (100, 400), scales (100, 0, 400) on 200 x 100: a label's x is 2d + dx and, on the profile
// line, its y is 100 - d - dy. Pictures are 10 x 10.
TEST_F(GrafPerfilTest, PicturesArePlacedByModeAndHeldInsideButNeverStacked)
{
    struct Caso {
        const char* nombre;
        int distancia, modo, dx, dy;
        const char* lugar;
    };
    const Caso casos[] = {
        {"on the profile line", 50, 1, -5, 20, "95,30"},
        {"bottom edge, dy unused, held inside", 50, 0, 0, 20, "100,90"},
        {"any other mode: top edge", 50, 7, 0, 20, "100,0"},
        {"past the right edge pulled back", 99, 1, 5, 0, "190,1"},
        {"before the left edge and below the bottom", 0, 1, -7, 0, "0,90"},
        {"above the top", 10, 1, 0, 200, "20,0"},
    };
    for (const Caso& c : casos) {
        GrafPerfil* g = crear();
        g->agregarPunto(0, 0);
        g->agregarPunto(100, 400);
        g->setEscalas(100, 0, 400);
        EXPECT_EQ(g->agregarIcono("iconos.tga", 10, 10, 0, 0, c.distancia, c.modo, c.dx, c.dy), 0);
        EXPECT_EQ(lugar(*g, 0), c.lugar) << c.nombre;
        // A second picture at the same place is not stacked.
        EXPECT_EQ(g->agregarIcono("iconos.tga", 10, 10, 0, 0, c.distancia, c.modo, c.dx, c.dy), 1);
        EXPECT_EQ(lugar(*g, 1), c.lugar) << c.nombre;
        EXPECT_TRUE(g->getPila().empty());
        // Relative to the graph.
        EXPECT_EQ(g->getEtiquetas()[0].control->getRect().izquierda, 100 + g->getEtiquetas()[0].control->getXRelativa());
        grupo->quitarControl(g);
    }
}

// "ab" is 20 x 10 in the test font, so a text's x is 2d - 10 (centred); at the bottom edge its y is 90.
TEST_F(GrafPerfilTest, TextsAreCentredAndStaggeredClearOfEveryTextBefore)
{
    GrafPerfil* g = crear();
    g->agregarPunto(0, 0);
    g->agregarPunto(100, 400);
    g->setColorTexto(0xFF00FF00);
    const int a = g->agregarTexto("ab", "redonda.dat", 50, 0, 0, 0);
    const int icono = g->agregarIcono("iconos.tga", 10, 10, 0, 0, 51, 0, 0, 0);
    const int b = g->agregarTexto("ab", "redonda.dat", 52, 0, 0, 0);
    const int c = g->agregarTexto("ab", "redonda.dat", 54, 0, 0, 0);
    const int borde = g->agregarTexto("ab", "redonda.dat", 99, 2, 0, 0);
    g->setEscalas(100, 0, 400);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(borde, 4);
    EXPECT_EQ(g->getPila(), (std::vector<int>{a, b, c, borde}));
    EXPECT_EQ(g->getEtiquetas()[std::size_t(a)].dx, -10);
    EXPECT_EQ(lugar(*g, a), "90,90");
    EXPECT_EQ(lugar(*g, icono), "102,90");
    // B collides with A and sits A's height and 2 pixels above it.
    EXPECT_EQ(lugar(*g, b), "94,78");
    // C meets A, and B once above A: it goes above both, its names apart from theirs.
    EXPECT_EQ(lugar(*g, c), "98,66");
    // 198 - 10 would end past 200.
    EXPECT_EQ(lugar(*g, borde), "180,0");
    auto* texto = dynamic_cast<Texto*>(g->getEtiquetas()[std::size_t(a)].control);
    ASSERT_NE(texto, nullptr);
    EXPECT_EQ(texto->getColorActual(), 0xFF00FF00u);
    EXPECT_EQ(texto->getRect().ancho, 20);
    EXPECT_EQ(texto->getFlags(), CF_RELATIVO);

    // Moved along, B still meets A; moved away, it comes back down to the edge, and C comes down to just above A.
    g->moverEtiqueta(b, 56);
    EXPECT_EQ(lugar(*g, b), "102,78");
    EXPECT_EQ(lugar(*g, c), "98,66");
    g->moverEtiqueta(b, 90);
    EXPECT_EQ(lugar(*g, b), "170,90");
    EXPECT_EQ(lugar(*g, c), "98,78");

    g->quitarUltimaEtiqueta();
    EXPECT_EQ(g->getNumEtiquetas(), 4);
    EXPECT_EQ(g->getPila(), (std::vector<int>{a, b, c}));
    EXPECT_EQ(g->getHijos().size(), 4u);
}

TEST_F(GrafPerfilTest, NewScalesResizeAndClearingRebuildAndAMoveShifts)
{
    const std::vector<GrafPerfil::Punto> puntos = {{0, 100}, {40, 900}, {70, 300}, {100, 300}};
    // Scales first: the reference.
    GrafPerfil* referencia = crear();
    referencia->setEscalas(100, 0, 1000);
    for (const GrafPerfil::Punto& p : puntos)
        referencia->agregarPunto(p.distancia, p.altitud);
    // Scales last, as the stage screens do.
    GrafPerfil* g = crear();
    for (const GrafPerfil::Punto& p : puntos)
        g->agregarPunto(p.distancia, p.altitud);
    const std::string conDefecto = todas(*g);
    g->setEscalas(100, 0, 1000);
    EXPECT_NE(todas(*g), conDefecto);
    EXPECT_EQ(todas(*g), todas(*referencia));
    EXPECT_EQ(g->getPuntos().size(), 4u);
    EXPECT_EQ(g->getBandas().size(), 3u);

    // A move by (10, 5) shifts every vertex by (10, 5) and the labels with it.
    const int i = g->agregarIcono("iconos.tga", 10, 10, 0, 0, 50, 1, 0, 0);
    const RectControl antes = g->getEtiquetas()[std::size_t(i)].control->getRect();
    const std::vector<GrafPerfil::Banda> bandas = g->getBandas();
    g->setPosicion(110, 55);
    for (std::size_t b = 0; b < bandas.size(); ++b)
        for (std::size_t v = 0; v < 5; ++v) {
            EXPECT_EQ(g->getBandas()[b][v].x, bandas[b][v].x + 10.0f);
            EXPECT_EQ(g->getBandas()[b][v].y, bandas[b][v].y + 5.0f);
            EXPECT_EQ(g->getBandas()[b][v].v, bandas[b][v].v);
        }
    EXPECT_EQ(g->getEtiquetas()[std::size_t(i)].control->getRect().izquierda, antes.izquierda + 10);
    // Points added after the move join the shifted ones.
    referencia->setPosicion(110, 55);
    g->agregarPunto(100, 0);
    referencia->agregarPunto(100, 0);
    EXPECT_EQ(todas(*g), todas(*referencia));

    // Half the width: every x from the left is halved.
    g->setAncho(100);
    EXPECT_EQ(g->getBandas()[0][0].x, 110.0f + 40.0f);
    EXPECT_EQ(lugar(*g, i), "50,30");

    g->borrar();
    EXPECT_TRUE(g->getBandas().empty());
    EXPECT_TRUE(g->getPuntos().empty());
    EXPECT_EQ(g->getNumEtiquetas(), 0);
    EXPECT_TRUE(g->getHijos().empty());
    EXPECT_EQ(g->getAltitud(50), 0);
}

TEST_F(GrafPerfilTest, ScalesWithoutSpanDrawNothingAndPutLabelsAtZero)
{
    struct Caso {
        const char* nombre;
        int rango, minimo, maximo;
        const char* lugar;
    };
    const Caso casos[] = {
        {"distance range 0", 0, 0, 400, "5,40"},
        {"equal altitude limits", 100, 300, 300, "105,90"},
        {"both", 0, 7, 7, "5,90"},
    };
    for (const Caso& c : casos) {
        GrafPerfil* g = crear();
        g->setEscalas(c.rango, c.minimo, c.maximo);
        g->agregarPunto(0, 0);
        g->agregarPunto(100, 400);
        g->agregarPunto(100, 400);
        // dx 5, dy 10; held inside a 10 x 10 picture's reach.
        const int i = g->agregarIcono("iconos.tga", 10, 10, 0, 0, 50, 1, 5, 10);
        EXPECT_TRUE(g->getBandas().empty()) << c.nombre;
        EXPECT_EQ(lugar(*g, i), c.lugar) << c.nombre;
        grabadora->dibujos.clear();
        gui->dibujar();
        for (const Dibujo& d : grabadora->dibujos)
            EXPECT_NE(d.vertices.size(), 5u) << c.nombre;
        grupo->quitarControl(g);
    }
}

// A picture label with a second state: each state is a still frame of its picture, shown one at a time with its
// own offset.
TEST_F(GrafPerfilTest, PictureStatesShowOneFrameEach)
{
    GrafPerfil* g = crear();
    g->agregarPunto(0, 0);
    g->agregarPunto(100, 400);
    g->setEscalas(100, 0, 400);
    const int i = g->agregarIcono("iconos.tga", 10, 10, 0, 0, 50, 1, 0, 0);
    g->agregarEstadoIcono(i, "iconos.tga", 10, 10, 10, 0, 4, 8);
    g->agregarEstadoIcono(i, "iconos.tga", 10, 10, 20, 0, -4, 0);
    g->agregarEstadoIcono(9, "iconos.tga", 10, 10, 20, 0, -4, 0); // no such label: nothing
    const GrafPerfil::Etiqueta& e = g->getEtiquetas()[std::size_t(i)];
    ASSERT_EQ(e.estados.size(), 3u);
    auto* icono = dynamic_cast<Estatico*>(e.control);
    ASSERT_NE(icono, nullptr);
    CCapaGrafica* capa = CGestorCapas::get()->getCapa(icono->getCapaFrame(0));
    ASSERT_NE(capa, nullptr);
    EXPECT_EQ(capa->numFrames(), 3);
    EXPECT_EQ(capa->modoAnimacion, 0);
    EXPECT_EQ(lugar(*g, i), "100,50");

    g->setEstadoIcono(i, 1);
    EXPECT_EQ(capa->frameActual, 1);
    EXPECT_EQ(lugar(*g, i), "104,42");
    EXPECT_EQ(e.estado, 1);
    // One picture drawn for the label: the state's frame alone.
    grabadora->dibujos.clear();
    gui->dibujar();
    int sprites = 0;
    for (const Dibujo& d : grabadora->dibujos)
        if (d.primitiva == plataforma::Primitiva::Abanico && d.vertices.size() == 4 && d.textura != -1)
            ++sprites;
    EXPECT_EQ(sprites, 1);

    // The same state again does nothing: not even a new placement.
    e.control->setPosicion(0, 0);
    g->setEstadoIcono(i, 1);
    EXPECT_EQ(lugar(*g, i), "0,0");
    // States out of range are ignored.
    g->setEstadoIcono(i, 3);
    g->setEstadoIcono(i, -1);
    EXPECT_EQ(e.estado, 1);
    g->setEstadoIcono(i, 0);
    EXPECT_EQ(capa->frameActual, 0);
    EXPECT_EQ(lugar(*g, i), "100,50");
}

// A stage profile filled the way the stage screens fill one: clear, points with their icons, names, the closing
// point, then the limits.
TEST_F(GrafPerfilTest, AStageFilledBeforeItsLimitsDrawsItsSilhouetteAndLabels)
{
    struct Tramo {
        int inicio, fin, alturaInicio, alturaFin;
        bool puerto;
    };
    const Tramo tramos[] = {{0, 40000, 200, 1500, true}, {40000, 80000, 1500, 400, false},
        {80000, 120000, 400, 900, true}};
    auto llenar = [&](GrafPerfil& g, bool limitesAntes) {
        g.borrar();
        if (limitesAntes)
            g.setEscalas(120000, -300, 3500);
        for (const Tramo& t : tramos) {
            g.agregarPunto(t.inicio, t.alturaInicio);
            if (t.puerto)
                g.agregarIcono("iconos.tga", 15, 14, 45, 0, t.fin, 1, -7, 16);
        }
        for (const Tramo& t : tramos)
            if (t.puerto)
                g.agregarTexto("ab", "redonda.dat", t.fin, 1, 0, 50);
        g.agregarPunto(tramos[2].fin, tramos[2].alturaFin);
        if (!limitesAntes)
            g.setEscalas(120000, -300, 3500);
    };
    GrafPerfil* g = crear("perfil.tga");
    g->agregarPunto(5, 5);
    g->agregarTexto("b", "redonda.dat", 10, 1, 0, 0);
    llenar(*g, false);
    GrafPerfil* referencia = crear("perfil.tga");
    llenar(*referencia, true);

    ASSERT_EQ(g->getBandas().size(), 3u);
    EXPECT_EQ(todas(*g), todas(*referencia));
    ASSERT_EQ(g->getNumEtiquetas(), 4);
    // The first climb's top at 40 km: 200 * 40000 / 120000 = 66, less 7; 100 - 1800 * 100 / 3800 = 53, less 16.
    EXPECT_EQ(lugar(*g, 0), "59,37");
    // At the finish: 200 - 7 held inside; 100 - 1200 * 100 / 3800 = 69, less 16.
    EXPECT_EQ(lugar(*g, 1), "185,53");
    // The names centred on the same places, 50 above the line.
    EXPECT_EQ(lugar(*g, 2), "56,3");
    EXPECT_EQ(lugar(*g, 3), "180,19");

    grabadora->dibujos.clear();
    gui->dibujar();
    int abanicos = 0;
    for (const Dibujo& d : grabadora->dibujos)
        if (d.primitiva == plataforma::Primitiva::Abanico && d.vertices.size() == 5 &&
            d.textura == superficie(g->getImagen()))
            ++abanicos;
    EXPECT_EQ(abanicos, 6);
    // The first icon's top-left corner, and the first name's first letter (one pixel in).
    EXPECT_TRUE(dibujadoEn(159, 87));
    EXPECT_TRUE(dibujadoEn(157, 53));
}

TEST_F(GrafPerfilTest, ScriptReadsTheImageUnderTheTextureFolder)
{
    tmp.escribir("gfx/grad.tga", tga32(4, 16, 0xFF00FF00));
    ASSERT_EQ(cargar("[GLOBAL:g] {\n path_tex = gfx/\n}\n[GRUPOS:g] {\n [a:G] {\n id = 1\n"
                     " [p:CONTROL] {\n Tipo = GrafPerfil\n cx = 10\n cy = 20\n ancho = 300\n alto = 60\n img = grad.tga\n }\n"
                     " [q:CONTROL] {\n Tipo = GrafPerfil\n }\n }\n}\n"),
        1);
    auto* p = dynamic_cast<GrafPerfil*>(gui->buscarGrupo(1)->getControles()[0]);
    auto* q = dynamic_cast<GrafPerfil*>(gui->buscarGrupo(1)->getControles()[1]);
    ASSERT_NE(p, nullptr);
    ASSERT_NE(q, nullptr);
    EXPECT_NE(p->getImagen(), -1);
    EXPECT_NE(std::string(getGestorTexturas()->getTextura(p->getImagen())->getNombre()).find("gfx/grad.tga"),
        std::string::npos);
    EXPECT_EQ(q->getImagen(), -1);
    EXPECT_EQ(p->getRangoDistancia(), 100);
    EXPECT_EQ(p->getAltitudMinima(), 0);
    EXPECT_EQ(p->getAltitudMaxima(), 5000);
    p->agregarPunto(0, 0);
    p->agregarPunto(100, 5000);
    EXPECT_EQ(vertices(p->getBandas()[0]), "(310,80 v1)(310,80 v1)(10,80 v1)(10,80 v1)(310,20 v0)");
}

} // namespace

// Close texts at the top of the graph would be stacked out of it: they are staggered downwards, each clear of all.
TEST_F(GrafPerfilTest, CloseTextsAtTheTopAreStaggeredDownInsideTheGraph)
{
    GrafPerfil* g = crear();
    g->agregarPunto(0, 0);
    g->agregarPunto(100, 400);
    g->setEscalas(100, 0, 400);
    const int a = g->agregarTexto("ab", "redonda.dat", 50, 2, 0, 0);
    const int b = g->agregarTexto("ab", "redonda.dat", 51, 2, 0, 0);
    const int c = g->agregarTexto("ab", "redonda.dat", 52, 2, 0, 0);
    EXPECT_EQ(lugar(*g, a), "90,0");
    EXPECT_EQ(lugar(*g, b), "92,12");
    EXPECT_EQ(lugar(*g, c), "94,24");
}
