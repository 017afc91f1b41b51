/*
 * Checks CMatriz, a 4x4 float matrix used with row vectors, against hand-written reference
 * matrices and a plain product. Local helpers build the elementary rotations and multiply element
 * by element in double, so each setter, product and inverse is compared with an independent
 * answer; esperarCerca allows for rounding. The tests fix the conventions the rest of the code
 * relies on. Rotations compose x, then y, then z. Axes go into columns, the translation sits in
 * row 3, and products apply the left factor first. A singular matrix inverts to the identity.
 */
#include "core/matriz.h"

#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "cerca_3d.h"

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Copies a 4x4 literal into a CMatriz, so valores[i] becomes row i; every reference matrix below
// is written in that row layout.
CMatriz desde(const float (&valores)[4][4]) {
    CMatriz r;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) r.m[i][j] = valores[i][j];
    }
    return r;
}

// The elementary rotations as written out for row vectors.
CMatriz rx(double a) {
    // The cosine and sine are rounded to float once, so the reference matches a float matrix only
    // up to that rounding; at a quarter turn c is tiny but not exactly 0.
    const float c = static_cast<float>(std::cos(a)), s = static_cast<float>(std::sin(a));
    return desde({{1, 0, 0, 0}, {0, c, s, 0}, {0, -s, c, 0}, {0, 0, 0, 1}});
}
CMatriz ry(double a) {
    const float c = static_cast<float>(std::cos(a)), s = static_cast<float>(std::sin(a));
    // The sign pattern is the transpose of rx's: -s at [0][2], +s at [2][0]. With a = pi/2 the row
    // (0,0,1) times this gives (1,0,0), so z goes to x.
    return desde({{c, 0, -s, 0}, {0, 1, 0, 0}, {s, 0, c, 0}, {0, 0, 0, 1}});
}
CMatriz rz(double a) {
    const float c = static_cast<float>(std::cos(a)), s = static_cast<float>(std::sin(a));
    return desde({{c, s, 0, 0}, {-s, c, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}});
}

// The plain 4x4 product, element by element.
CMatriz producto(const CMatriz& a, const CMatriz& b) {
    CMatriz r;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            double s = 0;
            // Sums in double and rounds to float once per element: row i of a against column j of
            // b.
            for (int k = 0; k < 4; ++k) s += static_cast<double>(a.m[i][k]) * b.m[k][j];
            r.m[i][j] = static_cast<float>(s);
        }
    }
    return r;
}

struct Angulos {
    float x, y, z;
};
// Zero, a quarter turn about each axis alone, and mixed angles up to pi, so a swapped axis or
// order shows in at least one case.
const Angulos kAngulos[] = {{0, 0, 0},          {kPi / 2, 0, 0},     {0, kPi / 2, 0},       {0, 0, kPi / 2},
                            {0.3f, -1.1f, 2.0f}, {-2.5f, 0.7f, -0.4f}, {kPi, kPi / 3, -kPi / 6}, {1, 2, 3}};

TEST(CMatriz, RotationIsRxThenRyThenRz) {
    for (const Angulos& a : kAngulos) {
        CMatriz m;
        // The translation is set first, and the expected pure-rotation product has row 3 =
        // (0,0,0,1), so this also checks that setRotacion clears the translation.
        m.setTraslacion(5, 6, 7);
        m.setRotacion(a.x, a.y, a.z);
        esperarCerca(m, producto(producto(rx(a.x), ry(a.y)), rz(a.z)));
        CMatriz v;
        v.setRotacionVector({a.x, a.y, a.z});
        // The vector form with the same three angles must give an exactly equal matrix, not just a
        // near one.
        EXPECT_EQ(v, m);
    }
}

