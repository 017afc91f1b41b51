#pragma once
// A ray for mouse picking: a direction (unit length for the tests below) and an origin.
#include "core/matriz.h"
#include "core/vector3d.h"
#include "core/volumenes.h"

class CRayo {
public:
    CVector3D direccion{1.0f, 0.0f, 0.0f};
    CVector3D origen;

    constexpr CRayo() = default;

    // From a through b: direction b - a normalised (left all zero when a == b), origin a.
    void setPuntos(const CVector3D& a, const CVector3D& b);
    // Direction by the 3x3 part of m (not renormalised); origin by the 3x3 part plus the translation row.
    void transformar(const CMatriz& m);
    // Meets the sphere ahead of the origin (a sphere wholly behind never counts).
    bool cortaEsfera(const CEsfera& esfera) const;
    // Meets the oriented box (separating axes).
    bool cortaCaja(const CCajaOrientada& caja) const;
};
