/*
 * Tests the rider's navigator by building routes of straight and turning stretches into the table,
 * optionally attaching a group moving at a set speed, then placing the rider at chosen positions
 * and calling tick. Each check covers the returned order (or none) and the navigator's state, zone
 * bounds or text dump. The fixture's settings file, table, rider and group are shared by every
 * step, so recorrido must run before en or tick. The settings file is declared before the rider so
 * it is built before the rider is given its address.
 */
#include "race_ai/riders/navegador.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "fixtures_ia.h"
#include "race_ai/riders/ciclista.h"
#include "race_ai/road/grupo.h"
#include "race_ai/spine/init_file.h"
#include "race_ai/spine/tabla_recorrido.h"

namespace {
constexpr TPerfilFisico kPerfilNavegador = {60, 55, 99, 40, 70, 50, 40, 0, 65, 50, 30, 0};

// One test stretch: its point count and the turn angle written onto its segment.
struct TTramoPrueba {
    int puntos;
    float giro;
};

class NavegadorTest : public ::testing::Test {
protected:
    NavegadorTest() : fichero(ajustesPorDefecto()), ciclista("N", 1, 0, kPerfilNavegador, &fichero) {}

    // Builds the route from point counts alone, then writes each stretch's angle into the matching
    // segment before the table is filled from it, and hands the table to this rider's navigator.
    void recorrido(const std::vector<TTramoPrueba>& tramos) {
        std::vector<int> puntos;
        for (const auto& t : tramos) puntos.push_back(t.puntos);
        CRecorridoPrueba r(puntos, {});
        for (size_t i = 0; i < tramos.size(); ++i) r.segmentos[i].angulo = tramos[i].giro;
        tabla.rellenar(r);
        nav().setTabla(&tabla);
    }
    // Reassigning the unique_ptr destroys the previous group, so the rider is re-pointed at the
    // new one straight after.
    void velocidad(float kmh) {
        grupo = std::make_unique<CGrupo>(0, 0, 0, kmh, 10, &tabla);
        ciclista.grupo = grupo.get();
    }
    CNavegador& nav() { return ciclista.cerebro.getNavegador(); }
    // The position is lane, point, segment, and lane 6 is the default; the result is null when the
    // navigator proposes nothing.
    const OrdenFisica* en(int segmento, int punto, int carril = 6) {
        ciclista.gpos = {carril, punto, segmento};
        return nav().tick();
    }

    CInitFile fichero;
    CTablaRecorrido tabla;
    CCiclista ciclista;
    std::unique_ptr<CGrupo> grupo;
};

// ASSERT_NE returns only from this helper, so a null order still lets the calling test carry on.
void esperarLista(const OrdenFisica* o, int a, int b, int c, int prioridad) {
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->tipo, TipoMovimiento::MOVER_LISTA);
    EXPECT_EQ(o->prioridad, prioridad);
    EXPECT_EQ(o->a, a);
    EXPECT_EQ(o->b, b);
    EXPECT_EQ(o->c, c);
}

void esperarMover(const OrdenFisica* o, int a, int prioridad) {
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->tipo, TipoMovimiento::MOVER);
    EXPECT_EQ(o->a, a);
    EXPECT_EQ(o->prioridad, prioridad);
}
}  // namespace

TEST_F(NavegadorTest, SoloRectasNuncaPropone) {
    recorrido({{100, 0.0f}, {50, 0.05f}, {100, 0.0f}});  // a turn of 0.05 counts as none
    for (int s = 0; s < 3; ++s)
        for (int p = 0; p < tabla.tramo(s).numPuntos; p += 3) EXPECT_EQ(en(s, p), nullptr) << s << "/" << p;
    EXPECT_EQ(nav().getEstado(), CNavegador::RECTA);
}

TEST_F(NavegadorTest, AntesDentroYDespuesDeUnaCurva) {
    // Right-hand bend of 1 radian over 40 points: priority 1 / 0.25 + 2 - 40 / 100 = 5.
    recorrido({{200, 0.0f}, {40, 1.0f}, {200, 0.0f}});
    velocidad(0.0f);  // BEFORE starts 10 x 4 points before the bend, AFTER ends 10 x 2 points after it
    // Points up to and including 160 give no order even though the state is already BEFORE; the
    // first order comes at 161.
    for (int p = 0; p <= 160; p += 20) EXPECT_EQ(en(0, p), nullptr) << p;
    EXPECT_EQ(nav().getEstado(), CNavegador::ANTES);
    EXPECT_EQ(nav().getInicioAntes(), 160);
    esperarMover(en(0, 161), DERECHA, 5);
    // First part of the bend (up to 40 x 3 / 7 = 17 points), then the second.
    esperarLista(en(1, 0), DERECHA, ATRAS_DERECHA, ATRAS, 5);
    esperarLista(en(1, 16), DERECHA, ATRAS_DERECHA, ATRAS, 5);
    esperarLista(en(1, 17), IZQUIERDA, ADELANTE_IZQUIERDA, ADELANTE, 5);
    EXPECT_EQ(nav().getEstado(), CNavegador::CURVA2);
    // After it, back to the centre.
    EXPECT_EQ(en(2, 0, 6), nullptr);
    EXPECT_EQ(nav().getEstado(), CNavegador::DESPUES);
    esperarMover(en(2, 5, 5), DERECHA, 5);
    esperarMover(en(2, 6, 7), IZQUIERDA, 5);
    esperarMover(en(2, 19, 12), IZQUIERDA, 5);
    esperarMover(en(2, 19, 0), DERECHA, 5);
    EXPECT_EQ(en(2, 20, 0), nullptr);
    EXPECT_EQ(nav().getEstado(), CNavegador::RECTA);

    std::string t;
    nav().toString(t);
    EXPECT_EQ(t, "M_NAV: STD STRAIGHT REFINDEX 2 CVT 0.00 PND 0.00 PRD 5\n");
}

