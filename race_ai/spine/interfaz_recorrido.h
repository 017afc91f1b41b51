#pragma once
// The course as the race AI sees it: road segments, the initial heading and the checkpoints in course order.
// The 3D course implements it; the AI reads it once at race set-up and keeps nothing of it.
#include <vector>

struct TSegmentoRecorrido {
    float giro = 0.0f;      // turn angle over the segment, radians
    int numPuntos = 0;      // road points (0.5 m each)
    float pendiente = 0.0f; // gradient
};

struct TMetaRecorrido {
    int tipo = 0; // TipoMeta
    int pieza = 0;
    int puntoPieza = 0;
    int reservado = 0;
    int puntoAbsoluto = 0; // road point counted from the first point of the first segment
};

class CInterfazRecorrido {
public:
    virtual ~CInterfazRecorrido() = default;
    virtual int getNumSegmentos() const = 0;
    virtual TSegmentoRecorrido getSegmento(int i) const = 0;
    virtual float getOrientacionInicial() const = 0;
    // In course order; the first is the start.
    virtual const std::vector<TMetaRecorrido>& getMetas() const = 0;
};
