// Rider actions, orders and reactions in a running race.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "carpeta_temporal.h"
#include "carrera_prueba.h"
#include "core/informe_error.h"
#include "fixtures_ia.h"
#include "race_ai/decisions/accion_atacar.h"
#include "race_ai/decisions/accion_retrasarse.h"
#include "race_ai/decisions/accion_seguir.h"
#include "race_ai/decisions/accion_sprint.h"
#include "race_ai/spine/bus_eventos_ia.h"
#include "race_ai/riders/ciclista.h"
#include "race_ai/formations/comp_manager.h"
#include "race_ai/decisions/corden.h"
#include "race_ai/spine/estado_carrera.h"
#include "race_ai/formations/gcomp.h"
#include "race_ai/formations/icomp_peloton.h"
#include "race_ai/formations/gcomp_peloton.h"
#include "race_ai/road/group_manager.h"
#include "race_ai/road/grupo.h"
#include "race_ai/road/tabla_velocidades.h"
#include "race_ai/decisions/listas_acciones.h"
#include "race_ai/decisions/maniobras.h"
#include "race_ai/commentary/mensajeria.h"
#include "race_ai/spine/motor_ia.h"
#include "race_ai/spine/tipos_carrera.h"

namespace {
class EscuchaEventos : public CEscuchaEventosIA {
public:
    explicit EscuchaEventos(int tipo) { busEventosIA().suscribirTipo(this, tipo); }
    ~EscuchaEventos() override { busEventosIA().desuscribir(this); }
    void procesarEvento(const PEventoIA& e) override { eventos.push_back(e); }
    std::vector<PEventoIA> eventos;
};

// A race of `porEquipo` riders in each of two teams, started as one bunch; rider 0 rides for the player.
class DecisionesTest : public CarreraPruebaTest {
protected:
    // The finish far away, so that no team starts a sprint while a test runs.
    DecisionesTest() : CarreraPruebaTest(CRecorridoPrueba(std::vector<int>(20, 1000), {{SALIDA, 20}, {LLEGADA, 19900}})) {}
    void arrancar(int porEquipo, const std::map<std::string, std::string>& cambios = {}) {
        arrancarCarrera(porEquipo, cambios);
        if (HasFatalFailure()) return;
        ASSERT_NE(ciclista(0)->grupo, nullptr);
        // Riders without role rules, which would otherwise replace the orders under test.
        if (sinReglas)
            for (int i = 0; i < estado().numCiclistas(); ++i) ciclista(i)->setRol(R_NULO);
    }
    CCiclista* ciclista(int n) { return estado().getCiclista(n); }
    // The first rider riding in a bunch's body, or null.
    CCiclista* primeroDelCuerpo() {
        for (int n = 0; n < estado().numCiclistas(); ++n)
            if (tipoComportamiento(ciclista(n)) == CP_PELOTON && estadoIndividual(ciclista(n)) == PL_CUERPO)
                return ciclista(n);
        return nullptr;
    }
    CListasAcciones& listas() { return *estado().getListas(); }
    int publicados(int tipo) {
        const auto& p = estado().getMensajeria()->publicados;
        return static_cast<int>(std::count_if(p.begin(), p.end(), [&](const auto& m) { return m.tipo == tipo; }));
    }
    // A second group on the road, with rider n moved into it.
    CGrupo* aOtroGrupo(int n) {
        CGrupo* g = estado().getGroupManager().crearGrupo(1, 10, 40.0f, 40);
        CCiclista* c = ciclista(n);
        c->grupo->quitarCiclista(c);
        EXPECT_TRUE(g->agregarCiclista(c, 6, 5, estado().getTick()));
        return g;
    }

    bool sinReglas = true;
};

CORDEN orden(int tipo, int a = 0, int b = 0) {
    CORDEN o;
    o.tipo = tipo;
    o.a = a;
    o.b = b;
    return o;
}
}  // namespace

TEST_F(DecisionesTest, DosAtacantesCompartenPizarraYSalenJuntos) {
    arrancar(1);  // a group of two riders
    EscuchaEventos ataques(ATAQUE);
    CCiclista* a = ciclista(0);
    CCiclista* b = ciclista(1);
    a->cerebro.setAccion(std::make_unique<CAccionAtacar>(a));
    PIZARRA* p = listas().buscar(PIZARRA_ATAQUE, a->grupo->id);
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(p->haComenzado());  // waits for the other rider
    EXPECT_EQ(tipoComportamiento(a), CP_PELOTON);

    b->cerebro.setAccion(std::make_unique<CAccionAtacar>(b));
    EXPECT_EQ(listas().numPizarras(PIZARRA_ATAQUE), 1);
    ASSERT_EQ(p->miembros.size(), 2u);
    EXPECT_TRUE(p->haComenzado());  // both joined: started for both at once
    EXPECT_EQ(p->comienzo, estado().getTick());
    EXPECT_EQ(p->espera, CAccionAtacar::ajustes().tiempoEsperaA);
    for (CCiclista* c : {a, b}) {
        EXPECT_EQ(tipoComportamiento(c), CP_ATACAR);
        EXPECT_EQ(c->getEstadoFisico().esfuerzoObjetivo, CAccionAtacar::ajustes().esfuerzoObjetivo);
    }
    EXPECT_EQ(a->cerebro.getComportamiento()->comportamiento, b->cerebro.getComportamiento()->comportamiento);
    ASSERT_EQ(ataques.eventos.size(), 1u);
    EXPECT_EQ(static_cast<const CEventoComportamiento&>(*ataques.eventos[0]).comportamiento,
              a->cerebro.getComportamiento()->comportamiento);

    std::string t;
    a->cerebro.getAccion()->toString(t);
    EXPECT_EQ(t, "ACTION ATTACK: BOARD 1 WAITING 0 DONE 0\nBOARD: GRP " +
                     std::to_string(a->grupo->id) + " N_MBS 2 MADE 0 START 0 WAIT " +
                     std::to_string(CAccionAtacar::ajustes().tiempoEsperaA) + "\n");

    // Members leave as their actions go; the last one takes the blackboard with it.
    a->cerebro.setAccion(nullptr);
    EXPECT_EQ(tipoComportamiento(a), CP_ESCAPADOS);  // terminated: the PELOTON went with its last rider
    EXPECT_EQ(p->miembros.size(), 1u);
    b->cerebro.setAccion(nullptr);
    EXPECT_EQ(listas().numPizarras(PIZARRA_ATAQUE), 0);
}

