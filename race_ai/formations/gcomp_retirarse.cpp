/*
 * Each abandoning rider gets an ICompRetirarse member, which every update proposes a sideways move
 * towards the nearer road edge until the rider reaches the first or last carril, then marks itself
 * placed and proposes nothing more.
 */
#include "race_ai/formations/gcomp_retirarse.h"

#include "core/formato.h"
#include "race_ai/riders/ciclista.h"

namespace {
constexpr int CARRIL_IZQUIERDO = 0;
constexpr int CARRIL_DERECHO = NUM_CARRILES - 1;
constexpr int CARRIL_MITAD_DERECHA = 7; // from here the right edge is the nearer one
} // namespace

std::unique_ptr<IComp> GCompRetirarse::crearMiembro(CCiclista* c)
{
    return std::make_unique<ICompRetirarse>(c, this);
}

void GCompRetirarse::volcar(std::string& texto) const
{
    texto += "GComp Retire";
}

const OrdenFisica* ICompRetirarse::actualizar()
{
    if (!ciclista)
        return nullptr;
    const int carril = ciclista->carril;
    // Once at an edge the member proposes no move and reports itself placed in its dump.
    if (carril == CARRIL_IZQUIERDO || carril == CARRIL_DERECHO) {
        colocado = true;
        return nullptr;
    }
    // Carril 6 heads left and carril 7 heads right, since CARRIL_MITAD_DERECHA splits the lanes
    // there.
    return proponer(TipoMovimiento::MOVER_HACIA, PRIORIDAD, carril < CARRIL_MITAD_DERECHA ? IZQUIERDA : DERECHA);
}

void ICompRetirarse::volcar(std::string& texto) const
{
    anadirFormato(texto, "IComp Retire: placed %d", colocado ? 1 : 0);
}
