#include "tools/runner/calibracion.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <ostream>
#include <set>

#include "race_ai/riders/ciclista.h"
#include "race_ai/spine/estado_carrera.h"
#include "race_ai/road/group_manager.h"
#include "race_ai/road/grupo.h"
#include "race_ai/formations/gcomp_peloton.h"
#include "race_ai/formations/gcomp_corte.h"
#include "race_ai/decisions/maniobras.h"
#include "race_ai/spine/tipos_carrera.h"
#include "tools/runner/campo_etapa.h"
#include "tools/runner/corredor_etapa.h"
#include "tools/runner/etapa_carrera.h"
#include "tools/runner/etapa_generada.h"
#include "tools/runner/observador_realismo.h"
#include "tools/runner/principal_etapa.h"
#include "tools/runner/revisor_comentario.h"
#include "tools/runner/texto.h"

namespace {
constexpr int PASOS_MUESTRA = 10; // breaks and energy are sampled once a race second
constexpr int MS_GRUPO = 1000;    // a gap of a second or more opens a new time group
constexpr int MS_CERCA_GANADOR = 10000;
constexpr int MS_MINUTO = 60000;
// Behind a flat stage's main bunch professional racing leaves a handful to a few dozen riders: the tired, the
// crashed, the sprinters' lead-out men sitting up.
constexpr int DETRAS_MIN = 3, DETRAS_MAX = 40;
constexpr double LEAD_MINUTO = 60.0;
constexpr int ENERGIA_VACIO = 10; // of 99: a rider all but empty
constexpr double MINUTOS_GRUPO_CLASICA = 15;
constexpr const char* PREFIJO_CLASICA = "classic-";
constexpr const char* TODAS_CLASICAS = "classics";
constexpr int ESCAPADA_MIN = 2, ESCAPADA_MAX = 10;
// A flat stage's move in professional racing: 2-6 riders go in the first 30 km, gain 3-8 minutes and are caught in
// the last 25 km.
constexpr int FUGA_MIN = 2, FUGA_MAX = 6;
constexpr double FUGA_LEAD_MIN = 180, FUGA_LEAD_MAX = 480, FUGA_KM_SALIDA = 30, FUGA_KM_CAZA = 25;
constexpr double PRIMERA_LEAD = 30; // seconds clear that make a front group the day's first break
constexpr double METROS_PUNTO = 0.5;
constexpr double MS_MINIMA = 1.0; // a bunch standing still does not make an infinite lead
constexpr const char* AJUSTES_POR_DEFECTO = "scripts/ia+.ini";
constexpr const char* AYUDA =
    "usage: calibracion [options]\n"
    "Races the calibration cases over many seeds and checks them against their marks (docs/calibration.md).\n"
    "  --case NAME          flat, mountain, time-trial, hilly, flat-21, punchy, punchy-mountain, summit-giro-8,\n"
    "                       summit-tour-15, summit-giro-5, summit-valdeserra-3, classic-valdora,\n"
    "                       classic-westerbroek, classic-montclair, classic-limburg, classic-herbaye,\n"
    "                       classic-plouvenan, classic-foglie, or classics for the seven classic cases (the\n"
    "                       first seven; a summit or classic case only by its name)\n"
    "  --seeds N            seeds per case (20; 1 to 1000)\n"
    "  --first N            the first seed (1; 1 to 1000000000)\n"
    "  --km N               the stage's length (the case's; 1 to 1000); a summit case's is its race script's\n"
    "  --install-dir DIR    the install folder (the build's)\n"
    "  --tuning FILE        the AI's tuning file inside it (scripts/ia+.ini)\n"
    "  --set KEY=VALUE      sets a tuning key (repeatable)\n"
    "  --trace S            every S race seconds writes the groups to standard error (1 to 86400)\n"
    "  --help               this text\n"
    "Exit codes: 0 every case holds, 1 bad arguments, 2 no race could start, 4 a case misses a mark.\n";
constexpr const char* ERROR_OPCION = "unknown option \"%s\" (--help lists them)";
constexpr const char* ERROR_CASO = "--case takes one of %s, not \"%s\"";
constexpr const char* MARCA_SEMILLA = "CASE %s SEED %d\n";
constexpr int SEMILLAS_MAXIMAS = 1000;
// Professional racing: groups ride 60-85 km/h down 5-7 % descents and riders rarely pass 100 km/h anywhere; on the
// flat only a sprint goes past 75.
constexpr double KMH_GRUPO_TOPE = 90, KMH_CICLISTA_TOPE = 100, KMH_LLANO_TOPE = 75;
constexpr int TRAZA_MAXIMA = 86400;
// Against the clock: seconds a rider may ride in another's group, and on another's wheel.
constexpr double SEGUNDOS_ACOMPANADO_CRONO = 5, SEGUNDOS_RUEDA_CRONO = 5;
// A road race's time group joins a rider to the one ahead only when he crossed within a second of him. The tool
// sees a rider cross where a spectator sees him (his group's head less his row), the judge where his move leads
// (his target cell): in a finish sprint, riders moving up through their group, the two differ by up to 0.3 s each.
constexpr double SEGUNDOS_MISMO_TIEMPO = 1.6;

int valorTerreno(const TCorredorCampo& c, PerfilEtapa p)
{
    switch (p) {
    case PerfilEtapa::MONTANA:
        return c.subida;
    case PerfilEtapa::ONDULADO:
    case PerfilEtapa::EXPLOSIVO:
        // A short steep climb near the finish belongs to the climbers and to the punchy riders, who climb it with
        // the best and still sprint (climbing and sprinting alike): a rider counts as the better of the two.
        return std::max(c.subida, (c.subida + c.sprint) / 2);
    case PerfilEtapa::CONTRARRELOJ:
        return c.crono;
    default:
        return c.sprint;
    }
}

// Follows the race step by step: the lowest energy, and the largest lead of a small front group.
class CObservadorCalibracion {
public:
    // A time trial has no breaks: its riders start apart.
    CObservadorCalibracion(int llegada, bool medirEscapadas)
        : primera(llegada), llegada_(llegada), medirEscapadas_(medirEscapadas)
    {
    }

