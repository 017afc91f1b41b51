#include "tools/runner/recorrido_generado.h"

#include <algorithm>
#include <cmath>

#include "race_ai/spine/tipos_carrera.h"

namespace {
constexpr float KM_REFERENCIA = 150.0f; // climbs are scaled to the stage's length against this one
constexpr const char* kNombresPerfil[] = {"flat", "hilly", "mountain", "time-trial", "punchy"};
constexpr int NUM_PERFILES = 5;
// The punchy course's climb: 2 km at 9 %, its summit 5 km from the finish, then 2 km down at 3.5 % and the flat
// to the line, whatever the stage's length.
constexpr int EXPLOSIVO_KM_CIMA = 5, EXPLOSIVO_KM_SUBIDA = 2, EXPLOSIVO_KM_BAJADA = 2;
constexpr float EXPLOSIVO_PENDIENTE = 9.0f, EXPLOSIVO_BAJADA = -3.5f;
} // namespace

bool perfilDeNombre(const std::string& nombre, PerfilEtapa& perfil)
{
    for (int i = 0; i < NUM_PERFILES; ++i)
        if (nombre == kNombresPerfil[i]) {
            perfil = static_cast<PerfilEtapa>(i);
            return true;
        }
    return false;
}

const char* nombrePerfil(PerfilEtapa perfil)
{
    const int i = static_cast<int>(perfil);
    return i >= 0 && i < NUM_PERFILES ? kNombresPerfil[i] : "?";
}

CRecorridoGenerado::CRecorridoGenerado(PerfilEtapa perfil, int km)
{
    km = std::max(1, km);
    const int total = km * PUNTOS_KM + PUNTOS_TRAS_META;
    const int n = (total + PUNTOS_SEGMENTO - 1) / PUNTOS_SEGMENTO;
    llegada_ = PUNTO_SALIDA + km * PUNTOS_KM;

    std::vector<TPuerto> puertos;
    switch (perfil) {
    case PerfilEtapa::ONDULADO:
        // The last climb is short and steep, its summit 6 km from the finish: the finale of a hilly classic.
        puertos = {{0.30f, 4, 4.0f, PUERTO_DE_CUARTA}, {0.60f, 5, 5.0f, PUERTO_DE_TERCERA},
            {0.945f, 3, 7.5f, PUERTO_DE_TERCERA}};
        break;
    case PerfilEtapa::MONTANA:
        // The last climb ends on the finish line.
        puertos = {{0.20f, 10, 6.0f, PUERTO_DE_SEGUNDA}, {0.50f, 12, 7.0f, PUERTO_DE_PRIMERA},
            {-1.0f, 14, 7.5f, PUERTO_CATEGORIA_ESPECIAL}};
        break;
    default:
        break;
    }

    std::vector<float> pendientes(static_cast<size_t>(n), 0.0f);
    const float escala = std::min(1.0f, static_cast<float>(km) / KM_REFERENCIA);
    for (const TPuerto& p : puertos) {
        const int largo = std::max(1, static_cast<int>(std::lround(p.km * escala * PUNTOS_KM / PUNTOS_SEGMENTO)));
        const int cima = p.inicio < 0.0f
            ? (llegada_ + PUNTOS_SEGMENTO - 1) / PUNTOS_SEGMENTO
            : static_cast<int>(p.inicio * static_cast<float>(llegada_)) / PUNTOS_SEGMENTO + largo;
        const int primero = std::max(0, cima - largo);
        for (int s = primero; s < cima && s < n; ++s)
            pendientes[static_cast<size_t>(s)] = p.pendiente;
        if (p.inicio >= 0.0f)
            for (int s = cima; s < cima + largo && s < n; ++s)
                pendientes[static_cast<size_t>(s)] = -p.pendiente;
        const int puntoCima = std::min(llegada_ - 1, cima * PUNTOS_SEGMENTO);
        if (puntoCima > PUNTO_SALIDA)
            anadirMeta(p.tipoMeta, puntoCima);
    }

    const int cimaExplosiva = (llegada_ - EXPLOSIVO_KM_CIMA * PUNTOS_KM) / PUNTOS_SEGMENTO;
    if (perfil == PerfilEtapa::EXPLOSIVO && cimaExplosiva > 0) {
        const int subida = EXPLOSIVO_KM_SUBIDA * PUNTOS_KM / PUNTOS_SEGMENTO;
        const int bajada = EXPLOSIVO_KM_BAJADA * PUNTOS_KM / PUNTOS_SEGMENTO;
        for (int s = std::max(0, cimaExplosiva - subida); s < cimaExplosiva + bajada && s < n; ++s)
            pendientes[static_cast<size_t>(s)] = s < cimaExplosiva ? EXPLOSIVO_PENDIENTE : EXPLOSIVO_BAJADA;
        anadirMeta(PUERTO_DE_TERCERA, cimaExplosiva * PUNTOS_SEGMENTO);
    }

    segmentos_.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        TSegmentoRecorrido& s = segmentos_[static_cast<size_t>(i)];
        s.numPuntos = i + 1 < n ? PUNTOS_SEGMENTO : total - PUNTOS_SEGMENTO * (n - 1);
        s.primerPunto = PUNTOS_SEGMENTO * i; // the whole road is piece 0
        // Bends that come and go; the road's heading stays within about 20 degrees of the start's.
        s.angulo = 0.12f * std::sin(0.9f * static_cast<float>(i));
        s.pendiente = pendientes[static_cast<size_t>(i)];
    }

    anadirMeta(SALIDA, PUNTO_SALIDA);
    if (perfil == PerfilEtapa::CONTRARRELOJ) {
        if (km >= 2)
            anadirMeta(PUNTO_DE_CRONOMETRAJE, PUNTO_SALIDA + km * PUNTOS_KM / 2);
    } else {
        if (km >= 2)
            anadirMeta(SPRINT_ESPECIAL, PUNTO_SALIDA + km * PUNTOS_KM * 2 / 5);
        if (km >= 60)
            anadirMeta(AVITUALLAMIENTO, PUNTO_SALIDA + km * PUNTOS_KM / 2 + PUNTOS_SEGMENTO / 2);
    }
    const std::pair<int, int> ultimos[] = {{KILOMETROS_20, 20}, {KILOMETROS_10, 10}, {KILOMETROS_5, 5},
        {KILOMETRO_1, 1}};
    for (auto [tipo, k] : ultimos)
        if (km > k)
            anadirMeta(tipo, llegada_ - k * PUNTOS_KM);
    anadirMeta(LLEGADA, llegada_);
    std::stable_sort(metas_.begin(), metas_.end(),
        [](const TMetaRecorrido& a, const TMetaRecorrido& b) { return a.puntoGlobal < b.puntoGlobal; });
}

void CRecorridoGenerado::anadirMeta(int tipo, int punto)
{
    // One checkpoint per point: a later one at a taken point moves one point on.
    for (const TMetaRecorrido& m : metas_)
        if (m.puntoGlobal == punto)
            ++punto;
    TMetaRecorrido m;
    m.tipo = tipo;
    m.segmento = punto / PUNTOS_SEGMENTO;
    m.punto = punto % PUNTOS_SEGMENTO;
    m.puntoGlobal = punto;
    metas_.push_back(m);
}

TSegmentoRecorrido CRecorridoGenerado::getSegmento(int i) const
{
    return i >= 0 && i < getNumSegmentos() ? segmentos_[static_cast<size_t>(i)] : TSegmentoRecorrido{};
}
