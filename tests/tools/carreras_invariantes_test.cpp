// Whole stages that once broke an invariant, raced again with every invariant checked after every step; and stages of
// the default season that once broke a realism mark.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "race_ai/road/group_manager.h"
#include "race_ai/road/grupo.h"
#include "race_ai/spine/estado_carrera.h"
#include "race_ai/spine/tabla_recorrido.h"
#include "tools/runner/campo_etapa.h"
#include "tools/runner/corredor_etapa.h"
#include "tools/runner/etapa_carrera.h"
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

// Default-season stages whose descents were ridden faster than racing allows, each on a seed that showed it: the
// Tour's stage 9 ends 4.5 km past the foot of its last descent, so the flat finale's lead-out pace (up to 1.3 times
// the road's speed) was asked down it and bunches of 50-120 riders rode 6.4 % at 99 km/h (seed 5); on its 9.6 %
// straights between two hairpins the road's own speed alone is 93 km/h (seed 2: a group of 31 at 99); the Giro's
// stage 15 lines its finale up down 5.6 % (seed 1: a bunch of 86 at 90). No group rides above 85 km/h on a descent.
// Nor does a group without riders stay in the group list past the step after the one that emptied it: the front parts
// of splits made with every rider going back stayed there, empty, for up to 7,018 steps (12 minutes) on seed 2.
TEST(CarrerasInvariantes, NingunGrupoBajaAMasDe85KmhEnLasEtapasDeLaTemporada)
{
    struct Caso {
        const char* carrera;
        int etapa;
        int semilla;
    };
    constexpr double KMH_BAJADA_TOPE = 85.0;
    for (const Caso& k : {Caso{"scripts/competicion/carrera14.sb", 9, 2},
             Caso{"scripts/competicion/carrera14.sb", 9, 5}, Caso{"scripts/competicion/carrera13.sb", 15, 1}}) {
        SCOPED_TRACE(
            std::string(k.carrera) + " stage " + std::to_string(k.etapa) + " seed " + std::to_string(k.semilla));
        TEtapaCarrera e;
        std::string error;
        ASSERT_TRUE(leerFicheroCarrera(std::string(RODALIA_INSTALL_DIR) + "/" + k.carrera, k.etapa, e, error)) << error;
        CEtapaDeCarrera etapa(e, CContextoCampo::generar(k.semilla, EQUIPOS, POR_EQUIPO), -1);
        ASSERT_TRUE(etapa.cargarRecorrido(RODALIA_INSTALL_DIR, error)) << error;
        TOpcionesEtapa o;
        o.semilla = k.semilla;
        o.carpeta = RODALIA_INSTALL_DIR;
        o.ajustes = "scripts/ia+.ini";
        o.maxPasos = pasosMaximos(perfilDeTipoEtapa(e.etapa.getTipo()),
            static_cast<int>(std::ceil(e.etapa.getLongitud() / 1000.0)), EQUIPOS * POR_EQUIPO);
        double kmh = 0.0, km = 0.0;
        float pendiente = 0.0f;
        int miembros = 0;
        o.observador = [&](CEstadoCarrera& estado, int) {
            const CTablaRecorrido& t = estado.getTabla();
            for (const DescriptorGrupo& d : estado.getGroupManager().descriptores()) {
                const CGrupo& g = *d.grupo;
                if (g.miembros.empty() || !t.valido(g.POS.segmento) || t.tramo(g.POS.segmento).pendiente >= 0.0f ||
                    g.velocidad() <= kmh)
                    continue;
                kmh = g.velocidad();
                km = t.puntoAbsoluto(g.POS) / 2000.0;
                pendiente = t.tramo(g.POS.segmento).pendiente;
                miembros = g.numMiembros();
            }
        };
        const TInformeEtapa r = correrEtapa(etapa, o);
        ASSERT_TRUE(r.iniciada);
        EXPECT_TRUE(r.terminada);
        EXPECT_LE(kmh, KMH_BAJADA_TOPE) << "a group of " << miembros << " at km " << std::round(km * 10) / 10
                                        << " down " << -pendiente << " %";
        EXPECT_LE(r.gruposVacios.masLargo, 1) << r.gruposVacios.pasos << " steps with an empty group";
    }
}
