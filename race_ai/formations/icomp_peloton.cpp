/*
 * Runs each peloton rider. Free helpers give the group's slope, whether the rider's segment is
 * straight, and a drawn leader turn length. The group behaviour assigns states and a line
 * (puesto), from which setPuesto derives a jittered target row. Each step the leader holds row
 * alturaBase and weaves, or rotates out when its turn ends. Head, body and tail riders choose
 * between a lateral move toward the leader's lane and a longitudinal move toward their target row.
 * Effort depends on the state, the line and a wheel-shelter factor built from speed and slope.
 */
#include "race_ai/formations/icomp_peloton.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/formato.h"
#include "core/informe_error.h"
#include "race_ai/spine/aleatorio_ia.h"
#include "race_ai/riders/ciclista.h"
#include "race_ai/spine/estado_carrera.h"
#include "race_ai/commentary/fichero_mensajes.h"
#include "race_ai/formations/gcomp_peloton.h"
#include "race_ai/road/grupo.h"
#include "race_ai/spine/tabla_recorrido.h"
#include "race_ai/teams/reglas_rol.h"

namespace {
constexpr float PENDIENTE_TURNO_MIN = -8.0f; // sections from -8 to 0 give the normal leader turn
constexpr int FILAS_RETRASAR = 5;            // a rider this near the grid's end drops behind rather than making room
constexpr float KMH_ABRIGO_BASE = 40.0f;     // the speed the effort factors stand for
constexpr float KMH_ABRIGO_TRAMO = 10.0f;    // the extra shelter is all there this much faster
constexpr float PENDIENTE_ABRIGO_RAPIDO = 2.0f; // percent either way: beyond it the speed is the road's, not the wheels'

TAjustesICompPeloton& ajustes()
{
    static TAjustesICompPeloton a;
    return a;
}

float uniforme()
{
    return static_cast<float>(aleatorioIA().siguiente()) * ESCALA_ALEATORIO_IA;
}
} // namespace

const TAjustesICompPeloton& ajustesICompPeloton()
{
    return ajustes();
}

float pendienteGrupo(const CCiclista* c)
{
    // Without a rider or group the slope counts as 0, which is the flat case for turn lengths and
    // shelter.
    return c && c->grupo ? c->grupo->pendiente() : 0.0f;
}

bool tramoRecto(const CCiclista* c)
{
    const CEstadoCarrera* e = CEstadoCarrera::getInstanciaActual();
    // A missing rider, race or invalid segment counts as straight, so the meneo then keeps moving.
    if (!c || !e || !e->getTabla().valido(c->gpos.segmento))
        return true;
    return e->getTabla().tramo(c->gpos.segmento).giro == 0.0f;
}

int duracionTurnoLider(const CCiclista* c, int tNormal, int tSubida, float mult)
{
    const float p = pendienteGrupo(c);
    // Slopes from -8 to 0 inclusive use tNormal; anything steeper downhill, or any climb, uses
    // tSubida.
    const int t = p >= PENDIENTE_TURNO_MIN && p <= 0.0f ? tNormal : tSubida;
    // The base is scaled by a factor of 1 + draw × (mult - 1). With mult 2 and a draw of 0.5, 200
    // becomes 1.5 × 200 = 300 ticks.
    return static_cast<int>((uniforme() * (mult - 1.0f) + 1.0f) * static_cast<float>(t));
}

ICompPeloton::ICompPeloton(CCiclista* c, GCompPeloton* g) : IComp(c, g)
{
    const CInitFile* f = ficheroComportamientos();
    TAjustesICompPeloton& a = ajustes();
    // Shared stamp for all peloton constructions; the keys are read only when ajustesPorLeer
    // allows.
    static std::uint64_t leido = 0;
    if (ajustesPorLeer(f, leido)) {
        leerAjuste(f, "pl_espaciamiento", a.espaciamiento);
        leerAjuste(f, "pl_variacion", a.variacion);
        leerAjuste(f, "pl_t_lider_normal", a.tLiderNormal);
        leerAjuste(f, "pl_t_lider_subida", a.tLiderSubida);
        leerAjuste(f, "pl_mult_t_lider", a.multTLider);
        leerAjuste(f, "pl_prioridad_base", a.prioridadBase);
        leerAjuste(f, "pl_prioridad_maxima", a.prioridadMaxima);
        leerAjuste(f, "pl_impo_lat", a.impoLat);
        leerAjuste(f, "pl_impo_lon", a.impoLon);
        leerAjuste(f, "pl_probabilidad_meneo", a.probabilidadMeneo);
        leerAjuste(f, "pl_probabilidad_meneo_lider", a.probabilidadMeneoLider);
        leerAjuste(f, "pl_tendencia_derecha", a.tendenciaDerecha);
        leerAjuste(f, "pl_esfuerzo_normal", a.esfuerzoNormal);
        leerAjuste(f, "pl_esfuerzo_cola", a.esfuerzoCola);
        leerAjuste(f, "pl_esfuerzo_cabeza", a.esfuerzoCabeza);
        leerAjuste(f, "pl_esfuerzo_lider", a.esfuerzoLider);
        leerAjuste(f, "pl_esfuerzo_x_altura", a.esfuerzoXAltura);
        leerAjuste(f, "pl_abrigo_rapido", a.abrigoRapido);
        leerAjuste(f, "pl_abrigo_llano", a.abrigoLlano);
    }
}

