#pragma once
// A rider's multi-tick task (attack, drop back, follow, sprint) that the brain ticks while it is current. The kinds
// come with the orders and reactions that start them; the brain only needs this base.
#include <string>

class CCiclista;

class CAccion {
public:
    explicit CAccion(CCiclista* c) : ciclista(c), id(siguienteId()) {}
    virtual ~CAccion() = default;
    virtual void tick() {}
    // Ends the action and puts the rider back into a normal group behaviour.
    virtual void terminar() { finalizada = true; }
    virtual void toString(std::string& /*texto*/) const {}

    CCiclista* ciclista;
    // Orders name the action they started by this id, never by address: the brain may destroy it at any time.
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
