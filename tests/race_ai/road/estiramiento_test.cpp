#include "race_ai/road/estiramiento.h"

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fixtures_ia.h"
#include "race_ai/riders/ciclista.h"
#include "race_ai/road/grupo.h"
#include "race_ai/road/navegacion_grupo.h"
#include "race_ai/road/tabla_velocidades.h"
#include "race_ai/spine/init_file.h"
#include "race_ai/spine/tabla_recorrido.h"

namespace {
constexpr float NADIE_DELANTE = std::numeric_limits<float>::max();

// A 7 % climb of 1000 points whose summit is at point 1000, then a 7 % descent. With the gradient formula's
// 20 / 2 / 3.5 the climb's road gives (20 - 7) x 2 + 2 x 49 / 27 = 29.6296 km/h and the descent's
// (20 + 7) x 2 + 3.5 x 7 = 78.5. A group ridden at 18 km/h (1 point a step) rides at 18 / 29.6296 of its road;
// a rider over the top keeps that share of the descent's road: 78.5 x 18 / 29.6296 = 47.69 km/h, 1.6494 points a
// step more than his grid. He gains on it 3.6 km/h a second (0.02 points a step, each step) and closes up
// 5.4 km/h (0.3 points a step) slower than it.
class EstiramientoTest : public ::testing::Test {
protected:
    static constexpr float EXCESO_BAJADA = 78.5f / (26.0f + 98.0f / 27.0f) - 1.0f;
    static constexpr float ACELERACION = 0.02f;
    static constexpr float CIERRE = 0.3f;

    void SetUp() override
    {
        leerAjustes(nullptr);
        fijarEtapaLlanaNavegacion(false);
        CRecorridoPrueba r({}, {});
        r.segmentos = {{0.0f, 1000, 7.0f}, {0.0f, 1000, -7.0f}};
        tabla.rellenar(r);
    }
    void TearDown() override { reiniciarAjustesNavegacion(); }

    // The tuning file's, with the values above; the descent limit ng_vel_max_bajada set when given.
    static void leerAjustes(const char* topeBajada)
    {
        std::map<std::string, std::string> claves = ajustesPorDefecto();
        claves["ng_max_pendiente"] = "20";
        claves["ng_mult_base"] = "2";
        claves["ng_mod_pendiente"] = "3.5";
        claves["ng_estirar_cima"] = "1";
        claves["ng_aceleracion_cima"] = "3.6";
        claves["ng_cierre_cima"] = "5.4";
        if (topeBajada)
            claves["ng_vel_max_bajada"] = topeBajada;
        leerAjustesNavegacion(CInitFile(claves));
    }

    // A group whose head is at `cabeza` (absolute point) riding 1 point a step, its riders in these rows.
    std::unique_ptr<CGrupo> grupo(int cabeza, const std::vector<int>& filas)
    {
        const TPosicionTramo p = tabla.mover({0, 0}, cabeza);
        auto g = std::make_unique<CGrupo>(0, p.segmento, p.desplazamiento, 18.0f, 80, &tabla);
        g->nav.actual = buscarFila(18.0f);
        for (int f : filas) {
            ciclistas.push_back(
                std::make_unique<CCiclista>("C", static_cast<int>(ciclistas.size()), 0, TPerfilFisico{}));
            ciclistas.back()->numero = static_cast<int>(ciclistas.size()) - 1;
            EXPECT_TRUE(g->agregarCiclista(ciclistas.back().get(), 6, f, 0));
        }
        return g;
    }
    // The group rides one point on, its riders with it.
    void avanzar(CGrupo& g)
    {
        g.POS = tabla.mover(g.POS, 1);
        g.calcularCola();
        g.situarMiembros(0);
    }
    float puntoVisto(const CGrupo& g, const CCiclista& c) const
    {
        return static_cast<float>(tabla.puntoAbsoluto(g.POS) - c.fila) + c.adelanto;
    }

    CTablaRecorrido tabla;
    std::vector<std::unique_ptr<CCiclista>> ciclistas;
    CEstiramiento estiramiento;
};
} // namespace

