/*
 * Runs one team of the race AI: its riders' roles, their feeding and who contests each sprint. The
 * constructor subscribes the team to sprint events on the AI event bus, and the destructor
 * unsubscribes it. Outside time trials, and with a current race, the constructor plans feeding
 * from the first feed zone and the stage length, and update follows that plan. puntuar scores
 * roles from the race context's classifications, and mejor hands them out, through asegurarLider
 * after set-up and through ELEGIRROL when a rider with a role leaves. procesarEvento fills
 * candidatos_ from the sprinting group for the elegir helpers, and on a player team each role
 * handed out here is marked retenido when it has a role object.
 */
#include "race_ai/teams/equipo.h"

#include <algorithm>
#include <climits>

#include "core/informe_error.h"
#include "race_ai/riders/ciclista.h"
#include "race_ai/decisions/corden.h"
#include "race_ai/spine/estado_carrera.h"
#include "race_ai/spine/evento_ia.h"
#include "race_ai/road/grupo.h"
#include "race_ai/spine/init_file.h"
#include "race_ai/spine/interfaz_contexto_carrera.h"
#include "race_ai/teams/reglas_rol.h"
#include "race_ai/spine/tipos_carrera.h"
#include "race_ai/referee/vigilante_etapa.h"

namespace {
constexpr const char* CLAVE_RACIONES_INICIAL = "fc_n_raciones_inicial";
constexpr const char* ERROR_ELEGIR_ROL = "TRATANDO DE ELEGIR UN ROL ABSURDO EQUIPO::ELEGIRROL";
constexpr const char* ERROR_ROTAR_ROL = "ROL ABSURDO EN ROTARROL DE EQUIPO";
constexpr const char* ERROR_EVENTO = "EVENTO ABSURDO EN EQUIPO";
constexpr int ETAPA_PUESTO_LIDER = 7;     // from this stage index on the general classification counts for a leader
constexpr int PUESTOS_CLASIFICACION = 10; // only the top ten of a classification are candidates
constexpr int PUNTOS_MONTANA = 70, PUNTOS_REGULARIDAD = 70, PUNTOS_SPRINTS = 25;
constexpr int SPRINTER = 1, LANZADOR = 0; // the sprint action's rol

int puntoDe(const CEstadoCarrera& e, const CCiclista& c)
{
    return e.getTabla().puntoAbsoluto(c.gpos.segmento, c.gpos.desplazamiento);
}

int porcentajeCansancio(const CCiclista& c)
{
    // cansancio 300 over energia 1200 gives 25; no energy counts as fully tired, 100.
    return c.energia > 0.0f ? static_cast<int>(c.cansancio / c.energia * 100.0f) : 100;
}

int ciclistasEnCarrera(const CEstadoCarrera& e)
{
    int n = 0;
    for (int i = 0; i < e.numCiclistas(); ++i)
        if (const CCiclista* c = e.getCiclista(i); c && c->grupo)
            ++n;
    return n;
}

RolCiclista rolDe(const CCiclista& c)
{
    return c.cerebro.getRol();
}
} // namespace

EQUIPO::EQUIPO(std::string n, int i, bool contrarreloj) : nombre(std::move(n)), id(i), alimentar(!contrarreloj)
{
    busEventosIA().suscribirTipo(this, EVENTO_SPRINT);
    CEstadoCarrera* e = CEstadoCarrera::getInstanciaActual();
    if (!alimentar || !e)
        return;
    if (const CVigilanteEtapa* v = e->getVigilante())
        for (int m = 0; m < v->numMetas(); ++m)
            if (v->getMeta(m).tipo == AVITUALLAMIENTO) {
                // The first feed point lies ANTES_AVITUALLAMIENTO before the first feed-zone
                // checkpoint, not below 0; without such a checkpoint primeraComida keeps its
                // initial value.
                primeraComida = std::max(0, v->getMeta(m).punto - ANTES_AVITUALLAMIENTO);
                break;
            }
    const int raciones = e->getFichero() ? e->getFichero()->getInt(CLAVE_RACIONES_INICIAL) : 0;
    // The road left after the first feed, less RESERVA_FINAL, is split over the rations: 6000
    // points left for 4 rations gives 1500; no rations leaves intervaloComida as it was.
    if (raciones > 0)
        intervaloComida = std::max(0, (reglas_rol::distanciaMeta(e) - primeraComida - RESERVA_FINAL) / raciones);
}

