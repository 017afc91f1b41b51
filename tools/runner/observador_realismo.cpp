#include "tools/runner/observador_realismo.h"

#include <algorithm>
#include <cmath>

#include "race_ai/decisions/maniobras.h"
#include "race_ai/formations/gcomp.h"
#include "race_ai/riders/ciclista.h"
#include "race_ai/road/group_manager.h"
#include "race_ai/road/grupo.h"
#include "race_ai/spine/estado_carrera.h"
#include "race_ai/spine/tabla_recorrido.h"

namespace {
constexpr double METROS_PUNTO = 0.5;
constexpr double KMH_POR_MS = 3.6;
constexpr double SEGUNDOS_PASO = 0.1;

float pendienteDe(const CTablaRecorrido& t, int segmento)
{
    return t.valido(segmento) ? t.tramo(segmento).pendiente : 0.0f;
}
} // namespace

void CObservadorRealismo::observar(CEstadoCarrera& e, int paso)
{
    const CTablaRecorrido& tabla = e.getTabla();
    for (const DescriptorGrupo& d : e.getGroupManager().descriptores()) {
        const CGrupo& g = *d.grupo;
        if (g.miembros.empty())
            continue;
        const double kmh = g.velocidad();
        grupoMaximo = std::max(grupoMaximo, kmh);
        if (pendienteDe(tabla, g.cola.segmento) >= PENDIENTE_SUBIDA && pendienteDe(tabla, g.POS.segmento) <= 0.0f)
            cimaMaxima = std::max(cimaMaxima, kmh);
        const float p = pendienteDe(tabla, g.POS.segmento);
        if (-p >= DESCENSO_MIN && -p <= DESCENSO_MAX && pendienteDe(tabla, g.cola.segmento) == p) {
            bajadaSuma_ += kmh;
            ++bajadaPasos_;
            bajadaMedia = bajadaSuma_ / bajadaPasos_;
            bajadaMaxima = std::max(bajadaMaxima, kmh);
        }
    }

    const int n = e.numCiclistas();
    if (static_cast<int>(punto_.size()) < n) {
        punto_.resize(static_cast<size_t>(n), -1.0);
        muestra_.resize(static_cast<size_t>(n), -1.0);
        racha_.resize(static_cast<size_t>(n), 0);
        rachaRueda_.resize(static_cast<size_t>(n), 0);
        sitios_.reserve(static_cast<size_t>(n));
    }
    const bool medir = paso % PASOS_VELOCIDAD == 0;
    if (medir)
        sitios_.clear();
    for (int i = 0; i < n; ++i) {
        const CCiclista* c = e.getCiclista(i);
        double& antes = punto_[static_cast<size_t>(i)];
        double& muestra = muestra_[static_cast<size_t>(i)];
        int& racha = racha_[static_cast<size_t>(i)];
        if (!c || !c->grupo) {
            antes = muestra = -1.0;
            racha = 0;
            continue;
        }
        const CGrupo& g = *c->grupo;
        ++pasosEnGrupo_;
        if (g.miembros.size() > 1) {
            ++pasosAcompanado_;
            acompanadoMaximo = std::max(acompanadoMaximo, ++racha * SEGUNDOS_PASO);
        } else {
            racha = 0;
        }
        fraccionAcompanado = static_cast<double>(pasosAcompanado_) / static_cast<double>(pasosEnGrupo_);
        const double ahora = tabla.puntoAbsoluto(g.POS) + std::max(0.0f, g.fraccion) - c->fila;
        const double caida = (antes - ahora) * METROS_PUNTO;
        if (antes >= 0.0 && caida > SALTO_MINIMO_METROS) {
            ++saltosAtras;
            saltoMaximo = std::max(saltoMaximo, caida);
        }
        if (antes < 0.0)
            muestra = -1.0;
        if (puntoLlegada >= 0.0 && antes >= 0.0 && antes < puntoLlegada && ahora >= puntoLlegada)
            cruces.emplace(c->id, (paso - 1 + (puntoLlegada - antes) / (ahora - antes)) * SEGUNDOS_PASO);
        antes = ahora;
        if (!medir)
            continue;
        sitios_.push_back({ahora, c->carril, i});
        if (muestra >= 0.0) {
            const double kmh = (ahora - muestra) * METROS_PUNTO / (PASOS_VELOCIDAD * SEGUNDOS_PASO) * KMH_POR_MS;
            ciclistaMaximo = std::max(ciclistaMaximo, kmh);
            if (std::fabs(pendienteDe(tabla, c->gpos.segmento)) <= PENDIENTE_LLANO &&
                tipoComportamiento(c) != CP_SPRINT)
                llanoMaximo = std::max(llanoMaximo, kmh);
        }
        muestra = ahora;
    }
    if (medir)
        medirRuedas();
}

void CObservadorRealismo::medirRuedas()
{
    // Riders in road order, the leading one first; each looks ahead for the nearest rider in his lane or the next.
    std::sort(sitios_.begin(), sitios_.end(), [](const TSitio& a, const TSitio& b) { return a.punto > b.punto; });
    std::vector<bool> enRueda(rachaRueda_.size(), false);
    for (size_t i = 0; i < sitios_.size(); ++i)
        for (size_t j = i; j-- > 0;) {
            const double hueco = (sitios_[j].punto - sitios_[i].punto) * METROS_PUNTO;
            if (hueco > RUEDA_METROS)
                break;
            if (hueco > 0.0 && std::abs(sitios_[j].carril - sitios_[i].carril) <= 1) {
                enRueda[static_cast<size_t>(sitios_[i].numero)] = true;
                break;
            }
        }
    for (size_t k = 0; k < rachaRueda_.size(); ++k) {
        int& racha = rachaRueda_[k];
        racha = enRueda[k] ? racha + 1 : 0;
        ruedaMaxima = std::max(ruedaMaxima, racha * PASOS_VELOCIDAD * SEGUNDOS_PASO);
    }
}
