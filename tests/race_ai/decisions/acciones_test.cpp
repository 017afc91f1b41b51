// The attack action's later steps (the attempt when ready, the leader dropping those still connecting, the rider
// too far from the leader), the drop-back action giving up, the sprint action's end and its moving up from far
// back, and the errors of the drop-back and sprint actions.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "carrera_prueba.h"
#include "core/informe_error.h"
#include "race_ai/decisions/accion_atacar.h"
#include "race_ai/decisions/accion_retrasarse.h"
#include "race_ai/decisions/accion_sprint.h"
#include "race_ai/decisions/listas_acciones.h"
#include "race_ai/decisions/maniobras.h"
#include "race_ai/formations/comp_manager.h"
#include "race_ai/formations/gcomp_escapados.h"
#include "race_ai/formations/gcomp_peloton.h"
#include "race_ai/formations/icomp_escapado.h"
#include "race_ai/formations/icomp_peloton.h"
#include "race_ai/riders/ciclista.h"
#include "race_ai/road/grupo.h"
#include "race_ai/spine/evento_ia.h"
#include "race_ai/spine/tipos_carrera.h"

namespace {
// A bunch on a long flat road, its riders without role rules (which would give orders of their own).
class AccionesTest : public CarreraPruebaTest {
protected:
    AccionesTest()
        : CarreraPruebaTest(CRecorridoPrueba(std::vector<int>(20, 1000), {{SALIDA, 20}, {LLEGADA, 19900}}))
    {
    }
    void arrancar(int porEquipo, const std::map<std::string, std::string>& cambios = {})
    {
        arrancarCarrera(porEquipo, cambios);
        if (HasFatalFailure())
            return;
        for (int i = 0; i < estado().numCiclistas(); ++i)
            ciclista(i)->setRol(R_NULO);
    }
    CCiclista* ciclista(int n) { return estado().getCiclista(n); }
    CListasAcciones& listas() { return *estado().getListas(); }
    // The two riders' attacks, started together (they are the whole group).
    void atacanLosDos(CCiclista* a, CCiclista* b)
    {
        a->cerebro.setAccion(std::make_unique<CAccionAtacar>(a));
        b->cerebro.setAccion(std::make_unique<CAccionAtacar>(b));
        ASSERT_EQ(tipoComportamiento(a), CP_ATACAR);
        ASSERT_EQ(tipoComportamiento(b), CP_ATACAR);
    }
    PIZARRA& pizarra(int tipo, const CCiclista* c) { return *listas().buscar(tipo, c->grupo->id); }
    // The blackboard's move as if it had started `hace` ticks ago: the race runs on first, since a move starts at a
    // tick of the race.
    void comenzadoHace(PIZARRA& p, int hace)
    {
        while (estado().getTick() < hace)
            estado().update();
        p.comienzo = estado().getTick() - hace;
    }
    static void ponerEstado(CCiclista* c, int e) { c->cerebro.getComportamiento()->estado = e; }
    static std::string texto(const CAccion* a)
    {
        std::string t;
        a->toString(t);
        return t;
    }
};
} // namespace

