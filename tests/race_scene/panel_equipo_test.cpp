// The orders panel over the real race AI on the straight course: orders given and cancelled through the switches,
// the target of a watch or help order, the rhythm slider, the role button, abandoning in two steps, a rival's card,
// the food switches, the card's pages, and the commentary, gaps, chain, opening sound and AI events.
#include <gtest/gtest.h>

#include "panel_equipo_prueba.h"
#include "race_ai/commentary/mensajeria.h"
#include "race_ai/road/group_manager.h"
#include "race_ai/road/grupo.h"
#include "race_ai/referee/vigilante_etapa.h"
#include "race_ai/spine/bus_eventos_ia.h"
#include "race_ai/spine/evento_ia.h"

namespace {

using namespace panel_equipo;
using panel_equipo_prueba::EntornoPanelEquipo;

// Adds nothing to the shared surroundings: each test starts the race itself through empezar(), so
// the panel, the HUD and the AI exist only after that call.
class PanelEquipo : public EntornoPanelEquipo {};

// The straight course with route events, feed zones, time checks, a stage index and an overall leader of its own.
struct ContextoPerfil : sesion_prueba::ContextoConRecorrido {
    // One route event as the context hands it to the race: where it starts and ends along the
    // stage, the altitude at each end, and its kind.
    struct Tramo {
        int inicio, fin, a0, a1, tipo;
    };
    // The given teams on the straight course file; the vectors below stay empty until a test fills
    // them, so by default the race sees no route events, feed zones or time checks.
    explicit ContextoPerfil(CContextoPrueba c) : ContextoConRecorrido(std::move(c), "pistas/recta.bin") {}
    int numTramos() const override { return static_cast<int>(tramos.size()); }
    int getTipoTramo(int i) const override { return tramos[std::size_t(i)].tipo; }
    // Both ends come straight from the vector with no bounds check, so the race must ask only for
    // indices below numTramos(); the same holds for the altitudes, feed zones and time checks
    // below.
    bool getKilometrosTramo(int i, int* a, int* b) const override
    {
        *a = tramos[std::size_t(i)].inicio;
        *b = tramos[std::size_t(i)].fin;
        return true;
    }
    bool getAlturasTramo(int i, int* a, int* b) const override
    {
        *a = tramos[std::size_t(i)].a0;
        *b = tramos[std::size_t(i)].a1;
        return true;
    }
    // The default 20000 is what the limits test reads back both as the profile's distance range
    // and as the panel's profile end.
    int getLongitudEtapa() const override { return longitud; }
    int numAvituallamientos() const override { return static_cast<int>(avituallamientos.size()); }
    int getAvituallamiento(int i) const override { return avituallamientos[std::size_t(i)]; }
    int numCronos() const override { return static_cast<int>(cronos.size()); }
    int getCrono(int i) const override { return cronos[std::size_t(i)]; }
    int getEtapaActual() const override { return etapa; }
    // Only the rider whose id equals lider is first overall; every other rider is unplaced. The
    // leader test sets lider to 0 for a leader and leaves the default -2 for a race without one.
    int getPuestoGeneral(int id) const override { return id == lider ? 0 : -1; }

