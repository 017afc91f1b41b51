/*
 * Builds and combines 4x4 row-vector transforms. multiplicar works through a temporary, so its
 * output may alias an input. The inverse is the adjugate scaled by one over the determinant, both
 * taken from 3x3 cofactors. Sines and cosines are computed in double and rounded to float.
 */
#include "core/matriz.h"

#include <cmath>

namespace {

// Sine and cosine in full precision, kept as floats.
void senoCoseno(float angulo, float& s, float& c)
{
    s = static_cast<float>(std::sin(static_cast<double>(angulo)));
    c = static_cast<float>(std::cos(static_cast<double>(angulo)));
}

} // namespace

CMatriz::CMatriz()
{
    identidad();
}

CMatriz& CMatriz::identidad()
{
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j)
            m[i][j] = i == j ? 1.0f : 0.0f;
    }
    return *this;
}

// identidad first clears the translation and the fourth column, so only the 3x3 part carries the
// vectors.
CMatriz& CMatriz::setEjes(const CVector3D& a, const CVector3D& b, const CVector3D& c)
{
    identidad();
    m[0][0] = a.x;
    m[1][0] = a.y;
    m[2][0] = a.z;
    m[0][1] = b.x;
    m[1][1] = b.y;
    m[2][1] = b.z;
    m[0][2] = c.x;
    m[1][2] = c.y;
    m[2][2] = c.z;
    return *this;
}

CMatriz& CMatriz::setRotacionY(float angulo)
{
    float s, c;
    senoCoseno(angulo, s, c);
    // With angulo = pi/2, s = 1 and c is about 0, so the x axis maps to row 0, (c, 0, -s), which
    // is about (0, 0, -1).
    identidad();
    m[0][0] = c;
    m[0][2] = -s;
    m[2][0] = s;
    m[2][2] = c;
    return *this;
}

CMatriz& CMatriz::setRotacion(float ax, float ay, float az)
{
    // identidad resets the translation and the fourth column, which setOrientacion leaves alone.
    identidad();
    return setOrientacion(ax, ay, az);
}

CMatriz& CMatriz::setRotacionVector(const CVector3D& angulos)
{
    return setRotacion(angulos.x, angulos.y, angulos.z);
}

CMatriz& CMatriz::setOrientacion(float ax, float ay, float az)
{
    float sx, cx, sy, cy, sz, cz;
    senoCoseno(ax, sx, cx);
    senoCoseno(ay, sy, cy);
    senoCoseno(az, sz, cz);
    // Row i is the image of axis i. With all angles 0, every sine is 0 and every cosine is 1,
    // which gives the identity 3x3.
    m[0][0] = cy * cz;
    m[0][1] = cy * sz;
    m[0][2] = -sy;
    m[1][0] = sx * sy * cz - cx * sz;
    m[1][1] = sx * sy * sz + cx * cz;
    m[1][2] = sx * cy;
    m[2][0] = cx * sy * cz + sx * sz;
    m[2][1] = cx * sy * sz - sx * cz;
    m[2][2] = cx * cy;
    return *this;
}

CMatriz& CMatriz::setOrientacionVector(const CVector3D& angulos)
{
    return setOrientacion(angulos.x, angulos.y, angulos.z);
}

CMatriz& CMatriz::setTraslacion(float x, float y, float z)
{
    // Only the first three entries of row 3 change; m[3][3] and the rotation stay.
    m[3][0] = x;
    m[3][1] = y;
    m[3][2] = z;
    return *this;
}

CMatriz& CMatriz::setTraslacionVector(const CVector3D& v)
{
    return setTraslacion(v.x, v.y, v.z);
}

CMatriz& CMatriz::multiplicar(const CMatriz& b, CMatriz& out) const
{
    // Summing into a temporary keeps the result right when out is this or b. Writing straight into
    // an aliased matrix would read entries already overwritten.
    CMatriz r;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            r.m[i][j] = m[i][0] * b.m[0][j] + m[i][1] * b.m[1][j] + m[i][2] * b.m[2][j] + m[i][3] * b.m[3][j];
        }
    }
    out = r;
    return out;
}

CMatriz& CMatriz::operator*=(const CMatriz& b)
{
    return multiplicar(b, *this);
}

float CMatriz::cofactor(int fila, int columna) const
{
    float menor[3][3];
    // mi and mj count the rows and columns of the minor, skipping fila and columna: cofactor(0, 1)
    // takes rows 1-3 and columns 0, 2 and 3.
    for (int i = 0, mi = 0; i < 4; ++i) {
        if (i == fila)
            continue;
        for (int j = 0, mj = 0; j < 4; ++j) {
            if (j == columna)
                continue;
            menor[mi][mj++] = m[i][j];
        }
        ++mi;
    }
    const float det = menor[0][0] * (menor[1][1] * menor[2][2] - menor[1][2] * menor[2][1]) -
                      menor[0][1] * (menor[1][0] * menor[2][2] - menor[1][2] * menor[2][0]) +
                      menor[0][2] * (menor[1][0] * menor[2][1] - menor[1][1] * menor[2][0]);
    return ((fila + columna) % 2 == 0) ? det : -det;
}

float CMatriz::determinante() const
{
    float det = 0.0f;
    for (int j = 0; j < 4; ++j)
        det += m[0][j] * cofactor(0, j);
    return det;
}

CMatriz& CMatriz::adjunta(CMatriz& out) const
{
    CMatriz r;
    // Storing at [j][i] transposes the cofactor matrix.
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j)
            r.m[j][i] = cofactor(i, j);
    }
    out = r;
    return out;
}

CMatriz& CMatriz::inversa(CMatriz& out) const
{
    const float det = determinante();
    // Only an exact zero is caught; a nearly singular matrix still divides by a tiny determinant.
    if (det == 0.0f)
        return out.identidad();
    CMatriz r;
    adjunta(r);
    const float inv = 1.0f / det;
    for (auto& fila : r.m) {
        for (float& v : fila)
            v *= inv;
    }
    out = r;
    return out;
}

bool CMatriz::operator==(const CMatriz& b) const
{
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            if (m[i][j] != b.m[i][j])
                return false;
        }
    }
    return true;
}

void transformarPunto(const CVector3D& punto, CVector3D& out, const CMatriz& matriz)
{
    // A copy of the point, so out may be the same object as punto.
    const CVector3D p = punto;
    out.x = matriz.m[0][0] * p.x + matriz.m[1][0] * p.y + matriz.m[2][0] * p.z + matriz.m[3][0];
    out.y = matriz.m[0][1] * p.x + matriz.m[1][1] * p.y + matriz.m[2][1] * p.z + matriz.m[3][1];
    out.z = matriz.m[0][2] * p.x + matriz.m[1][2] * p.y + matriz.m[2][2] * p.z + matriz.m[3][2];
}
