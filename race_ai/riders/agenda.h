#pragma once
// A rider's queue of movement requests that other riders left for it (step aside, let me through): a max-heap on
// prioridad. Only class 1 requests are ever proposed.
#include <vector>

#include "race_ai/spine/memoria_ia.h"
#include "race_ai/riders/orden_fisica.h"

class CCiclista;

struct TPeticionAgenda {
    CCiclista* solicitante = nullptr; // kept, never read
    int clase = 1;
    int prioridad = 0;
    int caduca = 0; // race tick at which the request lapses
    int dir1 = 0;
    int dir2 = 0;
    int dir3 = 0;
};

class CAgenda {
public:
    static constexpr int CLASE_MOVIMIENTO = 1;

    // Room for a few requests up front, so that a race step rarely has to grow the heap.
    CAgenda() { heap_.reserve(RESERVA); }

    // Sifts up past every parent of lower prioridad: of equal ones the first inserted stays on top.
    void insertar(const TPeticionAgenda& p);
    // The top request as a MOVER_LISTA order, or null. A lapsed top request is dropped and costs this tick's proposal.
    const OrdenFisica* proponer(int tickActual);
    void vaciar();

    int size() const { return static_cast<int>(heap_.size()); }
    const TPeticionAgenda* cima() const { return heap_.empty() ? nullptr : &heap_.front(); }

private:
    static constexpr size_t RESERVA = 8;
    void quitarCima();

    VectorIA<TPeticionAgenda> heap_;
    OrdenFisica propuesta_;
};