EQUIPO::~EQUIPO()
{
    busEventosIA().desuscribirTipo(this, EVENTO_SPRINT);
}

void EQUIPO::marcarJugador()
{
    esJugador = true;
    for (CCiclista* c : ciclistas)
        retener(c);
}

void EQUIPO::retener(CCiclista* c) const
{
    if (esJugador && c)
        if (CRol* rol = c->cerebro.getRolObjeto())
            rol->retenido = true;
}

void EQUIPO::agregarCiclista(CCiclista* c)
{
    if (!c)
        return;
    ciclistas.push_back(c);
    // proximaComida runs parallel to ciclistas, one entry per index.
    proximaComida.push_back(primeraComida);
    // candidatos_ is filled only from ciclistas, so this capacity keeps procesarEvento from
    // reallocating it.
    candidatos_.reserve(ciclistas.size());
    c->equipo = this;
    retener(c);
}

int EQUIPO::puntuar(RolCiclista rol, const CCiclista& c, bool relleno) const
{
    const CEstadoCarrera* e = CEstadoCarrera::getInstanciaActual();
    const CInterfazContextoCarrera* ctx = e ? e->getContexto() : nullptr;
    const int etapa = ctx ? ctx->getEtapaActual() : 0;
    const CEstadoFisico& f = c.getEstadoFisico();
    // The leader score ignores the rider's current role.
    if (rol == R_LIDER) {
        int p = f.global;
        const int n = ctx ? ctx->numCiclistas() : 0;
        // From stage ETAPA_PUESTO_LIDER the place adds up to 100: of 100 riders, place 0 adds 100
        // and place 49 adds 51.
        const int puesto = ctx ? ctx->getPuestoGeneral(c.id) : -1;
        // A rider outside the standings (-1) earns no place bonus.
        if (etapa >= ETAPA_PUESTO_LIDER && n > 0 && puesto >= 0)
            p += (n - puesto) * 100 / n;
        return p;
    }
    const RolCiclista actual = rolDe(c);
    // Other roles go only to free riders and domestiques.
    if (actual != R_LIBRE && actual != R_GREGARIO)
        return -1;
    int puesto = -1, puntos = -1, base = 0, umbral = 0;
    switch (rol) {
    case R_MONTANIA:
        base = (f.forma + f.r0) / 2;
        umbral = PUNTOS_MONTANA;
        if (ctx)
            puesto = ctx->getPuestoMontana(c.id), puntos = ctx->getPuntosMontana(c.id);
        break;
    case R_METAVOLANTE:
        base = (f.forma + f.r1) / 2;
        umbral = PUNTOS_SPRINTS;
        if (ctx)
            puesto = ctx->getPuestoSprints(c.id), puntos = ctx->getPuntosSprints(c.id);
        break;
    case R_SPRINTER:
        // The points ranker scores the climbing value, as the game always has.
        base = (f.forma + f.r0) / 2;
        umbral = PUNTOS_REGULARIDAD;
        if (ctx)
            puesto = ctx->getPuestoRegularidad(c.id), puntos = ctx->getPuntosRegularidad(c.id);
        break;
    default:
        return -1;
    }
    // From stage 1 on, a top-ten rider above the points threshold gets a place bonus, so place 2
    // adds 80; relleno makes any other rider a candidate at the base value.
    if (etapa >= 1 && puesto >= 0 && puesto < PUESTOS_CLASIFICACION && puntos > umbral)
        return base + (PUESTOS_CLASIFICACION - puesto) * 10;
    return relleno ? base : -1;
}

CCiclista* EQUIPO::mejor(RolCiclista rol, const CCiclista* excluido, bool soloEnCarrera) const
{
    CCiclista* elegido = nullptr;
    // A -1 score is never chosen, and with no scoring rider the result is null.
    int maximo = -1;
    for (CCiclista* c : ciclistas) {
        if (c == excluido || (soloEnCarrera && !c->grupo))
            continue;
        const int p = puntuar(rol, *c);
        // Ties keep the earlier rider.
        if (p != -1 && p > maximo) {
            maximo = p;
            elegido = c;
        }
    }
    return elegido;
}

