#pragma once
// The vertex-animated model as a geometry file holds it: a placed object followed by its vertex keyframes. Here it
// is read as far as the geometry nodes need: the object record and the keyframes record, which is checked by its id
// and skipped by its length; the model's texture takes the file's material like a mesh part does.
#include <cstdint>

#include "engine/objeto3d.h"

class CModeloAnimado3D : public CObjeto3D {
public:
    CModeloAnimado3D() = default;
    CModeloAnimado3D(const CModeloAnimado3D&) = default;
    CModeloAnimado3D& operator=(const CModeloAnimado3D&) = default;
    ~CModeloAnimado3D() override = default;

    void liberarAnimacion() override;
    // The model record: the object record, then a record of the keyframes' id. A wrong inner id fails.
    bool cargar(CFlujo* flujo, const CLectorRegistro* padre = nullptr) override;
    CIdClase getTipo() const override { return ID_MODELO_ANIMADO3D; }
    // Its keyframes are not held here, so it cannot be written back: false.
    bool guardar(CFlujo&) const override { return false; }

    // The material index the keyframes name, then the texture it maps to (-1 none).
    std::int32_t getTextura() const { return textura_; }
    void setTextura(std::int32_t textura) { textura_ = textura; }

private:
    std::int32_t textura_ = -1;
};
