#include "race_ai/riders/estado_fisico.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <memory>
#include <string>

#include "core/informe_error.h"
#include "fixtures_ia.h"
#include "race_ai/spine/aleatorio_ia.h"
#include "race_ai/formations/comportamiento.h"
#include "race_ai/formations/gcomp.h"
#include "race_ai/formations/icomp.h"
#include "race_ai/riders/ciclista.h"
#include "race_ai/spine/init_file.h"
#include "race_ai/commentary/mensajeria.h"

namespace {
// Climb 60, r3 55, energy 99, r3b 40, flat 70, sprint 50, A 40, reliability 0 (never a bad day), descent 65,
// form 50, B 30.
constexpr TPerfilFisico kPerfilEstado = {60, 55, 99, 40, 70, 50, 40, 0, 65, 50, 30, 0};
constexpr int TICKS_ACTUALIZACION = 10;
constexpr int TICKS_POR_MINUTO = 600;

class EstadoFisicoTest : public ::testing::Test {
protected:
    EstadoFisicoTest() : fichero(ajustesPorDefecto()) { aleatorioIA().setSemilla(1234); }

    std::unique_ptr<CCiclista> ciclista(TPerfilFisico p = kPerfilEstado) {
        auto c = std::make_unique<CCiclista>("Prueba", 1, 0, p, &fichero);
        c->numero = 7;
        return c;
    }
    // Rides `ticks` ticks at this speed and gradient, updating every ten ticks.
    void rodar(CEstadoFisico& f, int ticks, float kmh, int pendiente = 0, int km = 100) {
        for (int t = 0; t < ticks; t += TICKS_ACTUALIZACION) {
            entorno.tick += TICKS_ACTUALIZACION;
            entorno.velocidadGrupo = kmh;
            entorno.pendiente = pendiente;
            entorno.kmRestantes = km;
            f.actualizar(entorno);
        }
    }
    int publicados(int tipo) const {
        int n = 0;
        for (const auto& p : mensajeria.publicados) n += p.tipo == tipo;
        return n;
    }

    CRegistroErrores registro;  // the message file is not there
    CInitFile fichero;
    CMensajeria mensajeria{"/no/existe", "mensajes.txt", 0, true};
    TEntornoFisico entorno{0, 0, 0.0f, 1.0f, 100, &mensajeria};
};
}  // namespace

TEST_F(EstadoFisicoTest, LosValoresPorDefectoSonLosDelFichero) {
    TAjustesFisicos fisicos;
    fisicos.leer(fichero);
    EXPECT_EQ(fisicos, TAjustesFisicos{});
    TAjustesEjecutor ejecutor;
    ejecutor.leer(fichero);
    EXPECT_EQ(ejecutor, TAjustesEjecutor{});
    TAjustesNavegador navegador;
    navegador.leer(fichero);
    EXPECT_EQ(navegador, TAjustesNavegador{});
    EXPECT_EQ(ciclista()->tiempoDormir, fichero.getInt("cl_tiempo_dormir"));
}

TEST_F(EstadoFisicoTest, UnaEtapaLlanaEnElPelotonSeTermina) {
    // 200 km at 40 km/h: 18000 s.
    auto c = ciclista();
    CEstadoFisico& f = c->getEstadoFisico();
    const float inicial = f.energia;
    float anterior = inicial;
    for (int km = 200; km > 0; km -= 10) {
        rodar(f, 9000, 40.0f, 0, km);  // 10 km
        EXPECT_LT(f.energia, anterior);
        anterior = f.energia;
        EXPECT_EQ(f.cansancio, 0.0f);
        EXPECT_EQ(f.esfuerzoMaximo, CEstadoFisico::ESFUERZO_TOPE);
    }
    EXPECT_EQ(f.estadoEnergia, 0);
    EXPECT_GT(f.energia, f.ajustes().energiaPoca);
    EXPECT_LT(f.energia, inicial * 0.6f);  // a real day's work
    EXPECT_NEAR(f.esfuerzo, 63.0f, 3.0f);
    EXPECT_EQ(mensajeria.publicados.size(), 0u);
}