    std::vector<Tramo> tramos;
    std::vector<int> avituallamientos, cronos;
    int longitud = 20000;
    int etapa = 0;
    int lider = -2;
};

// Two teams of three: the player's three riders fill the first rows of a nine-row list, and the
// rows after them keep empty texts.
TEST_F(PanelEquipo, StartsWithNineEmptyRowsFilledWithThePlayersRidersAndNoRiderShown)
{
    empezar();
    Multilista* lista = control<Multilista>(ID_LISTA);
    ASSERT_NE(lista, nullptr);
    EXPECT_EQ(lista->getNumFilas(), 9);
    EXPECT_EQ(panel->getFilasLista(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(lista->getTexto(i, 0), ciclista(propio(i)).nombre);
        EXPECT_EQ(lista->getValor(i, 0), propio(i));
        // The effort as a whole number, the energy in thousands (the test riders start with 99 000).
        EXPECT_EQ(std::string(lista->getTexto(i, 1)), std::to_string(int(ciclista(propio(i)).esfuerzo)));
        EXPECT_EQ(std::string(lista->getTexto(i, 2)), "99");
    }
    EXPECT_STREQ(lista->getTexto(3, 0), "");
    EXPECT_FALSE(visible(ID_CONFIRMAR));
    EXPECT_FALSE(visible(ID_CANCELAR));
    // No rider: the card's name says so and no page shows.
    EXPECT_EQ(texto(ID_NOMBRE), "None");
    EXPECT_EQ(panel->getPagina(), 0);
    for (int id : kPagina1)
        EXPECT_FALSE(visible(id)) << id;
    EXPECT_EQ(control<Desplazador>(ID_RITMO)->getMaximo(), 99);
}

// Each order switch in turn: a press sets the order and puts the rider's role on hold, and a
// second press sets NINGUNA again. The pressed states are read after one more frame, so they are
// the ones the panel draws from the rider's order.
TEST_F(PanelEquipo, AnOrderSwitchGivesItsOrderAndASecondPressCancelsIt)
{
    empezar();
    const int r = propio(0);
    mostrar(r);
    const struct {
        int id;
        int orden;
    } casos[] = {{ID_ATACAR, ATACAR}, {ID_VIGILAR_CORTE, VIGILAR_CORTE}, {ID_AVANZAR, AVANZAR},
        {ID_RETROCEDER, RETROCEDER}, {ID_RETRASARSE, RETRASARSE}, {ID_TIRAR, TIRAR}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.id);
        pulsarSwitch(c.id);
        EXPECT_EQ(ciclista(r).cerebro.getOrden().tipo, c.orden);
        EXPECT_TRUE(ciclista(r).cerebro.getRolObjeto()->retenido);
        frame();
        EXPECT_TRUE(pulsado(c.id));
        // Only the pressed switch may show pressed; ID_COLABORAR is left out of this check, so the
        // test makes no claim about it.
        for (int otro : kSwitchesOrden) {
            if (otro != c.id && otro != ID_COLABORAR) {
                EXPECT_FALSE(pulsado(otro)) << otro;
            }
        }
        pulsarSwitch(c.id);
        EXPECT_EQ(ciclista(r).cerebro.getOrden().tipo, NINGUNA);
        frame();
        EXPECT_FALSE(pulsado(c.id));
    }
    // Another order replaces the one pending.
    pulsarSwitch(ID_ATACAR);
    pulsarSwitch(ID_AVANZAR);
    EXPECT_EQ(ciclista(r).cerebro.getOrden().tipo, AVANZAR);
}

// This switch gives no order by itself. It sets the HUD's pending flag, and the next rider picked
// becomes the target: a rival gets watched, a team-mate gets helped. The panel keeps showing the
// rider who took the order.
TEST_F(PanelEquipo, WatchOrHelpWaitsForATargetAndTheCardNamesIt)
{
    empezar();
    const int r = propio(0);
    mostrar(r);
    EXPECT_EQ(texto(ID_OBJETIVO), "None");

    // A rival picked anywhere: watch him.
    pulsarSwitch(ID_VIGILAR_AYUDAR);
    EXPECT_TRUE(interfaz()->getOrdenPendiente());
    EXPECT_EQ(ciclista(r).cerebro.getOrden().tipo, NINGUNA);
    mostrar(rival(1));
    EXPECT_EQ(ciclista(r).cerebro.getOrden().tipo, VIGILAR);
    EXPECT_EQ(ciclista(r).cerebro.getOrden().objetivo, &ciclista(rival(1)));
    EXPECT_EQ(panel->getCiclista(), r);
    frame();
    EXPECT_EQ(texto(ID_OBJETIVO), ciclista(rival(1)).nombre);
    EXPECT_TRUE(pulsado(ID_VIGILAR_AYUDAR));

    // Pressed again it cancels.
    pulsarSwitch(ID_VIGILAR_AYUDAR);
    EXPECT_EQ(ciclista(r).cerebro.getOrden().tipo, NINGUNA);
    EXPECT_FALSE(interfaz()->getOrdenPendiente());

    // A team-mate chosen in the riders list: help him; the list keeps the ordered rider's row.
    pulsarSwitch(ID_VIGILAR_AYUDAR);
    Multilista* lista = control<Multilista>(ID_LISTA);
    lista->seleccionarSolo(2);
    // The click reaches the panel as a list event. The panel reads row 2 as the target and puts
    // the selection back on row 0, the ordered rider's row.
    enviar(ID_LISTA, EV_MULTILISTA_PULSADA);
    EXPECT_EQ(ciclista(r).cerebro.getOrden().tipo, AYUDAR);
    EXPECT_EQ(ciclista(r).cerebro.getOrden().objetivo, &ciclista(propio(2)));
    EXPECT_EQ(lista->getSeleccionada(0), 0);
    frame();
    EXPECT_EQ(texto(ID_OBJETIVO), ciclista(propio(2)).nombre);

    // Any other order switch drops the waiting state.
    pulsarSwitch(ID_VIGILAR_AYUDAR);
    pulsarSwitch(ID_VIGILAR_AYUDAR);
    pulsarSwitch(ID_VIGILAR_AYUDAR);
    EXPECT_TRUE(interfaz()->getOrdenPendiente());
    pulsarSwitch(ID_ATACAR);
    EXPECT_FALSE(interfaz()->getOrdenPendiente());
}

// Each case starts from the target the case before it left, so the order of the table matters. For
// example {false, 0, 99}: the previous case set 99, and 0 lies below the least rhythm, so the
// target stays 99 and the slider is pushed back to 99.
TEST_F(PanelEquipo, TheRhythmSliderSetsTheRidersTargetEffortWithinWhatTheAiAccepts)
{
    empezar();
    const int r = propio(1);
    mostrar(r);
    CEstadoFisico& f = ciclista(r).getEstadoFisico();
    ASSERT_GE(f.esfuerzoMaximo, 99.0f);
    const float inicial = f.esfuerzoObjetivo;
    ASSERT_NE(inicial, 55.0f);
    // 99 is the top of the slider; 0 lies below the AI's least rhythm (40) and leaves the target as it was.
    const struct {
        bool suspendido;
        int valor;
        float esperado;
    } casos[] = {{false, 99, 99.0f}, {false, 0, 99.0f}, {false, 55, 55.0f}, {true, 99, 99.0f}, {true, 0, 99.0f},
        {true, 40, 40.0f}};
    for (const auto& c : casos) {
        SCOPED_TRACE(std::to_string(c.suspendido) + " " + std::to_string(c.valor));
        // Whatever hold the rider had before, moving the slider always leaves him held and clears
        // the pending order.
        ciclista(r).cerebro.getRolObjeto()->retenido = c.suspendido;
        interfaz()->setOrdenPendiente(true);
        moverRitmo(c.valor);
        EXPECT_FLOAT_EQ(f.esfuerzoObjetivo, c.esperado);
        EXPECT_TRUE(ciclista(r).cerebro.getRolObjeto()->retenido);
        EXPECT_FALSE(interfaz()->getOrdenPendiente());
        frame();
        EXPECT_EQ(texto(ID_RITMO_TEXTO), std::to_string(int(c.esperado)));
        EXPECT_EQ(control<Desplazador>(ID_RITMO)->getPosicion(), int(c.esperado));
    }
}

// The role button has three steps. After an order its label shows the hold. The first press only
// clears the hold and keeps the leader role. The second press turns the role, here to climber.
TEST_F(PanelEquipo, TheRoleButtonShowsTheHoldAfterAnOrderThenClearsItThenTurnsTheRole)
{
    empezar();
    const int r = propio(0);
    mostrar(r);
    CCiclista& c = ciclista(r);
    const int rol = c.cerebro.getRol();
    ASSERT_EQ(rol, R_LIDER);
    c.cerebro.getRolObjeto()->retenido = false;
    frame();
    Boton* boton = control<Boton>(ID_ROL);
    ASSERT_NE(boton->getEtiqueta(), nullptr);
    EXPECT_STREQ(boton->getEtiqueta()->getTexto(), "Leader");

    pulsarSwitch(ID_ATACAR);
    frame();
    EXPECT_STREQ(boton->getEtiqueta()->getTexto(), "Leader (on hold)");
    pulsarBoton(ID_ROL);
    EXPECT_EQ(c.cerebro.getRol(), R_LIDER);
    EXPECT_FALSE(c.cerebro.getRolObjeto()->retenido);
    frame();
    EXPECT_STREQ(boton->getEtiqueta()->getTexto(), "Leader");
    pulsarBoton(ID_ROL);
    EXPECT_EQ(c.cerebro.getRol(), R_MONTANIA);
    frame();
    // rfind from position 0 checks a prefix, so any suffix the label adds after the role name does
    // not matter.
    EXPECT_EQ(std::string(boton->getEtiqueta()->getTexto()).rfind("Climber", 0), 0u);
}

// Two ways to back out of the question are tried: the cancel button, or the abandon switch pressed
// again. Neither sets the rider's reactions active; only the confirm button does.
TEST_F(PanelEquipo, AbandoningTakesTwoStepsAndEitherCancelHidesTheQuestion)
{
    empezar();
    const int r = propio(2);
    mostrar(r);
    CCiclista& c = ciclista(r);

    const int cancelaciones[] = {ID_CANCELAR, ID_ABANDONAR};
    for (int cancelar : cancelaciones) {
        SCOPED_TRACE(cancelar);
        pulsarSwitch(ID_ABANDONAR);
        frame();
        EXPECT_TRUE(visible(ID_CONFIRMAR));
        EXPECT_TRUE(visible(ID_CANCELAR));
        EXPECT_TRUE(pulsado(ID_ABANDONAR));
        EXPECT_FALSE(c.cerebro.getReacciones().activa);
        if (cancelar == ID_ABANDONAR)
            pulsarSwitch(ID_ABANDONAR);
        else
            pulsarBoton(ID_CANCELAR);
        frame();
        EXPECT_FALSE(visible(ID_CONFIRMAR));
        EXPECT_FALSE(visible(ID_CANCELAR));
        EXPECT_FALSE(pulsado(ID_ABANDONAR));
        EXPECT_FALSE(c.cerebro.getReacciones().activa);
    }

    pulsarSwitch(ID_ABANDONAR);
    pulsarBoton(ID_CONFIRMAR);
    EXPECT_TRUE(c.cerebro.getReacciones().activa);
    EXPECT_FALSE(visible(ID_CONFIRMAR));
    EXPECT_FALSE(pulsado(ID_ABANDONAR));
}

// Showing one of the player's own riders first makes sure the hidden controls below were visible
// just before and were then hidden by the rival's card. Only the role button stays visible for a
// rival.
TEST_F(PanelEquipo, ARivalsCardShowsHisNameAndRoleOnlyAndTakesNoOrders)
{
    empezar();
    mostrar(propio(0));
    EXPECT_TRUE(visible(1540));
    const int r = rival(0);
    mostrar(r);
    EXPECT_EQ(texto(ID_NOMBRE), ciclista(r).nombre);
    EXPECT_EQ(control<Multilista>(ID_LISTA)->getNumSeleccionadas(), 0);
    for (int id : kPagina1)
        EXPECT_EQ(visible(id), id == ID_ROL) << id;
    for (int id : kPagina2)
        EXPECT_FALSE(visible(id)) << id;
    for (int id : kPagina3)
        EXPECT_FALSE(visible(id)) << id;
    // No page to turn to, no abandon question, no order.
    pulsarBoton(ID_PAGINA);
    EXPECT_EQ(panel->getPagina(), 1);
    for (int id : kPagina3)
        EXPECT_FALSE(visible(id)) << id;
    pulsarSwitch(ID_ABANDONAR);
    EXPECT_FALSE(visible(ID_CONFIRMAR));
    pulsarSwitch(ID_ATACAR);
    EXPECT_EQ(ciclista(r).cerebro.getOrden().tipo, NINGUNA);
    frame();
    for (int id : kSwitchesOrden)
        EXPECT_FALSE(pulsado(id)) << id;
}

// A bad day would change the ratings, so the first rider of the player's team without one is
// taken. The page button cycles 1, 3, 2 and back to 1.
TEST_F(PanelEquipo, TheCardTurnsItsPagesAndTheRatingsShowTheRidersValues)
{
    empezar();
    // A rider without a bad day shows the context's values as they are.
    int r = -1;
    for (int i = 0; i < 3 && r < 0; ++i)
        if (!ciclista(propio(i)).getEstadoFisico().malDia)
            r = propio(i);
    ASSERT_GE(r, 0);
    mostrar(r);
    EXPECT_EQ(panel->getPagina(), 1);
    pulsarBoton(ID_PAGINA);
    EXPECT_EQ(panel->getPagina(), 3);
    frame();
    // Climbing, flat, time trial, sprint, descent, then fighting spirit, experience, morale and consistency.
    const char* esperados[] = {"60", "70", "55", "50", "65", "40", "30", "99", "20"};
    for (int i = 0; i < 9; ++i) {
        EXPECT_TRUE(visible(kPagina3[i]));
        EXPECT_EQ(texto(kPagina3[i]), esperados[i]) << kPagina3[i];
    }
    for (int id : kPagina1)
        EXPECT_FALSE(visible(id)) << id;
    pulsarBoton(ID_PAGINA);
    EXPECT_EQ(panel->getPagina(), 2);
    frame();
    // Unplaced in every classification.
    for (int id : kPagina2) {
        EXPECT_TRUE(visible(id));
        EXPECT_EQ(texto(id), "0") << id;
    }
    pulsarBoton(ID_PAGINA);
    EXPECT_EQ(panel->getPagina(), 1);
    // Another rider brings page 1 back.
    pulsarBoton(ID_PAGINA);
    mostrar(r == propio(0) ? propio(1) : propio(0));
    EXPECT_EQ(panel->getPagina(), 1);
    EXPECT_TRUE(visible(1540));
}

// Eating is faked by giving the rider absorption and recovery times and energy per tick. Traced
// from the table: with one ration and food being eaten both bags show and the first shows pressed;
// with no ration and nothing eaten neither bag shows.
TEST_F(PanelEquipo, TheFoodSwitchesFollowTheRationsLeftAndTheFoodBeingEaten)
{
    empezar();
    const int r = propio(0);
    mostrar(r);
    CEstadoFisico& f = ciclista(r).getEstadoFisico();
    struct Lado {
        bool visible;
        bool pulsado;
        std::uint32_t flags;
    };
    const struct {
        int raciones;
        bool comiendo;
        Lado primera, segunda;
    } casos[] = {
        {0, false, {false, false, 0}, {false, false, 0}},
        {0, true, {false, false, 0}, {true, true, 0x14}},
        {1, false, {false, false, 0}, {true, false, 0x1C}},
        {1, true, {true, true, 0x14}, {true, false, 0x1C}},
        {2, false, {true, false, 0x1C}, {true, false, 0x1C}},
        {3, true, {true, false, 0x1C}, {true, false, 0x1C}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::to_string(c.raciones) + (c.comiendo ? " eating" : ""));
        f.raciones = c.raciones;
        f.tiempoAbsorcion = c.comiendo ? 100 : 0;
        f.tiempoRecuperacion = c.comiendo ? 300 : 0;
        f.energiaPorTick = c.comiendo ? 16.0f : 0.0f;
        frame();
        // Each bag is checked against its own expected state, and its pressed state and flags are
        // read only when it shows.
        const Lado* lados[] = {&c.primera, &c.segunda};
        const int ids[] = {ID_COMIDA_1, ID_COMIDA_2};
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(visible(ids[i]), lados[i]->visible) << ids[i];
            if (lados[i]->visible) {
                EXPECT_EQ(pulsado(ids[i]), lados[i]->pulsado) << ids[i];
                // The bag's mode, and the tooltip its script gave it kept.
                EXPECT_EQ(control(ids[i])->getFlags() & ~CF_TOOLTIP, lados[i]->flags) << ids[i];
                EXPECT_NE(control(ids[i])->getFlags() & CF_TOOLTIP, 0u) << ids[i];
            }
        }
    }
    // Pressing a bag eats, and leaves the role alone.
    f.raciones = 2;
    f.tiempoAbsorcion = f.tiempoRecuperacion = 0;
    ciclista(r).cerebro.getRolObjeto()->retenido = false;
    frame();
    pulsarSwitch(ID_COMIDA_1);
    EXPECT_EQ(f.raciones, 1);
    EXPECT_GT(f.tiempoAbsorcion, 0);
    EXPECT_FALSE(ciclista(r).cerebro.getRolObjeto()->retenido);
    // On another page both bags hide.
    pulsarBoton(ID_PAGINA);
    frame();
    EXPECT_FALSE(visible(ID_COMIDA_1));
    EXPECT_FALSE(visible(ID_COMIDA_2));
}

