/*
 * Makes the members of a group ride behind a chosen target rider. GCompSeguir owns one route
 * search and the search settings, which all its members share. Each ICompSeguir member keeps its
 * own target, a route of single steps and how far along that route it is. When a member is farther
 * than sg_distancia_objetivo from the target's wheel it walks a route (SIGUIENDO_RUTA); when
 * closer it follows directly (SIGUIENDO_NORMAL). While walking, it asks buscarRuta for a fresh
 * route every sg_tiempo_recalculo ticks, as long as quedanCeldas reports that the tick's search
 * budget allows one.
 */
#include "race_ai/formations/gcomp_seguir.h"

#include <algorithm>
#include <cmath>

#include "core/formato.h"
#include "core/informe_error.h"
#include "race_ai/riders/ciclista.h"
#include "race_ai/road/grupo.h"
#include "race_ai/formations/tacticas.h"

namespace {
// The first five keys fill GCompSeguir::ajustes and the last three fill ICompSeguir::ajustes.
constexpr const char* CLAVE_MARGEN = "sg_margen_por_defecto";
constexpr const char* CLAVE_PROXIMIDAD = "sg_proximidad";
constexpr const char* CLAVE_ACOTACION = "sg_acotacion_busqueda";
constexpr const char* CLAVE_LLEGADA_JUNTO = "sg_llegada_junto";
constexpr const char* CLAVE_CELDAS_PASO = "sg_celdas_paso";
constexpr const char* CLAVE_TIEMPO_RECALCULO = "sg_tiempo_recalculo";
constexpr const char* CLAVE_DISTANCIA_OBJETIVO = "sg_distancia_objetivo";
constexpr const char* CLAVE_PRIORIDAD_BASE = "sg_prioridad_base";
constexpr const char* ERROR_ESTADO = "ESTADO INCORRECTO EN ICOMPSEGUIR";
// Indexed by ICompSeguir::Estado, whose values 0..2 follow the same order.
constexpr const char* kNombresEstado[] = {"NONE", "ON_ROUTE", "FOLLOWING"};
constexpr const char* SIN_OBJETIVO = "NOBODY";
constexpr int FILAS_DETRAS = 4; // a followed rider's wheel
} // namespace

TAjustesRuta GCompSeguir::ajustes;
TAjustesSeguir ICompSeguir::ajustes;

// Every construction reads the route settings again into the static shared by all follow
// behaviours.
GCompSeguir::GCompSeguir(int id, CGrupo* g) : GComp(id, CP_SEGUIR_A, g)
{
    const CInitFile* f = ficheroComportamientos();
    leerAjuste(f, CLAVE_MARGEN, ajustes.margenPorDefecto);
    leerAjuste(f, CLAVE_PROXIMIDAD, ajustes.proximidad);
    leerAjuste(f, CLAVE_ACOTACION, ajustes.acotacion);
    leerAjuste(f, CLAVE_LLEGADA_JUNTO, ajustes.llegadaJunto);
    leerAjuste(f, CLAVE_CELDAS_PASO, ajustes.celdasPaso);
}

std::unique_ptr<IComp> GCompSeguir::crearMiembro(CCiclista* c)
{
    return std::make_unique<ICompSeguir>(c, this);
}

void GCompSeguir::volcar(std::string& texto) const
{
    texto += "GCOMP FOLLOW: NO STATE\n";
}

