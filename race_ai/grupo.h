#pragma once
// A group of riders moving along the road as one block, with its grid of lanes and rows.
#include <vector>

#include "race_ai/posiciones.h"

class CCiclista;

class CGrupo {
public:
    void agregar(CCiclista* c, int carril, int fila);
    void quitar(CCiclista* c);
    int numMiembros() const { return static_cast<int>(miembros.size()); }
    // Rows from the first to the last occupied row, inclusive; 0 when empty.
    int filasOcupadas() const;

    int numero = 0;  // its place in the group manager's list
    std::vector<CCiclista*> miembros;
    TPosicionTramo cabeza;
    TPosicionTramo cola;
    TPosicionTramo referencia;  // grid reference: rows are counted backwards from it
    int referenciaExtra = 0;
    int longitud = 0;           // grid rows
    float velocidad = 0.0f;     // km/h
    int velocidadPuntos = 0;    // road points per step
    int velocidadTicks = 1;     // ticks per step
};
