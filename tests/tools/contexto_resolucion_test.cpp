// The context a headless season resolves a stage with: the race AI is given no player's team, since nobody gives it
// orders there (as the player's it rode unfed and lost its riders on a long mountain stage); the simulator and the
// race driver are given the player's team as the game gives it. Everything else is the career's.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "core/informe_error.h"
#include "instalacion_prueba.h"
#include "core/sistema_ficheros.h"
#include "platform/reloj.h"
#include "season/carrera.h"
#include "season/contexto_carrera.h"
#include "season/equipo_temporada.h"
#include "season/participante.h"
#include "season/temporada.h"
#include "tools/runner/resolutor_etapa.h"

namespace {

class ContextoResolucion : public ::testing::Test {
protected:
    void SetUp() override { instalacion_prueba::montarTemporada(3); }
    void TearDown() override { instalacion_prueba::desmontarTemporada(); }

    CRegistroErrores informes_;
};

TEST_F(ContextoResolucion, LaIANoRecibeEquipoDelJugadorYElRestoEsLaCarrera)
{
    CTemporada t;
    ASSERT_TRUE(t.cargar()) << t.getError();
    const int equipo = t.getParticipante(2)->getEquipo()->getId();
    ASSERT_EQ(t.elegirEquipo("Player", equipo), 0);
    // The first race day: the line-ups the race reads.
    for (int d = 0; d < 120 && t.getCarreraActual() == nullptr; ++d)
        t.avanzarDia();
    ASSERT_NE(t.getCarreraActual(), nullptr);
    const CContextoCarrera juego(&t);
    ASSERT_EQ(juego.getIdEquipoJugador(), equipo);
    ASSERT_GT(juego.numAlineaciones(), 1);

    const struct {
        Resolutor resolutor;
        int jugador;
    } casos[] = {{Resolutor::SIMULADOR, equipo}, {Resolutor::CONDUCTOR, equipo}, {Resolutor::IA, -1}};
    for (const auto& c : casos) {
        SCOPED_TRACE(static_cast<int>(c.resolutor));
        const std::unique_ptr<CContextoCarrera> contexto = contextoResolucion(t, c.resolutor);
        ASSERT_NE(contexto, nullptr);
        EXPECT_EQ(contexto->getIdEquipoJugador(), c.jugador);
        EXPECT_EQ(contexto->getTipoEtapa(), juego.getTipoEtapa());
        EXPECT_EQ(contexto->getLongitudEtapa(), juego.getLongitudEtapa());
        ASSERT_EQ(contexto->numAlineaciones(), juego.numAlineaciones());
        for (int i = 0; i < juego.numAlineaciones(); ++i)
            EXPECT_EQ(contexto->getIdEquipoAlineacion(i), juego.getIdEquipoAlineacion(i));
        ASSERT_EQ(contexto->numCiclistas(), juego.numCiclistas());
        for (int i = 0; i < juego.numCiclistas(); ++i)
            EXPECT_EQ(contexto->getIdCiclista(i), juego.getIdCiclista(i));
    }
}

} // namespace
