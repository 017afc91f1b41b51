/*
 * Tests for the race HUD's stage panel, run on the EntornoPaneles fixture, which supplies a race
 * context, a HUD and a GUI whose group 8 holds the panel's controls. The panel is checked through
 * its effects: the title text, the GrafPerfil profile's limits, points and labels, the group
 * indicators the panel appends as extra profile labels on each dibujar, and the messaging alerts
 * its switches set. Indicator tests must start the race with arrancar() before building the panel,
 * because the indicators follow live groups.
 */
#include "race_scene/hud/panel_etapa.h"

#include <gtest/gtest.h>

#include "gui/control_grafico.h"
#include "gui/graf_perfil.h"
#include "paneles_carrera_prueba.h"
#include "race_ai/commentary/mensajeria.h"

using paneles_prueba::EntornoPaneles;
using paneles_prueba::TTramoPrueba;

namespace {

class PanelEtapaTest : public EntornoPaneles {
protected:
    // Null if the profile control is missing or is not a GrafPerfil, so tests assert on it before
    // dereferencing.
    GrafPerfil* perfil() const { return dynamic_cast<GrafPerfil*>(control(CPanelEtapa::kGrupo, CPanelEtapa::kPerfil)); }
    // The frame each group indicator shows, rearmost group first.
    std::vector<int> frames(const CPanelEtapa& panel) const
    {
        std::vector<int> v;
        // The indicators are a contiguous run of labels starting at getPrimerMarcador, after the
        // profile's own labels.
        for (int i = 0; i < panel.getNumMarcadores(); ++i)
            v.push_back(perfil()->getEtiquetas()[std::size_t(panel.getPrimerMarcador() + i)].estado);
        return v;
    }
    // The label stores its distance as an int, so fractional metres are truncated when read here.
    int distanciaEtiqueta(int i) const { return perfil()->getEtiquetas()[std::size_t(i)].distancia; }
    // Feeds the panel the same switch-changed event a GUI switch would send, so the alert tests
    // need no real click.
    static void evento(CPanelEtapa& panel, int id, int valor)
    {
        CEventoControl e;
        e.codigo = EV_SWITCH_CAMBIADO;
        e.id = id;
        e.valor = valor;
        panel.procesarEvento(&e);
    }
    // A stage of 4 km: a third-category climb, an intermediate sprint and the finish.
    void etapaConPuertos()
    {
        // Each section gives name, kind, start and end distance, then start and end altitude; the
        // three kinds here are the climb, the sprint and the finish.
        contexto.longitud = 4000;
        contexto.tramos = {{"Coll Ventos", 4, 0, 1500, 200, 900}, {"Pla Roig", 6, 1500, 2500, 900, 400},
            {"Montcerd", 7, 2500, 4000, 400, 300}};
        contexto.avituallamientos = {2000};
        contexto.cronos = {3000};
    }
};

} // namespace

TEST_F(PanelEtapaTest, TheTitleNamesStageRouteAndLengthAndTheScriptGivesGroupEightItsControls)
{
    etapaConPuertos();
    contexto.etapa = 2;
    // The title is expected to show 4 km for 4999 m, and stage index 2 as "Stage 3".
    contexto.longitud = 4999;
    CPanelEtapa panel(&hud);
    // The route ends at the last section's name.
    EXPECT_EQ(texto(8, CPanelEtapa::kTitulo), "Stage 3:  Vilaboa - Montcerd     4 km");
    EXPECT_NE(perfil(), nullptr);
    EXPECT_NE(dynamic_cast<Switch*>(control(8, CPanelEtapa::kAvisoAtaques)), nullptr);
    EXPECT_NE(dynamic_cast<Switch*>(control(8, CPanelEtapa::kAvisoFusiones)), nullptr);
    // A new panel starts inactive; activar and desactivar show and hide the whole of group 8.
    EXPECT_EQ(panel.activo, 0);
    panel.activar();
    EXPECT_FALSE(gui->buscarGrupo(8)->getOculto());
    panel.desactivar();
    EXPECT_TRUE(gui->buscarGrupo(8)->getOculto());
}