TEST_F(DecisionesTest, AtaqueEsperaYQuienLlegaTardeEntraDirecto) {
    arrancar(3);
    CCiclista* a = ciclista(0);
    a->cerebro.setAccion(std::make_unique<CAccionAtacar>(a));
    const PIZARRA* p = listas().buscar(PIZARRA_ATAQUE, a->grupo->id);
    ASSERT_NE(p, nullptr);
    const int espera = CAccionAtacar::ajustes().tiempoEsperaC;
    const int creado = p->creado;
    while (estado().getTick() <= creado + espera) {
        ASSERT_EQ(listas().buscar(PIZARRA_ATAQUE, a->grupo->id), p);
        a->cerebro.getAccion()->tick();
        EXPECT_FALSE(p->haComenzado());
        estado().update();
    }
    a->cerebro.getAccion()->tick();
    ASSERT_TRUE(p->haComenzado());
    EXPECT_EQ(tipoComportamiento(a), CP_ATACAR);
    EXPECT_EQ(tipoComportamiento(ciclista(1)), CP_PELOTON);

    CCiclista* tarde = ciclista(4);
    tarde->cerebro.setAccion(std::make_unique<CAccionAtacar>(tarde));
    EXPECT_EQ(tipoComportamiento(tarde), CP_ATACAR);
    EXPECT_EQ(tarde->getEstadoFisico().esfuerzoObjetivo, CAccionAtacar::ajustes().esfuerzoObjetivo);
    EXPECT_EQ(p->miembros.size(), 2u);
}

TEST_F(DecisionesTest, AtaqueQueSeEscapaTieneExitoYElCansadoLoDeja) {
    arrancar(1);
    CCiclista* a = ciclista(0);
    CCiclista* b = ciclista(1);
    a->cerebro.setAccion(std::make_unique<CAccionAtacar>(a));
    b->cerebro.setAccion(std::make_unique<CAccionAtacar>(b));
    // Too tired to stay in it: back in the bunch, off the blackboard.
    b->getEstadoFisico().cansancio = b->getEstadoFisico().energia * 0.9f;
    b->cerebro.getAccion()->tick();
    EXPECT_TRUE(b->cerebro.getAccion()->finalizada);
    EXPECT_FALSE(b->cerebro.getAccion()->exito);
    EXPECT_EQ(tipoComportamiento(b), CP_ESCAPADOS);  // the group's PELOTON went when both attacked
    EXPECT_EQ(listas().buscar(PIZARRA_ATAQUE, a->grupo->id)->miembros.size(), 1u);

    // An ATAQUE split with the rider in the front part: the attack got away.
    // Handed to the action alone: a made-up split would upset the competition manager's lists.
    CGrupo* delante = aOtroGrupo(0);
    static_cast<CAccionAtacar*>(a->cerebro.getAccion())
        ->procesarEvento(std::make_shared<CEventoSeparacion>(SEP_ATAQUE, b->grupo, delante));
    EXPECT_TRUE(a->cerebro.getAccion()->finalizada);
    EXPECT_TRUE(a->cerebro.getAccion()->exito);
    EXPECT_EQ(listas().numPizarras(PIZARRA_ATAQUE), 0);

    CRegistroErrores registro;
    static_cast<CAccionAtacar*>(a->cerebro.getAccion())
        ->procesarEvento(std::make_shared<CEventoGrupo>(CREACION_GRUPOS, b->grupo));
    EXPECT_TRUE(registro.contiene("EVENTO NO ESPERADO RECIBIDO EN UNA ACCION ATACAR"));
}

TEST_F(DecisionesTest, RetrasarsePorPizarraYEventoDeDescuelgue) {
    arrancar(1);
    EscuchaEventos descuelgues(DESCUELGUE);
    CCiclista* a = ciclista(0);
    CCiclista* b = ciclista(1);
    a->cerebro.setAccion(std::make_unique<CAccionRetrasarse>(a, 10, 3072));
    b->cerebro.getReacciones().activa = true;  // a busy rider is not waited for
    a->cerebro.getAccion()->tick();
    const PIZARRA* p = listas().buscar(PIZARRA_RETRASO, a->grupo->id);
    ASSERT_NE(p, nullptr);
    // Joined while b was free: the move waits for its time; b going busy does not start it by itself.
    const int inicio = p->creado;
    while (!p->haComenzado() && estado().getTick() < inicio + 20) {
        estado().update();
        a->cerebro.getAccion()->tick();
    }
    EXPECT_EQ(p->comienzo, inicio + 11);
    EXPECT_EQ(tipoComportamiento(a), CP_RETRASARSE);
    EXPECT_EQ(a->getEstadoFisico().esfuerzoObjetivo, CAccionRetrasarse::ESFUERZO);
    EXPECT_EQ(descuelgues.eventos.size(), 1u);
    std::string t;
    a->cerebro.getAccion()->toString(t);
    EXPECT_EQ(t, "ACTION DROP BACK: BOARD 1 WAITING 0 DONE 0\nBOARD: GRP " +
                     std::to_string(a->grupo->id) + " N_MBS 1 MADE " + std::to_string(inicio) + " START " +
                     std::to_string(inicio + 11) + "\n");

    // The group split with the rider behind: it got away at the back.
    CGrupo* delante = aOtroGrupo(1);
    static_cast<CAccionRetrasarse*>(a->cerebro.getAccion())
        ->procesarEvento(std::make_shared<CEventoSeparacion>(SEP_DESCOLGARSE, a->grupo, delante));
    EXPECT_TRUE(a->cerebro.getAccion()->finalizada);
    EXPECT_TRUE(a->cerebro.getAccion()->exito);
}