TEST_F(EstadoFisicoTest, UnAtaqueAFondoVaciaEnMinutos) {
    auto c = ciclista();
    CEstadoFisico& f = c->getEstadoFisico();
    f.setEsfuerzoObjetivo(95.0f);
    int ticks = 0, bajadas = 0, esperados64 = 0;
    float techo = f.esfuerzoMaximo;
    while (f.estadoCansancio < 2 && ticks < 60 * TICKS_POR_MINUTO) {
        const float objetivo = f.esfuerzoObjetivo;
        rodar(f, TICKS_ACTUALIZACION, 52.0f);
        ticks += TICKS_ACTUALIZACION;
        EXPECT_LE(f.esfuerzoMaximo, techo);  // the ceiling only falls while fatigue builds
        EXPECT_LE(f.esfuerzoObjetivo, f.esfuerzoMaximo);
        if (f.cansancio <= f.ajustes().cansancioCansado * f.energia) {
            EXPECT_EQ(f.esfuerzoMaximo, 99.0f);
        }
        if (f.esfuerzoObjetivo < objetivo) {
            ++bajadas;
            if (static_cast<int>(f.esfuerzoMaximo) % 10 == 0) ++esperados64;
        }
        techo = f.esfuerzoMaximo;
    }
    EXPECT_GT(f.esfuerzo, 95.0f);
    EXPECT_GE(ticks, 2 * TICKS_POR_MINUTO);
    EXPECT_LE(ticks, 15 * TICKS_POR_MINUTO);
    EXPECT_LT(f.esfuerzoMaximo, 80.0f);
    EXPECT_GT(bajadas, 3);
    EXPECT_GT(esperados64, 0);
    EXPECT_EQ(publicados(REACTION_EXTENUATION_LOWERING_TARGET_EFFORT), esperados64);  // only on multiples of 10
    EXPECT_EQ(publicados(STATE_TIRED_SUFFERING), 1);            // on entering each state, not on every update
    EXPECT_EQ(publicados(STATE_TIRED_EXTENUATED), 1);
    EXPECT_LE(f.cansancio, f.energia);

    // Back in the bunch the rider recovers and the ceiling comes back.
    rodar(f, 30 * TICKS_POR_MINUTO, 40.0f);
    EXPECT_EQ(f.estadoCansancio, 0);
    EXPECT_EQ(f.esfuerzoMaximo, 99.0f);
    EXPECT_EQ(publicados(STATE_TIRED_EXTENUATED), 1);
}

TEST_F(EstadoFisicoTest, ElEsfuerzoCambiaPocoACadaActualizacion) {
    auto c = ciclista();
    CEstadoFisico& f = c->getEstadoFisico();
    float anterior = f.esfuerzo;
    for (int i = 0; i < 20; ++i) {
        rodar(f, TICKS_ACTUALIZACION, i < 10 ? 60.0f : 5.0f);
        EXPECT_LE(std::abs(f.esfuerzo - anterior), f.ajustes().deltaEsfuerzo + 1e-4f);
        anterior = f.esfuerzo;
    }
}

TEST_F(EstadoFisicoTest, VelocidadPosibleYEsfuerzoRequeridoSonInversos) {
    auto c = ciclista();
    CEstadoFisico& f = c->getEstadoFisico();
    for (int pendiente : {0, 2, 6, -2, -6}) {
        for (float objetivo : {45.0f, 68.0f, 90.0f}) {
            f.setEsfuerzoObjetivo(objetivo);
            TEntornoFisico e = entorno;
            e.pendiente = pendiente;
            e.velocidadGrupo = f.velocidadPosible(pendiente);
            const float esperado = pendiente < -4 ? std::min(objetivo, 72.0f / (f.energia / f.ajustes().c5 + f.ajustes().c6))
                                                  : objetivo;
            EXPECT_NEAR(f.esfuerzoRequerido(e), esperado, 0.5f) << pendiente << " " << objetivo;
        }
    }
    // A climber is quicker uphill than a rouleur with the same effort.
    TPerfilFisico escalador = kPerfilEstado;
    escalador[0] = 90;
    auto e = ciclista(escalador);
    EXPECT_GT(e->getEstadoFisico().velocidadPosible(6), f.velocidadPosible(6));
    EXPECT_GT(f.velocidadPosible(0), 35.0f);
    EXPECT_LT(f.velocidadPosible(0), 50.0f);
}