// Gaps are in tenths of a second and are cut to whole seconds: 650 is 65 s, so 1' 5''; 9 is 0.9 s,
// so 0' 0''. Zero and negative gaps show dashes. Times of day look like milliseconds: 3723000 is
// 3723 s, so 1:02:03, always followed by a space.
TEST_F(PanelEquipo, GapsCountStepsOfATenthOfASecond)
{
    const struct {
        int pasos;
        const char* texto;
    } casos[] = {{0, "-----"}, {-1, "-----"}, {650, "1' 5''"}, {600, "1' 0''"}, {9, "0' 0''"}, {36000, "60' 0''"}};
    for (const auto& c : casos)
        EXPECT_EQ(CPanelEquipo::formatearHueco(c.pasos), c.texto) << c.pasos;
    EXPECT_EQ(CPanelEquipo::formatearHora(3723000), "1:02:03 ");
    EXPECT_EQ(CPanelEquipo::formatearHora(0), "0:00:00 ");
}

// With one group, pictures 1700 and 1702 hide and 1701 shows piece 1, and with no neighbours both
// gaps show dashes.
TEST_F(PanelEquipo, TheOnlyGroupShowsTheMiddleOfTheChainAndNoGaps)
{
    empezar();
    ASSERT_EQ(estado().getGroupManager().numGrupos(), 1);
    frame();
    EXPECT_FALSE(visible(1700));
    EXPECT_TRUE(visible(1701));
    EXPECT_FALSE(visible(1702));
    EXPECT_EQ(pieza(1701), 1);
    EXPECT_EQ(texto(ID_HUECO_DELANTE), "-----");
    EXPECT_EQ(texto(ID_HUECO), "-----");
    // Group mode titles the group counted from the back: the only one is group 1.
    pulsarBoton(ID_SEGUIR_GRUPO);
    frame();
    EXPECT_EQ(interfaz()->getModoSeguimiento(), 1);
    EXPECT_EQ(texto(ID_TITULO), "Group 1");
}