TEST(CMatriz, RotationDirections) {
    struct Caso {
        Angulos angulos;
        CVector3D entrada, salida;
    };
    // Row vectors: a quarter turn about z takes x to y, about x takes y to z, about y takes z to x.
    const Caso casos[] = {
        {{0, 0, kPi / 2}, EJE_X, EJE_Y},
        {{kPi / 2, 0, 0}, EJE_Y, EJE_Z},
        {{0, kPi / 2, 0}, EJE_Z, EJE_X},
        {{0, kPi / 2, 0}, EJE_X, -EJE_Z},
        // x first, then y: y -> z -> x.
        {{kPi / 2, kPi / 2, 0}, EJE_Y, EJE_X},
    };
    for (const Caso& c : casos) {
        CMatriz m;
        m.setRotacion(c.angulos.x, c.angulos.y, c.angulos.z);
        CVector3D salida;
        // transformarPunto treats the point as a row vector, so the angles act in x, y, z order,
        // as in the last case.
        transformarPunto(c.entrada, salida, m);
        esperarCerca(salida, c.salida);
    }
}

TEST(CMatriz, OrientationKeepsTheTranslationAndRotationClearsIt) {
    CMatriz m;
    m.setTraslacionVector({10, 20, 30});
    // setOrientacion returns the matrix itself. Per the checks below, it rewrites only the
    // upper-left 3x3 block, keeping the translation row and m[3][3] = 1.
    CMatriz& devuelta = m.setOrientacion(0.3f, -1.1f, 2.0f);
    EXPECT_EQ(&devuelta, &m);
    EXPECT_EQ(m.getTraslacion(), CVector3D(10, 20, 30));
    EXPECT_EQ(m.m[3][3], 1.0f);
    CMatriz r;
    r.setRotacion(0.3f, -1.1f, 2.0f);
    for (int i = 0; i < 3; ++i) {
        // Exact equality: both paths must produce bit-identical 3x3 blocks.
        for (int j = 0; j < 3; ++j) EXPECT_EQ(m.m[i][j], r.m[i][j]);
    }
    // Unlike setOrientacion, setRotacion resets the translation to zero.
    m.setRotacion(0.3f, -1.1f, 2.0f);
    EXPECT_EQ(m.getTraslacion(), VECTOR_CERO);
    EXPECT_EQ(m, r);
}

TEST(CMatriz, RotationAboutY) {
    for (const float a : {0.0f, 0.5f, -2.0f, kPi}) {
        CMatriz m;
        m.setTraslacion(1, 2, 3);
        // setRotacionY must give exactly the ry layout and clear the translation set just before.
        // The general setRotacion(0, a, 0) only has to be close to it.
        m.setRotacionY(a);
        const float c = static_cast<float>(std::cos(a)), s = static_cast<float>(std::sin(a));
        EXPECT_EQ(m, desde({{c, 0, -s, 0}, {0, 1, 0, 0}, {s, 0, c, 0}, {0, 0, 0, 1}}));
        CMatriz r;
        r.setRotacion(0, a, 0);
        esperarCerca(m, r);
    }
}

TEST(CMatriz, AxesBecomeColumns) {
    CMatriz m;
    m.setTraslacion(9, 9, 9);
    // Each axis becomes a column: the first axis (1,2,3) runs down column 0, and m[1][2] = 8 comes
    // from the third axis. The translation row is cleared and m[3][3] is 1.
    m.setEjes({1, 2, 3}, {4, 5, 6}, {7, 8, 9});
    EXPECT_EQ(m, desde({{1, 4, 7, 0}, {2, 5, 8, 0}, {3, 6, 9, 0}, {0, 0, 0, 1}}));
    EXPECT_EQ(m.getFila(1)[2], 8.0f);
    // getFila gives writable row storage; writing row 3, element 0 changes the translation's x,
    // which shows the translation lives in row 3.
    m.getFila(3)[0] = 4;
    EXPECT_EQ(m.getTraslacion().x, 4.0f);
}

