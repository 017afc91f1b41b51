/*
 * Keeps the helpers that every per-rider behaviour shares. It fills and returns the one reusable
 * movement proposal, and it posts commentary messages about the rider. It also runs the lateral
 * drift (meneo), which heads away from the nearer edge and stops at the far edge or when a random
 * draw ends it.
 */
#include "race_ai/formations/icomp.h"

#include "race_ai/spine/aleatorio_ia.h"
#include "race_ai/riders/ciclista.h"
#include "race_ai/spine/estado_carrera.h"
#include "race_ai/commentary/mensajeria.h"

namespace {
constexpr int CARRIL_CENTRO_DERECHA = 7; // carriles below it are nearer the left edge
constexpr int CARRIL_BORDE_IZQUIERDO = 2;
constexpr int CARRIL_BORDE_DERECHO = 12;
constexpr int FIN_MENEO_MODULO = 5; // a draw divisible by it ends the meneo
} // namespace

// Each call overwrites the single `orden` member, so a pointer returned by an earlier call now
// reads this newest proposal.
const OrdenFisica* IComp::proponer(TipoMovimiento tipo, int prioridad, int a, int b, int c)
{
    orden.tipo = tipo;
    orden.prioridad = prioridad;
    orden.a = a;
    orden.b = b;
    orden.c = c;
    return &orden;
}

void IComp::avisar(int mensaje) const
{
    const CEstadoCarrera* e = CEstadoCarrera::getInstanciaActual();
    if (CMensajeria* m = e && ciclista ? e->getMensajeria() : nullptr)
        m->publicar(mensaje, ciclista->numero);
}

Direccion TMeneo::direccionLejosDelBorde(int carril)
{
    return carril < CARRIL_CENTRO_DERECHA ? DERECHA : IZQUIERDA;
}

void TMeneo::empezar(int carril)
{
    activo = true;
    direccion = direccionLejosDelBorde(carril);
}

bool TMeneo::paso(int carril, bool recto, bool& moverAhora)
{
    moverAhora = false;
    if (!activo)
        return false;
    if (!recto)
        return true;
    // Heading left, the meneo ends below carril 2; heading right, it ends at carril 12 or beyond.
    // For example, one started at carril 3 heads right and moves on each straight step until
    // carril 12, unless a draw divisible by 5 stops it first.
    const bool enBorde = direccion == IZQUIERDA ? carril < CARRIL_BORDE_IZQUIERDO : carril >= CARRIL_BORDE_DERECHO;
    if (enBorde || aleatorioIA().siguiente() % FIN_MENEO_MODULO == 0) {
        activo = false;
        return false;
    }
    moverAhora = true;
    return true;
}
