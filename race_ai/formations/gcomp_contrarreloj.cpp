#include "race_ai/formations/gcomp_contrarreloj.h"

#include <algorithm>
#include <cstdlib>

#include "core/formato.h"
#include "race_ai/spine/aleatorio_ia.h"
#include "race_ai/riders/ciclista.h"
#include "race_ai/commentary/mensajeria.h"
#include "race_ai/road/group_manager.h"
#include "race_ai/spine/estado_carrera.h"
#include "race_ai/spine/evento_ia.h"
#include "race_ai/road/grupo.h"
#include "race_ai/spine/init_file.h"
#include "race_ai/spine/orden_estable.h"
#include "race_ai/formations/tacticas.h"

namespace {
constexpr const char* CLAVE_MARGEN_RITMOS = "cc_margen_ritmos";
constexpr const char* CLAVE_MAX_MIEMBROS = "cc_max_miembros";
constexpr const char* CLAVE_RITMO_PROPIO = "cc_ritmo_propio";
constexpr const char* CLAVE_RITMO_ENLACES = "cc_ritmo_enlaces";
constexpr const char* CLAVE_PRIORIDAD_BASE = "cc_prioridad_base";
constexpr const char* CLAVE_ALTURA_BASE = "cc_altura_base";
constexpr const char* CLAVE_SEPARACION = "cc_separacion";
constexpr const char* CLAVE_ESFUERZO_BASE = "cc_esfuerzo_base";
constexpr const char* CLAVE_PESO_ESFUERZO_BASE = "cc_peso_esfuerzo_base";
constexpr const char* CLAVE_PESO_PARAMETRO_CRONO = "cc_peso_parametro_crono";
constexpr const char* CLAVE_PROB_BASE_MENEO = "cc_prob_base_meneo";
constexpr const char* CLAVE_PROB_CERO_MENEO = "cc_prob_cero_meneo";
constexpr const char* CLAVE_TAMANIO_MAX_MENEO = "cc_tamanio_max_meneo";
constexpr int FILAS_MINIMAS_REBASE = 12; // two riders closer than 13 rows are never split
constexpr int INDICE_CRONO = 3;          // the rating pair of the time-trial rating in the physical state
constexpr int PUNTOS_APARTARSE = 40; // a lone rider this close (20 m) behind a rider ahead rides a lane or more aside
constexpr int PUNTOS_RUEDA = 24;     // ... and this close, in his lane or the next, he is on that rider's wheel
// Against the clock nobody rides on a wheel: a rider on one asks a fifth below the pace his group rides at (not
// the pace he wants, which it may not have reached) until the gap opens.
constexpr float FACTOR_RUEDA = 0.8f;
// A rider this close behind him, in whatever lane, has just been passed or is passing: he holds his line.
constexpr int PUNTOS_DETRAS = 40;
// On a wheel he sits up at once to this share of the speed of the rider ahead, a speed row every other step, and
// stays there until the gap opens: riders of neighbouring speed rows part at 0.3-0.5 m/s, 10 m in 20-30 s.
constexpr float FACTOR_SENTARSE = 0.7f;
constexpr int PASOS_FILA_SENTARSE = 2;
constexpr float KMH_ADELANTAR = 2.0f; // this much faster than the rider ahead, he is passing him

// The first rider of a group and where he is on the road, in points; null for an empty group.
const CCiclista* primeroDe(const CGrupo& g, const CTablaRecorrido& t, int& punto)
{
    const CCiclista* primero = nullptr;
    for (const CCiclista* c : g.miembros)
        if (!primero || c->fila < primero->fila)
            primero = c;
    if (primero)
        punto = t.puntoAbsoluto(g.POS) - primero->fila;
    return primero;
}
} // namespace

TAjustesContrarreloj GCompContrareloj::ajustes;
TAjustesCrono ICompContrareloj::ajustes;

GCompContrareloj::GCompContrareloj(int id, CGrupo* g) : GComp(id, CP_CONTRARRELOJ, g)
{
    const CInitFile* f = ficheroComportamientos();
    leerAjuste(f, CLAVE_MARGEN_RITMOS, ajustes.margenRitmos);
    leerAjuste(f, CLAVE_MAX_MIEMBROS, ajustes.maxMiembros);
    leerAjuste(f, CLAVE_RITMO_PROPIO, ajustes.ritmoPropio);
    leerAjuste(f, CLAVE_RITMO_ENLACES, ajustes.ritmoEnlaces);
    // Against the clock a rider's speed is his own: no pace steps shared with the riders of close ability.
    if (g) {
        g->nav.continuo = ajustes.ritmoPropio != 0;
        g->nav.ritmoEnEnlaces = g->nav.continuo && ajustes.ritmoEnlaces != 0;
    }
}

