#pragma once
// A point or direction of the 3D side: three floats, a row vector (transformed as p x M).

class CMatriz;

class CVector3D {
public:
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr CVector3D() = default;
    constexpr CVector3D(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    void set(float x_, float y_, float z_)
    {
        x = x_;
        y = y_;
        z = z_;
    }

    // sqrt(x² + y² + z²).
    float modulo() const;
    // Multiplied by 1 / length; a zero vector stays zero.
    CVector3D& normalizar();
    // In place by the 3x3 part of m: x' = m00 x + m10 y + m20 z, and likewise for y and z.
    CVector3D& rotar(const CMatriz& m);

    CVector3D& operator+=(const CVector3D& v)
    {
        x += v.x;
        y += v.y;
        z += v.z;
        return *this;
    }
    CVector3D& operator-=(const CVector3D& v)
    {
        x -= v.x;
        y -= v.y;
        z -= v.z;
        return *this;
    }
    CVector3D& operator*=(float f)
    {
        x *= f;
        y *= f;
        z *= f;
        return *this;
    }
    constexpr CVector3D operator-() const { return {-x, -y, -z}; }

    constexpr bool operator==(const CVector3D& v) const { return x == v.x && y == v.y && z == v.z; }
};

constexpr CVector3D operator+(const CVector3D& a, const CVector3D& b)
{
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
constexpr CVector3D operator-(const CVector3D& a, const CVector3D& b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
constexpr CVector3D operator*(const CVector3D& v, float f)
{
    return {v.x * f, v.y * f, v.z * f};
}
constexpr CVector3D operator*(float f, const CVector3D& v)
{
    return v * f;
}

// Dot product.
constexpr float productoEscalar(const CVector3D& a, const CVector3D& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
// Cross product: (a.y b.z - a.z b.y, a.z b.x - a.x b.z, a.x b.y - a.y b.x).
constexpr CVector3D cruz(const CVector3D& a, const CVector3D& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

inline constexpr CVector3D VECTOR_CERO{0.0f, 0.0f, 0.0f};
inline constexpr CVector3D EJE_X{1.0f, 0.0f, 0.0f};
inline constexpr CVector3D EJE_Y{0.0f, 1.0f, 0.0f};
inline constexpr CVector3D EJE_Z{0.0f, 0.0f, 1.0f};
