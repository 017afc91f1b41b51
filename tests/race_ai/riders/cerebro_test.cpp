/*
 * Tests for CEREBRO, which each tick gathers proposals from the navigator, the agenda and the
 * individual behaviour and draws one with odds in proportion to their priorities. The file also
 * covers how it handles orders, roles, the role counter and actions, along with the CAgenda
 * priority heap and the CORDEN debug texts. The fixture builds one rider on a three-segment test
 * route and seeds the shared random source, so every draw repeats from run to run. Tests switch
 * sources off through the inhibirNav, inhibirPet and inhibirComp flags and watch the seed to tell
 * whether a draw took place.
 */
#include "race_ai/riders/cerebro.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/informe_error.h"
#include "fixtures_ia.h"
#include "race_ai/decisions/accion.h"
#include "race_ai/spine/aleatorio_ia.h"
#include "race_ai/riders/ciclista.h"
#include "race_ai/formations/comportamiento.h"
#include "race_ai/spine/init_file.h"
#include "race_ai/spine/tabla_recorrido.h"

namespace {
// Twelve profile ratings shared with the other rider tests; entry 7, reliability, is 0, so no bad
// day changes the ratings.
constexpr TPerfilFisico kPerfil = {60, 55, 99, 40, 70, 50, 40, 0, 65, 50, 30, 0};

// An individual behaviour that proposes a fixed order.
class CompFijo : public IComp {
public:
    // The order is built once and actualizar returns its address, so tests can change its priority
    // in place and compare the brain's choice by pointer.
    CompFijo(CCiclista* c, GComp* g, int prioridad) : IComp(c, g) {
        orden = {TipoMovimiento::MOVER, prioridad, IZQUIERDA, 0, 0};
    }
    // Counts every call, even when it proposes nothing, so tests can tell whether the brain
    // consulted the behaviour at all.
    const OrdenFisica* actualizar() override {
        ++llamadas;
        return proponer ? &orden : nullptr;
    }
    bool proponer = true;
    int llamadas = 0;
};

// Records terminar calls and destructions through ints owned by the test, so it can tell whether
// the brain ended an action before dropping it; the ints must outlive the action.
class AccionEspia : public CAccion {
public:
    AccionEspia(CCiclista* c, int* terminadas, int* destruidas) : CAccion(c), t_(terminadas), d_(destruidas) {}
    ~AccionEspia() override { ++*d_; }
    void terminar() override { ++*t_; }

private:
    int* t_;
    int* d_;
};

// Only priority, expiry and first direction are set; every other field keeps its default, which
// the agenda treats as a movement request.
TPeticionAgenda peticion(int prioridad, int caduca, int dir = ADELANTE) {
    TPeticionAgenda p;
    p.prioridad = prioridad;
    p.caduca = caduca;
    p.dir1 = dir;
    return p;
}

class CerebroTest : public ::testing::Test {
protected:
    // Members are built in declaration order, so fichero exists before the rider takes its
    // address; seed 99 gives each test the same random stream.
    CerebroTest() : fichero(ajustesPorDefecto()), ciclista("Prueba", 1, 0, kPerfil, &fichero) {
        aleatorioIA().setSemilla(99);
        // A straight, a gentle bend to the right, a straight.
        CRecorridoPrueba r({100, 100, 100}, {});
        // The middle segment's angle makes the bend that the navigator reacts to.
        r.segmentos[1].angulo = 0.5f;
        tabla.rellenar(r);
    }
    // The navigator proposes `prioridad` every tick: the rider stands early in the bend.
    void navegadorEnCurva(int prioridad) {
        TAjustesNavegador a;
        a.prioridadBase = prioridad;
        a.multCurvatura = 1000.0f;
        a.multLongitud = 1000.0f;
        cerebro().getNavegador().setAjustes(a);
        cerebro().getNavegador().setTabla(&tabla);
        ciclista.gpos = {6, 10, 1};
    }
    CEREBRO& cerebro() { return ciclista.cerebro; }