// Once the rider's ATACAR behaviour is ready to go, the attempt is drawn once: a failed one ends the attack, a
// good one is not drawn again.
TEST_F(AccionesTest, AtaqueSeIntentaUnaVezAlEstarListo)
{
    arrancar(1);
    CCiclista* a = ciclista(0);
    CCiclista* b = ciclista(1);
    atacanLosDos(a, b);
    CEstadoFisico& fa = a->getEstadoFisico();
    CEstadoFisico& fb = b->getEstadoFisico();

    // b is sure to try: it stays; the draw is not made again when it could no longer try.
    fb.r6 = fb.r7 = 1000;
    ponerEstado(b, AT_FINALIZANDO);
    b->cerebro.getAccion()->tick();
    fb.r6 = fb.r7 = -1000;
    ponerEstado(b, AT_FINALIZANDO);
    b->cerebro.getAccion()->tick();
    EXPECT_FALSE(b->cerebro.getAccion()->finalizada);
    EXPECT_EQ(tipoComportamiento(b), CP_ATACAR);

    // a cannot try: nothing happens until it is ready, then its attack ends.
    fa.r6 = fa.r7 = -1000;
    ponerEstado(a, AT_CONECTANDO);
    a->cerebro.getAccion()->tick();
    EXPECT_FALSE(a->cerebro.getAccion()->finalizada);
    ponerEstado(a, AT_FINALIZANDO);
    a->cerebro.getAccion()->tick();
    EXPECT_TRUE(a->cerebro.getAccion()->finalizada);
    EXPECT_FALSE(a->cerebro.getAccion()->exito);
    EXPECT_NE(tipoComportamiento(a), CP_ATACAR);
    EXPECT_EQ(pizarra(PIZARRA_ATAQUE, b).miembros.size(), 1u);
}

// The attack is judged after its waiting time: at twice that time its leader leaves behind whoever is still
// connecting and waits; a rider who is too far from the leader leaves at once.
TEST_F(AccionesTest, AtaqueElLiderDejaALosQueConectanYElLejanoSeVa)
{
    arrancar(1, {{"aa_muy_lejos_lider", "2"}});
    CCiclista* a = ciclista(0);
    CCiclista* b = ciclista(1);
    atacanLosDos(a, b);
    CCiclista* lider = liderDeAtaque(a);
    ASSERT_NE(lider, nullptr);
    CCiclista* otro = lider == a ? b : a;
    ASSERT_EQ(estadoIndividual(lider), AT_LIDER);
    ASSERT_EQ(estadoIndividual(otro), AT_CONECTANDO);
    PIZARRA& p = pizarra(PIZARRA_ATAQUE, a);
    const int espera = p.espera;
    ASSERT_GT(espera, 0);

    // Within the waiting time nothing is judged, however far apart they are.
    ASSERT_TRUE(otro->grupo->rejilla.colocar(otro, lider->carril + 3 <= 12 ? lider->carril + 3 : lider->carril - 3,
        otro->fila));
    comenzadoHace(p, espera);
    otro->cerebro.getAccion()->tick();
    EXPECT_FALSE(otro->cerebro.getAccion()->finalizada);

    // Past it: the leader keeps those connecting until twice the time; two cells from it is near enough.
    comenzadoHace(p, espera + 1);
    lider->cerebro.getAccion()->tick();
    EXPECT_EQ(tipoComportamiento(otro), CP_ATACAR);
    ASSERT_TRUE(otro->grupo->rejilla.colocar(otro, lider->carril + 2 <= 12 ? lider->carril + 2 : lider->carril - 2,
        lider->fila));
    otro->cerebro.getAccion()->tick();
    EXPECT_FALSE(otro->cerebro.getAccion()->finalizada);

    // At twice the time the one still connecting is let go, and the leader waits: nothing more moves it.
    comenzadoHace(p, 2 * espera + 1);
    lider->cerebro.getAccion()->tick();
    EXPECT_TRUE(otro->cerebro.getAccion()->finalizada);
    EXPECT_NE(tipoComportamiento(otro), CP_ATACAR);
    EXPECT_EQ(texto(lider->cerebro.getAccion()).rfind("ACTION ATTACK: BOARD 1 WAITING 1 DONE 0\n", 0), 0u);
    lider->getEstadoFisico().cansancio = lider->getEstadoFisico().energia;
    lider->cerebro.getAccion()->tick();
    EXPECT_FALSE(lider->cerebro.getAccion()->finalizada);
    EXPECT_EQ(tipoComportamiento(lider), CP_ATACAR);
}

