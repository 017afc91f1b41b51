#include "race_ai/road/grupo.h"

#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "fixtures_ia.h"
#include "mascaras_rejilla.h"
#include "race_ai/riders/ciclista.h"
#include "race_ai/formations/comportamientos_grupo.h"
#include "race_ai/spine/init_file.h"
#include "race_ai/spine/tabla_recorrido.h"
#include "race_ai/road/tabla_velocidades.h"

namespace {
// Behaviours that ask for fixed rhythms.
class CComportamientosPruebaGrupo : public CInterfazComportamientosGrupo {
public:
    int numComportamientos(const CGrupo&) const override { return static_cast<int>(ritmos.size()); }
    float getRitmoPedido(const CGrupo&, int i) const override { return ritmos[static_cast<size_t>(i)]; }
    bool tieneComportamiento(const CGrupo&, int tipo) const override { return tipo == tipoPresente; }
    std::vector<float> ritmos;
    int tipoPresente = -1;
};

class GrupoTest : public ::testing::Test {
protected:
    void SetUp() override { tabla = tablaDe({{0.0f, 1000, 0.0f}}); }
    void TearDown() override { reiniciarAjustesNavegacion(); }

    static CTablaRecorrido tablaDe(const std::vector<TSegmentoRecorrido>& segmentos) {
        CRecorridoPrueba r({}, {});
        r.segmentos = segmentos;
        CTablaRecorrido t;
        t.rellenar(r);
        return t;
    }
    std::unique_ptr<CCiclista> ciclista(int id) {
        return std::make_unique<CCiclista>("C" + std::to_string(id), id, 0, TPerfilFisico{});
    }
    int punto(const TPosicionTramo& p) const { return tabla.puntoAbsoluto(p); }
    int puntoCiclista(const CCiclista& c) const { return tabla.puntoAbsoluto(c.gpos.segmento, c.gpos.desplazamiento); }

    CTablaRecorrido tabla;
};
}  // namespace

TEST(TablaVelocidades, BuscarFila) {
    struct Caso {
        float kmh;
        int fila;
    };
    for (const Caso& k : {Caso{40.0f, 28}, Caso{40.01f, 29}, Caso{500.0f, 53}, Caso{0.0f, 0}, Caso{-3.0f, 0},
                          Caso{198.0f, 52 + 1}, Caso{180.0f, 52}, Caso{18.0f, 12}})
        EXPECT_EQ(buscarFila(k.kmh).indice, k.fila) << k.kmh;
    EXPECT_EQ(fila(-1).indice, 0);
    EXPECT_EQ(fila(60).indice, 53);
    EXPECT_EQ(TRefFila{}->kmh, 0.0f);  // a fresh reference is row 0
}

TEST(TablaVelocidades, PuntosPorTicksSonLosKmh) {
    // The km/h column keeps one decimal, cut rather than rounded: 11 / 5 x 18 = 39.6 is written 39.5. Row 28
    // (9 points in 4 ticks, 40.5 km/h) keeps the key 40.0 that lookups of exactly 40 km/h find.
    for (int i = 0; i < NUM_FILAS_VELOCIDAD; ++i) {
        const TFilaVelocidad& f = *fila(i);
        EXPECT_EQ(fila(i).indice, i);
        EXPECT_NEAR(f.ritmo() * 18.0f, f.kmh + (i == 28 ? 0.5f : 0.0f), 0.1001f) << "row " << i;
        EXPECT_GE(f.ticks, 1);
        EXPECT_GE(f.esperaAcelerar, 1);
        EXPECT_GE(f.esperaFrenar, 1);
        if (i > 0) {
            EXPECT_GT(f.kmh, fila(i - 1)->kmh) << "row " << i;
            EXPECT_GT(f.ritmo(), fila(i - 1)->ritmo()) << "row " << i;
        }
    }
}

TEST_F(GrupoTest, LlegaAlDestinoTrasSusTicks) {
    CGrupo g(0, 0, 100, 36.0f, 20, &tabla);
    auto c = ciclista(1);
    ASSERT_TRUE(g.agregarCiclista(c.get(), 6, 5, 0));
    EXPECT_EQ(c->grupo, &g);
    EXPECT_EQ(puntoCiclista(*c), 95);
    EXPECT_FALSE(g.agregarCiclista(c.get(), 0, 0, 0));  // already a member
    g.nav.setModo(INHIBIRSE);  // the row stays as set
    g.nav.actual = fila(8);    // 2 points every 3 ticks
    g.update(1);               // the destination of the constructor is reached at once
    EXPECT_EQ(g.TKS, 3);
    EXPECT_EQ(punto(g.DST), 102);
    for (int t = 2; t <= 3; ++t) {
        g.update(t);
        EXPECT_EQ(punto(g.POS), 100) << t;
    }
    EXPECT_NEAR(g.fraccion, 4.0f / 3.0f, 1e-5);
    g.update(4);
    EXPECT_EQ(punto(g.POS), 102);
    EXPECT_EQ(g.fraccion, 0.0f);
    EXPECT_EQ(g.TKS, 3);
    EXPECT_EQ(punto(g.DST), 104);
    EXPECT_EQ(punto(g.cola), 102 - 19);
    EXPECT_EQ(puntoCiclista(*c), 97);
    EXPECT_EQ(c->tickMovimiento, 4);

    TPosicionTramo p;
    EXPECT_NEAR(g.posicionDentroDe(4, p), 2.0f / 3.0f, 1e-5);
    EXPECT_EQ(punto(p), 104);

    EXPECT_TRUE(g.quitarCiclista(c.get()));
    EXPECT_FALSE(g.quitarCiclista(c.get()));
    EXPECT_EQ(g.numMiembros(), 0);
}

