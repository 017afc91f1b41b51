#pragma once
// The course as the race AI sees it: road segments, the initial heading and the checkpoints in course order.
// The 3D course keeps its road in these same records; the AI reads them once at race set-up and keeps nothing of
// them. A course without pieces (the headless runners) holds its whole road in piece 0.
#include <vector>

struct TSegmentoRecorrido {
    float angulo = 0.0f;    // turn of the road over the segment, radians
    int numPuntos = 0;      // road points (0.5 m each)
    float pendiente = 0.0f; // gradient in percent
    int terreno = 0;        // the piece that holds the segment
    int primerPunto = 0;    // the segment's first point along that piece's road
};

struct TMetaRecorrido {
    int tipo = 0;        // TipoMeta
    int terreno = 0;     // the piece the checkpoint stands on
    int segmento = 0;    // the segment that holds it
    int punto = 0;       // its point counted from the start of that segment
    int puntoGlobal = 0; // its road point counted from the first point of the first segment
};

class CInterfazRecorrido {
public:
    virtual ~CInterfazRecorrido() = default;
    virtual int getNumSegmentos() const = 0;
    // An empty segment (no points) outside 0 .. getNumSegmentos() - 1.
    virtual TSegmentoRecorrido getSegmento(int i) const = 0;
    virtual float getOrientacionInicial() const = 0;
    // In course order; the first is the start.
    virtual const std::vector<TMetaRecorrido>& getMetas() const = 0;
};