TEST_F(DecisionesTest, SeguirTerminaAlCambiarDeGrupo) {
    arrancar(2);
    CCiclista* a = ciclista(0);
    CCiclista* objetivo = ciclista(3);
    a->cerebro.setAccion(std::make_unique<CAccionSeguir>(a, objetivo, 0));
    // Both in the bunch's PELOTON: no own behaviour needed.
    a->cerebro.getAccion()->tick();
    EXPECT_FALSE(a->cerebro.getAccion()->finalizada);
    EXPECT_EQ(tipoComportamiento(a), CP_PELOTON);
    // The target in another behaviour: the rider goes into SEGUIR A.
    ponerEnComportamiento(objetivo, CP_ESCAPADOS);
    a->cerebro.getAccion()->tick();
    EXPECT_EQ(tipoComportamiento(a), CP_SEGUIR_A);
    std::string t;
    a->cerebro.getAccion()->toString(t);
    EXPECT_EQ(t, "ACTION FOLLOW: RIDER 3 DISTANCE 0.000000");

    aOtroGrupo(3);
    a->cerebro.getAccion()->tick();
    EXPECT_TRUE(a->cerebro.getAccion()->finalizada);
    EXPECT_FALSE(a->cerebro.getAccion()->exito);
    EXPECT_EQ(tipoComportamiento(a), CP_PELOTON);

    // Near enough ends it too, successfully.
    CCiclista* b = ciclista(1);
    b->cerebro.setAccion(std::make_unique<CAccionSeguir>(b, ciclista(2), 10000));
    b->cerebro.getAccion()->tick();
    EXPECT_TRUE(b->cerebro.getAccion()->finalizada);
    EXPECT_TRUE(b->cerebro.getAccion()->exito);
}

TEST_F(DecisionesTest, SprintComoReaccion) {
    arrancar(2);
    CCiclista* a = ciclista(0);
    CMarcoSprint marco;
    a->cerebro.getReacciones().sprint(marco, SPRINT_SPRINTER);
    EXPECT_TRUE(a->cerebro.getReacciones().activa);
    auto* accion = dynamic_cast<CAccionSprint*>(a->cerebro.getAccion());
    ASSERT_NE(accion, nullptr);
    accion->tick();
    EXPECT_EQ(tipoComportamiento(a), CP_SPRINT);  // near the head: into the group's sprint
    std::string t;
    accion->toString(t);
    EXPECT_EQ(t, "ACTION SPRINT: ROLE SPRINTER DONE 0\n");

    // A split of other groups leaves it running; one of its own group ends it.
    CGrupo* otro = aOtroGrupo(3);
    CGrupo* tercero = estado().getGroupManager().crearGrupo(2, 10, 40.0f, 40);
    CReacciones& r = a->cerebro.getReacciones();
    r.procesarEvento(std::make_shared<CEventoSeparacion>(SEP_OTRO, otro, tercero));
    EXPECT_EQ(r.tipo, REACCION_SPRINT);
    EXPECT_EQ(a->cerebro.getAccion(), accion);
    r.procesarEvento(std::make_shared<CEventoFusion>(FUS_GRUPOS, FUS_OTRO, a->grupo, otro));
    EXPECT_FALSE(a->cerebro.getReacciones().activa);
    EXPECT_EQ(a->cerebro.getAccion(), nullptr);
    EXPECT_EQ(tipoComportamiento(a), CP_PELOTON);  // terminated: back into the group's first formation
}

TEST_F(DecisionesTest, ReaccionDeCorte) {
    arrancar(2);
    CCiclista* a = ciclista(0);
    CReacciones& r = a->cerebro.getReacciones();
    r.unirseACorte(12);
    EXPECT_TRUE(r.activa);
    EXPECT_EQ(r.filaCorte, 12);
    r.tick();
    EXPECT_EQ(tipoComportamiento(a), CP_CORTE);
    r.unirseACorte(30);  // busy: refused
    EXPECT_EQ(r.filaCorte, 12);

    CGrupo* otro = aOtroGrupo(3);
    CGrupo* tercero = estado().getGroupManager().crearGrupo(2, 10, 40.0f, 40);
    r.procesarEvento(std::make_shared<CEventoSeparacion>(SEP_CORTE, otro, tercero));
    EXPECT_EQ(r.tipo, REACCION_CORTE);
    r.procesarEvento(std::make_shared<CEventoSeparacion>(SEP_CORTE, a->grupo, tercero));
    EXPECT_EQ(r.tipo, REACCION_NINGUNA);
    EXPECT_FALSE(r.activa);
    // A cut called off ends only a cut reaction.
    r.unirseACorte(12);
    r.anularCorte();
    EXPECT_FALSE(r.activa);
    r.abandonar();
    r.anularCorte();
    EXPECT_EQ(r.tipo, REACCION_ABANDONO);
    EXPECT_TRUE(r.activa);
}

// The bus calls a reaction about a split or a merge only while its byte is set: a cut or a sprint, whichever way the
// type was written.
TEST_F(DecisionesTest, LaReaccionOyeLosCortesSoloSiEsCorteOSprint) {
    arrancar(2);
    CReacciones& r = ciclista(0)->cerebro.getReacciones();
    const std::uint8_t& oye = *r.tipo.oye();
    EXPECT_EQ(oye, 0);
    const struct {
        int tipo;
        std::uint8_t oye;
    } escritos[] = {{REACCION_CORTE, 1}, {REACCION_EXTENUACION, 0}, {REACCION_SPRINT, 1}, {REACCION_ABANDONO, 0},
                    {REACCION_SPRINT, 1}, {REACCION_NINGUNA, 0}};
    for (const auto& e : escritos) {
        r.tipo = e.tipo;
        EXPECT_EQ(oye, e.oye) << e.tipo;
    }
    r.unirseACorte(12);
    EXPECT_EQ(oye, 1);
    r.anularCorte();
    EXPECT_EQ(oye, 0);
    CMarcoSprint marco;
    r.sprint(marco, SPRINT_SPRINTER);
    EXPECT_EQ(oye, 1);
    r.abandonar();
    EXPECT_EQ(oye, 0);
    r.tipo = REACCION_CORTE;
    r.reiniciar();
    EXPECT_EQ(oye, 0);
}