TEST_F(EstadoFisicoTest, EnSubidaPagaLoQueExcedeSuMejorEsfuerzo) {
    // A climber and a rouleur held to the same pace beyond both their best: on a steep climb the rouleur, asked for
    // more, tires faster; on a gentle rise (below 4 %) both ride at 100 and tire alike, as before.
    TPerfilFisico escalador = kPerfilEstado, rodador = kPerfilEstado;
    escalador[0] = 90;
    rodador[0] = 40;
    struct Caso {
        int pendiente;
        float kmh;
        bool rodadorMasCansado;
    };
    for (const Caso& k : {Caso{7, 35.0f, true}, Caso{3, 66.0f, false}}) {
        auto e = ciclista(escalador), r = ciclista(rodador);
        CEstadoFisico& fe = e->getEstadoFisico();
        CEstadoFisico& fr = r->getEstadoFisico();
        TEntornoFisico x = entorno;
        x.pendiente = k.pendiente;
        x.velocidadGrupo = k.kmh;
        ASSERT_GT(fe.esfuerzoPedido(x), 100.0f) << k.pendiente;
        ASSERT_GT(fr.esfuerzoPedido(x), fe.esfuerzoPedido(x) * 1.3f) << k.pendiente;
        EXPECT_EQ(fr.esfuerzoRequerido(x), 100.0f);
        const int tick = entorno.tick;
        rodar(fe, TICKS_POR_MINUTO, k.kmh, k.pendiente);
        entorno.tick = tick;
        rodar(fr, TICKS_POR_MINUTO, k.kmh, k.pendiente);
        ASSERT_GT(fe.cansancio, 0.0f) << k.pendiente;
        if (k.rodadorMasCansado)
            EXPECT_GT(fr.cansancio, fe.cansancio * 1.2f);
        else
            EXPECT_FLOAT_EQ(fr.cansancio, fe.cansancio);
    }
}

TEST_F(EstadoFisicoTest, AgotadoCompruebaUnaVezPorKilometro) {
    auto c = ciclista();
    CEstadoFisico& f = c->getEstadoFisico();
    f.energia = f.ajustes().energiaMinima + 1.0f;
    rodar(f, TICKS_ACTUALIZACION, 40.0f, 0, 30);
    ASSERT_EQ(f.estadoEnergia, 2);
    EXPECT_EQ(publicados(STATE_ENERGY_MINIMAL), 1);
    EXPECT_EQ(f.energia, f.ajustes().energiaMinima);
    const int forma = f.forma;

    // Every update checks, but only a new kilometre counts.
    for (int km = 30; km > 0; --km) {
        for (int i = 0; i < 5; ++i) rodar(f, TICKS_ACTUALIZACION, 40.0f, 0, km);
        if (f.abandonoDecidido) break;
    }
    EXPECT_EQ(f.energia, f.ajustes().energiaMinima);
    EXPECT_EQ(publicados(STATE_ENERGY_MINIMAL), 1);
    EXPECT_EQ(f.forma, forma - f.formaGastada);
    EXPECT_LE(f.formaGastada, f.ajustes().maximoGastoForma);
    // With ratings A + B of 70 the draw rarely beats 20 km: the rider gives up before the last 10 km.
    EXPECT_TRUE(f.abandonoDecidido);
    EXPECT_TRUE(c->cerebro.getReacciones().activa);
    EXPECT_EQ(c->cerebro.getReacciones().tipo, REACCION_ABANDONO);
}

