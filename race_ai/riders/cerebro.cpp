/*
 * Runs a rider's decisions each tick in a fixed sequence. Every tenth tick the role may rewrite a
 * copy of the current order, and that copy replaces the order when it differs. The order is then
 * carried out or, once fulfilled, reset, and the reactions and the current action tick. Finally
 * the navigator, the agenda and the group behaviour may each propose a physical order, and one is
 * drawn with chance proportional to its priority. While reactions are active, incoming orders and
 * role changes leave the current order and action untouched.
 */
#include "race_ai/riders/cerebro.h"

#include "core/informe_error.h"
#include "race_ai/decisions/accion.h"
#include "race_ai/decisions/maniobras.h"
#include "race_ai/spine/aleatorio_ia.h"
#include "race_ai/riders/ciclista.h"
#include "race_ai/formations/comp_manager.h"
#include "race_ai/formations/comportamiento.h"
#include "race_ai/spine/estado_carrera.h"
#include "core/formato.h"

namespace {
constexpr const char* ERROR_SETROL = "TIPO DE ROL ABSURDO EN SETROL DE CEREBRO";
constexpr int CUENTA_EVALUACION = 10; // the role's rules are looked at every tenth tick
constexpr int REGLAS_POR_EVALUACION = 2;
// Individual states of the behaviours that ride at the front.
constexpr int ESTADO_LIDER = 1, ESTADO_CABEZA = 2;
constexpr int ESTADO_ESCAPADO_FUERA = 0, ESTADO_ESCAPADO_RELEVO = 4;

bool inmediata(int tipo)
{
    return tipo == COLABORAR || tipo == NO_COLABORAR || tipo == COMER || tipo == MODIFICAR_RITMO || tipo == ABANDONAR;
}

} // namespace

CEREBRO::CEREBRO(CCiclista* c) : ciclista_(c), navegador_(c), reacciones_(c), orden_(c) {}

CEREBRO::~CEREBRO()
{
    accion_.reset();
    rol_.reset();
    agenda_.vaciar();
}

void CEREBRO::setRol(int codigo)
{
    // The old role is dropped before the code is checked, so a bad code still ends with a fresh
    // R_NULO role.
    rol_.reset();
    if (codigo < 0 || codigo >= NUM_ROLES_CICLISTA) {
        reportarError(ERROR_SETROL);
        codigo = R_NULO;
    }
    rol_ = crearRol(ciclista_, codigo);
    // During reactions the new role takes over, but the current order and action are kept.
    if (reacciones_.activa)
        return;
    orden_.reiniciar();
    terminarAccion();
}

void CEREBRO::terminarAccion()
{
    if (accion_ && !accion_->finalizada)
        accion_->terminar();
    accion_.reset();
}

void CEREBRO::setAccion(std::unique_ptr<CAccion> accion)
{
    terminarAccion();
    accion_ = std::move(accion);
}

void CEREBRO::recibirOrden(const CORDEN& o)
{
    if (inmediata(o.tipo)) {
        // Copied so a missing rider can be filled in with this one without touching the caller's
        // order.
        CORDEN copia = o;
        if (!copia.ciclista)
            copia.ciclista = ciclista_;
        copia.ejecutar();
        return;
    }
    if (reacciones_.activa)
        return;
    // The incoming order's rider is discarded: the stored order keeps pointing at this brain's own
    // rider.
    CCiclista* propio = orden_.ciclista;
    orden_ = o;
    orden_.ciclista = propio;
    terminarAccion();
}

const OrdenFisica* CEREBRO::tick()
{
    // 1. Order step.
    if (!reacciones_.activa) {
        // The role works on a copy, so a change is found by comparing the copy with orden_.
        CORDEN copia = orden_;
        // A held role never counts. Otherwise cuenta reaches 10 every tenth tick, the role then
        // evaluates two rules, and the count starts again from 0.
        if (rol_ && !rol_->retenido && ++rol_->cuenta >= CUENTA_EVALUACION) {
            rol_->evaluar(copia, REGLAS_POR_EVALUACION);
            rol_->cuenta = 0;
            rol_->postEvaluar(copia);
        }
        if (!(copia == orden_)) {
            terminarAccion();
            CCiclista* propio = orden_.ciclista;
            orden_ = copia;
            orden_.ciclista = propio;
        }
        // A fulfilled order ends the action and resets itself instead of running again.
        if (orden_.cumplida) {
            setAccion(nullptr);
            orden_.reiniciar();
        } else {
            orden_.ejecutar();
        }
    }
    // 2-3. Reactions, then the current action.
    reacciones_.tick();
    if (accion_)
        accion_->tick();

    // 4. Proposals, always asked in this order.
    const OrdenFisica* nav = inhibirNav ? nullptr : navegador_.tick();
    // Each proposer is asked every tick unless inhibited, even if it then loses the draw: asking
    // the agenda pops its top request.
    const OrdenFisica* pet = inhibirPet ? nullptr : agenda_.proponer(tickCarrera());
    const OrdenFisica* comp = inhibirComp || !comp_ ? nullptr : comp_->actualizar();

    // 5. Weighted draw; negative weights count as 0 so a proposal can never be chosen with less than nothing.
    const int pNav = nav ? std::max(0, nav->prioridad) : 0;
    const int pComp = comp ? std::max(0, comp->prioridad) : 0;
    const int pPet = pet ? std::max(0, pet->prioridad) : 0;
    const int total = pNav + pComp + pPet;
    if (total <= 0)
        return nullptr;
    // r runs from 1 to total. With pNav 3, pComp 0 and pPet 7, r of 1-3 picks the navigator and
    // 4-10 the agenda. A weight of 0 covers no value, so that proposal is never picked.
    const int r = aleatorioIA().siguiente() % total + 1;
    if (r <= pNav)
        return nav;
    if (r <= pNav + pComp)
        return comp;
    return pet;
}

bool CEREBRO::estaTirando() const
{
    if (!comp_ || !comp_->comportamiento)
        return false;
    const int tipo = comp_->comportamiento->tipo;
    // In the peloton only the leader and head states pull; among the escapees every state except
    // out and relay does.
    if (tipo == CP_PELOTON)
        return comp_->estado == ESTADO_LIDER || comp_->estado == ESTADO_CABEZA;
    if (tipo == CP_ESCAPADOS)
        return comp_->estado != ESTADO_ESCAPADO_FUERA && comp_->estado != ESTADO_ESCAPADO_RELEVO;
    return false;
}

void CEREBRO::reiniciar()
{
    reacciones_.reiniciar();
    orden_.reiniciar();
    terminarAccion();
    // Only a rider inside a group behaviour is removed from the current race's manager; the
    // pointer is cleared even with no race running.
    if (comp_) {
        if (CEstadoCarrera* e = CEstadoCarrera::getInstanciaActual())
            e->getCompManager().quitar(ciclista_);
        comp_ = nullptr;
    }
}

void CEREBRO::toString(std::string& texto) const
{
    anadirFormato(texto, "ROLE: %s FLAGS: COMP(%d) NAV(%d) PET(%d)\n", nombreRol(getRol()), inhibirComp ? 1 : 0,
        inhibirNav ? 1 : 0, inhibirPet ? 1 : 0);
    orden_.toString(texto);
    if (accion_)
        accion_->toString(texto);
}
