#pragma once
// Course resources through the engine: geometry files read into geometry nodes from "gfx/geometria/" (their
// materials' textures registered with the texture manager when there is one, and made resident when there is a
// device), textures registered by file name.
// Without a texture manager (headless) every texture reads as none.
#include <string>
#include <vector>

#include "engine/nodo_geometria.h"
#include "race_scene/course/recursos_recorrido.h"
#include "race_scene/scenery/cielo.h"

class CRecursosMotor : public CRecursosRecorrido {
public:
    int cargarGeometria(const std::string& nombre) override;
    int numMallas(int geometria) const override;
    int numPartes(int geometria, int malla) const override;
    int cargarTextura(const std::string& nombre) override;
    void liberarTextura(int textura) override;
    // The sky dome from "gfx/geometria/" + name + ".geo"; false when it does not load or has no mesh (the course
    // then has none).
    bool cargarCielo(const std::string& nombre) override;

    const CNodoGeometria& getGeometria(int geometria) const { return geometrias_[std::size_t(geometria)]; }
    CCielo* getCielo() { return conCielo_ ? &cielo_ : nullptr; }

private:
    std::vector<CNodoGeometria> geometrias_;
    CCielo cielo_;
    bool conCielo_ = false;
};
