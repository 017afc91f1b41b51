#pragma once
// RETIRARSE: riders who abandon pull over to an edge of the road and wait there to be taken out of the race.
#include "race_ai/formations/gcomp.h"
#include "race_ai/formations/icomp.h"

class GCompRetirarse : public GComp {
public:
    GCompRetirarse(int id, CGrupo* grupo) : GComp(id, CP_RETIRARSE, grupo) {}
    std::unique_ptr<IComp> crearMiembro(CCiclista* c) override;
    // "GComp Retirarse"
    void volcar(std::string& texto) const override;
};

class ICompRetirarse : public IComp {
public:
    static constexpr int PRIORIDAD = 5;
    static constexpr float ESFUERZO = 0.8f;

    ICompRetirarse(CCiclista* c, GComp* g) : IComp(c, g) {}
    const OrdenFisica* actualizar() override;
    float getEsfuerzo(bool /*empinado*/) const override { return ESFUERZO; }
    // "IComp Retirarse: colocado %d"
    void volcar(std::string& texto) const override;

    bool colocado = false; // at an edge carril
};