ResultadoRuta GCompSeguir::buscarRuta(ICompSeguir& m)
{
    // The route is cleared first, so a search that cannot run leaves no steps, and actualizar
    // falls back to seguir.
    m.ruta.clear();
    const CCiclista* c = m.ciclista;
    const CCiclista* x = m.objetivo;
    if (!grupo || !c || !x)
        return ResultadoRuta::NINGUNA;
    // The start is the follower's cell shifted FILAS_DETRAS rows, the same offset that distancia
    // measures against; the goal is the target's own cell.
    const TCasilla inicio{c->carril, c->fila + FILAS_DETRAS};
    TCasilla meta{x->carril, x->fila};
    // The target holds its own cell: aimed at, it is never reached, and a packed bunch leaves no cell within the
    // margin either, so the search runs to its bound. His wheel and the cells beside him can be held.
    const TJuntoA junto{meta, REJILLA::anchoDe(x), REJILLA::largoDe(x)};
    // With sg_llegada_junto the goal moves one target length down the rows, but only while that
    // row is inside the group; e.g. a target at row 10 with length 4 in a 40-row group gives a
    // goal at row 14.
    const bool alLado = ajustes.llegadaJunto != 0;
    if (alLado && meta.fila + junto.largo < grupo->getLargo())
        meta.fila += junto.largo;
    // junto is passed only with sg_llegada_junto, so only then may the search end beside the
    // target instead of on the goal.
    const ResultadoRuta r = busqueda_.buscar(grupo->rejilla, c, grupo->getLargo(), inicio, meta,
        static_cast<float>(ajustes.margenPorDefecto), ajustes, m.ruta, alLado ? &junto : nullptr);
    // Adds this search's expanded cells to the tick's total, which quedanCeldas checks.
    CBusquedaRuta::sumarCeldasDelPaso(tickComportamientos(), busqueda_.getExpandidos());
    return r;
}

bool GCompSeguir::quedanCeldas()
{
    // A budget of zero or less means no limit.
    if (ajustes.celdasPaso <= 0)
        return true;
    const int celdas = CBusquedaRuta::celdasDelPaso(tickComportamientos());
    // The first search of a tick always runs; a later one runs only if the bound plus one still
    // fits. E.g. with a budget of 500 and a bound of 200, 299 expanded cells allow one more search
    // (500 <= 500) but 300 do not (501).
    return celdas == 0 || celdas + ajustes.acotacion + 1 <= ajustes.celdasPaso;
}

ICompSeguir::ICompSeguir(CCiclista* c, GComp* g) : IComp(c, g)
{
    const CInitFile* f = ficheroComportamientos();
    // Function-local and shared by every member, so the three settings are read only when
    // ajustesPorLeer asks for it with this marker.
    static std::uint64_t leido = 0;
    if (ajustesPorLeer(f, leido)) {
        leerAjuste(f, CLAVE_TIEMPO_RECALCULO, ajustes.tiempoRecalculo);
        leerAjuste(f, CLAVE_DISTANCIA_OBJETIVO, ajustes.distanciaObjetivo);
        leerAjuste(f, CLAVE_PRIORIDAD_BASE, ajustes.prioridadBase);
    }
    // Takes the effort of the behaviour the rider has now, which getEsfuerzo then reports
    // unchanged.
    if (const IComp* anterior = c ? c->cerebro.getComportamiento() : nullptr)
        esfuerzo = anterior->getEsfuerzo(false);
    // A route is a chain of expanded cells plus its last one: room for the longest, so the race never allocates.
    ruta.reserve(
        static_cast<size_t>(std::clamp(GCompSeguir::ajustes.acotacion, 0, REJILLA::COLUMNAS * REJILLA::FILAS)) + 2);
}

// Euclidean cell distance to the point FILAS_DETRAS rows behind the target; e.g. a follower at
// lane 3, row 20 and a target at lane 6, row 12 give dy = 20 - 16 = 4, dx = -3, distance 5.
float ICompSeguir::distancia() const
{
    if (!ciclista || !objetivo)
        return 0.0f;
    const float dy = static_cast<float>(ciclista->fila - (objetivo->fila + FILAS_DETRAS));
    const float dx = static_cast<float>(ciclista->carril - objetivo->carril);
    return std::sqrt(dy * dy + dx * dx);
}

void ICompSeguir::setObjetivo(CCiclista* x)
{
    objetivo = x;
    // A new target re-chooses the state at once, which may search a route straight away.
    reiniciar();
}

