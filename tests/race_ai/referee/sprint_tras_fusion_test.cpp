// The riders counted at a sprint after the group that sprinted is caught, when what it counted is no longer its size
// and the group that catches it had sprinted too.
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "carpeta_temporal.h"
#include "fixtures_ia.h"
#include "race_ai/referee/vigilante_etapa.h"
#include "race_ai/riders/ciclista.h"
#include "race_ai/road/grupo.h"
#include "race_ai/spine/estado_carrera.h"
#include "race_ai/spine/evento_ia.h"
#include "race_ai/spine/motor_ia.h"

namespace {
class SprintTrasFusionTest : public ::testing::Test {
protected:
    void SetUp() override { CMotorIA::fijarSemillas(1234, 5678); }
    void TearDown() override
    {
        motor.liberar();
        CMotorIA::fijarSemillas(std::nullopt, std::nullopt);
    }
    CEstadoCarrera& estado() { return *motor.getEstado(); }
    CVigilanteEtapa& vigilante() { return *estado().getVigilante(); }
    CCiclista& ciclista(int n) { return *estado().getCiclista(n); }
    // The group's head at an absolute road point, its riders with it; then one race step of the watcher.
    void llevar(CGrupo& g, int punto)
    {
        const CTablaRecorrido& t = estado().getTabla();
        const int s = t.tramoDePunto(punto);
        g.POS = g.DST = {s, punto - t.puntoAbsoluto(s, 0)};
        g.calcularCola();
        g.situarMiembros(estado().getTick());
        vigilante().update();
    }
    // Brings the group to where its sprint is raised.
    void sprintar(CGrupo& g)
    {
        llevar(g, 6000 - 4000); // the frame is built
        const CVigilanteEtapa::TGrupoSeguido* s = vigilante().getSeguido(&g);
        ASSERT_NE(s, nullptr);
        ASSERT_GT(s->puntoSprint, 0);
        llevar(g, s->puntoSprint);
        ASSERT_TRUE(vigilante().getSeguido(&g)->sprintHecho);
    }

    CarpetaTemporal carpeta;
    CRecorridoPrueba recorrido{{4000, 4000, 4000}, {{SALIDA, 100}, {SPRINT_ESPECIAL, 6000}, {LLEGADA, 11000}}};
    CMotorIA motor;
};
} // namespace

// Twelve riders sprint, two of them abandon; then the four behind sprint too, and catch what is left of the twelve.
// Each group gives back what it counted (16 in all), not the caught group's size now (10): nothing of the old sprint
// is left (not 6), and the merged group sprints again with everyone it holds.
TEST_F(SprintTrasFusionTest, CadaGrupoDevuelveLoQueConto)
{
    std::vector<TEquipoPrueba> equipos;
    for (int i = 0; i < 16; ++i) {
        if (i % 4 == 0)
            equipos.push_back({10 * (1 + i / 4), "Equipo " + std::to_string(i / 4), {}});
        equipos.back().ciclistas.push_back({1000 + i, "Ciclista " + std::to_string(i), i % 6});
    }
    const CContextoPrueba contexto(std::move(equipos), 0, -1);
    std::string grupos = "GRUPO 0 500 36.0 30 : COMPORTAMIENTO 2 0 ACTORES";
    for (int i = 0; i < 12; ++i)
        grupos += " " + std::to_string(i) + " " + std::to_string(i) + " 0";
    grupos += " @ GRUPO 0 200 36.0 20 COMPORTAMIENTO 5 0 ACTORES 12 0 0 13 2 0 14 4 0 15 6 0 @ ##";
    carpeta.escribir("scripts/grupos.txt", grupos);
    escribirAjustes(carpeta,
        ajustesPrueba({{"use_grupos_file", "1"}, {"sp_meta_especial", "40"}, {"sp_marco_tiempo_comienzo", "100"}}));
    ASSERT_TRUE(motor.iniciar(recorrido, contexto, "scripts/ia+.ini", carpeta.ruta()));
    ASSERT_TRUE(motor.comenzarCarrera());
    CGrupo& delante = *ciclista(0).grupo;
    CGrupo& detras = *ciclista(12).grupo;
    vigilante().update();

    sprintar(delante);
    ASSERT_EQ(vigilante().getContadosSprint(1), 12);
    for (int n : {10, 11})
        ASSERT_TRUE(vigilante().retirarCiclista(&ciclista(n), 1));
    ASSERT_EQ(delante.numMiembros(), 10);
    EXPECT_EQ(vigilante().getContadosSprint(1), 12);

    sprintar(detras);
    ASSERT_EQ(vigilante().getContadosSprint(1), 16);

    vigilante().procesarEvento(std::make_shared<CEventoFusion>(FUS_GRUPOS, FUS_ALCANZAR, &detras, &delante));
    EXPECT_EQ(vigilante().getSeguido(&delante), nullptr);
    EXPECT_FALSE(vigilante().getSeguido(&detras)->sprintHecho);
    EXPECT_EQ(vigilante().getContadosSprint(1), 0);
    // The event alone moves no rider: the group sprints again with the riders it holds.
    vigilante().update();
    EXPECT_TRUE(vigilante().getSeguido(&detras)->sprintHecho);
    EXPECT_EQ(vigilante().getContadosSprint(1), detras.numMiembros());
}