TEST_F(EstadoFisicoTest, CercaDeLaMetaNuncaAbandonaNiConValoresCero) {
    TPerfilFisico p = kPerfilEstado;
    p[6] = p[10] = 0;  // A and B 0: the draw's range is 0
    auto c = ciclista(p);
    CEstadoFisico& f = c->getEstadoFisico();
    f.energia = f.ajustes().energiaMinima;
    rodar(f, TICKS_ACTUALIZACION, 40.0f, 0, 10);
    for (int km = 10; km >= 0; --km) rodar(f, 3 * TICKS_ACTUALIZACION, 40.0f, 0, km);
    EXPECT_FALSE(f.abandonoDecidido);
    EXPECT_EQ(f.formaGastada, 11);  // one form point for each of the kilometres 10 .. 0

    auto lejos = ciclista(p);
    CEstadoFisico& g = lejos->getEstadoFisico();
    g.energia = g.ajustes().energiaMinima;
    rodar(g, TICKS_ACTUALIZACION, 40.0f, 0, 50);
    rodar(g, TICKS_ACTUALIZACION, 40.0f, 0, 49);
    EXPECT_TRUE(g.abandonoDecidido);
    const std::int32_t semilla = aleatorioIA().getSemilla();
    rodar(g, TICKS_ACTUALIZACION, 40.0f, 0, 48);
    EXPECT_EQ(aleatorioIA().getSemilla(), semilla);  // no further checks
}

TEST_F(EstadoFisicoTest, RacionesYRecuperacion) {
    auto c = ciclista();
    CEstadoFisico& f = c->getEstadoFisico();
    EXPECT_EQ(f.comer(), 0);
    EXPECT_EQ(f.tiempoAbsorcion, 0);
    for (int i = 0; i < 10; ++i) f.recogerRacion();
    EXPECT_EQ(f.raciones, f.ajustes().nRacionesMax);

    rodar(f, 3000, 52.0f);  // build some fatigue
    ASSERT_GT(f.cansancio, 0.0f);
    const float energia = f.energia;
    EXPECT_EQ(f.comer(), f.ajustes().nRacionesMax - 1);
    TEntornoFisico quieto = entorno;
    quieto.velocidadGrupo = 0.0f;  // effort falls, but fatigue falls faster than energy goes
    float ganado = 0.0f;
    for (int t = 0; t < f.ajustes().tiempoAbsorcion + f.ajustes().tiempoRecuperacion + 100; t += 10) {
        quieto.tick += 10;
        const float antes = f.energia;
        f.actualizar(quieto);
        if (f.energia > antes) ganado += f.energia - antes;
        EXPECT_GE(f.cansancio, 0.0f);
        EXPECT_LE(f.cansancio, f.energia);
    }
    EXPECT_GT(f.energia, energia);
    EXPECT_EQ(f.tiempoRecuperacion, 0);
    EXPECT_LE(ganado, f.ajustes().energiaRecuperada + 1.0f);
}

TEST_F(EstadoFisicoTest, DiaMaloYFiabilidadFueraDeRango) {
    // Reliability 250 (out of range) is taken as 100: the bad day takes exactly 5 points when it comes.
    TPerfilFisico p = kPerfilEstado;
    p[7] = 250;
    bool visto = false;
    for (int semilla = 1; semilla < 400 && !visto; ++semilla) {
        aleatorioIA().setSemilla(semilla);
        auto c = ciclista(p);
        const CEstadoFisico& f = c->getEstadoFisico();
        if (!f.malDia) continue;
        visto = true;
        EXPECT_EQ(f.r0, 60 - 5);
        EXPECT_EQ(f.r1, 70 - 5);
        EXPECT_EQ(f.r4, 50 + (0 - 5) / 2 - 1);  // arithmetic shift: -5 >> 1 is -3
    }
    EXPECT_TRUE(visto);
    // Reliability 0 never has a bad day; form 80 gives 3 points on every rating.
    p[7] = 0;
    p[9] = 80;
    auto c = ciclista(p);
    EXPECT_FALSE(c->getEstadoFisico().malDia);
    EXPECT_EQ(c->getEstadoFisico().r0, 63);
    EXPECT_EQ(c->getEstadoFisico().r4, 51);
    // Energy 0 in the profile still leaves a positive reserve.
    p[2] = 0;
    EXPECT_GT(ciclista(p)->getEstadoFisico().energia, 0.0f);
}

