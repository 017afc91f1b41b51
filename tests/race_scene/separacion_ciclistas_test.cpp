// Riders drawn apart: footprints 44 cm wide and 174 cm long pushed clear of each other by the least move, the moves
// fading from frame to frame, a crowd left with no two overlapping.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "race_scene/riders/separacion_ciclistas.h"

namespace {

const HuellaCiclista kHuella{-22.0f, 22.0f, -87.0f, 87.0f};
const CVector3D kNorte(0, 0, 1), kEste(1, 0, 0);

CiclistaSeparado enRuta(float x, float z, CVector3D apartado = CVector3D())
{
    CiclistaSeparado c;
    c.posicion = CVector3D(x, 0, z);
    c.adelante = kNorte;
    c.lado = kEste;
    c.apartado = apartado;
    return c;
}

bool cortan(const CiclistaSeparado& a, const CiclistaSeparado& b)
{
    return huellasSeCortan(
        kHuella, a.posicion + a.apartado, a.adelante, a.lado, b.posicion + b.apartado, b.adelante, b.lado);
}

TEST(SeparacionCiclistas, FootprintsOverlapOnlyWhenTheyShareArea)
{
    struct Caso {
        float dx, dz;
        bool corta;
    } casos[] = {{0, 0, true}, {43.9f, 0, true}, {44.0f, 0, false}, {0, 173.9f, true}, {0, 174.0f, false},
        {43.0f, 173.0f, true}, {45.0f, 10.0f, false}};
    for (const Caso& c : casos)
        EXPECT_EQ(cortan(enRuta(0, 0), enRuta(c.dx, c.dz)), c.corta) << c.dx << ", " << c.dz;
    // Crossing at right angles: the one heading east is 174 cm along x.
    CiclistaSeparado este = enRuta(80.0f, 0);
    este.adelante = kEste;
    este.lado = CVector3D(0, 0, -1);
    EXPECT_TRUE(cortan(enRuta(0, 0), este));
    este.posicion.x = 110.0f; // its tail at 23, past the other's side at 22
    EXPECT_FALSE(cortan(enRuta(0, 0), este));
}

// Each of two overlapping riders moves half the least overlap and 1 cm more, away from the other along the axis
// of that overlap: sideways unless the overlap along the road is the smaller.
TEST(SeparacionCiclistas, ThePairMovesApartByTheLeastOverlap)
{
    struct Caso {
        const char* que;
        float dx, dz;
        CVector3D movido; // the second rider's move; the first moves the opposite way
    } casos[] = {
        {"side by side, 30 cm", 30, 0, CVector3D(8.0f, 0, 0)},
        {"one a metre behind the other", 0, 100, CVector3D(23.0f, 0, 0)},
        {"one 1.5 m behind the other", 0, 150, CVector3D(0, 0, 13.0f)},
        {"to the left and a little ahead", -40, 20, CVector3D(-3.0f, 0, 0)},
        {"clear", 50, 0, CVector3D()},
    };
    for (const Caso& c : casos) {
        std::vector<CiclistaSeparado> v = {enRuta(0, 0), enRuta(c.dx, c.dz)};
        EXPECT_EQ(separarCiclistas(v, kHuella, 1.0f), 0) << c.que;
        EXPECT_NEAR(v[1].apartado.x, c.movido.x, 1e-3f) << c.que;
        EXPECT_NEAR(v[1].apartado.z, c.movido.z, 1e-3f) << c.que;
        EXPECT_NEAR(v[0].apartado.x, -c.movido.x, 1e-3f) << c.que;
        EXPECT_NEAR(v[0].apartado.z, -c.movido.z, 1e-3f) << c.que;
        EXPECT_FALSE(cortan(v[0], v[1])) << c.que;
    }
    // Two on one point: pushed apart sideways, one each way.
    std::vector<CiclistaSeparado> v = {enRuta(0, 0), enRuta(0, 0)};
    EXPECT_EQ(separarCiclistas(v, kHuella, 1.0f), 0);
    EXPECT_NEAR(std::fabs(v[0].apartado.x - v[1].apartado.x), 46.0f, 1e-3f);
    EXPECT_FALSE(cortan(v[0], v[1]));
}

// Last frame's moves fade by the factor before anything is pushed; moves that still keep a pair clear stay.
TEST(SeparacionCiclistas, MovesFadeAndKeepThePairApart)
{
    std::vector<CiclistaSeparado> lejos = {enRuta(0, 0, CVector3D(10, 0, -4)), enRuta(500, 0, CVector3D(-6, 3, 0))};
    EXPECT_EQ(separarCiclistas(lejos, kHuella, 0.5f), 0);
    EXPECT_NEAR(lejos[0].apartado.x, 5.0f, 1e-4f);
    EXPECT_NEAR(lejos[0].apartado.z, -2.0f, 1e-4f);
    EXPECT_NEAR(lejos[1].apartado.x, -3.0f, 1e-4f);
    EXPECT_EQ(lejos[1].apartado.y, 0.0f);
    // Two on one point that were 46 cm apart last frame: faded to 36.8, pushed out to 46 again, the same way round.
    std::vector<CiclistaSeparado> v = {enRuta(0, 0, CVector3D(23.0f, 0, 0)), enRuta(0, 0, CVector3D(-23.0f, 0, 0))};
    EXPECT_EQ(separarCiclistas(v, kHuella, 0.8f), 0);
    EXPECT_NEAR(v[0].apartado.x, 23.0f, 1e-3f);
    EXPECT_NEAR(v[1].apartado.x, -23.0f, 1e-3f);
}

// A crowd of 30 riders thrown into 5 m by 8 m, some on the road's heading and some turned a little: none left
// overlapping, none moved further than the crowd's size.
TEST(SeparacionCiclistas, ACrowdEndsWithNoTwoOverlapping)
{
    std::mt19937 azar(7);
    std::uniform_real_distribution<float> x(0.0f, 500.0f), z(0.0f, 800.0f), giro(-0.2f, 0.2f);
    std::vector<CiclistaSeparado> v;
    for (int i = 0; i < 30; ++i) {
        CiclistaSeparado c = enRuta(x(azar), z(azar));
        const float a = i % 3 == 0 ? giro(azar) : 0.0f;
        c.adelante = CVector3D(std::sin(a), 0, std::cos(a));
        c.lado = CVector3D(std::cos(a), 0, -std::sin(a));
        v.push_back(c);
    }
    int antes = 0;
    for (std::size_t i = 0; i < v.size(); ++i)
        for (std::size_t j = i + 1; j < v.size(); ++j)
            antes += cortan(v[i], v[j]) ? 1 : 0;
    EXPECT_GT(antes, 20);
    EXPECT_EQ(separarCiclistas(v, kHuella, 1.0f), 0);
    for (std::size_t i = 0; i < v.size(); ++i) {
        EXPECT_LT(v[i].apartado.modulo(), 800.0f) << i;
        for (std::size_t j = i + 1; j < v.size(); ++j)
            EXPECT_FALSE(cortan(v[i], v[j])) << i << " " << j;
    }
}

// Packed groups, with the models' footprint (59.4 cm wide, 173 cm long), all riding north: whatever the rounds of
// pushes leave, the frame ends with no two footprints sharing area. Two riders heading the same way overlap exactly
// when they are less than a footprint's width apart across the road and less than its length along it.
struct GrupoApretado {
    const char* que;
    std::vector<CiclistaSeparado> ciclistas;
    float desvanecer;
    float apartadoMaximo; // no rider drawn further off his place (cm)
};

const HuellaCiclista kHuellaModelo{-29.7f, 29.7f, -86.0f, 87.0f};

std::vector<GrupoApretado> gruposApretados()
{
    std::vector<GrupoApretado> grupos;
    // As the race lines a bunch up on a wide road: 13 abreast 50 cm apart, a second row 1 m behind, half a gap
    // across. Pushed apart across the road only, the 26 would lie 59.4 cm apart over 15.4 m about the middle of the
    // rows, nobody further than 7.7 m off his place.
    GrupoApretado filas{"13 abreast, two rows 1 m apart", {}, 1.0f, 772.0f};
    for (int fila = 0; fila < 2; ++fila)
        for (int i = 0; i < 13; ++i)
            filas.ciclistas.push_back(enRuta(-300.0f + 50.0f * float(i) + 25.0f * float(fila), -100.0f * float(fila)));
    grupos.push_back(filas);
    // 21 riders of the start of the default flat stage, 5 s in: the race's grid of rows 1 m apart, riders 1 m apart
    // in a row and each row half a gap across from the one before, here 2 s after the riders set off; with the moves
    // they were drawn with in the frame before. Across, along the road, and last frame's move across and along (cm).
    const float salida[][4] = {{-0.0f, 0.0f, -50.0f, 84.3f}, {100.0f, 0.0f, -30.2f, 81.3f},
        {197.6f, 1.1f, -7.5f, -1.0f}, {-48.2f, -99.2f, -61.6f, 106.8f}, {50.8f, -95.1f, -41.0f, 108.2f},
        {150.0f, -100.0f, -19.4f, 107.3f}, {250.0f, -100.0f, 1.6f, 107.8f}, {-1.6f, -196.5f, -48.7f, 107.3f},
        {101.0f, -200.1f, -30.2f, 107.8f}, {200.9f, -200.4f, -10.2f, -1.0f}, {300.0f, -200.0f, 11.1f, 107.4f},
        {-49.1f, -228.8f, -60.9f, 134.0f}, {50.0f, -213.2f, -39.2f, 138.1f}, {149.9f, -227.4f, -19.4f, 132.3f},
        {250.0f, -225.4f, 0.4f, 134.7f}, {-0.7f, -333.1f, -48.4f, 136.5f}, {100.1f, -333.0f, -29.7f, 135.4f},
        {200.0f, -400.0f, -9.1f, 0.0f}, {301.7f, -329.1f, 9.1f, 134.3f}, {-0.0f, 22.2f, -49.6f, -421.0f},
        {100.0f, 14.3f, -29.1f, -412.4f}};
    GrupoApretado arranque{"the start's grid, a real frame", {}, 0.9737f, 700.0f};
    for (const auto& s : salida)
        arranque.ciclistas.push_back(enRuta(s[0], s[1], CVector3D(s[2], 0, s[3])));
    grupos.push_back(arranque);
    // 40 riders thrown onto one 2-m square: 40 footprints of 1.03 m^2 need some 41 m^2, a square of 6.4 m, so
    // nobody need go further than its diagonal from the square.
    std::mt19937 azar(3);
    std::uniform_real_distribution<float> dentro(0.0f, 200.0f);
    GrupoApretado monton{"40 riders on one 2-m square", {}, 1.0f, 900.0f};
    for (int i = 0; i < 40; ++i) {
        const float x = dentro(azar);
        monton.ciclistas.push_back(enRuta(x, dentro(azar)));
    }
    grupos.push_back(monton);
    return grupos;
}

TEST(SeparacionCiclistas, APackedGroupEndsTheFrameWithNoTwoOverlapping)
{
    for (GrupoApretado& g : gruposApretados()) {
        std::vector<CiclistaSeparado>& v = g.ciclistas;
        EXPECT_EQ(separarCiclistas(v, kHuellaModelo, g.desvanecer), 0) << g.que;
        for (std::size_t i = 0; i < v.size(); ++i) {
            const CVector3D a = v[i].posicion + v[i].apartado;
            EXPECT_LE(v[i].apartado.modulo(), g.apartadoMaximo) << g.que << ": " << i;
            for (std::size_t j = i + 1; j < v.size(); ++j) {
                const CVector3D b = v[j].posicion + v[j].apartado;
                EXPECT_TRUE(std::fabs(a.x - b.x) >= 59.4f || std::fabs(a.z - b.z) >= 173.0f)
                    << g.que << ": " << i << " and " << j << " at " << b.x - a.x << ", " << b.z - a.z;
            }
        }
    }
}

} // namespace