// The group straddles the summit: its head rider is over the top, its tail still climbs, and the grid rides the
// climb's speed. The head rider is seen gaining 0.02 points a step on each step before: 0.02 x (1 + ... + 50) =
// 25.5 points after 50 steps; once at his road's speed (step 83), 1.6494 points a step, 164.94 over 100 steps. The
// tail rider is seen at his grid place.
TEST_F(EstiramientoTest, SobreLaCimaElPrimeroSeAdelantaALaVelocidadDeSuCarretera)
{
    auto g = grupo(1010, {0, 40});
    ASSERT_FLOAT_EQ(g->ritmoFila(), 1.0f);
    CCiclista& cabeza = *ciclistas[0];
    CCiclista& cola = *ciclistas[1];
    for (int i = 0; i < 50; ++i)
        estiramiento.actualizar(*g, true, NADIE_DELANTE);
    EXPECT_NEAR(cabeza.adelanto, ACELERACION * 50 * 51 / 2, 1e-3);
    EXPECT_NEAR(cabeza.excesoVisto, ACELERACION * 50, 1e-4);
    for (int i = 50; i < 100; ++i)
        estiramiento.actualizar(*g, true, NADIE_DELANTE);
    const float antes = cabeza.adelanto;
    for (int i = 100; i < 200; ++i)
        estiramiento.actualizar(*g, true, NADIE_DELANTE);
    EXPECT_NEAR(cabeza.excesoVisto, EXCESO_BAJADA, 1e-4);
    EXPECT_NEAR(cabeza.adelanto - antes, 100 * EXCESO_BAJADA, 1e-2);
    EXPECT_EQ(cola.adelanto, 0.0f);

    // Against the clock, or a rider alone, nobody is seen ahead of his place.
    auto solo = grupo(1010, {0});
    auto crono = grupo(1010, {0, 40});
    for (int i = 0; i < 50; ++i) {
        estiramiento.actualizar(*solo, true, NADIE_DELANTE);
        estiramiento.actualizar(*crono, false, NADIE_DELANTE);
    }
    EXPECT_EQ(ciclistas[2]->adelanto, 0.0f);
    EXPECT_EQ(ciclistas[3]->adelanto, 0.0f);
}

// Over the top of the 7 % climb onto a 12 % descent, whose road gives (20 + 12) x 2 + 3.5 x 12 = 106 km/h, with the
// grid at 30 km/h (5 points in 3 steps), above the climb's 29.63: the first rider over the top is seen at his road's
// whole speed, but no faster than a group may ride down it (ng_vel_max_bajada). At 84 km/h, 84 / 18 - 5 / 3 = 3
// points a step more than his grid; with no limit, 106 / 18 - 5 / 3 = 4.2222. The limit is his own road's: so too
// when the descent is one short segment and the grid's head is on the flat past it, where no limit holds.
TEST_F(EstiramientoTest, SobreLaCimaNadieSeVeBajarMasRapidoQueUnGrupo)
{
    struct Caso {
        const char* nombre;
        int largoBajada; // points of the 12 % descent; a flat follows when it is short
        int cabeza;      // the grid's head (absolute point)
        int fila;        // the first rider's row: on the descent
        const char* tope;
        float exceso;
    };
    const float sinTope = 106.0f / 18.0f - 5.0f / 3.0f;
    for (const Caso& k : {Caso{"head on the descent", 1000, 1010, 0, "84", 3.0f},
             Caso{"head on the descent", 1000, 1010, 0, "0", sinTope},
             Caso{"head on the flat past it", 30, 1040, 25, "84", 3.0f},
             Caso{"head on the flat past it", 30, 1040, 25, "0", sinTope}}) {
        SCOPED_TRACE(std::string(k.nombre) + ", limit " + k.tope);
        CRecorridoPrueba r({}, {});
        r.segmentos = {{0.0f, 1000, 7.0f}, {0.0f, k.largoBajada, -12.0f}, {0.0f, 1000, 0.0f}};
        tabla.vaciar();
        tabla.rellenar(r);
        leerAjustes(k.tope);
        ciclistas.clear();
        auto g = grupo(k.cabeza, {k.fila, 50});
        g->nav.actual = buscarFila(30.0f);
        ASSERT_FLOAT_EQ(g->ritmoFila(), 5.0f / 3.0f);
        CCiclista& primero = *ciclistas[0];
        ASSERT_EQ(primero.gpos.segmento, 1);
        ASSERT_EQ(ciclistas[1]->gpos.segmento, 0);
        for (int i = 0; i < 400; ++i)
            estiramiento.actualizar(*g, true, NADIE_DELANTE);
        EXPECT_NEAR(primero.excesoVisto, k.exceso, 1e-4);
    }
}