TEST_F(PanelEtapaTest, ProfileLimitsKeepTheirFloorAndCeilingAndRoomOverEveryPoint)
{
    const struct {
        const char* caso;
        std::vector<TTramoPrueba> tramos;
        int minima, maxima;
    } casos[] = {
        {"all below sea level", {{"a", 5, 0, 1000, -120, -80}, {"b", 7, 1000, 2000, -80, -40}}, -300, 2500},
        {"a deep start", {{"a", 5, 0, 1000, -800, 100}, {"b", 7, 1000, 2000, 100, 50}}, -800, 2500},
        {"a high pass", {{"a", 1, 0, 1000, 1000, 2600}, {"b", 7, 1000, 2000, 2600, 200}}, -300, 2620},
        {"a high finish", {{"a", 2, 0, 1000, 1000, 2000}, {"b", 7, 1000, 2000, 2000, 2700}}, -300, 2720},
        {"no route events", {}, -300, 2500},
    };
    // The default limits are -300 and 2500. A lower point sets the floor exactly (-800 stays
    // -800). A higher point sets the ceiling 20 above itself (2600 gives 2620, 2700 gives 2720).
    // The distance range is the stage length.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        contexto.tramos = c.tramos;
        contexto.longitud = 2000;
        GrafPerfil* p = perfil();
        ASSERT_NE(p, nullptr);
        // Builds the profile directly from the context with no panel, so each case reuses the same
        // graph control.
        construirPerfilEtapa(*p, contexto, iconosPanelEtapa());
        EXPECT_EQ(p->getAltitudMinima(), c.minima);
        EXPECT_EQ(p->getAltitudMaxima(), c.maxima);
        EXPECT_EQ(p->getRangoDistancia(), 2000);
    }
}

TEST_F(PanelEtapaTest, TheProfileHasAPointPerRouteEventTheFinalPointAndAnIconPerKind)
{
    etapaConPuertos();
    CPanelEtapa panel(&hud);
    const GrafPerfil& p = *perfil();
    // One point at the start of the first section, then one at each section's end, which is also
    // the last point at 4000.
    const std::vector<std::pair<int, int>> puntos = {{0, 200}, {1500, 900}, {2500, 400}, {4000, 300}};
    ASSERT_EQ(p.getPuntos().size(), puntos.size());
    for (std::size_t i = 0; i < puntos.size(); ++i) {
        EXPECT_EQ(p.getPuntos()[i].distancia, puntos[i].first);
        EXPECT_EQ(p.getPuntos()[i].altitud, puntos[i].second);
    }
    EXPECT_EQ(panel.getFinPerfil(), 4000.0f);
    // Picture labels: the climb and the sprint at their ends, the feed zone, the time check, the position marker.
    const struct {
        int distancia, dx, dy, u, v;
    } iconos[] = {{1500, -7, 15, 211, 67}, {2500, -7, 15, 226, 81}, {2000, -7, 15, 211, 81}, {3000, -7, 15, 241, 81},
        {0, -5, 30, 175, 83}};
    std::vector<const GrafPerfil::Etiqueta*> imagenes, textos;
    for (const GrafPerfil::Etiqueta& e : p.getEtiquetas())
        (dynamic_cast<const Texto*>(e.control) != nullptr ? textos : imagenes).push_back(&e);
    // Route-event icons sit at each section's end, the finish excepted. The feed zone and time
    // check follow, and the position marker comes last with its own offsets.
    ASSERT_EQ(imagenes.size(), std::size(iconos));
    for (std::size_t i = 0; i < imagenes.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(imagenes[i]->distancia, iconos[i].distancia);
        EXPECT_EQ(imagenes[i]->dx, iconos[i].dx);
        EXPECT_EQ(imagenes[i]->dy, iconos[i].dy);
        EXPECT_EQ(imagenes[i]->modo, MODO_ETIQUETA_PERFIL);
    }
    // The position marker is the last label the profile build adds.
    EXPECT_EQ(panel.getMarcador(), int(p.getEtiquetas().size()) - 1);
    // Names of the climb (high) and the sprint (lower); the finish has none.
    ASSERT_EQ(textos.size(), 2u);
    EXPECT_EQ(std::string(dynamic_cast<const Texto*>(textos[0]->control)->getTexto()), "Coll Ventos");
    EXPECT_EQ(textos[0]->dy, 50);
    EXPECT_EQ(textos[1]->dy, 40);
    EXPECT_EQ(textos[1]->distancia, 2500);
}

