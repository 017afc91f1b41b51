/*
 * Camera targets ride the speed ladder. Each tick a target compares its distance from the followed
 * position with the wished offset, and its row's km/h with the wished speed, and raises an
 * accelerate or brake request. When a step completes it either waits out a delay or moves one row.
 * The manager stores one target of each kind, points at the active one, and on merge, removal or
 * final-arrival events makes the current spot a free point.
 */
#include "race_ai/referee/administrador_camaras.h"

#include <algorithm>

#include "core/informe_error.h"
#include "race_ai/riders/ciclista.h"
#include "race_ai/spine/estado_carrera.h"
#include "race_ai/road/grupo.h"
#include "race_ai/spine/tabla_recorrido.h"
#include "race_ai/referee/vigilante_etapa.h"
#include "race_ai/road/tabla_velocidades.h"

namespace {
constexpr const char* ERROR_EVENTO = "ADMINISTRADOR DE CAMARAS HA RECIBIDO UN EVENTO NO REGISTRADO";
constexpr int BANDA_PUNTOS = 10;  // points around the wished distance within which the speed just matches
constexpr float BANDA_KMH = 2.0f; // km/h of slack before a request is raised
constexpr int CARRIL_CENTRAL = NUM_CARRILES / 2;

const CTablaRecorrido* tablaActual()
{
    const CEstadoCarrera* e = CEstadoCarrera::getInstanciaActual();
    return e ? &e->getTabla() : nullptr;
}
} // namespace

CObjetivoCamara::CObjetivoCamara(const CTablaRecorrido* tabla, TPosicionTramo posicion, int filaVelocidad, int desp)
    : actual(posicion), siguiente(posicion), velocidad(fila(filaVelocidad)), desplazamiento(desp), tabla_(tabla)
{
}

int CObjetivoCamara::punto(const TPosicionTramo& p) const
{
    // Without a table the offset inside the segment is used, which only compares positions on one
    // segment.
    return tabla_ ? tabla_->puntoAbsoluto(p) : p.desplazamiento;
}

int CObjetivoCamara::carril() const
{
    return CARRIL_CENTRAL;
}

void CObjetivoCamara::update()
{
    const int d = distancia();
    const float v = velocidadDeseada();
    const float kmh = velocidad->kmh;
    // Worked: with a wished offset of 30, a distance of 15 is more than 10 points short, so
    // acceleration is asked for unless the row is already over 2 km/h faster than wished; between
    // 20 and 40 any mismatch in speed asks for one row toward it.
    if (d < desplazamiento - BANDA_PUNTOS) {
        if (kmh <= v + BANDA_KMH)
            ACC = true;
    } else if (d > desplazamiento + BANDA_PUNTOS) {
        if (kmh >= v - BANDA_KMH)
            BRK = true;
    } else if (kmh != v) {
        (kmh > v ? BRK : ACC) = true;
    }
    // ticks counts down the current step; only the tick on which it was 1 commits, so requests
    // pile up over the step's ticks.
    if (ticks-- != 1)
        return;
    actual = siguiente;
    // After a row change the new row's wait delays the next one by that many completed steps;
    // requests are kept meanwhile, not cleared.
    if (espera >= 1) {
        --espera;
    } else {
        // Requests in both directions cancel: the row stays and both flags are cleared.
        if (ACC && !BRK) {
            velocidad = fila(std::min(velocidad.indice + 1, NUM_FILAS_VELOCIDAD - 1));
            espera = velocidad->esperaAcelerar;
        } else if (BRK && !ACC) {
            velocidad = fila(std::max(velocidad.indice - 1, 0));
            espera = velocidad->esperaFrenar;
        }
        ACC = BRK = false;
    }
    siguiente = tabla_ ? tabla_->mover(actual, velocidad->puntos)
                       : TPosicionTramo{actual.segmento, actual.desplazamiento + velocidad->puntos};
    ticks = velocidad->ticks;
}

TPosicionCiclista CObjetivoCamara::getPosicion() const
{
    return {carril(), actual.desplazamiento, actual.segmento};
}

TRegistroPosicion CObjetivoCamara::getRegistro() const
{
    return {siguiente.segmento, carril(), siguiente.desplazamiento, 0.0f, std::max(ticks, 1)};
}

CObjetivoLibre::CObjetivoLibre(const CTablaRecorrido* tabla, TPosicionTramo posicion)
    : CObjetivoCamara(tabla, posicion, 0, 0)
{
}

// Starts at the group's head (POS) or tail moved by the offset, on the group's current speed row,
// so it rides off at the group's pace.
CCamaraGrupo::CCamaraGrupo(CGrupo* g, bool c, int desp)
    : CObjetivoCamara(&g->getTabla(), g->getTabla().mover(c ? g->POS : g->cola, desp), g->nav.actual.indice, desp),
      grupo(g),
      cabeza(c)
{
}

namespace {
// Over a summit a group's first riders are seen ahead of its grid's head: how far the foremost is (road points, never
// behind the head) and how much faster than the grid he is seen riding (points a tick).
float adelantoCabeza(const CGrupo& g, float& exceso)
{
    float mejor = 0.0f;
    exceso = 0.0f;
    for (const CCiclista* c : g.miembros)
        if (const float a = c->adelanto - static_cast<float>(c->fila); a > mejor) {
            mejor = a;
            exceso = c->excesoVisto;
        }
    return mejor;
}
} // namespace

int CCamaraGrupo::distancia() const
{
    if (!grupo)
        return 0;
    if (!cabeza)
        return punto(actual) - punto(grupo->cola);
    float exceso = 0.0f;
    // Worked: a target 50 points past the head, with the foremost rider seen 8 ahead, gives a
    // distance of 42.
    return punto(actual) - punto(grupo->POS) - static_cast<int>(adelantoCabeza(*grupo, exceso));
}

