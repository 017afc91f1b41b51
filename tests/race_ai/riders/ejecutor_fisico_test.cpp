/*
 * Tests for CEjecutorFisico, which turns a physical order into a timed move across the group's
 * grid of lanes and rows. At the start it reserves the target cell, then frees the cell left
 * behind after a release delay, and moves the rider when the ticks run out. After each move it
 * refuses reversals for a set number of orders. The fixture builds a test route with a single
 * 1000-unit segment and a fresh 40-row CGrupo, and places riders by lane and row. CompMover drives
 * a rider's brain, so whole CCiclista ticks can be checked: no decisions while moving, sleeping
 * after a refusal, and the position shown mid-move.
 */
#include "race_ai/riders/ejecutor_fisico.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "fixtures_ia.h"
#include "race_ai/spine/aleatorio_ia.h"
#include "race_ai/riders/ciclista.h"
#include "race_ai/formations/comportamiento.h"
#include "race_ai/road/grupo.h"
#include "race_ai/spine/init_file.h"
#include "race_ai/spine/tabla_recorrido.h"

namespace {
constexpr TPerfilFisico kPerfilEjecutor = {60, 55, 99, 40, 70, 50, 40, 0, 65, 50, 30, 0};
constexpr int FILAS = 40;

// Proposes a MOVER every tick: `impar` on odd calls, `par` on even ones.
struct CompMover : IComp {
    CompMover(CCiclista* c, GComp* g, int prioridad, int impar, int par)
        : IComp(c, g), prioridad(prioridad), impar(impar), par(par) {}
    const OrdenFisica* actualizar() override {
        ++llamadas;
        orden = {TipoMovimiento::MOVER, prioridad, llamadas % 2 ? impar : par, 0, 0};
        return &orden;
    }
    int prioridad, impar, par;
    int llamadas = 0;
};

class EjecutorTest : public ::testing::Test {
protected:
    EjecutorTest() : fichero(ajustesPrueba()) {
        aleatorioIA().setSemilla(7);
        tabla.rellenar(CRecorridoPrueba({1000}, {}));
        nuevoGrupo();
    }
    void nuevoGrupo(float kmh = 36.0f) {
        // The old riders go before the group is replaced, so each case starts from an empty grid.
        ciclistas.clear();
        grupo = std::make_unique<CGrupo>(0, 0, 500, kmh, FILAS, &tabla);
    }
    CCiclista* ciclista(int carril, int fila) {
        ciclistas.push_back(std::make_unique<CCiclista>("C", 1, 0, kPerfilEjecutor, &fichero));
        CCiclista* c = ciclistas.back().get();
        // Riders are numbered by their index in ciclistas.
        c->numero = static_cast<int>(ciclistas.size()) - 1;
        // Placement must succeed; an occupied or invalid cell fails the test here.
        EXPECT_TRUE(grupo->agregarCiclista(c, carril, fila, 0));
        return c;
    }
    static OrdenFisica orden(TipoMovimiento t, int a = 0, int b = 0, int c = 0, int prioridad = 5) {
        return {t, prioridad, a, b, c};
    }
    static void terminar(CEjecutorFisico& e) {
        // Ticks until the move ends, capped at 100 so a stuck move cannot hang the test.
        for (int i = 0; i < 100 && e.ocupado; ++i) e.tickOcupado();
    }

    CInitFile fichero;
    CTablaRecorrido tabla;
    std::unique_ptr<CGrupo> grupo;
    std::vector<std::unique_ptr<CCiclista>> ciclistas;
};
}  // namespace

