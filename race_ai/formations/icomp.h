#pragma once
// The per-rider half of a group behaviour: the group behaviour builds one for each member rider. The brain asks it
// for a movement proposal every AI step; the physical state asks it how hard the rider rides. It only proposes.
#include <string>

#include "race_ai/spine/memoria_ia.h"
#include "race_ai/riders/orden_fisica.h"

class CCiclista;
class GComp;

class IComp {
public:
    RODALIA_OBJETO_IA
    // The orden starts all zero; kinds set their initial state and read their tuning in their own constructor.
    explicit IComp(CCiclista* c, GComp* g = nullptr) : ciclista(c), comportamiento(g) {}
    virtual ~IComp() = default;
    IComp(const IComp&) = delete;
    IComp& operator=(const IComp&) = delete;

    // The state machine step: the address of `orden`, filled in this call, or null when nothing is proposed (then
    // `orden` keeps what it held). The base, the null behaviour, proposes nothing.
    virtual const OrdenFisica* actualizar() { return nullptr; }
    // The group behaviour's notice that the member must start over.
    virtual void reiniciar() {}
    // Effort factor under this behaviour (1.0 = normal); "empinado" on climbs of 4 % or more.
    virtual float getEsfuerzo(bool /*empinado*/) const { return 1.0f; }
    // Appends a one-line debug description; the null behaviour writes nothing.
    virtual void volcar(std::string& /*texto*/) const {}

    CCiclista* ciclista;
    GComp* comportamiento;
    OrdenFisica orden;
    int estado = 0; // state of the kind's state machine; 0 is the null state of every kind
    // Where the member stood in its group behaviour's list when it joined or the list was last compacted: a hint
    // checked before use, so that taking it out does not search the list.
    int posicionMiembro = -1;

protected:
    // Fills `orden` and returns it.
    const OrdenFisica* proponer(TipoMovimiento tipo, int prioridad, int a = 0, int b = 0, int c = 0);
    // Posts a commentary message about the rider (and its group) when the race has a commentary.
    void avisar(int mensaje) const;
};

// Lateral drift of a rider holding its place ("meneo"), shared by the breakaway and peloton riders.
struct TMeneo {
    bool activo = false;
    Direccion direccion = DERECHA;

    // Away from the nearer edge: carril below 7 drifts right.
    static Direccion direccionLejosDelBorde(int carril);
    void empezar(int carril);
    // One step: false when the meneo has ended (edge reached or the 1-in-5 draw), true when it goes on; on a bend
    // nothing is drawn and it goes on without moving (`moverAhora` false).
    bool paso(int carril, bool recto, bool& moverAhora);
};
