#include "tools/runner/calibracion.h"

#include <algorithm>
#include <map>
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
#include "tools/runner/etapa_generada.h"
#include "tools/runner/principal_etapa.h"
#include "tools/runner/revisor_comentario.h"
#include "tools/runner/texto.h"

namespace {
constexpr int PASOS_MUESTRA = 10; // breaks and energy are sampled once a race second
constexpr int MS_GRUPO = 1000;    // a gap of a second or more opens a new time group
constexpr double LEAD_MINUTO = 60.0;
constexpr int ESCAPADA_MIN = 2, ESCAPADA_MAX = 10;
constexpr double METROS_PUNTO = 0.5;
constexpr double MS_MINIMA = 1.0; // a bunch standing still does not make an infinite lead
constexpr const char* AJUSTES_POR_DEFECTO = "scripts/ia+.ini";
constexpr const char* AYUDA =
    "uso: calibracion [opciones]\n"
    "  --caso NOMBRE          llano, montana o crono (todos)\n"
    "  --semillas N           semillas por caso (20)\n"
    "  --primera N            primera semilla (1)\n"
    "  --km N                 longitud de la etapa (la del caso)\n"
    "  --carpeta DIR          carpeta de instalacion\n"
    "  --ajustes NOMBRE       fichero de ajustes de la IA dentro de ella (scripts/ia+.ini)\n"
    "  --ajuste CLAVE=VALOR   cambia un ajuste (repetible)\n"
    "  --traza S              cada S segundos de carrera escribe los grupos en la salida de errores\n";
constexpr const char* ERROR_OPCION = "OPCION DESCONOCIDA: ";
constexpr const char* ERROR_VALOR = "VALOR NO VALIDO PARA ";
constexpr const char* ERROR_CASO = "CASO DESCONOCIDO: ";

int valorTerreno(const TCorredorCampo& c, PerfilEtapa p)
{
    switch (p) {
    case PerfilEtapa::MONTANA:
        return c.subida;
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
    CObservadorCalibracion(int llegada, bool medirEscapadas) : llegada_(llegada), medirEscapadas_(medirEscapadas) {}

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
        if (!medirEscapadas_ || !cabeza || cabeza == mayor || cabeza->numMiembros() < ESCAPADA_MIN ||
            cabeza->numMiembros() > ESCAPADA_MAX)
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

private:
    int llegada_;
    bool medirEscapadas_;
};

TMedidaEtapa medir(const TCasoCalibracion& caso, const std::vector<TEquipoCampo>& campo, const TInformeEtapa& inf,
    const CObservadorCalibracion& obs)
{
    TMedidaEtapa m;
    m.terminada = inf.terminada;
    if (inf.pasoViolacion >= 0)
        m.invarianteRoto = textoFormato("invariant broken at step %d: %s", inf.pasoViolacion, inf.violacion.c_str());
    m.usMedio = inf.microsegundosPaso;
    m.usPeor = inf.microsegundosPeor;
    m.informes = static_cast<int>(inf.informes.size());
    m.abandonos = inf.campo > 0 ? static_cast<double>(inf.abandonos) / inf.campo : 0;
    m.energiaMinima = obs.energiaMinima > 1e29 ? 0 : obs.energiaMinima;
    m.escapadaMaxima = obs.escapadaMaxima;

    const TMetaInforme* meta = nullptr;
    for (const TMetaInforme& x : inf.metas)
        if (x.tipo == EV_MFIN)
            meta = &x;
    if (!meta || meta->llegadas.empty())
        return m;
    const auto& ll = meta->llegadas;
    m.kmh = caso.km * 3600.0 / (ll.front().tiempo / 1000.0);

    std::map<int, int> valor;
    for (const TEquipoCampo& e : campo)
        for (const TCorredorCampo& c : e.corredores)
            valor[c.id] = valorTerreno(c, caso.perfil);
    const int delGanador = valor[ll.front().idCiclista];
    m.rangoGanador = 1;
    for (const auto& [id, v] : valor)
        if (v > delGanador)
            ++m.rangoGanador;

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
    for (size_t i = 0; i < ll.size(); ++i)
        if (grupoDe[i] < mayor && obs.escapados.count(ll[i].idCiclista))
            m.escapadaCazada = false;
    return m;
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
        if (!m.terminada)
            fallo(textoFormato("semilla %d: la carrera no termino", m.semilla));
        if (m.informes > 0)
            fallo(textoFormato("semilla %d: %d informes de error", m.semilla, m.informes));
        if (m.energiaMinima < 0)
            fallo(textoFormato("semilla %d: energia %.0f bajo cero", m.semilla, m.energiaMinima));
        if (c.kmhMax > 0 && (m.kmh < c.kmhMin || m.kmh > c.kmhMax))
            fallo(textoFormato("semilla %d: %.1f km/h fuera de %.0f-%.0f", m.semilla, m.kmh, c.kmhMin, c.kmhMax));
        if (m.abandonos > c.abandonosMax)
            fallo(textoFormato("semilla %d: abandona el %.1f %%", m.semilla, 100 * m.abandonos));
        if (!m.contradicciones.empty())
            fallo(textoFormato("seed %d: the commentary contradicts the race %d times, first: %s", m.semilla,
                static_cast<int>(m.contradicciones.size()), m.contradicciones.front().c_str()));
    }
    auto exigir = [&](double minimo, double obtenido, const char* que) {
        if (minimo > 0 && obtenido < minimo)
            fallo(textoFormato("%s en el %.0f %% de las semillas (minimo %.0f %%)", que, 100 * obtenido, 100 * minimo));
    };
    exigir(c.fraccionGanadorBueno,
        fraccion(ms, [&](const TMedidaEtapa& m) { return m.rangoGanador <= c.rangoGanador; }),
        "gana uno de los mejores");
    exigir(c.fraccionBunchSprint, fraccion(ms, [](const TMedidaEtapa& m) { return m.fraccionGrupoGanador >= 0.5; }),
        "llegada en grupo");
    exigir(c.fraccionEscapadaMinuto,
        fraccion(ms, [](const TMedidaEtapa& m) { return m.escapadaMaxima >= LEAD_MINUTO; }), "escapada con un minuto");
    if (c.fraccionEscapadaMinuto > 0) {
        std::vector<TMedidaEtapa> conEscapada;
        std::copy_if(ms.begin(), ms.end(), std::back_inserter(conEscapada),
            [](const TMedidaEtapa& m) { return m.escapadaMaxima >= LEAD_MINUTO; });
        if (!conEscapada.empty())
            exigir(
                0.5, fraccion(conEscapada, [](const TMedidaEtapa& m) { return m.escapadaCazada; }), "escapada cazada");
    }
    exigir(c.fraccionDecimo,
        fraccion(ms,
            [&](const TMedidaEtapa& m) {
                return m.decimo >= c.diferenciaDecimoMin && m.decimo <= c.diferenciaDecimoMax;
            }),
        "decimo dentro de su margen");
    if (c.gruposMin > 0)
        exigir(0.5, fraccion(ms, [&](const TMedidaEtapa& m) { return m.grupos >= c.gruposMin; }), "grupos suficientes");
}
} // namespace