// The whole group on the descent: a rider seen 20 points ahead slows to 0.3 points a step below his grid at
// 0.02 a step: after 40 steps he has given back 0.02 x (1 + ... + 15) + 25 x 0.3 = 9.9 points. He never falls
// below that pace, and ends at his grid place, not behind it.
TEST_F(EstiramientoTest, EnLaBajadaSeReagrupaSinSaltos)
{
    auto g = grupo(1500, {0, 10});
    CCiclista& c = *ciclistas[0];
    c.adelanto = 20.0f;
    for (int i = 0; i < 40; ++i) {
        const float antes = c.adelanto;
        estiramiento.actualizar(*g, true, NADIE_DELANTE);
        EXPECT_LE(antes - c.adelanto, CIERRE + 1e-5) << i;
    }
    EXPECT_NEAR(c.adelanto, 20.0f - 9.9f, 1e-3);
    for (int i = 0; i < 60; ++i)
        estiramiento.actualizar(*g, true, NADIE_DELANTE);
    EXPECT_EQ(c.adelanto, 0.0f);
    EXPECT_EQ(ciclistas[1]->adelanto, 0.0f);
}

// A line the referee times ahead: a rider is seen ahead of his place by at most a tenth of his distance to 100 m
// short of it, and not at all within those 100 m. A line behind him no longer counts.
TEST_F(EstiramientoTest, NadieSeAdelantaAnteUnaLineaCronometrada)
{
    struct Caso {
        int linea;
        float tope; // the most the head rider at 1010 is seen ahead
    };
    for (const Caso& k :
        {Caso{1400, 0.1f * (1400 - 200 - 1010)}, Caso{1100, 0.0f}, Caso{1210, 0.0f}, Caso{1005, 1000.0f}}) {
        CEstiramiento e;
        e.setLineas({k.linea});
        ciclistas.clear();
        auto g = grupo(1010, {0, 40});
        for (int i = 0; i < 100; ++i)
            e.actualizar(*g, true, NADIE_DELANTE);
        EXPECT_LE(ciclistas[0]->adelanto, k.tope + 1e-4) << k.linea;
        if (k.tope > 0.0f) {
            EXPECT_GT(ciclistas[0]->adelanto, std::min(k.tope, 60.0f) - 1e-3) << k.linea;
        }
    }
}