TEST_F(AccionesTest, AtaqueDemasiadoLejosDelLider)
{
    arrancar(1, {{"aa_muy_lejos_lider", "2"}});
    CCiclista* a = ciclista(0);
    CCiclista* b = ciclista(1);
    atacanLosDos(a, b);
    CCiclista* lider = liderDeAtaque(a);
    CCiclista* otro = lider == a ? b : a;
    PIZARRA& p = pizarra(PIZARRA_ATAQUE, a);
    comenzadoHace(p, p.espera + 1);
    // Three columns away: the distance, truncated, is 3.
    const int carril = lider->carril + 3 <= 12 ? lider->carril + 3 : lider->carril - 3;
    ASSERT_TRUE(otro->grupo->rejilla.colocar(otro, carril, lider->fila));
    otro->cerebro.getAccion()->tick();
    EXPECT_TRUE(otro->cerebro.getAccion()->finalizada);
    EXPECT_FALSE(otro->cerebro.getAccion()->exito);
    EXPECT_NE(tipoComportamiento(otro), CP_ATACAR);
    EXPECT_EQ(p.miembros.size(), 1u);
}

// A merge or a split deals the group's riders out again, the attackers among them: an attack whose rider is no
// longer in its formation can never split off, and ends unsuccessful, be he its leader waiting for the split or a
// rider still connecting; the rider is off the blackboard, free to attack again. With aa_acabar_sin_formacion 2
// anywhere; with 1 only on the way to a summit finish, which this flat road is not; with 0 the attack waits on for
// its split.
TEST_F(AccionesTest, AtaqueSinFormacionTermina)
{
    struct Caso {
        const char* nombre;
        const char* clave;
        bool lider;     // the leader, once waiting for the split; else the rider connecting to him
        bool repartido; // dealt into the group's bunch
        bool termina;
    };
    const Caso casos[] = {
        {"the waiting leader, dealt out", "2", true, true, true},
        {"the connecting rider, dealt out", "2", false, true, true},
        {"the waiting leader, dealt out, key at 0", "0", true, true, false},
        {"the connecting rider, dealt out, key at 0", "0", false, true, false},
        {"the waiting leader, dealt out, key at 1 on a flat road", "1", true, true, false},
        {"the waiting leader, still in the attack", "2", true, false, false},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        motor.liberar();
        arrancar(1, {{"aa_acabar_sin_formacion", k.clave}});
        ASSERT_FALSE(HasFatalFailure());
        CCiclista* a = ciclista(0);
        CCiclista* b = ciclista(1);
        atacanLosDos(a, b);
        CCiclista* lider = liderDeAtaque(a);
        ASSERT_NE(lider, nullptr);
        CCiclista* otro = lider == a ? b : a;
        ASSERT_EQ(estadoIndividual(otro), AT_CONECTANDO);
        PIZARRA& p = pizarra(PIZARRA_ATAQUE, a);
        CCiclista* x = k.lider ? lider : otro;
        if (k.lider) {
            // Past twice the waiting time the leader lets the connecting rider go and waits for his split.
            comenzadoHace(p, 2 * p.espera + 1);
            lider->cerebro.getAccion()->tick();
            ASSERT_EQ(texto(lider->cerebro.getAccion()).rfind("ACTION ATTACK: BOARD 1 WAITING 1 DONE 0\n", 0), 0u);
        } else {
            comenzadoHace(p, 1);
        }
        if (k.repartido)
            ponerEnComportamiento(x, CP_PELOTON);
        ASSERT_EQ(tipoComportamiento(x) == CP_ATACAR, !k.repartido);
        CAccion* accion = x->cerebro.getAccion();
        accion->tick();
        EXPECT_EQ(accion->finalizada, k.termina);
        EXPECT_FALSE(accion->exito);
        EXPECT_EQ(std::count(p.miembros.begin(), p.miembros.end(), accion), k.termina ? 0 : 1);
    }
}

