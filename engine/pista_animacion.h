#pragma once
// A keyframed rigid transform: one position and one rotation per key, sampled at a fixed key rate. Objects share a
// track through a counted holder; the object's world matrix takes the track's matrix at its animation time.
#include <cstdint>
#include <vector>

#include "core/cuaternion.h"
#include "core/flujo.h"
#include "core/matriz.h"
#include "core/vector3d.h"

class CLectorRegistro;

class CPistaAnimacion {
public:
    CPistaAnimacion() = default;

    // The transform at ms: keys i = floor(f) mod n and the next one (key 0 after the last when looping), blended by
    // the fraction of f, where f = ms x keys per second x 0.001. The last key of a track that does not loop is held
    // unblended; a track without keys gives the identity.
    CMatriz& getMatriz(CMatriz& out, std::uint32_t ms) const;
    // Reads the track's record (its length and body; the class id has been read by the caller). A rate of 0 or
    // less, or not a number, and a body shorter than its keys fail; the stream ends at the record's end.
    bool cargar(CFlujo* flujo, const CLectorRegistro* padre = nullptr);
    // Writes the class id and the record.
    void guardar(CFlujo& flujo) const;

    // n keys: positions zero, rotations the identity, matrices the identity.
    bool crear(std::uint32_t n);
    void setClave(std::uint32_t i, const CVector3D& posicion, const CCuaternion& rotacion);
    void setClavesPorSegundo(float claves) { clavesPorSegundo_ = claves; }

    std::uint32_t getNumClaves() const { return numClaves_; }
    float getClavesPorSegundo() const { return clavesPorSegundo_; }
    void setBucle(bool bucle) { bucle_ = bucle; }
    bool getBucle() const { return bucle_; }
    const CVector3D& getPosicion(std::uint32_t i) const { return posiciones_[i]; }
    const CCuaternion& getRotacion(std::uint32_t i) const { return rotaciones_[i]; }
    const CMatriz& getMatrizClave(std::uint32_t i) const { return matrices_[i]; }

private:
    void vaciar();

    std::uint32_t numClaves_ = 0;
    std::vector<CVector3D> posiciones_;
    std::vector<CCuaternion> rotaciones_;
    // Kept with the track and written back; the evaluation does not use them.
    std::vector<CMatriz> matrices_;
    float clavesPorSegundo_ = 30.0f;
    bool bucle_ = true;
};
