/*
 * Follows a rider inside the same group. Each tick ends the action when the target is missing or
 * rides in another group, succeeds when within the squared distance, and otherwise either mirrors
 * the target's peloton place when both share one group behaviour or puts the rider into SEGUIR_A
 * behind the target. acabar is the single exit for tick and terminar.
 */
#include "race_ai/decisions/accion_seguir.h"

#include "core/formato.h"
#include "race_ai/riders/ciclista.h"
#include "race_ai/formations/gcomp.h"
#include "race_ai/decisions/maniobras.h"

CAccionSeguir::CAccionSeguir(CCiclista* c, CCiclista* objetivo, int distancia)
    : CAccion(c), objetivo_(objetivo), distancia_(distancia)
{
}

// Leaves the behaviour only when it is SEGUIR_A, so a rider mirroring inside the peloton stays
// where he is; exito is left as it was.
void CAccionSeguir::acabar()
{
    if (tipoComportamiento(ciclista) == CP_SEGUIR_A)
        volverAPeloton(ciclista);
    finalizada = true;
}

void CAccionSeguir::tick()
{
    if (finalizada)
        return;
    // No target or no group ends the action without success.
    if (!objetivo_ || !ciclista->grupo || objetivo_->grupo != ciclista->grupo) {
        acabar();
        return;
    }
    // The limit is squared: distancia_ 9 succeeds within 3 cells.
    if (distanciaCuadrada(ciclista, objetivo_) <= distancia_) {
        exito = true;
        acabar();
        return;
    }
    const IComp* propio = ciclista->cerebro.getComportamiento();
    const IComp* suyo = objetivo_->cerebro.getComportamiento();
    const int tipo = tipoComportamiento(ciclista);
    // Both ride the same group behaviour object; outside a peloton there is nothing more to do.
    if (propio && suyo && propio->comportamiento && propio->comportamiento == suyo->comportamiento) {
        if (tipo != CP_PELOTON)
            return;
        // In a peloton the rider mirrors the target's place.
        const int estado = estadoIndividual(ciclista);
        switch (estadoIndividual(objetivo_)) {
        case PL_CUERPO:
            dejarDeColaborar(ciclista);
            break;
        case PL_COLA:
            retrasarEnPeloton(ciclista);
            break;
        case PL_LIDER:
        case PL_CABEZA:
            if (estado == PL_COLA)
                dejarDeColaborar(ciclista);
            else if (estado != PL_LIDER && estado != PL_CABEZA)
                colaborar(ciclista);
            break;
        default:
            break;
        }
        return;
    }
    // Set only on entering SEGUIR_A, so seguirA runs once per entry.
    if (tipo != CP_SEGUIR_A) {
        ponerEnComportamiento(ciclista, CP_SEGUIR_A);
        seguirA(ciclista, objetivo_);
    }
}

void CAccionSeguir::terminar()
{
    acabar();
}

void CAccionSeguir::toString(std::string& texto) const
{
    anadirFormato(texto, "ACTION FOLLOW: RIDER %d DISTANCE %f", objetivo_ ? objetivo_->numero : -1,
        static_cast<double>(distancia_));
}
