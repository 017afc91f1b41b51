#pragma once
// Following a rider through the group until near enough to it; it ends when the target rides in another group.
#include "race_ai/decisions/accion.h"

class CAccionSeguir final : public CAccion {
public:
    // `distancia` is a squared grid distance in cells.
    CAccionSeguir(CCiclista* c, CCiclista* objetivo, int distancia);

    void tick() override;
    void terminar() override;
    // "ACCION SEGUIR: A %d DISTANCIA %f"
    void toString(std::string& texto) const override;

    CCiclista* getObjetivo() const { return objetivo_; }

private:
    void acabar();

    CCiclista* objetivo_; // riders live for the whole race
    int distancia_;
};
