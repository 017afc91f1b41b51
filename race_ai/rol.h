#pragma once
// A rider's role object: its rule engine looks at two rules every tenth brain tick. The rule tables come later;
// every role here has an empty table, like R_NULO.
#include <memory>

#include "race_ai/roles.h"

class CCiclista;
struct CORDEN;

class CRol {
public:
    // Draws the countdown's start (0-9) so that riders evaluate on different ticks.
    CRol(CCiclista* c, RolCiclista codigo);
    virtual ~CRol() = default;
    virtual void gancho() {}
    virtual void postEvaluar(CORDEN& /*orden*/) {}
    // Looks at n rules against the order being built.
    virtual void evaluar(CORDEN& /*orden*/, int /*n*/) {}

    CCiclista* ciclista;
    RolCiclista codigo;
    bool retenido = false;
    int cuenta = 0;
};

// The role for a code 0-6; null for any other.
std::unique_ptr<CRol> crearRol(CCiclista* c, int codigo);