// A drop-back that has not got every rider behind the group in its time gives up: the rider is back in the bunch,
// keeps making for its back for as long again, and then the action ends.
TEST_F(AccionesTest, RetrasarseSeRindeYSigueCayendoEnElPeloton)
{
    arrancar(2);
    for (int i = 0; i < 10; ++i) // the race runs a while first, so that the move can seem to have started earlier
        estado().update();
    CCiclista* a = ciclista(0);
    const int abandono = 3;
    CAccionRetrasarse accion(a, 5, abandono);
    accion.comenzar();
    ASSERT_EQ(tipoComportamiento(a), CP_RETRASARSE);
    PIZARRA& p = pizarra(PIZARRA_RETRASO, a);
    comenzadoHace(p, abandono);
    accion.tick();
    EXPECT_EQ(tipoComportamiento(a), CP_RETRASARSE); // not yet
    comenzadoHace(p, abandono + 1);
    accion.tick();
    ASSERT_EQ(tipoComportamiento(a), CP_PELOTON);
    EXPECT_FALSE(accion.finalizada);
    EXPECT_EQ(texto(&accion).rfind("ACTION DROP BACK: BOARD 1 WAITING 1 DONE 0\n", 0), 0u);

    // Back in the bunch: from its body it shifts back, at its tail it is left alone.
    auto* pl = dynamic_cast<ICompPeloton*>(a->cerebro.getComportamiento());
    ASSERT_NE(pl, nullptr);
    pl->estado = ICompPeloton::CUERPO;
    pl->desplazar = 0;
    accion.tick();
    EXPECT_EQ(pl->desplazar, 16);
    EXPECT_EQ(pl->desplazarPuesto, pl->puesto + 2);
    pl->estado = ICompPeloton::COLA;
    pl->desplazar = 0;
    accion.tick();
    EXPECT_EQ(pl->desplazar, 0);

    // As long again, and it is over.
    for (int i = 0; i < abandono; ++i)
        estado().update();
    accion.tick();
    EXPECT_FALSE(accion.finalizada);
    estado().update();
    accion.tick();
    EXPECT_TRUE(accion.finalizada);
    EXPECT_EQ(listas().numPizarras(PIZARRA_RETRASO), 0);
}

// On the climb to a summit finish riders crack one after another and keep the group's drop-back going long after it
// started: one who joins it late there has the whole time from his joining before he gives up. Anywhere else he
// shares what is left of the move's time, and gives up at once when it has run out.
TEST_F(AccionesTest, RetrasarseTardioEnLaSubidaAMetaTieneSuPropioTiempo)
{
    struct Caso {
        const char* nombre;
        float pendiente;                        // of the whole road
        std::vector<std::pair<int, int>> metas; // after the start
        bool propioTiempo;
    };
    const Caso casos[] = {
        {"climbing to a summit finish", 7.0f, {{PUERTO_DE_PRIMERA, 19900}, {LLEGADA, 19900}}, true},
        {"climbing, the climb's top 5 km before the finish", 7.0f, {{PUERTO_DE_PRIMERA, 9900}, {LLEGADA, 19900}},
            false},
        {"climbing, a second climb to the finish beyond the first", 7.0f,
            {{PUERTO_DE_SEGUNDA, 9900}, {PUERTO_DE_PRIMERA, 19900}, {LLEGADA, 19900}}, false},
        {"on a 3 % rise to a summit finish", 3.0f, {{PUERTO_DE_PRIMERA, 19900}, {LLEGADA, 19900}}, false},
        {"on the flat to a flat finish", 0.0f, {{LLEGADA, 19900}}, false},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        motor.liberar();
        std::vector<std::pair<int, int>> metas{{SALIDA, 20}};
        metas.insert(metas.end(), k.metas.begin(), k.metas.end());
        recorrido = CRecorridoPrueba(std::vector<int>(20, 1000), metas);
        for (TSegmentoRecorrido& s : recorrido.segmentos)
            s.pendiente = k.pendiente;
        arrancar(2);
        for (int i = 0; i < 10; ++i)
            estado().update();
        CCiclista* a = ciclista(0);
        CCiclista* b = ciclista(1);
        const int abandono = 3;
        CAccionRetrasarse primera(a, 5, abandono);
        primera.comenzar();
        PIZARRA& p = pizarra(PIZARRA_RETRASO, a);
        comenzadoHace(p, 8); // started eight ticks ago, over twice the time to give up
        const int entrada = estado().getTick();
        CAccionRetrasarse tardia(b, 5, abandono);
        ASSERT_EQ(tipoComportamiento(b), CP_RETRASARSE); // the move is under way: straight into it
        tardia.tick();
        if (!k.propioTiempo) {
            EXPECT_EQ(tipoComportamiento(b), CP_PELOTON);
            continue;
        }
        // Up to three ticks after joining he keeps going back; at the fourth he gives up.
        EXPECT_EQ(tipoComportamiento(b), CP_RETRASARSE);
        while (estado().getTick() < entrada + abandono)
            estado().update();
        tardia.tick();
        EXPECT_EQ(tipoComportamiento(b), CP_RETRASARSE);
        estado().update();
        tardia.tick();
        EXPECT_EQ(tipoComportamiento(b), CP_PELOTON);
        // The first rider's time still runs from the move's start: he gives up at once.
        primera.tick();
        EXPECT_EQ(tipoComportamiento(a), CP_PELOTON);
    }
}