TEST_F(DecisionesTest, ExtenuadoOcupadoYSoloLasCincoOrdenes) {
    arrancar(2);
    CCiclista* a = ciclista(0);
    CEstadoFisico& f = a->getEstadoFisico();
    f.cansancio = f.energia * f.ajustes().cansancioExtenuacion;
    f.esfuerzo = 70.0f;  // at 75 or less the exhausted rider just waits
    a->cerebro.tick();
    CReacciones& r = a->cerebro.getReacciones();
    EXPECT_TRUE(r.activa);
    EXPECT_EQ(r.tipo, REACCION_EXTENUACION);
    EXPECT_EQ(a->cerebro.getAccion(), nullptr);

    struct Caso {
        int tipo;
        bool llevada;  // carried out at once although busy
    } casos[] = {{COLABORAR, true},      {NO_COLABORAR, true}, {VIGILAR, false},   {AYUDAR, false},
                 {ATACAR, false},        {COMER, true},        {VIGILAR_CORTE, false}, {SPRINTAR, false},
                 {MODIFICAR_RITMO, true}, {RETRASARSE, false}, {AVANZAR, false},   {RETROCEDER, false},
                 {TIRAR, false}};
    a->recogerRacion();
    for (const Caso& c : casos) {
        const int raciones = a->raciones;
        CORDEN o = orden(c.tipo, 50);
        o.objetivo = ciclista(1);
        a->cerebro.recibirOrden(o);
        EXPECT_EQ(a->cerebro.getOrden().tipo, NINGUNA) << c.tipo;  // never replaces the order
        if (c.tipo == COMER) {
            EXPECT_EQ(a->raciones, raciones - 1);
        }
        if (c.tipo == MODIFICAR_RITMO) {
            EXPECT_EQ(f.esfuerzoObjetivo, 50.0f);
        }
    }
    for (int i = 0; i < 5; ++i) a->cerebro.tick();
    EXPECT_TRUE(r.activa);  // still waiting
    EXPECT_EQ(a->cerebro.getAccion(), nullptr);

    // Recovered: 75 % of the reserve left.
    f.cansancio = f.energia * 0.25f;
    a->cerebro.tick();
    EXPECT_FALSE(r.activa);
    EXPECT_EQ(r.tipo, REACCION_NINGUNA);

    // ABANDONAR is one of the five: it takes over from the exhaustion.
    f.cansancio = f.energia;
    a->cerebro.tick();
    EXPECT_EQ(r.tipo, REACCION_EXTENUACION);
    a->cerebro.recibirOrden(orden(ABANDONAR));
    EXPECT_EQ(r.tipo, REACCION_ABANDONO);
    a->cerebro.tick();
    EXPECT_EQ(tipoComportamiento(a), CP_RETIRARSE);
}

TEST_F(DecisionesTest, ExtenuadoEsforzandoseSeRetrasa) {
    arrancar(2);
    CCiclista* a = ciclista(0);
    CEstadoFisico& f = a->getEstadoFisico();
    CReacciones& r = a->cerebro.getReacciones();
    f.cansancio = f.energia;
    f.esfuerzo = 90.0f;
    f.esfuerzoObjetivo = 90.0f;
    r.cuenta = 2;
    r.tick();
    EXPECT_EQ(r.cuenta, 1);
    r.tick();
    ASSERT_NE(dynamic_cast<CAccionRetrasarse*>(a->cerebro.getAccion()), nullptr);
    EXPECT_TRUE(r.iniciada);
    EXPECT_EQ(publicados(REACTION_TIRED_FALLBEHIND), 1);
    const auto* accion = static_cast<CAccionRetrasarse*>(a->cerebro.getAccion());
    EXPECT_EQ(accion->getEspera(), CReacciones::ESPERA_RETRASO);
    EXPECT_EQ(accion->getAbandono(), CReacciones::ABANDONO_RETRASO);
    // Recovered: the drop-back is terminated and cleared.
    f.cansancio = 0.0f;
    r.tick();
    EXPECT_FALSE(r.activa);
    EXPECT_EQ(a->cerebro.getAccion(), nullptr);

    // Riding hard with the countdown at 0: the target effort drops to 70, and a rider in another formation
    // goes back to its group's first one.
    f.cansancio = f.energia;
    ponerEnComportamiento(a, CP_SEGUIR_A);
    r.tick();
    EXPECT_EQ(f.esfuerzoObjetivo, CReacciones::ESFUERZO_EXTENUADO);
    EXPECT_EQ(tipoComportamiento(a), CP_PELOTON);
}

// An exhausted rider in a bunch's body lets the group go only where the road climbs: on a climb the back of the
// bunch is no shelter.
TEST_F(DecisionesTest, ExtenuadoEnElCuerpoDelPelotonSeDescuelgaSoloEnSubida) {
    for (const float pendiente : {0.0f, 6.0f}) {
        SCOPED_TRACE(pendiente);
        for (auto& s : recorrido.segmentos) s.pendiente = pendiente;
        arrancar(8);
        for (int i = 0; i < 60; ++i) motor.update(100);
        CCiclista* a = primeroDelCuerpo();
        ASSERT_NE(a, nullptr);
        CEstadoFisico& f = a->getEstadoFisico();
        CReacciones& r = a->cerebro.getReacciones();
        f.cansancio = f.energia;
        f.esfuerzo = 90.0f;
        r.tick();
        EXPECT_TRUE(r.activa);
        EXPECT_EQ(r.cuenta, pendiente > 0.0f ? CReacciones::CUENTA_RELEVO : 0);
        motor.liberar();
    }
}

