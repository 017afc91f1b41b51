#include "core/cuaternion.h"

#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "cerca_3d.h"

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

CCuaternion sobreEje(const CVector3D& eje, float angulo) {
    const float s = std::sin(angulo / 2);
    return {eje.x * s, eje.y * s, eje.z * s, std::cos(angulo / 2)};
}

TEST(CCuaternion, DefaultIsTheIdentity) {
    const CCuaternion q;
    EXPECT_EQ(q.w, 1.0f);
    CMatriz m;
    m.setTraslacion(1, 2, 3);
    EXPECT_EQ(&q.toMatriz(m), &m);
    EXPECT_EQ(m, CMatriz());
}

TEST(CCuaternion, MatrixAgreesWithTheAxisRotations) {
    for (const float angulo : {0.4f, -1.3f, kPi / 2, 2.9f}) {
        struct Caso {
            CVector3D eje;
            float ax, ay, az;
        };
        const Caso casos[] = {{EJE_X, angulo, 0, 0}, {EJE_Y, 0, angulo, 0}, {EJE_Z, 0, 0, angulo}};
        for (const Caso& c : casos) {
            CMatriz esperada, obtenida;
            esperada.setRotacion(c.ax, c.ay, c.az);
            sobreEje(c.eje, angulo).toMatriz(obtenida);
            esperarCerca(obtenida, esperada);
        }
    }
    // A quaternion of length 2 scales by its squared length.
    CMatriz m;
    CCuaternion(0, 0, 0, 2).toMatriz(m);
    EXPECT_EQ(m.m[0][0], 4.0f);
    EXPECT_EQ(m.m[3][3], 1.0f);
}

TEST(CCuaternion, Slerp) {
    const CCuaternion a = sobreEje(EJE_Z, 0.0f);
    const CCuaternion b = sobreEje(EJE_Z, kPi / 2);
    CCuaternion out;
    EXPECT_EQ(&a.slerp(b, 0.5f, out), &out);
    esperarCerca(out, sobreEje(EJE_Z, kPi / 4));
    esperarCerca(a.slerp(b, 0.0f, out), a);
    esperarCerca(a.slerp(b, 1.0f, out), b);
    esperarCerca(a.slerp(b, 0.25f, out), sobreEje(EJE_Z, kPi / 8));

    // Equal quaternions take the linear weights and give the same quaternion for any t.
    const CCuaternion q = sobreEje({0.6f, 0.8f, 0}, 1.0f);
    for (const float t : {0.0f, 0.3f, 1.0f, 1.7f}) esperarCerca(q.slerp(q, t, out), q);
    // q and -q: -q is negated first, so the path stays at q.
    const CCuaternion menosQ(-q.x, -q.y, -q.z, -q.w);
    for (const float t : {0.0f, 0.5f, 1.0f}) esperarCerca(q.slerp(menosQ, t, out), q);
    // Across the negative dot product the shorter arc is taken.
    const CCuaternion lejos = sobreEje(EJE_Z, kPi / 2);
    const CCuaternion lejosNegado(-lejos.x, -lejos.y, -lejos.z, -lejos.w);
    esperarCerca(a.slerp(lejosNegado, 0.5f, out), sobreEje(EJE_Z, kPi / 4));
    // The output may be this.
    CCuaternion c = a;
    c.slerp(b, 0.5f, c);
    esperarCerca(c, sobreEje(EJE_Z, kPi / 4));
}

} // namespace