// Outside a bunch the rider gives up into the group's breakaway and stops taking turns there.
TEST_F(AccionesTest, RetrasarseSeRindeEnUnaEscapada)
{
    arrancar(1);
    for (int i = 0; i < 10; ++i)
        estado().update();
    CCiclista* a = ciclista(0);
    CCiclista* b = ciclista(1);
    ponerEnComportamiento(b, CP_ESCAPADOS);
    CAccionRetrasarse accion(a, 5, 3);
    accion.comenzar();
    ASSERT_EQ(tipoComportamiento(a), CP_RETRASARSE);
    comenzadoHace(pizarra(PIZARRA_RETRASO, a), 4);
    accion.tick();
    ASSERT_EQ(tipoComportamiento(a), CP_ESCAPADOS);
    accion.tick();
    EXPECT_EQ(estadoIndividual(a), ES_PAQUETE);
}

TEST_F(AccionesTest, RetrasarseInformaDeUnEventoAjeno)
{
    arrancar(1);
    CCiclista* a = ciclista(0);
    CAccionRetrasarse accion(a, 5, 3);
    CRegistroErrores registro;
    accion.procesarEvento(std::make_shared<CEventoGrupo>(CREACION_GRUPOS, a->grupo));
    EXPECT_TRUE(registro.contiene("EVENTO NO ESPERADO RECIBIDO EN UNA ACCION RETRASARSE"));
    EXPECT_FALSE(accion.finalizada);
}

// The sprint is reached: a hundred ticks later the action ends and the rider leaves the group's sprint.
TEST_F(AccionesTest, SprintTerminaCienTicksTrasLlegar)
{
    arrancar(2);
    CCiclista* a = ciclista(0);
    // A frame whose line the group has already passed.
    const CMarcoSprint marco(a->grupo, estado().getTabla(), 1, 0);
    ASSERT_TRUE(marco.haLlegado());
    CAccionSprint accion(a, marco, SPRINT_SPRINTER);
    accion.tick();
    EXPECT_EQ(tipoComportamiento(a), CP_SPRINT);
    for (int i = 0; i < CAccionSprint::TICKS_TRAS_LLEGADA; ++i)
        estado().update();
    accion.tick();
    EXPECT_FALSE(accion.finalizada);
    EXPECT_EQ(tipoComportamiento(a), CP_SPRINT);
    estado().update();
    accion.tick();
    EXPECT_TRUE(accion.finalizada);
    EXPECT_NE(tipoComportamiento(a), CP_SPRINT);
    EXPECT_EQ(texto(&accion), "ACTION SPRINT: ROLE SPRINTER DONE 1\n");

    CRegistroErrores registro;
    CAccionSprint absurda(a, marco, 7);
    absurda.tick();
    EXPECT_TRUE(registro.contiene("ESTADO ABSURDO EN ACCION SPRINT"));
}

