#pragma once
// The 3D course as the race AI reads it at set-up: its segments, initial heading and checkpoints, the same records
// the course holds.
#include <vector>

#include "race_ai/spine/interfaz_recorrido.h"
#include "race_scene/course/recorrido3d.h"

class CRecorridoIA : public CInterfazRecorrido {
public:
    // The course must outlive the adapter.
    explicit CRecorridoIA(const CRecorrido3D& recorrido) : recorrido_(recorrido) {}

    int getNumSegmentos() const override { return recorrido_.getNumSegmentos(); }
    // An empty segment outside 0 .. count - 1.
    TSegmentoRecorrido getSegmento(int i) const override;
    float getOrientacionInicial() const override { return recorrido_.getOrientacionInicial(); }
    const std::vector<TMetaRecorrido>& getMetas() const override { return recorrido_.getMetas(); }

private:
    const CRecorrido3D& recorrido_;
};