// Up the climb to a summit finish nearly every rider ends up exhausted; with rc_descolgarse_sin_ritmo an exhausted
// body rider there lets the group go only when its speed asks more of him than his ceiling. Worked by hand: a
// full-strength reserve (energy 100000: 100000 / 400000 + 0.75 = 1), a climbing factor of 1, a body rider's shelter on
// a climb 1.1; the effort a speed v asks is (sqrt(1225 - 25 x 1.1 v) - 35)^2: 15 km/h asks 42.2, 21.6 km/h 97.6.
TEST_F(DecisionesTest, ExtenuadoEnLaSubidaAMetaSeDescuelgaSoloSiNoAguantaElRitmo) {
    struct Caso {
        const char* clave;
        int cima; // where the road's one climb tops; the finish is at 19900
        float kmh, techo;
        bool seDescuelga;
    };
    const Caso casos[] = {
        {"1", 19900, 15.0f, 60.0f, false}, // asks 42.2, within 60: holds the wheel
        {"1", 19900, 15.0f, 40.0f, true},  // asks 42.2, more than 40
        {"1", 19900, 21.6f, 60.0f, true},  // asks 97.6
        {"1", 19900, 21.6f, 99.0f, false}, // asks 97.6 of a rider whose ceiling has not dropped
        {"1", 9900, 15.0f, 60.0f, true},   // the climb tops 5 km before the finish: every exhausted rider drops out
        {"0", 19900, 15.0f, 60.0f, true},  // without the rule, the same
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(testing::Message() << k.clave << ", top at " << k.cima << ", " << k.kmh << " km/h, ceiling "
                                        << k.techo);
        recorrido = CRecorridoPrueba(
            std::vector<int>(20, 1000), {{SALIDA, 20}, {PUERTO_DE_PRIMERA, k.cima}, {LLEGADA, 19900}});
        for (auto& s : recorrido.segmentos) s.pendiente = 6.0f;
        arrancar(8, {{"rc_descolgarse_sin_ritmo", k.clave}});
        for (int i = 0; i < 60; ++i) motor.update(100);
        CCiclista* a = primeroDelCuerpo();
        ASSERT_NE(a, nullptr);
        a->grupo->nav.actual = buscarFila(k.kmh);
        ASSERT_FLOAT_EQ(a->grupo->velocidad(), k.kmh);
        CEstadoFisico& f = a->getEstadoFisico();
        f.fb[0] = 1.0f; // the climbing factor
        f.energia = 100000.0f;
        f.cansancio = f.energia;
        f.esfuerzo = 90.0f;
        f.esfuerzoMaximo = k.techo;
        CReacciones& r = a->cerebro.getReacciones();
        r.tick();
        EXPECT_TRUE(r.activa);
        EXPECT_EQ(r.cuenta, k.seDescuelga ? CReacciones::CUENTA_RELEVO : 0);
        motor.liberar();
    }
}

// Up the climb to a summit finish a bunch rides what its five best climbers hold at pl_esfuerzo_subida_meta. Worked
// by hand: a full-strength reserve (energy 100000: 100000 / 400000 + 0.75 = 1), everyone's shelter on a climb 1.1; at
// effort e a rider climbs (-0.04 e + 2.8 sqrt(e)) / (1.1 b), b his climbing factor. At 85: 22.41472 / (1.1 b), so the
// five best (b 0.8, 0.85, 0.9, 0.95, 1.0) climb at 25.4713, 23.9730, 22.6411, 21.4495 and 20.3770 km/h, the rest
// (b 1.2) at 16.9809: the bunch rides at their mean, 22.7824. The best one exhausted (ceiling 60: 19.28871 / 0.88 =
// 21.9190) leaves 23.9730, 22.6411, 21.9190, 21.4495, 20.3770: 22.0719. Elsewhere, for a bunch with a rider up the
// road ahead of it, or with the key at 0, no such pace.
TEST_F(DecisionesTest, LaSubidaAMetaVaAlRitmoDeLosMejoresEscaladores) {
    struct Caso {
        const char* clave;
        int cima; // where the road's one climb tops; the finish is at 19900
        float techoMejor;
        float kmh; // -1: no pace of its own
        bool unoDelante = false; // a rider of the bunch's moved into a group near the top
    };
    const Caso casos[] = {
        {"85", 19900, 99.0f, 22.7824f},
        {"85", 19900, 60.0f, 22.0719f},
        {"85", 9900, 99.0f, -1.0f}, // the climb tops 5 km before the finish
        {"85", 19900, 99.0f, -1.0f, true},
        {"0", 19900, 99.0f, -1.0f},
    };
    const float factores[] = {0.8f, 0.85f, 0.9f, 0.95f, 1.0f};
    for (const Caso& k : casos) {
        SCOPED_TRACE(testing::Message() << k.clave << ", top at " << k.cima << ", ceiling " << k.techoMejor);
        recorrido = CRecorridoPrueba(
            std::vector<int>(20, 1000), {{SALIDA, 20}, {PUERTO_DE_PRIMERA, k.cima}, {LLEGADA, 19900}});
        for (auto& s : recorrido.segmentos) s.pendiente = 6.0f;
        arrancar(8, {{"pl_esfuerzo_subida_meta", k.clave}, {"pl_esfuerzo_cabeza", "1.1"}});
        for (int i = 0; i < 60; ++i) motor.update(100);
        CCiclista* a = primeroDelCuerpo();
        ASSERT_NE(a, nullptr);
        CGrupo* g = a->grupo;
        if (k.unoDelante) {
            CGrupo* delante = estado().getGroupManager().crearGrupo(18, 10, 20.0f, 40);
            a->grupo->quitarCiclista(a);
            ASSERT_TRUE(delante->agregarCiclista(a, 6, 5, estado().getTick()));
            ASSERT_GT(delante->numero, g->numero);
        }
        auto* p = dynamic_cast<GCompPeloton*>(comportamientoDeGrupo(g, CP_PELOTON));
        ASSERT_NE(p, nullptr);
        ASSERT_GE(p->getOrden().size(), 6u);
        size_t i = 0;
        for (ICompPeloton* m : p->getOrden()) {
            CEstadoFisico& f = m->ciclista->getEstadoFisico();
            f.energia = 100000.0f;
            f.cansancio = 0.0f;
            f.esfuerzoMaximo = i == 0 ? k.techoMejor : 99.0f;
            f.fb[0] = i < 5 ? factores[i] : 1.2f;
            ++i;
        }
        if (k.kmh < 0.0f)
            EXPECT_LT(p->ritmoSubidaMeta(), 0.0f);
        else
            EXPECT_NEAR(p->ritmoSubidaMeta(), ritmoParaVelocidad(g, k.kmh), 1e-3f);
        motor.liberar();
    }
}