TEST_F(PanelEtapaTest, GroupIndicatorsShowTheLeaderTheFollowedGroupAndTheOthers)
{
    etapaConPuertos();
    ASSERT_TRUE(arrancar());
    // Rider id 0 rides in the front group (index 2), id 201 in the middle one.
    ASSERT_EQ(estado().getCiclistas().buscar(0)->grupo, &grupo(2));
    ASSERT_EQ(estado().getCiclistas().buscar(201)->grupo, &grupo(1));
    CPanelEtapa panel(&hud);
    hud.modo = CSeleccionHud::kModoGrupo;
    const struct {
        const char* caso;
        int etapa;
        int lider; // first of the overall standings
        int seguido;
        std::vector<int> frames;
    } casos[] = {
        // Rider id 0 stands first, but before the first stage is raced nobody leads.
        {"first stage", 0, 0, 1, {0, 1, 0}},
        {"leader ahead, rear group followed", 3, 0, 0, {1, 0, 2}},
        {"the leader's group followed", 3, 201, 1, {0, 2, 0}},
        {"no group followed", 3, 201, -1, {0, 2, 0}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        contexto.etapa = c.etapa;
        contexto.general = {c.lider};
        // Rebuilding makes the panel re-read the stage and the standings; dibujar then restyles
        // the indicators.
        panel.construir();
        EXPECT_EQ(panel.getHayLider(), c.etapa > 0);
        hud.grupo = c.seguido;
        panel.dibujar();
        ASSERT_EQ(panel.getNumMarcadores(), 3);
        // Frame 1 marks the followed group and frame 2 the leader's group; when both are the same
        // group, frame 2 wins, as in {0, 2, 0}.
        EXPECT_EQ(frames(panel), c.frames);
    }
}

TEST_F(PanelEtapaTest, IndicatorsStandAtTheGroupsRoadPositionsAndPastTheEndJustBeforeIt)
{
    etapaConPuertos();
    ASSERT_TRUE(arrancar());
    CPanelEtapa panel(&hud);
    // The start checkpoint at road point 20 is metre 0 of the profile.
    EXPECT_EQ(panel.getOrigenCarretera(), 10.0f);
    hud.modo = CSeleccionHud::kModoGrupo;
    hud.grupo = 1;
    panel.dibujar();
    const int primero = panel.getPrimerMarcador();
    // Heads at road points 100, 600 and 1100: metres 50, 300 and 550, less the 10 of the start.
    const int metros[] = {40, 290, 540};
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(estado().getTabla().puntoAbsoluto(grupo(i).POS), 100 + 500 * i);
        EXPECT_EQ(distanciaEtiqueta(primero + i), metros[i]) << i;
    }
    EXPECT_EQ(distanciaEtiqueta(panel.getMarcador()), distanciaEtiqueta(primero + 1)) << "on the followed group";

    // The front group taken to road point 8500 (metre 4240, past the profile's 4000): drawn at 3999.99.
    CGrupo& g = grupo(2);
    // The comment above places this at road point 8500, which is 4250 - 10 = 4240 m. That is
    // clamped just short of the 4000 m end and truncates to 3999 as an int label.
    g.POS = g.DST = {2, 2500};
    hud.grupo = 2;
    panel.dibujar();
    EXPECT_EQ(distanciaEtiqueta(primero + 2), 3999);
    EXPECT_EQ(distanciaEtiqueta(panel.getMarcador()), 3999);

    // With no group followed the position indicator stays where it was.
    hud.grupo = -1;
    // Road point 1200 gives 600 - 10 = 590; the group indicator moves, but with hud.grupo at -1
    // the position marker keeps its last distance.
    g.POS = g.DST = {0, 1200};
    panel.dibujar();
    EXPECT_EQ(distanciaEtiqueta(primero + 2), 590);
    EXPECT_EQ(distanciaEtiqueta(panel.getMarcador()), 3999);

    // In checkpoint mode it stands at the selected checkpoint's distance, at 0 with none selected.
    hud.etiquetas = {{"Vilaboa", "Start", 0.0f}, {"Pla Roig", "Sprint", 1490.0f}};
    hud.modo = CSeleccionHud::kModoMeta;
    CRatonCarrera::getInstancia()->setMetaSeleccionada(1);
    panel.dibujar();
    EXPECT_EQ(distanciaEtiqueta(panel.getMarcador()), 1490);
    // Index 5 is past the two checkpoints, which counts as none selected, so the marker falls back
    // to 0.
    CRatonCarrera::getInstancia()->setMetaSeleccionada(5);
    panel.dibujar();
    EXPECT_EQ(distanciaEtiqueta(panel.getMarcador()), 0);
}