    CInitFile fichero;
    CTablaRecorrido tabla;
    CCiclista ciclista;
    // A bunch-type group with no road group attached, used as the group of the behaviours under
    // test.
    GComp peloton{1, CP_PELOTON, nullptr};
};
}  // namespace

TEST_F(CerebroTest, EleccionPonderada) {
    navegadorEnCurva(5);
    CompFijo comp(&ciclista, &peloton, 0);
    cerebro().setComportamiento(&comp);
    int nav = 0, pet = 0, otros = 0;
    const int n = 8000;
    for (int i = 0; i < n; ++i) {
        // A proposed request leaves the heap, so a fresh priority-3 request is inserted before
        // every tick to keep the agenda competing.
        cerebro().getAgenda().insertar(peticion(3, 1000));
        const OrdenFisica* o = cerebro().tick();
        ASSERT_NE(o, nullptr);
        // Navigator and agenda both propose MOVER_LISTA, so priority 5 versus 3 is what tells them
        // apart.
        if (o->prioridad == 5 && o->tipo == TipoMovimiento::MOVER_LISTA)
            ++nav;
        else if (o->prioridad == 3)
            ++pet;
        else
            ++otros;
    }
    // A proposal of weight 0 is never drawn, yet the behaviour is still asked every tick.
    EXPECT_EQ(otros, 0);  // the behaviour's weight is 0
    EXPECT_EQ(comp.llamadas, n);
    // 5:3 of 8000 is 5000:3000; the spread of the count is about 43.
    EXPECT_NEAR(nav, 5000, 200);
    // Every tick picks one of the two weighted proposals, so no tick returns nullptr.
    EXPECT_EQ(nav + pet, n);
}

// With every source inhibited, tick returns nullptr, does not call the behaviour, leaves the
// agenda untouched and uses no random number.
TEST_F(CerebroTest, SinPropuestasNoHaySorteo) {
    navegadorEnCurva(5);
    CompFijo comp(&ciclista, &peloton, 4);
    cerebro().setComportamiento(&comp);
    cerebro().getAgenda().insertar(peticion(3, 1000));
    cerebro().inhibirNav = cerebro().inhibirPet = cerebro().inhibirComp = true;
    // The seed serves as the witness: it changes only if a draw consumes a random number.
    const std::int32_t semilla = aleatorioIA().getSemilla();
    EXPECT_EQ(cerebro().tick(), nullptr);
    EXPECT_EQ(aleatorioIA().getSemilla(), semilla);
    EXPECT_EQ(comp.llamadas, 0);
    EXPECT_EQ(cerebro().getAgenda().size(), 1);

    // Proposals present but all of weight 0: none, and no draw either.
    cerebro().inhibirNav = cerebro().inhibirPet = cerebro().inhibirComp = false;
    navegadorEnCurva(0);
    comp.orden.prioridad = 0;
    // With the agenda emptied, only the zero-weight navigator and behaviour remain, and zero total
    // weight skips the draw.
    cerebro().getAgenda().vaciar();
    EXPECT_EQ(cerebro().tick(), nullptr);
    EXPECT_EQ(aleatorioIA().getSemilla(), semilla);

    // Only the behaviour: chosen every time.
    comp.orden.prioridad = 4;
    cerebro().inhibirNav = true;
    // A single proposal is returned as it is, by pointer.
    EXPECT_EQ(cerebro().tick(), &comp.orden);
}