// A rider the bunch's speed asks more of than his ceiling is let go as an exhausted rider is, but does not wait for an
// easy moment: at effort 60 an exhausted rider's countdown stands still, his runs out and he drops back.
TEST_F(DecisionesTest, QuienNoAguantaLaVelocidadSeSueltaSinEsperar) {
    struct Caso {
        bool suelto;       // told by his bunch (soltarse) rather than only exhausted with a countdown
        float esfuerzo;
        bool seRetrasa;
    };
    const Caso casos[] = {
        {true, 60.0f, true},   // let go: riding at 60 is no easy moment
        {false, 60.0f, false}, // exhausted at 60: he waits
        {true, 90.0f, true},
        {false, 90.0f, true},  // exhausted riding hard: as before
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(testing::Message() << (k.suelto ? "let go" : "exhausted") << " at " << k.esfuerzo);
        arrancar(8);
        for (int i = 0; i < 60; ++i) motor.update(100);
        CCiclista* a = primeroDelCuerpo();
        ASSERT_NE(a, nullptr);
        CEstadoFisico& f = a->getEstadoFisico();
        CReacciones& r = a->cerebro.getReacciones();
        f.cansancio = f.energia * (k.suelto ? 0.6f : 1.0f);
        f.esfuerzo = k.esfuerzo;
        if (k.suelto) {
            r.soltarse();
        } else {
            r.tick();
            ASSERT_EQ(r.tipo, REACCION_EXTENUACION);
            r.cuenta = CReacciones::CUENTA_RELEVO;
        }
        ASSERT_TRUE(r.activa);
        for (int i = 0; i < CReacciones::CUENTA_RELEVO; ++i) {
            f.esfuerzo = k.esfuerzo;
            r.tick();
        }
        EXPECT_EQ(dynamic_cast<CAccionRetrasarse*>(a->cerebro.getAccion()) != nullptr, k.seRetrasa);
        EXPECT_FALSE(r.soltandose);
        motor.liberar();
    }
}

// Another reaction running, or a drop-back already on its way, is not told again.
TEST_F(DecisionesTest, SoltarseNoPisaOtraReaccion) {
    arrancar(8);
    for (int i = 0; i < 60; ++i) motor.update(100);
    CCiclista* a = primeroDelCuerpo();
    ASSERT_NE(a, nullptr);
    CReacciones& r = a->cerebro.getReacciones();
    r.unirseACorte(12);
    r.soltarse();
    EXPECT_EQ(r.tipo, REACCION_CORTE);
    EXPECT_EQ(r.cuenta, 0);
    EXPECT_FALSE(r.soltandose);
    r.anularCorte();
    r.soltarse();
    EXPECT_EQ(r.tipo, REACCION_EXTENUACION);
    EXPECT_EQ(r.cuenta, CReacciones::CUENTA_RELEVO);
    r.cuenta = 7;
    r.soltarse();
    EXPECT_EQ(r.cuenta, 7);
}

TEST_F(DecisionesTest, OrdenesSimples) {
    arrancar(2);
    CCiclista* a = ciclista(0);
    // COMER with no ration left: carried out, without effect.
    while (a->raciones > 0) a->getEstadoFisico().comer();
    a->getEstadoFisico().tiempoAbsorcion = 0;
    CORDEN comer = orden(COMER);
    comer.ciclista = a;
    comer.ejecutar();
    EXPECT_TRUE(comer.cumplida);
    EXPECT_EQ(a->raciones, 0);
    EXPECT_EQ(a->getEstadoFisico().tiempoAbsorcion, 0);

    // ATACAR while the group has a SPRINT behaviour: NINGUNA, no action.
    ponerEnComportamiento(ciclista(2), CP_SPRINT);
    a->cerebro.recibirOrden(orden(ATACAR));
    a->cerebro.tick();
    EXPECT_EQ(a->cerebro.getOrden().tipo, NINGUNA);
    EXPECT_EQ(a->cerebro.getAccion(), nullptr);
    EXPECT_EQ(listas().numPizarras(PIZARRA_ATAQUE), 0);

    // TIRAR over the fatigue limit ends at once with message 52.
    CEstadoFisico& f = a->getEstadoFisico();
    f.cansancio = f.energia * (CORDEN::ajustes().tirarCansancio + 1.0f) * 0.01f;
    f.esfuerzoObjetivo = 80.0f;
    a->cerebro.recibirOrden(orden(TIRAR));
    a->cerebro.tick();
    EXPECT_TRUE(a->cerebro.getOrden().cumplida);
    EXPECT_EQ(publicados(ORDER_CARRY_GROUP_FAIL), 1);
    EXPECT_EQ(f.esfuerzoObjetivo, CEstadoFisico::ESFUERZO_NORMAL);
    a->cerebro.tick();
    EXPECT_EQ(a->cerebro.getOrden().tipo, NINGUNA);
}

TEST_F(DecisionesTest, AtacarDesdeFueraDelPelotonYSuFinal) {
    arrancar(1);
    CCiclista* a = ciclista(0);
    ponerEnComportamiento(a, CP_ESCAPADOS);
    a->cerebro.recibirOrden(orden(ATACAR));
    a->cerebro.tick();
    const CORDEN& o = a->cerebro.getOrden();
    ASSERT_NE(o.accion, 0);
    ASSERT_NE(a->cerebro.getAccion(), nullptr);
    EXPECT_EQ(a->cerebro.getAccion()->id, o.accion);
    // The attack failed: message 44, the order is carried out.
    a->cerebro.getAccion()->finalizada = true;
    a->cerebro.tick();
    EXPECT_EQ(publicados(ORDER_ATTACK_FAIL), 1);
    EXPECT_TRUE(o.cumplida);
    EXPECT_EQ(a->cerebro.getAccion(), nullptr);
}

