// The race debug panel over the real race AI on the straight fixture course (one group of six riders), with the
// race's installed GUI script, fonts and control pictures on the recording layer: its controls and where they stand,
// its buttons clicked with the mouse, following the selected rider, the seven pages and page 3's speed, indices that
// fall out of range, and texts cut to what the text area shows.
#include "race_scene/hud/panel_depuracion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "core/informe_error.h"
#include "engine/fuente.h"
#include "engine/gestor_fuentes.h"
#include "gui/control_grafico.h"
#include "gui/texto.h"
#include "race_ai/referee/vigilante_etapa.h"
#include "race_ai/road/grupo.h"
#include "race_ai/spine/estado_carrera.h"
#include "race_ai/spine/trayectorias.h"
#include "race_scene/riders/raton_carrera.h"
#include "sesion_carrera_prueba.h"

namespace {

class PanelDepuracionTest : public sesion_prueba::EntornoSesion {
protected:
    void SetUp() override
    {
        EntornoSesion::SetUp();
        usarInterfazInstalada();
    }
    void TearDown() override
    {
        panel.reset();
        EntornoSesion::TearDown();
    }

    // The race started, the panel made and shown, and the race run that many 100-ms steps.
    void empezar(int pasos)
    {
        ASSERT_TRUE(arrancar());
        panel = std::make_unique<CPanelDepuracion>();
        panel->activar();
        avanzar(pasos);
        frame();
    }
    void avanzar(int pasos)
    {
        for (int i = 0; i < pasos; ++i)
            sesion->update(100);
    }
    void pulsar(int id) { pulsarControl(CPanelDepuracion::kGrupoControles, id); }
    // Control id of group 1; null when there is none.
    static CControl* control(int id) { return buscarControl(CPanelDepuracion::kGrupoControles, id); }
    static Texto* area() { return dynamic_cast<Texto*>(control(CPanelDepuracion::kTexto)); }
    static std::string texto(int id)
    {
        const auto* t = dynamic_cast<const Texto*>(control(id));
        return t != nullptr ? t->getTexto() : "(none)";
    }
    static CGestorControles* gui() { return CGestorControles::instancia(); }
    static bool mostrado() { return grupoMostrado(CPanelDepuracion::kGrupoControles); }
    static CEstadoCarrera& estado() { return *motorIA().getEstado(); }
    static CGrupo& grupo0() { return *estado().getGroupManager().getGrupo(0); }
    // The text area made big enough for every page, so that nothing is cut.
    static void areaGrande()
    {
        area()->setAncho(4000);
        area()->setAlto(4000);
    }

