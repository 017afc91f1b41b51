#pragma once
// A team of the race: its riders and the orders it posts into their brains every step.
#include <string>
#include <vector>

class CCiclista;

class EQUIPO {
public:
    EQUIPO(std::string nombre, int id) : nombre(std::move(nombre)), id(id) {}
    virtual ~EQUIPO() = default;

    void agregar(CCiclista* c) { ciclistas.push_back(c); }
    void quitar(CCiclista* c);
    void terminarInicializacion() {}
    void tick() {}

    std::string nombre;
    int id;
    int indice = -1;      // place in the race's team vector
    bool jugador = false; // the player's team
    std::vector<CCiclista*> ciclistas;
};
