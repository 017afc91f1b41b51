/*
 * Steers a rider sideways around curves through a state machine over the course's segments. The
 * constructor binds the current race's course table and tuning. Each tick reads the rider's
 * segment and offset, runs state changes until one state returns, and yields a movement order or
 * null. calcularZonas derives zone bounds and priority from the group's speed and the segment
 * after the reference, which is the curve. Orders live in one member, so each returned pointer is
 * overwritten by the next proposal.
 */
#include "race_ai/riders/navegador.h"

#include <algorithm>
#include <cmath>

#include "core/informe_error.h"
#include "race_ai/riders/ciclista.h"
#include "race_ai/spine/estado_carrera.h"
#include "race_ai/road/grupo.h"
#include "race_ai/spine/init_file.h"
#include "race_ai/spine/tabla_recorrido.h"
#include "core/formato.h"

namespace {
constexpr const char* CLAVE_LONG_ANTES = "nv_long_antes";
constexpr const char* CLAVE_LONG_DESPUES = "nv_long_despues";
constexpr const char* CLAVE_PRIORIDAD_BASE = "nv_prioridad_base";
constexpr const char* CLAVE_MULT_CURVATURA = "nv_mult_curvatura";
constexpr const char* CLAVE_MULT_LONGITUD = "nv_mult_longitud";
constexpr const char* ERROR_ESTADO = "DEFAULT ACCEDIDO EN UN NAVEGADOR!!!";
constexpr const char* kNombresEstado[] = {"NULL", "STRAIGHT", "BEFORE", "CURVE1", "CURVE2", "AFTER"};
constexpr int PRIORIDAD_MAXIMA = 9;
constexpr int CARRIL_CENTRAL = NUM_CARRILES / 2;
constexpr float MARGEN_VELOCIDAD = 10.0f; // km/h added to the group's speed for the zone lengths
constexpr int MAX_EVALUACIONES = 16;      // state changes evaluated within one tick
} // namespace

void TAjustesNavegador::leer(const CInitFile& f)
{
    longAntes = f.getInt(CLAVE_LONG_ANTES);
    longDespues = f.getInt(CLAVE_LONG_DESPUES);
    prioridadBase = f.getInt(CLAVE_PRIORIDAD_BASE);
    multCurvatura = f.getFloat(CLAVE_MULT_CURVATURA);
    multLongitud = f.getFloat(CLAVE_MULT_LONGITUD);
}

CNavegador::CNavegador(CCiclista* c) : ciclista_(c)
{
    // With no current race, tabla_ stays null until setTabla, so tramo returns null and every
    // segment counts as a straight.
    if (const CEstadoCarrera* e = CEstadoCarrera::getInstanciaActual()) {
        tabla_ = &e->getTabla();
        if (e->getFichero())
            aj_.leer(*e->getFichero());
    }
}

const TTramo* CNavegador::tramo(int s) const
{
    return tabla_ && tabla_->valido(s) ? &tabla_->tramo(s) : nullptr;
}

// A segment outside the course counts as a straight.
bool CNavegador::recta(int s) const
{
    const TTramo* t = tramo(s);
    return !t || t->giro == 0.0f;
}

void CNavegador::calcularZonas()
{
    const float v = ciclista_ && ciclista_->grupo ? ciclista_->grupo->velocidad() : 0.0f;
    const TTramo* ref = tramo(referencia_);
    const TTramo* curva = tramo(referencia_ + 1);
    const TTramo* despues = tramo(referencia_ + 2);
    const int nRef = ref ? ref->numPuntos : 0;
    const int nCurva = curva ? curva->numPuntos : 0;
    const int nDespues = despues ? despues->numPuntos : 0;
    // The lead before the curve scales with speed: at 30 km/h and longAntes 4, (30 + 10) * 4 =
    // 160, so on a 200-point reference segment the move starts after point 40; clamped at 0.
    inicioAntes_ = std::max(0, truncarSaturado(nRef - (v + MARGEN_VELOCIDAD) * static_cast<float>(aj_.longAntes)));
    // Integer division: a 70-point curve gives a cut at 210 / 7 = 30.
    corte_ = nCurva * 3 / 7;
    // Capped at the last point of the segment after the curve, so the return to centre always ends
    // inside it.
    finDespues_ = std::min(truncarSaturado((v + MARGEN_VELOCIDAD) * static_cast<float>(aj_.longDespues)), nDespues - 1);
    // Both divisors are positive tuning values, checked when the file is read.
    const float angulo = curva ? std::fabs(curva->giro) : 0.0f;
    // Example: a 1.0 rad turn with multCurvatura 0.25 gives 4, plus base 2, minus 100 points / 100
    // = 1, so 5; then clamped to at most 9 and at least the base.
    const int p = truncarSaturado(angulo / aj_.multCurvatura + static_cast<float>(aj_.prioridadBase) -
                                  static_cast<float>(nCurva) / aj_.multLongitud);
    prioridad_ = std::max(std::min(p, PRIORIDAD_MAXIMA), aj_.prioridadBase);
}

