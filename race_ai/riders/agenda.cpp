/*
 * Keeps a rider's pending requests in a binary max-heap laid out in a vector. insertar sifts a new
 * request up, and quitarCima moves the last element to the root and sifts it down. proponer reads
 * the root each tick and turns a live class-1 request into the MOVER_LISTA order it keeps in
 * propuesta_.
 */
#include "race_ai/riders/agenda.h"

#include <utility>

void CAgenda::insertar(const TPeticionAgenda& p)
{
    heap_.push_back(p);
    size_t i = heap_.size() - 1;
    while (i > 0) {
        // Parent of slot i in the array layout: slots 3 and 4 both have parent 1.
        const size_t padre = (i - 1) / 2;
        if (heap_[padre].prioridad >= heap_[i].prioridad)
            break;
        std::swap(heap_[padre], heap_[i]);
        i = padre;
    }
}

void CAgenda::quitarCima()
{
    // Fills the root with the last element before shrinking; children of slot i are 2i+1 and 2i+2.
    heap_.front() = heap_.back();
    heap_.pop_back();
    size_t i = 0;
    for (;;) {
        const size_t izq = 2 * i + 1, der = izq + 1;
        size_t mayor = i;
        if (izq < heap_.size() && heap_[izq].prioridad > heap_[mayor].prioridad)
            mayor = izq;
        if (der < heap_.size() && heap_[der].prioridad > heap_[mayor].prioridad)
            mayor = der;
        if (mayor == i)
            break;
        std::swap(heap_[i], heap_[mayor]);
        i = mayor;
    }
}

const OrdenFisica* CAgenda::proponer(int tickActual)
{
    if (heap_.empty())
        return nullptr;
    // Copied because quitarCima overwrites the root before the order is built.
    const TPeticionAgenda cima = heap_.front();
    if (cima.caduca <= tickActual) {
        quitarCima();
        return nullptr;
    }
    // A live request of another class stays at the top, and nothing is proposed while it is there.
    if (cima.clase != CLASE_MOVIMIENTO)
        return nullptr;
    quitarCima();
    propuesta_ = {TipoMovimiento::MOVER_LISTA, cima.prioridad, cima.dir1, cima.dir2, cima.dir3};
    return &propuesta_;
}

void CAgenda::vaciar()
{
    heap_.clear(); // keeps its room: the next request of a race step does not allocate
}