TEST_F(NavegadorTest, CurvaALaIzquierdaYEntradaEnMitad) {
    // 70 x 3 / 7 = 30, so point 50 is in the second part and point 10 in the first; priority 1 /
    // 0.25 + 2 - 0.7 = 5.3 gives 5.
    recorrido({{200, 0.0f}, {70, -1.0f}, {200, 0.0f}});
    // Entering in the middle of the bend: second part at once.
    esperarLista(en(1, 50), DERECHA, ADELANTE_DERECHA, ADELANTE, 5);
    std::string t;
    nav().toString(t);
    EXPECT_EQ(t, "M_NAV: STD CURVE2 REFINDEX 0 CVT -1.00 PND 0.00 PRD 5\n");
    // A second rider, so the first one's state does not carry over into this check.
    CCiclista otro("O", 2, 0, kPerfilNavegador, &fichero);
    otro.cerebro.getNavegador().setTabla(&tabla);
    otro.gpos = {6, 10, 1};
    esperarLista(otro.cerebro.getNavegador().tick(), IZQUIERDA, ATRAS_IZQUIERDA, ATRAS, 5);
}

TEST_F(NavegadorTest, DosCurvasSeguidas) {
    recorrido({{200, 0.0f}, {30, 0.8f}, {30, -2.0f}, {200, 0.0f}});
    esperarLista(en(1, 5), DERECHA, ATRAS_DERECHA, ATRAS, 4);  // 0.8 / 0.25 + 2 - 0.3
    // End of the first part of the first bend: straight on to BEFORE of the second, no CURVE2.
    esperarMover(en(1, 12), IZQUIERDA, 9);
    EXPECT_EQ(nav().getEstado(), CNavegador::ANTES);
    EXPECT_EQ(nav().getReferencia(), 1);
    esperarLista(en(2, 0), IZQUIERDA, ATRAS_IZQUIERDA, ATRAS, 9);
}

TEST_F(NavegadorTest, Prioridades) {
    struct Caso {
        int puntos;
        float giro;
        int prioridad;
    } casos[] = {{10, 3.0f, 9},      // very sharp and short
                 {800, 0.2f, 2},     // long and gentle: the base
                 {100, -1.5f, 7}};   // 6 + 2 - 1
    for (const Caso& c : casos) {
        recorrido({{200, 0.0f}, {c.puntos, c.giro}, {200, 0.0f}});
        CCiclista r("P", 3, 0, kPerfilNavegador, &fichero);
        r.cerebro.getNavegador().setTabla(&tabla);
        // Point 199 is the straight's last, inside BEFORE whatever the speed.
        r.gpos = {6, 199, 0};
        const OrdenFisica* o = r.cerebro.getNavegador().tick();
        ASSERT_NE(o, nullptr) << c.puntos;
        EXPECT_EQ(o->prioridad, c.prioridad) << c.puntos;
    }
}

TEST_F(NavegadorTest, UnGrupoMasRapidoEmpiezaAntes) {
    recorrido({{200, 0.0f}, {40, 1.0f}, {500, 0.0f}});
    int anterior = 1000;
    for (float kmh : {0.0f, 18.0f, 36.0f, 54.0f}) {
        velocidad(kmh);
        CCiclista r("V", 4, 0, kPerfilNavegador, &fichero);
        r.grupo = grupo.get();
        CNavegador& n = r.cerebro.getNavegador();
        n.setTabla(&tabla);
        r.gpos = {6, 0, 0};
        EXPECT_EQ(n.tick(), nullptr);
        EXPECT_LT(n.getInicioAntes(), anterior) << kmh;
        EXPECT_GE(n.getInicioAntes(), 0);
        // AFTER ends (speed + 10) x 2 points into the 500-point straight, capped at its last
        // point, 499.
        EXPECT_EQ(n.getFinDespues(), std::min(static_cast<int>((grupo->velocidad() + 10.0f) * 2.0f), 499));
        anterior = n.getInicioAntes();
        // Zero cannot fall further, so the strictly-lower check would fail on the next speed.
        if (anterior == 0) break;
    }
    EXPECT_EQ(anterior, 0);  // (54 + 10) x 4 is beyond the straight: the zone starts at its first point
}