TEST(CMatriz, ProductsComposeLeftFactorFirst) {
    CMatriz a, b;
    a.setRotacion(0.4f, 0.1f, -0.9f);
    a.setTraslacion(1, -2, 3);
    b.setRotacionY(1.2f);
    b.setTraslacion(-10, 0, 5);
    CMatriz ab;
    // multiplicar writes a times b into its second argument and returns that argument.
    EXPECT_EQ(&a.multiplicar(b, ab), &ab);
    esperarCerca(ab, producto(a, b));
    // p x (A x B) = (p x A) x B.
    const CVector3D p(3, -1, 2);
    CVector3D directo, paso, dosPasos;
    transformarPunto(p, directo, ab);
    transformarPunto(p, paso, a);
    transformarPunto(paso, dosPasos, b);
    // A looser tolerance, since the two-step path rounds the intermediate point to float.
    esperarCerca(directo, dosPasos, 1e-4f);
    // In place, and with the output aliasing an operand.
    CMatriz c = a;
    c *= b;
    EXPECT_EQ(c, ab);
    CMatriz d = a;
    // The output is the left operand here and the right operand in the next case; both must still
    // equal ab exactly.
    d.multiplicar(b, d);
    EXPECT_EQ(d, ab);
    CMatriz e = b;
    a.multiplicar(e, e);
    EXPECT_EQ(e, ab);
}

TEST(CMatriz, InverseUndoesTheTransform) {
    // A diagonal scale with determinant 2 * 0.5 * 4 * 1 = 4, checked below.
    const CMatriz escala = desde({{2, 0, 0, 0}, {0, 0.5f, 0, 0}, {0, 0, 4, 0}, {0, 0, 0, 1}});
    CMatriz giro;
    giro.setRotacion(1, 2, 3);
    giro.setTraslacion(-200, 52, -300);
    CMatriz mezcla;
    escala.multiplicar(giro, mezcla);
    const CMatriz general = desde({{1, 2, 0, 1}, {0, 1, 3, 0}, {4, 0, 1, 2}, {1, 1, 1, 1}});
    // A pure scale, a rigid transform with a large translation, their product, a general matrix
    // with a non-trivial last column, and the identity. Each inverse is checked from both sides.
    for (const CMatriz& m : {escala, giro, mezcla, general, CMatriz()}) {
        CMatriz inv;
        EXPECT_EQ(&m.inversa(inv), &inv);
        CMatriz identidad;
        esperarCerca(producto(m, inv), identidad, 2e-3f);
        esperarCerca(producto(inv, m), identidad, 2e-3f);
    }
    EXPECT_FLOAT_EQ(escala.determinante(), 4.0f);
    CMatriz adj;
    escala.adjunta(adj);
    // For a diagonal matrix, adjugate [0][0] is the product of the other diagonal entries: 0.5 * 4
    // * 1 = 2. Cofactor (1,1) is 2 * 4 * 1 = 8.
    EXPECT_FLOAT_EQ(adj.m[0][0], 2.0f);
    EXPECT_FLOAT_EQ(escala.cofactor(1, 1), 8.0f);
    // The signs of the cofactors: expanding along any row gives the same determinant.
    for (int fila = 0; fila < 4; ++fila) {
        float det = 0;
        // Summing m[fila][j] * cofactor(fila, j) matches determinante for every row only if
        // cofactor already carries the (-1)^(i+j) sign.
        for (int j = 0; j < 4; ++j) det += general.m[fila][j] * general.cofactor(fila, j);
        EXPECT_FLOAT_EQ(det, general.determinante()) << fila;
    }
}

TEST(CMatriz, SingularMatrixInvertsToTheIdentity) {
    // The zero matrix, one whose second row is twice the first, and one with a zero row; each has
    // a determinant of exactly 0.
    const CMatriz singulares[] = {
        desde({{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}),
        desde({{1, 2, 3, 0}, {2, 4, 6, 0}, {0, 0, 1, 0}, {5, 5, 5, 1}}),
        desde({{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 0, 0}, {3, 4, 5, 1}}),
    };
    for (const CMatriz& m : singulares) {
        EXPECT_EQ(m.determinante(), 0.0f);
        // The output is pre-filled with 9s, so the check shows inversa overwrites it with the
        // identity instead of leaving it untouched.
        CMatriz inv = desde({{9, 9, 9, 9}, {9, 9, 9, 9}, {9, 9, 9, 9}, {9, 9, 9, 9}});
        m.inversa(inv);
        EXPECT_EQ(inv, CMatriz());
    }
}

} // namespace