// More than 40 rows behind its group's head a rider works his way up instead of sprinting: from the bunch's body
// he shifts forward, from its tail he stops sitting there, in a breakaway he takes turns.
TEST_F(AccionesTest, SprintDesdeLejosSeAbrePasoEnElPeloton)
{
    arrancar(20);
    CGrupo* g = ciclista(0)->grupo;
    // The group laid out again: 35 riders in rows 0 to 8; far back, three riders of a breakaway in rows 60 to 68 and
    // the bunch's last two in rows 50 and 56.
    std::vector<CCiclista*> todos(g->miembros.begin(), g->miembros.end());
    for (CCiclista* c : todos) {
        g->rejilla.quitar(c);
        g->quitarCiclista(c);
    }
    g->crecerCola(100);
    const int filasAtras[] = {60, 64, 68, 50, 56};
    for (size_t i = 0; i < todos.size(); ++i) {
        const int k = static_cast<int>(i);
        const int fila = k < 35 ? 4 * (k / 13) : filasAtras[k - 35];
        ASSERT_TRUE(g->agregarCiclista(todos[i], k < 35 ? k % 13 : 6, fila, estado().getTick()));
    }
    for (int k = 35; k < 38; ++k)
        ASSERT_NE(ponerEnComportamiento(todos[static_cast<size_t>(k)], CP_ESCAPADOS), nullptr);
    auto* peloton = dynamic_cast<GCompPeloton*>(comportamientoDeGrupo(g, CP_PELOTON));
    ASSERT_NE(peloton, nullptr);
    peloton->recalcularYa();
    CCiclista* cuerpo = todos[38];
    CCiclista* cola = todos[39];
    auto* pc = dynamic_cast<ICompPeloton*>(cuerpo->cerebro.getComportamiento());
    auto* pt = dynamic_cast<ICompPeloton*>(cola->cerebro.getComportamiento());
    ASSERT_EQ(pc->estado, ICompPeloton::CUERPO);
    ASSERT_GE(pc->puesto, 2);
    pt->irACola();
    ASSERT_EQ(pt->estado, ICompPeloton::COLA);

    CMarcoSprint marco;
    CAccionSprint delCuerpo(cuerpo, marco, SPRINT_SPRINTER);
    pc->desplazar = 0;
    delCuerpo.tick();
    EXPECT_EQ(tipoComportamiento(cuerpo), CP_PELOTON);
    EXPECT_LE(pc->desplazar, -8);
    EXPECT_GE(pc->desplazar, -15);
    EXPECT_EQ(pc->desplazarPuesto, pc->puesto - 2);

    CAccionSprint deLaCola(cola, marco, SPRINT_LANZADOR);
    deLaCola.tick();
    EXPECT_EQ(tipoComportamiento(cola), CP_PELOTON);
    EXPECT_EQ(pt->estado, ICompPeloton::CUERPO);

    // In the breakaway, from its bunch of riders sitting on: into the relay.
    auto* escapada = dynamic_cast<GCompEscapados*>(comportamientoDeGrupo(g, CP_ESCAPADOS));
    ASSERT_NE(escapada, nullptr);
    escapada->colocar();
    ASSERT_EQ(escapada->getPaquete().size(), 1u);
    ICompEscapados* sentado = escapada->getPaquete().front();
    CAccionSprint delPaquete(sentado->ciclista, marco, SPRINT_SPRINTER);
    delPaquete.tick();
    EXPECT_EQ(tipoComportamiento(sentado->ciclista), CP_ESCAPADOS);
    EXPECT_TRUE(escapada->getPaquete().empty());
    EXPECT_EQ(escapada->getRelevo().size(), 3u);
    EXPECT_NE(sentado->estado, ICompEscapados::PAQUETE);

    // Within 40 rows of the head: into the group's sprint.
    CAccionSprint delante(todos[0], marco, SPRINT_LANZADOR);
    delante.tick();
    EXPECT_EQ(tipoComportamiento(todos[0]), CP_SPRINT);
}
