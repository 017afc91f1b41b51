/*
 * Builds the course table from the course interface and answers position questions from it: each
 * segment's first point is the running total of earlier point counts, and its heading is the
 * initial heading plus every earlier turn.
 */
#include "race_ai/spine/tabla_recorrido.h"

#include <algorithm>
#include <cmath>

#include "race_ai/spine/interfaz_recorrido.h"

namespace {
float sinRuido(float v)
{
    return std::fabs(v) <= 0.1f ? 0.0f : v;
}
} // namespace

void CTablaRecorrido::rellenar(const CInterfazRecorrido& recorrido)
{
    const int n = std::max(0, recorrido.getNumSegmentos());
    tramos_.assign(static_cast<size_t>(n), TTramo{});
    int punto = 0;
    float rumbo = recorrido.getOrientacionInicial();
    for (int i = 0; i < n; ++i) {
        const TSegmentoRecorrido s = recorrido.getSegmento(i);
        TTramo& t = tramos_[static_cast<size_t>(i)];
        t.primerPunto = punto;
        t.numPuntos = s.numPuntos;
        // A 0-point segment gets ultimoPunto one below primerPunto, so it holds no point.
        t.ultimoPunto = punto + s.numPuntos - 1;
        t.orientacion = rumbo;
        t.giro = sinRuido(s.angulo);
        t.pendiente = sinRuido(s.pendiente);
        punto += s.numPuntos;
        // Headings sum the raw turns, so turns flattened to 0 in giro still count: two segments
        // turning 0.05 leave the third at the initial heading plus 0.1.
        rumbo += s.angulo; // the unrounded turn
    }
    totalPuntos_ = punto;
}

void CTablaRecorrido::vaciar()
{
    tramos_.clear();
    totalPuntos_ = 0;
}

int CTablaRecorrido::tramoDePunto(int punto) const
{
    // First points never decrease, so the last segment starting at or before the point is the only candidate
    // (empty segments before it hold nothing).
    auto it = std::upper_bound(
        tramos_.begin(), tramos_.end(), punto, [](int p, const TTramo& t) { return p < t.primerPunto; });
    if (it == tramos_.begin())
        return -1;
    --it;
    // A point beyond totalPuntos lies after the last segment's ultimoPunto and gives -1.
    return it->ultimoPunto >= punto ? static_cast<int>(it - tramos_.begin()) : -1;
}

TPosicionTramo CTablaRecorrido::mover(TPosicionTramo p, int n) const
{
    const int ultimo = numTramos() - 1;
    if (ultimo < 0)
        return p;
    if (n > 0) {
        // resto is the points left from the current one; stepping that many lands on the next
        // segment's first point, and a 0-point segment (resto 0) is passed over.
        int resto = tramo(p.segmento).numPuntos - p.desplazamiento;
        while (n >= resto) {
            if (p.segmento >= ultimo) {
                p.desplazamiento = std::max(0, tramo(ultimo).numPuntos - 1);
                return p;
            }
            n -= resto;
            ++p.segmento;
            p.desplazamiento = 0;
            resto = tramo(p.segmento).numPuntos;
        }
        p.desplazamiento += n;
    } else if (n < 0) {
        while (p.desplazamiento + n < 0) {
            if (p.segmento <= 0) {
                p.desplazamiento = 0;
                return p;
            }
            // Stepping back desplazamiento + 1 points reaches the previous segment's last point:
            // (1, 3) - 5 on 10-point segments gives (0, 8).
            n += p.desplazamiento + 1;
            --p.segmento;
            p.desplazamiento = tramo(p.segmento).numPuntos - 1;
        }
        p.desplazamiento += n;
    }
    return p;
}

float CTablaRecorrido::orientacion(const TPosicionTramo& p) const
{
    const TTramo& t = tramo(p.segmento);
    if (t.numPuntos <= 0)
        return t.orientacion;
    // Offset 5 of 10 with a 0.2 turn adds 0.1.
    return t.orientacion + t.giro * static_cast<float>(p.desplazamiento) / static_cast<float>(t.numPuntos);
}