TEST_F(GrupoTest, VelocidadDelTerreno) {
    const CTablaRecorrido t = tablaDe({{0.0f, 1000, 0.0f},  // flat and straight
                                       {0.0f, 1000, -5.0f},
                                       {3.0f, 10, 0.0f},     // a hairpin: difficulty 0.9
                                       {0.0f, 1000, 5.0f}});
    CGrupo g(0, 0, 0, 36.0f, 20, &t);
    EXPECT_FLOAT_EQ(g.nav.velocidadTerreno(0), 40.0f);
    EXPECT_FLOAT_EQ(g.nav.dificultad, 0.0f);
    EXPECT_FLOAT_EQ(g.nav.velocidadMaxima(0), 80.0f);
    EXPECT_FLOAT_EQ(g.nav.velocidadTerreno(1), 100.0f);  // (25 x 2 + 10 x 5)
    EXPECT_FLOAT_EQ(g.nav.velocidadMaxima(1), 100.0f * (2.0f - 25.0f / 400.0f * 0.5f));
    EXPECT_FLOAT_EQ(g.nav.velocidadTerreno(2), 5.0f);  // 40 x 0.1 is below the floor
    EXPECT_FLOAT_EQ(g.nav.dificultad, 0.9f);
    EXPECT_NEAR(g.nav.velocidadTerreno(3), 30.0f + 25.0f * 2.0f / 27.0f, 1e-4);
}

// On a flat stage a group of rr_ciclistas_control riders or more rides the road's speed on the flat times
// ng_factor_llano (1.1), the share fading evenly to none at 2 % up or down: (20 - g) x 2 + 2 g^2 / 27 uphill,
// (20 - g) x 2 + 3.5 |g| downhill, times 1 + 0.1 x (1 - |g| / 2). Another stage's road, a smaller group (the group
// here has no riders: 0 asked, or 1), or the factor at 1 keep the formula's own speed.
TEST_F(GrupoTest, ElLlanoDeUnaEtapaLlanaSeRuedaMasRapidoQueLoQueDaLaPendiente) {
    std::map<std::string, std::string> claves = ajustesPorDefecto();
    claves["ng_max_pendiente"] = "20";
    claves["ng_mult_base"] = "2";
    claves["ng_mod_pendiente"] = "3.5";
    struct Caso {
        float pendiente;
        const char* factor;
        bool llana;
        const char* control;
        float kmh;
    };
    for (const Caso& k : {Caso{0.0f, "1.1", true, "0", 44.0f}, Caso{1.0f, "1.1", true, "0", (38.0f + 2.0f / 27.0f) * 1.05f},
                          Caso{-1.0f, "1.1", true, "0", 45.5f * 1.05f}, Caso{2.0f, "1.1", true, "0", 36.0f + 8.0f / 27.0f},
                          Caso{5.0f, "1.1", true, "0", 30.0f + 50.0f / 27.0f}, Caso{-3.0f, "1.1", true, "0", 56.5f},
                          Caso{0.0f, "1.1", false, "0", 40.0f}, Caso{-1.0f, "1.1", false, "0", 45.5f},
                          Caso{0.0f, "1.1", true, "1", 40.0f}, Caso{0.0f, "1", true, "0", 40.0f},
                          Caso{1.0f, "1", true, "0", 38.0f + 2.0f / 27.0f}}) {
        claves["ng_factor_llano"] = k.factor;
        claves["rr_ciclistas_control"] = k.control;
        leerAjustesNavegacion(CInitFile(claves));
        fijarEtapaLlanaNavegacion(k.llana);
        const CTablaRecorrido t = tablaDe({{0.0f, 1000, k.pendiente}});
        CGrupo g(0, 0, 0, 36.0f, 20, &t);
        EXPECT_NEAR(g.nav.velocidadTerreno(0), k.kmh, 1e-4)
            << k.pendiente << " " << k.factor << " " << k.llana << " " << k.control;
    }
}