// A group riding over the summit one point a step: the riders who crossed first are seen furthest ahead, every
// rider behind the one ahead of him on the road as seen and never going backwards, and those still climbing at
// their grid places. Nor is the group's first rider seen past the last rider seen of the group ahead; and a rider
// who moves up through the group catches up with those he passes, who drop back behind him by no more than half a
// step's grid ride.
TEST_F(EstiramientoTest, ElOrdenEnLaCarreteraSeMantiene)
{
    auto g = grupo(990, {0, 4, 8, 12, 16, 31});
    std::vector<float> antes(ciclistas.size(), -1.0f);
    for (int paso = 0; paso < 40; ++paso) {
        avanzar(*g);
        estiramiento.actualizar(*g, true, NADIE_DELANTE);
        for (size_t i = 0; i < ciclistas.size(); ++i) {
            const float visto = puntoVisto(*g, *ciclistas[i]);
            EXPECT_GE(visto, antes[i]) << paso << " " << i;
            antes[i] = visto;
            if (i > 0) {
                EXPECT_LT(visto, puntoVisto(*g, *ciclistas[i - 1])) << paso << " " << i;
                EXPECT_LE(ciclistas[i]->adelanto, ciclistas[i - 1]->adelanto) << paso << " " << i;
            }
        }
    }
    // After 40 steps the head is at 1030; the rider of row 12 reached the descent 19 steps ago: 0.02 x 19 x 20 / 2.
    EXPECT_NEAR(ciclistas[3]->adelanto, ACELERACION * 19 * 20 / 2, 1e-3);
    EXPECT_GT(ciclistas[0]->adelanto, ciclistas[3]->adelanto);
    EXPECT_EQ(ciclistas[5]->adelanto, 0.0f); // at 999, still on the climb

    // The last rider of a group ahead 2 points in front of this head: the first rider, seen ahead by 0.02 x 31 x 32
    // / 2 = 9.92, drops back behind him half a point a step (half his grid's speed), never faster.
    ASSERT_NEAR(ciclistas[0]->adelanto, 9.92f, 1e-3);
    const float delante = static_cast<float>(tabla.puntoAbsoluto(g->POS)) + 2.0f;
    for (int paso = 0; paso < 10; ++paso)
        estiramiento.actualizar(*g, true, delante);
    EXPECT_NEAR(ciclistas[0]->adelanto, 9.92f - 10 * 0.5f, 1e-3);
    for (int paso = 0; paso < 10; ++paso)
        estiramiento.actualizar(*g, true, delante);
    EXPECT_NEAR(ciclistas[0]->adelanto, 2.0f, 1e-4);

    // A rider who has just moved up to the front, 4 points ahead of one seen 10 points ahead of his place and
    // gaining 0.5 a step: on this step he gains 0.02 and 0.3 more (as much faster as a rider closing up rides
    // slower); the other would gain 0.52 but drops back half a point (half his grid's ride), and no more. They close
    // on each other so until the first is seen ahead again.
    auto otro = grupo(1010, {0, 4});
    CCiclista& primero = *ciclistas[ciclistas.size() - 2];
    CCiclista& pasado = *ciclistas.back();
    pasado.adelanto = 10.0f;
    pasado.excesoVisto = 0.5f;
    estiramiento.actualizar(*otro, true, NADIE_DELANTE);
    EXPECT_NEAR(primero.adelanto, 0.32f, 1e-4);
    EXPECT_NEAR(pasado.adelanto, 9.5f, 1e-4);
    for (int paso = 0; paso < 6; ++paso) {
        const float antes[] = {primero.adelanto, pasado.adelanto};
        estiramiento.actualizar(*otro, true, NADIE_DELANTE);
        EXPECT_GT(primero.adelanto, antes[0]) << paso;
        EXPECT_GT(pasado.adelanto, antes[1] - 0.5f - 1e-4) << paso;
    }
    EXPECT_GE(puntoVisto(*otro, primero), puntoVisto(*otro, pasado));
}

// The display reads the rider's record and place moved on by what he is seen ahead: 2.5 points is two whole points
// and half of one.
TEST_F(EstiramientoTest, LaPantallaLeeElSitioVisto)
{
    auto g = grupo(1010, {0, 40});
    CCiclista& c = *ciclistas[0];
    const TRegistroPosicion r = c.posicion();
    const TPosicionCiclista p = c.gpos;
    c.adelanto = 2.5f;
    const TRegistroPosicion v = c.posicionVista();
    EXPECT_EQ(tabla.puntoAbsoluto(v.segmento, v.desplazamiento), tabla.puntoAbsoluto(r.segmento, r.desplazamiento) + 2);
    EXPECT_FLOAT_EQ(v.fraccion, r.fraccion + 0.5f);
    EXPECT_EQ(v.carril, r.carril);
    EXPECT_EQ(v.duracion, r.duracion);
    const TPosicionCiclista q = c.gposVista();
    EXPECT_EQ(tabla.puntoAbsoluto(q.segmento, q.desplazamiento), tabla.puntoAbsoluto(p.segmento, p.desplazamiento) + 2);
    EXPECT_EQ(q.carril, p.carril);
    // The race itself still reads the grid place.
    EXPECT_EQ(c.posicion(), r);
}
