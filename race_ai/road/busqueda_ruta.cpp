#include "race_ai/road/busqueda_ruta.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr size_t NUM_NODOS = static_cast<size_t>(REJILLA::COLUMNAS) * REJILLA::FILAS;

float distanciaRecta(int carril, int fila, TCasilla objetivo)
{
    const float dx = static_cast<float>(carril - objetivo.carril);
    const float dy = static_cast<float>(fila - objetivo.fila);
    return std::sqrt(dx * dx + dy * dy);
}

bool dentro(TCasilla c, int filasUsadas)
{
    return c.carril >= 0 && c.carril < REJILLA::COLUMNAS && c.fila >= 0 && c.fila < filasUsadas;
}
} // namespace

CBusquedaRuta::TMemoria& CBusquedaRuta::memoria()
{
    static TMemoria m = [] {
        TMemoria n;
        n.nodos.resize(NUM_NODOS);
        for (int x = 0; x < REJILLA::COLUMNAS; ++x)
            for (int y = 0; y < REJILLA::FILAS; ++y) {
                TNodo& t = n.nodos[static_cast<size_t>(x * REJILLA::FILAS + y)];
                t.carril = x;
                t.fila = y;
            }
        // A node is pushed again only when its cost falls, so the open list holds at most a few entries per node.
        n.abiertos.reserve(NUM_NODOS * 2);
        return n;
    }();
    return m;
}

void CBusquedaRuta::preparar()
{
    memoria();
}

CBusquedaRuta::CBusquedaRuta() : nodos_(memoria().nodos), abiertos_(memoria().abiertos), vuelta_(memoria().vuelta)
{
}

void CBusquedaRuta::empujar(TNodo* n)
{
    // The heap's capacity is fixed: a search that would outgrow it drops the push rather than allocate.
    if (abiertos_.size() == abiertos_.capacity())
        return;
    abiertos_.push_back(n);
    std::push_heap(
        abiertos_.begin(), abiertos_.end(), [](const TNodo* a, const TNodo* b) { return a->distancia > b->distancia; });
}

CBusquedaRuta::TNodo* CBusquedaRuta::sacar()
{
    std::pop_heap(
        abiertos_.begin(), abiertos_.end(), [](const TNodo* a, const TNodo* b) { return a->distancia > b->distancia; });
    TNodo* n = abiertos_.back();
    abiertos_.pop_back();
    return n;
}

void CBusquedaRuta::trazar(const TNodo* fin, VectorIA<Direccion>& ruta)
{
    ruta.clear();
    for (const TNodo* n = fin; n && n->previo; n = n->previo)
        ruta.push_back(static_cast<Direccion>(n->direccion));
    std::reverse(ruta.begin(), ruta.end());
}

ResultadoRuta CBusquedaRuta::buscar(const REJILLA& rejilla, const CCiclista* c, int filasUsadas, TCasilla inicio,
    TCasilla objetivo, float tolerancia, const TAjustesRuta& aj, VectorIA<Direccion>& ruta)
{
    ruta.clear();
    abiertos_.clear();
    expandidos_ = 0;
    if (filasUsadas < 1 || filasUsadas > REJILLA::FILAS || !dentro(inicio, filasUsadas) ||
        !dentro(objetivo, filasUsadas))
        return ResultadoRuta::NINGUNA;
    // Nothing to clear between searches (a long group's nodes are a quarter of a megabyte): each search stamps what
    // it reaches, and only when the count wraps are the stamps cleared.
    if (++vuelta_ == 0) {
        for (TNodo& n : nodos_)
            n.vuelta = n.comprobada = 0;
        vuelta_ = 1;
    }

    TNodo* primero = &nodo(inicio.carril, inicio.fila);
    primero->coste = 0.0f;
    primero->distancia = distanciaRecta(inicio.carril, inicio.fila, objetivo);
    primero->previo = nullptr;
    primero->vuelta = vuelta_;
    primero->costeExpandido = -1.0f;
    empujar(primero);

    const int ancho = c ? REJILLA::anchoDe(c) : 1, largo = c ? REJILLA::largoDe(c) : 1;
    float mejor = static_cast<float>(aj.proximidad);
    const TNodo* mejorNodo = nullptr;
    while (!abiertos_.empty()) {
        TNodo* n = sacar();
        if (n->distancia < tolerancia) {
            trazar(n, ruta);
            return ResultadoRuta::LLEGADA;
        }
        if (n->distancia < mejor) {
            mejor = n->distancia;
            mejorNodo = n;
        }
        const bool repetida = n->costeExpandido == n->coste;
        n->costeExpandido = n->coste;
        for (int d = 0; d < NUM_DIRECCIONES && !repetida; ++d) {
            const TCasilla v = REJILLA::vecina(n->carril, n->fila, d);
            if (!dentro(v, filasUsadas) || !c)
                continue;
            TNodo& vecino = nodo(v.carril, v.fila);
            if (!libre(vecino, rejilla, c, ancho, largo))
                continue;
            const float coste = std::trunc(n->coste + 1.0f + ((d & 1) ? 0.5f : 0.0f));
            if (vecino.vuelta == vuelta_) {
                if (coste < vecino.coste) {
                    vecino.previo = n;
                    vecino.coste = coste;
                    vecino.direccion = static_cast<std::int8_t>(d);
                    empujar(&vecino);
                }
                continue;
            }
            vecino.vuelta = vuelta_;
            vecino.costeExpandido = -1.0f;
            vecino.previo = n;
            vecino.coste = coste;
            vecino.distancia = distanciaRecta(v.carril, v.fila, objetivo);
            vecino.direccion = static_cast<std::int8_t>(d);
            empujar(&vecino);
        }
        if (++expandidos_ > aj.acotacion)
            break;
    }
    if (!mejorNodo)
        return ResultadoRuta::NINGUNA;
    trazar(mejorNodo, ruta);
    return ResultadoRuta::APROXIMACION;
}
