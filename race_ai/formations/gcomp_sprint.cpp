/*
 * Runs a group's sprint. Riders gather into trains keyed by team index, each holding a sprinter
 * first and then its lead-out riders. Members join through pedirSprinter or pedirLanzador, which
 * call agregarSprinter or agregarLanzador; evaluar then sorts and trims the lead-outs and gives
 * out LIDER and SIGUIENDO states, with the train's last rider leading it towards the row from
 * getAlturaObjetivo. Each sprinter's actualizar calls actualizarSprint. That call launches the
 * sprint once when the window opens, ranking the trains and setting SPRINTANDO states, and marks
 * every member ACABADO at the checkpoint. A lead-out rider leaves its train when it is spent or
 * its lead is over.
 */
#include "race_ai/formations/gcomp_sprint.h"

#include <algorithm>

#include "core/formato.h"
#include "core/informe_error.h"
#include "race_ai/spine/aleatorio_ia.h"
#include "race_ai/riders/ciclista.h"
#include "race_ai/teams/equipo.h"
#include "race_ai/spine/estado_carrera.h"
#include "race_ai/road/grupo.h"
#include "race_ai/commentary/mensajeria.h"
#include "race_ai/spine/orden_estable.h"
#include "race_ai/formations/tacticas.h"
#include "race_ai/spine/tipos_carrera.h"
#include "race_ai/referee/vigilante_etapa.h"

namespace {
constexpr const char* CLAVE_MAX_FACTOR = "sp_max_factor_velocidad";
constexpr const char* CLAVE_NOR_FACTOR = "sp_nor_factor_velocidad";
constexpr const char* CLAVE_ALTURA_BASE = "sp_altura_base";
constexpr const char* CLAVE_BONUS_LANZADOR = "sp_bonus_x_lanzador";
constexpr const char* CLAVE_MAX_SPRINTERS = "sp_max_sprinters";
constexpr const char* CLAVE_HEREDAR = "sp_heredar_sprint";
constexpr const char* CLAVE_ESFUERZO_BASE = "sp_esfuerzo_base";
constexpr const char* CLAVE_ESFUERZO_LIDER = "sp_esfuerzo_lider";
constexpr const char* CLAVE_ESFUERZO_SPRINT = "sp_esfuerzo_sprint";
constexpr const char* CLAVE_ESFUERZO_ACABADO = "sp_esfuerzo_acabado";
constexpr const char* CLAVE_PRIORIDAD_NORMAL = "sp_prioridad_normal";
constexpr const char* CLAVE_PRIORIDAD_LIDER = "sp_prioridad_lider";
constexpr const char* CLAVE_PRIORIDAD_SPRINT = "sp_prioridad_sprint";
constexpr const char* ERROR_ESTADO = "ESTADO ABSURDO EN UN SPRINT";
constexpr const char* kNombresRol[] = {"NONE", "LEADOUT", "SPRINTER"};
constexpr const char* kNombresEstado[] = {"NONE", "LEADER", "FOLLOWING", "SPRINTING", "DONE"};
// Larger than any row, so std::min over riders finds the first one; left unchanged, it means no
// rider was found.
constexpr int SIN_ALTURA = 10000;     // no rider outside the sprint yet
constexpr int FILAS_POR_CICLISTA = 4; // a train's rider takes four rows
// Extra rows that getAlturaObjetivo keeps between a train and the first rider who does not sprint.
constexpr int FILAS_MARGEN_TREN = 8;
constexpr int ALEATORIO_ALTURA = 9;   // the leader's target row varies by 0..8
constexpr int FILAS_LIDER_CERCA = 20; // a leader this close to its row rides with the leader's priority
constexpr int CARRIL_CENTRAL = 6;
constexpr int FILAS_DETRAS = 4;        // a followed rider's wheel
constexpr int FILAS_ESTELA = 3;        // a train rides a row closer than that
constexpr int CERCA_ESTELA = 3;        // squared distance below which a follower is on the wheel
constexpr int DIVISOR_DIFERENCIA = 10; // score points per extra row between two launched sprinters

CMensajeria* mensajeria()
{
    // Null without a current race state; callers then publish nothing.
    const CEstadoCarrera* e = CEstadoCarrera::getInstanciaActual();
    return e ? e->getMensajeria() : nullptr;
}

int tipoMeta(int indice)
{
    const CEstadoCarrera* e = CEstadoCarrera::getInstanciaActual();
    const CVigilanteEtapa* v = e ? e->getVigilante() : nullptr;
    // Gives NULO for an index outside the referee's checkpoints or without a race state, so such a
    // sprint is never treated as a finish.
    return v && indice >= 0 && indice < v->numMetas() ? v->getMeta(indice).tipo : NULO;
}

// The same group: a followed rider who has left it is no wheel to follow.
const CCiclista* enElGrupo(const CCiclista* x, const CCiclista* yo)
{
    return x && yo && x->grupo == yo->grupo ? x : nullptr;
}
} // namespace

