#pragma once
// What takes over a rider's brain when its body or situation leaves no choice (exhaustion, abandoning, joining a
// cut, a sprint). While active the brain is busy. The reactions themselves come later; the brain needs this much.

class CCiclista;

enum TipoReaccion : int {
    REACCION_NINGUNA = 0,
    REACCION_EXTENUACION,
    REACCION_ABANDONO,
    REACCION_CORTE,
    REACCION_SPRINT
};

class CReacciones {
public:
    explicit CReacciones(CCiclista* c) : ciclista(c) {}
    void tick() {}
    void reiniciar()
    {
        activa = false;
        tipo = REACCION_NINGUNA;
    }
    void abandonar()
    {
        tipo = REACCION_ABANDONO;
        activa = true;
    }

    CCiclista* ciclista;
    bool activa = false;
    int tipo = REACCION_NINGUNA;
};
