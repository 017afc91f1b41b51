#pragma once
// The competition manager: creates, moves and deletes the group behaviours and deals them out to the riders.
// On this spine it only remembers each rider's behaviour kind.
#include <map>

class CCiclista;
class CEstadoCarrera;

class CCompManager {
public:
    explicit CCompManager(CEstadoCarrera* estado) : estado_(estado) {}
    void asignar(CCiclista* c, int tipo) { tipos_[c] = tipo; }
    // Takes the rider out of its group behaviour (a rider leaving the race).
    void quitar(const CCiclista* c) { tipos_.erase(c); }
    int getTipo(const CCiclista* c) const
    {
        auto it = tipos_.find(c);
        return it == tipos_.end() ? 0 : it->second;
    }

private:
    CEstadoCarrera* estado_;
    std::map<const CCiclista*, int> tipos_;
};