// A pace fixed on a climb (a split, an attack) is not carried down a steep descent: there the road's own speed is
// the most a fixed pace asks. Uphill, and in the group's own pace, it counts as before.
TEST_F(GrupoTest, ElRitmoFijadoNoSeLlevaCuestaAbajo) {
    const CTablaRecorrido t = tablaDe({{0.0f, 1000, 7.0f}, {0.0f, 1000, -6.0f}, {0.0f, 1000, -3.0f}});
    struct Caso {
        int segmento;
        ModoNavegacion modo;
        float factor;  // of the terrain speed the target asks
    };
    for (const Caso& k : {Caso{0, RITMO_FIJADO, 1.3f}, Caso{1, RITMO_FIJADO, 1.0f}, Caso{1, NORMAL, 1.3f},
                          Caso{2, RITMO_FIJADO, 1.3f}}) {
        CGrupo g(0, k.segmento, 500, 30.0f, 20, &t);  // mid-segment: no blending with the next
        g.nav.setModo(k.modo);
        g.nav.RTM = 1.3f;
        g.nav.RITMO_F = 1.3f;
        g.nav.update();
        EXPECT_EQ(g.nav.objetivo.indice, buscarFila(g.nav.velocidadTerreno(k.segmento) * k.factor).indice)
            << k.segmento << " " << k.modo;
    }
}

// Down a descent no group rides a row above ng_vel_max_bajada, however steep the road and whatever its pace: the
// road's own speed is (20 + |g|) x 2 + 3.5 |g|, so 92.8 km/h on a 9.6 % straight (the 99 row) and 75.2 on 6.4 %,
// which a flat finale's lead-out pace of 1.22 lifts to 91.7 (the 99 row). At 84 both ride the 84 row; at 85, not a
// row of the ladder, the 84 row below it, not the 90 above. Below the limit (6.4 % at the road's pace: 78 row;
// 7.2 % at 1.05: 83.6, the 84 row) and on the flat (40 x 2.2 = 88: the 90 row) nothing changes, nor with the key at
// 0. A group already faster than the limit brakes at once, without the calm wait of a pace it merely no longer wants.
TEST_F(GrupoTest, CuestaAbajoNingunGrupoPasaDeLaVelocidadMaxima) {
    std::map<std::string, std::string> claves = ajustesPorDefecto();
    claves["ng_max_pendiente"] = "20";
    claves["ng_mult_base"] = "2";
    claves["ng_mod_pendiente"] = "3.5";
    claves["ng_factor_llano"] = "1";
    const CTablaRecorrido t =
        tablaDe({{0.0f, 1000, -9.6f}, {0.0f, 1000, -6.4f}, {0.0f, 1000, -7.2f}, {0.0f, 1000, 0.0f}});
    struct Caso {
        int segmento;
        ModoNavegacion modo;
        float ritmo;
        const char* tope;  // ng_vel_max_bajada
        float kmh;         // the target row
    };
    for (const Caso& k : {Caso{0, NORMAL, 1.0f, "84", 84.0f}, Caso{0, RITMO_FIJADO, 1.0f, "84", 84.0f},
                          Caso{1, NORMAL, 1.22f, "84", 84.0f}, Caso{0, NORMAL, 1.0f, "85", 84.0f},
                          Caso{1, NORMAL, 1.0f, "84", 78.0f}, Caso{2, NORMAL, 1.05f, "84", 84.0f},
                          Caso{3, NORMAL, 2.2f, "84", 90.0f}, Caso{0, NORMAL, 1.0f, "0", 99.0f},
                          Caso{1, NORMAL, 1.22f, "0", 99.0f}}) {
        SCOPED_TRACE(std::to_string(k.segmento) + " " + nombreModo(k.modo) + " " + std::to_string(k.ritmo) + " " +
                     k.tope);
        claves["ng_vel_max_bajada"] = k.tope;
        leerAjustesNavegacion(CInitFile(claves));
        CGrupo g(0, k.segmento, 500, 30.0f, 20, &t);  // mid-segment: no blending with the next
        g.nav.setModo(k.modo);
        g.nav.RTM = k.ritmo;
        g.nav.RITMO_F = k.ritmo;
        g.nav.update();
        EXPECT_FLOAT_EQ(g.nav.objetivo->kmh, k.kmh);
    }
    claves["ng_vel_max_bajada"] = "84";
    leerAjustesNavegacion(CInitFile(claves));
    CGrupo g(0, 1, 500, 99.0f, 20, &t);
    g.nav.RTM = 1.22f;
    g.nav.update();
    EXPECT_FLOAT_EQ(g.nav.actual->kmh, 90.0f);
    EXPECT_EQ(g.nav.espera, g.nav.actual->esperaFrenar);
}

