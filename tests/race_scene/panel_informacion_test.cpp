#include "race_scene/hud/panel_informacion.h"

#include <gtest/gtest.h>

#include "gui/control_grafico.h"
#include "gui/multi_lista.h"
#include "paneles_carrera_prueba.h"
#include "race_ai/referee/vigilante_etapa.h"

using paneles_prueba::EntornoPaneles;

namespace {

class PanelInformacionTest : public EntornoPaneles {
protected:
    std::string titulo() const { return texto(CPanelInformacion::kGrupo, CPanelInformacion::kTitulo); }
    std::string subtitulo() const { return texto(CPanelInformacion::kGrupo, CPanelInformacion::kSubtitulo); }
    std::string lectura() const { return texto(CPanelInformacion::kGrupo, CPanelInformacion::kTexto); }
    Multilista* lista() const
    {
        // Null when the id is missing or is not a Multilista; only the script test asserts against
        // null before use.
        return dynamic_cast<Multilista*>(control(CPanelInformacion::kGrupo, CPanelInformacion::kLista));
    }
    static void evento(CPanelInformacion& panel, int codigo, int id, int valor = 0)
    {
        // The event goes straight to procesarEvento, the same entry the GUI uses, so no control
        // has to be clicked.
        CEventoControl e;
        e.codigo = codigo;
        e.id = id;
        e.valor = valor;
        panel.procesarEvento(&e);
    }
    // The rider names of the list's rows, with the rider number each row holds.
    std::vector<std::pair<std::string, int>> filas() const
    {
        std::vector<std::pair<std::string, int>> v;
        // Column 1 holds the rider's name as text and his number as value.
        for (int r = 0; r < lista()->getNumFilas(); ++r)
            v.emplace_back(lista()->getTexto(r, 1), lista()->getValor(r, 1));
        return v;
    }
};

} // namespace

// formatearTiempo takes milliseconds: 3723000 ms is 3723 s, or 1 h 2 min 3 s, giving "1:02:03 ".
// Hours are not padded, 59999 ms truncates to 59 s, and a negative time reads as zero.
TEST(PanelInformacionTiempo, HoursMinutesSecondsWithATrailingBlank)
{
    const struct {
        int ms;
        const char* texto;
    } casos[] = {{0, "0:00:00 "}, {59999, "0:00:59 "}, {3723000, "1:02:03 "}, {36000000, "10:00:00 "},
        {-5000, "0:00:00 "}};
    for (const auto& c : casos)
        EXPECT_EQ(CPanelInformacion::formatearTiempo(c.ms), c.texto) << c.ms;
}

TEST_F(PanelInformacionTest, TheScriptGivesGroupSixItsControlsAndTheListStartsHidden)
{
    CPanelInformacion panel(&hud);
    // The type checks use literal ids, so they pin the script's numbering; each constant is only
    // printed when its check fails.
    const struct {
        int id;
        bool tipo;
    } controles[] = {
        {CPanelInformacion::kTitulo, dynamic_cast<Texto*>(control(6, 1010)) != nullptr},
        {CPanelInformacion::kSubtitulo, dynamic_cast<Texto*>(control(6, 1020)) != nullptr},
        {CPanelInformacion::kTexto, dynamic_cast<Texto*>(control(6, 1030)) != nullptr},
        {CPanelInformacion::kBotonLista, dynamic_cast<Boton*>(control(6, 1040)) != nullptr},
        {CPanelInformacion::kMarco, dynamic_cast<Estatico*>(control(6, 2000)) != nullptr},
        {CPanelInformacion::kLista, dynamic_cast<Multilista*>(control(6, 2100)) != nullptr},
    };
    for (const auto& c : controles)
        EXPECT_TRUE(c.tipo) << c.id;
    ASSERT_NE(lista(), nullptr);
    EXPECT_EQ(lista()->getNumColumnas(), 4);
    EXPECT_TRUE(control(6, 2000)->getOculto());
    EXPECT_TRUE(panel.getListaOculta());
    // activar and desactivar show and hide the whole group, while the list frame keeps its own
    // hidden state.
    panel.activar();
    EXPECT_FALSE(gui->buscarGrupo(6)->getOculto());
    EXPECT_TRUE(control(6, 2000)->getOculto()) << "showing the panel keeps the list hidden";
    panel.desactivar();
    EXPECT_TRUE(gui->buscarGrupo(6)->getOculto());
    // Shown by its button, the list is still there when the panel comes back.
    evento(panel, EV_BOTON_PULSADO, CPanelInformacion::kBotonLista);
    panel.activar();
    EXPECT_FALSE(control(6, 2000)->getOculto());
}

