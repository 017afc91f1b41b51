#pragma once
// The road of a stage of a race script that names no 3D course (a hand-written script; a default stage is raced on
// its 3D course, tools/runner/etapa_carrera.h): 500-m segments whose gradients come from the route events' lengths
// and heights (the road between two events climbs or falls evenly from one to the next), and the checkpoints by the
// rule the 3D courses follow (race_scene/course/metas_etapa.h).
#include <vector>

#include "race_ai/spine/interfaz_recorrido.h"

class CEtapa;

class CRecorridoEtapa : public CInterfazRecorrido {
public:
    // A road steeper than this, up or down, comes from a height out of reason and is ridden at this gradient.
    static constexpr float PENDIENTE_MAXIMA = 25.0f;

    // The stage's length is that of its route events (at least one metre is assumed; the stage sources refuse
    // stages without road before they build a course).
    explicit CRecorridoEtapa(const CEtapa& etapa);

    int getNumSegmentos() const override { return static_cast<int>(segmentos_.size()); }
    TSegmentoRecorrido getSegmento(int i) const override;
    float getOrientacionInicial() const override { return 0.0f; }
    const std::vector<TMetaRecorrido>& getMetas() const override { return metas_; }

    int getPuntoLlegada() const { return llegada_; }
    // The road point of a metre of the stage counted from its start.
    static int puntoDeMetro(long long metro);

private:
    std::vector<TSegmentoRecorrido> segmentos_;
    std::vector<TMetaRecorrido> metas_;
    int llegada_ = 0;
};
