#include "race_ai/teams/reglas_rol.h"

#include <algorithm>
#include <climits>

#include "core/informe_error.h"
#include "race_ai/spine/aleatorio_ia.h"
#include "race_ai/riders/ciclista.h"
#include "race_ai/formations/comportamiento.h"
#include "race_ai/formations/comportamientos_grupo.h"
#include "race_ai/decisions/corden.h"
#include "race_ai/teams/equipo.h"
#include "race_ai/spine/estado_carrera.h"
#include "race_ai/road/grupo.h"
#include "race_ai/formations/icomp_peloton.h"
#include "race_ai/spine/interfaz_contexto_carrera.h"
#include "race_ai/spine/tipos_carrera.h"
#include "race_ai/referee/vigilante_etapa.h"
#include "race_ai/road/tabla_velocidades.h"

namespace reglas_rol {

int terreno(CEstadoCarrera* e)
{
    const CVigilanteEtapa* v = e ? e->getVigilante() : nullptr;
    return v ? static_cast<int>(v->getTerrenoCarretera()) : 0;
}

bool etapaMontania(CEstadoCarrera* e)
{
    return terreno(e) == static_cast<int>(TerrenoEtapa::MONTANA);
}

bool etapaLlana(CEstadoCarrera* e)
{
    return terreno(e) == static_cast<int>(TerrenoEtapa::LLANO);
}

bool etapaContrarreloj(CEstadoCarrera* e)
{
    return terreno(e) == static_cast<int>(TerrenoEtapa::CONTRARRELOJ);
}

bool etapaEnLinea(CEstadoCarrera* e)
{
    return etapaLlana(e) || etapaMontania(e);
}

namespace {
// A rider that left the race keeps its role; the team's work goes to the riders still racing.
CCiclista* primeroConRol(const CCiclista& c, RolCiclista rol)
{
    if (!c.equipo)
        return nullptr;
    for (CCiclista* m : c.equipo->ciclistas)
        if (m->grupo && m->cerebro.getRol() == rol)
            return m;
    return nullptr;
}

bool esPuerto(int tipo)
{
    return tipo >= PUERTO_CATEGORIA_ESPECIAL && tipo <= PUERTO_DE_CUARTA;
}

bool siguienteCerca(CEstadoCarrera* e, const CGrupo& g, bool (*aceptar)(int tipo))
{
    int tipo = 0, punto = 0;
    return siguienteMeta(e, g, tipo, punto) && aceptar(tipo) && punto - distanciaGrupo(e, g) <= DISTANCIA_CERCA;
}
} // namespace

CCiclista* liderDelEquipo(const CCiclista& c)
{
    if (CCiclista* l = primeroConRol(c, R_LIDER))
        return l;
    return c.equipo && !c.equipo->ciclistas.empty() ? c.equipo->ciclistas.front() : nullptr;
}

CCiclista* sprinterDelEquipo(const CCiclista& c)
{
    return primeroConRol(c, R_SPRINTER);
}

int distanciaMeta(CEstadoCarrera* e)
{
    if (!e)
        return 0;
    if (const CVigilanteEtapa* v = e->getVigilante())
        for (int i = 0; i < v->numMetas(); ++i)
            if (v->getMeta(i).tipo == LLEGADA)
                return v->getMeta(i).punto;
    return e->getTabla().totalPuntos();
}

int distanciaGrupo(CEstadoCarrera* e, const CGrupo& g)
{
    return e ? e->getTabla().puntoAbsoluto(g.POS) : 0;
}

bool aMenosDe(CEstadoCarrera* e, const CGrupo& g, int puntos)
{
    return distanciaGrupo(e, g) + puntos > distanciaMeta(e);
}

bool siguienteMeta(CEstadoCarrera* e, const CGrupo& g, int& tipo, int& punto)
{
    const CVigilanteEtapa* v = e ? e->getVigilante() : nullptr;
    if (!v)
        return false;
    const int cabeza = distanciaGrupo(e, g);
    for (int i = 0; i < v->numMetas(); ++i)
        if (v->getMeta(i).punto > cabeza) {
            tipo = v->getMeta(i).tipo;
            punto = v->getMeta(i).punto;
            return true;
        }
    return false;
}

bool puertoCerca(CEstadoCarrera* e, const CGrupo& g)
{
    if (siguienteCerca(e, g, esPuerto))
        return true;
    // The markers of the last 20 km stand between a summit finish's climb and its summit, which the riders know
    // for all that: the last climb, topping at the line, is near once the line is.
    return !g.miembros.empty() && g.miembros.front()->getEstadoFisico().ajustes().puertoMetaCerca != 0 &&
           aMenosDe(e, g, DISTANCIA_CERCA) && soloQuedaLaMetaEnAlto(e, g);
}

bool metaVolanteCerca(CEstadoCarrera* e, const CGrupo& g)
{
    return siguienteCerca(e, g, [](int tipo) { return tipo == SPRINT_ESPECIAL; });
}

bool objetivoCerca(CEstadoCarrera* e, const CGrupo& g)
{
    return siguienteCerca(
        e, g, [](int tipo) { return tipo == LLEGADA || (tipo >= SPRINT_ESPECIAL && tipo <= PUERTO_DE_CUARTA); });
}

int puertosDelante(CEstadoCarrera* e, const CGrupo& g)
{
    const CVigilanteEtapa* v = e ? e->getVigilante() : nullptr;
    if (!v)
        return -1;
    const int cabeza = distanciaGrupo(e, g);
    int puertos = 0;
    for (int i = 0; i < v->numMetas(); ++i)
        if (v->getMeta(i).punto > cabeza && esPuerto(v->getMeta(i).tipo))
            ++puertos;
    return puertos;
}

bool ultimoPuerto(CEstadoCarrera* e, const CGrupo& g)
{
    return puertosDelante(e, g) == 1;
}

bool puertoEnElFinal(CEstadoCarrera* e, float km)
{
    const CVigilanteEtapa* v = e ? e->getVigilante() : nullptr;
    if (!v)
        return false;
    const float desde = static_cast<float>(distanciaMeta(e)) - km / 0.0005f;
    for (int i = 0; i < v->numMetas(); ++i)
        if (esPuerto(v->getMeta(i).tipo) && static_cast<float>(v->getMeta(i).punto) >= desde)
            return true;
    return false;
}

bool subidaAMetaEnAlto(const CCiclista& c)
{
    constexpr float PENDIENTE_SUBIDA_A_META = 4.0f;
    CEstadoCarrera* e = CEstadoCarrera::getInstanciaActual();
    return e && c.grupo && c.grupo->pendiente() >= PENDIENTE_SUBIDA_A_META && soloQuedaLaMetaEnAlto(e, *c.grupo);
}

bool soloQuedaLaMetaEnAlto(CEstadoCarrera* e, const CGrupo& g)
{
    return ultimoPuerto(e, g) && puertoEnElFinal(e, 1.0f);
}

bool alcanzaAlGrupo(int alcance, const CGrupo* g)
{
    if (alcance == ALCANCE_SIEMPRE)
        return true;
    CEstadoCarrera* e = CEstadoCarrera::getInstanciaActual();
    return alcance == ALCANCE_HACIA_META_EN_ALTO && e && g && soloQuedaLaMetaEnAlto(e, *g);
}

bool carreteraLlana(CEstadoCarrera* e)
{
    const CVigilanteEtapa* v = e ? e->getVigilante() : nullptr;
    return v && etapaEnLinea(e) && !v->tienePuertos();
}

bool finalParaSprinters(CEstadoCarrera* e, const CCiclista& c)
{
    const float km = c.getEstadoFisico().ajustes().kmControlSubidaFinal;
    return etapaEnLinea(e) && !(km > 0.0f && puertoEnElFinal(e, km));
}

bool rampaEnElFinal(CEstadoCarrera* e, float km, float pendiente)
{
    if (!e || km <= 0.0f)
        return false;
    const CTablaRecorrido& t = e->getTabla();
    const int meta = distanciaMeta(e);
    const int desde = meta - static_cast<int>(km / 0.0005f);
    // From the finish back: the segments that end within `km` of it.
    int i = t.tramoDePunto(std::min(meta, t.totalPuntos() - 1));
    if (i < 0)
        i = t.numTramos() - 1;
    for (; t.valido(i) && t.tramo(i).ultimoPunto >= desde; --i)
        if (t.tramo(i).primerPunto < meta && t.tramo(i).pendiente >= pendiente)
            return true;
    return false;
}

int parteDeEtapa(CEstadoCarrera* e, const CGrupo& g)
{
    const int meta = distanciaMeta(e);
    if (meta <= 0)
        return -1;
    const int d = std::max(0, distanciaGrupo(e, g));
    if (d >= meta)
        return 2;
    return static_cast<int>(static_cast<long long>(d) * 3 / meta);
}

float kmAMeta(CEstadoCarrera* e, const CGrupo& g)
{
    return static_cast<float>(distanciaMeta(e) - distanciaGrupo(e, g)) * 0.0005f;
}

bool tieneComportamiento(const CGrupo& g, int tipo)
{
    if (g.comportamientos)
        return g.comportamientos->tieneComportamiento(g, tipo);
    for (const CCiclista* m : g.miembros) {
        const IComp* i = m->cerebro.getComportamiento();
        if (i && i->comportamiento && i->comportamiento->tipo == tipo)
            return true;
    }
    return false;
}

bool hayEscapada(const CGrupo& g)
{
    return tieneComportamiento(g, CP_ESCAPADOS);
}

bool hayPeloton(const CGrupo& g)
{
    return tieneComportamiento(g, CP_PELOTON);
}

bool grupoDeCabeza(CEstadoCarrera* e, const CGrupo& g)
{
    if (!e)
        return false;
    CGroupManager& gm = e->getGroupManager();
    return gm.numGrupos() > 0 && gm.getGrupo(gm.numGrupos() - 1) == &g;
}

bool enCabeza(const CCiclista& c)
{
    if (!c.grupo)
        return false;
    if (hayEscapada(*c.grupo))
        return true;
    int delante = 0;
    for (const CCiclista* m : c.grupo->miembros)
        if (m->fila < c.fila)
            ++delante;
    return delante * 4 < c.grupo->numMiembros();
}

bool puedeLlegar(CEstadoCarrera* e, const CCiclista& c)
{
    if (!c.grupo)
        return false;
    const CEstadoFisico& f = c.getEstadoFisico();
    return f.energia / 1000.0f >= kmAMeta(e, *c.grupo) * 1.2f * 0.35f && f.cansancio < f.energia * 0.5f;
}

bool lideraGeneral(CEstadoCarrera* e, const CCiclista& c)
{
    const CInterfazContextoCarrera* ctx = e ? e->getContexto() : nullptr;
    return ctx && c.id >= 0 && ctx->getIdPuestoGeneral(0) == c.id;
}

bool liderGeneralDelante(CEstadoCarrera* e, const CCiclista& c)
{
    const CInterfazContextoCarrera* ctx = e ? e->getContexto() : nullptr;
    if (!ctx || !c.grupo)
        return false;
    const int id = ctx->getIdPuestoGeneral(0);
    const CCiclista* l = id >= 0 ? e->getCiclistas().buscar(id) : nullptr;
    return l && l->grupo && l->grupo->numero > c.grupo->numero;
}

bool rivalDelante(CEstadoCarrera* e, const CCiclista& c, int puesto)
{
    if (!e || !c.grupo)
        return false;
    for (const auto& r : e->getCiclistas())
        if (r->equipo != c.equipo && r->puesto <= puesto && r->grupo && r->grupo->numero > c.grupo->numero)
            return true;
    return false;
}

int gregariosEnGrupo(const CCiclista& c, const CGrupo& g)
{
    int n = 0;
    for (const CCiclista* m : g.miembros)
        if (m->equipo == c.equipo && m->cerebro.getRol() == R_GREGARIO)
            ++n;
    return n;
}

int companerosEnGrupo(const CCiclista& c)
{
    if (!c.grupo)
        return 0;
    int n = 0;
    for (const CCiclista* m : c.grupo->miembros)
        if (m->equipo == c.equipo)
            ++n;
    return n;
}

namespace {
// General-classification time a rival may lose per stage raced and still threaten (the context's time unit, the
// second): one minute a stage, so that a rival a few minutes down is watched in the second week.
constexpr int MARGEN_PELIGRO_POR_ETAPA = 60;
} // namespace

bool rivalPeligrosoEnGrupo(CEstadoCarrera* e, const CCiclista& c, const CGrupo& g)
{
    const CInterfazContextoCarrera* ctx = e ? e->getContexto() : nullptr;
    if (!ctx)
        return false;
    const int etapa = ctx->getEtapaActual();
    const int propio = etapa > 0 ? ctx->getTiempoGeneral(c.id) : -1;
    for (const CCiclista* r : g.miembros) {
        if (r->equipo == c.equipo)
            continue;
        if (etapa <= 0) {
            // No standings yet: a rider ranked better than c.
            if (r->puesto < c.puesto)
                return true;
            continue;
        }
        const int t = ctx->getTiempoGeneral(r->id);
        if (t >= 0 && (propio < 0 || t <= propio + MARGEN_PELIGRO_POR_ETAPA * etapa))
            return true;
    }
    return false;
}

int huecoPorCarretera(const CGroupManager& gm, const CGrupo& detras, const CGrupo& delante)
{
    // Points ridden at km/h, in ticks.
    const float kmh = detras.velocidad();
    const int puntos = gm.distancia(detras.POS, delante.cola);
    if (kmh <= 0.0f || puntos <= 0)
        return 0;
    return static_cast<int>(static_cast<float>(puntos) * KMH_POR_PUNTO_TICK / kmh);
}

int huecoConCabeza(CEstadoCarrera* e, const CGrupo& g)
{
    if (!e)
        return 0;
    const CGroupManager& gm = e->getGroupManager();
    const auto& d = gm.descriptores();
    // A gap is measured only when the rear group passes where the group ahead was: after a group forms or is
    // passed in between, a gap as long as the gap itself would count as nothing unless reckoned from the road.
    const bool estimar = !g.miembros.empty() && g.miembros.front()->getEstadoFisico().ajustes().huecoSinMedir != 0;
    int suma = 0;
    // Descriptor i holds the gap from group i to group i + 1; -1 not measured.
    for (int i = std::max(0, g.numero); i + 1 < static_cast<int>(d.size()); ++i) {
        const int h = d[static_cast<size_t>(i)].hueco;
        if (h >= 0)
            suma += h;
        else if (estimar)
            suma += huecoPorCarretera(gm, *d[static_cast<size_t>(i)].grupo, *d[static_cast<size_t>(i + 1)].grupo);
    }
    return suma;
}

namespace {
// The context's overall times are milliseconds; a gap is ticks of a tenth of a second.
constexpr int MS_POR_TICK = 100;
// A group ahead this big is a chasing bunch, not a break (its rivals are watched by their standing).
constexpr int CICLISTAS_ESCAPADA_GENERAL = 20;
} // namespace

bool escapadaAmenazaGeneral(CEstadoCarrera* e, const CCiclista& l, const CGrupo& g)
{
    const CInterfazContextoCarrera* ctx = e ? e->getContexto() : nullptr;
    if (!ctx || ctx->getEtapaActual() <= 0 || grupoDeCabeza(e, g) || l.getEstadoFisico().ajustes().puestosAmenaza <= 0)
        return false;
    const int puesto = ctx->getPuestoGeneral(l.id);
    const int propio = ctx->getTiempoGeneral(l.id);
    if (puesto < 0 || puesto >= l.getEstadoFisico().ajustes().puestosAmenaza || propio < 0)
        return false;
    const CGroupManager& gm = e->getGroupManager();
    const auto& d = gm.descriptores();
    const bool estimar = l.getEstadoFisico().ajustes().huecoSinMedir != 0;
    const long long margen = static_cast<long long>(l.getEstadoFisico().ajustes().margenAmenaza) * 1000;
    long long hueco = 0; // ms from g to the group ahead
    for (int i = std::max(0, g.numero); i + 1 < static_cast<int>(d.size()); ++i) {
        const int h = d[static_cast<size_t>(i)].hueco;
        if (h >= 0)
            hueco += static_cast<long long>(h) * MS_POR_TICK;
        else if (estimar)
            hueco += static_cast<long long>(huecoPorCarretera(
                         gm, *d[static_cast<size_t>(i)].grupo, *d[static_cast<size_t>(i + 1)].grupo)) *
                     MS_POR_TICK;
        const CGrupo* delante = d[static_cast<size_t>(i + 1)].grupo.get();
        if (!delante || delante->numMiembros() > CICLISTAS_ESCAPADA_GENERAL)
            continue;
        for (const CCiclista* r : delante->miembros) {
            if (r->equipo == l.equipo)
                continue;
            const int t = ctx->getTiempoGeneral(r->id);
            if (t >= 0 && static_cast<long long>(t) - hueco <= static_cast<long long>(propio) + margen)
                return true;
        }
    }
    return false;
}

namespace {
// A lone rider in front waits for riders this close behind him (ticks), but not in the last km of a stage.
constexpr int HUECO_ESPERA = 600;
constexpr float KM_SIN_ESPERA = 30.0f;
} // namespace

int huecoPermitido(const TAjustesFisicos& a, float km, float kmCaza)
{
    const float hueco = (km - kmCaza) * static_cast<float>(a.huecoPorKm);
    return static_cast<int>(std::clamp(hueco, 0.0f, static_cast<float>(std::max(0, a.huecoMaximo))));
}

int huecoPermitido(const TAjustesFisicos& a, float km)
{
    return huecoPermitido(a, km, a.kmCaza);
}

bool movimientoHastaSubidaFinal(CEstadoCarrera* e, const CCiclista& c)
{
    return c.getEstadoFisico().ajustes().kmCazaSubidaFinal > 0.0f && etapaLlana(e) && !finalParaSprinters(e, c);
}

float kmCazaMovimiento(CEstadoCarrera* e, const CCiclista& c)
{
    const TAjustesFisicos& a = c.getEstadoFisico().ajustes();
    if (finalParaSprinters(e, c))
        return a.kmCaza;
    return a.kmCazaSubidaFinal > 0.0f && etapaLlana(e) ? a.kmCazaSubidaFinal : -1.0f;
}

const CGrupo* movimientoControlado(CEstadoCarrera* e, const CCiclista& c)
{
    if (!c.grupo || kmCazaMovimiento(e, c) < 0.0f || grupoDeCabeza(e, *c.grupo) || !hayPeloton(*c.grupo) ||
        c.grupo->numMiembros() < c.getEstadoFisico().ajustes().ciclistasControl)
        return nullptr;
    // Only the first bunch behind the break: a bunch behind another one chases as ever.
    CGroupManager& gm = e->getGroupManager();
    const CGrupo* cabeza = gm.getGrupo(gm.numGrupos() - 1);
    for (int i = c.grupo->numero + 1; i < gm.numGrupos() - 1; ++i)
        if (const CGrupo* g = gm.getGrupo(i); g && hayPeloton(*g))
            return nullptr;
    // A lone rider is not given room: the bunch rides on until others have joined him.
    return cabeza && hayEscapada(*cabeza) && cabeza->numMiembros() >= 2 ? cabeza : nullptr;
}

bool escapadaConsentida(CEstadoCarrera* e, const CCiclista& c)
{
    return movimientoControlado(e, c) && huecoConCabeza(e, *c.grupo) <= huecoPermitido(c.getEstadoFisico().ajustes(),
                                                                            kmAMeta(e, *c.grupo), kmCazaMovimiento(e, c));
}

bool esperaCompania(CEstadoCarrera* e, const CCiclista& c)
{
    if (!c.grupo ||
        !(finalParaSprinters(e, c) ||
            (c.getEstadoFisico().ajustes().esperaSubidaFinal != 0 && movimientoHastaSubidaFinal(e, c))) ||
        c.grupo->numMiembros() != 1 || c.grupo->numero < 1 ||
        kmAMeta(e, *c.grupo) <= KM_SIN_ESPERA)
        return false;
    CGroupManager& gm = e->getGroupManager();
    const CGrupo* detras = gm.getGrupo(c.grupo->numero - 1);
    const auto& d = gm.descriptores();
    const int hueco = d[static_cast<size_t>(c.grupo->numero - 1)].hueco;
    return detras && !hayPeloton(*detras) && hueco >= 0 && hueco <= HUECO_ESPERA;
}

} // namespace reglas_rol

