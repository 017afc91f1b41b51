#pragma once
// A rider's decision centre. Every tick it refreshes and carries out the rider's order, runs its reactions and its
// current action, then draws one movement order among the proposals of the navigator, the agenda and the
// individual behaviour, weighted by the priority each attaches to its proposal.
#include <memory>
#include <string>

#include "race_ai/riders/agenda.h"
#include "race_ai/decisions/corden.h"
#include "race_ai/riders/navegador.h"
#include "race_ai/riders/orden_fisica.h"
#include "race_ai/decisions/reacciones.h"
#include "race_ai/teams/rol.h"

class CAccion;
class CCiclista;
class IComp;

class CEREBRO {
public:
    explicit CEREBRO(CCiclista* c);
    ~CEREBRO();
    CEREBRO(const CEREBRO&) = delete;
    CEREBRO& operator=(const CEREBRO&) = delete;

    // Codes 0-6; any other is reported and gives R_NULO, so a rider always holds a role.
    void setRol(int codigo);
    RolCiclista getRol() const { return rol_ ? rol_->codigo : R_NULO; }
    CRol* getRolObjeto() const { return rol_.get(); }

    // COLABORAR, NO_COLABORAR, COMER, MODIFICAR RITMO and ABANDONAR are carried out at once and leave the current
    // order alone; any other replaces it, unless the reactions are active (then it is dropped).
    void recibirOrden(const CORDEN& orden);
    // The chosen proposal, or null (no proposer, or all priorities 0). Valid until the next tick.
    const OrdenFisica* tick();
    // The current action (terminated unless finished) is destroyed and this one becomes current.
    void setAccion(std::unique_ptr<CAccion> accion);
    CAccion* getAccion() const { return accion_.get(); }
    // Rides at the front of its group.
    bool estaTirando() const;
    // The rider leaves the race.
    void reiniciar();
    // "ROL: %s FLAGS: COMP(%d) NAV(%d) PET(%d)\n", the order's text, the action's dump.
    void toString(std::string& texto) const;

    // Set and owned by the group behaviour; null outside one.
    void setComportamiento(IComp* comp) { comp_ = comp; }
    IComp* getComportamiento() const { return comp_; }
    CReacciones& getReacciones() { return reacciones_; }
    const CReacciones& getReacciones() const { return reacciones_; }
    const CORDEN& getOrden() const { return orden_; }
    CAgenda& getAgenda() { return agenda_; }
    CNavegador& getNavegador() { return navegador_; }

    // Inhibit flags: the proposer stays silent while set.
    bool inhibirNav = false;
    bool inhibirPet = false;
    bool inhibirComp = false;

private:
    void terminarAccion();

    CCiclista* ciclista_;
    CNavegador navegador_;
    CAgenda agenda_;
    IComp* comp_ = nullptr;
    std::unique_ptr<CRol> rol_;
    CReacciones reacciones_;
    CORDEN orden_;
    std::unique_ptr<CAccion> accion_;
};
