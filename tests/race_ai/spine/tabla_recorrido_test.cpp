/*
 * Checks the segment table filled from a test course: segment lengths become ranges of absolute
 * points, positions move between segments without leaving the course, and turns add up into each
 * segment's heading.
 */
#include "race_ai/spine/tabla_recorrido.h"

#include <gtest/gtest.h>

#include "fixtures_ia.h"

namespace {
// Builds a course from these segment lengths with no checkpoints, then fills a table from it.
CTablaRecorrido tabla(std::vector<int> puntos) {
    CRecorridoPrueba r(std::move(puntos), {});
    CTablaRecorrido t;
    t.rellenar(r);
    return t;
}
}  // namespace

TEST(TablaRecorrido, TramoDePunto) {
    const CTablaRecorrido t = tabla({10, 5, 20});
    EXPECT_EQ(t.totalPuntos(), 35);
    EXPECT_EQ(t.tramo(1).primerPunto, 10);
    EXPECT_EQ(t.tramo(1).ultimoPunto, 14);
    // Pairs of point and expected segment: 35 is one past the last point and, like -1, is in no
    // segment.
    const int casos[][2] = {{0, 0}, {9, 0}, {10, 1}, {14, 1}, {15, 2}, {34, 2}, {35, -1}, {-1, -1}};
    for (auto [punto, tramo] : casos) EXPECT_EQ(t.tramoDePunto(punto), tramo) << punto;
    EXPECT_EQ(CTablaRecorrido().tramoDePunto(0), -1);
    EXPECT_EQ(tabla({10, 0, 5}).tramoDePunto(10), 2);  // an empty segment holds nothing
}

TEST(TablaRecorrido, Mover) {
    const CTablaRecorrido t = tabla({10, 10, 10});
    struct Caso {
        TPosicionTramo desde;
        int n;
        TPosicionTramo hasta;
    } casos[] = {
        {{0, 8}, 2, {1, 0}},  {{0, 8}, 12, {2, 0}}, {{0, 8}, 1, {0, 9}},   {{1, 0}, -1, {0, 9}},
        {{1, 0}, 0, {1, 0}},  {{2, 3}, -14, {0, 9}}, {{0, 0}, 25, {2, 5}}, {{2, 5}, -25, {0, 0}},
        {{2, 5}, 100, {2, 9}}, {{0, 2}, -5, {0, 0}},  // held on the course
    };
    // Moves count absolute points: {0,8} plus 12 is point 20, the first of segment 2. Moves past
    // either end stop at the course's first or last point.
    for (const Caso& c : casos) {
        EXPECT_EQ(t.mover(c.desde, c.n), c.hasta) << c.desde.segmento << "/" << c.desde.desplazamiento << " + " << c.n;
    }
}

TEST(TablaRecorrido, GirosYOrientacion) {
    CRecorridoPrueba r({10, 10, 10}, {});
    r.orientacion = 1.0f;
    r.segmentos[0].angulo = 0.05f;  // too small to count, still turns the road
    r.segmentos[1].angulo = -0.5f;
    r.segmentos[1].pendiente = 0.08f;
    r.segmentos[2].pendiente = 6.0f;
    CTablaRecorrido t;
    t.rellenar(r);
    EXPECT_FLOAT_EQ(t.tramo(0).giro, 0.0f);
    // Headings add up the turns: 1.0 plus 0.05 gives 1.05 entering segment 1, and less 0.5 gives
    // 0.55 for segment 2.
    EXPECT_FLOAT_EQ(t.tramo(1).orientacion, 1.05f);
    EXPECT_FLOAT_EQ(t.tramo(2).orientacion, 0.55f);
    EXPECT_FLOAT_EQ(t.tramo(1).pendiente, 0.0f);
    EXPECT_FLOAT_EQ(t.tramo(2).pendiente, 6.0f);
    // Halfway through segment 1's ten points, the heading has taken half of its -0.5 turn.
    EXPECT_FLOAT_EQ(t.orientacion({1, 5}), 1.05f - 0.25f);
    EXPECT_EQ(t.puntoAbsoluto({2, 3}), 23);
}