// The followed group keeps its place in the list when a group gets away ahead of it or is caught there, and the
// title, numbered from the front as in the information panel, follows at once.
TEST_F(PanelEquipo, TheGroupTitleRenumbersWhenAGroupAheadAppearsOrGoes)
{
    // The new group is placed one segment ahead of the followed one, and the assertion checks that
    // the followed group stays first in the manager's list. So the title's change to 2 comes only
    // from counting a group in front, and removing that group brings it back to 1.
    empezar();
    pulsarBoton(ID_SEGUIR_GRUPO);
    frame();
    ASSERT_EQ(texto(ID_TITULO), "Group 1");
    CGroupManager& grupos = estado().getGroupManager();
    const CGrupo& seguido = *grupos.getGrupo(0);
    CGrupo* delante = grupos.crearGrupo(seguido.POS.segmento + 1, 0, 40.0f, 10);
    ASSERT_EQ(grupos.getGrupo(0), &seguido);
    frame();
    EXPECT_EQ(texto(ID_TITULO), "Group 2");
    grupos.eliminarGrupo(delante);
    frame();
    EXPECT_EQ(texto(ID_TITULO), "Group 1");
}

// A second panel drawn alone, over the test HUD's sound player, so that the sounds it plays can be
// counted. Types 0 to 43 are tried on one of the player's riders until two of them produce a
// message.
TEST_F(PanelEquipo, ANewMessageJumpsBackToTheNewestAndSoundsWhenItsTypeHasASound)
{
    empezar();
    crearPanelPrueba();
    soloPanelPrueba = true;
    CMensajeria* m = estado().getMensajeria();
    ASSERT_NE(m, nullptr);
    const int r = propio(0);
    // Two kinds of message about one of the player's riders that the phrase file words.
    std::vector<int> tipos;
    for (int t = 0; t <= 43 && tipos.size() < 2; ++t) {
        const int antes = m->numMensajes();
        m->publicar(t, r);
        if (m->numMensajes() > antes)
            tipos.push_back(t);
    }
    ASSERT_EQ(tipos.size(), 2u);
    frame();
    // Stepping back one message shows message 1. The next new message must bring the view back to
    // 0, the newest.
    pulsarBoton(ID_MENSAJE_VIEJO);
    EXPECT_EQ(panelPrueba->getMensaje(), 1);
    frame();
    EXPECT_EQ(texto(ID_MENSAJE), m->getMensaje(1)->texto);

    // The sound of the last message has ended.
    if (sistemaSonido.ultimo() != nullptr)
        sistemaSonido.ultimo()->sonando = false;
    const std::size_t antes = sistemaSonido.sonidos.size();
    const int t = tipos[0];
    m->publicar(t, r);
    ASSERT_EQ(m->getMensaje(0)->tipo, t);
    frame();
    EXPECT_EQ(panelPrueba->getMensaje(), 0);
    EXPECT_EQ(texto(ID_MENSAJE), m->getMensaje(0)->texto);
    ASSERT_EQ(sistemaSonido.sonidos.size(), antes + 1);
    // The test event script names event i "e<i>.wav", so the file played shows that the message
    // type became the event number.
    EXPECT_EQ(sistemaSonido.ultimo()->nombre, "e" + std::to_string(t) + ".wav");

    // With the time factor high the commentary is silent.
    sistemaSonido.ultimo()->sonando = false;
    sonidos->actualizar();
    panelPrueba->setSonidos(false);
    m->publicar(t, r);
    frame();
    EXPECT_EQ(sistemaSonido.sonidos.size(), antes + 1);
}

