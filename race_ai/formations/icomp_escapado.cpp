/*
 * Runs each breakaway rider through the rotation. The tuning keys are read into one shared block.
 * The group behaviour moves riders between states through tomarRelevo, relevar and alPaquete, and
 * each AI step reruns the state's step when a state change asks for it. The leader holds row
 * alturaBase and, after its drawn turn, hands over and falls back. A falling rider works sideways
 * and back until it is four rows behind the next puller, then rides in the relay on that rider's
 * wheel. Pack riders hold filaObjetivo in the leader's lane. Effort follows the state and is
 * scaled on flat roads.
 */
#include "race_ai/formations/icomp_escapado.h"

#include <cstdlib>

#include "core/formato.h"
#include "core/informe_error.h"
#include "race_ai/spine/aleatorio_ia.h"
#include "race_ai/riders/ciclista.h"
#include "race_ai/spine/estado_carrera.h"
#include "race_ai/commentary/fichero_mensajes.h"
#include "race_ai/formations/gcomp_escapados.h"
#include "race_ai/teams/reglas_rol.h"
#include "race_ai/road/grupo.h"
#include "race_ai/formations/icomp_peloton.h"

namespace {
constexpr int FILAS_DETRAS = 4;     // a relay rider rides this many rows behind the rider it follows
constexpr int CARRIL_CENTRO = 7;    // below it a falling rider steps out to the right
constexpr int MAX_REPETICIONES = 4; // a step restarts after a change of state, a few times at most

TAjustesICompEscapados& ajustes()
{
    static TAjustesICompEscapados a;
    return a;
}
} // namespace

const TAjustesICompEscapados& ajustesICompEscapados()
{
    return ajustes();
}

ICompEscapados::ICompEscapados(CCiclista* c, GCompEscapados* g) : IComp(c, g)
{
    const CInitFile* f = ficheroComportamientos();
    TAjustesICompEscapados& a = ajustes();
    // One static stamp for all breakaway constructions; ajustesPorLeer decides with it whether the
    // keys are read again.
    static std::uint64_t leido = 0;
    if (ajustesPorLeer(f, leido)) {
        leerAjuste(f, "es_prioridad_base", a.prioridadBase);
        leerAjuste(f, "es_prioridad_alta", a.prioridadAlta);
        leerAjuste(f, "es_t_lider_normal", a.tLiderNormal);
        leerAjuste(f, "es_t_lider_subida", a.tLiderSubida);
        leerAjuste(f, "es_mult_t_lider", a.multTLider);
        leerAjuste(f, "es_altura_base", a.alturaBase);
        leerAjuste(f, "es_probabilidad_meneo", a.probabilidadMeneo);
        leerAjuste(f, "es_esfuerzo_lider", a.esfuerzoLider);
        leerAjuste(f, "es_esfuerzo_relevando", a.esfuerzoRelevando);
        leerAjuste(f, "es_esfuerzo_paquete", a.esfuerzoPaquete);
    }
}

GCompEscapados* ICompEscapados::escapados() const
{
    return static_cast<GCompEscapados*>(comportamiento);
}

const char* ICompEscapados::nombreEstado(int e)
{
    static constexpr const char* kNombres[] = {"NONE", "LEADER", "RELAYING", "FALLING_BACK", "PACK"};
    // Out-of-range values give "?" instead of indexing past the table.
    return e >= NULO && e <= PAQUETE ? kNombres[e] : "?";
}

void ICompEscapados::reiniciar()
{
    estado = NULO;
    siguiente = nullptr;
    // A restart also clears sinRitmo and the ring link, so the rider re-enters the rotation from
    // scratch.
    sinRitmo = false;
}

int ICompEscapados::tomarRelevo()
{
    const TAjustesICompEscapados& a = ajustes();
    estado = LIDER;
    desde = tickComportamientos();
    // desde starts the clock that the LIDER step compares against desde + duracionTurno. The
    // length is the flat or climb base times a drawn factor.
    duracionTurno = duracionTurnoLider(ciclista, a.tLiderNormal, a.tLiderSubida, a.multTLider);
    return duracionTurno;
}