// A group's speed suits the road under all of it: straddling a summit it rides at the climb's speed, at its pace
// when that is above the road's own; once its tail is over, the descent's. Faster than the road allows, it brakes
// at once; to a pace it merely no longer wants, calmly.
TEST_F(GrupoTest, LaVelocidadSeAjustaALaCarreteraBajoTodoElGrupo) {
    const CTablaRecorrido t = tablaDe({{0.0f, 1000, 7.0f}, {0.0f, 1000, -6.0f}, {0.0f, 1000, 0.0f}});
    struct Caso {
        int segmento, punto;  // the head; the grid is 100 rows long
        float ritmo;
        int subida, bajada, llano;  // 1 for each segment under the group that bounds its speed
    };
    for (const Caso& k : {Caso{1, 10, 1.0f, 1, 0, 0}, Caso{1, 10, 1.3f, 1, 0, 0}, Caso{1, 500, 1.0f, 0, 1, 0},
                          Caso{2, 50, 1.0f, 0, 0, 1}}) {
        CGrupo g(0, k.segmento, k.punto, 30.0f, 100, &t);
        g.nav.RTM = k.ritmo;
        g.nav.update();
        const float tope = std::max(1.0f, k.ritmo) * (k.subida ? g.nav.velocidadTerreno(0)
                                                     : k.bajada ? g.nav.velocidadTerreno(1)
                                                                : g.nav.velocidadTerreno(2));
        EXPECT_LE(g.nav.objetivo->kmh, buscarFila(tope)->kmh) << k.segmento << " " << k.punto;
        if (k.subida) {
            EXPECT_LT(g.nav.objetivo->kmh, 40.0f);  // the descent ahead would allow 73
            EXPECT_LE(g.nav.maximo.indice, buscarFila(g.nav.velocidadMaxima(0)).indice);
        }
    }
    // Off a descent onto the flat at 99 km/h: above the flat's 80, every row down waits only the row's own wait.
    CGrupo g(0, 2, 300, 99.0f, 20, &t);
    g.nav.RTM = 1.0f;
    g.nav.update();
    EXPECT_EQ(g.nav.actual.indice, buscarFila(99.0f).indice - 1);
    EXPECT_EQ(g.nav.espera, g.nav.actual->esperaFrenar);
    // At 60 km/h, below the flat's maximum, the slowing is calm.
    g.nav.actual = buscarFila(60.0f);
    g.nav.espera = 0;
    g.nav.update();
    EXPECT_EQ(g.nav.espera, g.nav.actual->esperaFrenar * ajustesNavegacion().calmaFrenar);
}

// A lone rider against the clock rides his own speed between two rows of the ladder (the share of time on each),
// where a group of the bunch rides the row at or above its target: 52 km/h lies between rows 50.4 and 54.0.
TEST_F(GrupoTest, ElRitmoPropioRepartePorFilas) {
    for (const bool continuo : {true, false}) {
        CGrupo g(0, 0, 500, 52.0f, 20, &tabla);
        g.nav.continuo = continuo;
        g.nav.RTM = 1.3f;  // 40 km/h x 1.3 = 52 km/h
        double kmhTicks = 0.0, ticks = 0.0;
        for (int i = 0; i < 4000; ++i) {
            g.nav.update();
            if (i >= 1000) {  // past the climb to speed
                kmhTicks += g.nav.actual->kmh * g.nav.actual->ticks;
                ticks += g.nav.actual->ticks;
            }
        }
        SCOPED_TRACE(continuo);
        if (continuo)
            EXPECT_NEAR(kmhTicks / ticks, 52.0, 0.3);
        else
            EXPECT_DOUBLE_EQ(kmhTicks / ticks, 54.0);
    }
}

// Through the join of two road segments the target blends from one segment's speed to the next's. A lone rider
// against the clock blends at his own pace: on a flat road (40 km/h) at 1.3 of it he wants 52 km/h (the 54.0 row)
// at the joins as between them; a road group, or that rider with cc_ritmo_enlaces at 0, blends toward the road's
// own speed, halfway (46 km/h, the 46.8 row) at a join. A rider too tired to hold more than a quarter of the
// road's pace (10 km/h, the 10.8 row) is still lifted toward the road's speed at the joins, halfway (25 km/h, the
// 25.2 row), as a road group is: at his own pace there too he crawled and never reached the line.
TEST_F(GrupoTest, ElRitmoPropioSeLlevaALosEnlacesDelRecorrido) {
    const CTablaRecorrido t = tablaDe({{0.0f, 1000, 0.0f}, {0.0f, 1000, 0.0f}, {0.0f, 1000, 0.0f}});
    struct Caso {
        bool continuo, enlaces;
        int punto;  // in the middle segment: 0 and 999 are at its joins
        float ritmo;
        float kmh;  // the target row
    };
    for (const Caso& k : {Caso{true, true, 0, 1.3f, 54.0f}, Caso{true, true, 999, 1.3f, 54.0f},
                          Caso{true, true, 500, 1.3f, 54.0f}, Caso{true, false, 0, 1.3f, 46.8f},
                          Caso{true, false, 999, 1.3f, 46.8f}, Caso{false, false, 0, 1.3f, 46.8f},
                          Caso{false, false, 500, 1.3f, 54.0f}, Caso{true, true, 0, 0.25f, 25.2f},
                          Caso{true, true, 999, 0.25f, 25.2f}, Caso{true, true, 500, 0.25f, 10.8f},
                          Caso{true, false, 0, 0.25f, 25.2f}}) {
        CGrupo g(0, 1, k.punto, 20.0f, 20, &t);  // no sharing between two rows yet
        g.nav.continuo = k.continuo;
        g.nav.ritmoEnEnlaces = k.enlaces;
        g.nav.RTM = k.ritmo;
        g.nav.update();
        EXPECT_FLOAT_EQ(g.nav.objetivo->kmh, k.kmh) << k.continuo << k.enlaces << " " << k.punto << " " << k.ritmo;
    }
}