void EQUIPO::asegurarLider()
{
    int lideres = 0;
    for (const CCiclista* c : ciclistas)
        if (rolDe(*c) == R_LIDER)
            ++lideres;
    // With zero leaders or several, every leader becomes R_METAVOLANTE, and the role goes to the
    // top leader score over all riders, those out of the race included.
    if (lideres != 1) {
        for (CCiclista* c : ciclistas)
            if (rolDe(*c) == R_LIDER)
                c->setRol(R_METAVOLANTE);
        if (CCiclista* l = mejor(R_LIDER, nullptr, false))
            l->setRol(R_LIDER);
    }
    // The set-up gave the roles after adding the riders.
    for (CCiclista* c : ciclistas)
        retener(c);
}

void EQUIPO::ELEGIRROL(CCiclista* saliente)
{
    if (!saliente)
        return;
    const RolCiclista rol = rolDe(*saliente);
    // Domestiques and free riders hand nothing on; the leaving rider's own role is not changed
    // here.
    if (rol == R_GREGARIO || rol == R_LIBRE)
        return;
    if (rol != R_LIDER && rol != R_MONTANIA && rol != R_METAVOLANTE && rol != R_SPRINTER) {
        reportarError(ERROR_ELEGIR_ROL);
        return;
    }
    // Only riders still in the race, other than the leaving one, are taken.
    if (CCiclista* c = mejor(rol, saliente, true)) {
        c->setRol(rol);
        retener(c);
    }
}

void EQUIPO::rotarRol(CCiclista* c)
{
    if (!c)
        return;
    const RolCiclista rol = rolDe(*c);
    if (rol <= R_NULO || rol > R_GREGARIO) {
        reportarError(ERROR_ROTAR_ROL);
        return;
    }
    // Each role goes to the next value, and R_GREGARIO wraps round to R_LIDER.
    c->setRol(rol == R_GREGARIO ? R_LIDER : rol + 1);
    retener(c);
}

void EQUIPO::update()
{
    const CEstadoCarrera* e = CEstadoCarrera::getInstanciaActual();
    // Player teams are not fed here; after each check siguienteComida moves on by PERIODO_COMIDA.
    if (!alimentar || esJugador || !e || e->getTick() < siguienteComida)
        return;
    for (size_t i = 0; i < ciclistas.size(); ++i) {
        CCiclista* c = ciclistas[i];
        // Riders out of the race have no road position.
        if (!c->grupo || puntoDe(*e, *c) <= proximaComida[i])
            continue;
        // A rider past his feed point is sent a COMER order.
        CORDEN comer;
        comer.tipo = COMER;
        comer.ciclista = c;
        c->cerebro.recibirOrden(comer);
        // A stage too short for an interval feeds once.
        proximaComida[i] = intervaloComida > 0 ? proximaComida[i] + intervaloComida : INT_MAX;
    }
    siguienteComida += PERIODO_COMIDA;
}

// Returns the first candidate in team order with that role, from the last sprint event's list.
CCiclista* EQUIPO::primero(RolCiclista rol) const
{
    for (CCiclista* c : candidatos_)
        if (rolDe(*c) == rol)
            return c;
    return nullptr;
}

// The climber goes first, the leader only in a small group, else a free rider; null when none
// fits.
CCiclista* EQUIPO::elegirPuerto(bool grande) const
{
    if (CCiclista* c = primero(R_MONTANIA))
        return c;
    if (CCiclista* c = primero(R_LIDER); c && !grande)
        return c;
    return primero(R_LIBRE);
}

CCiclista* EQUIPO::elegirMetaVolante(bool grande) const
{
    if (CCiclista* c = primero(R_METAVOLANTE))
        return c;
    if (CCiclista* c = primero(R_LIDER); c && !grande)
        return c;
    return primero(R_LIBRE);
}

// The sprinter goes first, then the leader unless the finish is flat with a big group.
CCiclista* EQUIPO::elegirLlegada(bool grande, bool llana) const
{
    if (CCiclista* c = primero(R_SPRINTER))
        return c;
    if (CCiclista* c = primero(R_LIDER); c && (!llana || !grande))
        return c;
    CCiclista* montania = primero(R_MONTANIA);
    CCiclista* metaVolante = primero(R_METAVOLANTE);
    // A free rider goes when the terrain's specialist is not a candidate (R_METAVOLANTE on the
    // flat, R_MONTANIA elsewhere). Then the climber goes unless the road is flat with a big group
    // or an R_METAVOLANTE rider, then the R_METAVOLANTE rider on the flat or in a big group, then
    // a lone domestique in a small group.
    if (CCiclista* c = primero(R_LIBRE); c && !(llana ? metaVolante : montania))
        return c;
    if (montania && !(llana && (grande || metaVolante)))
        return montania;
    if (metaVolante && (llana || grande))
        return metaVolante;
    if (candidatos_.size() == 1 && rolDe(*candidatos_.front()) == R_GREGARIO && !grande)
        return candidatos_.front();
    return nullptr;
}

