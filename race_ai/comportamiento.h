#pragma once
// Group behaviours (GComp) and the individual behaviours (IComp) they make for their member riders.
#include <memory>
#include <vector>

#include "race_ai/orden_fisica.h"

class CCiclista;
class GComp;
class CGrupo;

enum TipoComportamiento : int {
    CP_NULO = 0,
    CP_SEGUIR_A = 1,
    CP_PELOTON = 2,
    CP_SPRINT = 3,
    CP_ATACAR = 4,
    CP_ESCAPADOS = 5,
    CP_RETRASARSE = 6,
    CP_BAJADA = 7,
    CP_CORTE = 8,
    CP_CONTRARRELOJ = 9,
    CP_RETIRARSE = 10,
};

// The per-rider half of a group behaviour. The brain asks it for a proposal every tick; the physical state asks it
// how hard the rider rides (1.0 = normal; "empinado" on climbs of 4 % or more).
class IComp {
public:
    explicit IComp(CCiclista* c, GComp* g = nullptr) : ciclista(c), comportamiento(g) {}
    virtual ~IComp() = default;
    // The behaviour's own order, or null when it proposes nothing this tick.
    virtual const OrdenFisica* actualizar() { return nullptr; }
    virtual void reiniciar() {}
    virtual float getEsfuerzo(bool /*empinado*/) const { return 1.0f; }

    CCiclista* ciclista;
    GComp* comportamiento;
    int estado = 0; // state of the kind's state machine
    OrdenFisica orden;
};

class GComp {
public:
    GComp(int id, int tipo, CGrupo* grupo) : id(id), tipo(tipo), grupo(grupo) {}
    virtual ~GComp() = default;
    void agregarMiembro(CCiclista* c) { miembros.push_back(std::make_unique<IComp>(c, this)); }

    int id;
    int tipo;
    CGrupo* grupo;
    std::vector<std::unique_ptr<IComp>> miembros;
};