TAjustesSprint GCompSprint::ajustes;
TAjustesSprinter ICompSprint::ajustes;

GCompSprint::GCompSprint(int id, CGrupo* g, const CMarcoSprint& marco) : GComp(id, CP_SPRINT, g), ventana(marco)
{
    // Reads the group settings into the shared statics. The higher pace factor applies only when
    // the checkpoint is of type LLEGADA.
    const CInitFile* f = ficheroComportamientos();
    leerAjuste(f, CLAVE_MAX_FACTOR, ajustes.maxFactorVelocidad);
    leerAjuste(f, CLAVE_NOR_FACTOR, ajustes.norFactorVelocidad);
    leerAjuste(f, CLAVE_ALTURA_BASE, ajustes.alturaBase);
    leerAjuste(f, CLAVE_BONUS_LANZADOR, ajustes.bonusPorLanzador);
    leerAjuste(f, CLAVE_MAX_SPRINTERS, ajustes.maxSprinters);
    leerAjuste(f, CLAVE_HEREDAR, ajustes.heredar);
    ventana.grupo = g;
    factorMaximo = tipoMeta(ventana.indice) == LLEGADA ? ajustes.maxFactorVelocidad : ajustes.norFactorVelocidad;
    altura = ajustes.alturaBase;
    const CEstadoCarrera* e = CEstadoCarrera::getInstanciaActual();
    // Reserves one train per team (at least one), and the same room for the ranking.
    trenes.reserve(static_cast<size_t>(std::max(1, e ? e->numEquipos() : 1)));
    ranking.reserve(trenes.capacity());
    if (CMensajeria* m = mensajeria())
        m->publicar(SPRINT_START, g, TArgMensaje::meta(ventana.indice));
}

void GCompSprint::setGrupo(CGrupo* g)
{
    // The check runs before the frame moves, so it judges the sprint in the old group. Once set,
    // heredado is never cleared here.
    if (g != grupo && seHereda())
        heredado = 1;
    grupo = g;
    ventana.grupo = g;
}

bool GCompSprint::heredable() const
{
    // An intermediate sprint's riders go back to the race at its line: carried, they would ride on in it through
    // the splits and merges around it.
    return ajustes.heredar != 0 && tipoMeta(ventana.indice) == LLEGADA;
}

bool GCompSprint::seHereda() const
{
    // All must hold: a finish sprint not yet ended, a frame with a group and sections, and the
    // group past the lead-out phase's start but not yet at the checkpoint.
    return heredable() && !terminado && ventana.grupo && ventana.secciones &&
           ventana.posicionGrupo() >= ventana.inicioFase && !ventana.haLlegado();
}

bool GCompSprint::encabeza(const CGrupo& g) const
{
    // E.g. G's head at row 2 and the first sprint member in G at row 9 give 7, within the default
    // 10. With no member in G the result is false.
    int cabeza = SIN_ALTURA;
    for (const CCiclista* c : g.miembros)
        cabeza = std::min(cabeza, c->fila);
    int propia = SIN_ALTURA;
    for (const auto& m : miembros)
        if (m->ciclista && m->ciclista->grupo == &g)
            propia = std::min(propia, m->ciclista->fila);
    return propia != SIN_ALTURA && propia - cabeza <= ajustes.alturaBase;
}

std::unique_ptr<IComp> GCompSprint::crearMiembro(CCiclista* c)
{
    return std::make_unique<ICompSprint>(c, this);
}

GCompSprint::TTren* GCompSprint::trenDe(const ICompSprint* m)
{
    // A linear search over every train's members; a member is in at most one train, because
    // agregarSprinter and agregarLanzador skip duplicates.
    for (TTren& t : trenes)
        if (std::find(t.miembros.begin(), t.miembros.end(), m) != t.miembros.end())
            return &t;
    return nullptr;
}

GCompSprint::TTren* GCompSprint::trenDeClave(int clave)
{
    for (TTren& t : trenes)
        if (t.clave == clave)
            return &t;
    return nullptr;
}