TEST_F(CerebroTest, OrdenesConLasReaccionesActivas) {
    // Two rations are picked up first, so COMER has one to eat; the count then falls from 2 to 1.
    for (int i = 0; i < 2; ++i) ciclista.recogerRacion();
    // While a reaction is active, ATACAR is dropped, COMER is carried out at once and no order is
    // stored.
    cerebro().getReacciones().activa = true;
    CORDEN atacar;
    atacar.tipo = ATACAR;
    cerebro().recibirOrden(atacar);
    EXPECT_EQ(cerebro().getOrden().tipo, NINGUNA);  // dropped
    CORDEN comer;
    comer.tipo = COMER;
    cerebro().recibirOrden(comer);
    EXPECT_EQ(ciclista.raciones, 1);  // carried out at once
    EXPECT_GT(ciclista.getEstadoFisico().tiempoAbsorcion, 0);
    EXPECT_EQ(cerebro().getOrden().tipo, NINGUNA);

    cerebro().getReacciones().activa = false;
    CORDEN abandonar;
    abandonar.tipo = ABANDONAR;
    // With reactions off, ABANDONAR does not become the stored order; it starts the abandon
    // reaction.
    cerebro().recibirOrden(abandonar);
    EXPECT_TRUE(cerebro().getReacciones().activa);
    EXPECT_EQ(cerebro().getReacciones().tipo, REACCION_ABANDONO);
}

TEST_F(CerebroTest, LaMismaOrdenDosVecesDestruyeLaAccion) {
    int terminadas = 0, destruidas = 0;
    CORDEN vigilar;
    vigilar.tipo = VIGILAR;
    vigilar.a = 3;
    // The first VIGILAR becomes the order; an action is then attached before the same order comes
    // again.
    cerebro().recibirOrden(vigilar);
    cerebro().setAccion(std::make_unique<AccionEspia>(&ciclista, &terminadas, &destruidas));
    // A repeat of the current order terminates the running action once, destroys it and keeps the
    // order, now bound to the rider.
    cerebro().recibirOrden(vigilar);
    EXPECT_EQ(terminadas, 1);
    EXPECT_EQ(destruidas, 1);
    EXPECT_EQ(cerebro().getAccion(), nullptr);
    EXPECT_EQ(cerebro().getOrden().tipo, VIGILAR);
    EXPECT_EQ(cerebro().getOrden().ciclista, &ciclista);

    // A finished action is destroyed without being terminated again.
    auto accion = std::make_unique<AccionEspia>(&ciclista, &terminadas, &destruidas);
    // A finished action is not terminated again when it is replaced, so terminadas stays 1 while
    // destruidas reaches 2.
    accion->finalizada = true;
    cerebro().setAccion(std::move(accion));
    cerebro().setAccion(nullptr);
    EXPECT_EQ(terminadas, 1);
    EXPECT_EQ(destruidas, 2);
}

TEST_F(CerebroTest, SiempreTieneUnRol) {
    // Collects error reports made during this test, so the three bad role codes can be counted.
    CRegistroErrores registro;
    cerebro().setRol(R_SPRINTER);
    ASSERT_NE(cerebro().getRolObjeto(), nullptr);
    EXPECT_EQ(cerebro().getRol(), R_SPRINTER);
    // The role counter starts somewhere in 0..9; PasoDeOrdenYRol shows it wraps from 9 to 0.
    EXPECT_GE(cerebro().getRolObjeto()->cuenta, 0);
    EXPECT_LT(cerebro().getRolObjeto()->cuenta, 10);
    // Each unknown code falls back to R_NULO with a role object and files one report, so three
    // codes give three texts.
    for (int codigo : {7, 99, -1}) {
        cerebro().setRol(codigo);
        ASSERT_NE(cerebro().getRolObjeto(), nullptr) << codigo;
        EXPECT_EQ(cerebro().getRol(), R_NULO);
    }
    EXPECT_EQ(registro.textos().size(), 3u);
    EXPECT_TRUE(registro.contiene("TIPO DE ROL ABSURDO EN SETROL DE CEREBRO"));

    // setRol resets the order unless the reactions are active.
    CORDEN tirar;
    tirar.tipo = TIRAR;
    cerebro().recibirOrden(tirar);
    cerebro().getReacciones().activa = true;
    // With reactions active, setRol keeps the TIRAR order; once they are off, the same call clears
    // it.
    cerebro().setRol(R_LIDER);
    EXPECT_EQ(cerebro().getOrden().tipo, TIRAR);
    cerebro().getReacciones().activa = false;
    cerebro().setRol(R_LIDER);
    EXPECT_EQ(cerebro().getOrden().tipo, NINGUNA);

    std::string t;
    cerebro().inhibirPet = true;
    cerebro().toString(t);
    // Flags print as 0 or 1 in the order COMP, NAV, PET, and the order's own text follows.
    EXPECT_EQ(t, "ROLE: R_LEADER FLAGS: COMP(0) NAV(0) PET(1)\nORDER: NONE\n");
}

