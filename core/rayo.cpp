/*
 * Builds picking rays from two points or by a matrix, and tests them against spheres and oriented
 * boxes with dot and cross products.
 */
#include "core/rayo.h"

#include <cmath>

void CRayo::setPuntos(const CVector3D& a, const CVector3D& b)
{
    // b - a is computed before origen is overwritten, so the result holds even when b is this
    // ray's own origin.
    direccion = b - a;
    origen = a;
    direccion.normalizar();
}

void CRayo::transformar(const CMatriz& m)
{
    direccion.rotar(m);
    transformarPunto(origen, origen, m);
}

bool CRayo::cortaEsfera(const CEsfera& esfera) const
{
    // t projects the centre onto the ray; a negative t puts the centre behind the origin,
    // otherwise the closest point at t is tested against the radius.
    const float t = productoEscalar(esfera.centro - origen, direccion);
    if (t < 0.0f)
        return false;
    const CVector3D masCercano = origen + direccion * t;
    return (esfera.centro - masCercano).modulo() <= esfera.radio;
}

bool CRayo::cortaCaja(const CCajaOrientada& caja) const
{
    const CVector3D diferencia = origen - caja.centro;
    float a[3];
    for (int i = 0; i < 3; ++i) {
        const float dirEje = productoEscalar(direccion, caja.ejes[i]);
        const float difEje = productoEscalar(diferencia, caja.ejes[i]);
        a[i] = std::fabs(dirEje);
        // Outside this slab and moving away from it.
        if (std::fabs(difEje) > caja.extension[i] && difEje * dirEje >= 0.0f)
            return false;
    }
    // The last three tests project the cross product of direction and offset on each box axis
    // against half-widths weighted by the absolute direction components stored in a.
    const CVector3D w = cruz(direccion, diferencia);
    const float* e = caja.extension;
    if (std::fabs(productoEscalar(w, caja.ejes[0])) > e[1] * a[2] + e[2] * a[1])
        return false;
    if (std::fabs(productoEscalar(w, caja.ejes[1])) > e[2] * a[0] + e[0] * a[2])
        return false;
    if (std::fabs(productoEscalar(w, caja.ejes[2])) > e[1] * a[0] + e[0] * a[1])
        return false;
    return true;
}
