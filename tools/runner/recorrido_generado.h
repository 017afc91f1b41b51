#pragma once
// A course built from a terrain profile and a length: 500-m segments with gentle bends, the climbs and descents
// of the profile, and its checkpoints (start, intermediate sprint, feed zone, summits, time check, the last
// kilometres and the finish) in course order.
#include <vector>

#include "race_ai/spine/interfaz_recorrido.h"
#include "tools/runner/fuente_etapa.h"

class CRecorridoGenerado : public CInterfazRecorrido {
public:
    static constexpr int PUNTOS_KM = 2000;       // road points of 0.5 m
    static constexpr int PUNTOS_SEGMENTO = 1000; // 500 m
    static constexpr int PUNTO_SALIDA = 20;
    static constexpr int PUNTOS_TRAS_META = 400; // road after the finish line, where the riders roll out

    // A length below 1 km is raced as 1 km.
    CRecorridoGenerado(PerfilEtapa perfil, int km);

    int getNumSegmentos() const override { return static_cast<int>(segmentos_.size()); }
    TSegmentoRecorrido getSegmento(int i) const override;
    float getOrientacionInicial() const override { return 0.0f; }
    const std::vector<TMetaRecorrido>& getMetas() const override { return metas_; }

    int getPuntoLlegada() const { return llegada_; }

private:
    struct TPuerto {
        float inicio;    // fraction of the course where the climb starts
        float km;        // its length on a 150-km stage
        float pendiente; // percent
        int tipoMeta;    // category of its summit
    };
    void anadirMeta(int tipo, int punto);

    std::vector<TSegmentoRecorrido> segmentos_;
    std::vector<TMetaRecorrido> metas_;
    int llegada_ = 0;
};