TEST_F(EjecutorTest, TablaDeReversiones) {
    // Each row holds the direction opposite ultima, (ultima + 4) % 8, and that direction's two
    // neighbours; for ultima 3 that gives 7, 6 and 0.
    const int refusadas[8][3] = {{4, 3, 5}, {5, 6, 4}, {6, 7, 5}, {7, 6, 0}, {0, 7, 1}, {1, 0, 2}, {2, 1, 3}, {3, 4, 2}};
    for (int ultima = 0; ultima < 8; ++ultima) {
        for (int d = 0; d < 8; ++d) {
            nuevoGrupo();
            CCiclista* c = ciclista(6, 10);
            CEjecutorFisico& e = c->ejecutor;
            e.ultimaDireccion = ultima;
            // A counter of 2 arms the rule: a refusal lowers it to 1, while an accepted move
            // resets it to fc_tiempo_anti_meneos.
            e.antiMeneo = 2;
            const bool refusada = d == refusadas[ultima][0] || d == refusadas[ultima][1] || d == refusadas[ultima][2];
            EXPECT_EQ(CEjecutorFisico::esReversion(ultima, d), refusada);
            EXPECT_EQ(e.ejecutar(orden(TipoMovimiento::MOVER, d)), !refusada) << ultima << " -> " << d;
            EXPECT_EQ(e.antiMeneo, refusada ? 1 : fichero.getInt("fc_tiempo_anti_meneos"));
        }
    }
}

TEST_F(EjecutorTest, TrasUnMovimientoLaReversionSeRehusaVariasVeces) {
    CCiclista* c = ciclista(6, 10);
    CEjecutorFisico& e = c->ejecutor;
    ASSERT_TRUE(e.ejecutar(orden(TipoMovimiento::MOVER, DERECHA)));
    terminar(e);
    EXPECT_EQ(c->carril, 7);
    const int veces = fichero.getInt("fc_tiempo_anti_meneos");
    ASSERT_GT(veces, 0);
    // Each refused reversal takes one from the counter, so after exactly veces refusals the same
    // order is accepted.
    for (int i = 0; i < veces; ++i) EXPECT_FALSE(e.ejecutar(orden(TipoMovimiento::MOVER, IZQUIERDA))) << i;
    EXPECT_TRUE(e.ejecutar(orden(TipoMovimiento::MOVER, IZQUIERDA)));
}

TEST_F(EjecutorTest, UnMovimientoCompleto) {
    CCiclista* c = ciclista(6, 10);
    CEjecutorFisico& e = c->ejecutor;
    ASSERT_TRUE(e.ejecutar(orden(TipoMovimiento::MOVER, DERECHA, 0, 0, 0)));
    EXPECT_TRUE(e.ocupado);
    EXPECT_EQ(e.direccion, DERECHA);
    // The target cell is reserved as soon as the move starts.
    EXPECT_EQ(grupo->rejilla.reserva(7, 10), c);
    const int ticks = e.ticks;
    const int liberacion = fichero.getInt("fc_tiempo_liberacion");
    ASSERT_GT(ticks, liberacion);  // priority 0 moves are slow
    // ejecutar does not count as a tick: the move stays busy through ticks - 1 calls to
    // tickOcupado and ends on the next one.
    for (int i = 1; i < ticks; ++i) {
        e.tickOcupado();
        EXPECT_TRUE(e.ocupado);
        // The cell left behind is freed after the release delay, before the move ends.
        EXPECT_EQ(grupo->rejilla.ocupante(6, 10) == c, i < liberacion) << i;
    }
    e.tickOcupado();
    EXPECT_FALSE(e.ocupado);
    EXPECT_EQ(c->carril, 7);
    EXPECT_EQ(grupo->rejilla.ocupante(7, 10), c);
    EXPECT_EQ(grupo->rejilla.ocupante(6, 10), nullptr);
}

