/*
 * Hands the race AI a copy of one course segment, empty when out of range.
 */
#include "race_scene/course/recorrido_ia.h"

TSegmentoRecorrido CRecorridoIA::getSegmento(int i) const
{
    const SegmentoCarretera* s = recorrido_.getSegmento(i);
    return s ? *s : TSegmentoRecorrido{};
}
