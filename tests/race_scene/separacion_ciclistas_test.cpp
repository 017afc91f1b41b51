// Riders drawn apart: footprints 44 cm wide and 174 cm long pushed clear of each other by the least move, the moves
// fading from frame to frame, a crowd left with no two overlapping; on a road, each kept on its surface, side by side
// where it has room and one behind the other where it has not.
#include <gtest/gtest.h>

#include <algorithm>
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

int paresQueCortan(const std::vector<CiclistaSeparado>& v)
{
    int n = 0;
    for (std::size_t i = 0; i < v.size(); ++i)
        for (std::size_t j = i + 1; j < v.size(); ++j)
            n += cortan(v[i], v[j]) ? 1 : 0;
    return n;
}

// A rider heading north on a road from x = -medio to x = medio.
CiclistaSeparado enCarretera(float medio, float x, float z, CVector3D apartado = CVector3D())
{
    CiclistaSeparado c = enRuta(x, z, apartado);
    limitarACarretera(c, kHuella, CVector3D(-medio, 0, z), CVector3D(medio, 0, z));
    return c;
}

// How far his footprint, as drawn, reaches past the edges of that road (0 on it).
float fueraDeCarretera(const CiclistaSeparado& c, float medio)
{
    const float x = c.posicion.x + c.apartado.x;
    return std::max({0.0f, x + kHuella.xMax - medio, -medio - (x + kHuella.xMin)});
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

// A footprint between two edges may move to its side from the one edge less its near half-width to the other less
// the other; where the road is narrower than it, the one move that centres it.
TEST(SeparacionCiclistas, TheRoadLimitsHowFarARiderMovesToHisSide)
{
    struct Caso {
        const char* que;
        float x;                  // the rider's place
        CVector3D borde0, borde1; // points on the edges
        CVector3D lado;           // his side (his heading turned a right angle clockwise seen from above)
        HuellaCiclista huella;
        float min, max;
    } casos[] = {
        {"middle of a 6-m road", 0, {-300, 0, 0}, {300, 0, 0}, kEste, kHuella, -278, 278},
        {"edges given the other way round", 0, {300, 0, 5}, {-300, 0, -5}, kEste, kHuella, -278, 278},
        {"placed 10 cm past the right edge", 310, {-300, 0, 0}, {300, 0, 0}, kEste, kHuella, -588, -32},
        {"heading south, his side to the west", 100, {-300, 0, 0}, {300, 0, 0}, CVector3D(-1, 0, 0), kHuella, -178,
            378},
        {"a footprint off its centre", 0, {-300, 0, 0}, {300, 0, 0}, kEste, {-20, 24, -87, 87}, -280, 276},
        {"a road of 40 cm", 5, {-20, 0, 0}, {20, 0, 0}, kEste, kHuella, -5, -5},
    };
    for (const Caso& c : casos) {
        CiclistaSeparado s = enRuta(c.x, 0);
        s.lado = c.lado;
        s.adelante = CVector3D(-c.lado.z, 0, c.lado.x);
        limitarACarretera(s, c.huella, c.borde0, c.borde1);
        EXPECT_NEAR(s.ladoMin, c.min, 1e-3f) << c.que;
        EXPECT_NEAR(s.ladoMax, c.max, 1e-3f) << c.que;
    }
}

// Two overlapping riders on a road: moved apart by the least overlap as in the open, but a rider at the edge does not
// go past it (the other takes the whole move), and a road too narrow for the two side by side puts one behind the
// other (each 88 cm: half of 174 and 1 cm).
TEST(SeparacionCiclistas, ARoadKeepsThePairOnItsSurface)
{
    struct Caso {
        const char* que;
        float medio;              // half the road's width
        float x0, z0, x1, z1;     // the two riders' places
        float ax0, az0, ax1, az1; // their moves, worked by hand
    } casos[] = {
        {"6-m road, 30 cm apart in the middle", 300, 0, 0, 30, 0, -8, 0, 8, 0},
        {"6-m road, the second touching the right edge", 300, 248, 0, 278, 0, -16, 0, 0, 0},
        {"6-m road, both on one spot at the right edge", 300, 278, 0, 278, 0, -46, 0, 0, 0},
        {"6-m road, both on one spot 10 cm from the left edge", 300, -268, 0, -268, 0, -10, 0, 36, 0},
        {"80-cm road, both on one spot", 40, 0, 0, 0, 0, 0, -88, 0, 88},
        {"80-cm road, a metre apart", 40, 0, 0, 0, 100, 0, -38, 0, 38},
        {"80-cm road, clear by 2 m", 40, 0, 0, 0, 200, 0, 0, 0, 0},
    };
    for (const Caso& c : casos) {
        std::vector<CiclistaSeparado> v = {enCarretera(c.medio, c.x0, c.z0), enCarretera(c.medio, c.x1, c.z1)};
        EXPECT_EQ(separarCiclistas(v, kHuella, 1.0f), 0) << c.que;
        EXPECT_NEAR(v[0].apartado.x, c.ax0, 1e-3f) << c.que;
        EXPECT_NEAR(v[0].apartado.z, c.az0, 1e-3f) << c.que;
        EXPECT_NEAR(v[1].apartado.x, c.ax1, 1e-3f) << c.que;
        EXPECT_NEAR(v[1].apartado.z, c.az1, 1e-3f) << c.que;
        for (const CiclistaSeparado& s : v)
            EXPECT_EQ(fueraDeCarretera(s, c.medio), 0.0f) << c.que;
    }
    // Last frame's move that took him past the edge (the road narrowed) is brought back to it.
    std::vector<CiclistaSeparado> v = {enCarretera(100, 50, 0, CVector3D(60, 0, 0))};
    EXPECT_EQ(separarCiclistas(v, kHuella, 1.0f), 0);
    EXPECT_NEAR(v[0].apartado.x, 28.0f, 1e-3f);
}

// A bunch packed on a road with no room for two abreast goes in file: no two overlapping, none past an edge, each
// behind the other by a bicycle's length at least; the file of n needs (n - 1) lengths, and nobody is drawn further
// from his place than that. On a road with room for all abreast, they spread across it and stay on it.
TEST(SeparacionCiclistas, APackedBunchStaggersAlongANarrowRoad)
{
    std::mt19937 azar(3);
    std::uniform_real_distribution<float> lado(-8.0f, 8.0f), largo(0.0f, 150.0f);
    for (int n : {2, 5, 9}) {
        std::vector<CiclistaSeparado> v;
        for (int i = 0; i < n; ++i)
            v.push_back(enCarretera(40, lado(azar), largo(azar)));
        EXPECT_EQ(separarCiclistas(v, kHuella, 1.0f), 0) << n;
        EXPECT_EQ(paresQueCortan(v), 0) << n;
        std::vector<float> z;
        for (const CiclistaSeparado& c : v) {
            EXPECT_EQ(fueraDeCarretera(c, 40), 0.0f) << n;
            EXPECT_LE(c.apartado.modulo(), 174.0f * float(n - 1)) << n;
            z.push_back(c.posicion.z + c.apartado.z);
        }
        std::sort(z.begin(), z.end());
        for (std::size_t i = 1; i < z.size(); ++i)
            EXPECT_GE(z[i] - z[i - 1], 174.0f) << n;
    }
    std::vector<CiclistaSeparado> ancha;
    for (int i = 0; i < 9; ++i)
        ancha.push_back(enCarretera(300, 250.0f, 0.0f));
    EXPECT_EQ(separarCiclistas(ancha, kHuella, 1.0f), 0);
    EXPECT_EQ(paresQueCortan(ancha), 0);
    for (const CiclistaSeparado& c : ancha)
        EXPECT_EQ(fueraDeCarretera(c, 300), 0.0f);
}

// Frame by frame, moves fading by 3 % a frame: a rider who rides up beside another, 1 cm a frame, moves him and is
// moved by no more than the frame's approach and fade (2 cm a frame). One who overtakes another 20 cm beside him,
// 4 cm a frame, is held back while behind, but once the race puts him more than 20 cm ahead he moves out to pass:
// the pair steps apart sideways once, by no more than half a footprint's width and 1 cm each, and neither is drawn
// further from his place along the road than half a bicycle and those 20 cm (and the approach of a frame); other
// frames change a move by half the approach or by the fade of the furthest move (3 % of 111 cm); past, the moves
// fade.
TEST(SeparacionCiclistas, MovesStaySmoothFromFrameToFrame)
{
    struct Caso {
        const char* que;
        float x0, z0, dx, dz; // the second rider's start, and his move a frame
        int frames;
        float saltoMaximo; // the largest change of a move in a frame but one
        float unSalto;     // the largest change allowed in that one frame
        float masLejos;    // the furthest any move may reach
    } casos[] = {
        {"riding up beside", 80, 30, -1, 0, 70, 2.0f, 2.0f, 25.0f},
        {"overtaking 20 cm beside", 20, -300, 0, 4, 150, 3.4f, 23.0f, 87.0f + 20.0f + 4.0f},
    };
    for (const Caso& c : casos) {
        CVector3D a0, a1;
        int saltos = 0;
        for (int f = 0; f < c.frames; ++f) {
            std::vector<CiclistaSeparado> v = {
                enCarretera(300, 0, 0, a0), enCarretera(300, c.x0 + c.dx * float(f), c.z0 + c.dz * float(f), a1)};
            ASSERT_EQ(separarCiclistas(v, kHuella, 0.97f), 0) << c.que << " " << f;
            ASSERT_FALSE(cortan(v[0], v[1])) << c.que << " " << f;
            const float salto = std::max((v[0].apartado - a0).modulo(), (v[1].apartado - a1).modulo());
            if (salto > c.saltoMaximo) {
                ++saltos;
                EXPECT_LE(salto, c.unSalto) << c.que << " " << f;
            }
            a0 = v[0].apartado;
            a1 = v[1].apartado;
            EXPECT_LE(std::max(a0.modulo(), a1.modulo()), c.masLejos) << c.que << " " << f;
        }
        EXPECT_LE(saltos, 1) << c.que;
        if (c.dz > 0) { // passed: clear of each other and the moves fading
            EXPECT_LT(a1.modulo(), 30.0f) << c.que;
        }
    }
}

// However many riders on one spot, none is left overlapping another.
TEST(SeparacionCiclistas, ATangledCrowdEndsClear)
{
    for (int n : {40, 120}) {
        std::vector<CiclistaSeparado> v(std::size_t(n), enRuta(0, 0));
        EXPECT_EQ(separarCiclistas(v, kHuella, 1.0f), 0) << n;
        EXPECT_EQ(paresQueCortan(v), 0) << n;
    }
}

} // namespace
