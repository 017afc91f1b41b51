/*
 * Gathers realism figures from a running race after each step. These cover group speeds (top, at
 * summits, on steady descents), rider speeds over sampled intervals, backward jumps, finish-line
 * crossing times, streaks in company and on a wheel, and how much big groups stretch over
 * categorised climbs. Each rider's road point is carried from step to step in punto_, and the
 * speed, jump, crossing, wheel and summit measures all read it. observar must be called once per
 * step with increasing step numbers. It calls medirRuedas on sampling steps, and calls medirCimas
 * until the summits are read and afterwards while any remain.
 */
#include "tools/runner/observador_realismo.h"

#include <algorithm>
#include <cmath>

#include "race_ai/decisions/maniobras.h"
#include "race_ai/formations/gcomp.h"
#include "race_ai/riders/ciclista.h"
#include "race_ai/road/group_manager.h"
#include "race_ai/road/grupo.h"
#include "race_ai/referee/vigilante_etapa.h"
#include "race_ai/spine/estado_carrera.h"
#include "race_ai/spine/tabla_recorrido.h"
#include "race_ai/spine/tipos_carrera.h"

namespace {
// A road point is 0.5 m, a step 0.1 s, and 1 m/s is 3.6 km/h. For example, 10 points over 10 steps
// is 5 m in 1 s, which is 18 km/h.
constexpr double METROS_PUNTO = 0.5;
constexpr double KMH_POR_MS = 3.6;
constexpr double SEGUNDOS_PASO = 0.1;

float pendienteDe(const CTablaRecorrido& t, int segmento)
{
    // A segment outside the table reads as level, so it counts as neither climbing nor descending.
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
        // Catches a group straddling a summit: its tail is still on a grade of at least
        // PENDIENTE_SUBIDA while its head is level or going down.
        if (pendienteDe(tabla, g.cola.segmento) >= PENDIENTE_SUBIDA && pendienteDe(tabla, g.POS.segmento) <= 0.0f)
            cimaMaxima = std::max(cimaMaxima, kmh);
        const float p = pendienteDe(tabla, g.POS.segmento);
        // Only steady descents count: the head's grade must lie within the descent band and the
        // tail must be on the same grade. The mean is a running sum over the group-steps that
        // qualified.
        if (-p >= DESCENSO_MIN && -p <= DESCENSO_MAX && pendienteDe(tabla, g.cola.segmento) == p) {
            bajadaSuma_ += kmh;
            ++bajadaPasos_;
            bajadaMedia = bajadaSuma_ / bajadaPasos_;
            bajadaMaxima = std::max(bajadaMaxima, kmh);
        }
    }

