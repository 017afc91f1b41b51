#pragma once
// Bounding volumes of 3D objects: sphere, box of eight corners and oriented box.
#include "core/matriz.h"
#include "core/plano.h"
#include "core/vector3d.h"

class CEsfera {
public:
    CVector3D centro;
    float radio = 0.0f;

    constexpr CEsfera() = default;
    constexpr CEsfera(const CVector3D& centro_, float radio_) : centro(centro_), radio(radio_) {}

    // Where the sphere lies against the plane (s the signed distance of the centre): 1 wholly on the side of the
    // normal (s >= radius), 0 wholly behind (s < -radius), 2 across it.
    static constexpr int kDelante = 1;
    static constexpr int kDetras = 0;
    static constexpr int kCortada = 2;
    int clasificarPlano(const CPlano& plano) const;
};

// A box held as its eight corners. In the standard order corner i takes the maximum x when i & 4 is set, the
// maximum y when i & 2 is set and the maximum z when i & 1 is set (corner 0 all minima, corner 7 all maxima).
class CCaja {
public:
    CVector3D esquinas[8];

    // The unit cube, every coordinate -0.5 or +0.5, in the standard order.
    CCaja();
    // The corners as given, in the order given.
    CCaja(const CVector3D& e0, const CVector3D& e1, const CVector3D& e2, const CVector3D& e3, const CVector3D& e4,
        const CVector3D& e5, const CVector3D& e6, const CVector3D& e7);
    // 24 floats, corner by corner.
    explicit CCaja(const float (&coordenadas)[24]);

    // The eight corners of the axis-aligned box from min to max, in the standard order.
    CCaja& setMinMax(const CVector3D& maximo, const CVector3D& minimo);
    // Per-axis extremes over the corners, starting from corner 0.
    void minMax(float& maxX, float& minX, float& maxY, float& minY, float& maxZ, float& minZ) const;
    // The same into two vectors, the maximum first.
    void getMinMax(CVector3D& maximo, CVector3D& minimo) const;
    CVector3D getMaximo() const;
    CVector3D getMinimo() const;
    // This becomes the axis-aligned box enclosing both, rebuilt in the standard order. Returns this.
    CCaja& unir(const CCaja& otra);
};

class CCajaOrientada {
public:
    CVector3D centro;
    CVector3D ejes[3] = {EJE_X, EJE_Y, EJE_Z};
    float extension[3] = {0.0f, 0.0f, 0.0f};

    constexpr CCajaOrientada() = default;
    CCajaOrientada(const CVector3D& centro_, float ex, float ey, float ez) : centro(centro_), extension{ex, ey, ez} {}

    // out: centre = the translation row of m, axes turned by the 3x3 part of m, half extents copied. Returns out.
    CCajaOrientada& transformar(const CMatriz& m, CCajaOrientada& out) const;
};
