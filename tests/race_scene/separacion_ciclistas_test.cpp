// Riders drawn apart: footprints 44 cm wide and 174 cm long pushed clear of each other by the least move, the moves
// fading from frame to frame, a crowd left with no two overlapping.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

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

} // namespace
