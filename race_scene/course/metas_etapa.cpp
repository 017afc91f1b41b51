/*
 * Builds a stage's ordered checkpoint list in road points from its route events, feed zones, time
 * checks and final-kilometre posts, between the start and the finish.
 */
#include "race_scene/course/metas_etapa.h"

#include <algorithm>
#include <utility>

#include "race_ai/spine/tipos_carrera.h"
#include "season/etapa.h"

int metaDeEvento(int evento)
{
    switch (evento) {
    case EV_PRTE: return PUERTO_CATEGORIA_ESPECIAL;
    case EV_PRT1: return PUERTO_DE_PRIMERA;
    case EV_PRT2: return PUERTO_DE_SEGUNDA;
    case EV_PRT3: return PUERTO_DE_TERCERA;
    case EV_PRT4: return PUERTO_DE_CUARTA;
    case EV_MVOL: return SPRINT_ESPECIAL;
    case EV_MFIN: return LLEGADA;
    default: return NULO;
    }
}

std::vector<MetaEtapa> metasDeEtapa(const CEtapa& e)
{
    const long long origen = e.numTramos() > 0 ? e.getTramo(0)->getInicio() : 0;
    const long long longitud = std::max(1, e.getLongitud());
    const long long llegada = kPuntosPorMetro * longitud;
    std::vector<MetaEtapa> intermedias;
    const auto anadir = [&](int tipo, long long metro) {
        // Metres become points from origen and are clamped inside the race: with a 1 m stage
        // llegada is 2, so every checkpoint lands on point 1.
        intermedias.push_back({tipo, int(std::clamp<long long>(kPuntosPorMetro * (metro - origen), 1, llegada - 1))});
    };
    for (int i = 0; i < e.numTramos(); ++i) {
        const int tipo = metaDeEvento(e.getTramo(i)->getTipo());
        if (tipo != NULO && tipo != LLEGADA)
            anadir(tipo, e.getTramo(i)->getFin());
    }
    for (int i = 0; i < e.numAvituallamientos(); ++i)
        anadir(AVITUALLAMIENTO, e.getAvituallamiento(i));
    for (int i = 0; i < e.numCronos(); ++i)
        anadir(PUNTO_DE_CRONOMETRAJE, e.getCrono(i));
    const std::pair<int, int> ultimos[] = {{KILOMETROS_20, 20}, {KILOMETROS_10, 10}, {KILOMETROS_5, 5},
        {KILOMETRO_1, 1}};
    for (auto [tipo, km] : ultimos)
        if (longitud > km * 1000LL)
            anadir(tipo, origen + longitud - km * 1000LL);
    // stable_sort keeps checkpoints that share a point in the order they were added.
    std::stable_sort(intermedias.begin(), intermedias.end(),
        [](const MetaEtapa& a, const MetaEtapa& b) { return a.punto < b.punto; });
    std::vector<MetaEtapa> metas{{SALIDA, 0}};
    for (MetaEtapa m : intermedias) {
        // Two checkpoints on point 40 become 40 and 41; one pushed onto llegada is dropped.
        m.punto = std::max(m.punto, metas.back().punto + 1);
        if (m.punto < llegada)
            metas.push_back(m);
    }
    metas.push_back({LLEGADA, int(llegada)});
    return metas;
}
