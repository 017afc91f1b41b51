/*
 * Overloads esperarCerca for vectors, 4×4 matrices and quaternions. Each component is checked with
 * its own EXPECT_NEAR, so one call reports every differing component without ending the test; the
 * default tolerance is 1e-5.
 */
#pragma once
// Element-by-element comparison of 3D math values within a tolerance.
#include <gtest/gtest.h>

#include "core/cuaternion.h"
#include "core/matriz.h"
#include "core/vector3d.h"

inline void esperarCerca(const CVector3D& a, const CVector3D& b, float tolerancia = 1e-5f) {
    EXPECT_NEAR(a.x, b.x, tolerancia);
    EXPECT_NEAR(a.y, b.y, tolerancia);
    EXPECT_NEAR(a.z, b.z, tolerancia);
}

inline void esperarCerca(const CMatriz& a, const CMatriz& b, float tolerancia = 1e-5f) {
    for (int i = 0; i < 4; ++i) {
        // Each failure names the element it comes from, such as "m23" for row 2 and column 3.
        for (int j = 0; j < 4; ++j) EXPECT_NEAR(a.m[i][j], b.m[i][j], tolerancia) << "m" << i << j;
    }
}

inline void esperarCerca(const CCuaternion& a, const CCuaternion& b, float tolerancia = 1e-5f) {
    EXPECT_NEAR(a.x, b.x, tolerancia);
    EXPECT_NEAR(a.y, b.y, tolerancia);
    EXPECT_NEAR(a.z, b.z, tolerancia);
    EXPECT_NEAR(a.w, b.w, tolerancia);
}
