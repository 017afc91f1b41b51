/*
 * Tests CPlano, a plane kept as a point, a normal and d = -(normal . point), so distancia gives
 * the signed distance normal . p + d, positive on the normal's side. distancia reads the cached
 * normalDistancia and d, so edits to the public fields count only after actualizar.
 */
#include "core/plano.h"

#include <gtest/gtest.h>

namespace {

TEST(CPlano, DefaultSetAndRefresh) {
    const CPlano plano;
    EXPECT_EQ(plano.punto, VECTOR_CERO);
    EXPECT_EQ(plano.normal, EJE_X);
    EXPECT_EQ(plano.normalDistancia, EJE_X);
    EXPECT_EQ(plano.d, 0.0f);
    EXPECT_EQ(plano.distancia({3, 7, 7}), 3.0f);

    CPlano p({0, 10, 0}, EJE_Y);
    EXPECT_EQ(p.d, -10.0f);
    EXPECT_EQ(p.distancia({5, 15, -2}), 5.0f);
    EXPECT_EQ(p.distancia({5, 4, -2}), -6.0f);
    p.set({1, 2, 3}, {0, 0, -1});
    EXPECT_EQ(p.d, 3.0f);
    EXPECT_EQ(p.distancia({0, 0, 0}), 3.0f);

    // Distances use the refreshed copy: a field change counts only after actualizar.
    p.normal = EJE_X;
    // Still 3: the normal field changed, but the cached normal and d did not.
    EXPECT_EQ(p.distancia({10, 0, 0}), 3.0f);
    p.actualizar();
    EXPECT_EQ(p.normalDistancia, EJE_X);
    // actualizar recomputes d from the point (1,2,3), giving d = -1, so (10,0,0) is at 10 - 1 = 9.
    EXPECT_EQ(p.distancia({10, 0, 0}), 9.0f);
}

} // namespace
