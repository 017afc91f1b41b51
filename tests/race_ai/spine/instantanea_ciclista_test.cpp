#include "race_ai/spine/instantanea_ciclista.h"

#include <cmath>

#include <gtest/gtest.h>

#include "carpeta_temporal.h"
#include "fixtures_ia.h"
#include "race_ai/riders/ciclista.h"
#include "race_ai/spine/estado_carrera.h"
#include "race_ai/road/grupo.h"
#include "race_ai/spine/motor_ia.h"
#include "race_ai/spine/tipos_carrera.h"
#include "race_ai/spine/trayectorias.h"

namespace {
// A left bend, a right bend and a straight, 100 points each; the bunch starts at point 10 of the first.
class InstantaneaTest : public ::testing::Test {
protected:
    void SetUp() override {
        CMotorIA::fijarSemillas(7, 8);
        recorrido.segmentos[0].angulo = 0.5f;
        recorrido.segmentos[1].angulo = -0.5f;
    }
    void TearDown() override {
        motor.liberar();
        CMotorIA::fijarSemillas(std::nullopt, std::nullopt);
    }
    bool arrancar(const std::map<std::string, std::string>& cambios = {}) {
        escribirAjustes(carpeta, ajustesPrueba(cambios));
        if (!motor.iniciar(recorrido, contexto, "scripts/ia+.ini", carpeta.ruta())) return false;
        motor.comenzarCarrera();
        return true;
    }
    CEstadoCarrera& estado() { return *motor.getEstado(); }

    CarpetaTemporal carpeta;
    CRecorridoPrueba recorrido{{100, 100, 100}, {{SALIDA, 20}, {LLEGADA, 280}}};
    CContextoPrueba contexto = contextoDosEquipos(3);
    CMotorIA motor;
};
}  // namespace

TEST_F(InstantaneaTest, LateralEnLasCurvas) {
    ASSERT_TRUE(arrancar());
    // 36 km/h: 2 points a tick. In a bend with c > 0 the value is r^2 / ((13 - l) + L / c), the smallest in
    // column 0; with c < 0 it is -r^2 / (L / |c| + l).
    float menor = 1.0f;
    for (int n = 0; n < estado().numCiclistas(); ++n) {
        const CCiclista& c = *estado().getCiclista(n);
        ASSERT_EQ(c.gpos.segmento, 0);
        const CInstantaneaCiclista s(c);
        EXPECT_EQ(s.numero, n);
        EXPECT_FLOAT_EQ(s.velocidadGrupo, 36.0f);
        EXPECT_FLOAT_EQ(s.lateral, 4.0f / (13.0f - static_cast<float>(c.carril) + 200.0f));
        menor = std::min(menor, s.lateral);
        if (c.carril == 0) {
            EXPECT_FLOAT_EQ(s.lateral, menor);
        }
    }
    CCiclista& c = *estado().getCiclista(1);
    c.gpos.segmento = 1;
    EXPECT_FLOAT_EQ(CInstantaneaCiclista(c).lateral, -4.0f / (200.0f + static_cast<float>(c.carril)));
    c.gpos.segmento = 2;
    EXPECT_EQ(CInstantaneaCiclista(c).lateral, 0.0f);
    EXPECT_EQ(CInstantaneaCiclista(c).getInclinacion(), 0.0f);
    EXPECT_EQ(CInstantaneaCiclista().lateral, 0.0f);
}

TEST_F(InstantaneaTest, Inclinacion) {
    ASSERT_TRUE(arrancar());
    motor.update(250);
    const CCiclista& c = *estado().getCiclista(0);
    const CInstantaneaCiclista s(c);
    ASSERT_GT(s.lateral, 0.0f);
    // Grows from the start of the bend to its middle: st_inclinacion x lateral x o / h.
    const TPosicionDisplay& p = motor.getTrayectorias()->getPosicion(0);
    ASSERT_EQ(p.segmento, 0);
    const float o = static_cast<float>(p.desplazamiento) + p.fraccionDesplazamiento;
    ASSERT_LE(o, 50.0f);
    EXPECT_NEAR(s.getInclinacion(), o * 0.75f * s.lateral / 50.0f, 1e-6);
    EXPECT_GT(s.getInclinacion(), 0.0f);
    motor.liberar();

    // Held within st_max_inclinacion.
    ASSERT_TRUE(arrancar({{"st_max_inclinacion", "0.0001"}}));
    motor.update(250);
    EXPECT_FLOAT_EQ(CInstantaneaCiclista(*estado().getCiclista(0)).getInclinacion(), 0.0001f);
}
