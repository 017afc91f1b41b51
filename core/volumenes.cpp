/*
 * Sphere-plane classification, box corners and extents, and the oriented-box transform. setMinMax
 * and minMax carry the box methods: getMinMax, getMaximo, getMinimo and unir all derive from the
 * extremes over the corners, and unir writes back through setMinMax, so any turned corners it held
 * come out axis-aligned in the standard order.
 */
#include "core/volumenes.h"

#include <algorithm>

int CEsfera::clasificarPlano(const CPlano& plano) const
{
    const float s = plano.distancia(centro);
    // The edges are inclusive: with radius 2, s == 2 is kDelante, s == -2 is kCortada and s ==
    // -2.1 is kDetras.
    if (s >= 0.0f)
        return s >= radio ? kDelante : kCortada;
    return s >= -radio ? kCortada : kDetras;
}

CCaja::CCaja()
{
    // The maximum comes first, so this is max 0.5 and min -0.5 on every axis.
    setMinMax({0.5f, 0.5f, 0.5f}, {-0.5f, -0.5f, -0.5f});
}

CCaja::CCaja(const CVector3D& e0, const CVector3D& e1, const CVector3D& e2, const CVector3D& e3, const CVector3D& e4,
    const CVector3D& e5, const CVector3D& e6, const CVector3D& e7)
    : esquinas{e0, e1, e2, e3, e4, e5, e6, e7}
{
}

CCaja::CCaja(const float (&coordenadas)[24])
{
    for (int i = 0; i < 8; ++i)
        esquinas[i] = {coordenadas[3 * i], coordenadas[3 * i + 1], coordenadas[3 * i + 2]};
}

CCaja& CCaja::setMinMax(const CVector3D& maximo, const CVector3D& minimo)
{
    for (int i = 0; i < 8; ++i) {
        // Example: i == 5 (binary 101) takes max x, min y and max z.
        esquinas[i] = {(i & 4) ? maximo.x : minimo.x, (i & 2) ? maximo.y : minimo.y, (i & 1) ? maximo.z : minimo.z};
    }
    return *this;
}

void CCaja::minMax(float& maxX, float& minX, float& maxY, float& minY, float& maxZ, float& minZ) const
{
    // Seeded from corner 0 rather than sentinels, so the corners may be in any order.
    maxX = minX = esquinas[0].x;
    maxY = minY = esquinas[0].y;
    maxZ = minZ = esquinas[0].z;
    for (int i = 1; i < 8; ++i) {
        maxX = std::max(maxX, esquinas[i].x);
        minX = std::min(minX, esquinas[i].x);
        maxY = std::max(maxY, esquinas[i].y);
        minY = std::min(minY, esquinas[i].y);
        maxZ = std::max(maxZ, esquinas[i].z);
        minZ = std::min(minZ, esquinas[i].z);
    }
}

void CCaja::getMinMax(CVector3D& maximo, CVector3D& minimo) const
{
    minMax(maximo.x, minimo.x, maximo.y, minimo.y, maximo.z, minimo.z);
}

CVector3D CCaja::getMaximo() const
{
    CVector3D maximo, minimo;
    getMinMax(maximo, minimo);
    return maximo;
}

CVector3D CCaja::getMinimo() const
{
    CVector3D maximo, minimo;
    getMinMax(maximo, minimo);
    return minimo;
}

CCaja& CCaja::unir(const CCaja& otra)
{
    CVector3D maxA, minA, maxB, minB;
    getMinMax(maxA, minA);
    otra.getMinMax(maxB, minB);
    return setMinMax({std::max(maxA.x, maxB.x), std::max(maxA.y, maxB.y), std::max(maxA.z, maxB.z)},
        {std::min(minA.x, minB.x), std::min(minA.y, minB.y), std::min(minA.z, minB.z)});
}

CCajaOrientada& CCajaOrientada::transformar(const CMatriz& m, CCajaOrientada& out) const
{
    CCajaOrientada r = *this;
    // The centre comes from m alone; the box's own centre is not used.
    r.centro = m.getTraslacion();
    for (CVector3D& eje : r.ejes)
        eje.rotar(m);
    // Built in r first, so out may be this very object.
    out = r;
    return out;
}