TEST_F(CerebroTest, EstaTirando) {
    struct Caso {
        int tipo, estado;
        bool tirando;
    } casos[] = {{CP_PELOTON, 0, false},   {CP_PELOTON, 1, true},    {CP_PELOTON, 2, true},
                 {CP_PELOTON, 3, false},   {CP_ESCAPADOS, 0, false}, {CP_ESCAPADOS, 1, true},
                 {CP_ESCAPADOS, 3, true},  {CP_ESCAPADOS, 4, false}, {CP_ATACAR, 1, false}};
    // With no behaviour set, the rider is never pulling.
    EXPECT_FALSE(cerebro().estaTirando());
    // Pulling depends on the group type and the behaviour state: bunch states 1 and 2, breakaway
    // states 1 to 3; an attack group never pulls.
    for (const Caso& c : casos) {
        GComp g(1, c.tipo, nullptr);
        CompFijo comp(&ciclista, &g, 1);
        comp.estado = c.estado;
        cerebro().setComportamiento(&comp);
        EXPECT_EQ(cerebro().estaTirando(), c.tirando) << c.tipo << " " << c.estado;
        // The behaviour is cleared before comp goes out of scope at the end of the iteration.
        cerebro().setComportamiento(nullptr);
    }
}

TEST(Agenda, MontonPorPrioridad) {
    CAgenda a;
    // An empty agenda proposes nothing.
    EXPECT_EQ(a.proponer(0), nullptr);
    // Equal priorities: the first inserted stays on top.
    a.insertar(peticion(7, 100, DERECHA));
    a.insertar(peticion(7, 100, IZQUIERDA));
    EXPECT_EQ(a.cima()->dir1, DERECHA);
    a.insertar(peticion(2, 100, ATRAS));
    a.insertar(peticion(9, 100, ADELANTE));
    a.insertar(peticion(4, 100, ATRAS));
    // proponer pops the top request each call and returns it as MOVER_LISTA with the request's
    // priority, draining the heap in priority order.
    for (int prioridad : {9, 7, 7, 4, 2}) {
        const OrdenFisica* o = a.proponer(50);
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->tipo, TipoMovimiento::MOVER_LISTA);
        EXPECT_EQ(o->prioridad, prioridad);
    }
    EXPECT_EQ(a.size(), 0);

    // A lapsed top request is dropped and costs this tick's proposal.
    a.insertar(peticion(8, 10));
    a.insertar(peticion(5, 100, DERECHA));
    EXPECT_EQ(a.proponer(10), nullptr);
    EXPECT_EQ(a.size(), 1);
    EXPECT_EQ(a.proponer(10)->a, DERECHA);

    // Only movement requests are proposed; others stay.
    TPeticionAgenda otra = peticion(5, 100);
    // A non-movement class is neither proposed nor removed, so the agenda keeps size 1.
    otra.clase = 2;
    a.insertar(otra);
    EXPECT_EQ(a.proponer(0), nullptr);
    EXPECT_EQ(a.size(), 1);
}