TEST_F(EjecutorTest, TiempoMinimoDeMovimiento) {
    auto a = ajustesPrueba({{"fc_tiempo_minimo", "6"}, {"fc_tiempo_base", "2"}, {"fc_multiplicador_velocidad", "0.1"},
                            {"fc_multiplicador_prioridad", "1.0"}, {"fc_fudge_factor", "3"}});
    CInitFile f(a);
    // An executor with no rider is enough to exercise duracionMovimiento.
    CEjecutorFisico e(nullptr, kPerfilEjecutor, &f);
    // (9 - 9) x 1 + (0..2) + 2 - 60 x 0.1 is at most -2: raised to 6.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(e.duracionMovimiento(9, 60.0f), 6);
    // (9 - 0) x 1 + (0..2) + 2 - 0 is 11..13.
    for (int i = 0; i < 20; ++i) {
        const int t = e.duracionMovimiento(0, 0.0f);
        EXPECT_GE(t, 11);
        EXPECT_LE(t, 13);
    }
    // Through a move: a fast group and a top priority give the minimum.
    nuevoGrupo(72.0f);
    CCiclista* c = ciclista(6, 10);
    // With the test settings, 72 km/h and priority 9 push the formula below the floor, so the
    // duration is the minimum.
    ASSERT_TRUE(c->ejecutor.ejecutar(orden(TipoMovimiento::MOVER, ADELANTE, 0, 0, 9)));
    EXPECT_EQ(c->ejecutor.ticks, c->ejecutor.ajustes().tiempoMinimo);
}

TEST_F(EjecutorTest, ListasDeDirecciones) {
    CCiclista* c = ciclista(6, 10);
    // With the cell ahead taken, AVANZAR falls back to forward-left.
    ciclista(6, 6);  // right in front
    CEjecutorFisico& e = c->ejecutor;
    ASSERT_TRUE(e.ejecutar(orden(TipoMovimiento::AVANZAR)));
    EXPECT_EQ(e.direccion, ADELANTE_IZQUIERDA);
    terminar(e);
    // The anti-wiggle counter is cleared so the reversal rule cannot refuse the next direction.
    e.antiMeneo = 0;
    ASSERT_TRUE(e.ejecutar(orden(TipoMovimiento::MOVER_HACIA, ATRAS)));
    EXPECT_EQ(e.direccion, ATRAS);
    terminar(e);
    e.antiMeneo = 0;
    // MOVER_LISTA tries a, b and c in turn, and skips 12 because it is not a direction.
    ASSERT_TRUE(e.ejecutar(orden(TipoMovimiento::MOVER_LISTA, 12, IZQUIERDA, DERECHA)));  // 12 is no direction
    EXPECT_EQ(e.direccion, IZQUIERDA);
    terminar(e);

    // None of these orders is accepted: destination 0, NULA, unknown type 42, and directions 8 and
    // -1 outside 0..7. None of them leaves the executor busy.
    EXPECT_FALSE(e.ejecutar(orden(TipoMovimiento::MOVER_DESTINO, 0)));
    EXPECT_FALSE(e.ejecutar(orden(TipoMovimiento::NULA)));
    EXPECT_FALSE(e.ejecutar(orden(static_cast<TipoMovimiento>(42))));
    EXPECT_FALSE(e.ejecutar(orden(TipoMovimiento::MOVER, 8)));
    EXPECT_FALSE(e.ejecutar(orden(TipoMovimiento::MOVER_HACIA, -1)));
    EXPECT_FALSE(e.ocupado);
}

