#pragma once
// The road as the race AI sees it: one entry per course segment with its first and last road point.
#include <cstddef>
#include <vector>

#include "race_ai/spine/posiciones.h"

class CInterfazRecorrido;

struct TTramo {
    int primerPunto = 0;
    int ultimoPunto = -1;
    float orientacion = 0.0f; // initial heading plus the turns of every earlier segment
    int numPuntos = 0;
    float giro = 0.0f;      // 0 when its magnitude is at most 0.1
    float pendiente = 0.0f; // likewise
};

class CTablaRecorrido {
public:
    // Sized to the course whatever its number of segments.
    void rellenar(const CInterfazRecorrido& recorrido);
    void vaciar();

    int numTramos() const { return static_cast<int>(tramos_.size()); }
    int totalPuntos() const { return totalPuntos_; }
    const TTramo& tramo(int i) const { return tramos_[static_cast<size_t>(i)]; }
    bool valido(int i) const { return i >= 0 && i < numTramos(); }

    // The segment's first point plus the offset; the offset alone for a segment outside the table.
    int puntoAbsoluto(int segmento, int desplazamiento) const
    {
        return (valido(segmento) ? tramos_[static_cast<size_t>(segmento)].primerPunto : 0) + desplazamiento;
    }
    int puntoAbsoluto(const TPosicionTramo& p) const { return puntoAbsoluto(p.segmento, p.desplazamiento); }

    // First segment holding the point; -1 when none does.
    int tramoDePunto(int punto) const;
    // Moves a position by n road points across segment boundaries (e.g. (0, 8) + 2 on 10-point segments is
    // (1, 0)). Positions are held on the course: past either end the result stops at its first or last point.
    TPosicionTramo mover(TPosicionTramo p, int n) const;
    // Heading at a position, the segment's turn spread evenly over its points.
    float orientacion(const TPosicionTramo& p) const;

private:
    std::vector<TTramo> tramos_;
    int totalPuntos_ = 0;
};