TEST_F(EstadoFisicoTest, OportunidadesConValoresCero) {
    TPerfilFisico p = kPerfilEstado;
    p[6] = p[10] = 0;
    auto c = ciclista(p);
    CEstadoFisico& f = c->getEstadoFisico();
    EXPECT_EQ(f.fuerzaAtaque(), f.r1);  // flat without a race: the flat rating, and no draw for B 0
    EXPECT_EQ(f.fuerzaCorte(), f.forma);
    EXPECT_FALSE(f.vigila());
    int ataques = 0;
    for (int i = 0; i < 1000; ++i) ataques += f.intentaAtacar();
    // (0 / 20 + 2) x 70 / 100 = 1.4: draws 0 and 1 of 100.
    EXPECT_GT(ataques, 5);
    EXPECT_LT(ataques, 50);
}

TEST(TruncarSaturado, Extremos) {
    EXPECT_EQ(truncarSaturado(1e12), INT_MAX);
    EXPECT_EQ(truncarSaturado(-1e12), INT_MIN);
    EXPECT_EQ(truncarSaturado(-2.7), -2);
    EXPECT_EQ(truncarSaturado(std::nan("")), 0);
}

TEST(EstadoFisico, SinClavesNoHayDivisionesPorCero) {
    CRegistroErrores registro;
    const CInitFile vacio(std::map<std::string, std::string>{});
    CEstadoFisico f(nullptr, TPerfilFisico{}, &vacio);
    EXPECT_TRUE(registro.contiene("fc_energia_minima"));
    TEntornoFisico e;
    for (int i = 1; i <= 50; ++i) {
        e.tick = 10 * i;
        e.velocidadGrupo = 45.0f;
        f.actualizar(e);
        ASSERT_TRUE(std::isfinite(f.energia)) << i;
        ASSERT_TRUE(std::isfinite(f.cansancio)) << i;
        ASSERT_TRUE(std::isfinite(f.esfuerzo)) << i;
    }
    EXPECT_TRUE(std::isfinite(f.velocidadPosible(0)));
    f.comer();
    f.vigila();
    f.fuerzaCorte();
}

TEST_F(EstadoFisicoTest, EnUnaRampaEmpinadaLaMismaVelocidadPideMasEsfuerzo) {
    // Uphill the work is the height gained per second: from 7 % on, at one speed a 9 % ramp asks 9/7 of a 7 % climb's
    // effort speed, and with the same effort he rides 7/9 as fast. Up to 7 % every climb counts alike.
    CInitFile empinada(ajustesPrueba({{"fc_pendiente_empinada", "7"}}));
    CEstadoFisico f(nullptr, kPerfilEstado, &empinada, false);
    f.setEsfuerzoObjetivo(90.0f);
    const float a7 = f.velocidadPosible(7);
    struct Caso {
        int pendiente;
        float proporcion; // of the speed on a 7 % climb
    };
    for (const Caso& k : {Caso{5, 1.0f}, Caso{6, 1.0f}, Caso{8, 7.0f / 8.0f}, Caso{9, 7.0f / 9.0f},
             Caso{14, 0.5f}}) {
        EXPECT_NEAR(f.velocidadPosible(k.pendiente), a7 * k.proporcion, 0.01f) << k.pendiente;
        TEntornoFisico e = entorno;
        e.pendiente = k.pendiente;
        e.velocidadGrupo = f.velocidadPosible(k.pendiente);
        EXPECT_NEAR(f.esfuerzoRequerido(e), 90.0f, 0.5f) << k.pendiente;
    }
    // The default file keeps it off (1000): a ramp is any climb.
    auto c = ciclista();
    CEstadoFisico& g = c->getEstadoFisico();
    g.setEsfuerzoObjetivo(90.0f);
    EXPECT_FLOAT_EQ(g.velocidadPosible(12), g.velocidadPosible(7));
    EXPECT_FLOAT_EQ(g.velocidadPosible(7), a7);
}