TEST_F(EjecutorTest, AbrirPaso) {
    // Rider a in the left column with b right in front and c beside both: nowhere to go forward.
    CCiclista* a = ciclista(0, 10);
    CCiclista* b = ciclista(0, 6);
    ciclista(1, 6);
    ciclista(1, 10);
    grupo->avanzarCabeza(a);  // no effect: a is not in row 0
    CEjecutorFisico& e = a->ejecutor;
    // Forward is blocked, so the order succeeds without moving a and instead asks b, the rider in
    // front, to make room.
    ASSERT_TRUE(e.ejecutar(orden(TipoMovimiento::ABRIR_PASO, ADELANTE + 8)));
    EXPECT_FALSE(e.ocupado);
    // The request goes to b's agenda with a as requester, priority 7, expiry 20, and right, then
    // left, then forward as the ways to clear.
    ASSERT_EQ(b->cerebro.getAgenda().size(), 1);
    const TPeticionAgenda& p = *b->cerebro.getAgenda().cima();
    EXPECT_EQ(p.solicitante, a);
    EXPECT_EQ(p.prioridad, 7);
    EXPECT_EQ(p.caduca, 20);
    EXPECT_EQ(p.dir1, DERECHA);
    EXPECT_EQ(p.dir2, IZQUIERDA);
    EXPECT_EQ(p.dir3, ADELANTE);

    // Toward the road's edge: the neighbour cell is outside the grid, so nobody is asked.
    EXPECT_FALSE(e.ejecutar(orden(TipoMovimiento::ABRIR_PASO, IZQUIERDA)));
    // Toward a free cell the move simply starts.
    EXPECT_TRUE(e.ejecutar(orden(TipoMovimiento::ABRIR_PASO, ATRAS)));
    // A move into a free cell asks no one, so b still holds only the first request.
    EXPECT_EQ(b->cerebro.getAgenda().size(), 1);
}

TEST_F(EjecutorTest, SeguirA) {
    CCiclista* c = ciclista(6, 10);
    CEjecutorFisico& e = c->ejecutor;
    // The a and b of SEGUIR_A are the target lane and row, and c is the tolerance; one lane and
    // one row off counts as close enough, so no move starts.
    EXPECT_TRUE(e.ejecutar(orden(TipoMovimiento::SEGUIR_A, 7, 11, 1)));  // within the tolerance
    EXPECT_FALSE(e.ocupado);
    ASSERT_TRUE(e.ejecutar(orden(TipoMovimiento::SEGUIR_A, 10, 10, 1)));  // mainly sideways, to the right
    EXPECT_EQ(e.direccion, DERECHA);
    // The stored order is rewritten to hold the chosen direction in a and back-right as the
    // fallback in c.
    EXPECT_EQ(e.orden.a, DERECHA);
    EXPECT_EQ(e.orden.c, ATRAS_DERECHA);
    terminar(e);
    e.antiMeneo = 0;
    ASSERT_TRUE(e.ejecutar(orden(TipoMovimiento::SEGUIR_A, 7, 2, 1)));  // far behind its target: forward
    EXPECT_EQ(e.direccion, ADELANTE);
    terminar(e);
    e.antiMeneo = 0;
    ASSERT_TRUE(e.ejecutar(orden(TipoMovimiento::SEGUIR_A, 7, 30, 1)));
    EXPECT_EQ(e.direccion, ATRAS);
}

TEST_F(EjecutorTest, LiberarYTexto) {
    CCiclista* c = ciclista(6, 10);
    CEjecutorFisico& e = c->ejecutor;
    ASSERT_TRUE(e.ejecutar(orden(TipoMovimiento::MOVER, DERECHA, 0, 0, 4)));
    std::string t;
    e.toString(t);
    // A busy flag, the order name and priority, the remaining ticks and a direction name.
    EXPECT_EQ(t, "FIS: BUSY(1) ORDER(MOVE,4) TKS(" + std::to_string(e.ticks) + ") DIR(RIGHT)\n");
    // liberar cancels the move: it clears the busy flag and the counter, and frees both the cell
    // the rider held and the one reserved.
    e.liberar();
    EXPECT_FALSE(e.ocupado);
    EXPECT_EQ(e.antiMeneo, 0);
    EXPECT_EQ(grupo->rejilla.ocupante(6, 10), nullptr);
    EXPECT_EQ(grupo->rejilla.reserva(7, 10), nullptr);
    // Out-of-range type and direction both print as NONE, while the priority, 4, still shows.
    e.orden.tipo = static_cast<TipoMovimiento>(11);
    e.direccion = 9;
    t.clear();
    e.toString(t);
    EXPECT_EQ(t.rfind("FIS: BUSY(0) ORDER(NONE,4)", 0), 0u);
    EXPECT_NE(t.find("DIR(NONE)"), std::string::npos);
}