using namespace reglas_rol;

namespace {
constexpr const char* ERROR_PARTE = "PARTE DE ETAPA ABSURDA EN ROL LIBRE";

// Efforts are target efforts, 0-100.
constexpr float ESFUERZO_MINIMO = 40.0f;
constexpr float ESFUERZO_CRONO = 85.0f;
constexpr float ESFUERZO_CRONO_LIDER = 89.0f;
constexpr float ESFUERZO_RETRASO = 60.0f; // helping a mate ahead, dropping back, leaving a dangerous breakaway
constexpr float ESFUERZO_FINAL_LLANO = 89.0f;
constexpr float ESFUERZO_FINAL_MONTANIA = 85.0f;
constexpr float CANSANCIO_TRABAJO = 0.5f; // share of energy up to which a domestique still works at the end
// A free rider works in a breakaway until its fatigue passes 60 % of its energy: a little past the 50 % at which
// it could no longer be sure to finish, since the breakaway carries it.
constexpr float CANSANCIO_COLABORAR_LIBRE = 0.6f;
// Attacks on the flat stop 3 km before the finish (the sprint takes over); the draw limits change 25 km out.
constexpr float KM_MINIMO_ATAQUE = 3.0f;
constexpr float KM_ATAQUE_FINAL = 25.0f;
constexpr int PUESTO_RIVAL_DELANTE = 20;
constexpr int HUECO_PERSECUCION = 6000; // ticks
constexpr int FILAS_MARCAJE = 10;
constexpr float PENDIENTE_RAMPA = 4.0f; // a climb's attacks wait for the road to rise this much

// The rider's group is on the climb itself, not on the approach to it: "near a climb" reaches 20 km ahead.
bool subiendo(const CCiclista& c)
{
    return pendienteGrupo(&c) >= PENDIENTE_RAMPA;
}

constexpr float KM_SUBIDA_DECISIVA = 25.0f;
// The finale of a road stage whose last climb is still ahead and the finish near: raced as a mountain stage's
// finale whatever the stage's kind, from the approach (placing, who works, who saves himself) up to its top. A
// steep ramp near the finish already makes a mountain stage of the whole day (rr_km_final_rampa).
bool finalConSubida(CEstadoCarrera* e, const CCiclista& c)
{
    return c.grupo && !etapaContrarreloj(e) && kmAMeta(e, *c.grupo) <= KM_SUBIDA_DECISIVA &&
           puertosDelante(e, *c.grupo) == 1;
}

// On the stage's last climb with the finish near, the road decides whatever the stage's kind: a short climb in a
// flat stage's finale belongs to the climbers and punchy riders as a mountain finish does.
bool subidaDecisiva(CEstadoCarrera* e, const CCiclista& c)
{
    return finalConSubida(e, c) && subiendo(c);
}

bool montaniaOSubidaDecisiva(CEstadoCarrera* e, const CCiclista& c)
{
    return etapaMontania(e) || subidaDecisiva(e, c);
}

bool montaniaPorCarretera(CEstadoCarrera* e, const CCiclista& c)
{
    return etapaMontania(e) || finalConSubida(e, c);
}

bool llanaPorCarretera(CEstadoCarrera* e, const CCiclista& c)
{
    return etapaLlana(e) && !finalConSubida(e, c);
}

// Ratings 0-100.
int subida(const CCiclista& c)
{
    return c.getEstadoFisico().r0;
}
int llano(const CCiclista& c)
{
    return c.getEstadoFisico().r1;
}
int sprint(const CCiclista& c)
{
    return c.getEstadoFisico().r4;
}

float cansancioPorcentaje(const CCiclista& c)
{
    const CEstadoFisico& f = c.getEstadoFisico();
    return f.energia > 0.0f ? f.cansancio / f.energia * 100.0f : 100.0f;
}

bool trabajoPosible(const CCiclista& c)
{
    const CEstadoFisico& f = c.getEstadoFisico();
    return f.cansancio <= f.energia * CANSANCIO_TRABAJO;
}

void fijarEsfuerzo(CCiclista& c, float x)
{
    CEstadoFisico& f = c.getEstadoFisico();
    if (x >= ESFUERZO_MINIMO && x <= f.esfuerzoMaximo)
        f.setEsfuerzoObjetivo(x);
}

// The order is left alone when it already has that type and target.
void darOrden(CORDEN& o, int tipo, CCiclista* objetivo = nullptr)
{
    if (o.tipo == tipo && o.objetivo == objetivo)
        return;
    o.reiniciar();
    o.tipo = tipo;
    o.objetivo = objetivo;
    o.a = objetivo ? objetivo->numero : 0;
}

void limpiarOrden(CORDEN& o)
{
    if (o.tipo != NINGUNA || o.cumplida)
        o.reiniciar();
}

void ordenPropia(CCiclista& c, int tipo)
{
    CORDEN o;
    o.tipo = tipo;
    o.ciclista = &c;
    c.cerebro.recibirOrden(o);
}

// Unless the order already is ATACAR, an attack is drawn with this chance per evaluation.
bool atacar(CORDEN& o, float limite)
{
    if (o.tipo == ATACAR)
        return true;
    if (static_cast<float>(aleatorioIA().siguiente()) * ESCALA_ALEATORIO_IA < limite) {
        darOrden(o, ATACAR);
        return true;
    }
    return false;
}

bool enCarrera(CEstadoCarrera* e, const CCiclista& c)
{
    return e && c.grupo;
}

// The leader of c's team when it is another rider riding in c's group.
CCiclista* liderEnGrupo(const CCiclista& c)
{
    CCiclista* l = liderDelEquipo(c);
    return l && l != &c && l->grupo == c.grupo ? l : nullptr;
}

// --- every role ---

bool contrarreloj(CEstadoCarrera* e, CCiclista& c, CORDEN&)
{
    if (!etapaContrarreloj(e))
        return false;
    fijarEsfuerzo(c, ESFUERZO_CRONO);
    return true;
}

bool contrarrelojLider(CEstadoCarrera* e, CCiclista& c, CORDEN&)
{
    if (!etapaContrarreloj(e))
        return false;
    fijarEsfuerzo(c, ESFUERZO_CRONO_LIDER);
    return true;
}

// Efforts by third of the stage, in a breakaway and otherwise; a negative value -k is the tuning's p_esfuerzo_k.
struct TEsfuerzosRol {
    float escapada[3];
    float normal[3];
    bool (*cerca)(CEstadoCarrera*, const CGrupo&); // in a breakaway, with this near: `esfuerzoCerca`
    float esfuerzoCerca;
};

bool esfuerzo(CEstadoCarrera* e, CCiclista& c, const CORDEN& o, const TEsfuerzosRol& t)
{
    if (!enCarrera(e, c))
        return false;
    const CCiclista* objetivo = o.objetivo;
    if ((o.tipo == VIGILAR || o.tipo == AYUDAR) && objetivo && objetivo->grupo == c.grupo) {
        fijarEsfuerzo(c, objetivo->getEstadoFisico().esfuerzoObjetivo);
        return false;
    }
    if ((o.tipo == AYUDAR && objetivo && objetivo->grupo && objetivo->grupo->numero > c.grupo->numero) ||
        o.tipo == RETROCEDER) {
        fijarEsfuerzo(c, ESFUERZO_RETRASO);
        return false;
    }
    const int parte = parteDeEtapa(e, *c.grupo);
    if (parte < 0 || parte > 2) {
        reportarError(ERROR_PARTE);
        return false;
    }
    const bool escapada = hayEscapada(*c.grupo);
    float v = escapada ? t.escapada[parte] : t.normal[parte];
    if (escapada && t.cerca && t.cerca(e, *c.grupo))
        v = t.esfuerzoCerca;
    if (v < 0.0f)
        v = c.getEstadoFisico().ajustes().pEsfuerzo[static_cast<size_t>(-v - 1.0f)];
    // A bunch lets a break take its gap: nobody in it rides harder than the pace that allows.
    if (!escapada && escapadaConsentida(e, c))
        v = std::min(v, c.getEstadoFisico().ajustes().esfuerzoControl);
    // A lone rider up the road waits for those bridging up to him: together they go faster.
    if (escapada && esperaCompania(e, c))
        v = std::min(v, c.getEstadoFisico().ajustes().esfuerzoControl);
    fijarEsfuerzo(c, v);
    return false;
}

constexpr TEsfuerzosRol kEsfuerzoGregario = {{75, 80, 85}, {73, 80, 85}, nullptr, 0};
constexpr TEsfuerzosRol kEsfuerzoSprinter = {{73, 80, 85}, {70, 75, 90}, nullptr, 0};
constexpr TEsfuerzosRol kEsfuerzoLibre = {{83, 86, 88}, {75, 82, -3}, nullptr, 0};
constexpr TEsfuerzosRol kEsfuerzoLider = {{81, 84, 90}, {-1, -2, -3}, nullptr, 0};
constexpr TEsfuerzosRol kEsfuerzoMetaVolante = {{85, 85, 88}, {74, 81, -3}, metaVolanteCerca, 88};
constexpr TEsfuerzosRol kEsfuerzoMontania = {{80, 83, 87}, {74, 81, 86}, puertoCerca, 87};

bool esfuerzoGregario(CEstadoCarrera* e, CCiclista& c, CORDEN& o)
{
    return esfuerzo(e, c, o, kEsfuerzoGregario);
}
bool esfuerzoSprinter(CEstadoCarrera* e, CCiclista& c, CORDEN& o)
{
    return esfuerzo(e, c, o, kEsfuerzoSprinter);
}
bool esfuerzoLibre(CEstadoCarrera* e, CCiclista& c, CORDEN& o)
{
    return esfuerzo(e, c, o, kEsfuerzoLibre);
}
bool esfuerzoLider(CEstadoCarrera* e, CCiclista& c, CORDEN& o)
{
    return esfuerzo(e, c, o, kEsfuerzoLider);
}
bool esfuerzoMetaVolante(CEstadoCarrera* e, CCiclista& c, CORDEN& o)
{
    return esfuerzo(e, c, o, kEsfuerzoMetaVolante);
}
bool esfuerzoMontania(CEstadoCarrera* e, CCiclista& c, CORDEN& o)
{
    return esfuerzo(e, c, o, kEsfuerzoMontania);
}

// Above `superior` percent fatigue the rider stops pulling and drops back; once dropping back it keeps to it while
// the fatigue stays above `inferior`.
bool cansado(CCiclista& c, CORDEN& o, float superior, float inferior, bool soloConCompania)
{
    const float f = cansancioPorcentaje(c);
    if (o.tipo == RETROCEDER && f > inferior)
        return true;
    if (f <= superior)
        return false;
    if (c.cerebro.estaTirando() && (!soloConCompania || c.grupo->numMiembros() > 1))
        ordenPropia(c, NO_COLABORAR);
    darOrden(o, RETROCEDER);
    return true;
}

bool cansadoGregario(CEstadoCarrera* e, CCiclista& c, CORDEN& o)
{
    if (!enCarrera(e, c))
        return false;
    // Strong on the day's terrain, or the leader's last domestique: it keeps going.
    if ((llanaPorCarretera(e, c) && llano(c) >= 70) || (montaniaPorCarretera(e, c) && subida(c) >= 70))
        return false;
    if (liderEnGrupo(c) && gregariosEnGrupo(c, *c.grupo) == 1)
        return false;
    return cansado(c, o, 80, 50, false);
}

bool cansadoLibre(CEstadoCarrera* e, CCiclista& c, CORDEN& o)
{
    if (!enCarrera(e, c))
        return false;
    if (grupoDeCabeza(e, *c.grupo) && hayEscapada(*c.grupo) && objetivoCerca(e, *c.grupo))
        return false;
    return cansado(c, o, 70, 50, true);
}

bool cansadoMetaVolante(CEstadoCarrera* e, CCiclista& c, CORDEN& o)
{
    if (!enCarrera(e, c) || !montaniaPorCarretera(e, c))
        return false;
    if (grupoDeCabeza(e, *c.grupo) && metaVolanteCerca(e, *c.grupo))
        return false;
    return cansado(c, o, 70, 40, false);
}

bool cansadoMontania(CEstadoCarrera* e, CCiclista& c, CORDEN& o)
{
    if (!enCarrera(e, c) || !llanaPorCarretera(e, c))
        return false;
    if (grupoDeCabeza(e, *c.grupo) && puertoCerca(e, *c.grupo))
        return false;
    return cansado(c, o, 70, 40, false);
}

bool cansadoSprinter(CEstadoCarrera* e, CCiclista& c, CORDEN& o)
{
    return enCarrera(e, c) && cansado(c, o, 50, 30, false);
}

// --- helping the leader ---

bool ayudarLiderGregario(CEstadoCarrera* e, CCiclista& c, CORDEN& o)
{
    if (!enCarrera(e, c))
        return false;
    CCiclista* l = liderDelEquipo(c);
    if (!l || l == &c || !l->grupo)
        return false;
    if (l->grupo == c.grupo) {
        // Helping him outranks the team's work at the end of a flat stage: a break that would take his place
        // overall is chased only if his domestiques leave him to it.
        if (l->getEstadoFisico().ajustes().gregariosAmenaza != 0 && llanaPorCarretera(e, c) &&
            escapadaAmenazaGeneral(e, *l, *c.grupo))
            return false;
        darOrden(o, AYUDAR, l);
        return true;
    }
    if (l->grupo->numero > c.grupo->numero && c.cerebro.estaTirando())
        ordenPropia(c, NO_COLABORAR);
    return false;
}

bool ayudarLiderLibre(CEstadoCarrera* e, CCiclista& c, CORDEN& o)
{
    CCiclista* l = enCarrera(e, c) ? liderEnGrupo(c) : nullptr;
    if (!l || companerosEnGrupo(c) != 2)
        return false;
    darOrden(o, AYUDAR, l);
    return true;
}

bool ayudarLider(CEstadoCarrera* e, CCiclista& c, CORDEN& o)
{
    CCiclista* l = enCarrera(e, c) ? liderEnGrupo(c) : nullptr;
    if (!l || gregariosEnGrupo(c, *c.grupo) != 0)
        return false;
    darOrden(o, AYUDAR, l);
    return true;
}

bool retrasarsePorLider(CEstadoCarrera* e, CCiclista& c, CORDEN& o)
{
    if (!enCarrera(e, c) || c.grupo->numMiembros() <= 1)
        return false;
    const CCiclista* l = liderDelEquipo(c);
    if (!l || l == &c || !l->grupo || l->grupo->numero >= c.grupo->numero)
        return false;
    darOrden(o, RETRASARSE);
    return true;
}

// --- watching ---

bool vigilarAtaquesMontania(CEstadoCarrera* e, CCiclista& c, CORDEN& o)
{
    if (!enCarrera(e, c) || !montaniaOSubidaDecisiva(e, c) || subida(c) < 60)
        return false;
    darOrden(o, VIGILAR_CORTE);
    return true;
}

bool vigilarAtaquesLlano(CEstadoCarrera* e, CCiclista& c, CORDEN& o)
{
    if (!enCarrera(e, c) || !llanaPorCarretera(e, c) || llano(c) < (aMenosDe(e, *c.grupo, DISTANCIA_20KM) ? 80 : 60))
        return false;
    darOrden(o, VIGILAR_CORTE);
    return true;
}

bool vigilarCortes(CEstadoCarrera* e, CCiclista& c, CORDEN& o)
{
    if (!enCarrera(e, c) || !puertoCerca(e, *c.grupo) || !enCabeza(c) || !puedeLlegar(e, c))
        return false;
    darOrden(o, VIGILAR_CORTE);
    return true;
}

// --- attacks ---

bool ataquesMontania(CEstadoCarrera* e, CCiclista& c, CORDEN& o)
{
    if (!enCarrera(e, c) || !montaniaOSubidaDecisiva(e, c) || subida(c) < 60 || !grupoDeCabeza(e, *c.grupo) ||
        !puedeLlegar(e, c) || !enCabeza(c) || !ultimoPuerto(e, *c.grupo))
        return false;
    return atacar(o, 0.001f);
}

bool ataquesLlano(CEstadoCarrera* e, CCiclista& c, CORDEN& o)
{
    if (!enCarrera(e, c) || !llanaPorCarretera(e, c) || llano(c) < 65)
        return false;
    const float km = kmAMeta(e, *c.grupo);
    if (km < KM_MINIMO_ATAQUE)
        return false;
    return atacar(o, km <= KM_ATAQUE_FINAL ? 0.005f : 0.001f);
}

bool atacarLlanoLider(CEstadoCarrera* e, CCiclista& c, CORDEN& o)
{
    if (!enCarrera(e, c) || !llanaPorCarretera(e, c) || !puedeLlegar(e, c) || !enCabeza(c))
        return false;
    const float km = kmAMeta(e, *c.grupo);
    if (km < KM_MINIMO_ATAQUE)
        return false;
    return atacar(o, km <= KM_ATAQUE_FINAL ? 0.005f : 0.000125f);
}

// A leader attacks on the climbs, much more readily on the last one.
bool atacarMontaniaLider(CEstadoCarrera* e, CCiclista& c, CORDEN& o)
{
    if (!enCarrera(e, c) || !montaniaOSubidaDecisiva(e, c) || !puertoCerca(e, *c.grupo) || !subiendo(c) ||
        !puedeLlegar(e, c) || !enCabeza(c))
        return false;
    return atacar(o, ultimoPuerto(e, *c.grupo) ? 0.02f : 0.001f);
}

bool atacarLlanoMetaVolante(CEstadoCarrera* e, CCiclista& c, CORDEN& o)
{
    if (!enCarrera(e, c) || !llanaPorCarretera(e, c) || !puedeLlegar(e, c) || !enCabeza(c) ||
        kmAMeta(e, *c.grupo) < KM_MINIMO_ATAQUE)
        return false;
    return atacar(o, 0.003f);
}

bool atacarRampas(CEstadoCarrera* e, CCiclista& c, CORDEN& o)
{
    if (!enCarrera(e, c) || !puertoCerca(e, *c.grupo) || !subiendo(c) || !puedeLlegar(e, c) || !enCabeza(c))
        return false;
    return atacar(o, 0.01f);
}

// --- collaboration in breakaways (never hold) ---

bool colaborarLibre(CEstadoCarrera* e, CCiclista& c, CORDEN&)
{
    if (!enCarrera(e, c) || !hayEscapada(*c.grupo))
        return false;
    const CCiclista* l = liderDelEquipo(c);
    const bool peligro = l && rivalPeligrosoEnGrupo(e, *l, *c.grupo);
    const CEstadoFisico& f = c.getEstadoFisico();
    const bool tirando = c.cerebro.estaTirando();
    if (!peligro && f.cansancio <= f.energia * CANSANCIO_COLABORAR_LIBRE) {
        if (!tirando)
            ordenPropia(c, COLABORAR);
    } else if (tirando) {
        ordenPropia(c, NO_COLABORAR);
    }
    return false;
}

bool decidirColaborarLider(CEstadoCarrera* e, CCiclista& c, CORDEN&)
{
    if (!enCarrera(e, c))
        return false;
    const bool tirando = c.cerebro.estaTirando();
    if (!hayEscapada(*c.grupo)) {
        if (!grupoDeCabeza(e, *c.grupo) && enCabeza(c) && !tirando)
            ordenPropia(c, COLABORAR);
        return false;
    }
    const bool peligro = rivalPeligrosoEnGrupo(e, c, *c.grupo);
    if (tirando && peligro)
        ordenPropia(c, NO_COLABORAR);
    else if (!tirando && !peligro)
        ordenPropia(c, COLABORAR);
    return false;
}

bool escapadosMetaVolante(CEstadoCarrera* e, CCiclista& c, CORDEN&)
{
    if (!enCarrera(e, c) || !hayEscapada(*c.grupo) || !c.cerebro.estaTirando())
        return false;
    const CCiclista* l = liderDelEquipo(c);
    if (l && rivalPeligrosoEnGrupo(e, *l, *c.grupo)) {
        ordenPropia(c, NO_COLABORAR);
        fijarEsfuerzo(c, ESFUERZO_RETRASO);
    }
    return false;
}

// --- placing ---

bool enLlanoLider(CEstadoCarrera* e, CCiclista& c, CORDEN& o)
{
    if (!enCarrera(e, c) || !llanaPorCarretera(e, c) || !grupoDeCabeza(e, *c.grupo) || !hayPeloton(*c.grupo))
        return false;
    limpiarOrden(o);
    return true;
}

bool enMontaniaLider(CEstadoCarrera* e, CCiclista& c, CORDEN& o)
{
    if (!enCarrera(e, c) || !montaniaPorCarretera(e, c) || !grupoDeCabeza(e, *c.grupo) || enCabeza(c))
        return false;
    darOrden(o, AVANZAR);
    return true;
}

bool colocarseDelanteLlano(CEstadoCarrera* e, CCiclista& c, CORDEN& o)
{
    if (!enCarrera(e, c) || !hayPeloton(*c.grupo) || puertoCerca(e, *c.grupo))
        return false;
    darOrden(o, AVANZAR);
    return true;
}

bool colocarsePuertos(CEstadoCarrera* e, CCiclista& c, CORDEN& o)
{
    if (!enCarrera(e, c) || !puertoCerca(e, *c.grupo) || !hayPeloton(*c.grupo))
        return false;
    darOrden(o, AVANZAR);
    return true;
}

bool colocarseSprint(CEstadoCarrera* e, CCiclista& c, CORDEN& o)
{
    if (!enCarrera(e, c) || !aMenosDe(e, *c.grupo, DISTANCIA_80KM) || !grupoDeCabeza(e, *c.grupo) ||
        !hayPeloton(*c.grupo))
        return false;
    darOrden(o, AVANZAR);
    return true;
}

bool autobus(CEstadoCarrera* e, CCiclista& c, CORDEN& o)
{
    if (!enCarrera(e, c) || !montaniaPorCarretera(e, c) || !puertoCerca(e, *c.grupo))
        return false;
    darOrden(o, RETROCEDER);
    return true;
}

// --- the leader's finale ---

bool finalMontaniaLider(CEstadoCarrera* e, CCiclista& c, CORDEN& o)
{
    if (!enCarrera(e, c) || !montaniaPorCarretera(e, c) || !aMenosDe(e, *c.grupo, DISTANCIA_80KM))
        return false;
    if (!enCabeza(c))
        darOrden(o, AVANZAR);
    else if (subida(c) < 70 && !lideraGeneral(e, c))
        limpiarOrden(o);
    else
        darOrden(o, VIGILAR_CORTE);
    return true;
}

bool finalLlanoLider(CEstadoCarrera* e, CCiclista& c, CORDEN& o)
{
    if (!enCarrera(e, c) || !llanaPorCarretera(e, c) || !aMenosDe(e, *c.grupo, DISTANCIA_80KM))
        return false;
    const CGrupo& g = *c.grupo;
    const bool enCabezaDeGrupo = enCabeza(c);
    if (grupoDeCabeza(e, g)) {
        bool sprintFinal = aMenosDe(e, g, DISTANCIA_20KM) && enCabezaDeGrupo;
        if (!sprintFinal) {
            if (!lideraGeneral(e, c) && llano(c) >= 75) {
                darOrden(o, VIGILAR_CORTE);
                return true;
            }
            if (puedeLlegar(e, c)) {
                limpiarOrden(o);
                return true;
            }
            sprintFinal = true;
        }
        // A sprinting leader saves itself in the bunch; in a breakaway it keeps its order.
        if (sprint(c) < 50)
            return false;
        if (!hayEscapada(g))
            darOrden(o, RETROCEDER);
        return true;
    }
    if (enCabezaDeGrupo) {
        if (puedeLlegar(e, c) && llano(c) >= 85)
            darOrden(o, TIRAR);
        else
            limpiarOrden(o);
    } else if (llano(c) >= 75) {
        darOrden(o, AVANZAR);
    } else {
        limpiarOrden(o);
    }
    return true;
}

// --- marking ---

bool marcarContrarios(CEstadoCarrera* e, CCiclista& c, CORDEN& o)
{
    if (!enCarrera(e, c) || !enCabeza(c))
        return false;
    const bool montania = montaniaPorCarretera(e, c);
    if (montania ? subida(c) < 65 : (llano(c) < 65 || aMenosDe(e, *c.grupo, DISTANCIA_80KM)))
        return false;
    const bool final = aMenosDe(e, *c.grupo, DISTANCIA_80KM);
    const CInterfazContextoCarrera* ctx = e->getContexto();
    CCiclista* elegido = nullptr;
    int mejor = INT_MAX;
    for (CCiclista* r : c.grupo->miembros) {
        if (r->equipo == c.equipo || r->fila >= c.fila || c.fila - r->fila > FILAS_MARCAJE)
            continue;
        const IComp* i = r->cerebro.getComportamiento();
        const int tipo = i && i->comportamiento ? i->comportamiento->tipo : CP_NULO;
        const bool marcable =
            montania ? tipo == CP_ESCAPADOS || tipo == CP_PELOTON || (final && r->cerebro.getRol() == R_LIDER)
                     : tipo == CP_ESCAPADOS || tipo == CP_SPRINT;
        if (!marcable)
            continue;
        // Riders outside the standings rank after every classified one.
        const int p = ctx ? ctx->getPuestoGeneral(r->id) : -1;
        const int rango = p >= 0 ? p : INT_MAX - 1;
        if (rango < mejor) {
            mejor = rango;
            elegido = r;
        }
    }
    if (!elegido)
        return false;
    darOrden(o, VIGILAR, elegido);
    return true;
}

// --- the team's work at the end of a stage ---

bool actuarFinal(CEstadoCarrera* e, CCiclista& c, CORDEN& o, bool montania, bool casoSprinter, float esfuerzo)
{
    if (!enCarrera(e, c) || !(montania ? montaniaPorCarretera(e, c) : llanaPorCarretera(e, c)))
        return false;
    const CGrupo& g = *c.grupo;
    const CCiclista* l = liderEnGrupo(c);
    // On a flat road a break that would take the leader's place overall is chased however far the finish; in the
    // mountains the climbs decide, and a chase from the start would spend the team before them.
    const bool amenaza = !montania && l && escapadaAmenazaGeneral(e, *l, g);
    if (!amenaza && !aMenosDe(e, g, DISTANCIA_80KM))
        return false;
    const CCiclista* s = casoSprinter ? sprinterDelEquipo(c) : nullptr;
    const bool actuar =
        amenaza || (l && rivalDelante(e, c, PUESTO_RIVAL_DELANTE)) ||
        (!grupoDeCabeza(e, g) &&
            ((l && huecoConCabeza(e, g) > HUECO_PERSECUCION) ||
                (s && s != &c && s->grupo == &g && sprint(*s) >= 80 && (montania || !escapadaConsentida(e, c))))) ||
        (l && !lideraGeneral(e, *l) && liderGeneralDelante(e, *l));
    if (!actuar)
        return false;
    if (!trabajoPosible(c)) {
        darOrden(o, RETROCEDER);
        return true;
    }
    fijarEsfuerzo(c, esfuerzo);
    if (enCabeza(c)) {
        ordenPropia(c, COLABORAR);
        limpiarOrden(o);
    } else {
        darOrden(o, AVANZAR);
    }
    return true;
}

bool finalLlanoGregario(CEstadoCarrera* e, CCiclista& c, CORDEN& o)
{
    return actuarFinal(e, c, o, false, true, ESFUERZO_FINAL_LLANO);
}
// The climbers' and intermediate sprinters' own flat finale: the domestiques' scheme without the sprinter's case.
bool finalLlano(CEstadoCarrera* e, CCiclista& c, CORDEN& o)
{
    return actuarFinal(e, c, o, false, false, ESFUERZO_FINAL_LLANO);
}
bool finalMontania(CEstadoCarrera* e, CCiclista& c, CORDEN& o)
{
    return actuarFinal(e, c, o, true, false, ESFUERZO_FINAL_MONTANIA);
}

// Descriptions are the game's own texts (Windows-1252).
constexpr TReglaRol kGregario[] = {
    {contrarreloj, 99, "Contrareloj"},
    {ayudarLiderGregario, 5,
        "Ayudar al L\xED"
        "der"},
    {retrasarsePorLider, 5,
        "Retrasarse a por el L\xED"
        "der"},
    {cansadoGregario, 6, "Cansado"},
    {finalLlanoGregario, 4, "Actuar hacia el final de una etapa llana"},
    {finalMontania, 4, "Actuar hacia el final de una etapa de montania"},
    {esfuerzoGregario, 10, "Esfuerzo"},
};

constexpr TReglaRol kLibre[] = {
    {contrarreloj, 99, "Contrareloj"},
    {ataquesMontania, 7, "Ataques en la montania"},
    {vigilarAtaquesMontania, 5, "Vigilar ataques en montania"},
    {ataquesLlano, 7, "Ataques en llano"},
    {vigilarAtaquesLlano, 5, "Vigilar ataques en llano"},
    {colaborarLibre, 10, "Colaborar o no en escapadas"},
    {marcarContrarios, 6, "Marcar contrarios peligrosos"},
    {ayudarLiderLibre, 4,
        "Ayudar al l\xED"
        "der"},
    {cansadoLibre, 9, "Cansado"},
    {esfuerzoLibre, 11, "Esfuerzo"},
};

constexpr TReglaRol kLider[] = {
    {contrarrelojLider, 99, "Contrareloj"},
    {enLlanoLider, 5, "En llano"},
    {enMontaniaLider, 5, "En montania"},
    {finalLlanoLider, 6, "Final en llano"},
    {finalMontaniaLider, 6, "Final en montania"},
    {atacarLlanoLider, 7, "Atacar en llano"},
    {atacarMontaniaLider, 7, "Atacar en montania"},
    {decidirColaborarLider, 8, "Decidir si se colabora o no"},
    {esfuerzoLider, 10, "Esfuerzo"},
};

constexpr TReglaRol kMetaVolante[] = {
    {contrarreloj, 99, "Contrareoj"},
    {colocarseDelanteLlano, 5, "Colocarse delante en llano"},
    {atacarLlanoMetaVolante, 8, "Atacar en llano"},
    {vigilarCortes, 7, "Vigilar cortes"},
    {ayudarLider, 10,
        "Ayudar al l\xED"
        "der"},
    {escapadosMetaVolante, 4, "Escapados"},
    {finalLlano, 4, "Final en llano"},
    {finalMontania, 4, "Final en montania"},
    {cansadoMetaVolante, 9, "Cansado"},
    {esfuerzoMetaVolante, 11, "Esfuerzo"},
};

constexpr TReglaRol kMontania[] = {
    {contrarreloj, 99, "Contrareloj"},
    {colocarsePuertos, 5, "Colocarse en los puertos"},
    {atacarRampas, 8, "Atacar en rampas"},
    {vigilarCortes, 7, "Vigilar cortes"},
    {ayudarLider, 4,
        "Ayudar al l\xED"
        "der"},
    {finalLlano, 4, "Final en Llano"},
    {finalMontania, 4, "Final de montania"},
    {cansadoMontania, 9, "Cansado"},
    {esfuerzoMontania, 11, "Esfuerzo"},
};

constexpr TReglaRol kSprinter[] = {
    {contrarreloj, 99, "Contrareloj"},
    {colocarseSprint, 9, "Colocarse para el sprint"},
    {ayudarLider, 5,
        "Ayudar al l\xED"
        "der"},
    {autobus, 5, "Autobus"},
    {cansadoSprinter, 8, "Cansado"},
    {esfuerzoSprinter, 10, "Esfuerzo"},
};

template <size_t N>
TTablaReglas tabla(const TReglaRol (&t)[N])
{
    return {t, static_cast<int>(N)};
}
} // namespace

TTablaReglas tablaReglas(RolCiclista rol)
{
    switch (rol) {
    case R_LIDER:
        return tabla(kLider);
    case R_MONTANIA:
        return tabla(kMontania);
    case R_METAVOLANTE:
        return tabla(kMetaVolante);
    case R_SPRINTER:
        return tabla(kSprinter);
    case R_LIBRE:
        return tabla(kLibre);
    case R_GREGARIO:
        return tabla(kGregario);
    default:
        return {};
    }
}