void GCompSprint::sacar(const ICompSprint* m)
{
    TTren* t = trenDe(m);
    if (!t)
        return;
    // When the sprinter leaves, the new front member becomes sprinter before evaluar reorders the
    // lead-outs behind it.
    const bool eraSprinter = t->miembros.front() == m;
    t->miembros.erase(std::find(t->miembros.begin(), t->miembros.end(), m));
    if (t->miembros.empty()) {
        // Erases by the index derived from t; t is not used after this.
        trenes.erase(trenes.begin() + (t - trenes.data()));
        return;
    }
    if (eraSprinter)
        t->miembros.front()->hacerSprinter();
    evaluar(*t);
}

void GCompSprint::alQuitarMiembro(std::unique_ptr<IComp> m)
{
    // The removed member is destroyed when m goes out of scope, after sacar has dropped it from
    // its train.
    sacar(static_cast<const ICompSprint*>(m.get()));
}

void GCompSprint::evaluar(TTren& t)
{
    auto& v = t.miembros;
    if (v.size() >= 2) {
        // The weakest lead-out rides next to the sprinter, the strongest leads first; an excess drops the weakest.
        ordenarEstable(v.begin() + 1, v.end(),
            [](const ICompSprint* a, const ICompSprint* b) { return a->potencia < b->potencia; });
        // E.g. lead-outs with power 40, 55 and 70 and a limit of 2: sorting puts 40 at index 1,
        // and only that rider is dropped and marked ACABADO.
        while (v.size() >= 2 && static_cast<int>(v.size()) - 1 > ventana.numLanzadores) {
            v[1]->estado = ICompSprint::ACABADO;
            v.erase(v.begin() + 1);
        }
    }
    // Once launched, the sprint sets the states: a train that changes keeps them.
    if (lanzado || v.empty())
        return;
    if (v.size() == 1) {
        v.front()->estado = ICompSprint::LIDER;
        return;
    }
    const int n = static_cast<int>(v.size());
    // Each rider follows the next one in the vector, so the sprinter at index 0 rides last and the
    // final lead-out leads.
    for (int i = 0; i + 1 < n; ++i) {
        v[static_cast<size_t>(i)]->estado = ICompSprint::SIGUIENDO;
        v[static_cast<size_t>(i)]->seguido = v[static_cast<size_t>(i) + 1]->ciclista;
    }
    // n is at least 2 here, so numLanzadores is at least 1 and the division below is defined.
    t.numLanzadores = std::min(t.numLanzadores + 1, n - 1);
    const int paso = (ventana.inicioSprint - ventana.inicioFase) / t.numLanzadores;
    ICompSprint* lider = v.back();
    lider->estado = ICompSprint::LIDER;
    // E.g. a phase from 1000 to 1600 with 3 counted lead-outs in a train of 4: paso is 200, and
    // the leader's lead ends at 1000 + (3 - 4 + 2) * 200 = 1200.
    lider->hasta = ventana.inicioFase + (t.numLanzadores - n + 2) * paso;
}

void GCompSprint::agregarSprinter(ICompSprint* m, int clave)
{
    TTren* t = trenDeClave(clave);
    // A team told again of a carried sprint once its train is launched keeps the sprinter it launched.
    if (t && lanzado && heredado) {
        agregarLanzador(m, clave);
        return;
    }
    m->hacerSprinter();
    if (!t) {
        trenes.push_back(TTren{clave, 0, {m}});
        evaluar(trenes.back());
        return;
    }
    auto& v = t->miembros;
    // m is removed first so that it is never held twice. The old front becomes a lead-out, and m
    // takes index 0.
    v.erase(std::remove(v.begin(), v.end(), m), v.end());
    if (!v.empty())
        v.front()->hacerLanzador();
    v.insert(v.begin(), m);
    evaluar(*t);
}

void GCompSprint::agregarLanzador(ICompSprint* m, int clave)
{
    TTren* t = trenDeClave(clave);
    // A team with no train yet makes m its sprinter, so a train never starts without one.
    if (!t) {
        m->hacerSprinter();
        trenes.push_back(TTren{clave, 0, {m}});
        evaluar(trenes.back());
        return;
    }
    // A member already in the train is left as it is.
    if (std::find(t->miembros.begin(), t->miembros.end(), m) != t->miembros.end())
        return;
    m->hacerLanzador();
    t->miembros.push_back(m);
    evaluar(*t);
}

void GCompSprint::quitarDeTren(ICompSprint* m, int /*clave*/)
{
    // m keeps ACABADO, because evaluar sets states only for members still in a train.
    m->estado = ICompSprint::ACABADO;
    sacar(m);
}

