#include "race_ai/decisions/accion.h"

#include <algorithm>

#include "core/formato.h"
#include "core/informe_error.h"
#include "race_ai/riders/ciclista.h"
#include "race_ai/spine/estado_carrera.h"
#include "race_ai/road/grupo.h"
#include "race_ai/decisions/listas_acciones.h"

bool PIZARRA::contiene(int idAccion) const
{
    return std::any_of(miembros.begin(), miembros.end(), [&](const CAccionColectiva* m) { return m->id == idAccion; });
}

void PIZARRA::toString(std::string& texto) const
{
    anadirFormato(
        texto, "BOARD: GRP %d N_MBS %d MADE %d START %d", grupo, static_cast<int>(miembros.size()), creado, comienzo);
    if (tipo == PIZARRA_ATAQUE)
        anadirFormato(texto, " WAIT %d", espera);
    texto += '\n';
}

PIZARRA* CListasAcciones::buscar(int tipo, int grupo)
{
    for (auto& p : lista(tipo))
        if (p->grupo == grupo)
            return p.get();
    return nullptr;
}

PIZARRA* CListasAcciones::buscarOCrear(int tipo, int grupo, int tick)
{
    if (PIZARRA* p = buscar(tipo, grupo))
        return p;
    auto p = std::make_unique<PIZARRA>();
    p->id = siguienteId_++;
    p->tipo = tipo;
    p->grupo = grupo;
    p->creado = tick;
    lista(tipo).push_back(std::move(p));
    return lista(tipo).back().get();
}

PIZARRA* CListasAcciones::porId(int id)
{
    for (auto* l : {&ataques_, &retrasos_})
        for (auto& p : *l)
            if (p->id == id)
                return p.get();
    return nullptr;
}

void CListasAcciones::destruir(int id)
{
    for (auto* l : {&ataques_, &retrasos_})
        std::erase_if(*l, [&](const std::unique_ptr<PIZARRA>& p) { return p->id == id; });
}

void CListasAcciones::cambiarGrupo(int desde, int hacia)
{
    for (auto* l : {&ataques_, &retrasos_})
        for (auto& p : *l)
            if (p->grupo == desde)
                p->grupo = hacia;
}

namespace {
CListasAcciones* listas()
{
    const CEstadoCarrera* e = CEstadoCarrera::getInstanciaActual();
    return e ? e->getListas() : nullptr;
}
} // namespace

CAccionColectiva::CAccionColectiva(CCiclista* c, int tipoPizarra) : CAccion(c), tipoPizarra_(tipoPizarra)
{
    busEventosIA().suscribirTipo(this, FUS_GRUPOS);
    busEventosIA().suscribirTipo(this, SEP_GRUPO);
}

CAccionColectiva::~CAccionColectiva()
{
    dejarPizarra();
    // Its only subscriptions, made last of their lists' (the riders' reactions subscribed at the start).
    busEventosIA().desuscribirUltima(this, FUS_GRUPOS);
    busEventosIA().desuscribirUltima(this, SEP_GRUPO);
}

int CAccionColectiva::tickActual()
{
    const CEstadoCarrera* e = CEstadoCarrera::getInstanciaActual();
    return e ? e->getTick() : 0;
}

PIZARRA* CAccionColectiva::getPizarra() const
{
    CListasAcciones* l = pizarra_ ? listas() : nullptr;
    return l ? l->porId(pizarra_) : nullptr;
}

void CAccionColectiva::unirse()
{
    CListasAcciones* l = listas();
    if (!l || !ciclista || !ciclista->grupo)
        return;
    PIZARRA* p = l->buscarOCrear(tipoPizarra_, ciclista->grupo->id, tickActual());
    if (!p->contiene(id))
        p->miembros.push_back(this);
    pizarra_ = p->id;
    if (p->haComenzado())
        entrarEnMovimiento();
    else if (todosUnidos(*p))
        comenzar();
}

bool CAccionColectiva::todosUnidos(const PIZARRA& p) const
{
    // A busy rider (its reactions hold it) takes no part in a collective move: it is not waited for.
    for (const CCiclista* c : ciclista->grupo->miembros) {
        if (c->cerebro.getReacciones().activa)
            continue;
        const bool unido = std::any_of(
            p.miembros.begin(), p.miembros.end(), [&](const CAccionColectiva* m) { return m->ciclista == c; });
        if (!unido)
            return false;
    }
    return true;
}

void CAccionColectiva::comenzar()
{
    PIZARRA* p = getPizarra();
    if (!p || p->haComenzado())
        return;
    p->comienzo = tickActual();
    alComenzar(*p);
    // A member's move may send another member away from the blackboard: walk a copy, and only those still on it.
    const int idPizarra = p->id;
    const VectorIA<CAccionColectiva*> miembros = p->miembros;
    for (CAccionColectiva* m : miembros) {
        PIZARRA* actual = listas()->porId(idPizarra);
        if (actual && std::find(actual->miembros.begin(), actual->miembros.end(), m) != actual->miembros.end())
            m->entrarEnMovimiento();
    }
    alComenzado();
}

void CAccionColectiva::procesarEvento(const PEventoIA& evento)
{
    if (evento->tipo == FUS_GRUPOS) {
        const auto& f = static_cast<const CEventoFusion&>(*evento);
        // The absorbed group's blackboards go on in the group that stays.
        if (CListasAcciones* l = listas(); l && f.queda && f.absorbido)
            l->cambiarGrupo(f.absorbido->id, f.queda->id);
        alFusionar(f);
    } else if (evento->tipo == SEP_GRUPO) {
        alSeparar(static_cast<const CEventoSeparacion&>(*evento));
    } else {
        reportarError(errorEvento());
    }
}

void CAccionColectiva::dejarPizarra()
{
    CListasAcciones* l = pizarra_ ? listas() : nullptr;
    PIZARRA* p = l ? l->porId(pizarra_) : nullptr;
    pizarra_ = 0;
    if (!p)
        return;
    // At most once on it: a split ends a whole climb's drop-backs one after another, each the board's first, and
    // one block move of the rest is cheaper than comparing each of them on the way.
    if (const auto it = std::find(p->miembros.begin(), p->miembros.end(), this); it != p->miembros.end())
        p->miembros.erase(it);
    if (p->miembros.empty())
        l->destruir(p->id);
}