// A factor of 16 stays after a message of that type is first published; only after activarAviso
// marks the type does the next message bring the factor back to 1.
TEST_F(PanelEquipo, AnAlertingMessageBringsTheTimeFactorBackToOne)
{
    empezar();
    CMensajeria* m = estado().getMensajeria();
    sesion->setVelocidad(16);
    int tipo = -1;
    for (int t = 0; t <= 43 && tipo < 0; ++t) {
        m->publicar(t, propio(0));
        if (m->numMensajes() > 0)
            tipo = t;
    }
    ASSERT_GE(tipo, 0);
    frame();
    EXPECT_EQ(sesion->getFactorTiempo(), 16);
    m->activarAviso(tipo);
    m->publicar(tipo, propio(0));
    frame();
    EXPECT_EQ(sesion->getFactorTiempo(), 1);
}

TEST_F(PanelEquipo, TheStageOpeningSoundDependsOnTheRaceKindAndStage)
{
    empezar();
    crearPanelPrueba();
    // The second panel reads the race kind and stage only from the context given to anunciarEtapa,
    // so one running race can serve every case.
    struct ContextoTipo : CContextoPrueba {
        ContextoTipo(int t, int e) : CContextoPrueba(contextoDosEquipos(1)), tipo(t), etapa(e) {}
        int getTipoCarrera() const override { return tipo; }
        int getEtapaActual() const override { return etapa; }
        int tipo, etapa;
    };
    const struct {
        int tipo, etapa, evento;
    } casos[] = {{2, 3, 47}, {1, 0, 87}, {3, 2, 68}, {0, 4, 108}, {7, 1, 108}};
    for (const auto& c : casos) {
        // A fresh player for each case, so that the pending event is only this announcement's. The
        // HUD is pointed back at the fixture's player afterwards, before the local one goes out of
        // scope.
        CEventosSonido eventos(true, &sistemaSonido);
        ASSERT_TRUE(eventos.cargar("scripts/eventos_prueba.sb"));
        hudPrueba.sonidos = &eventos;
        ContextoTipo contextoTipo(c.tipo, c.etapa);
        panelPrueba->anunciarEtapa(&contextoTipo);
        EXPECT_EQ(eventos.getPendiente(), c.evento) << c.tipo << " " << c.etapa;
        hudPrueba.sonidos = sonidos.get();
    }
}

} // namespace