void CNavegador::entrar(int s, int p)
{
    if (recta(s)) {
        estado_ = RECTA;
        siguiente_ = s;
        return;
    }
    // The reference is the segment before the curve, so the rider's curve is referencia_ + 1;
    // joining mid-curve picks the half by the offset against the cut.
    referencia_ = s - 1;
    calcularZonas();
    estado_ = p >= corte_ ? CURVA2 : CURVA1;
}

const OrdenFisica* CNavegador::proponer(TipoMovimiento tipo, int a, int b, int c)
{
    propuesta_ = {tipo, prioridad_, a, b, c};
    return &propuesta_;
}

const OrdenFisica* CNavegador::tick()
{
    if (!ciclista_)
        return nullptr;
    const int s = ciclista_->gpos.segmento;
    const int p = ciclista_->gpos.desplazamiento;
    // States hand over with continue; the cap stops a chain of changes from looping without end
    // within one tick, returning null.
    for (int n = 0; n < MAX_EVALUACIONES; ++n) {
        const int r = referencia_;
        const TTramo* curva = tramo(r + 1);
        // Read from the reference as it stood at this pass's start; a negative turn means a left
        // curve.
        const bool izquierda = curva && curva->giro < 0.0f;
        switch (estado_) {
        case NULO:
            entrar(s, p);
            continue;
        case RECTA:
            // siguiente_ is the segment still to inspect: ahead of the rider means nothing to do
            // yet, behind means the rider skipped it and the machine restarts.
            if (siguiente_ > s)
                return nullptr;
            if (siguiente_ < s) {
                estado_ = NULO;
                continue;
            }
            referencia_ = siguiente_;
            // A straight next segment only moves the inspection point one segment on.
            if (recta(referencia_ + 1)) {
                siguiente_ = referencia_ + 1;
                return nullptr;
            }
            calcularZonas();
            estado_ = ANTES;
            continue;
        case ANTES:
            if (s > r + 1) {
                estado_ = NULO;
                continue;
            }
            if (s == r + 1) {
                estado_ = CURVA1;
                continue;
            }
            // Until inicioAntes_ the rider holds his lane; after it he moves toward the curve's
            // own side.
            if (p <= inicioAntes_)
                return nullptr;
            return proponer(TipoMovimiento::MOVER, izquierda ? IZQUIERDA : DERECHA);
        case CURVA1:
            if (s >= r + 2) {
                estado_ = NULO;
                continue;
            }
            if (p < corte_) {
                return izquierda ? proponer(TipoMovimiento::MOVER_LISTA, IZQUIERDA, ATRAS_IZQUIERDA, ATRAS)
                                 : proponer(TipoMovimiento::MOVER_LISTA, DERECHA, ATRAS_DERECHA, ATRAS);
            }
            // A curve followed straight by another one gives the second its own approach, with the
            // reference moved one segment on.
            if (recta(r + 2)) {
                estado_ = CURVA2;
            } else {
                referencia_ = r + 1;
                calcularZonas();
                estado_ = ANTES;
            }
            continue;
        case CURVA2:
            if (s == r + 2) {
                estado_ = DESPUES;
                continue;
            }
            if (s < r + 2) {
                // The second half moves toward the side away from the turn.
                return izquierda ? proponer(TipoMovimiento::MOVER_LISTA, DERECHA, ADELANTE_DERECHA, ADELANTE)
                                 : proponer(TipoMovimiento::MOVER_LISTA, IZQUIERDA, ADELANTE_IZQUIERDA, ADELANTE);
            }
            entrar(s, p);
            continue;
        case DESPUES: {
            if (s > r + 2) {
                entrar(s, p);
                continue;
            }
            if (s == r + 2 && p < finDespues_) {
                const int carril = ciclista_->gpos.carril;
                if (carril == CARRIL_CENTRAL)
                    return nullptr;
                // Lanes below the centre move DERECHA, lanes above it IZQUIERDA.
                return proponer(TipoMovimiento::MOVER, carril < CARRIL_CENTRAL + 1 ? DERECHA : IZQUIERDA);
            }
            estado_ = RECTA;
            // Straight from the current segment, so the next pass re-inspects it.
            siguiente_ = s;
            continue;
        }
        default:
            reportarError(ERROR_ESTADO);
            return nullptr;
        }
    }
    return nullptr;
}

void CNavegador::toString(std::string& texto) const
{
    // Guards the name table against a state outside its range.
    const char* nombre = estado_ >= NULO && estado_ <= DESPUES ? kNombresEstado[estado_] : "INVALID!";
    const TTramo* curva = estado_ != NULO ? tramo(referencia_ + 1) : nullptr;
    anadirFormato(texto, "M_NAV: STD %s REFINDEX %d CVT %02.02f PND %02.02f PRD %d\n", nombre, referencia_,
        curva ? static_cast<double>(curva->giro) : 0.0, curva ? static_cast<double>(curva->pendiente) : 0.0,
        prioridad_);
}