TEST_F(DecisionesTest, RetrasarseRecuerdaSuAccion) {
    arrancar(2);
    CCiclista* a = ciclista(0);
    a->cerebro.recibirOrden(orden(RETRASARSE));
    a->cerebro.tick();
    const CORDEN& o = a->cerebro.getOrden();
    const CAccion* primera = a->cerebro.getAccion();
    ASSERT_NE(primera, nullptr);
    EXPECT_EQ(o.accion, primera->id);
    EXPECT_EQ(o.b, a->grupo->id);
    const auto* r = dynamic_cast<const CAccionRetrasarse*>(primera);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->getEspera(), CORDEN::ajustes().esperaRetraso);
    a->cerebro.tick();
    EXPECT_EQ(a->cerebro.getAccion(), primera);  // not started again

    // Someone else replaced the action: the order starts a new one and remembers it.
    a->cerebro.setAccion(nullptr);
    a->cerebro.tick();
    const CAccion* segunda = a->cerebro.getAccion();
    ASSERT_NE(segunda, nullptr);
    EXPECT_EQ(o.accion, segunda->id);
    a->cerebro.tick();
    EXPECT_EQ(a->cerebro.getAccion(), segunda);
    EXPECT_EQ(listas().numPizarras(PIZARRA_RETRASO), 1);

    // Success and a group ahead: message 48.
    a->cerebro.getAccion()->exito = true;
    a->cerebro.getAccion()->finalizada = true;
    aOtroGrupo(3);
    const bool hayDelante = a->grupo->numero + 1 < estado().getGroupManager().numGrupos();
    a->cerebro.tick();
    EXPECT_EQ(publicados(ORDER_FALLBEHIND_SUCCESS), hayDelante ? 1 : 0);
    EXPECT_TRUE(o.cumplida);
}

TEST_F(DecisionesTest, VigilarFallaSiElVigiladoEstaEnOtroGrupo) {
    arrancar(2);
    CCiclista* a = ciclista(0);
    aOtroGrupo(1);
    CORDEN o = orden(VIGILAR, 1);
    o.objetivo = ciclista(1);
    a->cerebro.recibirOrden(o);
    a->cerebro.tick();
    EXPECT_EQ(publicados(ORDER_WATCH_FAIL), 1);
    EXPECT_TRUE(a->cerebro.getOrden().cumplida);

    // AYUDAR a mate in another group: message 47.
    CORDEN ayudar = orden(AYUDAR, 1);
    ayudar.objetivo = ciclista(1);
    a->cerebro.recibirOrden(ayudar);
    a->cerebro.tick();
    EXPECT_EQ(publicados(ORDER_HELP_FAIL), 1);
}

TEST_F(DecisionesTest, VigilarCorteSinAtaqueFalla) {
    arrancar(2);
    CCiclista* a = ciclista(0);
    CCiclista* b = ciclista(2);
    b->cerebro.setAccion(std::make_unique<CAccionAtacar>(b));
    a->cerebro.recibirOrden(orden(VIGILAR_CORTE));
    a->cerebro.tick();
    EXPECT_EQ(a->cerebro.getOrden().a, listas().buscar(PIZARRA_ATAQUE, a->grupo->id)->id);
    // The attack is called off: the watched blackboard goes, and the watch fails with message 51.
    b->cerebro.setAccion(nullptr);
    a->cerebro.tick();
    EXPECT_EQ(publicados(ORDER_WATCH_FOR_BREAKAWAYS_FAIL), 1);
    EXPECT_TRUE(a->cerebro.getOrden().cumplida);
}

TEST_F(DecisionesTest, OrdenesDelJugadorEnCarrera) {
    arrancar(2);
    CCiclista* a = ciclista(0);  // the player's
    const int raciones = a->raciones;
    motor.darOrden(0, COMER);
    EXPECT_EQ(a->raciones, raciones - 1);
    motor.darOrden(0, ATACAR);
    motor.update(CMotorIA::MS_PASO);
    EXPECT_NE(listas().buscar(PIZARRA_ATAQUE, a->grupo->id), nullptr);
    // The blackboard waits for the others, then the move starts.
    const int limite = estado().getTick() + CAccionAtacar::ajustes().tiempoEsperaC + 5;
    while (tipoComportamiento(a) != CP_ATACAR && estado().getTick() < limite) motor.update(CMotorIA::MS_PASO);
    EXPECT_EQ(tipoComportamiento(a), CP_ATACAR);
    EXPECT_EQ(a->getEstadoFisico().esfuerzoObjetivo, CAccionAtacar::ajustes().esfuerzoObjetivo);

    // A new order drops the attack: the rider is back in the bunch and the blackboard is gone.
    // The brain does not tick while a move lasts, nor while the rider sleeps after a refused move: an order acts on
    // the first step after both, e.g. 10 ticks left of the attack's move -> the drop-back starts on the 10th step.
    auto hastaQuePiense = [&](auto hecho) {
        const int limite = estado().getTick() + a->ejecutor.ticks + a->dormir + 1;
        while (!hecho() && estado().getTick() < limite) motor.update(CMotorIA::MS_PASO);
    };
    motor.darOrden(0, RETRASARSE);
    EXPECT_EQ(tipoComportamiento(a), CP_PELOTON);
    EXPECT_EQ(listas().numPizarras(PIZARRA_ATAQUE), 0);
    hastaQuePiense([&] { return listas().numPizarras(PIZARRA_RETRASO) > 0; });
    EXPECT_EQ(listas().numPizarras(PIZARRA_RETRASO), 1);

    motor.darOrden(0, ABANDONAR);
    hastaQuePiense([&] { return tipoComportamiento(a) == CP_RETIRARSE; });
    EXPECT_EQ(tipoComportamiento(a), CP_RETIRARSE);
    EXPECT_EQ(listas().numPizarras(PIZARRA_RETRASO), 0);
    // At the road's edge the race takes it out.
    for (int i = 0; i < 200 && a->grupo; ++i) motor.update(CMotorIA::MS_PASO);
    EXPECT_EQ(a->grupo, nullptr);
    EXPECT_EQ(publicados(RETIREMENT), 1);
    motor.darOrden(3, ABANDONAR);  // not the player's: dropped
    motor.update(CMotorIA::MS_PASO);
    EXPECT_FALSE(ciclista(3)->cerebro.getReacciones().activa);
}

