#pragma once
// A 4x4 float matrix for row vectors: p' = p x M. Rows 0-2 are the images of the x, y and z axes, row 3 is the
// translation; the transforms built here keep the fourth column (0, 0, 0, 1).
#include "core/vector3d.h"

class CMatriz {
public:
    // Row-major: m[fila][columna].
    float m[4][4];

    // The identity.
    CMatriz();

    CMatriz& identidad();
    // The vectors become the columns of the 3x3 part (m00 = a.x, m10 = a.y, m20 = a.z ...); no translation.
    CMatriz& setEjes(const CVector3D& a, const CVector3D& b, const CVector3D& c);
    // The identity but for m00 = cos, m02 = -sin, m20 = sin, m22 = cos.
    CMatriz& setRotacionY(float angulo);
    // The whole matrix: Rx x Ry x Rz (x about the fixed axes first, then y, then z), no translation.
    CMatriz& setRotacion(float ax, float ay, float az);
    CMatriz& setRotacionVector(const CVector3D& angulos);
    // The same 3x3 part only: translation and the fourth column stay.
    CMatriz& setOrientacion(float ax, float ay, float az);
    CMatriz& setOrientacionVector(const CVector3D& angulos);
    CMatriz& setTraslacion(float x, float y, float z);
    CMatriz& setTraslacionVector(const CVector3D& v);
    CVector3D getTraslacion() const { return {m[3][0], m[3][1], m[3][2]}; }

    // out = this x b (out may be this or b); returns out.
    CMatriz& multiplicar(const CMatriz& b, CMatriz& out) const;
    CMatriz& operator*=(const CMatriz& b);

    float determinante() const;
    // The signed cofactor of element (fila, columna): (-1)^(fila+columna) times the determinant of the 3x3 minor.
    float cofactor(int fila, int columna) const;
    // The transposed matrix of cofactors.
    CMatriz& adjunta(CMatriz& out) const;
    // Adjoint / determinant; a determinant of exactly 0 gives the identity. Returns out.
    CMatriz& inversa(CMatriz& out) const;

    float* getFila(int n) { return m[n]; }
    const float* getFila(int n) const { return m[n]; }

    bool operator==(const CMatriz& b) const;
};

// out = p x M with the translation row: x' = m00 x + m10 y + m20 z + m30, and likewise for y and z.
void transformarPunto(const CVector3D& punto, CVector3D& out, const CMatriz& matriz);
