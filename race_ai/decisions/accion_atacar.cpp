/*
 * Implements the attack action on top of the collective blackboard. The constructor reads the
 * tuning and joins the group's attack blackboard; at the start the base calls alComenzar, which
 * stores this rider's waiting time on the blackboard, then entrarEnMovimiento for the members,
 * then alComenzado, which posts the ATAQUE event. After that each tick judges the rider in a fixed
 * order: formation lost, start timeout, one legs test, fatigue, and then, once the waiting time is
 * over, the leader's hold or the follower's distance. abandonarAtaque leaves the blackboard;
 * terminar does not.
 */
#include "race_ai/decisions/accion_atacar.h"

#include <cmath>
#include <memory>
#include <vector>

#include "core/formato.h"
#include "race_ai/riders/ciclista.h"
#include "race_ai/spine/estado_carrera.h"
#include "race_ai/spine/evento_ia.h"
#include "race_ai/formations/gcomp.h"
#include "race_ai/road/grupo.h"
#include "race_ai/spine/init_file.h"
#include "race_ai/decisions/listas_acciones.h"
#include "race_ai/decisions/maniobras.h"
#include "race_ai/teams/reglas_rol.h"

namespace {
constexpr const char* CLAVE_TIEMPO_ESPERA_C = "aa_tiempo_espera_c";
constexpr const char* CLAVE_TIEMPO_ESPERA_A = "aa_tiempo_espera_a";
constexpr const char* CLAVE_MUY_CANSADO = "aa_muy_cansado";
constexpr const char* CLAVE_MUY_LEJOS_LIDER = "aa_muy_lejos_lider";
constexpr const char* CLAVE_ESFUERZO_OBJETIVO = "aa_esfuerzo_objetivo";
constexpr const char* CLAVE_ACABAR_SIN_FORMACION = "aa_acabar_sin_formacion";
constexpr const char* ERROR_EVENTO = "EVENTO NO ESPERADO RECIBIDO EN UNA ACCION ATACAR";
} // namespace

// Shared by every attack action and reread by each constructor, so all live attacks see the latest
// tuning.
TAjustesAccionAtacar CAccionAtacar::aj_;

// Without a race file every field keeps its last value, the -1 defaults at first;
// acabarSinFormacion changes only when its key exists.
void TAjustesAccionAtacar::leer()
{
    const CInitFile* f = ficheroCarrera();
    if (!f)
        return;
    tiempoEsperaC = f->getInt(CLAVE_TIEMPO_ESPERA_C);
    tiempoEsperaA = f->getInt(CLAVE_TIEMPO_ESPERA_A);
    muyCansado = f->getFloat(CLAVE_MUY_CANSADO);
    muyLejosLider = f->getInt(CLAVE_MUY_LEJOS_LIDER);
    esfuerzoObjetivo = f->getFloat(CLAVE_ESFUERZO_OBJETIVO);
    if (f->existe(CLAVE_ACABAR_SIN_FORMACION))
        acabarSinFormacion = f->getInt(CLAVE_ACABAR_SIN_FORMACION);
}

// espera_ must be set before unirse, because joining can start the move at once and alComenzar
// then copies espera_ onto the blackboard.
CAccionAtacar::CAccionAtacar(CCiclista* c) : CAccionColectiva(c, PIZARRA_ATAQUE)
{
    aj_.leer();
    espera_ = aj_.tiempoEsperaA;
    unirse();
}

void CAccionAtacar::entrarEnMovimiento()
{
    // ponerEnComportamiento may leave the rider outside ATACAR; enFormacion_ records whether he
    // got in, and only such riders are ended by tick's formation check.
    if (tipoComportamiento(ciclista) != CP_ATACAR)
        ponerEnComportamiento(ciclista, CP_ATACAR);
    enFormacion_ = tipoComportamiento(ciclista) == CP_ATACAR;
    fijarEsfuerzoObjetivo(ciclista, aj_.esfuerzoObjetivo);
}

void CAccionAtacar::alComenzar(PIZARRA& p)
{
    p.espera = espera_;
}

void CAccionAtacar::alComenzado()
{
    // A rider without a group posts no event.
    if (ciclista->grupo)
        busEventosIA().publicar(crearCompartidoIA<CEventoComportamiento>(
            ATAQUE, ciclista->grupo, comportamientoDeGrupo(ciclista->grupo, CP_ATACAR)));
}

