// The race HUD and its time panel over the real race AI on the straight fixture course (two teams of three riders),
// with the race's installed GUI script, fonts and control pictures on the recording layer: the time controls
// clicked with the mouse, the HUD keys, the checkpoint label table, the followed group across the renumbering of the
// group list, the rider shown and an order waiting for its target.
#include "race_scene/hud/interfaz_carrera.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "engine/servicios_motor.h"
#include "gui/control_grafico.h"
#include "gui/texto.h"
#include "race_ai/road/grupo.h"
#include "race_ai/spine/estado_carrera.h"
#include "race_ai/spine/evento_ia.h"
#include "race_scene/cameras/controladores_camara.h"
#include "race_scene/cameras/posicion_carretera.h"
#include "race_scene/course/recorrido3d.h"
#include "race_scene/hud/panel_depuracion.h"
#include "race_scene/hud/panel_equipo.h"
#include "race_scene/hud/panel_etapa.h"
#include "race_scene/hud/panel_informacion.h"
#include "race_scene/hud/panel_tiempo.h"
#include "race_scene/riders/raton_carrera.h"
#include "race_scene/sound/eventos_sonido.h"
#include "race_scene/sound/musica_carrera.h"
#include "sesion_carrera_prueba.h"

namespace {

class InterfazCarreraTest : public sesion_prueba::EntornoSesion {
protected:
    void SetUp() override
    {
        EntornoSesion::SetUp();
        // The frame scheduler made again with the engine's input, so that the HUD keys reach it.
        destruirGestorEntrada();
        conectarServiciosMotor();
        ASSERT_TRUE(crearGestorEntrada());
        usarInterfazInstalada();
        correr = true;
    }

    void TearDown() override
    {
        EntornoSesion::TearDown();
        desconectarServiciosMotor();
    }

    // The race started and its first frame run; the stage panel's group comes from the race's GUI script.
    void empezar()
    {
        ASSERT_TRUE(arrancar());
        ASSERT_NE(CGestorControles::instancia()->buscarGrupo(CPanelEtapa::kGrupo), nullptr);
        frame();
    }
    CInterfazCarrera& hud() { return *sesion->getInterfaz(); }
    // A left click in the middle of control id of the time panel's group.
    void pulsar(int id) { pulsarControl(CPanelTiempo::kGrupo, id); }
    void tecla(int vk)
    {
        mensaje(plataforma::WM_KEYDOWN, static_cast<plataforma::ParamW>(vk), 1);
        frame();
        mensaje(plataforma::WM_KEYUP, static_cast<plataforma::ParamW>(vk), 0xC0000001);
        frame();
    }