    void observar(CEstadoCarrera& estado, int paso)
    {
        if (paso % PASOS_MUESTRA != 0)
            return;
        for (const auto& c : estado.getCiclistas())
            if (c)
                energiaMinima = std::min(energiaMinima, static_cast<double>(c->energia));
        const CGrupo* cabeza = nullptr;
        const CGrupo* mayor = nullptr;
        int puntoCabeza = -1, puntoMayor = -1;
        for (const DescriptorGrupo& d : estado.getGroupManager().descriptores()) {
            const CGrupo* g = d.grupo.get();
            if (!g || g->numMiembros() == 0)
                continue;
            const int p = estado.getTabla().puntoAbsoluto(g->POS);
            if (p >= llegada_)
                return; // the race's head has finished: leads no longer mean anything
            if (p > puntoCabeza) {
                cabeza = g;
                puntoCabeza = p;
            }
            if (!mayor || g->numMiembros() > mayor->numMiembros()) {
                mayor = g;
                puntoMayor = p;
            }
        }
        if (!medirEscapadas_ || !cabeza)
            return;
        vistos_.clear();
        for (const DescriptorGrupo& d : estado.getGroupManager().descriptores()) {
            const CGrupo* g = d.grupo.get();
            if (!g || g->numMiembros() == 0)
                continue;
            TGrupoVisto v{estado.getTabla().puntoAbsoluto(g->POS), static_cast<double>(g->velocidad()), {}};
            for (const CCiclista* c : g->miembros)
                v.ids.push_back(c->id);
            vistos_.push_back(std::move(v));
        }
        primera.observar(vistos_);
        seguirFuga(estado, cabeza, mayor, puntoCabeza, puntoMayor);
        if (cabeza == mayor || cabeza->numMiembros() < ESCAPADA_MIN || cabeza->numMiembros() > ESCAPADA_MAX)
            return;
        const double ms = std::max(MS_MINIMA, static_cast<double>(mayor->velocidad()) / 3.6);
        const double lead = (puntoCabeza - puntoMayor) * METROS_PUNTO / ms;
        if (lead > escapadaMaxima) {
            escapadaMaxima = lead;
            escapados.clear();
            for (const CCiclista* c : cabeza->miembros)
                escapados.insert(c->id);
        }
    }

    double energiaMinima = 1e30;
    double escapadaMaxima = 0;
    std::set<int> escapados; // rider ids of the break at its largest lead

    // The move: the front group of up to ESCAPADA_MAX riders (a lone rider too) at the largest lead any such group
    // had on the biggest group; its riders when the race's front group first led by a minute (riders drop out of a
    // break as it tires), where the race had a front group ahead of the biggest one when it went, and how far from
    // the finish the biggest group rode level with the last of its riders.
    double fugaLead = 0;
    int fugaTamanio = 0;
    double fugaKm = -1;
    double fugaCazadaKm = -1; // km to the finish; negative: never caught
    CPrimeraEscapada primera;

private:
    void seguirFuga(CEstadoCarrera& estado, const CGrupo* cabeza, const CGrupo* mayor, int puntoCabeza, int puntoMayor)
    {
        if (cabeza == mayor) {
            kmRacha_ = -1;
            tamanioMinuto_ = 0;
        } else if (kmRacha_ < 0) {
            kmRacha_ = puntoMayor * METROS_PUNTO / 1000.0;
        }
        if (cabeza != mayor && cabeza->numMiembros() <= ESCAPADA_MAX) {
            const double ms = std::max(MS_MINIMA, static_cast<double>(mayor->velocidad()) / 3.6);
            const double lead = (puntoCabeza - puntoMayor) * METROS_PUNTO / ms;
            if (lead >= LEAD_MINUTO && tamanioMinuto_ == 0)
                tamanioMinuto_ = cabeza->numMiembros();
            if (lead > fugaLead) {
                fugaLead = lead;
                fugaTamanio = tamanioMinuto_ > 0 ? tamanioMinuto_ : cabeza->numMiembros();
                fugaKm = kmRacha_;
                fugaCazadaKm = -1;
                fugados_.clear();
                for (const CCiclista* c : cabeza->miembros)
                    fugados_.insert(c->id);
                return;
            }
        }
        if (fugados_.empty() || fugaCazadaKm >= 0)
            return;
        for (const DescriptorGrupo& d : estado.getGroupManager().descriptores()) {
            const CGrupo* g = d.grupo.get();
            if (!g || g == mayor || estado.getTabla().puntoAbsoluto(g->POS) <= puntoMayor)
                continue;
            for (const CCiclista* c : g->miembros)
                if (fugados_.count(c->id))
                    return;
        }
        fugaCazadaKm = (llegada_ - puntoMayor) * METROS_PUNTO / 1000.0;
    }

    int llegada_;
    bool medirEscapadas_;
    double kmRacha_ = -1; // km of the biggest group when the race last got a front group ahead of it
    int tamanioMinuto_ = 0; // riders of the front group when it first led by a minute since then
    std::set<int> fugados_;
    std::vector<TGrupoVisto> vistos_;
};

} // namespace

