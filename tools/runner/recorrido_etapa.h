#pragma once
// The course of a stage of a race script, until the 3D courses exist: 500-m segments whose gradients come from the
// route events' lengths and heights (the road between two events climbs or falls evenly from one to the next), and
// the checkpoints of the route events (the summits of the categorised climbs and the intermediate sprints, at the
// event's end), of the stage's feed zones and time checks, and of the last kilometres and the finish.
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