TEST_F(PanelInformacionTest, RiderLinesOnTheFirstStageForTheLeaderAndForTheOthers)
{
    const struct {
        int etapa;
        int ciclista; // rider number; ids 0..2 and 200..202
        const char* titulo;
        const char* subtitulo;
        const char* lectura;
    } casos[] = {
        {0, 1, "Azul 1", "Azulejo", "Overall: 0\nSprints: 0 Mountain: 0\nPoints: 0"},
        {2, 4, "Rojo 1", "Rojizo", "Overall: 1 \nSprints: 3 Mountain: 0\nPoints: 2"},
        // Fourth overall, 1 h 2 min 3 s behind; in no other standings.
        {2, 0, "Azul 0", "Azulejo", "Overall: 4 Gap 1:02:03 \nSprints: 1 Mountain: 0\nPoints: 0"},
    };
    // Worked reading: general {201, 1, 2, 0} puts rider 0 at index 3, printed as "4". His gap is
    // 43723000 - 40000000 = 3723000 ms. The sprints put him at index 0, printed as "1". On stage 0
    // every place reads 0.
    contexto.general = {201, 1, 2, 0};
    contexto.tiempos = {{201, 40000000}, {1, 40000010}, {2, 40500000}, {0, 40000000 + 3723000}};
    contexto.sprints = {0, 1, 201};
    contexto.puntos = {2, 201};
    ASSERT_TRUE(arrancar());
    CPanelInformacion panel(&hud);
    hud.modo = CSeleccionHud::kModoCiclista;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.lectura);
        contexto.etapa = c.etapa;
        // This frame and the nobody frame that ends the previous case are two frames in a row
        // without a rider, which clear the texts before the next rider is drawn.
        hud.mostrado = -1;
        panel.dibujar();
        hud.mostrado = c.ciclista;
        panel.dibujar();
        EXPECT_EQ(titulo(), c.titulo);
        EXPECT_EQ(subtitulo(), c.subtitulo);
        EXPECT_EQ(lectura(), c.lectura);
        // Nobody shown afterwards: the last texts stay.
        hud.mostrado = -1;
        panel.dibujar();
        EXPECT_EQ(titulo(), c.titulo);
    }
    // A rider number the race does not have reads as no rider.
    hud.mostrado = 99;
    // The frame before had nobody shown, so an unknown number gives the second riderless frame and
    // " -- ".
    panel.dibujar();
    EXPECT_EQ(titulo(), " -- ");
    EXPECT_EQ(subtitulo(), " -- ");
}

TEST_F(PanelInformacionTest, GroupsAreNumberedFromTheFrontWithSpeedRidersDistanceAndGradient)
{
    ASSERT_TRUE(arrancar());
    ASSERT_EQ(estado().getGroupManager().numGrupos(), 3);
    CPanelInformacion panel(&hud);
    hud.modo = CSeleccionHud::kModoGrupo;
    // Group index 0 is the rearmost, so the title counts from the front as count minus index:
    // index 0 of 3 is "Group 3".
    for (const auto& [indice, titulo] : {std::pair{0, "Group 3"}, {1, "Group 2"}, {2, "Group 1"}}) {
        hud.grupo = indice;
        panel.dibujar();
        EXPECT_EQ(this->titulo(), titulo);
        const CGrupo& g = grupo(indice);
        EXPECT_EQ(subtitulo(), std::to_string(int(g.velocidad())) + " km/h now");
        // Half metres to the finish at 8000, in kilometres.
        const int cabeza = estado().getTabla().puntoAbsoluto(g.POS);
        char esperada[64];
        // Road points are half metres, so the head at 1100 is 6900 points or 3.45 km from the
        // finish, printed with one decimal.
        std::snprintf(esperada, sizeof esperada, "Riders: 2\nTo go: %02.01f\nGrade: 0%%", (kLlegada - cabeza) * 0.0005);
        EXPECT_EQ(lectura(), esperada);
    }
    EXPECT_EQ(grupo(2).miembros[0]->numero, 0) << "the group that started at 1100 leads";
    // A followed group outside the list changes nothing.
    hud.grupo = 3;
    panel.dibujar();
    EXPECT_EQ(titulo(), "Group 1");
}