float CCamaraGrupo::velocidadDeseada() const
{
    if (!grupo)
        return 0.0f;
    float exceso = 0.0f;
    if (cabeza)
        adelantoCabeza(*grupo, exceso);
    // Tail cameras keep exceso at 0 and so ask for the group's own speed.
    return grupo->velocidad() + exceso * KMH_POR_PUNTO_TICK;
}

namespace {
// Where the rider is seen: over a summit ahead of his grid place.
TPosicionTramo posicionCiclista(const CCiclista& c)
{
    const TPosicionCiclista p = c.gposVista();
    return {p.segmento, p.desplazamiento};
}
} // namespace

CCamaraCiclista::CCamaraCiclista(CCiclista* c, int desp)
    : CObjetivoCamara(c->grupo ? &c->grupo->getTabla() : tablaActual(), posicionCiclista(*c),
          c->grupo ? c->grupo->nav.actual.indice : 0, desp),
      ciclista(c)
{
    // The base places the target on the rider's seen position; only with a table is it then moved
    // by the offset.
    if (tabla_)
        actual = siguiente = tabla_->mover(actual, desp);
}

int CCamaraCiclista::distancia() const
{
    return ciclista ? punto(actual) - punto(posicionCiclista(*ciclista)) : 0;
}

float CCamaraCiclista::velocidadDeseada() const
{
    // As he is seen: drawing ahead of his group over a summit he rides faster than it.
    if (!ciclista || !ciclista->grupo)
        return 0.0f;
    return ciclista->grupo->velocidad() + ciclista->excesoVisto * KMH_POR_PUNTO_TICK;
}

int CCamaraCiclista::carril() const
{
    return ciclista ? std::clamp(ciclista->gpos.carril, 0, NUM_CARRILES - 1) : CObjetivoCamara::carril();
}

CAdministradorCamaras::CAdministradorCamaras()
{
    busEventosIA().suscribirTipo(this, FUS_GRUPOS);
    busEventosIA().suscribirTipo(this, LLEGADA_GRUPO);
    busEventosIA().suscribirTipo(this, ELIMINACION_GRUPO);
}

CAdministradorCamaras::~CAdministradorCamaras()
{
    busEventosIA().desuscribir(this);
}

void CAdministradorCamaras::cambiar(CObjetivoCamara* o, int modo)
{
    objetivo_ = o;
    modo_ = modo;
    cambiado = true;
}

void CAdministradorCamaras::setObjetivo(CCiclista* c, int desplazamiento)
{
    // A null rider or group leaves the current target and mode as they were.
    if (!c)
        return;
    ciclista_ = CCamaraCiclista(c, desplazamiento);
    cambiar(&ciclista_, MODO_CICLISTA);
}

void CAdministradorCamaras::seguirGrupo(CGrupo* g, bool cabeza, int desplazamiento)
{
    if (!g)
        return;
    grupo_ = CCamaraGrupo(g, cabeza, desplazamiento);
    cambiar(&grupo_, MODO_GRUPO);
}

void CAdministradorCamaras::setLibre(const CTablaRecorrido* tabla, TPosicionTramo posicion)
{
    libre_ = CObjetivoLibre(tabla, posicion);
    cambiar(&libre_, MODO_LIBRE);
}

void CAdministradorCamaras::update()
{
    if (objetivo_)
        objetivo_->update();
}

void CAdministradorCamaras::dejarLibre()
{
    if (!objetivo_)
        return;
    // The free point keeps the followed group's table; otherwise the current race's table, or
    // none.
    const CTablaRecorrido* tabla = modo_ == MODO_GRUPO && grupo_.grupo ? &grupo_.grupo->getTabla() : tablaActual();
    setLibre(tabla, objetivo_->actual);
}

void CAdministradorCamaras::procesarEvento(const PEventoIA& evento)
{
    if (!evento)
        return;
    // Only the active kind counts: a stored target left from an earlier mode is ignored.
    const CCamaraGrupo* grupo = modo_ == MODO_GRUPO ? &grupo_ : nullptr;
    const CCamaraCiclista* ciclista = modo_ == MODO_CICLISTA ? &ciclista_ : nullptr;
    switch (evento->tipo) {
    case FUS_GRUPOS: {
        const auto* e = static_cast<const CEventoFusion*>(evento.get());
        // After a merge the camera goes to the head of the group that stays, at offset 0; the old
        // offset is dropped.
        if (grupo && grupo->grupo == e->absorbido && e->queda)
            seguirGrupo(e->queda, true, 0);
        break;
    }
    case ELIMINACION_GRUPO: {
        const auto* e = static_cast<const CEventoGrupo*>(evento.get());
        // A rider camera is let go on any group removal once its rider has no group, whichever
        // group was removed.
        if ((grupo && grupo->grupo == e->grupo) || (ciclista && !ciclista->ciclista->grupo))
            dejarLibre();
        break;
    }
    case LLEGADA_GRUPO: {
        const auto* e = static_cast<const CEventoLlegada*>(evento.get());
        const CEstadoCarrera* estado = CEstadoCarrera::getInstanciaActual();
        const CVigilanteEtapa* v = estado ? estado->getVigilante() : nullptr;
        // Only arrivals at the last finish count; other finish points leave the camera as it is.
        if (!v || e->meta != v->numMetas() - 1)
            break;
        if ((grupo && grupo->grupo == e->grupo) || (ciclista && v->haLlegado(ciclista->ciclista)))
            dejarLibre();
        break;
    }
    default:
        // Any other event type is reported; the constructor subscribes only to the three handled
        // here.
        reportarError(ERROR_EVENTO);
        break;
    }
}