void ICompEscapados::relevar()
{
    // The commentary hears of a rider coming back from the pack into the relay, but not of a
    // leader handing over.
    if (estado == PAQUETE)
        avisar(STATE_CONTROL_GROUP_GET_TO);
    estado = RELEVANDO;
}

void ICompEscapados::alPaquete()
{
    // Only leaving the pulling part (leader or relay) is announced; a falling rider reaching the
    // pack is silent.
    if (estado == LIDER || estado == RELEVANDO)
        avisar(STATE_CONTROL_GROUP_LEFT);
    estado = PAQUETE;
}

void ICompEscapados::marcarDesde()
{
    desde = tickComportamientos();
}

void ICompEscapados::irAlPaquete()
{
    if (escapados())
        escapados()->irAlPaquete(this);
}

void ICompEscapados::unirseAlRelevo()
{
    if (escapados())
        escapados()->unirseAlRelevo(this);
}

const OrdenFisica* ICompEscapados::actualizar()
{
    GCompEscapados* g = escapados();
    if (!g || !ciclista)
        return nullptr;
    // The summit-finish selection runs first; while it returns true, no member proposes anything.
    if (g->seleccionarSubidaMeta())
        return nullptr;
    // With no leader, the riders are placed again before this rider steps, so the step below sees
    // fresh states.
    if (!g->getLider())
        g->colocar();
    // A step that changes state sets repetir, so the new state proposes in this same AI step. At
    // most four passes are made, after which nothing is proposed.
    for (int i = 0; i < MAX_REPETICIONES; ++i) {
        bool repetir = false;
        const OrdenFisica* o = paso(repetir);
        if (!repetir)
            return o;
    }
    return nullptr;
}