TEST_F(EstadoFisicoTest, EnUnaRampaElPelotonNoAbrigaMasQueUnGrupoPequenio) {
    // The pace a rider offers his group is his speed over the group's shelter factor: 1.1 in a bunch, 1.2 in a small
    // group. From 8 % up (fc_pendiente_sin_abrigo 8) a bunch rider offers what he would in a small group; below it,
    // and with the key off, 12/11 of that.
    GComp peloton{1, CP_PELOTON, nullptr}, escapados{2, CP_ESCAPADOS, nullptr};
    struct Caso {
        const char* clave;
        int pendiente;
        float proporcion;  // the bunch rider's speed over the small group's
    };
    for (const Caso& k : {Caso{"8", 9, 1.0f}, Caso{"8", 8, 1.0f}, Caso{"8", 7, 12.0f / 11.0f},
             Caso{"8", 0, 12.0f / 11.0f}, Caso{"1000", 9, 12.0f / 11.0f}}) {
        SCOPED_TRACE(std::string(k.clave) + " at " + std::to_string(k.pendiente));
        CInitFile sinAbrigo(ajustesPrueba({{"fc_pendiente_sin_abrigo", k.clave}}));
        CCiclista c("Prueba", 1, 0, kPerfilEstado, &sinAbrigo);
        CEstadoFisico& f = c.getEstadoFisico();
        f.setEsfuerzoObjetivo(90.0f);
        IComp enPeloton(&c, &peloton), enEscapada(&c, &escapados);
        c.cerebro.setComportamiento(&enEscapada);
        const float pequenio = f.velocidadPosible(k.pendiente);
        c.cerebro.setComportamiento(&enPeloton);
        EXPECT_NEAR(f.velocidadPosible(k.pendiente), pequenio * k.proporcion, 0.001f);
        c.cerebro.setComportamiento(nullptr);
    }
}

TEST_F(EstadoFisicoTest, QuienDefiendeSuPuestoEnLaGeneralNoSeDosifica) {
    // Ten minutes behind with 50 riders ahead and 100 km to go: paced to (60,000 - 5,000 - 15,000) / 720 unless he
    // is among the first fc_dosificar_general overall (0 the leader).
    constexpr float PACED = 40000.0f / 720.0f;
    struct Caso {
        const char* clave;  // fc_dosificar_general
        int puesto;
        float esperado;
    };
    for (const Caso& k : {Caso{"20", 0, CEstadoFisico::ESFUERZO_TOPE}, Caso{"20", 19, CEstadoFisico::ESFUERZO_TOPE},
             Caso{"20", 20, PACED}, Caso{"20", -1, PACED}, Caso{"0", 0, PACED}}) {
        SCOPED_TRACE(std::string("key ") + k.clave + ", place " + std::to_string(k.puesto));
        CInitFile general(ajustesPrueba({{"fc_dosificar_general", k.clave}}));
        CEstadoFisico f(nullptr, kPerfilEstado, &general, false);
        TEntornoFisico e = entorno;
        e.tick = TICKS_ACTUALIZACION;
        e.kmRestantes = 100;
        e.segundosTrasCabeza = 600.0f;
        e.ciclistasDelante = 50;
        e.puestoGeneral = k.puesto;
        f.energia = 60000.0f;
        f.actualizar(e);
        EXPECT_NEAR(f.esfuerzoDosificado, k.esperado, 0.1f);
    }
}

