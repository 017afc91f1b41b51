#include "race_ai/decisions/accion_retrasarse.h"

#include <algorithm>
#include <memory>

#include "core/formato.h"
#include "race_ai/riders/ciclista.h"
#include "race_ai/spine/evento_ia.h"
#include "race_ai/formations/gcomp.h"
#include "race_ai/road/grupo.h"
#include "race_ai/spine/init_file.h"
#include "race_ai/decisions/listas_acciones.h"
#include "race_ai/decisions/maniobras.h"
#include "race_ai/spine/estado_carrera.h"
#include "race_ai/teams/reglas_rol.h"

namespace {
constexpr const char* CLAVE_TIEMPO_DE_ESPERA = "ar_tiempo_de_espera";
constexpr const char* CLAVE_TIEMPO_DE_ABANDONAR = "ar_tiempo_de_abandonar";
constexpr const char* ERROR_EVENTO = "EVENTO NO ESPERADO RECIBIDO EN UNA ACCION RETRASARSE";
} // namespace

CAccionRetrasarse::CAccionRetrasarse(CCiclista* c, int espera, int abandono)
    : CAccionColectiva(c, PIZARRA_RETRASO), espera_(espera), abandono_(abandono)
{
    const CInitFile* f = ficheroCarrera();
    if (espera_ < 0 && f)
        espera_ = f->getInt(CLAVE_TIEMPO_DE_ESPERA);
    if (abandono_ < 0 && f)
        abandono_ = f->getInt(CLAVE_TIEMPO_DE_ABANDONAR);
    unirse();
}

void CAccionRetrasarse::entrarEnMovimiento()
{
    // Up the climb to a summit finish riders crack one after another and keep the group's move going for as long as
    // any of them is on it: one joining it late has his own time to get behind, not what is left of the first
    // ones'. Elsewhere the move's time holds: on every climb, or everywhere, it upset the mountain stages'
    // favourites and the grand tours' gaps.
    if (const PIZARRA* p = getPizarra();
        p && p->comienzo >= 0 && p->comienzo < tickActual() && reglas_rol::subidaAMetaEnAlto(*ciclista))
        entrada_ = tickActual();
    if (tipoComportamiento(ciclista) != CP_RETRASARSE)
        ponerEnComportamiento(ciclista, CP_RETRASARSE);
    fijarEsfuerzoObjetivo(ciclista, ESFUERZO);
}

void CAccionRetrasarse::alComenzado()
{
    if (ciclista->grupo)
        busEventosIA().publicar(crearCompartidoIA<CEventoComportamiento>(
            DESCUELGUE, ciclista->grupo, comportamientoDeGrupo(ciclista->grupo, CP_RETRASARSE)));
}

void CAccionRetrasarse::tick()
{
    if (finalizada)
        return;
    const int tick = tickActual();
    if (esperando_) {
        // Back in the group, still making for its back until the time is up.
        if (tick > finVuelta_) {
            finalizada = true;
            dejarPizarra();
            return;
        }
        const int tipo = tipoComportamiento(ciclista);
        const int estado = estadoIndividual(ciclista);
        if (tipo == CP_PELOTON && estado != PL_COLA)
            retrasarEnPeloton(ciclista);
        else if (tipo == CP_ESCAPADOS && estado != ES_PAQUETE)
            dejarDeColaborar(ciclista);
        return;
    }
    const PIZARRA* p = getPizarra();
    if (!p)
        return;
    if (!p->haComenzado()) {
        if (tick > p->creado + espera_)
            comenzar();
        return;
    }
    if (tick > std::max(p->comienzo, entrada_) + abandono_ &&
        !todosRetrasados(ciclista->grupo ? comportamientoDeGrupo(ciclista->grupo, CP_RETRASARSE) : nullptr)) {
        volverAPeloton(ciclista);
        esperando_ = true;
        finVuelta_ = tick + abandono_;
    }
}

void CAccionRetrasarse::terminar()
{
    if (tipoComportamiento(ciclista) == CP_RETRASARSE)
        volverAPeloton(ciclista);
    finalizada = true;
    exito = false;
}

void CAccionRetrasarse::alSeparar(const CEventoSeparacion& e)
{
    // The riders behind a DESCOLGARSE split stay in the group that split: they have got away at the back.
    const PIZARRA* p = getPizarra();
    if (finalizada || !p || !p->haComenzado() || e.tipoSeparacion != SEP_DESCOLGARSE || ciclista->grupo != e.grupo)
        return;
    exito = true;
    finalizada = true;
    dejarPizarra();
}

const char* CAccionRetrasarse::errorEvento() const
{
    return ERROR_EVENTO;
}

void CAccionRetrasarse::toString(std::string& texto) const
{
    const PIZARRA* p = getPizarra();
    anadirFormato(texto, "ACTION DROP BACK: BOARD %d WAITING %d DONE %d\n", p ? 1 : 0, esperando_ ? 1 : 0,
        finalizada ? 1 : 0);
    if (p)
        p->toString(texto);
}
