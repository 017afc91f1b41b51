#pragma once
// The order a rider's brain holds and the record posted to it. Arguments are typed: a number, a target rider, the
// action the order started.
#include <string>

#include "race_ai/orden.h"

class CCiclista;

struct CORDEN {
    int tipo = NINGUNA;
    CCiclista* ciclista = nullptr; // the rider the order is for
    bool cumplida = false;
    int a = 0; // effort, distance or a target rider's number
    int b = 0;
    int c = 0;
    CCiclista* objetivo = nullptr; // target rider
    int accion = 0;                // id of the action this order started, 0 for none

    // The rider is not compared.
    bool operator==(const CORDEN& o) const
    {
        return tipo == o.tipo && cumplida == o.cumplida && a == o.a && b == o.b && c == o.c && objetivo == o.objetivo &&
               accion == o.accion;
    }
    // Back to NINGUNA, same rider.
    void reiniciar();
    // One step of the order for its rider. Orders whose executors are not built yet do nothing.
    void ejecutar();
    // "ORDEN COMER\n" and the like; a type above 14 is reported.
    void toString(std::string& texto) const;
};