TGruposLlegada contarGruposLlegada(const std::vector<int>& tiemposMs)
{
    TGruposLlegada r;
    if (tiemposMs.empty())
        return r;
    // Each time group: its first rider's time and its riders.
    std::vector<std::pair<int, int>> grupos = {{tiemposMs.front(), 0}};
    for (size_t i = 0; i < tiemposMs.size(); ++i) {
        if (i > 0 && tiemposMs[i] - tiemposMs[i - 1] >= MS_GRUPO)
            grupos.emplace_back(tiemposMs[i], 0);
        ++grupos.back().second;
    }
    r.grupos = static_cast<int>(grupos.size());
    const auto peloton = std::max_element(
        grupos.begin(), grupos.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    for (auto g = peloton + 1; g != grupos.end(); ++g)
        r.detrasPeloton += g->second;
    r.msPeloton = peloton->first - tiemposMs.front();
    for (const auto& g : grupos)
        if (g.second >= CORTE_GRANDE_CICLISTAS) {
            r.ultimoGrande = g.second;
            r.msUltimoGrande = g.first - tiemposMs.front();
        }
    const auto primeroGrande = std::find_if(
        grupos.begin(), grupos.end(), [](const auto& g) { return g.second >= CORTE_GRANDE_CICLISTAS; });
    for (auto g = primeroGrande; g != grupos.end(); ++g)
        if (g->second >= CORTE_GRANDE_CICLISTAS && g->first - primeroGrande->first >= MS_MINUTO)
            r.corteGrande = std::max(r.corteGrande, g->second);
    return r;
}

namespace {
TMedidaEtapa medir(const TCasoCalibracion& caso, double km, const std::vector<TEquipoCampo>& campo,
    const TInformeEtapa& inf, const CObservadorCalibracion& obs, const CObservadorRealismo& realismo)
{
    TMedidaEtapa m;
    m.kmhGrupoMax = realismo.grupoMaximo;
    m.kmhCiclistaMax = realismo.ciclistaMaximo;
    m.kmhLlanoMax = realismo.llanoMaximo;
    m.kmhBajada = realismo.bajadaMedia;
    m.saltosAtras = realismo.saltosAtras;
    m.acompanadoMax = realismo.acompanadoMaximo;
    m.ruedaMax = realismo.ruedaMaxima;
    m.fraccionAcompanado = realismo.fraccionAcompanado;
    m.estiramientoCima = realismo.estiramientoCimaMedio;
    m.estiramientoCimaMin = realismo.estiramientoCimaMinimo;
    m.terminada = inf.terminada;
    if (inf.pasoViolacion >= 0)
        m.invarianteRoto = textoFormato("invariant broken at step %d: %s", inf.pasoViolacion, inf.violacion.c_str());
    m.usMedio = inf.microsegundosPaso;
    m.usPeor = inf.microsegundosPeor;
    m.informes = static_cast<int>(inf.informes.size());
    if (!inf.informes.empty())
        m.primerInforme = inf.informes.front();
    m.iniciada = inf.iniciada;
    m.abandonos = inf.campo > 0 ? static_cast<double>(inf.abandonos) / inf.campo : 0;
    m.energiaMinima = obs.energiaMinima > 1e29 ? 0 : obs.energiaMinima;
    m.escapadaMaxima = obs.escapadaMaxima;
    m.fugaLead = obs.fugaLead;
    m.fugaTamanio = obs.fugaTamanio;
    m.fugaKm = obs.fugaKm;
    m.fugaCazadaKm = obs.fugaCazadaKm;
    m.primeraTamanio = obs.primera.tamanio;
    m.primeraLead = obs.primera.lead;
    m.primeraCazadaKm = obs.primera.cazadaKm;

    const TMetaInforme* meta = nullptr;
    for (const TMetaInforme& x : inf.metas)
        if (x.tipo == EV_MFIN)
            meta = &x;
    if (!meta || meta->llegadas.empty())
        return m;
    const auto& ll = meta->llegadas;
    m.kmh = km * 3600.0 / (ll.front().tiempo / 1000.0);

    std::map<int, int> valor;
    const TCorredorCampo* ganador = nullptr;
    for (const TEquipoCampo& e : campo)
        for (const TCorredorCampo& c : e.corredores) {
            valor[c.id] = valorTerreno(c, caso.perfil);
            if (c.id == ll.front().idCiclista)
                ganador = &c;
        }
    if (ganador) {
        m.rolGanador = ganador->rol;
        m.rangoSprintGanador = 1;
        for (const TEquipoCampo& e : campo)
            for (const TCorredorCampo& c : e.corredores)
                m.rangoSprintGanador += c.sprint > ganador->sprint ? 1 : 0;
    }
    const int delGanador = valor[ll.front().idCiclista];
    m.rangoGanador = 1;
    for (const auto& [id, v] : valor)
        if (v > delGanador)
            ++m.rangoGanador;

    std::vector<int> tiempos;
    for (const auto& l : ll)
        tiempos.push_back(l.tiempo);
    const TGruposLlegada gruposLlegada = contarGruposLlegada(tiempos);
    m.detrasPeloton = gruposLlegada.detrasPeloton;
    m.corteGrande = gruposLlegada.corteGrande;
    m.huecoPeloton = gruposLlegada.msPeloton / 1000.0;
    m.ultimoGrande = gruposLlegada.ultimoGrande;
    m.huecoUltimoGrande = gruposLlegada.msUltimoGrande / 1000.0;
    for (const TCiclistaInforme& c : inf.ciclistas)
        m.vaciosLlegada += c.terminado && c.energia < ENERGIA_VACIO ? 1 : 0;
    // Time groups, the winner's and the biggest.
    std::vector<int> grupoDe(ll.size(), 0);
    for (size_t i = 1; i < ll.size(); ++i)
        grupoDe[i] = grupoDe[i - 1] + (ll[i].tiempo - ll[i - 1].tiempo >= MS_GRUPO ? 1 : 0);
    m.grupos = grupoDe.back() + 1;
    std::vector<int> tamanio(static_cast<size_t>(m.grupos), 0);
    for (int g : grupoDe)
        ++tamanio[static_cast<size_t>(g)];
    m.fraccionGrupoGanador = static_cast<double>(tamanio[0]) / static_cast<double>(ll.size());
    const int mayor = static_cast<int>(std::max_element(tamanio.begin(), tamanio.end()) - tamanio.begin());
    if (ll.size() >= 10)
        m.decimo = (ll[9].tiempo - ll[0].tiempo) / 1000.0;
    for (const auto& l : ll) {
        m.juntosGanador += l.tiempo - ll.front().tiempo < MS_GRUPO ? 1 : 0;
        m.cercaGanador += l.tiempo - ll.front().tiempo < MS_CERCA_GANADOR ? 1 : 0;
    }
    for (size_t i = 0; i < ll.size(); ++i)
        if (grupoDe[i] < mayor && obs.escapados.count(ll[i].idCiclista))
            m.escapadaCazada = false;
    m.huecoDiezMin = 1e9;
    for (size_t i = 1; i < ll.size() && i < 10; ++i)
        m.huecoDiezMin = std::min(m.huecoDiezMin, (ll[i].tiempo - ll[i - 1].tiempo) / 1000.0);
    if (ll.size() < 2)
        m.huecoDiezMin = 0;
    // Each group given one time, in the order its riders were seen to cross: the largest gap between two of them.
    for (size_t i = 0; i < ll.size() && caso.perfil != PerfilEtapa::CONTRARRELOJ;) {
        size_t j = i;
        std::vector<double> vistos;
        for (; j < ll.size() && ll[j].tiempo == ll[i].tiempo; ++j)
            if (const auto v = realismo.cruces.find(ll[j].idCiclista); v != realismo.cruces.end())
                vistos.push_back(v->second);
        std::sort(vistos.begin(), vistos.end());
        for (size_t k = 1; k < vistos.size(); ++k)
            m.mismoTiempoMax = std::max(m.mismoTiempoMax, vistos[k] - vistos[k - 1]);
        i = j;
    }
    return m;
}

} // namespace

void CPrimeraEscapada::observar(const std::vector<TGrupoVisto>& grupos)
{
    const TGrupoVisto* cabeza = nullptr;
    const TGrupoVisto* mayor = nullptr;
    for (const TGrupoVisto& g : grupos) {
        if (g.ids.empty())
            continue;
        if (!cabeza || g.punto > cabeza->punto)
            cabeza = &g;
        if (!mayor || g.ids.size() > mayor->ids.size())
            mayor = &g;
    }
    if (!mayor || cazada_)
        return;
    const double ms = std::max(MS_MINIMA, mayor->kmh / 3.6);
    if (ids_.empty()) {
        const double l = (cabeza->punto - mayor->punto) * METROS_PUNTO / ms;
        if (cabeza != mayor && static_cast<int>(cabeza->ids.size()) <= ESCAPADA_MAX && l >= PRIMERA_LEAD) {
            ids_ = cabeza->ids;
            tamanio = static_cast<int>(ids_.size());
            lead = l;
        }
        return;
    }
    int delante = -1; // the foremost point of a group ahead of the biggest holding one of its riders
    for (const TGrupoVisto& g : grupos)
        if (&g != mayor && g.punto > mayor->punto && g.punto > delante &&
            std::any_of(g.ids.begin(), g.ids.end(),
                [this](int id) { return std::find(ids_.begin(), ids_.end(), id) != ids_.end(); }))
            delante = g.punto;
    if (delante < 0) {
        cazada_ = true;
        cazadaKm = (llegada_ - mayor->punto) * METROS_PUNTO / 1000.0;
        return;
    }
    lead = std::max(lead, (delante - mayor->punto) * METROS_PUNTO / ms);
}

namespace {

bool unTiempo(const TMedidaEtapa& m)
{
    return m.terminada && m.grupos == 1;
}
bool detrasEnRango(const TMedidaEtapa& m)
{
    return m.detrasPeloton >= DETRAS_MIN && m.detrasPeloton <= DETRAS_MAX;
}
bool corteGrande(const TMedidaEtapa& m)
{
    return m.corteGrande > 0;
}
bool pelotonAlMinuto(const TMedidaEtapa& m)
{
    return m.terminada && m.huecoPeloton <= LEAD_MINUTO;
}

// m:ss, or h:mm:ss from an hour.
std::string textoHueco(double segundos)
{
    const int s = static_cast<int>(segundos);
    return s >= 3600 ? textoHora(s * 1000) : textoFormato("%d:%02d", s / 60, s % 60);
}

int cuenta(const std::vector<TMedidaEtapa>& ms, bool (*f)(const TMedidaEtapa&))
{
    return static_cast<int>(std::count_if(ms.begin(), ms.end(), f));
}

double fraccion(const std::vector<TMedidaEtapa>& ms, const std::function<bool(const TMedidaEtapa&)>& f)
{
    if (ms.empty())
        return 0;
    return static_cast<double>(std::count_if(ms.begin(), ms.end(), f)) / static_cast<double>(ms.size());
}

void comprobar(TResultadoCaso& r)
{
    const TCasoCalibracion& c = r.caso;
    const auto& ms = r.medidas;
    auto fallo = [&r](const std::string& t) { r.fallos.push_back(t); };
    for (const TMedidaEtapa& m : ms) {
        if (!m.invarianteRoto.empty())
            fallo(textoFormato("seed %d: %s", m.semilla, m.invarianteRoto.c_str()));
        if (!m.iniciada)
            fallo(textoFormato("seed %d: the race did not start", m.semilla));
        else if (!m.terminada)
            fallo(textoFormato("seed %d: the race did not finish", m.semilla));
        if (m.informes > 0)
            fallo(textoFormato("seed %d: %d error reports, the first: %s", m.semilla, m.informes,
                m.primerInforme.c_str()));
        if (m.energiaMinima < 0)
            fallo(textoFormato("seed %d: energy %.0f below zero", m.semilla, m.energiaMinima));
        if (c.kmhMax > 0 && (m.kmh < c.kmhMin || m.kmh > c.kmhMax))
            fallo(textoFormato("seed %d: %.1f km/h outside %.0f-%.0f", m.semilla, m.kmh, c.kmhMin, c.kmhMax));
        auto tope = [&](double maximo, double obtenido, const char* que) {
            if (maximo > 0 && obtenido > maximo)
                fallo(textoFormato("seed %d: %s at %.0f km/h (at most %.0f)", m.semilla, que, obtenido, maximo));
        };
        tope(c.kmhGrupoTope, m.kmhGrupoMax, "a group");
        tope(c.kmhCiclistaTope, m.kmhCiclistaMax, "a rider");
        tope(c.kmhLlanoTope, m.kmhLlanoMax, "a rider on flat road");
        if (c.sinSaltosAtras && m.saltosAtras > 0)
            fallo(textoFormato("seed %d: riders fell back on the road on %d steps", m.semilla, m.saltosAtras));
        if (c.segundosAcompanadoTope > 0 && m.acompanadoMax > c.segundosAcompanadoTope)
            fallo(textoFormato("seed %d: a rider in another's group for %.0f s (at most %.0f)", m.semilla,
                m.acompanadoMax, c.segundosAcompanadoTope));
        if (c.segundosRuedaTope > 0 && m.ruedaMax > c.segundosRuedaTope)
            fallo(textoFormato("seed %d: a rider on another's wheel for %.0f s (at most %.0f)", m.semilla, m.ruedaMax,
                c.segundosRuedaTope));
        if (c.segundosMismoTiempoTope > 0 && m.mismoTiempoMax > c.segundosMismoTiempoTope)
            fallo(textoFormato("seed %d: two riders %.1f s apart on the line given one time (at most %.1f)", m.semilla,
                m.mismoTiempoMax, c.segundosMismoTiempoTope));
        if (c.cercaGanadorTope > 0 && m.cercaGanador >= c.cercaGanadorTope)
            fallo(textoFormato("seed %d: %d riders within 10 s of the winner (fewer than %d)", m.semilla,
                m.cercaGanador, c.cercaGanadorTope));
        if (m.abandonos > c.abandonosMax)
            fallo(textoFormato("seed %d: %.1f %% abandon", m.semilla, 100 * m.abandonos));
        if (c.minutosGrandeTope > 0 && m.ultimoGrande > 0 && m.huecoUltimoGrande > 60 * c.minutosGrandeTope)
            fallo(textoFormato("seed %d: a group of %d finished %s behind the winner (at most %.0f minutes)", m.semilla,
                m.ultimoGrande, textoHueco(m.huecoUltimoGrande).c_str(), c.minutosGrandeTope));
        if (!m.contradicciones.empty())
            fallo(textoFormato("seed %d: the commentary contradicts the race %d times, first: %s", m.semilla,
                static_cast<int>(m.contradicciones.size()), m.contradicciones.front().c_str()));
    }
    auto exigir = [&](double minimo, double obtenido, const char* que) {
        if (minimo > 0 && obtenido < minimo)
            fallo(textoFormato("%s in %.0f %% of the seeds (at least %.0f %%)", que, 100 * obtenido, 100 * minimo));
    };
    exigir(c.fraccionGanadorBueno,
        fraccion(ms, [&](const TMedidaEtapa& m) { return m.rangoGanador <= c.rangoGanador; }),
        "won by one of the best");
    if (c.fraccionMejorMax > 0) {
        const double mejor = fraccion(ms, [](const TMedidaEtapa& m) { return m.rangoGanador == 1; });
        if (mejor > c.fraccionMejorMax)
            fallo(textoFormato("won by the field's best in %.0f %% of the seeds (at most %.0f %%)", 100 * mejor,
                100 * c.fraccionMejorMax));
    }
    exigir(c.fraccionBunchSprint, fraccion(ms, [](const TMedidaEtapa& m) { return m.fraccionGrupoGanador >= 0.5; }),
        "bunch finish");
    if (c.fraccionBunchSprintMax > 0) {
        const double bunch = fraccion(ms, [](const TMedidaEtapa& m) { return m.fraccionGrupoGanador >= 0.5; });
        if (bunch > c.fraccionBunchSprintMax)
            fallo(textoFormato("bunch finish in %.0f %% of the seeds (at most %.0f %%)", 100 * bunch,
                100 * c.fraccionBunchSprintMax));
    }
    if (c.grupoGanadorMax > 0)
        exigir(c.fraccionSeleccion,
            fraccion(ms, [&](const TMedidaEtapa& m) { return m.fraccionGrupoGanador <= c.grupoGanadorMax; }),
            "a selection ahead");
    exigir(c.fraccionEscapadaMinuto,
        fraccion(ms, [](const TMedidaEtapa& m) { return m.escapadaMaxima >= LEAD_MINUTO; }), "a break a minute clear");
    if (c.fraccionEscapadaMinuto > 0) {
        std::vector<TMedidaEtapa> conEscapada;
        std::copy_if(ms.begin(), ms.end(), std::back_inserter(conEscapada),
            [](const TMedidaEtapa& m) { return m.escapadaMaxima >= LEAD_MINUTO; });
        if (!conEscapada.empty())
            exigir(
                0.5, fraccion(conEscapada, [](const TMedidaEtapa& m) { return m.escapadaCazada; }), "break caught");
    }
    if (c.fraccionFuga > 0) {
        exigir(c.fraccionFuga,
            fraccion(ms, [](const TMedidaEtapa& m) { return m.fugaTamanio >= FUGA_MIN && m.fugaTamanio <= FUGA_MAX; }),
            "a move of 2-6 riders");
        exigir(c.fraccionFuga,
            fraccion(ms, [](const TMedidaEtapa& m) { return m.fugaLead >= FUGA_LEAD_MIN && m.fugaLead <= FUGA_LEAD_MAX; }),
            "a move 3-8 minutes clear");
        exigir(c.fraccionFuga,
            fraccion(ms, [](const TMedidaEtapa& m) { return m.fugaTamanio > 0 && m.fugaKm <= FUGA_KM_SALIDA; }),
            "a move gone in the first 30 km");
        exigir(c.fraccionFuga,
            fraccion(ms, [](const TMedidaEtapa& m) { return m.fugaCazadaKm >= 0 && m.fugaCazadaKm <= FUGA_KM_CAZA; }),
            "a move caught in the last 25 km");
    }
    exigir(c.fraccionDiezSeparados,
        fraccion(ms, [&](const TMedidaEtapa& m) { return m.huecoDiezMin >= c.segundosSeparacionDiez; }),
        "the first ten on times of their own");
    if (c.juntosGanadorMax > 0)
        exigir(c.fraccionJuntosGanador,
            fraccion(ms, [&](const TMedidaEtapa& m) { return m.juntosGanador <= c.juntosGanadorMax; }),
            textoFormato("at most %d riders within a second of the winner", c.juntosGanadorMax).c_str());
    exigir(c.fraccionDecimo,
        fraccion(ms,
            [&](const TMedidaEtapa& m) {
                return m.decimo >= c.diferenciaDecimoMin && m.decimo <= c.diferenciaDecimoMax;
            }),
        "tenth within his margin");
    auto tope = [&](double maximo, double obtenido, const char* que) {
        if (maximo > 0 && obtenido > maximo)
            fallo(textoFormato("%s in %.0f %% of the seeds (at most %.0f %%)", que, 100 * obtenido, 100 * maximo));
    };
    tope(c.fraccionUnTiempoMax, fraccion(ms, unTiempo), "the whole field on one time");
    exigir(c.fraccionDetras, fraccion(ms, detrasEnRango),
        textoFormato("%d-%d riders behind the bunch", DETRAS_MIN, DETRAS_MAX).c_str());
    tope(c.fraccionCorteGrandeMax, fraccion(ms, corteGrande),
        textoFormato("a group of %d or more a minute down", CORTE_GRANDE_CICLISTAS).c_str());
    if (c.gruposMin > 0)
        exigir(0.5, fraccion(ms, [&](const TMedidaEtapa& m) { return m.grupos >= c.gruposMin; }), "enough time groups");
    exigir(c.fraccionPelotonMinuto, fraccion(ms, pelotonAlMinuto), "the main bunch within a minute of the winner");
}
} // namespace

void comprobarMarcas(TResultadoCaso& r)
{
    comprobar(r);
}

std::vector<TCasoCalibracion> casosCalibracion()
{
    std::vector<TCasoCalibracion> casos = {
        {.nombre = "flat",
            .perfil = PerfilEtapa::LLANO,
            .km = 180,
            .kmhMin = 40,
            .kmhMax = 47,
            .fraccionGanadorBueno = 0.6,
            .fraccionBunchSprint = 0.51,
            .fraccionEscapadaMinuto = 0.5,
            .fraccionFuga = 0.51,
            .fraccionUnTiempoMax = 0.25,
            .fraccionDetras = 0.51,
            .fraccionCorteGrandeMax = 0.1,
            .abandonosMax = 0.02},
        {.nombre = "mountain",
            .perfil = PerfilEtapa::MONTANA,
            .km = 160,
            .kmhMin = 30,
            .kmhMax = 38,
            .fraccionGanadorBueno = 0.6,
            // Form and the day spread the wins over the best climbers: the favourite wins often, not always.
            .fraccionMejorMax = 0.5,
            .diferenciaDecimoMin = 30,
            .diferenciaDecimoMax = 360,
            .fraccionDecimo = 0.51,
            .gruposMin = 5},
        {.nombre = "time-trial",
            .perfil = PerfilEtapa::CONTRARRELOJ,
            .km = 40,
            .kmhMin = 44,
            .kmhMax = 53,
            .fraccionGanadorBueno = 0.7,
            .diferenciaDecimoMin = 30,
            .diferenciaDecimoMax = 180,
            .fraccionDecimo = 0.51,
            // Ridden alone: a rider passes another without joining his group, and no rider stays long on a
            // wheel (docs/calibration.md).
            .segundosAcompanadoTope = SEGUNDOS_ACOMPANADO_CRONO,
            .segundosRuedaTope = SEGUNDOS_RUEDA_CRONO,
            // Each rider his own speed: the first ten on times of their own, not on a speed row they share.
            .fraccionDiezSeparados = 0.5,
            .segundosSeparacionDiez = 0.5},
        // The short steep climb 6 km from the finish splits the bunch: a full bunch reaches the line together in
        // at most half the seeds, and most winners are climbers or punchy riders (the field has one climber a
        // team: twenty), not sprinters.
        {.nombre = "hilly",
            .perfil = PerfilEtapa::ONDULADO,
            .km = 170,
            .rangoGanador = 20,
            .fraccionGanadorBueno = 0.55,
            .fraccionBunchSprintMax = 0.5},
        {.nombre = "flat-21",
            .perfil = PerfilEtapa::LLANO,
            .km = 180,
            .equipos = 3,
            .porEquipo = 7,
            // Three teams still race a sprint for the finish, and one of the better sprinters usually wins it.
            .rangoGanador = 5,
            .fraccionGanadorBueno = 0.6},
        // A flat stage but for a climb of 2 km at 9 % whose summit is 5 km from the finish, and the same road told
        // to the race as a mountain stage. Real racing: the climb splits the bunch and a climber or a punchy rider
        // wins from a selection of at most a quarter of the field, whatever the label: in most seeds, both.
        {.nombre = "punchy",
            .perfil = PerfilEtapa::EXPLOSIVO,
            .km = 120,
            .rangoGanador = 20,
            .fraccionGanadorBueno = 0.55,
            .fraccionSeleccion = 0.55,
            .grupoGanadorMax = 0.25},
    };
    TCasoCalibracion montana = casos.back();
    montana.nombre = "punchy-mountain";
    montana.tipoEtapa = static_cast<int>(TipoEtapa::MONTANA);
    casos.push_back(montana);
    // The default season's long summit finishes, raced on their 3D courses by a grand tour's field (16 teams of 9).
    // Real racing: the winner arrives alone or with one to three, never twenty riders within ten seconds, the tenth
    // 30 s to 3 min down.
    struct TCima {
        const char* nombre;
        const char* carrera;
        int etapa;
    };
    const TCima cimas[] = {{"summit-giro-8", "scripts/competicion/carrera13.sb", 8},
        {"summit-tour-15", "scripts/competicion/carrera14.sb", 15},
        {"summit-giro-5", "scripts/competicion/carrera13.sb", 5},
        {"summit-valdeserra-3", "scripts/competicion/carrera01.sb", 3}};
    for (const TCima& k : cimas)
        casos.push_back({.nombre = k.nombre,
            .perfil = PerfilEtapa::MONTANA,
            .equipos = 16,
            .porEquipo = 9,
            .carrera = k.carrera,
            .etapaCarrera = k.etapa,
            .soloPorNombre = true,
            .diferenciaDecimoMin = 30,
            .diferenciaDecimoMax = 180,
            .fraccionDecimo = 0.51,
            .juntosGanadorMax = 4,
            .fraccionJuntosGanador = 0.9,
            .cercaGanadorTope = 20});
    // The default calendar's one-day races longer than 240 km, on their 3D courses with the generated field. Real
    // racing: a flat classic ends in a bunch or a small group a few seconds ahead of it; on the hillier ones the field
    // splits, but riders who have lost all hope abandon or ride in together well inside a quarter of an hour.
    struct TClasica {
        const char* nombre;
        const char* carrera;
        double fraccionPelotonMinuto;
    };
    const TClasica clasicas[] = {{"classic-valdora", "scripts/competicion/carrera05.sb", 0.8},
        {"classic-westerbroek", "scripts/competicion/carrera06.sb", 0},
        {"classic-montclair", "scripts/competicion/carrera07.sb", 0},
        {"classic-limburg", "scripts/competicion/carrera08.sb", 0},
        {"classic-herbaye", "scripts/competicion/carrera09.sb", 0},
        {"classic-plouvenan", "scripts/competicion/carrera18.sb", 0},
        {"classic-foglie", "scripts/competicion/carrera21.sb", 0}};
    for (const TClasica& k : clasicas)
        casos.push_back({.nombre = k.nombre,
            .perfil = PerfilEtapa::LLANO,
            .carrera = k.carrera,
            .etapaCarrera = 1,
            .soloPorNombre = true,
            .minutosGrandeTope = MINUTOS_GRUPO_CLASICA,
            .fraccionPelotonMinuto = k.fraccionPelotonMinuto});
    // What a spectator would never see, in every case: groups and riders faster than racing allows, a rider falling
    // back on the road; and in a road race one time given to riders who crossed more than a second apart.
    for (TCasoCalibracion& c : casos) {
        c.kmhGrupoTope = KMH_GRUPO_TOPE;
        c.kmhCiclistaTope = KMH_CICLISTA_TOPE;
        c.kmhLlanoTope = KMH_LLANO_TOPE;
        c.sinSaltosAtras = true;
        if (c.perfil != PerfilEtapa::CONTRARRELOJ)
            c.segundosMismoTiempoTope = SEGUNDOS_MISMO_TIEMPO;
    }
    return casos;
}

TResultadoCaso calibrar(const TCasoCalibracion& caso, const std::string& carpeta, const std::string& ajustes,
    int primeraSemilla, const std::vector<std::pair<std::string, std::string>>& cambios,
    const std::function<void(CEstadoCarrera&, int)>& traza, const std::function<void(const TMedidaEtapa&)>& alMedir)
{
    TResultadoCaso r;
    r.caso = caso;
    TEtapaCarrera etapaCarrera;
    if (!caso.carrera.empty()) {
        std::string error;
        if (!leerFicheroCarrera(carpeta + "/" + caso.carrera, caso.etapaCarrera, etapaCarrera, error)) {
            r.fallos.push_back(error);
            return r;
        }
    }
    for (int s = primeraSemilla; s < primeraSemilla + caso.semillas; ++s) {
        std::vector<TEquipoCampo> campo = CContextoCampo::generar(s, caso.equipos, caso.porEquipo);
        const int corredores = caso.equipos * caso.porEquipo;
        std::unique_ptr<CFuenteEtapa> etapa;
        int llegada = CRecorridoGenerado(caso.perfil, caso.km).getPuntoLlegada();
        double km = caso.km;
        if (caso.carrera.empty()) {
            etapa = std::make_unique<CEtapaGenerada>(caso.perfil, caso.km, campo, -1, caso.tipoEtapa);
        } else {
            auto deCarrera = std::make_unique<CEtapaDeCarrera>(etapaCarrera, campo, -1);
            std::string error;
            if (!deCarrera->cargarRecorrido(carpeta, error)) {
                r.fallos.push_back(error);
                return r;
            }
            for (const TMetaRecorrido& meta : deCarrera->recorrido().getMetas())
                if (meta.tipo == LLEGADA)
                    llegada = meta.puntoGlobal;
            km = etapaCarrera.etapa.getLongitud() / 1000.0;
            etapa = std::move(deCarrera);
        }
        CObservadorCalibracion obs(llegada, caso.perfil != PerfilEtapa::CONTRARRELOJ);
        TOpcionesEtapa o;
        o.semilla = s;
        o.carpeta = carpeta;
        o.ajustes = ajustes;
        o.cambios = cambios;
        o.maxPasos = pasosMaximos(caso.perfil, static_cast<int>(std::ceil(km)), corredores);
        // Every step of every race is checked: a broken invariant stops the race and fails the case.
        o.invariantes = true;
        CRevisorComentario revisor;
        CObservadorRealismo realismo;
        realismo.puntoLlegada = llegada;
        o.observador = [&](CEstadoCarrera& e, int paso) {
            obs.observar(e, paso);
            realismo.observar(e, paso);
            revisor.observar(e);
            if (traza)
                traza(e, paso);
        };
        TMedidaEtapa m = medir(caso, km, campo, correrEtapa(*etapa, o), obs, realismo);
        m.semilla = s;
        m.contradicciones = revisor.contradicciones;
        r.medidas.push_back(m);
        if (alMedir)
            alMedir(r.medidas.back());
    }
    comprobar(r);
    return r;
}

void escribirCabeceraCalibracion(const TCasoCalibracion& c, std::ostream& salida)
{
    if (c.carrera.empty())
        salida << textoFormato("CASE %s %d KM, %d SEEDS\n", c.nombre.c_str(), c.km, c.semillas);
    else
        salida << textoFormato("CASE %s STAGE %d OF %s, %d SEEDS\n", c.nombre.c_str(), c.etapaCarrera,
            c.carrera.c_str(), c.semillas);
    salida << "   seed   km/h   rank  group%  groups   tenth     break caught  aband%   energy  us/step worst"
              "  group^  rider^   flat^ descent  jumps  along% along^ wheel^  move   lead  went caught  same^  ten-gap  top-x  top-x_ who spr  1s 10s  first  lead1 caught1 behind split    main     big20 empty\n";
}

void escribirMedidaCalibracion(const TMedidaEtapa& m, std::ostream& salida)
{
    salida << textoFormato("%7d %6.1f %6d %7.0f %7d %7.0f %9.0f %6s %7.1f %8.0f %8.1f %5.0f %7.0f %7.0f %7.0f %7.0f %6d %7.1f %6.0f %6.0f",
        m.semilla, m.kmh, m.rangoGanador, 100 * m.fraccionGrupoGanador, m.grupos, m.decimo, m.escapadaMaxima,
        m.escapadaCazada ? "yes" : "no", 100 * m.abandonos, m.energiaMinima, m.usMedio, m.usPeor, m.kmhGrupoMax,
        m.kmhCiclistaMax, m.kmhLlanoMax, m.kmhBajada, m.saltosAtras, 100 * m.fraccionAcompanado, m.acompanadoMax, m.ruedaMax);
    // The move: riders, lead (m:ss), the km it went at and the km to the finish where it was caught.
    if (m.fugaTamanio > 0)
        salida << textoFormato(" %5d %3d:%02d %5.0f %6s", m.fugaTamanio, static_cast<int>(m.fugaLead) / 60,
            static_cast<int>(m.fugaLead) % 60, m.fugaKm,
            m.fugaCazadaKm < 0 ? "no" : textoFormato("%.0f", m.fugaCazadaKm).c_str());
    else
        salida << "     -      -     -      -";
    salida << textoFormato(" %6.1f %8.1f", m.mismoTiempoMax, m.huecoDiezMin);
    // Over the summits: how much the groups lengthen as they cross, on the mean and the least.
    if (m.estiramientoCima > 0)
        salida << textoFormato(" %6.2f %7.2f", m.estiramientoCima, m.estiramientoCimaMin);
    else
        salida << "      -       -";
    // The winner's role (leader, domestique, free rider, sprinter, climber, intermediate sprints) and his rank by
    // sprint rating.
    constexpr const char* ROLES = "LDFSCI";
    salida << "   " << (m.rolGanador >= 0 && m.rolGanador <= 5 ? ROLES[m.rolGanador] : '-')
           << textoFormato(" %3d %3d %3d", m.rangoSprintGanador, m.juntosGanador, m.cercaGanador);
    // The day's first break: riders, its largest lead (m:ss) and the km to the finish where it was caught.
    if (m.primeraTamanio > 0)
        salida << textoFormato(" %6d %3d:%02d %7s", m.primeraTamanio, static_cast<int>(m.primeraLead) / 60,
            static_cast<int>(m.primeraLead) % 60,
            m.primeraCazadaKm < 0 ? "no" : textoFormato("%.0f", m.primeraCazadaKm).c_str());
    else
        salida << "      -      -       -";
    // Finishers behind the main bunch, and the riders of a big group a minute down.
    salida << textoFormato(" %6d %5d", m.detrasPeloton, m.corteGrande);
    // The main bunch behind the winner, the last group of 20 or more (riders and how far behind the winner), and the
    // finishers all but empty.
    salida << textoFormato(" %7s", m.terminada ? textoHueco(m.huecoPeloton).c_str() : "-");
    salida << textoFormato(" %9s", m.ultimoGrande > 0
                                       ? textoFormato("%d@%s", m.ultimoGrande, textoHueco(m.huecoUltimoGrande).c_str()).c_str()
                                       : "-");
    salida << textoFormato(" %5d\n", m.vaciosLlegada);
}

void escribirPieCalibracion(const TResultadoCaso& r, std::ostream& salida)
{
    const TCasoCalibracion& c = r.caso;
    double kmh = 0, us = 0, peor = 0;
    for (const TMedidaEtapa& m : r.medidas) {
        kmh += m.kmh;
        us += m.usMedio;
        peor = std::max(peor, m.usPeor);
    }
    if (!r.medidas.empty()) {
        const double n = static_cast<double>(r.medidas.size());
        salida << textoFormato(
            "MEAN %6.1f km/h, winner among the %d best in %.0f %%, the best in %.0f %%, step %.1f us (worst %.0f)\n",
            kmh / n, c.rangoGanador,
            100 * fraccion(r.medidas, [&](const TMedidaEtapa& m) { return m.rangoGanador <= c.rangoGanador; }),
            100 * fraccion(r.medidas, [](const TMedidaEtapa& m) { return m.rangoGanador == 1; }), us / n, peor);
        if (c.grupoGanadorMax > 0)
            salida << textoFormato("SELECTION won from a time group of at most %.0f %% of the finishers in %.0f %%\n",
                100 * c.grupoGanadorMax,
                100 * fraccion(r.medidas,
                          [&](const TMedidaEtapa& m) { return m.fraccionGrupoGanador <= c.grupoGanadorMax; }));
    }
    if (!r.medidas.empty() && c.perfil != PerfilEtapa::CONTRARRELOJ)
        salida << textoFormato("FINISH the whole field on one time in %d of %d, %d-%d riders behind the bunch in %d, "
                               "a group of %d or more a minute down in %d\n",
            cuenta(r.medidas, unTiempo), static_cast<int>(r.medidas.size()), DETRAS_MIN, DETRAS_MAX,
            cuenta(r.medidas, detrasEnRango), CORTE_GRANDE_CICLISTAS, cuenta(r.medidas, corteGrande));
    if (!r.medidas.empty() && c.minutosGrandeTope > 0) {
        const TMedidaEtapa* peorPeloton = &r.medidas.front();
        const TMedidaEtapa* peorGrande = nullptr;
        int vaciosMin = r.medidas.front().vaciosLlegada, vaciosMax = vaciosMin;
        for (const TMedidaEtapa& m : r.medidas) {
            if (m.huecoPeloton > peorPeloton->huecoPeloton)
                peorPeloton = &m;
            if (m.ultimoGrande > 0 && (!peorGrande || m.huecoUltimoGrande > peorGrande->huecoUltimoGrande))
                peorGrande = &m;
            vaciosMin = std::min(vaciosMin, m.vaciosLlegada);
            vaciosMax = std::max(vaciosMax, m.vaciosLlegada);
        }
        salida << textoFormato("LONG the main bunch within a minute of the winner in %d of %d (at most %s down); the "
                               "worst group of %d or more: %s; finishers with an energy under %d: %d-%d\n",
            cuenta(r.medidas, pelotonAlMinuto), static_cast<int>(r.medidas.size()),
            textoHueco(peorPeloton->huecoPeloton).c_str(), CORTE_GRANDE_CICLISTAS,
            peorGrande ? textoFormato("%d riders %s down (seed %d)", peorGrande->ultimoGrande,
                             textoHueco(peorGrande->huecoUltimoGrande).c_str(), peorGrande->semilla)
                             .c_str()
                       : "none",
            ENERGIA_VACIO, vaciosMin, vaciosMax);
    }
    for (const std::string& f : r.fallos)
        salida << "FAIL " << f << "\n";
    salida << (r.fallos.empty() ? "HOLDS\n" : "MISSES ITS MARKS\n") << "\n";
}

void escribirCalibracion(const TResultadoCaso& r, std::ostream& salida)
{
    escribirCabeceraCalibracion(r.caso, salida);
    for (const TMedidaEtapa& m : r.medidas)
        escribirMedidaCalibracion(m, salida);
    escribirPieCalibracion(r, salida);
}

namespace {
// One line per group: head km, gradient, km/h, riders, mean effort, the highest fatigue share, riders extenuated.
void trazar(CEstadoCarrera& e, int paso, int cadaPasos, std::ostream& salida)
{
    if (cadaPasos <= 0 || paso % cadaPasos != 0)
        return;
    salida << textoFormato("T %d:%02d:%02d\n", paso / 36000, paso / 600 % 60, paso / 10 % 60);
    // The race's head first: the groups that decide a stage are the front ones.
    int n = 0;
    const auto& descriptores = e.getGroupManager().descriptores();
    for (auto it = descriptores.rbegin(); it != descriptores.rend(); ++it) {
        const CGrupo* g = it->grupo.get();
        if (!g || g->numMiembros() == 0 || ++n > 8)
            continue;
        double esfuerzo = 0, cansancioMax = 0;
        int extenuados = 0;
        for (const CCiclista* c : g->miembros) {
            const CEstadoFisico& f = c->getEstadoFisico();
            esfuerzo += f.esfuerzo;
            const double r = f.energia > 0 ? f.cansancio / f.energia : 0;
            cansancioMax = std::max(cansancioMax, r);
            extenuados += f.estadoCansancio == 2 ? 1 : 0;
        }
        const int p = e.getTabla().puntoAbsoluto(g->POS);
        const float pendiente = g->pendiente();
        salida << textoFormato("  G%-3d km %6.1f %+5.1f%% %5.1f km/h %3d riders effort %5.1f fatigue %4.2f spent %d\n",
            g->numero, p / 2000.0, pendiente, g->velocidad(), g->numMiembros(), esfuerzo / g->numMiembros(),
            cansancioMax, extenuados);
        {
            int tipos[16] = {};
            for (const CCiclista* c : g->miembros)
                ++tipos[std::clamp(tipoComportamiento(c), 0, 15)];
            salida << "       behaviours";
            for (int t = 0; t < 16; ++t)
                if (tipos[t])
                    salida << " " << t << ":" << tipos[t];
            salida << "\n";
        }
        if (const auto* ct = dynamic_cast<const GCompCorte*>(comportamientoDeGrupo(g, CP_CORTE))) {
            int cerca = 0, mn = 1 << 30, mx = -1, marc = ct->marcado ? ct->marcado->estado : -1;
            for (const CCiclista* c : g->miembros) {
                cerca += std::abs(c->fila - ct->puntoCorte) < GCompCorte::anchoBusqueda + 4;
                mn = std::min(mn, c->fila);
                mx = std::max(mx, c->fila);
            }
            salida << textoFormato("       cut at row %d, near it %d, rows %d..%d length %d marked %d\n",
                ct->puntoCorte, cerca, mn, mx, g->getLargo(), marc);
        }
        if (const auto* pl = dynamic_cast<const GCompPeloton*>(comportamientoDeGrupo(g, CP_PELOTON)))
            salida << textoFormato("       cuts %d/%d\n", pl->getCortesAnunciados(), pl->getIntentosCorte());
    }
}
} // namespace

int ejecutarCalibracion(const std::vector<std::string>& args, std::ostream& salida, std::ostream& errores)
{
    std::string carpeta = RODALIA_INSTALL_DIR, ajustes = AJUSTES_POR_DEFECTO, nombreCaso;
    int semillas = -1, primera = 1, km = -1, traza = 0;
    std::vector<std::pair<std::string, std::string>> cambios;
    CLectorOpciones l(args);
    while (l.siguiente()) {
        const std::string& a = l.opcion();
        bool bien = true;
        if (a == "--help") {
            salida << AYUDA;
            return SALIDA_BIEN;
        } else if (a == "--case")
            bien = l.valor(nombreCaso);
        else if (a == "--seeds")
            bien = l.numero(semillas, 1, SEMILLAS_MAXIMAS);
        else if (a == "--first")
            bien = l.numero(primera, 1, SEMILLA_MAXIMA);
        else if (a == "--km")
            bien = l.numero(km, 1, KM_MAXIMO);
        else if (a == "--install-dir")
            bien = l.valor(carpeta);
        else if (a == "--tuning")
            bien = l.valor(ajustes);
        else if (a == "--set") {
            std::pair<std::string, std::string> cambio;
            bien = l.cambioAjuste(cambio);
            if (bien)
                cambios.push_back(cambio);
        } else if (a == "--trace")
            bien = l.numero(traza, 1, TRAZA_MAXIMA);
        else {
            errores << textoFormato(ERROR_OPCION, a.c_str()) << "\n";
            return SALIDA_ARGUMENTOS;
        }
        if (!bien) {
            errores << l.error() << "\n";
            return SALIDA_ARGUMENTOS;
        }
    }
    std::vector<TCasoCalibracion> casos;
    std::string nombres;
    for (const TCasoCalibracion& c : casosCalibracion()) {
        nombres += (nombres.empty() ? "" : ", ") + c.nombre;
        const bool clasica = c.nombre.rfind(PREFIJO_CLASICA, 0) == 0;
        if (nombreCaso.empty() ? !c.soloPorNombre : c.nombre == nombreCaso || (clasica && nombreCaso == TODAS_CLASICAS))
            casos.push_back(c);
    }
    nombres += std::string(", ") + TODAS_CLASICAS;
    if (casos.empty()) {
        errores << textoFormato(ERROR_CASO, nombres.c_str(), nombreCaso.c_str()) << "\n";
        return SALIDA_ARGUMENTOS;
    }
    std::string error;
    if (!comprobarAjustes(carpeta, ajustes, error)) {
        errores << error << "\n";
        return SALIDA_INICIO;
    }
    bool cumple = true;
    bool algunaIniciada = false;
    for (TCasoCalibracion& c : casos) {
        if (semillas > 0)
            c.semillas = semillas;
        if (km > 0 && c.carrera.empty())
            c.km = km;
        escribirCabeceraCalibracion(c, salida);
        salida.flush();
        // The trace marks where each race begins: its first step is 1.
        int semilla = primera;
        std::function<void(CEstadoCarrera&, int)> trazaCaso;
        if (traza > 0)
            trazaCaso = [&](CEstadoCarrera& e, int paso) {
                if (paso == 1)
                    errores << textoFormato(MARCA_SEMILLA, c.nombre.c_str(), semilla++);
                trazar(e, paso, traza * 10, errores);
            };
        const TResultadoCaso r = calibrar(c, carpeta, ajustes, primera, cambios, trazaCaso, [&](const TMedidaEtapa& m) {
            escribirMedidaCalibracion(m, salida);
            salida.flush();
        });
        escribirPieCalibracion(r, salida);
        salida.flush();
        cumple = cumple && r.fallos.empty();
        algunaIniciada = algunaIniciada ||
                         std::any_of(r.medidas.begin(), r.medidas.end(), [](const TMedidaEtapa& m) { return m.iniciada; });
    }
    // A tuning file the race AI refuses starts no race at all: a fault of the input, not a miss of the marks.
    if (!algunaIniciada)
        return SALIDA_INICIO;
    return cumple ? SALIDA_BIEN : SALIDA_CALIBRACION;
}