namespace {

using panel_equipo_prueba::EntornoPanelEquipo;

// The profile graph of the panel's control group and its labels by index; valid only after
// empezar().
class PerfilPanelEquipo : public EntornoPanelEquipo {
protected:
    GrafPerfil* perfil() { return control<GrafPerfil>(panel_equipo::ID_PERFIL); }
    const GrafPerfil::Etiqueta& etiqueta(int i) { return perfil()->getEtiquetas()[std::size_t(i)]; }
};

// The profile keeps a floor of -300 and a ceiling of 2500 unless an altitude goes past them.
// Traced: a top of 2600 gives a ceiling of 2620, while a bottom of -500 becomes the floor exactly.
// Each case starts a race of its own, so the session and the AI are freed before the next
// empezar().
TEST_F(PerfilPanelEquipo, TheLimitsTakeInEveryAltitudeAndKeepTheirFloorAndCeiling)
{
    const struct {
        const char* nombre;
        std::vector<ContextoPerfil::Tramo> tramos;
        int minimo, maximo;
    } casos[] = {
        {"below sea level and high", {{0, 8000, -500, 100, 1}, {8000, 20000, 100, 2600, 6}}, -500, 2620},
        {"flat and low", {{0, 20000, 50, 60, 0}}, -300, 2500},
        {"the finish alone is lowest", {{0, 20000, 0, -400, 0}}, -400, 2500},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        auto contextoPerfil = std::make_unique<ContextoPerfil>(contextoDosEquipos(3));
        contextoPerfil->tramos = c.tramos;
        empezar(std::move(contextoPerfil));
        EXPECT_EQ(perfil()->getAltitudMinima(), c.minimo);
        EXPECT_EQ(perfil()->getAltitudMaxima(), c.maximo);
        EXPECT_EQ(perfil()->getRangoDistancia(), 20000);
        EXPECT_EQ(panel->getFinPerfil(), 20000.0f);
        // One point per route event and the finish.
        EXPECT_EQ(perfil()->getPuntos().size(), c.tramos.size() + 1);
        sesion.reset();
        motorIA().liberar();
    }
}

// Route events of kinds 1, 4 and 6 get a small icon at their end, and the kind-0 event gets none.
// After the feed zone and the time check come the position indicator at 0, ten pixels wide, and
// then one marker for the single group, at index 6.
TEST_F(PerfilPanelEquipo, SmallIconsMarkClimbsSprintsFeedZonesAndTimeChecks)
{
    auto contextoPerfil = std::make_unique<ContextoPerfil>(contextoDosEquipos(3));
    contextoPerfil->tramos = {{0, 5000, 100, 900, 1}, {5000, 9000, 900, 200, 4}, {9000, 12000, 200, 200, 6},
        {12000, 20000, 200, 300, 0}};
    contextoPerfil->avituallamientos = {7000};
    contextoPerfil->cronos = {15000};
    empezar(std::move(contextoPerfil));
    // The climbs and the sprint at their ends, then the feed zone, the time check, the position indicator and the
    // one group.
    const struct {
        int distancia, ancho;
    } esperadas[] = {{5000, 9}, {9000, 9}, {12000, 9}, {7000, 9}, {15000, 9}, {0, 10}};
    ASSERT_EQ(perfil()->getNumEtiquetas(), 7);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(etiqueta(i).distancia, esperadas[i].distancia) << i;
        EXPECT_EQ(etiqueta(i).control->getRect().ancho, esperadas[i].ancho) << i;
    }
    EXPECT_EQ(panel->getPrimerMarcador(), 6);
    EXPECT_EQ(panel->getNumMarcadores(), 1);
}