const OrdenFisica* ICompEscapados::paso(bool& repetir)
{
    GCompEscapados* g = escapados();
    const TAjustesICompEscapados& a = ajustes();
    const int carril = ciclista->carril, fila = ciclista->fila;
    switch (estado) {
    case NULO:
        g->colocar();
        // colocar may give this rider a state; the step reruns only if it did.
        repetir = estado != NULO;
        return nullptr;
    case LIDER: {
        g->disponerPaquete();
        // When the turn has run out and pasarTurno names a successor, this rider falls back behind
        // it and reruns in CAYENDO. With no successor it stays leader past its turn.
        if (tickComportamientos() >= desde + duracionTurno) {
            if (ICompEscapados* s = g->pasarTurno()) {
                siguiente = s;
                estado = CAYENDO;
                meneo.activo = false;
                repetir = true;
                return nullptr;
            }
        }
        // Row 0 is the front, so a larger fila is further back. For example, fila 12 with
        // alturaBase 10 moves forward.
        if (fila > a.alturaBase)
            return proponer(TipoMovimiento::MOVER_HACIA, a.prioridadAlta, ADELANTE);
        if (fila < a.alturaBase) {
            const int largo = ciclista->grupo ? ciclista->grupo->getLargo() : 0;
            // Ahead of alturaBase, a leader near the group's end retreats rather than moving back.
            // With largo 12, fila 7 gives 11 and moves back, while fila 8 gives 12 and retreats.
            if (fila + FILAS_DETRAS >= largo)
                return proponer(TipoMovimiento::RETRASAR, a.prioridadAlta);
            return proponer(TipoMovimiento::MOVER_HACIA, a.prioridadAlta, ATRAS);
        }
        if (!meneo.activo) {
            // A meneo starts without a move in the step that starts it.
            if (static_cast<float>(aleatorioIA().siguiente()) * ESCALA_ALEATORIO_IA < a.probabilidadMeneo)
                meneo.empezar(carril);
            return nullptr;
        }
        bool mover = false;
        // The result of paso is not needed: when the meneo ends, activo is already false, so a
        // later step can draw a new one.
        meneo.paso(carril, tramoRecto(ciclista), mover);
        return mover ? proponer(TipoMovimiento::MOVER, a.prioridadBase, meneo.direccion) : nullptr;
    }
    case RELEVANDO: {
        if (!siguiente || !siguiente->ciclista)
            return nullptr;
        const CCiclista* x = siguiente->ciclista;
        return proponer(TipoMovimiento::SEGUIR_A, a.prioridadAlta, x->carril, x->fila + FILAS_DETRAS, 0);
    }
    case CAYENDO: {
        if (!siguiente || !siguiente->ciclista)
            return nullptr;
        // Once this rider is four rows behind the next puller it joins the relay and reruns. For
        // example, the next puller at fila 10 and this rider at fila 14 switches.
        if (fila >= siguiente->ciclista->fila + FILAS_DETRAS) {
            estado = RELEVANDO;
            repetir = true;
            return nullptr;
        }
        const ICompEscapados* l = g->getLider();
        const int carrilLider = l && l->ciclista ? l->ciclista->carril : carril;
        // One lane off the leader it simply drops back. Further off, it proposes a list of
        // directions heading toward the leader's lane and backwards.
        if (carrilLider != carril) {
            if (std::abs(carrilLider - carril) == 1)
                return proponer(TipoMovimiento::MOVER_HACIA, a.prioridadBase, ATRAS);
            if (carril < carrilLider)
                return proponer(TipoMovimiento::MOVER_LISTA, a.prioridadBase, ATRAS_DERECHA, DERECHA, ATRAS);
            return proponer(TipoMovimiento::MOVER_LISTA, a.prioridadBase, ATRAS_IZQUIERDA, IZQUIERDA, ATRAS);
        }
        // In the leader's own lane it steps out at high priority, to the right below carril 7 and
        // to the left otherwise.
        if (carril < CARRIL_CENTRO)
            return proponer(TipoMovimiento::MOVER_LISTA, a.prioridadAlta, ATRAS_DERECHA, DERECHA, ATRAS);
        return proponer(TipoMovimiento::MOVER_LISTA, a.prioridadAlta, ATRAS_IZQUIERDA, IZQUIERDA, ATRAS);
    }
    case PAQUETE: {
        // There is a one-row tolerance around filaObjetivo. With target 15, rows 14 to 16 follow
        // the leader's lane at the target row.
        if (fila > filaObjetivo + 1)
            return proponer(TipoMovimiento::MOVER_HACIA, a.prioridadAlta, ADELANTE);
        if (fila < filaObjetivo - 1)
            return proponer(TipoMovimiento::MOVER_HACIA, a.prioridadAlta, ATRAS);
        const ICompEscapados* l = g->getLider();
        const int carrilLider = l && l->ciclista ? l->ciclista->carril : carril;
        return proponer(TipoMovimiento::SEGUIR_A, a.prioridadBase, carrilLider, filaObjetivo, 0);
    }
    default:
        reportarError(ERROR_ESTADO);
        return nullptr;
    }
}

float ICompEscapados::getEsfuerzo(bool /*empinado*/) const
{
    const TAjustesICompEscapados& a = ajustes();
    const float relevo = ajustesEscapados().relevoLlano;
    // The breakaway's relevoLlano scales every non-null state's effort, but only when it differs
    // from 1 and the road counts as flat.
    const float reparto =
        relevo != 1.0f && reglas_rol::carreteraLlana(CEstadoCarrera::getInstanciaActual()) ? relevo : 1.0f;
    switch (estado) {
    case NULO:
        return 1.0f;
    case LIDER:
        return a.esfuerzoLider * reparto;
    case RELEVANDO:
        return a.esfuerzoRelevando * reparto;
    case CAYENDO:
    case PAQUETE:
        return a.esfuerzoPaquete * reparto;
    default:
        reportarError(ERROR_ESTADO);
        return 0.0f;
    }
}

void ICompEscapados::volcar(std::string& texto) const
{
    anadirFormato(texto, "ICOMP BREAKAWAY: IDX %d STD %s ROW %d FOLLOW %d\n", ciclista ? ciclista->numero : -1,
        nombreEstado(estado), ciclista ? ciclista->fila : -1,
        siguiente && siguiente->ciclista ? siguiente->ciclista->numero : -1);
    // Only the leader prints the second line, with its turn start and its meneo.
    if (estado == LIDER)
        anadirFormato(texto, "LEADER SINCE %d WEAVING %d DIRECTION %s\n", desde, meneo.activo ? 1 : 0,
            meneo.activo ? nombreDireccion(meneo.direccion) : "NONE");
}
