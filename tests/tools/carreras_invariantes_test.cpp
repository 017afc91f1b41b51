// Whole stages that once broke an invariant, raced again with every invariant checked after every step.
#include <gtest/gtest.h>

#include "tools/runner/campo_etapa.h"
#include "tools/runner/corredor_etapa.h"
#include "tools/runner/etapa_generada.h"
#include "tools/runner/principal_etapa.h"

namespace {
constexpr int EQUIPOS = 20, POR_EQUIPO = 9;
} // namespace

// Each of these put a group's riders behind the group they had just caught: a merge counted the gap from the
// chasing group's head position without the part of its move it had ridden, a whole synchronising move of about
// 30 points.
TEST(CarrerasInvariantes, EtapasQueRompianElOrdenDeLosGrupos)
{
    struct Caso {
        int semilla;
        PerfilEtapa perfil;
        int km;
    };
    for (const Caso& k : {Caso{1008, PerfilEtapa::MONTANA, 160}, Caso{1017, PerfilEtapa::ONDULADO, 170}}) {
        SCOPED_TRACE(k.semilla);
        const CEtapaGenerada etapa(k.perfil, k.km, CContextoCampo::generar(k.semilla, EQUIPOS, POR_EQUIPO), -1);
        TOpcionesEtapa o;
        o.semilla = k.semilla;
        o.carpeta = RODALIA_INSTALL_DIR;
        o.ajustes = "scripts/ia+.ini";
        o.maxPasos = pasosMaximos(k.perfil, k.km, EQUIPOS * POR_EQUIPO);
        o.invariantes = true;
        const TInformeEtapa r = correrEtapa(etapa, o);
        ASSERT_TRUE(r.iniciada);
        EXPECT_EQ(r.violacion, "") << "step " << r.pasoViolacion;
        EXPECT_TRUE(r.terminada);
        EXPECT_EQ(r.llegados + r.abandonos, r.campo);
    }
}