TEST_F(EstadoFisicoTest, MuyAtrasBajaSinPedalearMasQueSuEsfuerzoDosificado) {
    // 45 km/h in a group, energy 60,000 (the effort divisor 60,000 / 400,000 + 0.75 = 0.9). The effort a speed asks,
    // ((sqrt(1600 - 14.2857 v F) - 40)^2 / 0.9), reads a descent as the flat: with the descent rating 65 (F = 1.15 -
    // 0.195 = 0.955) 82.1 down a steep descent, with F = sqrt(0.955 x 0.94) = 0.9475 80.7 down a gentle one. Ten
    // minutes behind with 50 riders ahead and 100 km to go he paces himself at (60,000 - 5,000 - 15,000) / 720 =
    // 55.6, and in a race of 15 stages or more, down 4 % or steeper, rides no harder than that: the road carries him.
    struct Caso {
        const char* nombre;
        const char* clave;  // fc_dosificar_bajada
        int etapas;
        int pendiente;
        float segundos;
        float esperado;
    };
    const Caso casos[] = {
        {"far back, down 6 %", "4", 21, -6, 600.0f, 55.5f},
        {"far back, down 4 %", "4", 15, -4, 600.0f, 55.5f},
        {"far back, down 3 %: he pedals", "4", 21, -3, 600.0f, 80.7f},
        {"near the head, down 6 %", "4", 21, -6, 170.0f, 82.1f},
        {"a race of 14 stages", "4", 14, -6, 600.0f, 82.1f},
        {"the rule off", "1000", 21, -6, 600.0f, 82.1f},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        CInitFile bajada(ajustesPrueba({{"fc_dosificar_bajada", k.clave}}));
        CEstadoFisico f(nullptr, kPerfilEstado, &bajada, false, k.etapas);
        f.energia = 60000.0f;
        TEntornoFisico e = entorno;
        e.segundosTrasCabeza = k.segundos;
        e.ciclistasDelante = 50;
        e.velocidadGrupo = 45.0f;
        e.pendiente = k.pendiente;
        e.kmRestantes = 100;
        for (int i = 1; i <= 20; ++i) {  // 200 ticks, 100 m: the energy spent moves the figures by less than 0.1
            e.tick = i * TICKS_ACTUALIZACION;
            f.actualizar(e);
        }
        EXPECT_NEAR(f.esfuerzo, k.esperado, 0.2f);
    }
}

TEST_F(EstadoFisicoTest, UnaVueltaLargaEstrechaLasDiferenciasEnLasSubidas) {
    // The climb factor b = 1.42 - 0.008 r: 0.94 at a climbing rating of 60, 0.78 at 80, 0.70 at 90. Keeping 0.8 of its
    // spread about 80 in a race of 15 stages or more: 0.78 + 20 x 0.008 x 0.8 = 0.908 at 60, 0.78 - 10 x 0.0064 =
    // 0.716 at 90. The flat is left alone (the flat rating 70: 1.15 - 0.21 = 0.94).
    struct Caso {
        int subida;
        const char* parte;  // fc_subida_vuelta_larga
        int etapas;
        float esperado;
    };
    for (const Caso& k : {Caso{60, "0.8", 21, 0.908f}, Caso{80, "0.8", 21, 0.78f}, Caso{90, "0.8", 21, 0.716f},
             Caso{60, "0.8", 15, 0.908f}, Caso{60, "0.8", 14, 0.94f}, Caso{60, "1", 21, 0.94f}}) {
        SCOPED_TRACE(std::to_string(k.subida) + " keeping " + k.parte + " over " + std::to_string(k.etapas) + " stages");
        CInitFile vuelta(ajustesPrueba({{"fc_subida_vuelta_larga", k.parte}}));
        TPerfilFisico p = kPerfilEstado;  // form 50 and reliability 0: the ratings as they are, no bad day
        p[0] = k.subida;
        const CEstadoFisico f(nullptr, p, &vuelta, false, k.etapas);
        EXPECT_NEAR(f.factorTerreno(6), k.esperado, 1e-4f);
        EXPECT_NEAR(f.factorTerreno(0), 0.94f, 1e-4f);
    }
}

TEST_F(EstadoFisicoTest, UnaVueltaLargaEstrechaLasDiferenciasContraElReloj) {
    // Against the clock the flat is ridden by the time-trial factor 1.15 - 0.003 r: 0.97 at a time-trial rating of
    // 60, 0.91 at 80, 0.865 at 95. Keeping 0.7 of its spread about 80 in a race of 15 stages or more: 0.91 + 20 x
    // 0.003 x 0.7 = 0.952 at 60, 0.91 - 15 x 0.0021 = 0.8785 at 95. A shorter race, the key at 1, or a road stage
    // (the flat rating 70: 0.94) keep it as it is.
    struct Caso {
        int crono;
        const char* parte;  // fc_crono_vuelta_larga
        int etapas;
        bool contrarreloj;
        float esperado;
    };
    for (const Caso& k : {Caso{60, "0.7", 21, true, 0.952f}, Caso{80, "0.7", 21, true, 0.91f},
             Caso{95, "0.7", 21, true, 0.8785f}, Caso{60, "0.7", 15, true, 0.952f}, Caso{60, "0.7", 14, true, 0.97f},
             Caso{60, "1", 21, true, 0.97f}, Caso{60, "0.7", 21, false, 0.94f}}) {
        SCOPED_TRACE(std::to_string(k.crono) + " keeping " + k.parte + " over " + std::to_string(k.etapas) +
                     (k.contrarreloj ? " stages against the clock" : " stages on the road"));
        CInitFile vuelta(ajustesPrueba({{"fc_crono_vuelta_larga", k.parte}}));
        TPerfilFisico p = kPerfilEstado;  // form 50 and reliability 0: the ratings as they are, no bad day
        p[1] = k.crono;
        const CEstadoFisico f(nullptr, p, &vuelta, k.contrarreloj, k.etapas);
        EXPECT_NEAR(f.factorTerreno(0), k.esperado, 1e-4f);
    }
}