GCompPeloton* ICompPeloton::peloton() const
{
    return static_cast<GCompPeloton*>(comportamiento);
}

bool ICompPeloton::enRecta() const
{
    return tramoRecto(ciclista);
}

const char* ICompPeloton::nombreEstado(int e)
{
    static constexpr const char* kNombres[] = {"NONE", "LEADER", "HEAD", "BODY", "TAIL"};
    // Out-of-range values give NOMBRE_ESTADO_INCORRECTO instead of indexing past the table.
    return e >= NULO && e <= COLA ? kNombres[e] : NOMBRE_ESTADO_INCORRECTO;
}

void ICompPeloton::hacerLider()
{
    // Only moving up from body or tail is announced; a head rider becoming leader is silent.
    if (estado == CUERPO || estado == COLA)
        avisar(STATE_CONTROL_GROUP_GET_TO);
    const TAjustesICompPeloton& a = ajustes();
    estado = LIDER;
    desde = tickComportamientos();
    duracionTurno = duracionTurnoLider(ciclista, a.tLiderNormal, a.tLiderSubida, a.multTLider);
    // A new leader starts with no pending shift and no meneo, so its first steps hold alturaBase.
    desplazar = 0;
    meneo.activo = false;
}

void ICompPeloton::aCabeza()
{
    if (estado == CUERPO || estado == COLA)
        avisar(STATE_CONTROL_GROUP_GET_TO);
    estado = CABEZA;
    desplazar = 0;
}

void ICompPeloton::aCuerpo()
{
    if (estado == LIDER || estado == CABEZA)
        avisar(STATE_CONTROL_GROUP_LEFT);
    estado = CUERPO;
    desplazar = 0;
}

void ICompPeloton::aCola()
{
    if (estado == LIDER || estado == CABEZA)
        avisar(STATE_CONTROL_GROUP_LEFT);
    estado = COLA;
    desplazar = 0;
}

void ICompPeloton::setPuesto(int linea)
{
    const TAjustesICompPeloton& a = ajustes();
    // The row is redrawn only when the line changes, so repeated calls with the same line keep the
    // target. desplazar is cleared either way.
    if (linea != puesto) {
        puesto = linea;
        const int variacion = std::max(0, a.variacion);
        const int azar = static_cast<int>(aleatorioIA().siguiente() % (variacion + 1));
        filaObjetivo = linea * a.espaciamiento + azar - variacion / 2 + ajustesPeloton().alturaBase;
        if (estado == CUERPO)
            reduccion = std::min(static_cast<float>(linea) * a.esfuerzoXAltura, a.esfuerzoNormal - a.esfuerzoCola);
    }
    desplazar = 0;
}

void ICompPeloton::marcarDesde()
{
    desde = tickComportamientos();
}

void ICompPeloton::desplazarAtras()
{
    if (estado != CUERPO || puesto < 2)
        return;
    desplazar = -8 - static_cast<int>(aleatorioIA().siguiente() % 8);
    desplazarPuesto = puesto - 2;
}

void ICompPeloton::desplazarAdelante()
{
    if (estado != CUERPO)
        return;
    // Forward shifts are fixed, 16 and two lines on, with no draw.
    desplazar = 16;
    desplazarPuesto = puesto + 2;
}

void ICompPeloton::pedirCabeza()
{
    if (estado == CUERPO && peloton())
        peloton()->pedirCabeza(this);
}

void ICompPeloton::dejarCabeza()
{
    // Any state with a place at the front (leader, head or tail) can ask to leave; body and null
    // riders cannot.
    if (estado != CUERPO && estado != NULO && peloton())
        peloton()->dejarCabeza(this);
}