// The group's figure is its speed of the moment, the step it is riding on the speed ladder (road points of half a
// metre over ticks of 100 ms: 18 km/h a point a tick), and the label says so; read every step of 30 s of race.
TEST_F(PanelInformacionTest, TheGroupsSpeedIsThatOfItsCurrentStepAndSaysSo)
{
    ASSERT_TRUE(arrancar());
    CPanelInformacion panel(&hud);
    hud.modo = CSeleccionHud::kModoGrupo;
    for (int paso = 0; paso < 300; ++paso) {
        motorIA().update(100);
        // The count is read again each step, so the front group is followed when the number of
        // groups changes.
        hud.grupo = estado().getGroupManager().numGrupos() - 1;
        panel.dibujar();
        const CGrupo& g = grupo(hud.grupo);
        // The 1e-3f keeps a quotient such as 38.99999 from truncating to 38.
        const int kmh = static_cast<int>(18.0f * float(g.nav.actual->puntos) / float(g.nav.actual->ticks) + 1e-3f);
        ASSERT_EQ(subtitulo(), std::to_string(kmh) + " km/h now") << paso;
    }
}

TEST_F(PanelInformacionTest, ACheckpointShowsItsDistanceToGoThenItsPassesAndTheirTimes)
{
    ASSERT_TRUE(arrancar());
    hud.etiquetas = {{"Vilaboa", "Start", 0.0f}, {"Coll Ventos", "Sprint", 1490.0f}, {"Montcerd", "Finish", 3990.0f}};
    CPanelInformacion panel(&hud);
    evento(panel, EV_BOTON_PULSADO, CPanelInformacion::kBotonLista);
    EXPECT_FALSE(control(6, 2000)->getOculto());
    CRatonCarrera::getInstancia()->setMetaSeleccionada(1);
    panel.dibujar();
    EXPECT_EQ(titulo(), "Coll Ventos");
    EXPECT_EQ(subtitulo(), "Sprint");
    // (8000 - 3000) half metres to go.
    EXPECT_EQ(lectura(), "Passed: 0\nTo go: 2.5\n");
    EXPECT_EQ(lista()->getNumFilas(), 0);

    const CVigilanteEtapa& v = *estado().getVigilante();
    // At most 3000 steps of 100 ms, ending as soon as two passes are recorded.
    for (int paso = 0; paso < 3000 && v.getPasos(1).size() < 2; ++paso) {
        motorIA().update(100);
        panel.dibujar();
    }
    ASSERT_EQ(v.getPasos(1).size(), 2u) << "the leading group has crossed the sprint";
    // After passes the line gives where the checkpoint is: 3000 half metres is 1.5 km.
    EXPECT_EQ(lectura(), "Passed: 2\nAt 1.5\n");
    ASSERT_EQ(lista()->getNumFilas(), 2);
    for (int r = 0; r < 2; ++r) {
        const TPaso& p = v.getPasos(1)[std::size_t(r)];
        EXPECT_EQ(lista()->getTexto(r, 0), std::to_string(r + 1));
        EXPECT_EQ(lista()->getValor(r, 1), p.ciclista);
        EXPECT_EQ(lista()->getTexto(r, 1), estado().getCiclista(p.ciclista)->nombre);
        // The team column holds three letters; riders numbered below 3 ride for Azulejo.
        EXPECT_EQ(std::string(lista()->getTexto(r, 2)), p.ciclista < 3 ? "Azu" : "Roj");
        // The pass time is scaled by 100 into the milliseconds formatearTiempo takes.
        EXPECT_EQ(lista()->getTexto(r, 3), CPanelInformacion::formatearTiempo(int(p.tiempo * 100)));
    }
    // The leading group started first on the road: its riders are 0 and 3.
    EXPECT_TRUE(lista()->getValor(0, 1) == 0 || lista()->getValor(0, 1) == 3);

    // No checkpoint: no name, no label.
    CRatonCarrera::getInstancia()->setMetaSeleccionada(-1);
    panel.dibujar();
    // With no checkpoint selected, title and subtitle read a single blank.
    EXPECT_EQ(titulo(), " ");
    EXPECT_EQ(subtitulo(), " ");
}