TEST_F(GrupoTest, LaNavegacionSubeYBajaPorLaEscalera) {
    CGrupo g(0, 0, 500, 20.0f, 20, &tabla);
    EXPECT_FLOAT_EQ(g.nav.RTM, 0.5f);
    g.nav.RTM = 1.0f;  // target 40 km/h: row 28
    g.nav.update();
    EXPECT_EQ(g.nav.objetivo.indice, 28);
    EXPECT_EQ(g.nav.maximo.indice, buscarFila(80.0f).indice);
    const int inicial = buscarFila(20.0f).indice;
    EXPECT_EQ(g.nav.actual.indice, inicial + 1);
    // Normal mode waits the new row's wait times "ng_calma_acelerar".
    EXPECT_EQ(g.nav.espera, fila(inicial + 1)->esperaAcelerar * 4);
    for (int i = 0; i < 400; ++i) g.nav.update();
    EXPECT_EQ(g.nav.actual.indice, 28);
    g.nav.RTM = 0.5f;
    g.nav.setModo(RITMO_FIJADO);
    g.nav.RITMO_F = 0.5f;  // 20 km/h, waits not multiplied
    g.nav.update();
    EXPECT_EQ(g.nav.actual.indice, 27);
    EXPECT_EQ(g.nav.espera, fila(27)->esperaFrenar);

    // The ends of the ladder.
    g.nav.setModo(INHIBIRSE);
    struct Caso {
        int desde;
        bool acelera, frena;
        int hasta;
    };
    for (const Caso& k : {Caso{52, true, false, 53}, Caso{53, true, false, 53}, Caso{1, false, true, 0},
                          Caso{0, false, true, 0}, Caso{20, true, true, 20}, Caso{20, false, false, 20}}) {
        g.nav.actual = fila(k.desde);
        g.nav.espera = 0;
        g.nav.ACC = k.acelera;
        g.nav.BRK = k.frena;
        g.nav.update();
        EXPECT_EQ(g.nav.actual.indice, k.hasta) << k.desde;
        EXPECT_EQ(g.nav.ACC + g.nav.BRK, 0);
    }
    // A wait holds the row and the requests.
    g.nav.espera = 2;
    g.nav.ACC = 1;
    g.nav.update();
    EXPECT_EQ(g.nav.espera, 1);
    EXPECT_EQ(g.nav.ACC, 1);
    EXPECT_EQ(g.nav.toString(), "GRP_NAV: SPD 30 TGT 21 MAX 81 RTM 0.50 ACC(1) BRK(0)\nMODE STANDING_BACK FIXED_RHYTHM 0.50\n");
}

TEST_F(GrupoTest, ElArbitroAcercaElRitmoAlPedido) {
    std::map<std::string, std::string> claves = ajustesPorDefecto();
    claves["ng_paso_ritmo"] = "0.5";
    claves["av_frecuencia_arbitrio"] = "3";
    leerAjustesNavegacion(CInitFile(claves));
    CComportamientosPruebaGrupo comp;
    CGrupo g(0, 0, 0, 40.0f, 20, &tabla);
    g.comportamientos = &comp;
    EXPECT_FLOAT_EQ(g.nav.RTM, 1.0f);
    struct Caso {
        std::vector<float> ritmos;
        float rtm;        // after the poll
        float pendiente;  // the arbiter's last mean
    };
    for (const Caso& k : {
             Caso{{}, 1.0f, -1.0f},                   // nobody asks
             Caso{{-1.0f}, 1.0f, -1.0f},              // refusals do not count
             Caso{{1.25f}, 1.0f, -1.0f},              // exactly half a step above: settled
             Caso{{0.75f, -1.0f}, 1.0f, -1.0f},       // half a step below: settled
             Caso{{2.0f, 1.0f, -2.0f}, 1.5f, 1.5f},   // mean 1.5: one step up, still pending
         }) {
        comp.ritmos = k.ritmos;
        g.nav.RTM = 1.0f;
        g.arbitro.ultimaMedia = -1.0f;
        g.arbitro.contador = 0;
        for (int i = 0; i < 3; ++i) g.arbitro.update(&comp);
        EXPECT_FLOAT_EQ(g.nav.RTM, 1.0f);  // counting
        g.arbitro.update(&comp);
        EXPECT_FLOAT_EQ(g.nav.RTM, k.rtm);
        EXPECT_FLOAT_EQ(g.arbitro.ultimaMedia, k.pendiente);
    }
    // Pending: polled again at once, and settled.
    g.arbitro.update(&comp);
    EXPECT_FLOAT_EQ(g.nav.RTM, 1.5f);
    EXPECT_FLOAT_EQ(g.arbitro.ultimaMedia, -1.0f);
    EXPECT_FLOAT_EQ(g.arbitro.ultimaAplicada, 1.5f);
    // Only in normal mode.
    comp.ritmos = {3.0f};
    g.arbitro.contador = 3;
    g.nav.setModo(RITMO_FIJADO);
    g.arbitro.update(&comp);
    EXPECT_FLOAT_EQ(g.nav.RTM, 1.5f);
}

