#pragma once
// A plane through a point with a normal, kept with d = -(normal . point) for signed distances.
#include "core/vector3d.h"

class CPlano {
public:
    CVector3D punto;
    CVector3D normal{1.0f, 0.0f, 0.0f};
    // The normal and d that distances use; refreshed by set and actualizar whenever punto or normal change.
    CVector3D normalDistancia{1.0f, 0.0f, 0.0f};
    float d = 0.0f;

    // Through (0, 0, 0) with normal (1, 0, 0).
    constexpr CPlano() = default;
    CPlano(const CVector3D& punto_, const CVector3D& normal_) { set(punto_, normal_); }

    void set(const CVector3D& punto_, const CVector3D& normal_);
    // normalDistancia and d again from punto and normal.
    void actualizar();
    // normalDistancia . p + d: positive on the side the normal points to.
    float distancia(const CVector3D& p) const { return productoEscalar(normalDistancia, p) + d; }
};
