#pragma once
// A material of a geometry file: its index (what the parts name), the file name of its texture, a second text kept
// with it, and a colour.
#include <cstdint>
#include <string>

#include "core/flujo.h"
#include "engine/registro3d.h"

class CMaterial3D {
public:
    std::int32_t indice = -1;
    std::string textura;
    std::string texto2;
    float rojo = 1.0f, verde = 1.0f, azul = 1.0f;

    // Back to the defaults.
    void vaciar() { *this = CMaterial3D(); }
    // The material's record (length and body; the class id read by the caller). Texts over 259 characters and a
    // short body fail.
    bool cargar(CFlujo* flujo, const CLectorRegistro* padre = nullptr);
    // Class id and record; false (nothing written) for a text over 259 characters or with a NUL inside.
    bool guardar(CFlujo& flujo) const;
};
