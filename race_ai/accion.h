#pragma once
// A rider's multi-tick task (attack, drop back, follow, sprint) that the brain ticks while it is current. The kinds
// come with the orders and reactions that start them; the brain only needs this base.
#include <string>

class CCiclista;

class CAccion {
public:
    explicit CAccion(CCiclista* c) : ciclista(c) {}
    virtual ~CAccion() = default;
    virtual void tick() {}
    // Ends the action and puts the rider back into a normal group behaviour.
    virtual void terminar() { finalizada = true; }
    virtual void toString(std::string& /*texto*/) const {}

    CCiclista* ciclista;
    bool finalizada = false;
    bool exito = false;
};