    const int n = e.numCiclistas();
    // Per-rider buffers grow to the field the first time it is seen. New slots start with no
    // history (-1) and empty streaks.
    if (static_cast<int>(punto_.size()) < n) {
        punto_.resize(static_cast<size_t>(n), -1.0);
        muestra_.resize(static_cast<size_t>(n), -1.0);
        racha_.resize(static_cast<size_t>(n), 0);
        rachaRueda_.resize(static_cast<size_t>(n), 0);
        sitios_.reserve(static_cast<size_t>(n));
    }
    // Speeds and wheels are sampled every PASOS_VELOCIDAD steps, and sitios_ is rebuilt from
    // scratch on those steps only.
    const bool medir = paso % PASOS_VELOCIDAD == 0;
    if (medir)
        sitios_.clear();
    // The summits' measure wants the front and the rear of the riders in listed groups: taken in this pass over
    // the riders rather than in one more.
    const bool cimas = !cimasLeidas_ || !cimas_.empty();
    const CGroupManager& gm = e.getGroupManager();
    double primero = -1e300, ultimo = 1e300;
    bool enGrupo = false;
    for (int i = 0; i < n; ++i) {
        const CCiclista* c = e.getCiclista(i);
        double& antes = punto_[static_cast<size_t>(i)];
        double& muestra = muestra_[static_cast<size_t>(i)];
        int& racha = racha_[static_cast<size_t>(i)];
        // A rider missing or outside any group loses his point, sample and company streak. His
        // next position therefore starts fresh, and no jump or speed is read across the gap.
        if (!c || !c->grupo) {
            antes = muestra = -1.0;
            racha = 0;
            continue;
        }
        const CGrupo& g = *c->grupo;
        ++pasosEnGrupo_;
        enGrupo = true;
        // Company means a group of more than one rider. The streak is turned into seconds, so 50
        // steps in a row give 5 s.
        if (g.miembros.size() > 1) {
            ++pasosAcompanado_;
            acompanadoMaximo = std::max(acompanadoMaximo, ++racha * SEGUNDOS_PASO);
        } else {
            racha = 0;
        }
        // The rider's road point is the group head's absolute point plus its progress into the
        // current move, back by his row and forward by his adelanto.
        const double ahora = tabla.puntoAbsoluto(g.POS) + std::max(0.0f, g.fraccion) - c->fila + c->adelanto;
        // A fall beyond SALTO_MINIMO_METROS from one step to the next counts as a jump back. For
        // example, a point going from 104 to 100 is a 2 m fall.
        const double caida = (antes - ahora) * METROS_PUNTO;
        if (antes >= 0.0 && caida > SALTO_MINIMO_METROS) {
            ++saltosAtras;
            saltoMaximo = std::max(saltoMaximo, caida);
        }
        if (antes < 0.0)
            muestra = -1.0;
        // The crossing time is interpolated inside the step. With the line at 100, a previous
        // point of 96 and a current one of 104 on step 50, the time is (49 + 4/8) * 0.1 = 4.95 s.
        if (puntoLlegada >= 0.0 && antes >= 0.0 && antes < puntoLlegada && ahora >= puntoLlegada)
            cruces.emplace(c->id, (paso - 1 + (puntoLlegada - antes) / (ahora - antes)) * SEGUNDOS_PASO);
        antes = ahora;
        // Only riders in a group the manager still lists feed the front and rear that medirCimas
        // compares against.
        if (cimas && gm.getGrupo(g.numero) == &g) {
            primero = std::max(primero, ahora);
            ultimo = std::min(ultimo, ahora);
        }
        if (!medir)
            continue;
        sitios_.push_back({ahora, c->carril, i});
        if (muestra >= 0.0) {
            // Speed over the sampling interval. With PASOS_VELOCIDAD at 10, 20 points in 10 steps
            // is 10 m in 1 s, which is 36 km/h.
            const double kmh = (ahora - muestra) * METROS_PUNTO / (PASOS_VELOCIDAD * SEGUNDOS_PASO) * KMH_POR_MS;
            ciclistaMaximo = std::max(ciclistaMaximo, kmh);
            // The flat top speed leaves out riders in sprint behaviour and any rider on a grade
            // steeper than PENDIENTE_LLANO in either direction.
            if (std::fabs(pendienteDe(tabla, c->gpos.segmento)) <= PENDIENTE_LLANO &&
                tipoComportamiento(c) != CP_SPRINT)
                llanoMaximo = std::max(llanoMaximo, kmh);
        }
        muestra = ahora;
    }
    // This is the share of all in-group rider-steps so far spent with company. It is updated only
    // when some rider was grouped, so the divisor is never zero.
    if (enGrupo)
        fraccionAcompanado = static_cast<double>(pasosAcompanado_) / static_cast<double>(pasosEnGrupo_);
    if (medir)
        medirRuedas();
    if (cimas)
        medirCimas(e, primero, ultimo);
}