void comprobarMarcas(TResultadoCaso& r)
{
    comprobar(r);
}

std::vector<TCasoCalibracion> casosCalibracion()
{
    return {
        {.nombre = "llano",
            .perfil = PerfilEtapa::LLANO,
            .km = 180,
            .kmhMin = 40,
            .kmhMax = 47,
            .fraccionGanadorBueno = 0.6,
            .fraccionBunchSprint = 0.51,
            .fraccionEscapadaMinuto = 0.5,
            .abandonosMax = 0.02},
        {.nombre = "montana",
            .perfil = PerfilEtapa::MONTANA,
            .km = 160,
            .kmhMin = 30,
            .kmhMax = 38,
            .fraccionGanadorBueno = 0.6,
            .diferenciaDecimoMin = 30,
            .diferenciaDecimoMax = 360,
            .fraccionDecimo = 0.51,
            .gruposMin = 5},
        {.nombre = "crono",
            .perfil = PerfilEtapa::CONTRARRELOJ,
            .km = 40,
            .kmhMin = 44,
            .kmhMax = 53,
            .fraccionGanadorBueno = 0.7,
            .diferenciaDecimoMin = 30,
            .diferenciaDecimoMax = 180,
            .fraccionDecimo = 0.51},
    };
}

TResultadoCaso calibrar(const TCasoCalibracion& caso, const std::string& carpeta, const std::string& ajustes,
    int primeraSemilla, const std::vector<std::pair<std::string, std::string>>& cambios,
    const std::function<void(CEstadoCarrera&, int)>& traza)
{
    TResultadoCaso r;
    r.caso = caso;
    for (int s = primeraSemilla; s < primeraSemilla + caso.semillas; ++s) {
        std::vector<TEquipoCampo> campo = CContextoCampo::generar(s, caso.equipos, caso.porEquipo);
        const int corredores = caso.equipos * caso.porEquipo;
        const CEtapaGenerada etapa(caso.perfil, caso.km, campo, -1);
        CObservadorCalibracion obs(
            CRecorridoGenerado(caso.perfil, caso.km).getPuntoLlegada(), caso.perfil != PerfilEtapa::CONTRARRELOJ);
        TOpcionesEtapa o;
        o.semilla = s;
        o.carpeta = carpeta;
        o.ajustes = ajustes;
        o.cambios = cambios;
        o.maxPasos = pasosMaximos(caso.perfil, caso.km, corredores);
        // Every step of every race is checked: a broken invariant stops the race and fails the case.
        o.invariantes = true;
        CRevisorComentario revisor;
        o.observador = [&](CEstadoCarrera& e, int paso) {
            obs.observar(e, paso);
            revisor.observar(e);
            if (traza)
                traza(e, paso);
        };
        TMedidaEtapa m = medir(caso, campo, correrEtapa(etapa, o), obs);
        m.semilla = s;
        m.contradicciones = revisor.contradicciones;
        r.medidas.push_back(m);
    }
    comprobar(r);
    return r;
}

