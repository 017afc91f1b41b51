// A saved career of the default season loaded with one fixed seed goes on the same way whatever the run did before
// the load: straight after start-up, after another career was played in the same run, or over the career it was
// saved from.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "carpeta_temporal.h"
#include "core/informe_error.h"
#include "instalacion_prueba.h"
#include "core/sistema_ficheros.h"
#include "platform/reloj.h"
#include "result_sim/modo_resultado.h"
#include "season/carrera.h"
#include "season/clasificaciones.h"
#include "season/contexto_carrera.h"
#include "season/equipo_temporada.h"
#include "season/participante.h"
#include "season/temporada.h"

namespace {

class PartidaCargada : public ::testing::Test {
protected:
    void SetUp() override { instalacion_prueba::montarTemporada(7); }
    void TearDown() override { instalacion_prueba::desmontarTemporada(); }

    // Days pass, each race day's stage resolved by the stage-result simulator as the game does; the stage winners.
    static std::string jugar(CTemporada& t, int dias)
    {
        std::string ganadores;
        for (int d = 0; d < dias && !t.esFinTemporada(); ++d) {
            CCarrera* c = t.getCarreraActual();
            if (c == nullptr) {
                t.avanzarDia();
                continue;
            }
            if (c->getNumeroEtapaEnFecha(t.getFecha()) == 1)
                t.empezarCarrera();
            const CContextoCarrera contexto(&t);
            CModoResultado simulador(&contexto, "nada", "nada");
            t.terminarEtapa(simulador.simular());
            const CEntradaClasificacion* e = c->getClasificaciones()->getIndEtapa(0);
            ganadores += std::string(t.getFechaTexto()) + " " + c->getNombre() + " " +
                         std::to_string(e != nullptr ? e->idCorredor : -1) + "\n";
        }
        return ganadores;
    }
    static void nueva(CTemporada& t, int entrada)
    {
        ASSERT_TRUE(t.cargar()) << t.getError();
        ASSERT_EQ(t.elegirEquipo("Player", t.getParticipante(entrada)->getEquipo()->getId()), 0);
    }

    CRegistroErrores informes_;
    CarpetaTemporal tmp_;
};

TEST_F(PartidaCargada, UnaSemillaYUnaPartidaDanLasMismasCarrerasSeaCualSeaLoJugadoAntes)
{
    const std::string partida = tmp_ / "febrero.tch";
    {
        CTemporada t;
        nueva(t, 0);
        jugar(t, 40);
        ASSERT_EQ(t.guardarPartida(partida.c_str()), 0);
    }
    std::string despuesDeArrancar;
    {
        CTemporada t;
        ASSERT_TRUE(t.cargar());
        ASSERT_EQ(t.cargarPartida(partida.c_str()), 0);
        despuesDeArrancar = jugar(t, 40);
    }
    ASSERT_NE(despuesDeArrancar.find('\n'), std::string::npos);
    {
        // Another team's career played first in the same run: its draws, and the simulator's normal value left
        // pending by its last stage, must not reach the loaded one.
        CTemporada t;
        nueva(t, 2);
        jugar(t, 25);
        ASSERT_EQ(t.cargarPartida(partida.c_str()), 0);
        EXPECT_EQ(jugar(t, 40), despuesDeArrancar);
        // And loaded again over itself after it went on.
        ASSERT_EQ(t.cargarPartida(partida.c_str()), 0);
        EXPECT_EQ(jugar(t, 40), despuesDeArrancar);
    }
    {
        // A career given up and started again from scratch, then the save.
        CTemporada t;
        nueva(t, 1);
        jugar(t, 10);
        t.reiniciar();
        ASSERT_EQ(t.cargarPartida(partida.c_str()), 0);
        EXPECT_EQ(jugar(t, 40), despuesDeArrancar);
    }
}

} // namespace