TEST_F(EjecutorTest, ElCiclistaNoDecideMientrasSeMueve) {
    CCiclista* c = ciclista(6, 10);
    GComp peloton(1, CP_PELOTON, grupo.get());
    CompMover comp(c, &peloton, 9, DERECHA, ADELANTE);
    c->cerebro.setComportamiento(&comp);
    // The navigator is off, so the behaviour's right-then-forward proposals are all the brain has.
    c->cerebro.inhibirNav = true;
    c->tick();
    ASSERT_TRUE(c->ejecutor.ocupado);
    const int ticks = c->ejecutor.ticks;
    // While the move lasts, each rider tick runs the executor and skips the brain, so the
    // behaviour is called only once.
    for (int i = 1; i < ticks; ++i) c->tick();
    EXPECT_EQ(comp.llamadas, 1);
    c->tick();  // the move ends and the brain is asked in the same tick
    EXPECT_EQ(comp.llamadas, 2);
    EXPECT_EQ(c->carril, 7);
    // During the move the display reads the cell it leads to, where the group will be when it ends.
    ASSERT_TRUE(c->ejecutor.ocupado);
    const int quedan = c->ejecutor.ticks;
    // The displayed record points to the cell and time at which the move ends, and its fraction
    // matches what the group reports for that many ticks ahead.
    EXPECT_EQ(c->posicion().carril, 7);
    EXPECT_EQ(c->posicion().duracion, quedan);
    TPosicionTramo cabeza;
    const float fraccion = grupo->posicionDentroDe(quedan, cabeza);
    EXPECT_EQ(c->posicion().desplazamiento, cabeza.desplazamiento - 9);
    EXPECT_EQ(c->posicion().fraccion, fraccion);
    EXPECT_GT(cabeza.desplazamiento, 500);
}

TEST_F(EjecutorTest, UnaPropuestaRehusadaDuermeAlCerebro) {
    CCiclista* c = ciclista(0, 10);
    GComp peloton(1, CP_PELOTON, grupo.get());
    // Lane 0 has no cell to its left, so every proposal is refused and the brain sleeps for
    // cl_tiempo_dormir ticks after each one.
    CompMover comp(c, &peloton, 5, IZQUIERDA, IZQUIERDA);  // off the road: refused
    c->cerebro.setComportamiento(&comp);
    c->cerebro.inhibirNav = true;
    const int dormir = fichero.getInt("cl_tiempo_dormir");
    const int frecuencia = fichero.getInt("fc_frecuencia_est_fis");
    int actualizaciones = 0;
    // Three sleep cycles of dormir + 1 ticks each give exactly three calls to the behaviour.
    const int n = 3 * (dormir + 1);
    for (int i = 0; i < n; ++i) {
        c->tick();
        // An update counts when the counter equals the frequency; updates fall on i = 0, f, 2f,
        // and so on, giving (n - 1) / f + 1 of them.
        actualizaciones += c->ejecutor.cuentaEstadoFisico == frecuencia;
    }
    EXPECT_EQ(comp.llamadas, 3);                                // once per sleep
    EXPECT_EQ(actualizaciones, (n - 1) / frecuencia + 1);  // the body keeps its schedule

    // Without a group the stored position record is returned unchanged.
    c->salir();
    // After salir the rider has no group.
    EXPECT_EQ(c->grupo, nullptr);
    const TRegistroPosicion r = c->posicion();
    // The record is changed directly, and posicion passes the change back unaltered.
    c->registro.carril = 3;
    EXPECT_EQ(c->posicion().carril, 3);
    EXPECT_EQ(r.segmento, c->posicion().segmento);
}