TEST_F(PanelInformacionTest, TheShownRidersGroupIsListedAndARowClickFollowsThatRider)
{
    ASSERT_TRUE(arrancar());
    CPanelInformacion panel(&hud);
    hud.modo = CSeleccionHud::kModoCiclista;
    hud.mostrado = 1;
    panel.dibujar();
    // Rows are only filled while the list is shown.
    EXPECT_EQ(lista()->getNumFilas(), 0) << "the list stays empty while hidden";
    evento(panel, EV_BOTON_PULSADO, CPanelInformacion::kBotonLista);
    panel.dibujar();
    // Index 1 is the middle group, holding riders 1 and 4.
    const CGrupo& g = grupo(1);
    ASSERT_EQ(g.numMiembros(), 2);
    const std::vector<std::pair<std::string, int>> esperadas = {
        {g.miembros[0]->nombre, g.miembros[0]->numero}, {g.miembros[1]->nombre, g.miembros[1]->numero}};
    EXPECT_EQ(filas(), esperadas);
    EXPECT_EQ(panel.getGrupoListado(), g.id);
    const int filaMostrado = g.miembros[0]->numero == 1 ? 0 : 1;
    EXPECT_EQ(lista()->getSeleccionada(0), filaMostrado);

    // A click on the other row shows that rider and follows him, without scrolling the list.
    const int otra = 1 - filaMostrado;
    // The event's value is the clicked row.
    evento(panel, EV_MULTILISTA_PULSADA, CPanelInformacion::kLista, otra);
    const int elegido = g.miembros[std::size_t(otra)]->numero;
    // The panel picks the rider, then sets follow mode 0, then asks the HUD to follow, in that
    // order.
    EXPECT_EQ(hud.llamadas, (std::vector<std::string>{"elegirCiclista " + std::to_string(elegido),
                                "setModoSeguimiento 0", "seguirCiclista"}));
    // Cleared by the click so the next update does not scroll away from the clicked row; that
    // update sets it again.
    EXPECT_FALSE(panel.getDesplazar());
    panel.dibujar();
    EXPECT_EQ(titulo(), estado().getCiclista(elegido)->nombre);
    EXPECT_EQ(lista()->getSeleccionada(0), otra);
    EXPECT_EQ(filas(), esperadas) << "the same group is updated in place";
    EXPECT_TRUE(panel.getDesplazar()) << "the next update scrolls again";

    // A row outside the list is ignored.
    hud.llamadas.clear();
    // Row 7 is beyond the two rows, so no call is made.
    evento(panel, EV_MULTILISTA_PULSADA, CPanelInformacion::kLista, 7);
    EXPECT_TRUE(hud.llamadas.empty());

    // The shown rider's group changes to another: the list follows it.
    hud.mostrado = 2;
    panel.dibujar();
    EXPECT_EQ(panel.getGrupoListado(), grupo(0).id);
    EXPECT_EQ(lista()->getNumFilas(), 2);
    // Hidden again, and shown: refilled; nobody shown then writes " -- ".
    evento(panel, EV_BOTON_PULSADO, CPanelInformacion::kBotonLista);
    EXPECT_TRUE(control(6, 2000)->getOculto());
    evento(panel, EV_BOTON_PULSADO, CPanelInformacion::kBotonLista);
    hud.mostrado = -1;
    panel.dibujar();
    EXPECT_EQ(titulo(), "Azul 2") << "the frame nobody is shown keeps the texts";
    panel.dibujar();
    EXPECT_EQ(titulo(), " -- ");
    EXPECT_EQ(subtitulo(), " -- ");
    EXPECT_EQ(lista()->getNumFilas(), 0);
}

TEST_F(PanelInformacionTest, ClicksOnTheScreenShowTheListAndFollowTheRiderOfARow)
{
    ASSERT_TRUE(arrancar());
    CPanelInformacion panel(&hud);
    panel.activar();
    hud.modo = CSeleccionHud::kModoCiclista;
    hud.mostrado = 1;
    std::uint32_t ms = 0;
    const auto paso = [&](int x, int y, bool boton) {
        // Each step advances the manual clock by 20 ms so the GUI sees time passing between press
        // and release.
        plataforma::fijarRelojManual(ms += 20);
        raton(x, y, boton);
        gui->actualizar();
        gui->dibujar();
        panel.dibujar();
    };
    const auto clic = [&](int x, int y) {
        // A click is four frames: hover, press, release and one idle frame.
        for (bool boton : {false, true, false, false})
            paso(x, y, boton);
    };
    const RectControl boton = control(6, CPanelInformacion::kBotonLista)->getRect();
    clic(boton.izquierda + boton.ancho / 2, boton.superior + boton.alto / 2);
    EXPECT_FALSE(panel.getListaOculta());
    EXPECT_FALSE(control(6, CPanelInformacion::kMarco)->getOculto());
    ASSERT_EQ(lista()->getNumFilas(), 2);

    const RectControl r = lista()->getRect();
    // Three pixels below the list's top edge falls on row 0.
    clic(r.izquierda + 40, r.superior + 3);
    const int primero = lista()->getValor(0, 1);
    ASSERT_FALSE(hud.llamadas.empty());
    EXPECT_EQ(hud.llamadas.front(), "elegirCiclista " + std::to_string(primero));
    EXPECT_EQ(hud.mostrado, primero);
    EXPECT_EQ(titulo(), estado().getCiclista(primero)->nombre);
}
