/*
 * Builds rotation matrices from quaternions and interpolates between two quaternions along the
 * shorter arc. Neither method normalises its input or its result.
 */
#include "core/cuaternion.h"

#include <cmath>

CMatriz& CCuaternion::toMatriz(CMatriz& out) const
{
    // The fourth row and column are left as identidad sets them; only the 3x3 rotation part is
    // written below.
    out.identidad();
    out.m[0][0] = x * x - y * y - z * z + w * w;
    out.m[0][1] = 2.0f * (x * y + w * z);
    out.m[0][2] = 2.0f * (x * z - w * y);
    out.m[1][0] = 2.0f * (x * y - w * z);
    out.m[1][1] = -x * x + y * y - z * z + w * w;
    out.m[1][2] = 2.0f * (y * z + w * x);
    out.m[2][0] = 2.0f * (x * z + w * y);
    out.m[2][1] = 2.0f * (y * z - w * x);
    out.m[2][2] = -x * x - y * y + z * z + w * w;
    return out;
}

CCuaternion& CCuaternion::slerp(const CCuaternion& b, float t, CCuaternion& out) const
{
    CCuaternion destino = b;
    // The dot product is the cosine of half the angle between the two rotations. A negative value
    // means b is on the far side, so its negation (the same rotation) is used instead.
    float c = x * b.x + y * b.y + z * b.z + w * b.w;
    if (c < 0.0f) {
        destino = CCuaternion(-b.x, -b.y, -b.z, -b.w);
        c = -c;
    }
    float peso1 = 1.0f - t;
    float peso2 = t;
    // Near c = 1 the sine of the angle approaches zero and the division would blow up, so the
    // linear weights stay. For example, with c = 0 and t = 0.5 the angle is pi/2, the sine is 1,
    // and each weight is sin(pi/4), about 0.707.
    if (1.0f - c >= 1e-6f) {
        const float angulo = std::acos(c);
        const float seno = std::sin(angulo);
        peso1 = std::sin((1.0f - t) * angulo) / seno;
        peso2 = std::sin(t * angulo) / seno;
    }
    // Copies of this and of b are taken first, so out may be either of them.
    const CCuaternion a = *this;
    out = CCuaternion(peso1 * a.x + peso2 * destino.x, peso1 * a.y + peso2 * destino.y, peso1 * a.z + peso2 * destino.z,
        peso1 * a.w + peso2 * destino.w);
    return out;
}