void ICompPeloton::irACola()
{
    if (estado == CUERPO && peloton())
        peloton()->irACola(this);
}

const OrdenFisica* ICompPeloton::pasoLateral(const CCiclista* lider)
{
    // In the leader's lane there is no lateral move, and the caller's step proposes nothing.
    if (lider->carril == ciclista->carril)
        return nullptr;
    const int base = ajustes().prioridadBase;
    // A lower lane number on the leader means moving left, with diagonal fallbacks listed after
    // the sideways move.
    if (lider->carril < ciclista->carril)
        return proponer(TipoMovimiento::MOVER_LISTA, base, IZQUIERDA, ATRAS_IZQUIERDA, ADELANTE_IZQUIERDA);
    return proponer(TipoMovimiento::MOVER_LISTA, base, DERECHA, ATRAS_DERECHA, ADELANTE_DERECHA);
}

const OrdenFisica* ICompPeloton::pasoLongitudinal()
{
    const int fila = ciclista->fila;
    if (fila == filaObjetivo)
        return nullptr;
    const TAjustesICompPeloton& a = ajustes();
    const int q =
        std::clamp(static_cast<int>(static_cast<float>(std::abs(filaObjetivo - fila)) * a.impoLon) + a.prioridadBase, 0,
            a.prioridadMaxima);
    if (filaObjetivo < fila)
        return proponer(TipoMovimiento::ABRIR_PASO, q, ADELANTE);
    const int largo = ciclista->grupo ? ciclista->grupo->getLargo() : 0;
    // When the target lies at or past the group's end and the rider is within five rows of it, the
    // rider drops behind the group. For example, largo 30, target 32 and fila 26 retreats.
    if (filaObjetivo >= largo && fila + FILAS_RETRASAR >= largo)
        return proponer(TipoMovimiento::RETRASAR, q);
    return proponer(TipoMovimiento::ABRIR_PASO, q, ATRAS);
}

const OrdenFisica* ICompPeloton::meneoLider()
{
    const TAjustesICompPeloton& a = ajustes();
    if (meneo.activo) {
        bool mover = false;
        meneo.paso(ciclista->carril, enRecta(), mover);
        return mover ? proponer(TipoMovimiento::MOVER, a.prioridadBase, meneo.direccion) : nullptr;
    }
    // When no meneo starts, a positive tendenciaDerecha n gives a one-in-n nudge to the right;
    // zero or negative never nudges.
    if (uniforme() >= a.probabilidadMeneoLider) {
        const unsigned d = aleatorioIA().siguiente();
        if (a.tendenciaDerecha > 0 && d % static_cast<unsigned>(a.tendenciaDerecha) == 0)
            return proponer(TipoMovimiento::MOVER, a.prioridadBase, DERECHA);
        return nullptr;
    }
    // Unlike the breakaway leader, a peloton leader moves in the same step that starts its meneo.
    meneo.empezar(ciclista->carril);
    return proponer(TipoMovimiento::MOVER, a.prioridadBase, meneo.direccion);
}

