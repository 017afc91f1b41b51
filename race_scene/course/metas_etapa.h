#pragma once
// The checkpoints a stage asks for, one rule for every course of a stage: the default 3D courses are laid out by it
// and checked against it, and the headless road of a stage without a 3D course (tools/runner/recorrido_etapa.h)
// places its checkpoints by it, so the headless and the 3D race time the same places.
#include <vector>

class CEtapa;

// The road points a metre of a stage (two per metre).
inline constexpr int kPuntosPorMetro = 2;

// A checkpoint's kind (TipoMeta) and its road point counted from the start checkpoint.
struct MetaEtapa {
    int tipo = 0;
    int punto = 0;
};

// The checkpoint a route event gives at its end: a climb's summit, an intermediate sprint, the finish; NULO for a
// stretch of road.
int metaDeEvento(int evento);

// In road order: the start (point 0); one per route event of non-zero kind but the finish, at its end, in the
// events' order; the feed zones and the time checks at their metres; the 20, 10, 5 and 1 km posts where the stage is
// longer; then the finish at the stage's length. Metres count from the first route event's start. A checkpoint
// never stands on the start or the finish nor on one before it: it moves on a point, and one that no longer fits
// before the finish is left out. The stage's length is taken as at least one metre.
std::vector<MetaEtapa> metasDeEtapa(const CEtapa& etapa);
