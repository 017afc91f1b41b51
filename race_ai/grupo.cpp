/*
 * Membership is kept on both sides. Adding sets the rider's group, lane and row. Removal clears
 * the rider's link only if it still points to this group.
 */
#include "race_ai/grupo.h"

#include <algorithm>

#include "race_ai/ciclista.h"

void CGrupo::agregar(CCiclista* c, int carril, int fila) {
    c->grupo = this;
    c->carril = carril;
    c->fila = fila;
    miembros.push_back(c);
}

void CGrupo::quitar(CCiclista* c) {
    std::erase(miembros, c);
    if (c->grupo == this) c->grupo = nullptr;
}

int CGrupo::filasOcupadas() const {
    if (miembros.empty()) return 0;
    int minimo = miembros.front()->fila, maximo = minimo;
    for (const CCiclista* c : miembros) {
        minimo = std::min(minimo, c->fila);
        maximo = std::max(maximo, c->fila);
    }
    return maximo - minimo + 1;
}
