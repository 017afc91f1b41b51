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

// Time trials with extreme values the tuning file accepts, each of which once put two groups out of order: every
// rider starting on one step (a chaser whose move already ended inside the grid ahead finished it at once and rode
// past the rider it chased); the front part of a split taking a move longer than the one under way and leaping
// forward at its end; a group on the heels of a synchronising chaser riding its speed row without the chaser's
// correction; riders too tired to do more than crawl, two groups side by side across the finish line.
TEST(CarrerasInvariantes, ContrarrelojesConAjustesExtremos)
{
    struct Caso {
        int semilla;
        int km;
        const char* clave;
        const char* valor;
    };
    constexpr int EQUIPOS_CRONO = 8, POR_EQUIPO_CRONO = 5;
    for (const Caso& k : {Caso{1, 15, "ve_int_salida_crono", "0"}, Caso{1, 15, "ve_int_salida_crono", "10"},
             Caso{5, 15, "ve_int_salida_crono", "30"}, Caso{3, 15, "gm_alarma_fusion", "400"},
             Caso{3, 15, "cc_peso_parametro_crono", "10"}, Caso{2, 12, "ng_mult_curvatura", "1e-6"}}) {
        SCOPED_TRACE(std::string(k.clave) + "=" + k.valor + " seed " + std::to_string(k.semilla));
        const CEtapaGenerada etapa(PerfilEtapa::CONTRARRELOJ, k.km,
            CContextoCampo::generar(k.semilla, EQUIPOS_CRONO, POR_EQUIPO_CRONO), -1);
        TOpcionesEtapa o;
        o.semilla = k.semilla;
        o.carpeta = RODALIA_INSTALL_DIR;
        o.ajustes = "scripts/ia+.ini";
        o.cambios = {{k.clave, k.valor}};
        o.maxPasos = pasosMaximos(PerfilEtapa::CONTRARRELOJ, k.km, EQUIPOS_CRONO * POR_EQUIPO_CRONO);
        o.invariantes = true;
        const TInformeEtapa r = correrEtapa(etapa, o);
        ASSERT_TRUE(r.iniciada);
        EXPECT_EQ(r.violacion, "") << "step " << r.pasoViolacion;
        EXPECT_TRUE(r.terminada);
        EXPECT_EQ(r.llegados + r.abandonos, r.campo);
    }
}
