#include "race_scene/course/recorrido_ia.h"

CRecorridoIA::CRecorridoIA(const CRecorrido3D& recorrido) : recorrido_(recorrido)
{
    for (const MetaRecorrido& m : recorrido.getMetas()) {
        TMetaRecorrido t;
        t.tipo = m.tipo;
        t.pieza = m.segmento;
        t.puntoPieza = m.punto;
        t.puntoAbsoluto = m.puntoGlobal;
        metas_.push_back(t);
    }
}

TSegmentoRecorrido CRecorridoIA::getSegmento(int i) const
{
    TSegmentoRecorrido t;
    if (const SegmentoCarretera* s = recorrido_.getSegmento(i)) {
        t.giro = s->angulo;
        t.numPuntos = s->numPuntos;
        t.pendiente = s->pendiente;
    }
    return t;
}