const OrdenFisica* ICompPeloton::actualizar()
{
    GCompPeloton* g = peloton();
    if (!g || !ciclista)
        return nullptr;
    const TAjustesICompPeloton& a = ajustes();
    const ICompPeloton* l = g->getLider();
    // With no leader, the rider stands in for it, so dc is 0 and lateral moves propose nothing.
    const CCiclista* lider = l && l->ciclista ? l->ciclista : ciclista;
    const int dc = std::abs(ciclista->carril - lider->carril);
    const int df = std::abs(ciclista->fila - filaObjetivo);
    switch (estado) {
    case NULO:
        // A null rider only triggers a rotation when the peloton has no leader; it never proposes.
        if (!l)
            g->rotarCabeza();
        return nullptr;
    case LIDER: {
        // recalcular may take the lead away from this rider, so the state is checked again before
        // proposing.
        g->recalcular();
        if (estado != LIDER)
            return nullptr;
        if (desde + duracionTurno < tickComportamientos()) {
            g->rotarCabeza();
            return nullptr;
        }
        const int alturaBase = ajustesPeloton().alturaBase;
        // d < 0 means the leader is ahead of alturaBase and must fall back; d > 0 means it must
        // advance.
        const int d = ciclista->fila - alturaBase;
        if (d == 0)
            return meneoLider();
        // The upper bound is max(base, maximum) so the clamp bounds stay ordered even if
        // prioridadMaxima is set below prioridadBase.
        const int q = std::clamp(static_cast<int>(static_cast<float>(std::abs(d)) * a.impoLon) + a.prioridadBase,
            a.prioridadBase, std::max(a.prioridadBase, a.prioridadMaxima));
        return proponer(d < 0 ? TipoMovimiento::RETROCEDER : TipoMovimiento::AVANZAR, q);
    }
    case CABEZA: {
        if (df == 0)
            return pasoLateral(lider);
        if (dc == 0)
            return pasoLongitudinal();
        aleatorioIA().siguiente();
        const unsigned r = aleatorioIA().siguiente();
        // One draw taken modulo both gaps makes the larger gap more likely to win. With dc 1 the
        // left side is always 0, so with df 3 the move is longitudinal unless r % 3 is 0.
        return r % static_cast<unsigned>(dc) < r % static_cast<unsigned>(df) ? pasoLongitudinal() : pasoLateral(lider);
    }
    case CUERPO: {
        // A body rider occasionally redraws its target row within its line's band, using the same
        // formula as setPuesto.
        if (uniforme() < a.probabilidadMeneo) {
            const int variacion = std::max(0, a.variacion);
            filaObjetivo = puesto * a.espaciamiento - variacion / 2 + ajustesPeloton().alturaBase +
                           static_cast<int>(aleatorioIA().siguiente() % (variacion + 1));
        }
        // The row gap is taken again after the redraw, while dc is still the lane gap from the
        // start of the step.
        const int dfNueva = std::abs(ciclista->fila - filaObjetivo);
        if (dfNueva == 0)
            return pasoLateral(lider);
        if (dc == 0)
            return pasoLongitudinal();
        const unsigned x = aleatorioIA().siguiente() % static_cast<unsigned>(dc);
        const unsigned y = aleatorioIA().siguiente() % static_cast<unsigned>(dfNueva);
        // Ties go lateral, so dfNueva 1 (draw 0) never chooses the longitudinal move.
        return y > x ? pasoLongitudinal() : pasoLateral(lider);
    }
    case COLA:
        // Tail riders fix their row first and only then move toward the leader's lane.
        return df == 0 ? pasoLateral(lider) : pasoLongitudinal();
    default:
        reportarError(ERROR_ESTADO);
        return nullptr;
    }
}

float ICompPeloton::getEsfuerzo(bool empinado) const
{
    const TAjustesICompPeloton& a = ajustes();
    switch (estado) {
    case NULO:
        return a.esfuerzoNormal;
    case LIDER:
        return a.esfuerzoLider;
    case CABEZA:
        return a.esfuerzoCabeza;
    case CUERPO:
        // On steep climbs, body and tail riders work like the head; elsewhere they get the line
        // reduction and the wheel shelter.
        return empinado ? a.esfuerzoCabeza : (a.esfuerzoNormal - reduccion) * abrigoRuedas();
    case COLA:
        return empinado ? a.esfuerzoCabeza : a.esfuerzoCola * abrigoRuedas();
    default:
        reportarError(ERROR_ESTADO);
        return 1.0f;
    }
}

float ICompPeloton::abrigoRuedas() const
{
    const TAjustesICompPeloton& a = ajustes();
    const float llano =
        a.abrigoLlano != 1.0f && reglas_rol::carreteraLlana(CEstadoCarrera::getInstanciaActual()) ? a.abrigoLlano : 1.0f;
    const float extra = a.abrigoRapido;
    if (extra == 0.0f || !ciclista || !ciclista->grupo)
        return llano;
    // At slopes of 2 % or more either way, only the flat factor applies.
    if (std::fabs(pendienteGrupo(ciclista)) >= PENDIENTE_ABRIGO_RAPIDO)
        return llano;
    const float v = ciclista->grupo->velocidad();
    // Example with abrigoRapido 0.2: at 45 km/h, (45 - 40) / 10 = 0.5, so the factor is 1 - 0.1 =
    // 0.9 times llano. 50 km/h or more gives the full 0.8, and 40 or less gives no extra shelter.
    return llano * (1.0f - extra * std::clamp((v - KMH_ABRIGO_BASE) / KMH_ABRIGO_TRAMO, 0.0f, 1.0f));
}

void ICompPeloton::volcar(std::string& texto) const
{
    // The ROW field prints puesto, the line, while the position pair prints carril and fila.
    anadirFormato(texto, "ICOMPBUNCH STATE %s ROW %d POS (%d,%d) GOTO %d\nSHIFT %d\n", nombreEstado(estado),
        puesto, ciclista ? ciclista->carril : -1, ciclista ? ciclista->fila : -1, filaObjetivo, desplazar);
}