    std::unique_ptr<CPanelDepuracion> panel;
};

TEST_F(PanelDepuracionTest, GroupOneStandsAtTheRightEdgeHiddenUntilThePanelIsActive)
{
    {
        // The script reads without a word.
        CRegistroErrores errores;
        ASSERT_TRUE(arrancar());
        for (const std::string& t : errores.textos())
            ADD_FAILURE() << t;
    }
    CGrupoControles* g = gui()->buscarGrupo(CPanelDepuracion::kGrupoControles);
    ASSERT_NE(g, nullptr);
    EXPECT_FALSE(mostrado());
    panel = std::make_unique<CPanelDepuracion>();
    // Buttons 1001 to 1008, the two labels and the text area, each listened to by the panel.
    int derecha = 0;
    for (int id = 1001; id <= 1011; ++id) {
        CControl* c = control(id);
        ASSERT_NE(c, nullptr) << id;
        if (id <= 1008)
            EXPECT_NE(dynamic_cast<Boton*>(c), nullptr) << id;
        else
            EXPECT_NE(dynamic_cast<Texto*>(c), nullptr) << id;
        EXPECT_EQ(std::count(c->getEscuchas().begin(), c->getEscuchas().end(), panel.get()), 1) << id;
        // Inside the 800 x 600 screen and clear of its middle third, where the race is.
        const RectControl& r = c->getRect();
        EXPECT_GE(r.izquierda, 800 * 2 / 3) << id;
        EXPECT_LE(r.izquierda + r.ancho, 800) << id;
        EXPECT_GE(r.superior, 0) << id;
        EXPECT_LE(r.superior + r.alto, 600) << id;
        derecha = std::max(derecha, r.izquierda + r.ancho);
    }
    EXPECT_GE(derecha, 800 - 16);
    EXPECT_FALSE(mostrado());
    panel->activar();
    EXPECT_TRUE(mostrado());
    panel->desactivar();
    EXPECT_FALSE(mostrado());
    panel->alternar();
    EXPECT_TRUE(mostrado());
    // Gone with the panel, and the labels' initial texts replaced by the first frame.
    frame();
    EXPECT_EQ(texto(CPanelDepuracion::kEtiquetaGrupo), "Group 0");
    EXPECT_EQ(texto(CPanelDepuracion::kEtiquetaMovil), "Rider 0");
    panel.reset();
    EXPECT_EQ(gui()->buscarGrupo(CPanelDepuracion::kGrupoControles), nullptr);
    EXPECT_FALSE(mostrado());
}

TEST_F(PanelDepuracionTest, AGroupFreedUnderThePanelIsNeitherWrittenNorFreedAgain)
{
    empezar(10);
    gui()->destruirGrupo(CPanelDepuracion::kGrupoControles);
    frame(2);
    panel->dibujar();
    panel.reset();
    EXPECT_EQ(gui()->buscarGrupo(CPanelDepuracion::kGrupoControles), nullptr);
}

TEST_F(PanelDepuracionTest, TheButtonsMoveTheIndicesWithinTheGroupsAndTurnThePages)
{
    empezar(10);
    ASSERT_EQ(estado().getGroupManager().numGrupos(), 1);
    ASSERT_EQ(grupo0().numMiembros(), 6);
    EXPECT_EQ(panel->getPagina(), 4);
    struct Caso {
        int boton, grupo, movil, pagina;
    };
    const Caso casos[] = {
        {1001, 0, 0, 4}, // no group before the first
        {1002, 0, 0, 4}, // nor after the only one
        {1003, 0, 0, 4},
        {1004, 0, 1, 4},
        {1004, 0, 2, 4},
        {1004, 0, 3, 4},
        {1004, 0, 4, 4},
        {1004, 0, 5, 4},
        {1004, 0, 5, 4}, // six members
        {1003, 0, 4, 4},
        {1006, 0, 4, 1},
        {1006, 0, 4, 2},
        {1006, 0, 4, 1}, // twice back to page 1
        {1008, 0, 4, 4},
        {1008, 0, 4, 5},
        {1008, 0, 4, 6},
        {1008, 0, 4, 4}, // 4, 5, 6, 4
        {1005, 0, 4, 0},
        {1008, 0, 4, 4},
        {1007, 0, 4, 3},
        {1006, 0, 4, 1},
        {1001, 0, 4, 1},
    };
    for (const Caso& c : casos) {
        pulsar(c.boton);
        EXPECT_EQ(panel->getGrupo(), c.grupo) << c.boton;
        EXPECT_EQ(panel->getMovil(), c.movil) << c.boton;
        EXPECT_EQ(panel->getPagina(), c.pagina) << c.boton;
    }
    EXPECT_EQ(texto(CPanelDepuracion::kEtiquetaMovil), "Rider 4");
    // Only a button's press acts, and only from the eight buttons.
    for (const auto& [codigo, id] : {std::pair{EV_ENTRAR, 1005}, {EV_SOLTAR, 1007}, {EV_BOTON_PULSADO, 1011},
             {EV_BOTON_PULSADO, 1000}, {EV_BOTON_PULSADO, 1012}}) {
        CEventoControl e;
        e.codigo = codigo;
        e.id = id;
        panel->procesarEvento(&e);
        EXPECT_EQ(panel->getPagina(), 1) << codigo << " " << id;
        EXPECT_EQ(panel->getMovil(), 4) << codigo << " " << id;
    }
}

TEST_F(PanelDepuracionTest, TheFirstSelectedRiderIsFollowedOnceUntilTheSelectionChanges)
{
    empezar(10);
    CRatonCarrera* raton = CRatonCarrera::getInstancia();
    const int cuarto = grupo0().miembros[3]->numero;
    const int segundo = grupo0().miembros[1]->numero;
    raton->seleccionar(cuarto);
    frame();
    EXPECT_EQ(panel->getUltimoCiclista(), cuarto);
    EXPECT_EQ(panel->getGrupo(), 0);
    EXPECT_EQ(panel->getMovil(), 3);
    EXPECT_EQ(texto(CPanelDepuracion::kEtiquetaGrupo), "Group 0");
    EXPECT_EQ(texto(CPanelDepuracion::kEtiquetaMovil), "Rider 3");
    // The same rider still selected: the buttons hold.
    pulsar(CPanelDepuracion::kMovilAnterior);
    frame();
    EXPECT_EQ(panel->getMovil(), 2);
    // An empty selection, or a number the race does not have, leaves the indices alone.
    raton->limpiarSeleccion();
    frame();
    EXPECT_EQ(panel->getMovil(), 2);
    // Drawn alone: in a whole frame the race HUD's own pass drops a selected rider who is in no group before the
    // panel sees him.
    raton->seleccionar(estado().numCiclistas());
    panel->dibujar();
    EXPECT_EQ(panel->getMovil(), 2);
    EXPECT_EQ(panel->getUltimoCiclista(), estado().numCiclistas());
    raton->seleccionar(segundo);
    frame();
    EXPECT_EQ(panel->getMovil(), 1);
    EXPECT_EQ(texto(CPanelDepuracion::kEtiquetaMovil), "Rider 1");
}

TEST_F(PanelDepuracionTest, ThePagesShowTheAIsTexts)
{
    empezar(30);
    areaGrande();
    pulsar(CPanelDepuracion::kMovilSiguiente);
    pulsar(CPanelDepuracion::kMovilSiguiente);
    ASSERT_EQ(panel->getMovil(), 2);
    // The race stands still from here: the texts are read between the same two AI steps.
    CGrupo& g = grupo0();
    CCiclista& c = *g.miembros[2];
    const int tick = estado().getTick();
    ASSERT_GT(tick, 0);

    std::string nav = g.nav.toString();
    c.cerebro.getNavegador().toString(nav);
    nav += "\nTerrain piece: " + std::to_string(getRecorridoCarrera()->getRecorrido().getTerrenoActual()) + "\n";
    std::string comportamientos;
    ASSERT_NE(c.cerebro.getComportamiento(), nullptr);
    c.cerebro.getComportamiento()->volcar(comportamientos);
    ASSERT_NE(c.cerebro.getComportamiento()->comportamiento, nullptr);
    c.cerebro.getComportamiento()->comportamiento->volcar(comportamientos);
    std::string cerebro;
    c.cerebro.toString(cerebro);
    std::string gestor;
    estado().getGroupManager().toString(gestor);
    std::string competicion;
    estado().getVigilante()->volcarCompManager(competicion);

    struct Caso {
        int boton, pagina;
        std::string texto;
    };
    const Caso casos[] = {
        {1005, 0, nav},
        {1006, 1, comportamientos},
        {1006, 2, cerebro},
        {1008, 4, g.toString() + "\nTIME " + std::to_string(tick) + " TICKS"},
        {1008, 5, gestor},
        {1008, 6, competicion},
    };
    for (const Caso& k : casos) {
        pulsar(k.boton);
        ASSERT_EQ(panel->getPagina(), k.pagina);
        EXPECT_FALSE(k.texto.empty()) << k.pagina;
        EXPECT_EQ(texto(CPanelDepuracion::kTexto), k.texto) << k.pagina;
    }
    EXPECT_NE(texto(CPanelDepuracion::kTexto).find("COMP MANAGER"), std::string::npos);
    pulsar(CPanelDepuracion::kPaginaGrupos);
    EXPECT_EQ(texto(CPanelDepuracion::kTexto).find("GROUP N: 0 "), 0u);
    pulsar(CPanelDepuracion::kPaginaGrupos);
    EXPECT_EQ(texto(CPanelDepuracion::kTexto).find("GROUP MANAGER: 1 GROUPS\n"), 0u);
    // Page 3: the rider's own text, then the speed.
    pulsar(CPanelDepuracion::kPaginaCiclista);
    const std::string ciclista = c.toString();
    EXPECT_EQ(ciclista.find("CCL: " + std::to_string(c.numero) + " NAME: " + c.nombre), 0u);
    const std::string t = texto(CPanelDepuracion::kTexto);
    EXPECT_EQ(t.substr(0, ciclista.size()), ciclista);
    EXPECT_EQ(t.find("Speed ", ciclista.size()), ciclista.size());
}

TEST_F(PanelDepuracionTest, PageThreeMeasuresTheRidersSpeedFromOneFrameToTheNext)
{
    empezar(20);
    CCiclista& c = *grupo0().miembros[0];
    CRatonCarrera::getInstancia()->seleccionar(c.numero);
    pulsar(CPanelDepuracion::kPaginaCiclista);
    ASSERT_EQ(panel->getMovil(), 0);
    // The rider's road point: his segment's first point, the point in it and the fraction of the next.
    const auto punto = [&] {
        const TPosicionDisplay& p = motorIA().getTrayectorias()->getPosicion(c.numero);
        return float(estado().getTabla().puntoAbsoluto(p.segmento, p.desplazamiento)) + p.fraccionDesplazamiento;
    };
    const auto velocidad = [&](float& v, float& kmh) {
        const std::string t = texto(CPanelDepuracion::kTexto);
        const std::size_t i = t.find("Speed ");
        ASSERT_NE(i, std::string::npos) << t;
        ASSERT_EQ(std::sscanf(t.c_str() + i, "Speed %f pts/tick %f km/h", &v, &kmh), 2) << t;
    };
    float v = 0, kmh = 0;
    const float p0 = punto(), t0 = panel->getUltimoTiempo();
    EXPECT_EQ(panel->getUltimaPosicion(), p0);
    EXPECT_FLOAT_EQ(t0, float(motorIA().getTiempoTotal()) * 0.01f);

    // 20 steps of 100 ms: 20 ticks.
    avanzar(20);
    frame();
    const float p1 = punto();
    EXPECT_EQ(panel->getUltimaPosicion(), p1);
    EXPECT_FLOAT_EQ(panel->getUltimoTiempo() - t0, 20.0f);
    velocidad(v, kmh);
    EXPECT_NEAR(v, (p1 - p0) / 20.0f, 1e-4f);
    EXPECT_NEAR(kmh, v * 18.0f, 1e-3f);
    // Half-metre points a 100-ms tick: the group rides at about the speed its navigation holds.
    EXPECT_NEAR(kmh, grupo0().velocidad(), 0.25f * grupo0().velocidad());

    // A frame with no race time since the last measure shows no speed, not a division by zero.
    frame();
    velocidad(v, kmh);
    EXPECT_EQ(v, 0.0f);
    EXPECT_EQ(kmh, 0.0f);
    EXPECT_NE(texto(CPanelDepuracion::kTexto).find("Speed 0.000000 pts/tick 0.000000 km/h"), std::string::npos);
}

TEST_F(PanelDepuracionTest, TheFirstMeasureComparesWithTheLastStoredOneHoweverOld)
{
    empezar(15);
    CRatonCarrera::getInstancia()->seleccionar(grupo0().miembros[0]->numero);
    const auto linea = [](float v) {
        char t[96];
        std::snprintf(t, sizeof t, "Speed %f pts/tick %f km/h", double(v), double(v * 18.0f));
        return std::string(t);
    };
    // Never measured: from road point 0 at time 0, so the first speed is the mean since the start.
    pulsar(CPanelDepuracion::kPaginaCiclista);
    const float p = panel->getUltimaPosicion(), t = panel->getUltimoTiempo();
    EXPECT_FLOAT_EQ(t, 15.0f);
    EXPECT_NE(texto(CPanelDepuracion::kTexto).find(linea(p / t)), std::string::npos) << texto(CPanelDepuracion::kTexto);
    // Ten steps on another page, then back: compared with the measure of before.
    pulsar(CPanelDepuracion::kPaginaGrupos);
    avanzar(10);
    frame();
    EXPECT_EQ(panel->getUltimoTiempo(), t);
    pulsar(CPanelDepuracion::kPaginaCiclista);
    const float p2 = panel->getUltimaPosicion();
    EXPECT_FLOAT_EQ(panel->getUltimoTiempo(), 25.0f);
    EXPECT_NE(texto(CPanelDepuracion::kTexto).find(linea((p2 - p) / 10.0f)), std::string::npos)
        << texto(CPanelDepuracion::kTexto);
}

TEST_F(PanelDepuracionTest, IndicesOutOfRangeStartAgainAtZeroAndShowOnlyTheLabels)
{
    empezar(10);
    for (int i = 0; i < 5; ++i)
        pulsar(CPanelDepuracion::kMovilSiguiente);
    ASSERT_EQ(panel->getMovil(), 5);
    EXPECT_NE(texto(CPanelDepuracion::kTexto), "");
    // The sixth member abandons: the group keeps five.
    ASSERT_TRUE(estado().getVigilante()->retirarCiclista(grupo0().miembros[5], RETIRADA_ABANDONO));
    ASSERT_EQ(grupo0().numMiembros(), 5);
    frame();
    EXPECT_EQ(texto(CPanelDepuracion::kEtiquetaMovil), "Rider 5");
    EXPECT_EQ(texto(CPanelDepuracion::kTexto), "");
    EXPECT_EQ(panel->getGrupo(), 0);
    EXPECT_EQ(panel->getMovil(), 0);
    frame();
    EXPECT_EQ(texto(CPanelDepuracion::kEtiquetaMovil), "Rider 0");
    EXPECT_EQ(texto(CPanelDepuracion::kTexto).find("GROUP N: 0 "), 0u);

    // Everybody abandons: no group left after the step, nothing asked of the AI.
    while (grupo0().numMiembros() > 0)
        ASSERT_TRUE(estado().getVigilante()->retirarCiclista(grupo0().miembros[0], RETIRADA_ABANDONO));
    sesion->update(100);
    ASSERT_EQ(estado().getGroupManager().numGrupos(), 0);
    for (int boton : {1002, 1004, 1005, 1006, 1007, 1008}) {
        pulsar(boton);
        EXPECT_EQ(texto(CPanelDepuracion::kTexto), "") << boton;
        EXPECT_EQ(texto(CPanelDepuracion::kEtiquetaGrupo), "Group 0") << boton;
        EXPECT_EQ(texto(CPanelDepuracion::kEtiquetaMovil), "Rider 0") << boton;
    }
}

TEST(PanelDepuracionRecorte, KeepsTheLinesAndColumnsAnAreaShows)
{
    struct Caso {
        const char* texto;
        int lineas, columnas;
        const char* esperado;
    };
    const Caso casos[] = {
        {"a\nbb\nccc", 2, 10, "a\nbb"},
        {"abcdef\ngh", 5, 3, "abc\ngh"},
        {"x\n\n\ny", 3, 5, "x\n\n"},
        {"a\n", 5, 5, "a\n"},
        {"a\nb\n", 2, 5, "a\nb"},
        {"\n\n\n", 2, 5, "\n"},
        {"abc", 0, 5, ""},
        {"abc", 1, 0, ""},
        {"", 3, 3, ""},
    };
    for (const Caso& c : casos) {
        std::string t = c.texto;
        CPanelDepuracion::recortar(t, c.lineas, c.columnas);
        EXPECT_EQ(t, c.esperado) << c.texto << " " << c.lineas << "x" << c.columnas;
    }
}

TEST_F(PanelDepuracionTest, AnAreaTooSmallForThePageHoldsOnlyTheLinesItShows)
{
    empezar(10);
    Texto* t = area();
    ASSERT_NE(t, nullptr);
    // Ocr10 is 10 pixels a line: three lines, and page 4 has five.
    t->setAlto(35);
    frame();
    const std::string completo = grupo0().toString() + "\nTIME " + std::to_string(estado().getTick()) + " TICKS";
    ASSERT_EQ(std::count(completo.begin(), completo.end(), '\n'), 4);
    const std::string visto = texto(CPanelDepuracion::kTexto);
    EXPECT_EQ(std::count(visto.begin(), visto.end(), '\n'), 2) << visto;
    EXPECT_EQ(completo.find(visto), 0u) << visto;
    EXPECT_LE(t->getAltoTexto(), 35);
}

} // namespace