// Reads the categorised climbs once, on the first call that finds the referee. After that, each
// call starts measures for big groups straddling a summit and closes those whose riders have all
// crossed it.
void CObservadorRealismo::medirCimas(CEstadoCarrera& e, double primero, double ultimo)
{
    if (!cimasLeidas_) {
        const CVigilanteEtapa* v = e.getVigilante();
        if (!v)
            return;
        cimasLeidas_ = true;
        // A summit finish is left out: its riders leave their groups as they cross. Its categorised climb's line
        // may lie a point or so short of the finish's.
        int llegada = e.getTabla().totalPuntos();
        for (int i = 0; i < v->numMetas(); ++i)
            if (v->getMeta(i).tipo == LLEGADA)
                llegada = std::min(llegada, v->getMeta(i).punto);
        // Keeps only the climbs that lie more than CIMA_LLEGADA points before the finish.
        for (int i = 0; i < v->numMetas(); ++i)
            if (v->getMeta(i).tipo >= PUERTO_CATEGORIA_ESPECIAL && v->getMeta(i).tipo <= PUERTO_DE_CUARTA &&
                v->getMeta(i).punto < llegada - CIMA_LLEGADA)
                cimas_.push_back({static_cast<double>(v->getMeta(i).punto), {}});
    }
    if (cimas_.empty())
        return;
    const size_t n = punto_.size();
    // A big group whose head is over a summit and whose tail is not yet: its riders are measured from now on.
    const CGroupManager& gm = e.getGroupManager();
    const size_t grupos = static_cast<size_t>(gm.numGrupos());
    // The riders measured are those in a group the manager still lists (primero and ultimo: the front and the rear
    // of them): a summit none of them has reached, or one all of them have passed, starts no measure, so most
    // summits cost no pass over the riders.
    for (TCima& cima : cimas_) {
        cima.contado.resize(n, 0);
        // A summit is examined only when the front of the listed riders has reached it and the
        // rear has not, that is, primero >= punto > ultimo.
        if (primero < cima.punto || ultimo >= cima.punto)
            continue;
        // Per-group front, rear, and a flag for whether any member is still uncounted at this
        // summit, indexed by group number.
        grupoDelante_.assign(grupos, -1.0);
        grupoDetras_.assign(grupos, 1e300);
        grupoNuevo_.assign(grupos, 0);
        bool alguno = false;
        for (size_t i = 0; i < n; ++i) {
            const CCiclista* c = e.getCiclista(static_cast<int>(i));
            if (!c || !c->grupo || gm.getGrupo(c->grupo->numero) != c->grupo)
                continue;
            const auto k = static_cast<size_t>(c->grupo->numero);
            grupoDelante_[k] = std::max(grupoDelante_[k], punto_[i]);
            grupoDetras_[k] = std::min(grupoDetras_[k], punto_[i]);
            // A group whose every member was already measured at this summit is not measured
            // again.
            grupoNuevo_[k] = grupoNuevo_[k] || !cima.contado[i];
            alguno = alguno || punto_[i] >= cima.punto;
        }
        if (!alguno)
            continue;
        for (size_t k = 0; k < grupos; ++k) {
            const CGrupo* g = gm.getGrupo(static_cast<int>(k));
            // Measures groups of at least GRUPO_CIMA_MIN riders that have an uncounted member,
            // with the head at or past the summit and the tail short of it. The starting length is
            // front minus rear.
            if (!g || static_cast<int>(g->miembros.size()) < GRUPO_CIMA_MIN || !grupoNuevo_[k] ||
                grupoDelante_[k] < cima.punto || grupoDetras_[k] >= cima.punto)
                continue;
            TPasoCima p{cima.punto, {}, grupoDelante_[k] - grupoDetras_[k]};
            for (size_t i = 0; i < n; ++i) {
                const CCiclista* c = e.getCiclista(static_cast<int>(i));
                if (c && c->grupo == g) {
                    cima.contado[i] = 1;
                    p.ciclistas.push_back(static_cast<int>(i));
                }
            }
            pasosCima_.push_back(std::move(p));
        }
    }
    // A group measured is done when the last of its riders still racing has crossed.
    std::erase_if(pasosCima_, [&](const TPasoCima& p) {
        double delante = -1.0, detras = 1e300;
        for (int i : p.ciclistas) {
            const double x = punto_[static_cast<size_t>(i)];
            if (x < 0.0)
                continue;
            delante = std::max(delante, x);
            detras = std::min(detras, x);
        }
        if (delante < 0.0)
            return true;
        if (detras < p.punto)
            return false;
        if (p.largoInicial > 0.0) {
            // The stretch is the length when the last rider crosses divided by the length at the
            // start. For example, 40 points at the start and 60 at the end give 1.5. A zero
            // starting length is dropped without a figure.
            const double r = (delante - detras) / p.largoInicial;
            estiramientoSuma_ += r;
            ++cimasMedidas;
            estiramientoCimaMedio = estiramientoSuma_ / cimasMedidas;
            estiramientoCimaMinimo = cimasMedidas == 1 ? r : std::min(estiramientoCimaMinimo, r);
        }
        return true;
    });
}

void CObservadorRealismo::medirRuedas()
{
    // Riders in road order, the leading one first; each looks ahead for the nearest rider in his lane or the next.
    std::sort(sitios_.begin(), sitios_.end(), [](const TSitio& a, const TSitio& b) { return a.punto > b.punto; });
    std::vector<char>& enRueda = enRueda_;
    enRueda.assign(rachaRueda_.size(), 0);
    for (size_t i = 0; i < sitios_.size(); ++i)
        for (size_t j = i; j-- > 0;) {
            const double hueco = (sitios_[j].punto - sitios_[i].punto) * METROS_PUNTO;
            if (hueco > RUEDA_METROS)
                break;
            // A rider is on a wheel when someone strictly ahead, within RUEDA_METROS, is in his
            // lane or a neighbouring one. A rider level with him does not count.
            if (hueco > 0.0 && std::abs(sitios_[j].carril - sitios_[i].carril) <= 1) {
                enRueda[static_cast<size_t>(sitios_[i].numero)] = 1;
                break;
            }
        }
    for (size_t k = 0; k < rachaRueda_.size(); ++k) {
        int& racha = rachaRueda_[k];
        // The streak counts samples, not steps. For example, 6 samples of 10 steps give 6 s.
        racha = enRueda[k] ? racha + 1 : 0;
        ruedaMaxima = std::max(ruedaMaxima, racha * PASOS_VELOCIDAD * SEGUNDOS_PASO);
    }
}
