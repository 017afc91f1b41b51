#pragma once
// The 3D course as the race AI reads it at set-up: its segments (turn, points, gradient), initial heading and
// checkpoints, with each checkpoint's segment and point in that segment and its course-wide point.
#include <vector>

#include "race_ai/spine/interfaz_recorrido.h"
#include "race_scene/course/recorrido3d.h"

class CRecorridoIA : public CInterfazRecorrido {
public:
    // The course must outlive the adapter; its checkpoints are copied now.
    explicit CRecorridoIA(const CRecorrido3D& recorrido);

    int getNumSegmentos() const override { return recorrido_.getNumSegmentos(); }
    // An empty segment outside 0 .. count - 1.
    TSegmentoRecorrido getSegmento(int i) const override;
    float getOrientacionInicial() const override { return recorrido_.getOrientacionInicial(); }
    const std::vector<TMetaRecorrido>& getMetas() const override { return metas_; }

private:
    const CRecorrido3D& recorrido_;
    std::vector<TMetaRecorrido> metas_;
};
