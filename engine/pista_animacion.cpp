/*
 * Evaluates, loads and writes a keyframe track. getMatriz turns a time into a key number through
 * the key rate and blends that key with the next by slerp and linear interpolation. cargar reads
 * the rate and key count, then the positions, rotations and per-key matrices as packed float runs,
 * and guardar writes them in that same order.
 */
#include "engine/pista_animacion.h"

#include <cmath>

#include "engine/registro3d.h"

CMatriz& CPistaAnimacion::getMatriz(CMatriz& out, std::uint32_t ms) const
{
    out.identidad();
    if (numClaves_ == 0)
        return out;
    // In double, as the key rate times 0.001 in single precision; the key number is kept as a double so that no
    // time or rate overflows an integer.
    const double f = double(ms) * double(clavesPorSegundo_) * double(0.001f);
    // A non-finite or non-positive f falls back to key 0 with no blend.
    const double k = std::isfinite(f) && f > 0.0 ? std::trunc(f) : 0.0;
    // fmod in double keeps the index within the key count without any integer overflow.
    const auto i = std::uint32_t(std::fmod(k, double(numClaves_)));
    const bool ultima = i + 1 == numClaves_;
    if (ultima && !bucle_) {
        rotaciones_[i].toMatriz(out);
        return out.setTraslacionVector(posiciones_[i]);
    }
    // When looping, the last key blends back toward key 0.
    const std::uint32_t j = ultima ? 0 : i + 1;
    const float u = std::isfinite(f) && f > 0.0 ? float(f - k) : 0.0f;
    CCuaternion rotacion;
    rotaciones_[i].slerp(rotaciones_[j], u, rotacion);
    const CVector3D posicion = posiciones_[i] * (1.0f - u) + posiciones_[j] * u;
    rotacion.toMatriz(out);
    return out.setTraslacionVector(posicion);
}

void CPistaAnimacion::vaciar()
{
    posiciones_.clear();
    rotaciones_.clear();
    matrices_.clear();
    numClaves_ = 0;
    clavesPorSegundo_ = 30.0f;
    bucle_ = true;
}

bool CPistaAnimacion::crear(std::uint32_t n)
{
    posiciones_.assign(n, CVector3D());
    rotaciones_.assign(n, CCuaternion());
    matrices_.assign(n, CMatriz());
    numClaves_ = n;
    return true;
}

void CPistaAnimacion::setClave(std::uint32_t i, const CVector3D& posicion, const CCuaternion& rotacion)
{
    if (i >= numClaves_)
        return;
    posiciones_[i] = posicion;
    rotaciones_[i] = rotacion;
    CMatriz& m = rotacion.toMatriz(matrices_[i]);
    m.setTraslacionVector(posicion);
}

bool CPistaAnimacion::cargar(CFlujo* flujo, const CLectorRegistro* padre)
{
    if (flujo == nullptr)
        return false;
    // Clearing also resets the rate to 30 and looping to true, so a load never keeps these from
    // before.
    vaciar();
    CLectorRegistro r(*flujo, padre);
    float claves = 0.0f;
    std::uint32_t n = 0;
    if (!r.valido() || !r.leer(claves) || !r.leer(n))
        return false;
    // The rate is checked before any state changes, which rejects NaN, infinities and values of 0
    // or less.
    if (!(claves > 0.0f) || !std::isfinite(claves))
        return false;
    if (n == 0) {
        clavesPorSegundo_ = claves;
        return true;
    }
    // 12 bytes of position, 16 of rotation and 64 of matrix per key.
    if (!r.cabe(n, 92))
        return false;
    crear(n);
    // Each array is read as one float run from its first element: 3, 4 and 16 floats per key.
    bool bien = r.leerFloats(&posiciones_[0].x, std::size_t(n) * 3) &&
                r.leerFloats(&rotaciones_[0].x, std::size_t(n) * 4) &&
                r.leerFloats(&matrices_[0].m[0][0], std::size_t(n) * 16);
    if (!bien) {
        // A partial read is undone so the track never holds half-loaded keys.
        vaciar();
        return false;
    }
    clavesPorSegundo_ = claves;
    return true;
}

void CPistaAnimacion::guardar(CFlujo& flujo) const
{
    CEscritorRegistro registro(flujo, ID_PISTA_ANIMACION);
    flujo.escribirFloat(clavesPorSegundo_);
    flujo.escribirUInt(numClaves_);
    // An empty track's body ends at its count, as cargar expects.
    if (numClaves_ == 0)
        return;
    escribirFloats(flujo, &posiciones_[0].x, std::size_t(numClaves_) * 3);
    escribirFloats(flujo, &rotaciones_[0].x, std::size_t(numClaves_) * 4);
    escribirFloats(flujo, &matrices_[0].m[0][0], std::size_t(numClaves_) * 16);
}