void CAccionAtacar::tick()
{
    if (finalizada)
        return;
    // A merge or a split deals the group's riders out again: the formation is gone and no split will come for it.
    if (enFormacion_ && tipoComportamiento(ciclista) != CP_ATACAR &&
        reglas_rol::alcanzaAlGrupo(aj_.acabarSinFormacion, ciclista->grupo)) {
        // reglas_rol::alcanzaAlGrupo applies the tuning: 1 ends it only on the way to a summit
        // finish, 2 anywhere, 0 never.
        abandonarAtaque();
        return;
    }
    // Set once the leader has held past twice the wait; from then on only the formation check and
    // a split or terminar can end the action.
    if (esperando_)
        return;
    // Null once this action has left the blackboard.
    PIZARRA* p = getPizarra();
    if (!p)
        return;
    const int tick = tickActual();
    // Before the start the blackboard waits tiempoEsperaC ticks from its creation: created at tick
    // 500 with tiempoEsperaC 30, comenzar runs at tick 531 even if free riders are still missing.
    if (!p->haComenzado()) {
        if (tick > p->creado + aj_.tiempoEsperaC)
            comenzar();
        return;
    }
    // The legs are tried only once, at the first tick ataqueListo holds; a failed try ends the
    // attack.
    if (!probado_ && ataqueListo(ciclista)) {
        probado_ = true;
        if (!ciclista->getEstadoFisico().intentaAtacar()) {
            abandonarAtaque();
            return;
        }
    }
    const CEstadoFisico& f = ciclista->getEstadoFisico();
    // Fatigue is judged as a percent of energy: muyCansado 80 with energia 50 gives a limit of 40,
    // so cansancio 41 ends the attack.
    if (f.cansancio > aj_.muyCansado * 0.01f * f.energia) {
        abandonarAtaque();
        return;
    }
    // Nothing is judged during the first espera ticks after the start, nor while the group is
    // merging.
    if (tick <= p->comienzo + p->espera || grupoFusionando(ciclista->grupo))
        return;
    if (tipoComportamiento(ciclista) == CP_ATACAR && estadoIndividual(ciclista) == AT_LIDER) {
        // With comienzo 1000 and espera 50, from tick 1101 the leader drops the riders still
        // connecting and rests.
        if (tick > p->comienzo + 2 * p->espera) {
            // Those still trying to reach the leader are left behind.
            const VectorIA<CAccionColectiva*> miembros = p->miembros;
            for (CAccionColectiva* m : miembros) {
                auto* otro = static_cast<CAccionAtacar*>(m);
                if (otro != this && tipoComportamiento(otro->ciclista) == CP_ATACAR &&
                    estadoIndividual(otro->ciclista) == AT_CONECTANDO)
                    otro->abandonarAtaque();
            }
            esperando_ = true;
        }
        return;
    }
    if (const CCiclista* lider = liderDeAtaque(ciclista)) {
        // distanciaCuadrada is squared cells; the root is truncated: 170 gives 13, which ends the
        // attack when muyLejosLider is 12. No leader, no check.
        const int distancia = static_cast<int>(std::sqrt(static_cast<double>(distanciaCuadrada(ciclista, lider))));
        if (distancia > aj_.muyLejosLider)
            abandonarAtaque();
    }
}

void CAccionAtacar::abandonarAtaque()
{
    // Only a rider still in ATACAR is sent back, so a behaviour set elsewhere is kept.
    if (tipoComportamiento(ciclista) == CP_ATACAR)
        volverAPeloton(ciclista);
    dejarPizarra();
    finalizada = true;
}

// Unlike abandonarAtaque the rider stays on the blackboard until the destructor leaves it.
void CAccionAtacar::terminar()
{
    if (tipoComportamiento(ciclista) == CP_ATACAR)
        volverAPeloton(ciclista);
    finalizada = true;
    exito = false;
}

void CAccionAtacar::alSeparar(const CEventoSeparacion& e)
{
    // The attack got away: its riders are the front part of an ATAQUE split.
    if (finalizada || e.tipoSeparacion != SEP_ATAQUE || !e.nuevo || ciclista->grupo != e.nuevo)
        return;
    exito = true;
    finalizada = true;
    dejarPizarra();
}

const char* CAccionAtacar::errorEvento() const
{
    return ERROR_EVENTO;
}

void CAccionAtacar::toString(std::string& texto) const
{
    const PIZARRA* p = getPizarra();
    // Prints 1 or 0 for joined, resting and finished, then the blackboard's own line.
    anadirFormato(texto, "ACTION ATTACK: BOARD %d WAITING %d DONE %d\n", p ? 1 : 0, esperando_ ? 1 : 0,
        finalizada ? 1 : 0);
    if (p)
        p->toString(texto);
}