int GCompSprint::getAlturaObjetivo(const ICompSprint* m)
{
    for (const TTren& t : trenes)
        if (!t.miembros.empty() && t.miembros.back() == m) {
            const int n = static_cast<int>(t.miembros.size());
            const int r = aleatorioIA().siguiente() % ALEATORIO_ALTURA;
            return std::max(0, altura - (FILAS_POR_CICLISTA * n + FILAS_MARGEN_TREN) + r);
        }
    return ajustes.alturaBase;
}

float GCompSprint::getFactorRitmo() const
{
    if (!grupo)
        return -1.0f;
    // At full factor from the sprint's start, then 1 once the checkpoint is reached.
    if (ventana.haComenzadoSprint())
        return ventana.haLlegado() ? 1.0f : factorMaximo;
    const int ventanaFase = ventana.inicioSprint - ventana.inicioFase;
    // An empty or reversed phase skips the ramp, which also avoids dividing by zero.
    if (ventanaFase <= 0)
        return factorMaximo;
    // Before the lead-out phase the group keeps its own pace rather than slowing down.
    const float f = std::clamp(
        static_cast<float>(puntoRecorrido(*grupo) - ventana.inicioFase) / static_cast<float>(ventanaFase), 0.0f, 1.0f);
    // E.g. factor 1.3, phase 1000..1600 and the group at 1300 give f = 0.5 and a pace of 1.15.
    return 1.0f + (factorMaximo - 1.0f) * f;
}