void ICompSeguir::calcularRuta(bool vaciar)
{
    if (!GCompSeguir::quedanCeldas()) {
        if (vaciar) {
            ruta.clear();
            paso = 0;
        }
        ultimoCalculo = tickComportamientos() - ajustes.tiempoRecalculo - 1; // due again at the next step
        return;
    }
    // Without a group behaviour no search runs, yet the timer and step still reset, so whatever
    // route is held is walked again from its first step.
    if (comportamiento)
        static_cast<GCompSeguir*>(comportamiento)->buscarRuta(*this);
    ultimoCalculo = tickComportamientos();
    // Every new route is walked from its first step.
    paso = 0;
}

void ICompSeguir::reiniciar()
{
    // No target means NULO, and actualizar answers NULO with no order.
    if (!objetivo) {
        estado = NULO;
        return;
    }
    // Beyond sg_distancia_objetivo a fresh route is searched before walking; closer, the member
    // follows directly.
    if (distancia() > static_cast<float>(ajustes.distanciaObjetivo)) {
        calcularRuta(true);
        estado = SIGUIENDO_RUTA;
    } else {
        estado = SIGUIENDO_NORMAL;
    }
}

const OrdenFisica* ICompSeguir::seguir()
{
    // Heads for the target's lane, FILAS_DETRAS rows behind him, at the base priority.
    return proponer(
        TipoMovimiento::SEGUIR_A, ajustes.prioridadBase, objetivo->carril, objetivo->fila + FILAS_DETRAS, 2);
}

const OrdenFisica* ICompSeguir::actualizar()
{
    // Any value outside the three states is reported and gets no order.
    if (estado != NULO && estado != SIGUIENDO_RUTA && estado != SIGUIENDO_NORMAL) {
        reportarError(ERROR_ESTADO);
        return nullptr;
    }
    if (!ciclista || !objetivo)
        return nullptr;
    const float d = distancia();
    const float cerca = static_cast<float>(ajustes.distanciaObjetivo);
    switch (estado) {
    case NULO:
        return nullptr;
    case SIGUIENDO_RUTA:
        // Once close enough, re-entering actualizar runs the SIGUIENDO_NORMAL case in the same
        // tick.
        if (d <= cerca) {
            estado = SIGUIENDO_NORMAL;
            return actualizar();
        }
        // E.g. with 20 ticks, a route searched at tick 100 is searched again at tick 121. A spent
        // budget keeps the old route here.
        if (tickComportamientos() - ultimoCalculo > ajustes.tiempoRecalculo)
            calcularRuta(false);
        // Each tick takes one step of the route; once all are used, the member rides the target's
        // wheel until the next search.
        if (paso < static_cast<int>(ruta.size()))
            return proponer(TipoMovimiento::MOVER, ajustes.prioridadBase, ruta[static_cast<size_t>(paso++)]);
        return seguir();
    case SIGUIENDO_NORMAL:
        // Leaving plain following needs twice the distance, e.g. 12 cells with the default 6, so a
        // rider near the threshold does not search every tick.
        if (d > 2.0f * cerca) {
            calcularRuta(true);
            estado = SIGUIENDO_RUTA;
            // The recursion stops here: the state is now SIGUIENDO_RUTA with d above cerca.
            return actualizar();
        }
        return seguir();
    default:
        reportarError(ERROR_ESTADO);
        return nullptr;
    }
}

void ICompSeguir::volcar(std::string& texto) const
{
    // A state out of range prints ? rather than indexing past kNombresEstado.
    anadirFormato(texto, "IC-FOLLOW: %s STATE: %s ROUTE %d STEP %d\n",
        objetivo ? objetivo->nombre.c_str() : SIN_OBJETIVO,
        estado >= NULO && estado <= SIGUIENDO_NORMAL ? kNombresEstado[estado] : "?", static_cast<int>(ruta.size()),
        paso);
}