void escribirCalibracion(const TResultadoCaso& r, std::ostream& salida)
{
    const TCasoCalibracion& c = r.caso;
    salida << textoFormato("CASO %s %d KM, %d SEMILLAS\n", c.nombre.c_str(), c.km, c.semillas);
    salida << "semilla   km/h  rango  grupo%  grupos  decimo  escapada cazada  aband%  energia  us/paso  peor\n";
    double kmh = 0, us = 0, peor = 0;
    for (const TMedidaEtapa& m : r.medidas) {
        salida << textoFormato("%7d %6.1f %6d %7.0f %7d %7.0f %9.0f %6s %7.1f %8.0f %8.1f %5.0f\n", m.semilla, m.kmh,
            m.rangoGanador, 100 * m.fraccionGrupoGanador, m.grupos, m.decimo, m.escapadaMaxima,
            m.escapadaCazada ? "si" : "no", 100 * m.abandonos, m.energiaMinima, m.usMedio, m.usPeor);
        kmh += m.kmh;
        us += m.usMedio;
        peor = std::max(peor, m.usPeor);
    }
    if (!r.medidas.empty()) {
        const double n = static_cast<double>(r.medidas.size());
        salida << textoFormato(
            "MEDIA %6.1f km/h, ganador entre los %d mejores en el %.0f %%, paso %.1f us (peor %.0f)\n", kmh / n,
            c.rangoGanador,
            100 * fraccion(r.medidas, [&](const TMedidaEtapa& m) { return m.rangoGanador <= c.rangoGanador; }), us / n,
            peor);
    }
    for (const std::string& f : r.fallos)
        salida << "FALLO " << f << "\n";
    salida << (r.fallos.empty() ? "CUMPLE\n" : "NO CUMPLE\n") << "\n";
}

