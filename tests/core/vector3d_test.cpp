/*
 * Checks the CVector3D value type: component arithmetic and assignment, length, in-place
 * normalisation, dot and cross products, and rotation by the 3x3 part of a CMatriz. Exact equality
 * is used where the float results are exact, and esperarCerca where rounding enters.
 */
#include "core/vector3d.h"

#include <cmath>

#include <gtest/gtest.h>

#include "cerca_3d.h"

#include "core/matriz.h"

namespace {

TEST(CVector3D, ConstructionAndArithmetic) {
    const CVector3D cero;
    EXPECT_EQ(cero, VECTOR_CERO);
    CVector3D v(1, 2, 3);
    const CVector3D w(4, -5, 6);
    EXPECT_EQ(v + w, CVector3D(5, -3, 9));
    EXPECT_EQ(v - w, CVector3D(-3, 7, -3));
    EXPECT_EQ(v * 2.0f, CVector3D(2, 4, 6));
    EXPECT_EQ(0.5f * w, CVector3D(2, -2.5f, 3));
    EXPECT_EQ(-v, CVector3D(-1, -2, -3));
    v += w;
    EXPECT_EQ(v, CVector3D(5, -3, 9));
    v -= w;
    v *= 3.0f;
    EXPECT_EQ(v, CVector3D(3, 6, 9));
    v.set(7, 8, 9);
    EXPECT_EQ(v, CVector3D(7, 8, 9));
    CVector3D copia;
    EXPECT_EQ(&(copia = v), &copia);
    EXPECT_EQ(copia, v);
}

TEST(CVector3D, LengthNormalisationAndProducts) {
    // The squares add up to 169, so the length is exactly 13.
    EXPECT_FLOAT_EQ(CVector3D(3, 4, 12).modulo(), 13.0f);
    EXPECT_FLOAT_EQ(VECTOR_CERO.modulo(), 0.0f);
    CVector3D v(0, -520, 2000);
    v.normalizar();
    EXPECT_NEAR(v.modulo(), 1.0f, 1e-6f);
    esperarCerca(v, CVector3D(0, -520, 2000) * (1.0f / std::sqrt(520.0f * 520.0f + 2000.0f * 2000.0f)));
    CVector3D cero;
    // Normalising the zero vector leaves it zero instead of dividing by a zero length.
    cero.normalizar();
    EXPECT_EQ(cero, VECTOR_CERO);

    EXPECT_FLOAT_EQ(productoEscalar({1, 2, 3}, {4, -5, 6}), 12.0f);
    EXPECT_EQ(cruz(EJE_X, EJE_Y), EJE_Z);
    EXPECT_EQ(cruz(EJE_Y, EJE_Z), EJE_X);
    EXPECT_EQ(cruz(EJE_Z, EJE_X), EJE_Y);
    // (2·6 − 3·5, 3·4 − 1·6, 1·5 − 2·4) = (−3, 6, −3).
    EXPECT_EQ(cruz({1, 2, 3}, {4, 5, 6}), CVector3D(-3, 6, -3));
}

TEST(CVector3D, RotateUsesTheThreeByThreePartAsARowVector) {
    CMatriz m;
    m.setRotacion(0.3f, -1.1f, 2.0f);
    m.setTraslacion(100, 200, 300);
    CVector3D v(1.5f, -2, 0.25f);
    CVector3D trasladado;
    // Rotating alone and then adding the translation must match transformarPunto. The wider
    // tolerance allows for the magnitudes near 300.
    transformarPunto(v, trasladado, m);
    v.rotar(m);
    esperarCerca(v + CVector3D(100, 200, 300), trasladado, 1e-4f);
    // x' = m00 x + m10 y + m20 z.
    CVector3D eje = EJE_Y;
    eje.rotar(m);
    esperarCerca(eje, CVector3D(m.m[1][0], m.m[1][1], m.m[1][2]));
}

} // namespace
