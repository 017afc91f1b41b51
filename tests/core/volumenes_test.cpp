/*
 * Tests the bounding volumes: a sphere classified against a plane, an axis-aligned box held as
 * eight corners, and an oriented box carried by a matrix. The standard corner order uses bit 2 of
 * the index to pick the high x, bit 1 the high y and bit 0 the high z. The default box, setMinMax
 * and unir write corners in that order, while the corner constructors keep whatever order they are
 * given. minMax and the extreme getters give the same results for boxes in either order.
 */
#include "core/volumenes.h"

#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "cerca_3d.h"

namespace {

TEST(CEsfera, ClassifiedAgainstAPlane) {
    // The plane passes through y = 10 with normal +Y, so a sphere's signed distance from it is
    // centroY − 10.
    const CPlano plano({0, 10, 0}, EJE_Y);
    struct Caso {
        float centroY, radio;
        int esperado;
    };
    // A sphere is in front when its distance is at least its radius and behind only when the
    // distance is below minus the radius. Centre 15 with radius 5 touches the plane and counts as
    // in front, while centre 5 touches it from behind and counts as cut. A sphere of radius 0
    // lying on the plane is in front.
    const Caso casos[] = {
        {20, 5, CEsfera::kDelante}, {15, 5, CEsfera::kDelante}, {14, 5, CEsfera::kCortada},
        {10, 5, CEsfera::kCortada}, {10, 0, CEsfera::kDelante}, {6, 5, CEsfera::kCortada},
        {5, 5, CEsfera::kCortada},  {4, 5, CEsfera::kDetras},   {-100, 5, CEsfera::kDetras},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(CEsfera({3, c.centroY, -7}, c.radio).clasificarPlano(plano), c.esperado) << c.centroY;
    }
    EXPECT_EQ(CEsfera::kDelante, 1);
    EXPECT_EQ(CEsfera::kDetras, 0);
    EXPECT_EQ(CEsfera::kCortada, 2);
}

TEST(CCaja, UnitCubeInTheStandardCornerOrder) {
    // The default box is the unit cube centred on the origin.
    const CCaja caja;
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(caja.esquinas[i], CVector3D((i & 4) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 1) ? 0.5f : -0.5f))
            << i;
    }
    float maxX, minX, maxY, minY, maxZ, minZ;
    caja.minMax(maxX, minX, maxY, minY, maxZ, minZ);
    EXPECT_EQ(maxX, 0.5f);
    EXPECT_EQ(minX, -0.5f);
    EXPECT_EQ(minZ, -0.5f);
}

TEST(CCaja, GivenCornersAndExtremes) {
    // Corners in any order are kept as given; the extremes do not depend on it.
    const CCaja caja({1, 2, 3}, {-4, 5, 0}, {0, 0, 9}, {2, -8, 1}, {0, 0, 0}, {7, 1, 1}, {0, 3, -6}, {1, 1, 1});
    EXPECT_EQ(caja.esquinas[1], CVector3D(-4, 5, 0));
    float maxX, minX, maxY, minY, maxZ, minZ;
    caja.minMax(maxX, minX, maxY, minY, maxZ, minZ);
    EXPECT_EQ(maxX, 7.0f);
    EXPECT_EQ(minX, -4.0f);
    EXPECT_EQ(maxY, 5.0f);
    EXPECT_EQ(minY, -8.0f);
    EXPECT_EQ(maxZ, 9.0f);
    EXPECT_EQ(minZ, -6.0f);
    CVector3D maximo, minimo;
    caja.getMinMax(maximo, minimo);
    EXPECT_EQ(maximo, CVector3D(7, 5, 9));
    EXPECT_EQ(minimo, CVector3D(-4, -8, -6));
    EXPECT_EQ(caja.getMaximo(), maximo);
    EXPECT_EQ(caja.getMinimo(), minimo);

    // Three floats are read per corner in order, so corner 7 takes elements 21 to 23, the values
    // 22, 23 and 24.
    const float coordenadas[24] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24};
    const CCaja plana(coordenadas);
    EXPECT_EQ(plana.esquinas[0], CVector3D(1, 2, 3));
    EXPECT_EQ(plana.esquinas[7], CVector3D(22, 23, 24));
}

TEST(CCaja, UnionEnclosesBothInTheStandardOrder) {
    struct Caso {
        CVector3D maxA, minA, maxB, minB, maxU, minU;
    };
    // The cases are partial overlap, B inside A, and boxes on opposite sides of the origin. Each
    // union's maximum is the componentwise larger of the two maxima, and its minimum the smaller
    // of the two minima: case one gives (max(1,3), max(1,0.5), max(1,2)) = (3, 1, 2).
    const Caso casos[] = {
        {{1, 1, 1}, {0, 0, 0}, {3, 0.5f, 2}, {2, -1, 0.5f}, {3, 1, 2}, {0, -1, 0}},
        {{1, 1, 1}, {-1, -1, -1}, {0.5f, 0.5f, 0.5f}, {0, 0, 0}, {1, 1, 1}, {-1, -1, -1}},
        {{-5, -5, -5}, {-6, -6, -6}, {6, 6, 6}, {5, 5, 5}, {6, 6, 6}, {-6, -6, -6}},
    };
    for (const Caso& c : casos) {
        CCaja a, b;
        a.setMinMax(c.maxA, c.minA);
        b.setMinMax(c.maxB, c.minB);
        // unir changes this box and returns it.
        EXPECT_EQ(&a.unir(b), &a);
        CCaja esperada;
        esperada.setMinMax(c.maxU, c.minU);
        for (int i = 0; i < 8; ++i) EXPECT_EQ(a.esquinas[i], esperada.esquinas[i]) << i;
    }
    // A box of corners in another order comes back in the standard one.
    CCaja revuelta({1, 1, 1}, {0, 0, 0}, {1, 0, 1}, {0, 1, 0}, {1, 1, 0}, {0, 0, 1}, {1, 0, 0}, {0, 1, 1});
    // Uniting a box with itself keeps its extent but rewrites its corners in the standard order.
    revuelta.unir(revuelta);
    EXPECT_EQ(revuelta.esquinas[0], CVector3D(0, 0, 0));
    EXPECT_EQ(revuelta.esquinas[4], CVector3D(1, 0, 0));
    EXPECT_EQ(revuelta.esquinas[7], CVector3D(1, 1, 1));
}

TEST(CCajaOrientada, TransformTakesTheTranslationAsCentre) {
    const CCajaOrientada porDefecto;
    EXPECT_EQ(porDefecto.ejes[0], EJE_X);
    EXPECT_EQ(porDefecto.ejes[2], EJE_Z);

    // The arguments are the centre and then the three extents in axis order.
    const CCajaOrientada caja({100, 100, 100}, 7, 50, 87.5f);
    CMatriz m;
    // A rotation of π/2 in the second angle; the checks below show X going to −Z and Z going to X,
    // with the extents carried unchanged.
    m.setRotacion(0, std::numbers::pi_v<float> / 2, 0);
    m.setTraslacion(1, 2, 3);
    CCajaOrientada out;
    EXPECT_EQ(&caja.transformar(m, out), &out);
    // The box's own centre is not carried: the matrix translation replaces it.
    EXPECT_EQ(out.centro, CVector3D(1, 2, 3));
    esperarCerca(out.ejes[0], -EJE_Z);
    esperarCerca(out.ejes[1], EJE_Y);
    esperarCerca(out.ejes[2], EJE_X);
    EXPECT_EQ(out.extension[0], 7.0f);
    EXPECT_EQ(out.extension[2], 87.5f);
}

} // namespace
