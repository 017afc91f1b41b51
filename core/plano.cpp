/*
 * Stores a plane's point and normal, then derives the distance form with d = -(normal . point).
 */
#include "core/plano.h"

void CPlano::set(const CVector3D& punto_, const CVector3D& normal_)
{
    punto = punto_;
    normal = normal_;
    actualizar();
}

void CPlano::actualizar()
{
    normalDistancia = normal;
    d = -productoEscalar(normal, punto);
}
