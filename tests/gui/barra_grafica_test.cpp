// The value bar and the line chart, read from scripts or built by code, checked through what they draw.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "entorno_controles.h"
#include "gui/barra.h"
#include "gui/grafica.h"

namespace {

using namespace entorno_gui;

// Fixture for the bar and chart tests. gui, grabadora and cargar come from EntornoControles, and
// each test reads back what was drawn.
class BarraGraficaTest : public EntornoControles {
protected:
    // Group 1 holding the script's controls, shown.
    CGrupoControles* cargarGrupo(const std::string& controles)
    {
        // The controls are wrapped in a single group with id 1, and cargar must report 1.
        EXPECT_EQ(cargar("[GRUPOS:g] {\n [a:G] {\n id = 1\n" + controles + "\n }\n}\n"), 1);
        gui->mostrarGrupo(1);
        return gui->buscarGrupo(1);
    }
    // The untextured rectangles drawn, as "colour x,y wxh" (colour in hex), in order.
    std::string rectangulos() const
    {
        std::ostringstream s;
        for (const Dibujo& d : grabadora->dibujos) {
            // Only untextured four-vertex fans count, so textured draws, lines and strips are
            // skipped.
            if (d.textura != -1 || d.vertices.size() != 4 || d.primitiva != plataforma::Primitiva::Abanico)
                continue;
            // Vertex 0 is the bottom right corner and vertex 2 the top left, so the size is their
            // difference, and the colour is vertex 0's. Example: corners 160,70 and 100,50 give
            // "100,50 60x20".
            const VERTICE_TL& abajoDer = d.vertices[0];
            const VERTICE_TL& arribaIzq = d.vertices[2];
            // std::dec after the colour keeps the coordinates in decimal, and lround turns float
            // corners into whole pixels.
            s << (s.tellp() > 0 ? " " : "") << std::hex << abajoDer.color << std::dec << " "
              << std::lround(arribaIzq.x) << "," << std::lround(arribaIzq.y) << " "
              << std::lround(abajoDer.x - arribaIzq.x) << "x" << std::lround(abajoDer.y - arribaIzq.y);
        }
        return s.str();
    }
    // The line strips drawn: their points as "x,y" joined, one strip per entry.
    std::vector<std::string> tiras() const
    {
        std::vector<std::string> r;
        for (const Dibujo& d : grabadora->dibujos) {
            if (d.primitiva != plataforma::Primitiva::Polilinea)
                continue;
            std::ostringstream s;
            for (const VERTICE_TL& v : d.vertices)
                s << (s.tellp() > 0 ? " " : "") << v.x << "," << v.y;
            r.push_back(s.str());
        }
        return r;
    }
    static std::string puntos(const Grafica::Serie& serie)
    {
        std::ostringstream s;
        for (const VERTICE_TL& v : serie.puntos)
            s << (s.tellp() > 0 ? " " : "") << v.x << "," << v.y;
        return s.str();
    }
    // A chart built by code at (100, 50), 200 x 100, in a new group that is shown.
    Grafica* crearGrafica()
    {
        const int id = gui->crearGrupo(0);
        gui->mostrarGrupo(id);
        CParamControl p;
        p.x = 100;
        p.y = 50;
        p.ancho = 200;
        p.alto = 100;
        return crearGraficaParam(p, gui->buscarGrupo(id), nullptr);
    }
};

// Bars at (100, 50), 200 x 20 (horizontal) or 20 x 200 (vertical); colours A = 0xFFAA0000, B = 0xFF00BB00, C, D.
TEST_F(BarraGraficaTest, BarFillsOneStretchPerSplitUpToItsValue)
{
    const std::string dosCortes = "split = 2\nspVal_0 = 30\nspCol_0 = 4289331200\nspVal_1 = 100\nspCol_1 = 4278237952\n";
    // Four splits at 10, 20, 30 and 40 with no split count, so how many are read depends on each
    // case's split key.
    const std::string cuatro = "spVal_0 = 10\nspCol_0 = 4289331200\nspVal_1 = 20\nspCol_1 = 4278237952\n"
                               "spVal_2 = 30\nspCol_2 = 4278190284\nspVal_3 = 40\nspCol_3 = 4292673757\n";
    struct Caso {
        const char* nombre;
        std::string claves;
        const char* dibujo;
    };
    // The default range 0..100 spans 200 px, which is 2 px per unit. Splits 30 and 100 with value
    // 50 give a 0..30 stretch of 60 px at x 100 and a 30..50 stretch of 40 px at 160. Vertically,
    // the first stretch grows up from y 250 to 190. With minimum 10 and maximum 0 the range
    // becomes 0..10, so value 5 under split 10 fills 100 px.
    const Caso casos[] = {
        {"splits 30 and 100, value 50", dosCortes + "val = 50", "ffaa0000 100,50 60x20 ff00bb00 160,50 40x20"},
        {"vertical grows from the bottom", dosCortes + "val = 50\npos = 1\nancho = 20\nalto = 200",
            "ffaa0000 100,190 20x60 ff00bb00 100,150 20x40"},
        {"value at the minimum: a stretch of no length", dosCortes + "val = 0", "ffaa0000 100,50 0x20"},
        {"value above the last split stops there",
            "split = 2\nspVal_0 = 30\nspCol_0 = 4289331200\nspVal_1 = 60\nspCol_1 = 4278237952\nval = 90",
            "ffaa0000 100,50 60x20 ff00bb00 160,50 60x20"},
        {"minimum above maximum: swapped", "minVal = 10\nmaxVal = 0\nval = 5\nsplit = 1\nspVal_0 = 10\nspCol_0 = 4289331200",
            "ffaa0000 100,50 100x20"},
        {"value clamped to the range", dosCortes + "val = 500", "ffaa0000 100,50 60x20 ff00bb00 160,50 140x20"},
        {"no splits: nothing", "val = 50", ""},
        {"split 7 reads 4", "split = 7\nval = 100\n" + cuatro,
            "ffaa0000 100,50 20x20 ff00bb00 120,50 20x20 ff0000cc 140,50 20x20 ffdd00dd 160,50 20x20"},
        {"a negative split reads 0", "split = -3\nval = 100\n" + cuatro, ""},
        {"missing split keys read 0", "split = 1\nval = 50", "0 100,50 0x20"},
        {"an empty range: fractions 0, no division", "minVal = 5\nmaxVal = 5\nval = 5\n" + dosCortes,
            "ffaa0000 100,50 0x20 ff00bb00 100,50 0x20"},
        {"unreadable numbers keep the defaults", "minVal = nada\nmaxVal = inf\nval = 50\n" + dosCortes,
            "ffaa0000 100,50 60x20 ff00bb00 160,50 40x20"},
    };
    for (const Caso& c : casos) {
        // Controls of the previous case are destroyed first, so the draw holds only this bar.
        gui->destruirTodo();
        std::string claves = c.claves;
        // The horizontal size is added only when the case has not set its own, as the vertical
        // case does.
        if (claves.find("ancho") == std::string::npos)
            claves += "\nancho = 200\nalto = 20";
        CGrupoControles* g = cargarGrupo("[b:CONTROL] {\n Tipo = Barra\n cx = 100\n cy = 50\n" + claves + "\n}\n");
        ASSERT_EQ(g->getControles().size(), 1u) << c.nombre;
        // Records from loading are dropped so the comparison sees one frame's draws.
        grabadora->dibujos.clear();
        gui->dibujar();
        EXPECT_EQ(rectangulos(), c.dibujo) << c.nombre;
    }
}

// The range -50..150 spans 200: split 50 sits at (50 + 50) / 200 = 0.5 and value 0 at 0.25. Values
// outside the range are stored clamped to it before the fraction is taken.
TEST_F(BarraGraficaTest, BarValueIsClampedAndFractionsFollowIt)
{
    CGrupoControles* g = cargarGrupo("[b:CONTROL] {\n Tipo = Barra\n minVal = -50\n maxVal = 150\n split = 1\n"
                                     " spVal_0 = 50\n}\n");
    auto* barra = dynamic_cast<Barra*>(g->getControles()[0]);
    ASSERT_NE(barra, nullptr);
    // Without a pos key the bar is horizontal, orientation 0.
    EXPECT_EQ(barra->getOrientacion(), 0);
    EXPECT_FLOAT_EQ(barra->getCorte(0).fraccion, 0.5f);
    const struct {
        float valor, guardado, fraccion;
    } casos[] = {{0.0f, 0.0f, 0.25f}, {150.0f, 150.0f, 1.0f}, {400.0f, 150.0f, 1.0f}, {-60.0f, -50.0f, 0.0f}};
    for (const auto& c : casos) {
        barra->setValor(c.valor);
        EXPECT_FLOAT_EQ(barra->getValor(), c.guardado) << c.valor;
        EXPECT_FLOAT_EQ(barra->getFraccion(), c.fraccion) << c.valor;
    }
}

TEST_F(BarraGraficaTest, SeriesIdsAreNeverReused)
{
    Grafica* g = crearGrafica();
    EXPECT_EQ(g->agregarSerie(0xFFFF0000, 0, 10, 0, 100), 0);
    EXPECT_EQ(g->agregarSerie(0xFF00FF00, 0, 10, 0, 100), 1);
    // Emptying a series keeps it in the list, so the next id is still one past the count.
    g->vaciarSerie(0);
    g->vaciarSerie(7); // no such series: nothing
    EXPECT_EQ(g->agregarSerie(0xFF0000FF, 0, 10, 0, 100), 2);
    EXPECT_EQ(g->getSeries().size(), 3u);
    EXPECT_EQ(g->getNumSeries(), 3);
}

// Series x 0..10 and y 0..100 on 200 x 100 at (100, 50): screen x = 100 + 20x, screen y = 150 - y.
TEST_F(BarraGraficaTest, PointsOutsideTheXRangeAreDroppedAndInsertedBeforeTheLastFurtherRight)
{
    struct Caso {
        const char* nombre;
        std::vector<std::pair<float, float>> puntos;
        const char* lista;
    };
    // Trace for the fourth case: 2, 8 and 5 give 140, 200, 260, with 5 slipped before 8. Then 1 is
    // compared only with the last point, 8, and goes just before it, not at the front.
    const Caso casos[] = {
        {"in order", {{0, 0}, {5, 50}, {10, 100}}, "100,150 200,100 300,50"},
        {"x outside dropped, y outside kept", {{-1, 50}, {10.5f, 50}, {5, 200}, {6, -50}}, "200,-50 220,200"},
        {"one before the last further right", {{2, 0}, {8, 0}, {5, 0}}, "140,150 200,150 260,150"},
        {"smallest last goes before the last point further right", {{2, 0}, {8, 0}, {5, 0}, {1, 0}},
            "140,150 200,150 120,150 260,150"},
        {"equal x appended", {{5, 0}, {5, 10}}, "200,150 200,140"},
    };
    for (const Caso& c : casos) {
        Grafica* g = crearGrafica();
        const int s = g->agregarSerie(0xFFFF0000, 0, 10, 0, 100);
        for (const auto& [x, y] : c.puntos)
            g->agregarPunto(s, x, y);
        g->agregarPunto(s + 1, 5, 5); // no such series: nothing
        EXPECT_EQ(puntos(g->getSeries()[0]), c.lista) << c.nombre;
        // Every stored point takes the series colour, rhw 1 and z 0, ready to draw as it is.
        for (const VERTICE_TL& v : g->getSeries()[0].puntos) {
            EXPECT_EQ(v.color, 0xFFFF0000u);
            EXPECT_EQ(v.rhw, 1.0f);
            EXPECT_EQ(v.z, 0.0f);
        }
    }
}

TEST_F(BarraGraficaTest, ChartDrawsOneStripPerSeriesWithPointsAndFollowsMoves)
{
    Grafica* g = crearGrafica();
    const int a = g->agregarSerie(0xFFFF0000, 0, 10, 0, 100);
    const int vacia = g->agregarSerie(0xFF00FF00, 0, 10, 0, 100);
    // Range 0..1 on the same box: point (0.5, 0.5) maps to 100 + 100 = 200 and 150 - 50 = 100.
    const int b = g->agregarSerie(0xFF0000FF, 0, 1, 0, 1);
    const int sinX = g->agregarSerie(0xFF0000FF, 3, 3, 0, 1);
    const int sinY = g->agregarSerie(0xFF0000FF, 0, 1, 2, 2);
    g->agregarPunto(a, 0, 0);
    g->agregarPunto(a, 10, 100);
    g->agregarPunto(b, 0.5f, 0.5f);
    // An empty range has nothing to divide by: no points.
    g->agregarPunto(sinX, 3, 0.5f);
    g->agregarPunto(sinY, 0.5f, 2);
    EXPECT_TRUE(g->getSeries()[std::size_t(vacia)].puntos.empty());
    EXPECT_TRUE(g->getSeries()[std::size_t(sinX)].puntos.empty());
    EXPECT_TRUE(g->getSeries()[std::size_t(sinY)].puntos.empty());
    // The chart asks to hear of its moves. The later setPosicion checks that its stored points
    // shift with it.
    EXPECT_NE(g->getFlags() & CF_AVISAR_MOVER, 0u);

    grabadora->dibujos.clear();
    gui->dibujar();
    // One strip per series holding points, in series order. A strip of a single point is still
    // drawn, and the three series without points draw nothing.
    EXPECT_EQ(tiras(), (std::vector<std::string>{"100,150 300,50", "200,100"}));

    // Moving by (10, 5) shifts every stored point by the same amount.
    g->setPosicion(110, 55);
    grabadora->dibujos.clear();
    gui->dibujar();
    EXPECT_EQ(tiras(), (std::vector<std::string>{"110,155 310,55", "210,105"}));
    // A point added after the move lands where the chart now is.
    g->agregarPunto(a, 5, 50);
    // x 5 maps to 110 + 100 = 210. It goes before the last point, x 10, which lies further right.
    EXPECT_EQ(puntos(g->getSeries()[0]), "110,155 210,105 310,55");

    // With a emptied, only series b's single point is drawn.
    g->vaciarSerie(a);
    grabadora->dibujos.clear();
    gui->dibujar();
    EXPECT_EQ(tiras(), (std::vector<std::string>{"210,105"}));
}

// A chart from a script gets exactly the move-notice flag.
TEST_F(BarraGraficaTest, ScriptChartHearsOfItsMoves)
{
    CGrupoControles* g = cargarGrupo("[c:CONTROL] {\n Tipo = Grafica\n cx = 10\n cy = 10\n ancho = 50\n alto = 50\n}\n");
    auto* grafica = dynamic_cast<Grafica*>(g->getControles()[0]);
    ASSERT_NE(grafica, nullptr);
    EXPECT_EQ(grafica->getFlags(), CF_AVISAR_MOVER);
    const int s = grafica->agregarSerie(0xFFFFFFFF, 0, 1, 0, 1);
    grafica->agregarPunto(s, 1, 1);
    grafica->setPosicion(0, 0);
    // (1, 1) on a 50 x 50 box at (10, 10) lands at 60, 10. After the move to (0, 0) it is at 50,
    // 0.
    EXPECT_EQ(puntos(grafica->getSeries()[0]), "50,0");
}

} // namespace