TEST_F(DecisionesTest, TirarPorEstados) {
    arrancar(2);
    CCiclista* a = ciclista(0);
    CEstadoFisico& f = a->getEstadoFisico();
    CORDEN o = orden(TIRAR);
    o.ciclista = a;
    IComp* comp = a->cerebro.getComportamiento();
    ASSERT_NE(comp, nullptr);
    comp->estado = PL_LIDER;
    o.ejecutar();
    EXPECT_EQ(f.esfuerzoObjetivo, CORDEN::ajustes().tirarEsfuerzo);
    EXPECT_EQ(o.a, 1);
    EXPECT_EQ(o.b, 1);
    EXPECT_EQ(publicados(ORDER_CARRY_GROUP_SUCCESS), 1);
    o.ejecutar();
    EXPECT_EQ(publicados(ORDER_CARRY_GROUP_SUCCESS), 1);  // once
    // Dropped into the body: it asks for the head once, then gives up.
    comp->estado = PL_CUERPO;
    o.ejecutar();
    EXPECT_EQ(o.c, 3);
    EXPECT_FALSE(o.cumplida);
    o.ejecutar();
    EXPECT_TRUE(o.cumplida);
    EXPECT_EQ(publicados(ORDER_CARRY_GROUP_FAIL), 1);
    EXPECT_EQ(f.esfuerzoObjetivo, CEstadoFisico::ESFUERZO_NORMAL);

    // Tired after reaching the front: the end message, not the failure.
    CORDEN fin = orden(TIRAR);
    fin.ciclista = a;
    fin.b = 1;
    f.cansancio = f.energia;
    fin.ejecutar();
    EXPECT_EQ(publicados(ORDER_CARRY_GROUP_END), 1);
    EXPECT_TRUE(fin.cumplida);

    // Outside a peloton or a breakaway there is nothing to carry.
    f.cansancio = 0.0f;
    ponerEnComportamiento(a, CP_SEGUIR_A);
    CORDEN fuera = orden(TIRAR);
    fuera.ciclista = a;
    fuera.ejecutar();
    EXPECT_TRUE(fuera.cumplida);
    EXPECT_EQ(publicados(ORDER_CARRY_GROUP_FAIL), 2);
}

// Every order, again and again, to every rider of a race that runs to its end: nothing breaks, and the blackboards
// go with the actions.
TEST_F(DecisionesTest, TodasLasOrdenesEnUnaCarreraEntera) {
    recorrido = CRecorridoPrueba({100, 100, 100, 100}, {{SALIDA, 20}, {LLEGADA, 380}});
    sinReglas = false;
    arrancar(4, {{"order_all", "1"}});
    const int n = estado().numCiclistas();
    int paso = 0;
    while (!estado().haTerminado() && paso < 3000) {
        if (paso % 25 == 0)
            for (int i = 0; i < n; ++i) {
                const int tipo = (paso / 25 + i) % (ABANDONAR + 1);
                if (tipo == ABANDONAR && i != 0) continue;
                if (tipo == VIGILAR || tipo == AYUDAR)
                    motor.darOrdenObjetivo(i, tipo, (i + 1) % n);
                else
                    motor.darOrden(i, tipo);
            }
        motor.update(CMotorIA::MS_PASO);
        ++paso;
        // Every blackboard member is the current action of a rider still in the race.
        for (int tipo : {PIZARRA_ATAQUE, PIZARRA_RETRASO})
            for (int k = 0; k < listas().numPizarras(tipo); ++k) {
                const PIZARRA& p = listas().getPizarra(tipo, k);
                ASSERT_FALSE(p.miembros.empty());
                for (const CAccionColectiva* m : p.miembros)
                    ASSERT_TRUE(m->ciclista->grupo && m->ciclista->cerebro.getAccion() == m) << paso;
            }
    }
    for (int i = 0; i < n; ++i) {
        std::string t;
        ciclista(i)->cerebro.toString(t);
        EXPECT_FALSE(t.empty());
    }
    motor.liberar();
}

TEST_F(DecisionesTest, VigilarSeAcercaYSeUneAlAtaque) {
    arrancar(4, {{"or_distancia_vigilar", "1"}});  // rows 0 and 2: the bunch's eighth rider starts a row behind
    CCiclista* vigilante = ciclista(7);
    CCiclista* vigilado = ciclista(0);
    ASSERT_GT(vigilante->fila - vigilado->fila, 1);
    CORDEN o = orden(VIGILAR, 0);
    o.objetivo = vigilado;
    vigilante->cerebro.recibirOrden(o);
    vigilante->cerebro.tick();
    const CORDEN& actual = vigilante->cerebro.getOrden();
    EXPECT_EQ(actual.b, CORDEN::VIGILAR_ACERCANDOSE);
    const auto* seguir = dynamic_cast<const CAccionSeguir*>(vigilante->cerebro.getAccion());
    ASSERT_NE(seguir, nullptr);
    EXPECT_EQ(seguir->getObjetivo(), vigilado);
    EXPECT_EQ(actual.accion, seguir->id);

    // The watched rider attacks and the watcher has the legs: it joins the attack.
    vigilado->cerebro.setAccion(std::make_unique<CAccionAtacar>(vigilado));
    CEstadoFisico& f = vigilante->getEstadoFisico();
    f.r6 = 200;
    f.r7 = 0;
    vigilante->cerebro.tick();
    EXPECT_EQ(actual.b, CORDEN::VIGILAR_ATACANDO);
    ASSERT_NE(dynamic_cast<const CAccionAtacar*>(vigilante->cerebro.getAccion()), nullptr);
    EXPECT_EQ(actual.accion, vigilante->cerebro.getAccion()->id);
    EXPECT_EQ(listas().buscar(PIZARRA_ATAQUE, vigilado->grupo->id)->miembros.size(), 2u);

    // Its attack ends: a pause of ten steps, then watching beside again.
    vigilante->cerebro.getAccion()->finalizada = true;
    vigilante->cerebro.tick();
    EXPECT_EQ(actual.b, CORDEN::VIGILAR_PAUSA);
    EXPECT_EQ(vigilante->cerebro.getAccion(), nullptr);
    for (int i = 0; i < 6; ++i) vigilante->cerebro.tick();
    EXPECT_EQ(actual.b, 4);
    vigilante->cerebro.tick();
    EXPECT_EQ(actual.b, CORDEN::VIGILAR_AL_LADO);

    // Still a row behind: it closes up again, and without the legs the watch of the attack fails (message 46).
    f.r6 = 0;
    vigilante->cerebro.tick();
    EXPECT_EQ(actual.b, CORDEN::VIGILAR_ACERCANDOSE);
    vigilante->cerebro.tick();
    EXPECT_EQ(publicados(ORDER_WATCH_FAIL), 1);
    EXPECT_TRUE(actual.cumplida);
}
