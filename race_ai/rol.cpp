/*
 * Builds a rider's role object from a numeric code, giving each one a random starting countdown.
 */
#include "race_ai/rol.h"

#include "race_ai/aleatorio_ia.h"

// Each constructor call takes one draw from the shared AI state, so creating roles shifts every
// later caller's draws.
CRol::CRol(CCiclista* c, RolCiclista cod) : ciclista(c), codigo(cod), cuenta(aleatorioIA().siguiente() % 10)
{
}

std::unique_ptr<CRol> crearRol(CCiclista* c, int codigo)
{
    // Codes outside the range return here, before any draw is taken.
    if (codigo < 0 || codigo >= NUM_ROLES_CICLISTA)
        return nullptr;
    return std::make_unique<CRol>(c, static_cast<RolCiclista>(codigo));
}