TEST_F(CerebroTest, PasoDeOrdenYRol) {
    cerebro().setRol(R_LIBRE);
    CRol& rol = *cerebro().getRolObjeto();
    // Starting at 8, one tick reaches 9 and the next wraps to 0 when the rules are looked at.
    rol.cuenta = 8;
    cerebro().inhibirNav = true;
    cerebro().tick();
    EXPECT_EQ(rol.cuenta, 9);
    cerebro().tick();
    EXPECT_EQ(rol.cuenta, 0);  // the rules were looked at
    // While the role is held, the counter does not move.
    rol.retenido = true;
    cerebro().tick();
    EXPECT_EQ(rol.cuenta, 0);
    // Busy reactions skip the order step.
    rol.retenido = false;
    cerebro().getReacciones().activa = true;
    cerebro().tick();
    EXPECT_EQ(rol.cuenta, 0);
    cerebro().getReacciones().activa = false;

    // An order carried out is dropped on the next tick, with its action.
    int terminadas = 0, destruidas = 0;
    CORDEN hecha;
    hecha.tipo = VIGILAR;
    // An order already marked carried out is cleared on the next tick, along with its action,
    // which is terminated and destroyed.
    hecha.cumplida = true;
    cerebro().recibirOrden(hecha);
    cerebro().setAccion(std::make_unique<AccionEspia>(&ciclista, &terminadas, &destruidas));
    cerebro().tick();
    EXPECT_EQ(cerebro().getOrden().tipo, NINGUNA);
    EXPECT_FALSE(cerebro().getOrden().cumplida);
    EXPECT_EQ(cerebro().getAccion(), nullptr);
    EXPECT_EQ(terminadas, 1);
    EXPECT_EQ(destruidas, 1);
}

TEST(Orden, TextosDeDepuracion) {
    struct Caso {
        int tipo, a, b, accion;
        bool cumplida;
        const char* texto;
    } casos[] = {{NINGUNA, 0, 0, 0, false, "ORDER: NONE\n"},
                 {AYUDAR, 4, 2, 0, false, "ORDER HELP: RIDER 4 STATE 2\n"},
                 {ATACAR, 0, 0, 0, false, "ORDER ATTACK: DECIDING, DONE 0\n"},
                 {ATACAR, 0, 0, 7, true, "ORDER ATTACK: ATTACK, DONE 1\n"},
                 {ATACAR, 0, 1, 7, false, "ORDER ATTACK: MOVING UP, DONE 0\n"},
                 {MODIFICAR_RITMO, 0, 0, 0, false, "ORDER SET RHYTHM\n"},
                 {RETROCEDER, 0, 0, 0, false, "ORDER MOVE BACK\n"},
                 {ABANDONAR, 0, 0, 0, false, "ORDER QUIT\n"}};
    for (const Caso& c : casos) {
        CORDEN o;
        o.tipo = c.tipo;
        o.a = c.a;
        o.b = c.b;
        o.accion = c.accion;
        o.cumplida = c.cumplida;
        std::string t;
        o.toString(t);
        EXPECT_EQ(t, c.texto);
    }
    CRegistroErrores registro;
    CORDEN o;
    // Type 15 lies outside the known orders: toString writes nothing and files a report.
    o.tipo = 15;
    std::string t;
    o.toString(t);
    EXPECT_EQ(t, "");
    EXPECT_TRUE(registro.contiene("TIPO DE ORDEN ABSURDA EN CORDEN TOSTRING"));
    o.ejecutar();  // no rider: nothing happens
}

TEST_F(CerebroTest, ModificarRitmo) {
    CEstadoFisico& f = ciclista.getEstadoFisico();
    // The order's a is the effort and b its mode; each call returns the resulting target effort,
    // starting from 68.
    auto ritmo = [&](int a, int b) {
        CORDEN o;
        o.tipo = MODIFICAR_RITMO;
        o.a = a;
        o.b = b;
        cerebro().recibirOrden(o);
        return f.esfuerzoObjetivo;
    };
    EXPECT_EQ(ritmo(35, 0), 68.0f);  // below 40: unchanged
    EXPECT_EQ(ritmo(80, 0), 80.0f);
    // A positive b adds a (80 + 5 = 85) and a negative b subtracts it (85 - 10 = 75).
    EXPECT_EQ(ritmo(5, 1), 85.0f);
    EXPECT_EQ(ritmo(10, -1), 75.0f);
    f.esfuerzoMaximo = 55.0f;
    EXPECT_EQ(ritmo(60, 0), 75.0f);  // above the ceiling: unchanged
    // Although 75 is already above the new ceiling of 55, a rise of 30 with b 2 ends at the
    // ceiling, 55.
    EXPECT_EQ(ritmo(30, 2), 55.0f);  // raised only up to the ceiling
}