void GCompSprint::lanzar()
{
    if (CMensajeria* m = mensajeria())
        m->publicar(SPRINT_BEGIN_SPRINT, grupo, TArgMensaje::meta(ventana.indice));
    ranking.clear();
    for (size_t i = 0; i < trenes.size(); ++i) {
        const ICompSprint* s = trenes[i].miembros.front();
        const int fuerza = s->ciclista ? s->ciclista->getEstadoFisico().r4 : 0;
        // E.g. an r4 of 70 with 2 counted lead-outs and a bonus of 5 scores 80.
        ranking.emplace_back(static_cast<int>(i), fuerza + trenes[i].numLanzadores * ajustes.bonusPorLanzador);
    }
    // A stable sort keeps trains with equal scores in train order.
    ordenarEstable(ranking.begin(), ranking.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    auto sprinter = [this](size_t rango) { return trenes[static_cast<size_t>(ranking[rango].first)].miembros.front(); };
    if (!ranking.empty()) {
        ICompSprint* primero = sprinter(0);
        primero->estado = ICompSprint::SPRINTANDO;
        primero->seguido = nullptr;
        primero->filaSprint = 0;
        // The first rider starts 2 or 3 rows back from row 0; each rider then adds one row plus
        // one per ten points of score gap. E.g. scores 80 then 62 give 2 + 18 / 10 + 1 = 4 (or 5).
        int d = aleatorioIA().siguiente() % 2 + 2;
        for (size_t i = 1; i < ranking.size(); ++i) {
            ICompSprint* s = sprinter(i);
            // Ranks from sp_max_sprinters down are out; with the default 3, only ranks 0 to 2
            // sprint.
            if (static_cast<int>(i) >= ajustes.maxSprinters) {
                s->estado = ICompSprint::ACABADO;
                continue;
            }
            d += (ranking[i - 1].second - ranking[i].second) / DIVISOR_DIFERENCIA + 1;
            s->estado = ICompSprint::SPRINTANDO;
            s->filaSprint = d;
            s->seguido = sprinter(i - 1)->ciclista;
        }
    }
    // At the launch every lead-out is done, whatever evaluar had set.
    for (TTren& t : trenes)
        for (size_t i = 1; i < t.miembros.size(); ++i)
            t.miembros[i]->estado = ICompSprint::ACABADO;
    // Set last; each later call skips the launch because of it.
    lanzado = 1;
}

void GCompSprint::actualizarSprint()
{
    // Every sprinter calls this each tick. lanzado and terminado make the launch and the end
    // happen once, and ultimoCalculo limits the row scan to once per tick.
    if (ventana.haComenzadoSprint() && !lanzado) {
        lanzar();
        return;
    }
    if (ventana.haLlegado() && !terminado) {
        for (auto& m : miembros)
            m->estado = ICompSprint::ACABADO;
        terminado = 1;
        return;
    }
    const int tick = tickComportamientos();
    if (ultimoCalculo == tick)
        return;
    // Becomes the first row of a group rider whose behaviour is not a sprint, or sp_altura_base
    // when every rider sprints.
    altura = SIN_ALTURA;
    if (grupo)
        for (const CCiclista* c : grupo->miembros) {
            const IComp* comp = c->cerebro.getComportamiento();
            if (!(comp && comp->comportamiento && comp->comportamiento->tipo == CP_SPRINT))
                altura = std::min(altura, c->fila);
        }
    if (altura == SIN_ALTURA)
        altura = ajustes.alturaBase;
    ultimoCalculo = tick;
}

void GCompSprint::volcar(std::string& texto) const
{
    anadirFormato(texto, "GCompSprint: N_GS %d SPR %d END %d\n", static_cast<int>(trenes.size()), lanzado, terminado);
}

ICompSprint::ICompSprint(CCiclista* c, GComp* g) : IComp(c, g)
{
    const CInitFile* f = ficheroComportamientos();
    static std::uint64_t leido = 0;
    if (ajustesPorLeer(f, leido)) {
        leerAjuste(f, CLAVE_ESFUERZO_BASE, ajustes.esfuerzoBase);
        leerAjuste(f, CLAVE_ESFUERZO_LIDER, ajustes.esfuerzoLider);
        leerAjuste(f, CLAVE_ESFUERZO_SPRINT, ajustes.esfuerzoSprint);
        leerAjuste(f, CLAVE_ESFUERZO_ACABADO, ajustes.esfuerzoAcabado);
        leerAjuste(f, CLAVE_PRIORIDAD_NORMAL, ajustes.prioridadNormal);
        leerAjuste(f, CLAVE_PRIORIDAD_LIDER, ajustes.prioridadLider);
        leerAjuste(f, CLAVE_PRIORIDAD_SPRINT, ajustes.prioridadSprint);
    }
    // The r4 rating taken at creation; evaluar sorts lead-outs by it and getEsfuerzo scales the
    // sprint effort by it.
    potencia = c ? static_cast<float>(c->getEstadoFisico().r4) : 0.0f;
}

GCompSprint& ICompSprint::sprint() const
{
    return static_cast<GCompSprint&>(*comportamiento);
}

int ICompSprint::clave() const
{
    return ciclista && ciclista->equipo ? ciclista->equipo->indice : -1;
}

int ICompSprint::pedirSprinter(int k)
{
    // Only a member without a role joins, under the key k from the caller.
    if (rol == R_NINGUNO && comportamiento)
        sprint().agregarSprinter(this, k);
    return rol;
}

int ICompSprint::pedirLanzador(int k)
{
    if (rol == R_NINGUNO && comportamiento)
        sprint().agregarLanzador(this, k);
    return rol;
}

bool ICompSprint::agotado() const
{
    // Reached only from actualizar, after ciclista is checked.
    const CEstadoFisico& f = ciclista->getEstadoFisico();
    return f.energia - f.ajustes().energiaMinima <= ENERGIA_LANZADOR;
}

float ICompSprint::getEsfuerzo(bool /*empinado*/) const
{
    switch (estado) {
    case NULO:
    case SIGUIENDO:
        return ajustes.esfuerzoBase;
    case LIDER:
        return ajustes.esfuerzoLider;
    case SPRINTANDO:
        // E.g. 0.02 per point and a potencia of 70 give 1.4.
        return ajustes.esfuerzoSprint * potencia;
    case ACABADO:
        return ajustes.esfuerzoAcabado;
    default:
        return 1.0f;
    }
}

const OrdenFisica* ICompSprint::actualizar()
{
    if (!ciclista || !comportamiento)
        return nullptr;
    GCompSprint& g = sprint();
    // Lead-outs first check whether to leave, which sets ACABADO before the state switch below.
    if (rol == SPRINTER) {
        g.actualizarSprint();
    } else if (rol == LANZADOR) {
        if (agotado()) {
            g.quitarDeTren(this, clave());
        } else if (estado == LIDER) {
            const int p = puntoRecorrido(*ciclista);
            // A leading lead-out leaves once past hasta, or once within DISTANCIA_FINAL_LANZADOR
            // of the frame's distance.
            if (p > hasta || p + DISTANCIA_FINAL_LANZADOR > g.ventana.distancia)
                g.quitarDeTren(this, clave());
        }
    }
    const int fila = ciclista->fila;
    const int carril = ciclista->carril;
    switch (estado) {
    case NULO:
        return nullptr;
    case LIDER: {
        const int r = g.getAlturaObjetivo(this);
        // At target row 0 and already on row 0, the leader simply moves ahead. Otherwise it makes
        // for lane CARRIL_CENTRAL at its row, with the leader's priority within FILAS_LIDER_CERCA
        // rows of it.
        if (r == 0 && fila == 0)
            return proponer(TipoMovimiento::ADELANTAR, ajustes.prioridadLider);
        return proponer(TipoMovimiento::SEGUIR_A,
            fila <= r + FILAS_LIDER_CERCA ? ajustes.prioridadLider : ajustes.prioridadNormal, CARRIL_CENTRAL, r, 2);
    }
    case SIGUIENDO: {
        const CCiclista* x = enElGrupo(seguido, ciclista);
        if (!x)
            return nullptr;
        const int dx = carril - x->carril;
        const int dy = fila - (x->fila + FILAS_DETRAS);
        // Aims FILAS_ESTELA rows behind the next rider. A squared distance under CERCA_ESTELA from
        // the point FILAS_DETRAS behind counts as on the wheel and raises the priority; e.g. dx 1
        // and dy 1 give 2.
        return proponer(TipoMovimiento::SEGUIR_A,
            dx * dx + dy * dy >= CERCA_ESTELA ? ajustes.prioridadNormal : ajustes.prioridadLider, x->carril,
            x->fila + FILAS_ESTELA, 1);
    }
    case SPRINTANDO: {
        if (fila == 0)
            return proponer(TipoMovimiento::ADELANTAR, ajustes.prioridadSprint);
        const CCiclista* x = enElGrupo(seguido, ciclista);
        // Behind its sprint row but not past the rider it follows, it moves forward or outward,
        // away from lane CARRIL_CENTRAL.
        if (fila > filaSprint && x && fila <= x->fila) {
            if (carril > CARRIL_CENTRAL)
                return proponer(
                    TipoMovimiento::MOVER_LISTA, ajustes.prioridadNormal, ADELANTE, ADELANTE_DERECHA, DERECHA);
            if (carril < CARRIL_CENTRAL)
                return proponer(
                    TipoMovimiento::MOVER_LISTA, ajustes.prioridadNormal, ADELANTE, ADELANTE_IZQUIERDA, IZQUIERDA);
            return proponer(
                TipoMovimiento::MOVER_LISTA, ajustes.prioridadNormal, ADELANTE, ADELANTE_IZQUIERDA, ADELANTE_DERECHA);
        }
        // Behind its row with no such rider, it moves forward toward lane CARRIL_CENTRAL at sprint
        // priority.
        if (fila > filaSprint) {
            if (carril < CARRIL_CENTRAL)
                return proponer(
                    TipoMovimiento::MOVER_LISTA, ajustes.prioridadSprint, ADELANTE_DERECHA, ADELANTE, DERECHA);
            if (carril > CARRIL_CENTRAL)
                return proponer(
                    TipoMovimiento::MOVER_LISTA, ajustes.prioridadSprint, ADELANTE_IZQUIERDA, ADELANTE, IZQUIERDA);
            return proponer(
                TipoMovimiento::MOVER_LISTA, ajustes.prioridadSprint, ADELANTE, ADELANTE_IZQUIERDA, ADELANTE_DERECHA);
        }
        // On or ahead of its row, it only drifts to lane CARRIL_CENTRAL; once there, it gives no
        // order.
        if (carril > CARRIL_CENTRAL)
            return proponer(TipoMovimiento::MOVER, ajustes.prioridadNormal, IZQUIERDA);
        if (carril < CARRIL_CENTRAL)
            return proponer(TipoMovimiento::MOVER, ajustes.prioridadNormal, DERECHA);
        return nullptr;
    }
    case ACABADO:
        // A finished rider moves back with the leader's priority.
        return proponer(TipoMovimiento::MOVER_HACIA, ajustes.prioridadLider, ATRAS);
    default:
        reportarError(ERROR_ESTADO);
        return nullptr;
    }
}

void ICompSprint::volcar(std::string& texto) const
{
    // A role or state out of range prints ? rather than indexing past the name tables.
    anadirFormato(texto, "ICompSprint R %s S %s FOLLOWS %d T_UNTIL %d ROW %d\n",
        rol >= R_NINGUNO && rol <= SPRINTER ? kNombresRol[rol] : "?",
        estado >= NULO && estado <= ACABADO ? kNombresEstado[estado] : "?", seguido ? seguido->numero : -1, hasta,
        filaSprint);
}
