// Preparing a stage: route events into checkpoint kinds and gradient levels, riders into adjusted ratings, and the
// team roles settled before and after the stage.
#include "result_sim/modo_resultado.h"

#include "ciclista_prueba.h"
#include "contexto_falso.h"
#include "result_sim/parametros_modo_resultado.h"
#include "race_ai/spine/resultado_etapa.h"
#include "race_ai/spine/tipos_carrera.h"

#include <gtest/gtest.h>

namespace {

const std::string kEtapaCorta = etapaScript("LLANO", tramoScript("NULL", 0, 20, 0, 0) + tramoScript("MFIN", 20, 20, 0, 0));

class ModoResultado : public ::testing::Test {
protected:
    CapaFicheros capa_;
};

TEST(TramosSimulados, TiposDeMetaYNivelesDePendiente)
{
    const struct {
        int tramo, etapa, tipo;
    } tipos[] = {
        {EV_MVOL, 0, TS_SPRINT},          {EV_PRTE, 1, TS_PUERTO_ESPECIAL}, {EV_PRT1, 0, TS_PUERTO_PRIMERA},
        {EV_PRT2, 0, TS_PUERTO_SEGUNDA},  {EV_PRT3, 0, TS_PUERTO_TERCERA},  {EV_PRT4, 0, TS_PUERTO_CUARTA},
        {EV_MFIN, 0, TS_LLEGADA_LLANO},   {EV_MFIN, 1, TS_LLEGADA_MONTANA}, {EV_MFIN, 2, TS_LLEGADA_SIN_GRUPOS},
        {EV_MFIN, 3, TS_LLEGADA_SIN_GRUPOS}, {EV_NULL, 0, TS_NINGUNO},      {42, 0, TS_NINGUNO},
    };
    for (const auto& t : tipos)
        EXPECT_EQ(tipoTramoSimulado(t.tramo, t.etapa), t.tipo) << t.tramo << " " << t.etapa;

    const struct {
        double pendiente;
        int nivel;
    } niveles[] = {{1.3, 1},  {1.5, 2},  {1.99, 2}, {2.0, 2},    {-1.5, -2}, {-1.6, -2}, {-2.0, -2}, {0.9, 0},
                   {-1.4, 0}, {5.4, 5},  {7.6, 8},  {-7.2, -7},  {14.0, 14}, {0.0, 0}};
    for (const auto& n : niveles)
        EXPECT_EQ(nivelPendiente(n.pendiente), n.nivel) << n.pendiente;
}

TEST_F(ModoResultado, TramosConSusKilometrosNivelesYLaCarreteraEntreEllos)
{
    // A 100-km stage: an unclassified point, a 10-km climb gaining 600 m (6 %), a sprint in the valley, a 1-km ramp
    // (under a whole kilometre of gradient it is level 0), the finish.
    CContextoFalso contexto(etapaScript("MONTANA", tramoScript("NULL", 0, 0, 100, 100) + tramoScript("PRT2", 30, 40, 200, 800) +
                                                       tramoScript("MVOL", 60, 60, 0, 0) + tramoScript("PRT4", 90, 90.9, 0, 500) +
                                                       tramoScript("MFIN", 100, 100, 0, 0)),
                            campoGenerado(1, 1));
    CModoResultado modo(&contexto);
    const auto& t = modo.getTramos();
    ASSERT_EQ(t.size(), 5u);
    const struct {
        int tipo, km, nivel, kmHastaMeta, aproximacion;
    } esperados[] = {
        {TS_NINGUNO, 0, 0, 100, 0},          {TS_PUERTO_SEGUNDA, 10, 6, 60, 30000}, {TS_SPRINT, 0, 0, 40, 20000},
        {TS_PUERTO_CUARTA, 0, 0, 9, 30000},  {TS_LLEGADA_MONTANA, 0, 0, 0, 9100},
    };
    for (std::size_t i = 0; i < t.size(); ++i) {
        EXPECT_EQ(t[i].tipo, esperados[i].tipo) << i;
        EXPECT_EQ(t[i].km, esperados[i].km) << i;
        EXPECT_EQ(t[i].nivel, esperados[i].nivel) << i;
        EXPECT_EQ(t[i].kmHastaMeta, esperados[i].kmHastaMeta) << i;
        EXPECT_EQ(t[i].metrosAproximacion, esperados[i].aproximacion) << i;
    }
}

TEST(RolesSimulados, TraduccionDeIdaYVuelta)
{
    const int simulado[] = {RS_LIDER, RS_GREG, RS_LIBRE, RS_SPRINTER, RS_MONTANIA, RS_LLANO};
    for (int contexto = 0; contexto < 6; ++contexto) {
        EXPECT_EQ(rolSimuladoDeContexto(contexto), simulado[contexto]) << contexto;
        EXPECT_EQ(rolContextoDeSimulado(simulado[contexto]), contexto) << contexto;
    }
    EXPECT_EQ(rolSimuladoDeContexto(-1), RS_GREG);
    EXPECT_EQ(rolSimuladoDeContexto(6), RS_GREG);
    EXPECT_EQ(rolContextoDeSimulado(9), 1);
}

TEST_F(ModoResultado, RegularidadYMoralAjustanLasValoracionesDentroDe0a100)
{
    std::vector<CiclistaFalso> campo(4);
    for (int i = 0; i < 4; ++i) {
        campo[i].id = i + 1;
        campo[i].equipo = 7;
        campo[i].rol = i == 0 ? 0 : 1;
    }
    // Regularity 0: never a malus, and morale 50: no bonus.
    campo[0].regularidad = 0;
    campo[0].subida = 63;
    // Regularity 5 or less: always a malus of 5 + (draw modulo 10).
    campo[1].regularidad = 5;
    campo[1].subida = 63;
    // Morale 99 with ratings at the top stays at 100; a malus on ratings at 0 stays at 0.
    campo[2].moral = 99;
    campo[2].subida = campo[2].llano = campo[2].sprint = 98;
    campo[3].regularidad = 1;
    campo[3].subida = campo[3].crono = 0;
    for (int semilla : {1, 2, 3, 4, 5, 6, 7, 8}) {
        CContextoFalso contexto(kEtapaCorta, campo);
        fijarAzar(semilla);
        CModoResultado modo(&contexto);
        EXPECT_EQ(ciclista(modo, 1).montana, 63);
        const int malus = 63 - ciclista(modo, 2).montana;
        EXPECT_GE(malus, 5);
        EXPECT_LE(malus, 14);
        EXPECT_EQ(ciclista(modo, 3).montana, 100);
        EXPECT_EQ(ciclista(modo, 3).sprint, 100);
        EXPECT_EQ(ciclista(modo, 4).montana, 0);
        EXPECT_EQ(ciclista(modo, 4).crono, 0);
        for (const CCiclistaSimulado& c : modo.getCiclistas()) {
            for (int v : {c.montana, c.llano, c.descenso, c.crono, c.sprint, c.combatividad, c.valorLider}) {
                EXPECT_GE(v, 0);
                EXPECT_LE(v, 100);
            }
            EXPECT_FLOAT_EQ(c.factorSubida, 1.25f - c.montana * 0.005f);
        }
    }
}

TEST_F(ModoResultado, CadaEquipoTieneUnLiderYUnoSoloDeCadaRolEspecial)
{
    // Team 1: no leader (the best all-rounder becomes one). Team 2: two leaders and two sprinters.
    std::vector<CiclistaFalso> campo(8);
    const int roles[] = {1, 1, 3, 1, 0, 0, 3, 3};
    const int subidas[] = {50, 90, 50, 60, 70, 85, 40, 45};
    for (int i = 0; i < 8; ++i) {
        campo[i].id = i + 1;
        campo[i].equipo = i < 4 ? 1 : 2;
        campo[i].rol = roles[i];
        campo[i].subida = subidas[i];
        campo[i].regularidad = 0;
    }
    CContextoFalso contexto(kEtapaCorta, campo);
    CModoResultado modo(&contexto);
    EXPECT_EQ(ciclista(modo, 2).rol, RS_LIDER);
    EXPECT_EQ(ciclista(modo, 3).rol, RS_SPRINTER);
    // The better of the two leaders keeps the role; the other is put down as the flat specialist.
    EXPECT_EQ(ciclista(modo, 6).rol, RS_LIDER);
    EXPECT_EQ(ciclista(modo, 5).rol, RS_LLANO);
    // Two sprinters and no points standings on the first stage: neither keeps the role.
    EXPECT_EQ(ciclista(modo, 7).rol, RS_GREG);
    EXPECT_EQ(ciclista(modo, 8).rol, RS_GREG);
}

TEST_F(ModoResultado, LosPuestosEnLasClasificacionesEligenLosRolesEspeciales)
{
    std::vector<CiclistaFalso> campo(4);
    for (int i = 0; i < 4; ++i) {
        campo[i].id = i + 1;
        campo[i].equipo = 1;
        campo[i].rol = i == 0 ? 0 : 4; // three climbers
        campo[i].regularidad = 0;
    }
    CContextoFalso contexto(kEtapaCorta, campo);
    contexto.etapaActual = 3;
    contexto.montana[3] = {2, 90}; // third in the mountains with enough points
    contexto.montana[4] = {0, 60}; // leads it with too few
    CModoResultado modo(&contexto);
    EXPECT_EQ(ciclista(modo, 3).rol, RS_MONTANIA);
    EXPECT_EQ(ciclista(modo, 2).rol, RS_GREG);
    EXPECT_EQ(ciclista(modo, 4).rol, RS_GREG);
}

TEST_F(ModoResultado, UnEquipoQuePierdeASuLiderEnLaEtapaTieneOtroDespues)
{
    auto campo = campoGenerado(5, 2);
    // The first team's leader starts empty, without form, experience or combativity: out in the first kilometres.
    campo[0].energia = 0;
    campo[0].forma = 0;
    campo[0].experiencia = campo[0].combatividad = 0;
    CContextoFalso contexto(kEtapaCorta, campo);
    fijarAzar(3);
    CModoResultado modo(&contexto);
    EXPECT_EQ(ciclista(modo, campo[0].id).rol, RS_LIDER);
    const CResultadoEtapa* r = modo.simular();
    ASSERT_NE(r, nullptr);
    EXPECT_TRUE(ciclista(modo, campo[0].id).retirado);
    EXPECT_FALSE(r->haTerminado(campo[0].id));
    int lideres = 0;
    for (const CCiclistaSimulado& c : modo.getCiclistas())
        lideres += c.equipo == campo[0].equipo && !c.retirado && c.rol == RS_LIDER;
    EXPECT_EQ(lideres, 1);
    // Resolved once: a second call gives the same result, arrivals unchanged.
    const int llegadas = r->numLlegadas(0);
    EXPECT_EQ(modo.simular(), r);
    EXPECT_EQ(r->numLlegadas(0), llegadas);
    EXPECT_EQ(llegadas, static_cast<int>(campo.size()) - 1);
}

} // namespace
