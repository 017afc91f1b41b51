#include "tools/runner/recorrido_etapa.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

#include "race_ai/spine/tipos_carrera.h"
#include "season/etapa.h"
#include "tools/runner/recorrido_generado.h"

namespace {
constexpr int PUNTOS_SEGMENTO = CRecorridoGenerado::PUNTOS_SEGMENTO;
constexpr int PUNTO_SALIDA = CRecorridoGenerado::PUNTO_SALIDA;
constexpr int PUNTOS_TRAS_META = CRecorridoGenerado::PUNTOS_TRAS_META;
constexpr int PUNTOS_METRO = 2;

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

int metaDeEvento(int evento)
{
    switch (evento) {
    case EV_PRTE:
        return PUERTO_CATEGORIA_ESPECIAL;
    case EV_PRT1:
        return PUERTO_DE_PRIMERA;
    case EV_PRT2:
        return PUERTO_DE_SEGUNDA;
    case EV_PRT3:
        return PUERTO_DE_TERCERA;
    case EV_PRT4:
        return PUERTO_DE_CUARTA;
    case EV_MVOL:
        return SPRINT_ESPECIAL;
    default:
        return NULO; // the finish is always the stage's end; a stretch of road is no checkpoint
    }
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

    // The checkpoints between the start and the finish, in course order; one per road point, a later one at a taken
    // point moving on, and one that no longer fits before the finish left out.
    std::vector<std::pair<int, int>> intermedias; // (point, kind)
    auto anadir = [&](int tipo, long long metro) {
        const int punto = std::clamp(puntoDeMetro(metro), PUNTO_SALIDA + 1, llegada_ - 1);
        intermedias.push_back({punto, tipo});
    };
    for (int i = 0; i < etapa.numTramos(); ++i) {
        const CEventoRecorrido& t = *etapa.getTramo(i);
        const int tipo = metaDeEvento(t.getTipo());
        if (tipo != NULO)
            anadir(tipo, static_cast<long long>(t.getFin()) - origen);
    }
    for (int i = 0; i < etapa.numAvituallamientos(); ++i)
        anadir(AVITUALLAMIENTO, static_cast<long long>(etapa.getAvituallamiento(i)) - origen);
    for (int i = 0; i < etapa.numCronos(); ++i)
        anadir(PUNTO_DE_CRONOMETRAJE, static_cast<long long>(etapa.getCrono(i)) - origen);
    const std::pair<int, int> ultimos[] = {{KILOMETROS_20, 20}, {KILOMETROS_10, 10}, {KILOMETROS_5, 5},
        {KILOMETRO_1, 1}};
    for (auto [tipo, km] : ultimos)
        if (longitud > km * 1000LL)
            anadir(tipo, longitud - km * 1000LL);
    std::stable_sort(intermedias.begin(), intermedias.end(),
        [](const std::pair<int, int>& a, const std::pair<int, int>& b) { return a.first < b.first; });

    auto meta = [&](int tipo, int punto) {
        TMetaRecorrido m;
        m.tipo = tipo;
        m.segmento = punto / PUNTOS_SEGMENTO;
        m.punto = punto % PUNTOS_SEGMENTO;
        m.puntoGlobal = punto;
        metas_.push_back(m);
    };
    meta(SALIDA, PUNTO_SALIDA);
    for (auto [punto, tipo] : intermedias) {
        punto = std::max(punto, metas_.back().puntoGlobal + 1);
        if (punto < llegada_)
            meta(tipo, punto);
    }
    meta(LLEGADA, llegada_);
}

TSegmentoRecorrido CRecorridoEtapa::getSegmento(int i) const
{
    return i >= 0 && i < getNumSegmentos() ? segmentos_[static_cast<size_t>(i)] : TSegmentoRecorrido{};
}