namespace {
// One line per group: head km, gradient, km/h, riders, mean effort, the highest fatigue share, riders extenuated.
void trazar(CEstadoCarrera& e, int paso, int cadaPasos, std::ostream& salida)
{
    if (cadaPasos <= 0 || paso % cadaPasos != 0)
        return;
    salida << textoFormato("T %d:%02d:%02d\n", paso / 36000, paso / 600 % 60, paso / 10 % 60);
    int n = 0;
    for (const DescriptorGrupo& d : e.getGroupManager().descriptores()) {
        const CGrupo* g = d.grupo.get();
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
        salida << textoFormato("  G%-3d km %6.1f %+5.1f%% %5.1f km/h %3d corr. esf %5.1f cans %4.2f ext %d\n",
            g->numero, p / 2000.0, pendiente, g->velocidad(), g->numMiembros(), esfuerzo / g->numMiembros(),
            cansancioMax, extenuados);
        {
            int tipos[16] = {};
            for (const CCiclista* c : g->miembros)
                ++tipos[std::clamp(tipoComportamiento(c), 0, 15)];
            salida << "       tipos";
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
            salida << textoFormato("       corte en %d, cerca %d, filas %d..%d largo %d marcado %d\n", ct->puntoCorte,
                cerca, mn, mx, g->getLargo(), marc);
        }
        if (const auto* pl = dynamic_cast<const GCompPeloton*>(comportamientoDeGrupo(g, CP_PELOTON)))
            salida << textoFormato("       cortes %d/%d\n", pl->getCortesAnunciados(), pl->getIntentosCorte());
    }
}
} // namespace

int ejecutarCalibracion(const std::vector<std::string>& args, std::ostream& salida, std::ostream& errores)
{
    std::string carpeta = RODALIA_INSTALL_DIR, ajustes = AJUSTES_POR_DEFECTO, nombreCaso;
    int semillas = -1, primera = 1, km = -1, traza = 0;
    std::vector<std::pair<std::string, std::string>> cambios;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        std::string t;
        auto valor = [&](std::string& v) {
            if (i + 1 >= args.size())
                return false;
            v = args[++i];
            return true;
        };
        auto numero = [&](int& v, int minimo) { return valor(t) && leerEntero(t, v) && v >= minimo; };
        bool bien = true;
        if (a == "--ayuda" || a == "--help") {
            salida << AYUDA;
            return SALIDA_BIEN;
        } else if (a == "--caso")
            bien = valor(nombreCaso);
        else if (a == "--semillas")
            bien = numero(semillas, 1);
        else if (a == "--primera")
            bien = numero(primera, 1);
        else if (a == "--km")
            bien = numero(km, 1);
        else if (a == "--carpeta")
            bien = valor(carpeta);
        else if (a == "--ajustes")
            bien = valor(ajustes);
        else if (a == "--ajuste") {
            std::pair<std::string, std::string> cambio;
            bien = valor(t) && leerCambioAjuste(t, cambio);
            if (bien)
                cambios.push_back(cambio);
        } else if (a == "--traza")
            bien = numero(traza, 1);
        else {
            errores << ERROR_OPCION << a << "\n" << AYUDA;
            return SALIDA_ARGUMENTOS;
        }
        if (!bien) {
            errores << ERROR_VALOR << a << "\n";
            return SALIDA_ARGUMENTOS;
        }
    }
    std::vector<TCasoCalibracion> casos;
    for (const TCasoCalibracion& c : casosCalibracion())
        if (nombreCaso.empty() || c.nombre == nombreCaso)
            casos.push_back(c);
    if (casos.empty()) {
        errores << ERROR_CASO << nombreCaso << "\n";
        return SALIDA_ARGUMENTOS;
    }
    bool cumple = true;
    for (TCasoCalibracion& c : casos) {
        if (semillas > 0)
            c.semillas = semillas;
        if (km > 0)
            c.km = km;
        const TResultadoCaso r = calibrar(c, carpeta, ajustes, primera, cambios,
            traza > 0 ? std::function<void(CEstadoCarrera&, int)>(
                            [&](CEstadoCarrera& e, int paso) { trazar(e, paso, traza * 10, errores); })
                      : nullptr);
        escribirCalibracion(r, salida);
        salida.flush();
        cumple = cumple && r.fallos.empty();
    }
    return cumple ? SALIDA_BIEN : SALIDA_CALIBRACION;
}