TEST_F(GrupoTest, SepararLlevaDelanteAlQueEstaEnLaFila) {
    CGrupo g(0, 0, 500, 36.0f, 40, &tabla);
    auto a = ciclista(1), b = ciclista(2), c = ciclista(3);
    ASSERT_TRUE(g.agregarCiclista(a.get(), 0, 0, 0));
    ASSERT_TRUE(g.agregarCiclista(b.get(), 3, 10, 0));  // exactly on the split row
    ASSERT_TRUE(g.agregarCiclista(c.get(), 6, 20, 0));
    const int pa = puntoCiclista(*a), pb = puntoCiclista(*b), pc = puntoCiclista(*c);
    CGrupo n(1, &tabla);
    g.bloqueoCarrera = 1;
    EXPECT_FALSE(g.separar(n, 10, 5));
    g.bloqueoCarrera = 0;
    EXPECT_FALSE(g.separar(n, 39, 5));
    ASSERT_TRUE(g.separar(n, 10, 5));
    EXPECT_EQ(n.miembros, (VectorIA<CCiclista*>{a.get(), b.get()}));
    EXPECT_EQ(g.miembros, (VectorIA<CCiclista*>{c.get()}));
    EXPECT_EQ(b->grupo, &n);
    EXPECT_EQ(punto(n.POS), 500);
    EXPECT_EQ(punto(g.POS), 489);
    EXPECT_EQ(c->fila, 9);
    EXPECT_EQ(n.rejilla.ocupante(3, 13), b.get());  // the whole rider came along
    EXPECT_EQ(g.rejilla.ocupante(6, 9), c.get());
    EXPECT_EQ(puntoCiclista(*a), pa);
    EXPECT_EQ(puntoCiclista(*b), pb);
    EXPECT_EQ(puntoCiclista(*c), pc);

    // And together again: the rear group takes the front one's place and riders, nobody moves on the road.
    EXPECT_TRUE(CGrupo::puedeFusionar(g, n));
    ASSERT_TRUE(g.fusionar(n, 5));
    EXPECT_EQ(g.miembros, (VectorIA<CCiclista*>{c.get(), a.get(), b.get()}));
    EXPECT_TRUE(n.miembros.empty());
    EXPECT_EQ(a->grupo, &g);
    EXPECT_EQ(punto(g.POS), 500);
    EXPECT_EQ(puntoCiclista(*a), pa);
    EXPECT_EQ(puntoCiclista(*b), pb);
    EXPECT_EQ(puntoCiclista(*c), pc);
    EXPECT_EQ(g.rejilla.ocupante(6, 20), c.get());
    EXPECT_EQ(g.rejilla.ocupante(3, 10), b.get());
}

// Riders who go and riders who stay come in any member order: each part keeps the order they had among the members.
TEST_F(GrupoTest, SepararConservaElOrdenDeLosMiembrosEnCadaParte) {
    CGrupo g(0, 0, 500, 36.0f, 40, &tabla);
    const int filas[] = {20, 0, 25, 3, 30, 6, 11};  // in member order, each in its own lane; the split row is 10
    std::vector<std::unique_ptr<CCiclista>> c;
    for (int i = 0; i < 7; ++i) {
        c.push_back(ciclista(i + 1));
        ASSERT_TRUE(g.agregarCiclista(c.back().get(), i, filas[i], 0));
    }
    CGrupo n(1, &tabla);
    ASSERT_TRUE(g.separar(n, 10, 5));
    EXPECT_EQ(n.miembros, (VectorIA<CCiclista*>{c[1].get(), c[3].get(), c[5].get()}));
    EXPECT_EQ(g.miembros, (VectorIA<CCiclista*>{c[0].get(), c[2].get(), c[4].get(), c[6].get()}));
    for (int i : {1, 3, 5})
        EXPECT_EQ(c[static_cast<size_t>(i)]->grupo, &n) << i;
    for (int i : {0, 2, 4, 6})
        EXPECT_EQ(c[static_cast<size_t>(i)]->grupo, &g) << i;
}