void GCompContrareloj::ordenar()
{
    ordenarEstable(ritmos.begin(), ritmos.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (size_t i = 0; i < ritmos.size(); ++i)
        ritmos[i].second->puesto = static_cast<int>(i);
}

std::unique_ptr<IComp> GCompContrareloj::crearMiembro(CCiclista* c)
{
    const float ritmo = c && c->cerebro.getComportamiento() ? ritmoDe(*c) : 1.0f;
    auto m = std::make_unique<ICompContrareloj>(c, this);
    ritmos.emplace_back(ritmo, m.get());
    ordenar();
    if (ritmos.size() == 1) {
        m->estado = ICompContrareloj::QUIETO;
    } else {
        m->estado = ICompContrareloj::ACTIVO;
        if (ritmos.size() == 2)
            for (auto& r : ritmos)
                r.second->estado = ICompContrareloj::ACTIVO;
    }
    return m;
}

void GCompContrareloj::alQuitarMiembro(std::unique_ptr<IComp> m)
{
    ritmos.erase(std::remove_if(ritmos.begin(), ritmos.end(), [&m](const auto& r) { return r.second == m.get(); }),
        ritmos.end());
    for (size_t i = 0; i < ritmos.size(); ++i)
        ritmos[i].second->puesto = static_cast<int>(i);
    if (ritmos.size() == 1)
        ritmos.front().second->estado = ICompContrareloj::QUIETO;
}

void GCompContrareloj::actualizar()
{
    for (size_t i = 0; i < ritmos.size(); ++i) {
        ritmos[i].second->estado = ICompContrareloj::QUIETO;
        ritmos[i].second->puesto = static_cast<int>(i);
        if (ritmos.size() > 1)
            ritmos[i].first = 1.0f;
    }
}

float GCompContrareloj::getFactorRitmo() const
{
    if (ritmos.empty())
        return -1.0f;
    if (ritmos.size() == 1 && ritmos.front().second->enRueda)
        return std::min(ritmos.front().first, grupo ? grupo->nav.RTM : ritmos.front().first) * FACTOR_RUEDA;
    float suma = 0.0f;
    for (const auto& r : ritmos)
        suma += r.first;
    return suma / static_cast<float>(ritmos.size());
}

bool GCompContrareloj::separar()
{
    if (ritmos.size() < 2 || !grupo)
        return false;
    ordenar();
    if (static_cast<int>(ritmos.size()) <= ajustes.maxMiembros &&
        ritmos.front().first - ritmos.back().first <= ajustes.margenRitmos)
        return false;
    for (size_t i = 0; i + 1 < ritmos.size(); ++i) {
        const CCiclista* a = ritmos[i].second->ciclista;
        const CCiclista* b = ritmos[i + 1].second->ciclista;
        if (!a || !b || a->fila >= b->fila)
            return false;
    }
    const int o1 = ritmos[0].second->ciclista->fila;
    const int o2 = ritmos[1].second->ciclista->fila;
    if (o1 + FILAS_MINIMAS_REBASE >= o2)
        return false;
    return separarTacticas(grupo, o1 + (o2 - o1) / 2, SEP_REBASAR);
}

void GCompContrareloj::volcar(std::string& texto) const
{
    const bool hay = !ritmos.empty() && ritmos.front().second->ciclista;
    anadirFormato(texto, "GCOMPTIMETRIAL: MEMBERS %d RHYTHM %f OF %d", static_cast<int>(ritmos.size()),
        ritmos.empty() ? 0.0 : static_cast<double>(ritmos.front().first),
        hay ? ritmos.front().second->ciclista->id : -1);
}

ICompContrareloj::ICompContrareloj(CCiclista* c, GComp* g) : IComp(c, g)
{
    const CInitFile* f = ficheroComportamientos();
    static std::uint64_t leido = 0;
    if (ajustesPorLeer(f, leido)) {
        leerAjuste(f, CLAVE_PRIORIDAD_BASE, ajustes.prioridadBase);
        leerAjuste(f, CLAVE_ALTURA_BASE, ajustes.alturaBase);
        leerAjuste(f, CLAVE_SEPARACION, ajustes.separacion);
        leerAjuste(f, CLAVE_ESFUERZO_BASE, ajustes.esfuerzoBase);
        leerAjuste(f, CLAVE_PESO_ESFUERZO_BASE, ajustes.pesoEsfuerzoBase);
        leerAjuste(f, CLAVE_PESO_PARAMETRO_CRONO, ajustes.pesoParametroCrono);
        leerAjuste(f, CLAVE_PROB_BASE_MENEO, ajustes.probBaseMeneo);
        if (f)
            ajustes.probCeroMeneo = static_cast<int>(f->getFloat(CLAVE_PROB_CERO_MENEO));
        leerAjuste(f, CLAVE_TAMANIO_MAX_MENEO, ajustes.tamanioMaxMeneo);
    }
    // The time-trial rating as the cost factor of the physical state (lower is stronger), so that a better rider
    // rides the same speed for less effort.
    const float crono = c ? c->getEstadoFisico().fb[INDICE_CRONO] : 1.0f;
    esfuerzo = crono * ajustes.pesoParametroCrono + ajustes.esfuerzoBase * ajustes.pesoEsfuerzoBase;
}

ICompContrareloj::~ICompContrareloj()
{
    if (ciclista && navInhibida_)
        ciclista->cerebro.inhibirNav = false;
}

const OrdenFisica* ICompContrareloj::pasoMeneo()
{
    if (pasosMeneo < 1) {
        meneando = false;
        return nullptr;
    }
    --pasosMeneo;
    return proponer(TipoMovimiento::MOVER, ajustes.prioridadBase, direccionMeneo);
}

const OrdenFisica* ICompContrareloj::actualizar()
{
    if (!ciclista || !comportamiento)
        return nullptr;
    auto& g = static_cast<GCompContrareloj&>(*comportamiento);
    if (puesto >= 0 && puesto < static_cast<int>(g.ritmos.size()))
        g.ritmos[static_cast<size_t>(puesto)].first = ritmoDe(*ciclista);
    if (estado == QUIETO && g.ritmos.size() == 1)
        return apartarse();
    if (estado != ACTIVO)
        return nullptr;
    // A split deals the behaviours out again: this one may be gone.
    if (puesto == 0 && g.separar())
        return nullptr;
    if (meneando)
        return pasoMeneo();
    const int objetivo = puesto * ajustes.separacion + ajustes.alturaBase;
    if (ciclista->fila > objetivo)
        return proponer(TipoMovimiento::MOVER_HACIA, ajustes.prioridadBase, ADELANTE);
    if (ciclista->fila < objetivo)
        return proponer(TipoMovimiento::MOVER_HACIA, ajustes.prioridadBase, ATRAS);
    // Both moduli are positive tuning values, checked when the engine reads the file.
    const int r1 = aleatorioIA().siguiente() % std::max(1, ajustes.probCeroMeneo);
    const float u = static_cast<float>(aleatorioIA().siguiente()) * ESCALA_ALEATORIO_IA;
    if (u >= ajustes.probBaseMeneo || r1 <= ciclista->getEstadoFisico().fiabilidad)
        return nullptr;
    meneando = true;
    direccionMeneo = aleatorioIA().siguiente() % 2 ? DERECHA : IZQUIERDA;
    pasosMeneo = aleatorioIA().siguiente() % std::max(1, ajustes.tamanioMaxMeneo) + 1;
    return pasoMeneo();
}

const OrdenFisica* ICompContrareloj::apartarse()
{
    // The riders he closes on ride in groups of their own, which he passes without joining them: never in their
    // lane or the next, so that he is never on a wheel nor rides through a rider. The racing line through a bend
    // would take him back onto one: meanwhile he holds his line. Still on a wheel, he sits up.
    enRueda = false;
    float kmhRueda = 1000.0f;
    const CCiclista* cerca = nullptr; // the nearest rider ahead within reach, and how far ahead
    int distancia = 0;
    // A bit for each lane within a lane of a rider ahead, and of a rider ahead within a wheel's reach.
    unsigned ocupados = 0, ocupadosRueda = 0;
    int punto = 0;
    CEstadoCarrera* e = CEstadoCarrera::getInstanciaActual();
    const bool situado = e && ciclista->grupo && primeroDe(*ciclista->grupo, e->getTabla(), punto);
    if (situado) {
        const CGroupManager& gm = e->getGroupManager();
        for (int i = ciclista->grupo->numero + 1; i < gm.numGrupos(); ++i) {
            int p = 0;
            const CCiclista* otro = primeroDe(*gm.getGrupo(i), e->getTabla(), p);
            if (!otro)
                continue;
            if (p - punto > PUNTOS_APARTARSE)
                break; // the list follows the road
            if (!cerca) {
                cerca = otro;
                distancia = p - punto;
            }
            for (int k = std::max(0, otro->carril - 1); k <= std::min(NUM_CARRILES - 1, otro->carril + 1); ++k) {
                ocupados |= 1u << k;
                if (p - punto <= PUNTOS_RUEDA)
                    ocupadosRueda |= 1u << k;
            }
            // A clearly faster rider is passing: he eases off only behind a rider riding about as fast as he does.
            if (p - punto <= PUNTOS_RUEDA && std::abs(otro->carril - ciclista->carril) <= 1 &&
                otro->grupo->velocidad() + KMH_ADELANTAR > ciclista->grupo->velocidad()) {
                enRueda = true;
                kmhRueda = std::min(kmhRueda, otro->grupo->velocidad());
            }
        }
    }
    // Sitting up, he brakes as a rider does, not with the calm of a group easing its pace, and his group's
    // navigation does not take him back up meanwhile.
    GRP_NAV& nav = ciclista->grupo->nav;
    if (enRueda && nav.modo == NORMAL) {
        const int tope = buscarFila(kmhRueda * FACTOR_SENTARSE).indice;
        if (nav.actual.indice > tope && pasosFreno_++ % PASOS_FILA_SENTARSE == 0)
            nav.actual = fila(nav.actual.indice - 1);
        nav.espera = std::max(nav.espera, PASOS_FILA_SENTARSE);
    }
    // A rider he has just passed, or who is passing him, rides close behind: he holds his line instead of letting
    // the racing line take him across the road in front of that rider, onto whose lane the pass has put him.
    bool detras = false;
    if (situado) {
        const CGroupManager& gm = e->getGroupManager();
        for (int i = ciclista->grupo->numero - 1; i >= 0 && !detras; --i) {
            int p = 0;
            if (!primeroDe(*gm.getGrupo(i), e->getTabla(), p))
                continue;
            if (punto - p > PUNTOS_DETRAS)
                break; // the list follows the road
            detras = true;
        }
    }
    navInhibida_ = cerca != nullptr || detras;
    ciclista->cerebro.inhibirNav = navInhibida_;
    contarAlcance(e, cerca, distancia);
    const int carril = ciclista->carril;
    // Among riders spread across the road no lane may be clear of all of them: then one clear of the nearest.
    for (unsigned mascara : {ocupados, ocupadosRueda}) {
        if (!(mascara & (1u << carril)))
            return nullptr;
        for (int d = 1; d < NUM_CARRILES; ++d) {
            if (carril + d < NUM_CARRILES && !(mascara & (1u << (carril + d))))
                return proponer(TipoMovimiento::MOVER, ajustes.prioridadBase, DERECHA);
            if (carril - d >= 0 && !(mascara & (1u << (carril - d))))
                return proponer(TipoMovimiento::MOVER, ajustes.prioridadBase, IZQUIERDA);
        }
    }
    return nullptr;
}

void ICompContrareloj::contarAlcance(CEstadoCarrera* e, const CCiclista* cerca, int distancia)
{
    // The commentary tells the catch when he comes within a wheel of a rider and the pass once that rider rides
    // a wheel behind him, as it told them when the two merged and split; riders abreast are told nothing new.
    CMensajeria* m = e ? e->getMensajeria() : nullptr;
    int punto = 0, suyo = 0;
    if (alcanzado_ && (!alcanzado_->grupo || !primeroDe(*ciclista->grupo, e->getTabla(), punto) ||
                          !primeroDe(*alcanzado_->grupo, e->getTabla(), suyo) || suyo - punto > 2 * PUNTOS_APARTARSE))
        alcanzado_ = nullptr; // out of the race, or he rode away from him
    if (alcanzado_ && punto - suyo >= PUNTOS_RUEDA) {
        if (m)
            m->publicar(COUNTERCLOCK_CYCLIST_PASSES_CYCLIST, ciclista, alcanzado_);
        alcanzado_ = nullptr;
    }
    if (!alcanzado_ && cerca && distancia <= PUNTOS_RUEDA) {
        alcanzado_ = cerca;
        if (m)
            m->publicar(COUNTERCLOCK_CYCLIST_GETS_TO_CYCLIST, ciclista, cerca);
    }
}

void ICompContrareloj::volcar(std::string& texto) const
{
    anadirFormato(texto, "ICOMPTIMETRIAL: ID %d STATE %d ROW %d WEAVE %d %d DIR %d\n", ciclista ? ciclista->numero : -1,
        estado, puesto, meneando ? 1 : 0, pasosMeneo, static_cast<int>(direccionMeneo));
}