void EQUIPO::procesarEvento(const PEventoIA& evento)
{
    if (!evento || evento->tipo != EVENTO_SPRINT) {
        reportarError(ERROR_EVENTO);
        return;
    }
    const auto& sprint = static_cast<const CEventoSprint&>(*evento);
    const CGrupo* g = sprint.grupo;
    const CEstadoCarrera* e = CEstadoCarrera::getInstanciaActual();
    const CVigilanteEtapa* v = e ? e->getVigilante() : nullptr;
    if (!g || !v)
        return;
    // Candidates are the team's riders in the event's group, below FILA_MAXIMA_SPRINT and with
    // fatigue under CANSANCIO_MAXIMO_SPRINT, in team order.
    candidatos_.clear();
    for (CCiclista* c : ciclistas)
        if (c->grupo == g && c->fila < FILA_MAXIMA_SPRINT && porcentajeCansancio(*c) < CANSANCIO_MAXIMO_SPRINT)
            candidatos_.push_back(c);
    // The riders the group counts: those of the ordinary class.
    int contados = 0;
    for (const CCiclista* m : g->miembros)
        if (m->clase == 0)
            ++contados;
    // Nothing happens with no candidate, or with a lone candidate in a group that counts one
    // rider.
    if (candidatos_.empty() || (candidatos_.size() == 1 && contados == 1))
        return;
    const int indice = sprint.marco.indice;
    if (indice < 0 || indice >= v->numMetas())
        return;
    const int tipo = v->getMeta(indice).tipo;
    const bool grande = g->numMiembros() >= GRUPO_GRANDE;
    const TerrenoEtapa terreno = v->getTerrenoCarretera();
    const bool llana = terreno == TerrenoEtapa::LLANO;
    const bool montania = terreno == TerrenoEtapa::MONTANA;
    CCiclista* elegido = nullptr;
    if (tipo == LLEGADA)
        elegido = elegirLlegada(grande, llana);
    else if (tipo == SPRINT_ESPECIAL)
        elegido = elegirMetaVolante(grande);
    else if (tipo >= PUERTO_CATEGORIA_ESPECIAL && tipo <= PUERTO_DE_CUARTA)
        elegido = elegirPuerto(grande);
    if (!elegido)
        return;
    // The chosen rider leaves the list, so only the others can be sent to lead out.
    std::erase(candidatos_, elegido);
    // In a small field the sprinters have had to ride at the bunch's front, and a tired one still contests the
    // finish: the exhaustion he has not yet been sent back by gives way to the sprint (his fatigue is below the
    // candidates' ceiling). A big bunch keeps its sprinters sheltered, and a small group ahead of the race's bulk
    // (a climb's selection) leaves the sprinter who barely held on as he is: both keep the rule as it was.
    CReacciones& reacciones = elegido->cerebro.getReacciones();
    // Half the race: a group of 40 with 80 riders still racing qualifies.
    if (tipo == LLEGADA && !grande && 2 * g->numMiembros() >= ciclistasEnCarrera(*e) && reacciones.activa &&
        reacciones.tipo == REACCION_EXTENUACION && !reacciones.iniciada)
        reacciones.reiniciar();
    reacciones.sprint(sprint.marco, SPRINTER);
    const int restantes = static_cast<int>(candidatos_.size());
    // When the counted riders are exactly the chosen one plus the remaining candidates, nobody is
    // sent to lead out.
    if (contados == restantes + 1)
        return;
    const bool unoConSprinter = restantes == 1 && rolDe(*elegido) == R_SPRINTER;
    for (CCiclista* c : candidatos_) {
        const RolCiclista rol = rolDe(*c);
        // Domestiques always lead out, climbers on mountain roads and R_METAVOLANTE riders on flat
        // ones; the leader and a free rider lead out only as the single remaining candidate behind
        // a sprinter.
        const bool lanza = (rol == R_LIDER && unoConSprinter) || (rol == R_MONTANIA && montania) ||
                           (rol == R_METAVOLANTE && llana) || (rol == R_LIBRE && unoConSprinter) || rol == R_GREGARIO;
        if (lanza)
            c->cerebro.getReacciones().sprint(sprint.marco, LANZADOR);
    }
}