TEST_F(EstadoFisicoTest, ContraElRelojCuentaLaCronoYEnRutaElLlano) {
    // Profile value 1 is the time-trial rating, 4 the flat one.
    auto velocidad = [this](int crono, int llano, bool contrarreloj) {
        TPerfilFisico p = kPerfilEstado;
        p[1] = crono;
        p[4] = llano;
        return CEstadoFisico(nullptr, p, &fichero, contrarreloj).velocidadPosible(0);
    };
    EXPECT_GT(velocidad(85, 60, true), velocidad(60, 85, true));
    EXPECT_FLOAT_EQ(velocidad(85, 60, true), velocidad(85, 99, true));
    EXPECT_GT(velocidad(60, 85, false), velocidad(85, 60, false));
    EXPECT_FLOAT_EQ(velocidad(60, 85, false), velocidad(99, 85, false));
}

TEST_F(EstadoFisicoTest, MuyAtrasSeDosificaHastaLaMeta) {
    // 100 km to go at the 25 km/h counted on: 144,000 ticks at 0.005 energy per effort point and tick (no fatigue).
    struct Caso {
        const char* nombre;
        float segundos;
        int delante;
        float energia;
        bool contrarreloj;
        float esperado;  // the effort the pace he offers is held to
    };
    const Caso casos[] = {
        {"far back: (60,000 - 5,000 floor - 15,000 reserve) / 720", 600.0f, 50, 60000.0f, false, 40000.0f / 720.0f},
        {"little left: no slower than the lowest pacing effort", 600.0f, 50, 12000.0f, false, 40.0f},
        {"within three minutes of the head", 170.0f, 50, 60000.0f, false, CEstadoFisico::ESFUERZO_TOPE},
        {"fewer than 20 riders ahead", 600.0f, 19, 60000.0f, false, CEstadoFisico::ESFUERZO_TOPE},
        {"enough to ride to the line at his best", 600.0f, 50, 99000.0f, false, 79000.0f / 720.0f},
        {"against the clock", 600.0f, 50, 60000.0f, true, CEstadoFisico::ESFUERZO_TOPE},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        CEstadoFisico f(nullptr, kPerfilEstado, &fichero, k.contrarreloj);
        CEstadoFisico libre(nullptr, kPerfilEstado, &fichero, k.contrarreloj);
        TEntornoFisico e = entorno;
        e.tick = TICKS_ACTUALIZACION;
        e.kmRestantes = 100;
        e.segundosTrasCabeza = k.segundos;
        e.ciclistasDelante = k.delante;
        f.energia = libre.energia = k.energia;
        f.actualizar(e);
        e.segundosTrasCabeza = 0.0f;
        e.ciclistasDelante = 0;
        libre.actualizar(e);
        EXPECT_NEAR(f.esfuerzoDosificado, std::min(k.esperado, CEstadoFisico::ESFUERZO_TOPE), 0.1f);
        EXPECT_EQ(libre.esfuerzoDosificado, CEstadoFisico::ESFUERZO_TOPE);
        // Only a pacing effort below his target slows the pace he offers his group.
        if (f.esfuerzoDosificado < f.esfuerzoObjetivo)
            EXPECT_LT(f.velocidadPosible(0), libre.velocidadPosible(0));
        else
            EXPECT_FLOAT_EQ(f.velocidadPosible(0), libre.velocidadPosible(0));
    }
}