// Thirty one-second AI steps carry the bunch past a course 5 long, and its marker is placed at 4,
// just short of the end.
TEST_F(PerfilPanelEquipo, AGroupPastTheEndIsDrawnJustBeforeIt)
{
    auto contextoPerfil = std::make_unique<ContextoPerfil>(contextoDosEquipos(3));
    contextoPerfil->tramos = {{0, 5, 0, 0, 0}};
    empezar(std::move(contextoPerfil));
    // Half a minute of racing takes the bunch well past 5 m.
    for (int i = 0; i < 30; ++i)
        motorIA().update(1000);
    frame();
    ASSERT_EQ(panel->getNumMarcadores(), 1);
    EXPECT_EQ(etiqueta(panel->getPrimerMarcador()).distancia, 4);
}

TEST_F(PerfilPanelEquipo, TheLeadersGroupShowsItsOwnFrameFromTheSecondStageOnly)
{
    const struct {
        const char* nombre;
        int etapa;
        bool conLider;
        int marco;
        int pieza;
    } casos[] = {
        {"second stage, the leader in the followed group", 1, true, 2, 2},
        {"first stage: no leader, even for a rider whose id is 0", 0, true, 1, 1},
        {"second stage, no leader in the race", 1, false, 1, 1},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        CContextoPrueba base = contextoDosEquipos(3);
        // The first rider gets id 0, so a leader setting of 0 points at a rider who really races.
        // The first stage must still show the plain frame and piece 1.
        base.equipos[0].ciclistas[0].id = 0;
        auto contextoPerfil = std::make_unique<ContextoPerfil>(std::move(base));
        contextoPerfil->tramos = {{0, 20000, 0, 0, 0}};
        contextoPerfil->etapa = c.etapa;
        contextoPerfil->lider = c.conLider ? 0 : -2;
        empezar(std::move(contextoPerfil));
        pulsarBoton(panel_equipo::ID_SEGUIR_GRUPO);
        frame();
        ASSERT_EQ(panel->getNumMarcadores(), 1);
        EXPECT_EQ(etiqueta(panel->getPrimerMarcador()).estado, c.marco);
        EXPECT_EQ(pieza(1701), c.pieza);
        sesion.reset();
        motorIA().liberar();
    }
}

} // namespace