TEST_F(PanelEtapaTest, IndicatorsComeAndGoWithTheGroups)
{
    ASSERT_TRUE(arrancar());
    CPanelEtapa panel(&hud);
    const int etiquetas = perfil()->getNumEtiquetas();
    panel.dibujar();
    EXPECT_EQ(panel.getNumMarcadores(), 3);
    // Indicators are appended after the profile's labels; their count follows the number of
    // groups.
    EXPECT_EQ(panel.getPrimerMarcador(), etiquetas);
    EXPECT_EQ(perfil()->getNumEtiquetas(), etiquetas + 3);
    // The rearmost group merges into the next: one indicator fewer.
    motorIA().liberar();
    tmp.escribir("scripts/grupos.txt", "GRUPO 0 100 38.5 20 : COMPORTAMIENTO 2 0 ACTORES 0 0 0 | 1 2 0 | 2 4 0 | 3 6 0 | "
                                       "4 8 0 | 5 10 0 @ ##");
    escribirAjustes(tmp, ajustesPrueba({{"use_grupos_file", "1"}}));
    ASSERT_TRUE(motorIA().iniciar(recorrido, contexto, "scripts/ia+.ini", tmp.ruta()) && motorIA().comenzarCarrera());
    ASSERT_EQ(estado().getGroupManager().numGrupos(), 1);
    panel.dibujar();
    EXPECT_EQ(panel.getNumMarcadores(), 1);
    // Surplus indicator labels are removed rather than left on the profile.
    EXPECT_EQ(perfil()->getNumEtiquetas(), etiquetas + 1);
}

TEST_F(PanelEtapaTest, AlertSwitchesSetTheAlertsOfAttacksAndOfGroupsJoining)
{
    ASSERT_TRUE(arrancar());
    CPanelEtapa panel(&hud);
    const CMensajeria& m = *estado().getMensajeria();
    const struct {
        int control;
        int valor;
        bool ataques, fusiones;
    } pasos[] = {
        {CPanelEtapa::kAvisoAtaques, 1, true, false},
        {CPanelEtapa::kAvisoFusiones, 1, true, true},
        {CPanelEtapa::kAvisoAtaques, 0, false, true},
        {CPanelEtapa::kAvisoFusiones, 0, false, false},
    };
    for (const auto& p : pasos) {
        evento(panel, p.control, p.valor);
        // The attack switch sets alerts 1 and 2 together, while the merge switch sets only alert
        // 11; each switch leaves the other's alerts untouched.
        EXPECT_EQ(m.aviso(1), p.ataques) << p.control << " " << p.valor;
        EXPECT_EQ(m.aviso(2), p.ataques) << p.control << " " << p.valor;
        EXPECT_EQ(m.aviso(11), p.fusiones) << p.control << " " << p.valor;
    }
    // Neither switch touches alert 3.
    EXPECT_FALSE(m.aviso(3));
}