// A merge whose blocks overlap on the road gives up the empty rows behind the front group's riders first, then the
// empty rows in front of the rear group's riders; rows still shared are laid over one another when no cell would
// hold two riders, and only otherwise are the rear group's riders pushed back. A rider's reserved cells, in front
// of it or behind the last rider, stay with it, and the rows keep the road.
TEST_F(GrupoTest, FusionarSolapadosConservaLasReservas) {
    struct Caso {
        int filaB, carrilB;    // the front group's rider: 4 rows long, in a grid of 20
        int filaDelantero;     // the rear group's first rider, in lane 2
        int reservaDelantero;  // its move in progress, or -1
        int cedidasB;          // rows given up behind the front group's rider
        int cedidas;           // rows given up in front of the rear group's riders
        int solape;            // rows laid over one another
    };
    for (const Caso& k : {Caso{3, 7, 1, ADELANTE, 3, 0, 0}, Caso{15, 7, 4, -1, 1, 2, 0},
                          Caso{15, 7, 4, ADELANTE, 1, 2, 0}, Caso{15, 7, 2, ADELANTE, 1, 1, 1},
                          Caso{15, 7, 1, ADELANTE, 1, 0, 2}, Caso{16, 7, 4, -1, 0, 3, 0},
                          Caso{15, 2, 1, ADELANTE, 1, 0, 0}}) {
        CGrupo a(0, 0, 100, 36.0f, 30, &tabla), b(1, 0, 117, 36.0f, 20, &tabla);  // 3 rows over a's head
        auto p = ciclista(1), q = ciclista(2), r = ciclista(3);
        ASSERT_TRUE(a.agregarCiclista(p.get(), 2, k.filaDelantero, 0));
        ASSERT_TRUE(a.agregarCiclista(q.get(), 5, 22, 0));
        ASSERT_TRUE(b.agregarCiclista(r.get(), k.carrilB, k.filaB, 0));
        if (k.reservaDelantero >= 0) {
            ASSERT_TRUE(a.rejilla.reservar(p.get(), k.reservaDelantero));
        }
        a.rejilla.vaciar(q.get());
        ASSERT_TRUE(a.rejilla.reservar(q.get(), ATRAS));  // late in a move back: only the target is held
        const int filaP = p->fila, filaQ = q->fila, enCarreteraP = punto(a.POS) - p->fila;
        ASSERT_TRUE(a.fusionar(b, 0));
        SCOPED_TRACE(testing::Message() << k.filaB << " " << k.carrilB << " " << k.filaDelantero);
        const int desplazamiento = 20 - k.cedidasB - k.cedidas - k.solape;
        EXPECT_EQ(p->fila, filaP + desplazamiento);
        EXPECT_EQ(q->fila, filaQ + desplazamiento);
        // Pushed back only by what the grids could neither give up nor share.
        EXPECT_EQ(enCarreteraP - (punto(a.POS) - p->fila), 3 - k.cedidasB - k.cedidas - k.solape);
        EXPECT_EQ(a.rejilla.ocupante(2, p->fila), p.get());
        if (k.reservaDelantero >= 0) {
            EXPECT_EQ(a.rejilla.reserva(2, p->fila - 1), p.get());
        }
        for (int y = q->fila + 1; y <= q->fila + q->largo; ++y)
            EXPECT_EQ(a.rejilla.reserva(5, y), q.get()) << y;
        for (int y = r->fila; y < r->fila + r->largo; ++y)
            EXPECT_EQ(a.rejilla.ocupante(k.carrilB, y), r.get()) << y;
        EXPECT_EQ(r->fila, k.filaB);
        EXPECT_EQ(punto(a.POS), 117);
        // The rows laid over one another hold both grids' riders in their masks of held columns too.
        EXPECT_TRUE(mascarasComoCeldas(a.rejilla));
    }
}

// Both groups part-way through their moves (the rear one through a long synchronising move): the rear group's
// riders keep their place on the road, gaining at most a fraction of a point, never falling back.
TEST_F(GrupoTest, FusionarAMitadDeUnMovimientoNoRetrasaANadie) {
    struct Caso {
        float fraccionA, fraccionB;
    };
    for (const Caso& k : {Caso{30.4f, 2.4f}, Caso{0.0f, 0.0f}, Caso{2.0f, 2.0f}, Caso{0.5f, 7.9f},
                          Caso{-0.7f, 1.2f}}) {
        CGrupo a(0, 0, 100, 36.0f, 46, &tabla), b(1, 0, 205, 36.0f, 43, &tabla);
        auto p = ciclista(1), q = ciclista(2), r = ciclista(3);
        ASSERT_TRUE(a.agregarCiclista(p.get(), 6, 35, 0));
        ASSERT_TRUE(a.agregarCiclista(q.get(), 2, 10, 0));
        ASSERT_TRUE(b.agregarCiclista(r.get(), 4, 5, 0));
        a.fraccion = k.fraccionA;
        b.fraccion = k.fraccionB;
        auto enCarretera = [&](const CCiclista& c, const CGrupo& g) {
            return static_cast<float>(punto(g.POS) - c.fila) + std::max(0.0f, g.fraccion);
        };
        const float antesP = enCarretera(*p, a), antesQ = enCarretera(*q, a), antesR = enCarretera(*r, b);
        ASSERT_TRUE(a.fusionar(b, 0));
        for (const auto& [c, antes] : {std::pair{p.get(), antesP}, std::pair{q.get(), antesQ}}) {
            EXPECT_GE(enCarretera(*c, a), antes) << k.fraccionA << " " << k.fraccionB;
            EXPECT_LT(enCarretera(*c, a), antes + 1.0f) << k.fraccionA << " " << k.fraccionB;
        }
        EXPECT_FLOAT_EQ(enCarretera(*r, a), antesR);
        EXPECT_EQ(p->fila - q->fila, 25);
    }
}

TEST_F(GrupoTest, PuedeFusionar) {
    struct Caso {
        int puntoB, largoA;
        unsigned char bloqueoA, bloqueoB;
        bool puede;
    };
    for (const Caso& k : {Caso{200, 100, 0, 0, true}, Caso{600, 100, 0, 0, false}, Caso{599, 100, 0, 0, true},
                          Caso{200, 100, 1, 0, false}, Caso{200, 100, 0, 1, false}}) {
        CGrupo a(0, 0, 100, 36.0f, k.largoA, &tabla), b(1, 0, k.puntoB - 100 + 100, 36.0f, 20, &tabla);
        b.DST = b.POS = tabla.mover({0, 0}, k.puntoB);
        a.bloqueoCarrera = k.bloqueoA;
        b.bloqueoCarrera = k.bloqueoB;
        // distance + rows of the rear group below 600
        EXPECT_EQ(CGrupo::puedeFusionar(a, b), k.puede) << k.puntoB;
    }
}