namespace {

// An arrival event for group 0 at the given checkpoint, published on the AI bus as the race would
// send it; primera marks whether it is the first arrival there.
class EventosPanelEquipo : public panel_equipo_prueba::EntornoPanelEquipo {
protected:
    void llegada(int meta, bool primera)
    {
        busEventosIA().publicar(
            crearCompartidoIA<CEventoLlegada>(estado().getGroupManager().getGrupo(0), meta, primera));
    }
    // The index of the referee's last checkpoint.
    int ultimaMeta() { return estado().getVigilante()->numMetas() - 1; }
};

// Only a first arrival at the last checkpoint switches the view to group mode, with group 0
// selected. The end of the followed group turns the view back to the checkpoints and selects the
// last label.
TEST_F(EventosPanelEquipo, TheFirstArrivalTurnsTheViewToTheFrontGroupOutsideTimeTrials)
{
    empezar();
    ASSERT_EQ(interfaz()->getModoSeguimiento(), SEGUIR_META);
    // A crossing of another checkpoint, or a later arrival, changes nothing.
    llegada(0, true);
    llegada(ultimaMeta(), false);
    EXPECT_EQ(interfaz()->getModoSeguimiento(), SEGUIR_META);
    llegada(ultimaMeta(), true);
    EXPECT_EQ(interfaz()->getModoSeguimiento(), SEGUIR_GRUPO);
    EXPECT_EQ(CRatonCarrera::getInstancia()->getGrupo(), 0);

    // The followed group's end turns the view to the finish.
    busEventosIA().publicar(crearCompartidoIA<CEventoGrupo>(FIN_GRUPO, estado().getGroupManager().getGrupo(0)));
    EXPECT_EQ(interfaz()->getModoSeguimiento(), SEGUIR_META);
    EXPECT_EQ(CRatonCarrera::getInstancia()->getMetaSeleccionada(), interfaz()->numEtiquetas() - 1);
}

TEST_F(EventosPanelEquipo, InATimeTrialTheFirstArrivalLeavesTheViewAlone)
{
    // The race is started from the second form of contextoDosEquipos (3, 2). Riders join the road
    // one by one, so the AI runs up to 120 one-second steps until a group exists before the
    // arrival is sent.
    empezar(std::make_unique<sesion_prueba::ContextoConRecorrido>(contextoDosEquipos(3, 2), "pistas/recta.bin"));
    // The first rider starts alone.
    for (int i = 0; i < 120 && estado().getGroupManager().numGrupos() == 0; ++i)
        motorIA().update(1000);
    ASSERT_GT(estado().getGroupManager().numGrupos(), 0);
    llegada(ultimaMeta(), true);
    EXPECT_EQ(interfaz()->getModoSeguimiento(), SEGUIR_META);
}

} // namespace

// The follow title names what the cameras look at as a player knows it: the rider's name, the checkpoint's place or
// kind; never the index the race keeps them by.
TEST_F(PanelEquipo, TheFollowTitleNamesTheRiderAndTheCheckpoint)
{
    // With a rider shown the HUD is in mode 0, and the title is the rider's name, for the player's
    // riders and rivals alike.
    empezar();
    mostrar(propio(1));
    ASSERT_EQ(interfaz()->getModoSeguimiento(), 0);
    EXPECT_EQ(texto(ID_TITULO), ciclista(propio(1)).nombre);
    mostrar(rival(0));
    EXPECT_EQ(texto(ID_TITULO), ciclista(rival(0)).nombre);

    // Looking at checkpoints: the name its HUD gives each; one with neither place nor kind keeps its number.
    crearPanelPrueba();
    soloPanelPrueba = true;
    // An empty name is the case with neither place nor kind; the panel then falls back to the
    // checkpoint's number. The last case returns to checkpoint 0 to show that the title follows
    // the selection back.
    hudPrueba.nombres = {"Vilaboa", "", "5 km to go"};
    const struct {
        int meta;
        const char* titulo;
    } casos[] = {{0, "Vilaboa"}, {1, "Checkpoint 1"}, {2, "5 km to go"}, {0, "Vilaboa"}};
    for (const auto& c : casos) {
        CRatonCarrera::getInstancia()->setMetaSeleccionada(c.meta);
        frame();
        EXPECT_EQ(texto(ID_TITULO), c.titulo) << c.meta;
    }
}
