#include "race_ai/referee/marco_sprint.h"

#include <gtest/gtest.h>

#include "fixtures_ia.h"
#include "race_ai/road/grupo.h"
#include "race_ai/spine/tabla_recorrido.h"

namespace {
class MarcoSprintTest : public ::testing::Test {
protected:
    void SetUp() override {
        anteriores = CMarcoSprint::getAjustes();
        TAjustesMarcoSprint a;
        a.velNormal = 2.0f;
        a.modPendiente = 0.2f;
        a.velEscalada = 1.5f;
        a.tiempoComienzo = 100;
        a.tiempoSprint = 20;
        a.tiempoMinimoLanzador = 50;
        CMarcoSprint::setAjustes(a);
        // Three sections of 1000 points: flat, 5 % (speed 1.0), flat.
        CRecorridoPrueba r({1000, 1000, 1000}, {});
        r.segmentos[1].pendiente = 5.0f;
        tabla.rellenar(r);
    }
    void TearDown() override { CMarcoSprint::setAjustes(anteriores); }

    TAjustesMarcoSprint anteriores;
    CTablaRecorrido tabla;
};
}  // namespace

TEST_F(MarcoSprintTest, ValoresDelMarco) {
    struct Caso {
        TPosicionTramo grupo;
        int distancia;
        float pendiente1;
        float velocidad;
        int inicioFase, inicioSprint, lanzadores;
    } casos[] = {
        // 600 left of section 0 (300 ticks), then sections 0, 1, 2 whole (500 + 1000 + 500): 3600 points in 2300
        // ticks.
        {{0, 400}, 2500, 5.0f, 3600.0f / 2300.0f, 2343, 2468, 46},
        // In the checkpoint's own section: its remaining part and the section again, both on the flat.
        {{2, 100}, 2500, 5.0f, 2.0f, 2300, 2460, 19},
        // 20 % would make the formula's speed negative: the section counts at 0.5, and a climb gets one lead-out
        // rider however long it is.
        {{1, 0}, 1500, 20.0f, 0.5f, 1450, 1490, 1},
    };
    for (const Caso& c : casos) {
        CRecorridoPrueba r({1000, 1000, 1000}, {});
        r.segmentos[1].pendiente = c.pendiente1;
        tabla.rellenar(r);
        CGrupo g(0, c.grupo.segmento, c.grupo.desplazamiento, 36.0f, 10, &tabla);
        const CMarcoSprint m(&g, tabla, 3, c.distancia);
        SCOPED_TRACE(c.distancia);
        EXPECT_EQ(m.grupo, &g);
        EXPECT_EQ(m.secciones, &tabla);
        EXPECT_EQ(m.indice, 3);
        EXPECT_EQ(m.distancia, c.distancia);
        EXPECT_FLOAT_EQ(m.velocidadMedia, c.velocidad);
        EXPECT_EQ(m.inicioFase, c.inicioFase);
        EXPECT_EQ(m.inicioSprint, c.inicioSprint);
        EXPECT_EQ(m.numLanzadores, c.lanzadores);
        // A copy is the same frame.
        const CMarcoSprint copia = m;
        EXPECT_EQ(copia.inicioSprint, m.inicioSprint);
        EXPECT_EQ(copia.grupo, m.grupo);
    }
}

TEST_F(MarcoSprintTest, ComienzoYLlegadaEnSusPuntosExactos) {
    CGrupo g(0, 2, 100, 36.0f, 10, &tabla);
    const CMarcoSprint m(&g, tabla, 0, 2500);
    ASSERT_EQ(m.inicioSprint, 2460);
    for (auto [punto, comenzado, llegado] : {std::tuple{2459, false, false}, {2460, true, false},
                                             {2499, true, false}, {2500, true, true}}) {
        g.POS = {2, punto - 2000};
        EXPECT_EQ(m.posicionGrupo(), punto);
        EXPECT_EQ(m.haComenzadoSprint(), comenzado) << punto;
        EXPECT_EQ(m.haLlegado(), llegado) << punto;
    }
    // A frame without a group has neither begun nor arrived.
    const CMarcoSprint vacio;
    EXPECT_EQ(vacio.posicionGrupo(), -1);
    EXPECT_FALSE(vacio.haComenzadoSprint());
    EXPECT_FALSE(vacio.haLlegado());
}