TEST_F(GrupoTest, Sincronizar) {
    CGrupo a(0, 0, 100, 36.0f, 20, &tabla), b(1, 0, 130, 36.0f, 20, &tabla);
    a.nav.actual = fila(25);
    // Nothing can match a group that stands still.
    b.nav.actual = fila(0);
    EXPECT_EQ(a.sincronizar(b, 0), -1);
    EXPECT_EQ(a.sincronizando, 0);

    // b rides 2 points in 3 ticks; its tail is 5 points beyond a's destination.
    b.nav.actual = fila(8);
    b.cola = tabla.mover(a.DST, 5);
    struct Caso {
        int ticksB;
        int ticks, puntos;
        float correccion;
    };
    // T = 1 has no T - 1 divisor: 2 points in 3 ticks matches exactly. T = 3: 5 points in 8 ticks is closest.
    for (const Caso& k : {Caso{1, 4, 2, 0.0f}, Caso{3, 9, 5, 5.0f / 8.0f - 2.0f / 3.0f}}) {
        a.sincronizando = 0;
        a.TKS = 1;
        a.DST = a.POS = tabla.mover({0, 0}, 100);
        b.TKS = k.ticksB;
        EXPECT_EQ(a.sincronizar(b, 0), k.ticks);
        EXPECT_EQ(a.TKS, k.ticks);
        EXPECT_EQ(punto(a.DST), 100 + k.puntos);
        EXPECT_NEAR(a.correccion, k.correccion, 1e-5);
        EXPECT_EQ(a.nav.actual.indice, 8);
        EXPECT_EQ(a.sincronizar(b, 0), -1);  // already synchronising
    }
    EXPECT_FALSE(a.sincronizado(b));
    a.TKS = b.TKS = 1;
    a.correccion = 0.5f;
    EXPECT_TRUE(a.sincronizado(b));
    EXPECT_EQ(a.correccion, 0.0f);
    EXPECT_EQ(a.sincronizando, 0);
}

TEST_F(GrupoTest, RevisarYCrecerLaRejilla) {
    CGrupo g(0, 0, 500, 36.0f, 20, &tabla);
    auto a = ciclista(1);
    ASSERT_TRUE(g.agregarCiclista(a.get(), 6, 2, 0));
    const int pa = puntoCiclista(*a);
    // The first rider is in row 2 (< 5): 10 rows in front, the head 10 points further.
    g.revisarRejilla(25, 5);
    EXPECT_EQ(a->fila, 12);
    EXPECT_EQ(punto(g.POS), 510);
    g.situarMiembros(1);
    EXPECT_EQ(puntoCiclista(*a), pa);
    // Far from both ends: trimmed to 25 rows around the rider.
    ASSERT_TRUE(g.crecerCola(100));
    ASSERT_TRUE(g.crecerCabeza(100));
    EXPECT_EQ(punto(g.POS), 610);
    g.revisarRejilla(25, 5);
    EXPECT_EQ(a->fila, 25);
    EXPECT_EQ(g.getLargo(), 25 + 4 + 25);
    EXPECT_EQ(punto(g.POS), 523);
    g.situarMiembros(2);
    EXPECT_EQ(puntoCiclista(*a), pa);

    // A rider's own requests: only from row 0 / the last row, never while the manager holds the group.
    auto b = ciclista(2);
    ASSERT_TRUE(g.agregarCiclista(b.get(), 0, 0, 0));
    EXPECT_FALSE(g.avanzarCabeza(a.get()));
    g.bloqueado = 1;
    EXPECT_FALSE(g.avanzarCabeza(b.get()));
    EXPECT_FALSE(g.crecerCabeza(5));
    g.bloqueado = 0;
    EXPECT_TRUE(g.avanzarCabeza(b.get()));
    EXPECT_EQ(b->fila, 10);
    EXPECT_EQ(punto(g.POS), 533);
    EXPECT_FALSE(g.alargarCola(b.get()));
    ASSERT_TRUE(g.rejilla.colocar(b.get(), 0, g.getLargo() - 4));
    EXPECT_TRUE(g.alargarCola(b.get()));
    EXPECT_EQ(g.getLargo(), 25 + 4 + 25 + 10 + 10);
    g.compactar();
    EXPECT_EQ(a->fila, 1);
    EXPECT_EQ(punto(g.POS), 533 - 34);
}

TEST_F(GrupoTest, Texto) {
    CGrupo g(3, 0, 12, 36.0f, 20, &tabla);
    EXPECT_EQ(g.toString(),
              "GROUP N: 3 POS(0/12,0.00) HEADING:0.00 DST:(0/12)\nTKS 1 LOCKS 0 0\nSPD: 2 p 1 t SYNC: 0 CORRECTION: "
              "0.00\nGRID: LENGTH 20 HEAD 290 TAIL 309");
}
