/*
 * Length, normalisation and in-place rotation of the vector; rotar reads each column of m's upper
 * 3x3, the row-vector product.
 */
#include "core/vector3d.h"

#include <cmath>

#include "core/matriz.h"

float CVector3D::modulo() const
{
    return std::sqrt(x * x + y * y + z * z);
}

CVector3D& CVector3D::normalizar()
{
    const float longitud = modulo();
    if (longitud != 0.0f)
        *this *= 1.0f / longitud;
    return *this;
}

CVector3D& CVector3D::rotar(const CMatriz& m)
{
    // A copy, because x and y are overwritten before the formulas for y and z read them.
    const CVector3D v = *this;
    x = m.m[0][0] * v.x + m.m[1][0] * v.y + m.m[2][0] * v.z;
    y = m.m[0][1] * v.x + m.m[1][1] * v.y + m.m[2][1] * v.z;
    z = m.m[0][2] * v.x + m.m[1][2] * v.y + m.m[2][2] * v.z;
    return *this;
}
