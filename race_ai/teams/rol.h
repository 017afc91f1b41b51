#pragma once
// A rider's role: a table of rules, each a predicate with a priority. Every tenth brain tick the rule engine looks
// at two rules in turn; a rule that holds and outranks the rule in force writes its order into the order being
// built, and the rule in force is dropped (order back to NINGUNA) once it stops holding. Some rules only adjust
// the target effort or post orders to the rider's own brain, and never hold.
#include <memory>

#include "race_ai/teams/roles.h"

class CCiclista;
class CEstadoCarrera;
struct CORDEN;

struct TReglaRol {
    // True when the rule holds; may write the order, change the target effort or post orders. The race state is
    // null outside a race.
    using Predicado = bool (*)(CEstadoCarrera* estado, CCiclista& ciclista, CORDEN& orden);
    Predicado predicado;
    int prioridad;
    const char* descripcion;
};

class CRol {
public:
    // Draws the countdown's start (0-9) so that riders evaluate on different ticks. No table: the role never
    // changes the order (R_NULO).
    CRol(CCiclista* c, RolCiclista codigo, const TReglaRol* reglas = nullptr, int numReglas = 0);
    virtual ~CRol() = default;
    virtual void gancho() {}
    virtual void postEvaluar(CORDEN& /*orden*/) {}
    // Looks at up to n rules (never more than the table's size - 1) against the order being built, then checks
    // the rule in force again.
    void evaluar(CORDEN& orden, int n);

    int numReglas() const { return numReglas_; }
    const TReglaRol& regla(int i) const { return reglas_[i]; }
    int getCursor() const { return cursor_; }
    // Index of the rule in force, -1 when none; its priority, 0 when none.
    int getVigente() const { return vigente_; }
    int getPrioridadVigente() const { return prioridadVigente_; }

    CCiclista* ciclista;
    RolCiclista codigo;
    bool retenido = false; // while set the rules are not looked at
    int cuenta = 0;

private:
    const TReglaRol* reglas_;
    int numReglas_;
    int cursor_ = 0;
    int vigente_ = -1;
    int prioridadVigente_ = 0;
};

// The role for a code 0-6 with its rule table; null for any other.
std::unique_ptr<CRol> crearRol(CCiclista* c, int codigo);