    static CControl* control(int grupo, int id) { return buscarControl(grupo, id); }
    static std::string texto(int id)
    {
        const auto* t = dynamic_cast<const Texto*>(control(CPanelTiempo::kGrupo, id));
        return t != nullptr ? t->getTexto() : "(none)";
    }
    static bool pausaPulsada()
    {
        const auto* s = dynamic_cast<const Switch*>(control(CPanelTiempo::kGrupo, CPanelTiempo::kPausa));
        return s != nullptr && s->getPulsado();
    }
    static bool mostrado(int grupo) { return grupoMostrado(grupo); }
    static CEstadoCarrera& estado() { return *motorIA().getEstado(); }
    static CGroupManager& grupos() { return estado().getGroupManager(); }
    static const CControladorCamara* sujeto()
    {
        CGestorCamaras* g = CGestorCamaras::getInstancia();
        CCamaraSeguimiento* c = g != nullptr ? g->getSeguimiento(g->getActual()) : nullptr;
        return c != nullptr ? c->getControlador() : nullptr;
    }
    static CRatonCarrera& seleccion() { return *CRatonCarrera::getInstancia(); }
    // Rider numbers of the player's team and of the other.
    static std::vector<int> ciclistas(bool jugador)
    {
        std::vector<int> v;
        for (int i = 0; i < estado().numCiclistas(); ++i)
            if (estado().getCiclista(i)->equipo->esJugador == jugador)
                v.push_back(i);
        return v;
    }
};

TEST_F(InterfazCarreraTest, GroupNineStandsInATopCornerWithEveryControlListenedTo)
{
    empezar();
    EXPECT_TRUE(mostrado(CPanelTiempo::kGrupo));
    const struct {
        int id;
        bool boton, conmutador, texto;
    } controles[] = {{CPanelTiempo::kReloj, false, false, true}, {CPanelTiempo::kFactor, false, false, true},
        {CPanelTiempo::kVelocidadNormal, true, false, false}, {CPanelTiempo::kDoblarVelocidad, true, false, false},
        {CPanelTiempo::kPausa, false, true, false}};
    for (const auto& e : controles) {
        CControl* c = control(CPanelTiempo::kGrupo, e.id);
        ASSERT_NE(c, nullptr) << e.id;
        EXPECT_EQ(dynamic_cast<Boton*>(c) != nullptr, e.boton) << e.id;
        EXPECT_EQ(dynamic_cast<Switch*>(c) != nullptr, e.conmutador) << e.id;
        EXPECT_EQ(dynamic_cast<Texto*>(c) != nullptr, e.texto) << e.id;
        EXPECT_EQ(std::count(c->getEscuchas().begin(), c->getEscuchas().end(), hud().getPanelTiempo()), 1) << e.id;
        // On the 800 x 600 screen, in its top eighth: the middle is the race's.
        const RectControl& r = c->getRect();
        EXPECT_GE(r.izquierda, 0) << e.id;
        EXPECT_LE(r.izquierda + r.ancho, 800) << e.id;
        EXPECT_GE(r.superior, 0) << e.id;
        EXPECT_LE(r.superior + r.alto, 600 / 8) << e.id;
    }
    // The group goes with the HUD.
    sesion->finalizar();
    EXPECT_EQ(CGestorControles::instancia()->buscarGrupo(CPanelTiempo::kGrupo), nullptr);
}

TEST_F(InterfazCarreraTest, DoublingShowsEachFactorUpTo512AndPastThirtyTwoPressesThePause)
{
    empezar();
    // The fixture course is raced in seconds at the top factors: held, the race stays under way.
    correr = false;
    EXPECT_EQ(texto(CPanelTiempo::kFactor), "x1");
    const char* const esperados[] = {"x2", "x4", "x8", "x16", "x32", "x64", "x128", "x256", "x512", "x512"};
    int pulsaciones = 0;
    for (const char* esperado : esperados) {
        pulsar(CPanelTiempo::kDoblarVelocidad);
        ++pulsaciones;
        EXPECT_EQ(texto(CPanelTiempo::kFactor), esperado) << pulsaciones;
        // Fast mode from 64 on: the switch pressed, the stage panel shown, the scene frozen.
        const bool rapido = pulsaciones >= 6;
        EXPECT_EQ(pausaPulsada(), rapido) << pulsaciones;
        EXPECT_EQ(mostrado(CPanelEtapa::kGrupo), rapido) << pulsaciones;
        EXPECT_EQ(sesion->getPausada(), rapido) << pulsaciones;
    }
    EXPECT_EQ(sesion->getFactorTiempo(), 512);
    // Back to normal speed undoes both.
    pulsar(CPanelTiempo::kVelocidadNormal);
    EXPECT_EQ(texto(CPanelTiempo::kFactor), "x1");
    EXPECT_FALSE(pausaPulsada());
    EXPECT_FALSE(mostrado(CPanelEtapa::kGrupo));
    EXPECT_FALSE(sesion->getPausada());
}

TEST_F(InterfazCarreraTest, NormalSpeedChangesNothingAtOneAndGoesBackToOneFromEight)
{
    empezar();
    pulsar(CPanelTiempo::kVelocidadNormal);
    EXPECT_EQ(sesion->getFactorTiempo(), 1);
    EXPECT_EQ(texto(CPanelTiempo::kFactor), "x1");
    for (int i = 0; i < 3; ++i)
        pulsar(CPanelTiempo::kDoblarVelocidad);
    ASSERT_EQ(texto(CPanelTiempo::kFactor), "x8");
    pulsar(CPanelTiempo::kVelocidadNormal);
    EXPECT_EQ(sesion->getFactorTiempo(), 1);
    EXPECT_EQ(texto(CPanelTiempo::kFactor), "x1");
    EXPECT_FALSE(pausaPulsada());
}

TEST_F(InterfazCarreraTest, ThePauseSwitchByHandShowsTheStagePanelAndKeepsTheFactor)
{
    empezar();
    pulsar(CPanelTiempo::kDoblarVelocidad);
    for (bool pausa : {true, false, true, false}) {
        pulsar(CPanelTiempo::kPausa);
        EXPECT_EQ(pausaPulsada(), pausa);
        EXPECT_EQ(sesion->getPausada(), pausa);
        EXPECT_EQ(mostrado(CPanelEtapa::kGrupo), pausa);
        EXPECT_EQ(sesion->getFactorTiempo(), 2);
        EXPECT_EQ(texto(CPanelTiempo::kFactor), "x2");
    }
}

// Hours, minutes and seconds of the race clock; the hours take a second digit past nine.
TEST_F(InterfazCarreraTest, TheClockShowsTheRaceTime)
{
    empezar();
    EXPECT_EQ(texto(CPanelTiempo::kReloj), "0:00:00");
    const struct {
        int hastaMs;
        const char* reloj;
    } casos[] = {{59999, "0:00:59"}, {61000, "0:01:01"}, {3600000, "1:00:00"}, {36000000 + 59 * 60000, "10:59:00"}};
    for (const auto& c : casos) {
        motorIA().update(static_cast<unsigned>(c.hastaMs - motorIA().getTiempoTotal()));
        hud().getPanelTiempo()->dibujar();
        EXPECT_EQ(texto(CPanelTiempo::kReloj), c.reloj) << c.hastaMs;
    }
}

// Each key twice brings its panel back as it was: the orders and information panels start shown, the debug panel
// hidden; Esc quits the race.
TEST_F(InterfazCarreraTest, EachKeyTwiceRestoresItsPanelAndEscQuits)
{
    empezar();
    const struct {
        int tecla;
        int grupo;
        bool alEmpezar;
    } casos[] = {{0x31, CPanelEquipo::kGrupo, true}, {0x32, CPanelInformacion::kGrupo, true},
        {0x33, CPanelDepuracion::kGrupoControles, false}};
    // Each panel's group, standing in where the definition script has none yet.
    for (int grupo : {CPanelEquipo::kGrupo, CPanelInformacion::kGrupo})
        if (CGestorControles::instancia()->buscarGrupo(grupo) == nullptr) {
            ASSERT_TRUE(CGestorControles::instancia()->crearGrupoConId(grupo, 0));
            CGestorControles::instancia()->mostrarGrupo(grupo);
        }
    for (const auto& c : casos) {
        EXPECT_EQ(mostrado(c.grupo), c.alEmpezar) << c.tecla;
        tecla(c.tecla);
        EXPECT_EQ(mostrado(c.grupo), !c.alEmpezar) << c.tecla;
        tecla(c.tecla);
        EXPECT_EQ(mostrado(c.grupo), c.alEmpezar) << c.tecla;
    }
    EXPECT_FALSE(sesion->getTerminada());
    tecla(plataforma::VK_ESCAPE);
    EXPECT_TRUE(sesion->getTerminada());
    EXPECT_TRUE(sesion->getAbortada());
}

TEST_F(InterfazCarreraTest, TheHudStartsOnTheStartCheckpointWithNoRiderShown)
{
    std::filesystem::remove(tmp / CInterfazCarrera::kRutaEventos);
    empezar();
    EXPECT_EQ(hud().getModoSeguimiento(), SEGUIR_META);
    EXPECT_EQ(hud().getCiclistaMostrado(), -1);
    EXPECT_EQ(seleccion().getMetaSeleccionada(), 0);
    ASSERT_NE(sujeto(), nullptr);
    EXPECT_EQ(sujeto()->getTipo(), kControladorMeta);
    EXPECT_EQ(sujeto()->getValor(), 0);
    // The player's team is the first whose flag is set.
    ASSERT_GE(hud().getEquipoJugador(), 0);
    EXPECT_TRUE(estado().getEquipo(hud().getEquipoJugador())->esJugador);
    EXPECT_EQ(hud().getPanelEquipo()->getEquipoJugador(), hud().getEquipoJugador());
    // Two checkpoints on the course, one entry each.
    EXPECT_EQ(hud().numEtiquetas(), 2);
    // No event list: the player is there, empty, and refuses every request.
    ASSERT_NE(hud().getEventos(), nullptr);
    EXPECT_FALSE(hud().getEventos()->getCargado());
    EXPECT_EQ(hud().getEventos()->reproducir(0, CEventosSonido::kAhora), CEventosSonido::kRechazado);
    ASSERT_NE(hud().getMusica(), nullptr);
}

TEST_F(InterfazCarreraTest, TheHudReadsTheInstalledSoundEvents)
{
    empezar();
    ASSERT_NE(hud().getEventos(), nullptr);
    EXPECT_TRUE(hud().getEventos()->getCargado());
    EXPECT_EQ(hud().getEventos()->getNumEventos(), 109);
}

// The followed group is held by its identity: a split behind it moves it to a higher index and a merge elsewhere
// back, and the follow moves with it; once it is merged away the follow takes its neighbour.
TEST_F(InterfazCarreraTest, TheFollowedGroupKeepsItsGroupAcrossRenumbering)
{
    empezar();
    for (int i = 0; i < 100; ++i)
        sesion->update(100);
    ASSERT_EQ(grupos().numGrupos(), 1);
    CGrupo* seguido = grupos().getGrupo(0);
    hud().setModoSeguimiento(SEGUIR_GRUPO);
    EXPECT_EQ(hud().grupoSeguido(), 0);
    EXPECT_EQ(sujeto()->getTipo(), kControladorGrupo);
    EXPECT_EQ(sujeto()->getValor(), 0);
    EXPECT_EQ(hud().grupoSeguido(), 0);

    // Two groups come off behind it: the list is numbered from the back and the followed one is now 2.
    CGrupo* ultimo = grupos().crearGrupo(0, 0, 30.0f, 20);
    CGrupo* penultimo = grupos().crearGrupo(0, 30, 30.0f, 20);
    ASSERT_EQ(grupos().numGrupos(), 3);
    ASSERT_EQ(seguido->numero, 2);
    EXPECT_EQ(hud().grupoSeguido(), 2);
    EXPECT_EQ(seleccion().getGrupo(), 2);
    EXPECT_EQ(sujeto()->getValor(), 2);
    // The two behind merge: it is 1.
    ASSERT_TRUE(grupos().fusionarGrupos(ultimo, penultimo, FUS_ALCANZAR));
    ASSERT_EQ(seguido->numero, 1);
    EXPECT_EQ(hud().grupoSeguido(), 1);
    EXPECT_EQ(seleccion().getGrupo(), 1);
    EXPECT_EQ(sujeto()->getValor(), 1);
    // The group behind catches it: it is gone, and the group before it in the list is followed.
    ASSERT_TRUE(grupos().fusionarGrupos(ultimo, seguido, FUS_ALCANZAR));
    ASSERT_EQ(grupos().numGrupos(), 1);
    EXPECT_EQ(hud().grupoSeguido(), 0);
    EXPECT_EQ(seleccion().getGrupo(), 0);
    EXPECT_EQ(sujeto()->getValor(), 0);
    // The player's pick past the end or below 0 is brought inside the list.
    for (const auto& [pedido, esperado] : {std::pair{5, 0}, std::pair{-3, 0}}) {
        seleccion().setGrupo(pedido);
        EXPECT_EQ(hud().grupoSeguido(), esperado) << pedido;
        EXPECT_EQ(seleccion().getGrupo(), esperado) << pedido;
    }
}

// Every rider still racing stands past the start line (worked from the riders' road places and the course's first
// checkpoint, point by point along the road).
bool todosPasadaSalida()
{
    const EntornoCamaras& e = entornoCamaras();
    const TMetaRecorrido& salida = e.recorrido->getMetas().front();
    int racing = 0;
    for (int i = 0; i < e.carrera->numCiclistas(); ++i) {
        if (!e.carrera->ciclistaEnCarrera(i))
            continue;
        ++racing;
        const PosicionCarretera p = e.carrera->posicionCiclista(i);
        if (p.segmento < salida.segmento || (p.segmento == salida.segmento && p.punto <= salida.punto))
            return false;
    }
    return racing > 0;
}

// With nothing chosen the race opens on the start and stays there while a rider is still at or behind the line;
// then the cameras follow the head of the race (the last group of the list, which runs from the back) and keep to
// the head as another group takes it, until the player chooses something. A choice made at the start is kept.
TEST_F(InterfazCarreraTest, WithNothingChosenTheCamerasLeaveTheStartForTheHeadOfTheRace)
{
    for (const bool eligeAntes : {false, true}) {
        SCOPED_TRACE(eligeAntes ? "a checkpoint chosen at the start" : "nothing chosen");
        empezar();
        if (eligeAntes)
            hud().elegirMeta(1);
        EXPECT_FALSE(todosPasadaSalida()) << "the riders start past the line";
        int frames = 0;
        for (; frames < 5000 && !todosPasadaSalida(); ++frames) {
            EXPECT_EQ(sujeto()->getTipo(), kControladorMeta) << frames;
            EXPECT_EQ(sujeto()->getValor(), eligeAntes ? 1 : 0) << frames;
            frame();
        }
        ASSERT_TRUE(todosPasadaSalida());
        frame();
        if (eligeAntes) {
            frame(25);
            EXPECT_EQ(hud().getModoSeguimiento(), SEGUIR_META);
            EXPECT_EQ(sujeto()->getTipo(), kControladorMeta);
            EXPECT_EQ(sujeto()->getValor(), 1);
            sesion->finalizar();
            continue;
        }
        const int n = grupos().numGrupos();
        ASSERT_GE(n, 1);
        EXPECT_EQ(hud().getModoSeguimiento(), SEGUIR_GRUPO);
        EXPECT_EQ(sujeto()->getTipo(), kControladorGrupo);
        EXPECT_EQ(sujeto()->getValor(), n - 1);
        EXPECT_EQ(hud().grupoSeguido(), n - 1);

        // A group up the road takes the head: it is followed; one behind changes nothing.
        const CGrupo* cabeza = grupos().getGrupo(n - 1);
        const CGrupo* delante = grupos().crearGrupo(cabeza->POS.segmento, cabeza->POS.desplazamiento + 100, 30.0f, 20);
        ASSERT_EQ(delante->numero, n);
        hud().seguirCabeza();
        EXPECT_EQ(hud().grupoSeguido(), n);
        EXPECT_EQ(sujeto()->getValor(), n);
        grupos().crearGrupo(0, 0, 30.0f, 20);
        hud().seguirCabeza();
        EXPECT_EQ(hud().grupoSeguido(), n + 1);
        EXPECT_EQ(sujeto()->getValor(), n + 1);
        EXPECT_FALSE(hud().getEleccionJugador());

        // The player picks a group behind: the head is no longer followed.
        seleccion().setGrupo(n);
        hud().seguirCabeza();
        EXPECT_TRUE(hud().getEleccionJugador());
        EXPECT_EQ(hud().grupoSeguido(), n);
        EXPECT_EQ(sujeto()->getValor(), n);
        sesion->finalizar();
    }
}

// A pick while an order waits gives the shown rider the order with the pick as its target: help for a team-mate,
// watch for a rival; the shown rider stays the one who got it.
TEST_F(InterfazCarreraTest, APickWhileAnOrderWaitsGivesItToTheShownRider)
{
    empezar();
    const std::vector<int> propios = ciclistas(true), rivales = ciclistas(false);
    ASSERT_GE(propios.size(), 2u);
    ASSERT_FALSE(rivales.empty());
    const struct {
        int objetivo;
        int orden;
    } casos[] = {{propios[1], 4}, {rivales[0], 3}};
    for (const auto& c : casos) {
        const int p = propios[0];
        seleccion().seleccionar(p);
        EXPECT_EQ(hud().actualizarSeleccion(), p);
        EXPECT_EQ(hud().getModoSeguimiento(), SEGUIR_CICLISTA);
        EXPECT_EQ(sujeto()->getTipo(), kControladorCiclista);
        EXPECT_EQ(sujeto()->getValor(), p);
        hud().setOrdenPendiente(true);
        seleccion().seleccionar(c.objetivo);
        EXPECT_EQ(hud().actualizarSeleccion(), p) << c.objetivo;
        EXPECT_FALSE(hud().getOrdenPendiente());
        EXPECT_EQ(seleccion().getSeleccion(), std::vector<int>{p});
        const CORDEN& orden = estado().getCiclista(p)->cerebro.getOrden();
        EXPECT_EQ(orden.tipo, c.orden) << c.objetivo;
        EXPECT_EQ(orden.a, c.objetivo);
        // The next frame keeps him.
        EXPECT_EQ(hud().actualizarSeleccion(), p);
        EXPECT_EQ(sujeto()->getValor(), p);
    }
    // Without an order waiting a pick from a list just shows that rider.
    EXPECT_EQ(hud().elegirCiclista(rivales[0]), rivales[0]);
    EXPECT_EQ(sujeto()->getValor(), rivales[0]);
    EXPECT_EQ(hud().elegirCiclista(-1), -1);
    EXPECT_EQ(seleccion().numSeleccionados(), 0);
}

// A followed rider who leaves every group (arrived or out) hands the view on: to the selection's group when it has
// riders, else to another group, or to the last checkpoint when no group is left.
TEST_F(InterfazCarreraTest, ARiderWhoLeavesEveryGroupHandsTheViewOn)
{
    struct Caso {
        const char* nombre;
        int gruposExtra;   // empty groups up the road, ahead of the riders' one (index 0)
        int grupoElegido;  // the selection's group when he leaves
        bool sinGrupos;    // every group gone
        int modo;
        int valor;
    };
    const Caso casos[] = {
        {"his group still has riders", 0, 0, false, SEGUIR_GRUPO, 0},
        {"an empty group chosen: the one after it", 2, 1, false, SEGUIR_GRUPO, 2},
        {"an empty last group chosen: the first", 2, 2, false, SEGUIR_GRUPO, 0},
        {"a group past the end: the last", 2, 7, false, SEGUIR_GRUPO, 2},
        {"no group left: the finish", 0, 0, true, SEGUIR_META, 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        empezar();
        const int p = ciclistas(true)[0];
        CCiclista* ciclista = estado().getCiclista(p);
        CGrupo* suyo = ciclista->grupo;
        ASSERT_NE(suyo, nullptr);
        seleccion().seleccionar(p);
        ASSERT_EQ(hud().actualizarSeleccion(), p);
        ASSERT_EQ(hud().getModoSeguimiento(), SEGUIR_CICLISTA);
        for (int i = 0; i < c.gruposExtra; ++i)
            ASSERT_EQ(grupos().crearGrupo(0, 1000 + 200 * i, 30.0f, 20)->numero, i + 1);
        ASSERT_EQ(hud().actualizarSeleccion(), p);
        seleccion().setGrupo(c.grupoElegido);
        // He arrives: out of his group.
        suyo->quitarCiclista(ciclista);
        ciclista->grupo = nullptr;
        // Everyone else arrives too, and the emptied groups go.
        if (c.sinGrupos)
            while (grupos().numGrupos() > 0) {
                CGrupo* g = grupos().getGrupo(0);
                while (!g->miembros.empty()) {
                    CCiclista* otro = g->miembros.back();
                    g->quitarCiclista(otro);
                    otro->grupo = nullptr;
                }
                grupos().eliminarGrupo(g);
            }
        EXPECT_EQ(hud().actualizarSeleccion(), -1);
        EXPECT_EQ(hud().getCiclistaMostrado(), -1);
        EXPECT_EQ(seleccion().numSeleccionados(), 0);
        EXPECT_EQ(hud().getModoSeguimiento(), c.modo);
        ASSERT_NE(sujeto(), nullptr);
        EXPECT_EQ(sujeto()->getTipo(), c.modo == SEGUIR_GRUPO ? kControladorGrupo : kControladorMeta);
        EXPECT_EQ(sujeto()->getValor(), c.valor);
        if (!c.sinGrupos) {
            suyo->miembros.push_back(ciclista);
            ciclista->grupo = suyo;
        }
        sesion->finalizar();
    }
}

// The checkpoint label table.
class ContextoEtiquetas : public CContextoPrueba {
public:
    struct Tramo {
        int tipo;
        std::string nombre;
        int fin;
    };
    ContextoEtiquetas() : CContextoPrueba(contextoDosEquipos(1)) {}
    const std::string& getOrigen() const override { return origen; }
    int getLongitudEtapa() const override { return longitud; }
    int numTramos() const override { return static_cast<int>(tramos.size()); }
    const std::string& getNombreTramo(int t) const override { return tramos[std::size_t(t)].nombre; }
    int getTipoTramo(int t) const override { return tramos[std::size_t(t)].tipo; }
    bool getKilometrosTramo(int t, int* inicio, int* fin) const override
    {
        *inicio = t > 0 ? tramos[std::size_t(t - 1)].fin : 0;
        *fin = tramos[std::size_t(t)].fin;
        return true;
    }
    int numAvituallamientos() const override { return static_cast<int>(avituallamientos.size()); }
    int getAvituallamiento(int i) const override { return avituallamientos[std::size_t(i)]; }
    int numCronos() const override { return static_cast<int>(cronos.size()); }
    int getCrono(int i) const override { return cronos[std::size_t(i)]; }

    std::string origen = "Vilanova";
    int longitud = 150000;
    std::vector<Tramo> tramos;
    std::vector<int> avituallamientos;
    std::vector<int> cronos;
};

struct FilaEtiqueta {
    std::string nombre;
    std::string etiqueta; // "" for none
    float distancia;
    bool operator==(const FilaEtiqueta&) const = default;
};
std::ostream& operator<<(std::ostream& o, const FilaEtiqueta& f)
{
    return o << "{" << f.nombre << ", " << f.etiqueta << ", " << f.distancia << "}";
}

std::vector<FilaEtiqueta> tablaEtiquetas(const std::vector<int>& tipos, const ContextoEtiquetas& contexto)
{
    std::vector<TMetaRecorrido> metas;
    for (int t : tipos)
        metas.push_back(TMetaRecorrido{t, 0, 0, 0, 0});
    const char* const textos[CInterfazCarrera::NUM_ETIQUETAS] = {"SALi", "PRTE", "PRT1", "PRT2", "PRT3", "PRT4",
        "MVOL", "M1km", "M5km", "M10k", "M20k", "PCRn", "AVIT", "META"};
    std::vector<FilaEtiqueta> filas;
    for (const TEtiquetaMeta& e : CInterfazCarrera::construirEtiquetas(metas, contexto, textos))
        filas.push_back({e.nombre, e.etiqueta != nullptr ? e.etiqueta : "", e.distancia});
    return filas;
}

TEST(InterfazCarreraEtiquetas, TheWalkNamesEachCheckpointFromTheRouteEventsAndTheContextsLists)
{
    ContextoEtiquetas c;
    c.tramos = {{EV_PRT2, "Coll de Lilla", 40000}, {EV_NULL, "(none)", 60000}, {EV_MVOL, "Reus", 90000},
        {EV_MFIN, "Montblanc", 150000}};
    c.avituallamientos = {70000};
    c.cronos = {30000, 80000};
    const std::vector<FilaEtiqueta> tabla = tablaEtiquetas({SALIDA, PUNTO_DE_CRONOMETRAJE, PUERTO_DE_SEGUNDA, NULO,
        AVITUALLAMIENTO, PUNTO_DE_CRONOMETRAJE, SPRINT_ESPECIAL, AVITUALLAMIENTO, KILOMETROS_20, KILOMETROS_10,
        KILOMETROS_5, KILOMETRO_1, LLEGADA}, c);
    const std::vector<FilaEtiqueta> esperada = {
        {"Vilanova", "SALi", 0.0f},
        {"", "PCRn", 30000.0f},
        {"Coll de Lilla", "PRT2", 40000.0f},
        {"", "", 0.0f},          // none
        {"", "AVIT", 70000.0f},
        {"", "PCRn", 80000.0f},
        {"Reus", "MVOL", 90000.0f}, // the route event of kind none is passed over
        {"", "", 0.0f},          // a feed zone past the context's list
        {"", "M20k", 130000.0f},
        {"", "M10k", 140000.0f},
        {"", "M5km", 145000.0f},
        {"", "M1km", 149000.0f},
        {"Montblanc", "META", 150000.0f},
    };
    EXPECT_EQ(tabla, esperada);
}

TEST(InterfazCarreraEtiquetas, TheWalkStopsWhenTheRouteEventsRunOut)
{
    ContextoEtiquetas c;
    // One climb for a course with two, and a route event's kind not held against the checkpoint's.
    c.tramos = {{EV_PRT4, "Alt de Prades", 50000}};
    EXPECT_EQ(tablaEtiquetas({SALIDA, PUERTO_CATEGORIA_ESPECIAL, PUERTO_DE_PRIMERA, KILOMETRO_1, LLEGADA}, c),
        (std::vector<FilaEtiqueta>{{"Vilanova", "SALi", 0.0f}, {"Alt de Prades", "PRTE", 50000.0f},
            {"", "", 0.0f}, {"", "", 0.0f}, {"", "", 0.0f}}));
    // With no route event at all nothing is named, not even the start.
    c.tramos.clear();
    EXPECT_EQ(tablaEtiquetas({SALIDA, LLEGADA}, c), (std::vector<FilaEtiqueta>{{"", "", 0.0f}, {"", "", 0.0f}}));
}

TEST(InterfazCarreraEtiquetas, TheInstalledTextsNameEveryLabel)
{
    ASSERT_TRUE(CTablaTextos::cargar(RODALIA_INSTALL_DIR "/Strings.txt"));
    for (const char* codigo : CInterfazCarrera::kCodigosEtiquetas)
        EXPECT_STRNE(CTablaTextos::getTexto(codigoTexto(codigo)), "?") << codigo;
    CTablaTextos::liberar();
}

} // namespace
