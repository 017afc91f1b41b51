#pragma once
// A rotation as a quaternion (x, y, z, w), for the keys of animation tracks.
#include "core/matriz.h"

class CCuaternion {
public:
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    constexpr CCuaternion() = default;
    constexpr CCuaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    // The row-vector rotation matrix (a length other than 1 also scales); no translation, m33 = 1. Returns out.
    CMatriz& toMatriz(CMatriz& out) const;
    // From this towards b by t along the shorter arc (b negated when the dot product is negative); plain linear
    // weights when the two are within 1e-6 of each other. out is not normalised. Returns out.
    CCuaternion& slerp(const CCuaternion& b, float t, CCuaternion& out) const;
};
