#pragma once
// A rider's multi-tick task (attack, drop back, follow, sprint) that an order or a reaction starts and the brain
// ticks while it is the rider's current action. The brain owns it and may destroy it at any time, so nothing keeps
// its address: orders name it by id.
#include <string>

#include "race_ai/spine/bus_eventos_ia.h"
#include "race_ai/spine/memoria_ia.h"

class CCiclista;
struct PIZARRA;

class CAccion {
public:
    RODALIA_OBJETO_IA
    explicit CAccion(CCiclista* c) : ciclista(c), id(siguienteId()) {}
    virtual ~CAccion() = default;
    CAccion(const CAccion&) = delete;
    CAccion& operator=(const CAccion&) = delete;

    virtual void tick() {}
    // Ends the action and puts the rider back into a normal group behaviour.
    virtual void terminar() { finalizada = true; }
    virtual void toString(std::string& /*texto*/) const {}

    CCiclista* ciclista;
    const int id;
    bool finalizada = false;
    bool exito = false;

private:
    static int siguienteId()
    {
        static int ultimo = 0;
        return ++ultimo;
    }
};

// An action that the riders of one group take together (attack, drop back): they meet on the group's blackboard of
// the kind and the move starts for all of them at once, when every free rider of the group has joined or when the
// waiting time is over. Listens to group splits and merges.
class CAccionColectiva : public CAccion, public CEscuchaEventosIA {
public:
    // Leaves the blackboard (the last member destroys it) and the bus.
    ~CAccionColectiva() override;

    // The blackboard this action joined, while it has not left it; null otherwise.
    PIZARRA* getPizarra() const;
    // Starts the move of the blackboard for all its members at once; nothing when it has already started.
    void comenzar();
    // Merges hand the absorbed group's blackboards on; splits and merges then go to the kind.
    void procesarEvento(const PEventoIA& evento) override;

protected:
    CAccionColectiva(CCiclista* c, int tipoPizarra);
    // Joins the rider's group's blackboard: straight into the move when it has started, and the move starts when
    // the blackboard now holds every free rider of the group. Called at the end of the kind's constructor.
    void unirse();
    void dejarPizarra();
    // Puts this member's rider into the move (behaviour and effort).
    virtual void entrarEnMovimiento() = 0;
    // The kind's part of the start, before the members go into the move (the waiting time it keeps) and after
    // (the event it posts).
    virtual void alComenzar(PIZARRA& /*p*/) {}
    virtual void alComenzado() = 0;
    virtual void alSeparar(const CEventoSeparacion& /*e*/) {}
    virtual void alFusionar(const CEventoFusion& /*e*/) {}
    // Reported for an event of another kind.
    virtual const char* errorEvento() const = 0;
    // The race's tick, when a race runs.
    static int tickActual();

    int tipoPizarra_;
    int pizarra_ = 0; // id of the joined blackboard, 0 once left
    bool esperando_ = false;

private:
    bool todosUnidos(const PIZARRA& p) const;
};
