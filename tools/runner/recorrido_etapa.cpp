#include "tools/runner/recorrido_etapa.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

#include "race_ai/spine/tipos_carrera.h"
#include "race_scene/course/metas_etapa.h"
#include "season/etapa.h"
#include "tools/runner/recorrido_generado.h"

namespace {
constexpr int PUNTOS_SEGMENTO = CRecorridoGenerado::PUNTOS_SEGMENTO;
constexpr int PUNTO_SALIDA = CRecorridoGenerado::PUNTO_SALIDA;
constexpr int PUNTOS_TRAS_META = CRecorridoGenerado::PUNTOS_TRAS_META;
constexpr int PUNTOS_METRO = kPuntosPorMetro;

// A height of the road at a metre from the stage's start.
struct TCota {
    long long metro;
    double altura;
};

// Heights in route order. Where two route events give a height for the same metre (a sprint on a summit, a finish
// at the top of the last climb) the first is kept; an event that starts behind the road already drawn (overlapping
// route events) adds only what lies beyond it.
std::vector<TCota> cotas(const CEtapa& etapa, long long origen, long long longitud)
{
    std::vector<TCota> c;
    auto anadir = [&](long long metro, int altura) {
        metro = std::clamp(metro - origen, 0LL, longitud);
        if (c.empty() || metro > c.back().metro)
            c.push_back({metro, static_cast<double>(altura)});
    };
    for (int i = 0; i < etapa.numTramos(); ++i) {
        const CEventoRecorrido& t = *etapa.getTramo(i);
        int alturaInicio = 0, alturaFin = 0;
        t.getAlturas(&alturaInicio, &alturaFin);
        anadir(t.getInicio(), alturaInicio);
        anadir(t.getFin(), alturaFin);
    }
    return c;
}

// The road's height at a metre: even slopes between the given heights, level before the first and after the last.
double altura(const std::vector<TCota>& c, double metro)
{
    if (c.empty())
        return 0.0;
    if (metro <= static_cast<double>(c.front().metro))
        return c.front().altura;
    for (size_t i = 1; i < c.size(); ++i) {
        const double a = static_cast<double>(c[i - 1].metro), b = static_cast<double>(c[i].metro);
        if (metro <= b)
            return c[i - 1].altura + (c[i].altura - c[i - 1].altura) * (metro - a) / (b - a);
    }
    return c.back().altura;
}

} // namespace

int CRecorridoEtapa::puntoDeMetro(long long metro)
{
    return static_cast<int>(std::clamp(PUNTO_SALIDA + metro * PUNTOS_METRO, 0LL, static_cast<long long>(INT_MAX)));
}

CRecorridoEtapa::CRecorridoEtapa(const CEtapa& etapa)
{
    const CEventoRecorrido* primero = etapa.getTramo(0);
    const long long origen = primero ? primero->getInicio() : 0;
    const long long longitud = std::max(1, etapa.getLongitud());
    llegada_ = puntoDeMetro(longitud);
    const long long total = static_cast<long long>(llegada_) + PUNTOS_TRAS_META;
    const int n = static_cast<int>((total + PUNTOS_SEGMENTO - 1) / PUNTOS_SEGMENTO);

    const std::vector<TCota> c = cotas(etapa, origen, longitud);
    segmentos_.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        TSegmentoRecorrido& s = segmentos_[static_cast<size_t>(i)];
        const long long primerPunto = static_cast<long long>(i) * PUNTOS_SEGMENTO;
        s.numPuntos = i + 1 < n ? PUNTOS_SEGMENTO : static_cast<int>(total - primerPunto);
        s.primerPunto = static_cast<int>(primerPunto); // the whole road is piece 0
        const double desde = static_cast<double>(primerPunto - PUNTO_SALIDA) / PUNTOS_METRO;
        const double hasta = static_cast<double>(primerPunto + s.numPuntos - PUNTO_SALIDA) / PUNTOS_METRO;
        const double pendiente = (altura(c, hasta) - altura(c, desde)) / (hasta - desde) * 100.0;
        s.pendiente = static_cast<float>(std::clamp(pendiente, -static_cast<double>(PENDIENTE_MAXIMA),
            static_cast<double>(PENDIENTE_MAXIMA)));
        // Bends that come and go, as on the generated courses: the scripts say nothing of the road's turns.
        s.angulo = 0.12f * std::sin(0.9f * static_cast<float>(i));
    }

    // The checkpoints by the rule the 3D courses follow, from the start checkpoint's point on.
    for (const MetaEtapa& m : metasDeEtapa(etapa)) {
        const int punto = PUNTO_SALIDA + m.punto;
        TMetaRecorrido meta;
        meta.tipo = m.tipo;
        meta.segmento = punto / PUNTOS_SEGMENTO;
        meta.punto = punto % PUNTOS_SEGMENTO;
        meta.puntoGlobal = punto;
        metas_.push_back(meta);
    }
}

TSegmentoRecorrido CRecorridoEtapa::getSegmento(int i) const
{
    return i >= 0 && i < getNumSegmentos() ? segmentos_[static_cast<size_t>(i)] : TSegmentoRecorrido{};
}
