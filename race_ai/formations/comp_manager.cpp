/*
 * Keeps, per group number, the list of group behaviours alive in that group, and moves riders
 * between them. asignar and cambiarOMantener both end in unirA, and a behaviour left with no
 * members is deleted from its list. Bus events arrive in procesarEvento, which inserts a list on
 * creation and split, erases one on removal and after a merge, and re-deals riders. Each split or
 * merge holds a Reparto for its whole deal, so emptied slots are compacted once at its end;
 * sprintHeredado_ is set only during a merge.
 */
#include "race_ai/formations/comp_manager.h"

#include <algorithm>

#include "core/formato.h"
#include "core/informe_error.h"
#include "race_ai/riders/ciclista.h"
#include "race_ai/spine/estado_carrera.h"
#include "race_ai/spine/evento_ia.h"
#include "race_ai/road/grupo.h"
#include "race_ai/formations/gcomp_sprint.h"

namespace {
constexpr const char* ERROR_EVENTO = "COMP MANAGER: EVENTO DESCONOCIDO";
constexpr const char* ERROR_SEPARACION = "COMP MANAGER: TIPO DE SEPARACION DESCONOCIDO";
constexpr const char* ERROR_FUSION = "COMP MANAGER: TIPO DE FUSION DESCONOCIDO";

// Handed out for group numbers outside the table, so callers always get a reference.
const CCompManager::ListaComportamientos& listaVacia()
{
    static const CCompManager::ListaComportamientos vacia;
    return vacia;
}

// Each step tolerates null: no rider, no brain behaviour or no group behaviour yields null,
// CP_NULO or false.
IComp* icompDe(const CCiclista* c)
{
    return c ? c->cerebro.getComportamiento() : nullptr;
}

GComp* gcompDe(const CCiclista* c)
{
    const IComp* i = icompDe(c);
    return i ? i->comportamiento : nullptr;
}

int tipoDe(const CCiclista* c)
{
    const GComp* g = gcompDe(c);
    return g ? g->tipo : CP_NULO;
}

// True only when the rider's group behaviour is bound to that very group object, compared by
// address.
bool perteneceA(const CCiclista* c, const CGrupo& g)
{
    const GComp* comp = gcompDe(c);
    return comp && comp->grupo == &g;
}
} // namespace

// With a null state the manager still listens, but the group manager is never told about it.
CCompManager::CCompManager(CEstadoCarrera* estado) : estado_(estado)
{
    CBusEventosIA& bus = busEventosIA();
    bus.suscribirTipo(this, ELIMINACION_GRUPO);
    bus.suscribirTipo(this, CREACION_GRUPOS);
    bus.suscribirTipo(this, SEP_GRUPO);
    bus.suscribirTipo(this, FUS_GRUPOS);
    if (estado_)
        estado_->getGroupManager().setComportamientos(this);
}

CCompManager::~CCompManager()
{
    busEventosIA().desuscribir(this);
}

int CCompManager::tipoPorDefecto(const CGrupo& g)
{
    // Sixteen riders or more get a peloton behaviour; fifteen or fewer, escapados.
    return g.numMiembros() >= MIN_CICLISTAS_PELOTON ? CP_PELOTON : CP_ESCAPADOS;
}

CCompManager::ListaComportamientos* CCompManager::lista(int numero)
{
    // Any non-negative number is valid and grows the table, e.g. numero 5 on a table of 3 appends
    // lists 3, 4 and 5.
    if (numero < 0)
        return nullptr;
    // A group the table has not heard of yet (created before the manager listened) gets its list here.
    while (static_cast<int>(grupos_.size()) <= numero)
        grupos_.push_back(crearUnicoIA<ListaComportamientos>());
    return grupos_[static_cast<size_t>(numero)].get();
}

void CCompManager::insertarLista(int numero)
{
    // An out-of-range number inserts at the front or the end; lists from that index on move up one
    // place.
    const size_t i = static_cast<size_t>(std::clamp(numero, 0, numGrupos()));
    grupos_.insert(grupos_.begin() + static_cast<std::ptrdiff_t>(i), crearUnicoIA<ListaComportamientos>());
}

// Riders still steered by a behaviour about to be deleted lose it.
void CCompManager::soltarMiembros(const ListaComportamientos& l)
{
    // A member is released only while the rider still points to it; a rider already moved
    // elsewhere keeps his behaviour.
    for (const auto& comp : l)
        for (const auto& m : comp->miembros)
            if (m && m->ciclista && icompDe(m->ciclista) == m.get())
                m->ciclista->cerebro.setComportamiento(nullptr);
}

void CCompManager::borrarLista(int numero)
{
    // Riders are released before erasing destroys the behaviours, so none keeps a pointer into
    // one; later lists move down one place.
    if (numero < 0 || numero >= numGrupos())
        return;
    soltarMiembros(*grupos_[static_cast<size_t>(numero)]);
    grupos_.erase(grupos_.begin() + numero);
}

void CCompManager::vaciar()
{
    for (const auto& l : grupos_)
        soltarMiembros(*l);
    grupos_.clear();
}

void CCompManager::sacarDeSuComportamiento(CCiclista* c)
{
    IComp* viejo = icompDe(c);
    if (!viejo)
        return;
    c->cerebro.setComportamiento(nullptr);
    GComp* g = viejo->comportamiento;
    if (!g)
        return;
    // Under a Reparto the bunch's, the cut's and the drop-back's lists keep the gap.
    g->eliminarMiembro(
        viejo, repartiendo_ > 0 && (g->tipo == CP_PELOTON || g->tipo == CP_CORTE || g->tipo == CP_RETRASARSE));
    // An emptied behaviour is found in whichever list holds it and erased, destroying it, so g
    // must not be used after this.
    if (g->numMiembros() > 0)
        return;
    for (auto& l : grupos_) {
        auto it = std::find_if(l->begin(), l->end(), [g](const auto& p) { return p.get() == g; });
        if (it != l->end()) {
            l->erase(it);
            return;
        }
    }
}

void CCompManager::unirA(CCiclista* c, GComp* g)
{
    // Adding first matters: when g is the rider's current behaviour and he is its only member,
    // removing first would empty and delete g before agregarMiembro runs.
    IComp* nuevo = g->agregarMiembro(c);
    sacarDeSuComportamiento(c);
    c->cerebro.setComportamiento(nuevo);
}

GComp* CCompManager::asignar(CCiclista* c, int tipo, const TParametroComportamiento& parametro, bool forzarNuevo)
{
    if (!c || !c->grupo)
        return nullptr;
    ListaComportamientos* l = lista(c->grupo->numero);
    if (!l)
        return nullptr;
    GComp* elegido = nullptr;
    if (!forzarNuevo) {
        // The first behaviour of the kind in the group's list is reused; forzarNuevo always makes
        // another.
        auto it = std::find_if(l->begin(), l->end(), [tipo](const auto& p) { return p->tipo == tipo; });
        if (it != l->end())
            elegido = it->get();
    }
    if (!elegido) {
        // The id counter moves only when the factory succeeds, so a refused kind burns no id and
        // leaves the rider where he was.
        std::unique_ptr<GComp> nuevo = CFactoriaComportamientos::crear(tipo, siguienteId_, c->grupo, parametro);
        if (!nuevo)
            return nullptr;
        ++siguienteId_;
        elegido = nuevo.get();
        l->push_back(std::move(nuevo));
    }
    unirA(c, elegido);
    return elegido;
}

GComp* CCompManager::cambiarOMantener(CCiclista* c, int tipo, const TParametroComportamiento& parametro, GComp* actual)
{
    if (!c)
        return nullptr;
    // actual is kept only while bound to the rider's current group; keeping it still rejoins it,
    // giving the rider a new member.
    if (!actual || !c->grupo || actual->grupo != c->grupo)
        return asignar(c, tipo, parametro, false);
    unirA(c, actual);
    return actual;
}

void CCompManager::quitarCiclista(CCiclista* c)
{
    sacarDeSuComportamiento(c);
}

const VectorIA<GComp*>& CCompManager::buscarComportamientos(int tipo)
{
    // Rebuilt in the shared encontrados_ on each call, so a reference kept from an earlier search
    // changes under the caller.
    encontrados_.clear();
    for (const auto& l : grupos_)
        for (const auto& g : *l)
            if (g->tipo == tipo)
                encontrados_.push_back(g.get());
    return encontrados_;
}

const CCompManager::ListaComportamientos& CCompManager::comportamientosDeGrupo(const CGrupo& g) const
{
    // Looked up by the group's number, not by the group object.
    if (g.numero < 0 || g.numero >= numGrupos())
        return listaVacia();
    return *grupos_[static_cast<size_t>(g.numero)];
}

int CCompManager::getTipo(const CCiclista* c) const
{
    return tipoDe(c);
}

void CCompManager::volcar(std::string& texto) const
{
    anadirFormato(texto, "COMP MANAGER: TOTAL GROUPS %d\n", numGrupos());
    for (int i = 0; i < numGrupos(); ++i) {
        anadirFormato(texto, "GROUP %d:\n", i);
        for (const auto& g : *grupos_[static_cast<size_t>(i)])
            g->volcar(texto);
    }
}

int CCompManager::numComportamientos(const CGrupo& g) const
{
    return static_cast<int>(comportamientosDeGrupo(g).size());
}

float CCompManager::getRitmoPedido(const CGrupo& g, int i) const
{
    const ListaComportamientos& l = comportamientosDeGrupo(g);
    if (i < 0 || i >= static_cast<int>(l.size()))
        return -1.0f;
    return l[static_cast<size_t>(i)]->getFactorRitmo();
}

bool CCompManager::tieneComportamiento(const CGrupo& g, int tipo) const
{
    const ListaComportamientos& l = comportamientosDeGrupo(g);
    return std::any_of(l.begin(), l.end(), [tipo](const auto& p) { return p->tipo == tipo; });
}

void CCompManager::alIntercambiar(int numero)
{
    if (numero < 0)
        return;
    // Both lists must exist before the swap, e.g. numero 2 on a table of 2 first grows it to 4.
    lista(numero + 1); // a group the table has not heard of yet gets its list first
    std::swap(grupos_[static_cast<size_t>(numero)], grupos_[static_cast<size_t>(numero) + 1]);
}

void CCompManager::procesarEvento(const PEventoIA& evento)
{
    if (!evento)
        return;
    // Events whose payload or groups are missing are ignored; an unsubscribed kind is reported.
    switch (evento->tipo) {
    case CREACION_GRUPOS:
        if (const auto* e = dynamic_cast<const CEventoGrupo*>(evento.get()); e && e->grupo)
            insertarLista(e->grupo->numero);
        return;
    case SEP_GRUPO:
        if (const auto* e = dynamic_cast<const CEventoSeparacion*>(evento.get()); e && e->grupo && e->nuevo)
            alSeparar(e->tipoSeparacion, *e->grupo, *e->nuevo);
        return;
    case FUS_GRUPOS:
        if (const auto* e = dynamic_cast<const CEventoFusion*>(evento.get()); e && e->queda && e->absorbido)
            alFusionar(e->tipoFusion, *e->queda, *e->absorbido);
        return;
    case ELIMINACION_GRUPO:
        if (const auto* e = dynamic_cast<const CEventoGrupo*>(evento.get()); e && e->grupo)
            borrarLista(e->grupo->numero);
        return;
    default:
        reportarError(ERROR_EVENTO);
        return;
    }
}

CCompManager::Reparto::~Reparto()
{
    // Only the outermost Reparto compacts: nested ones just decrement, and at zero every behaviour
    // of every list closes its gaps.
    if (--cm_.repartiendo_ == 0)
        for (const auto& l : cm_.grupos_)
            for (const auto& g : *l)
                g->compactarMiembros();
}

void CCompManager::alSeparar(int tipo, CGrupo& a, CGrupo& b)
{
    // An unknown kind is reported before B even gets a list.
    if (tipo < SEP_CORTE || tipo > SEP_OTRO) {
        reportarError(ERROR_SEPARACION);
        return;
    }
    // B's list exists before dealing, so asignar for riders now in B finds a list at B's number.
    insertarLista(b.numero);
    const Reparto reparto(*this);
    // Riders are dealt from a copy: a behaviour may change its group's riders while it is dealt.
    VectorIA<CCiclista*> deA, deB;
    // A cut re-deals both sides, a drop-back only A, any other kind only B.
    if (tipo == SEP_CORTE || tipo == SEP_DESCOLGARSE)
        deA = a.miembros;
    if (tipo != SEP_DESCOLGARSE)
        deB = b.miembros;
    switch (tipo) {
    case SEP_CORTE: {
        const int defA = tipoPorDefecto(a);
        // Riders of A with propio keep their behaviour untouched; the rest take A's default, e.g.
        // a peloton for a 20-rider A.
        for (CCiclista* c : deA)
            if (!c->propio)
                asignar(c, defA);
        const int defB = tipoPorDefecto(b);
        for (CCiclista* c : deB)
            asignar(c, c->propio ? tipoDe(c) : defB);
        break;
    }
    case SEP_ATAQUE:
        for (CCiclista* c : deB)
            asignar(c, c->propio ? tipoDe(c) : CP_ESCAPADOS);
        break;
    case SEP_DESCOLGARSE: {
        ListaComportamientos* la = lista(a.numero);
        ListaComportamientos* lb = lista(b.numero);
        if (la && lb) {
            // A's whole list goes to B and A keeps the fresh empty one, so B's riders stay in
            // their behaviours, now bound to B, and only A's riders are dealt anew.
            std::swap(*la, *lb);
            for (auto& g : *lb)
                g->setGrupo(&b);
        }
        const int defA = tipoPorDefecto(a);
        for (CCiclista* c : deA)
            asignar(c, c->propio ? tipoDe(c) : defA);
        break;
    }
    default: // REBASAR, OTRO
        for (CCiclista* c : deB)
            asignar(c, tipoDe(c));
        break;
    }
}

GComp* CCompManager::heredarSprint(CGrupo& s, CGrupo& x)
{
    ListaComportamientos* ls = lista(s.numero);
    ListaComportamientos* lx = lista(x.numero);
    if (!ls || !lx)
        return nullptr;
    ListaComportamientos* origen = nullptr;
    GComp* elegido = nullptr;
    // S's list is searched first and only a strictly larger sprint replaces the choice, so on a
    // tie S's sprint wins.
    for (ListaComportamientos* l : {ls, lx})
        for (const auto& g : *l)
            if (g->tipo == CP_SPRINT && static_cast<const GCompSprint&>(*g).seHereda() &&
                (!elegido || g->numMiembros() > elegido->numMiembros())) {
                elegido = g.get();
                origen = l;
            }
    if (!elegido)
        return nullptr;
    auto& sprint = static_cast<GCompSprint&>(*elegido);
    // When the largest candidate fails encabeza for S, no sprint is taken over and nothing is
    // moved or marked.
    if (!sprint.encabeza(s))
        return nullptr;
    sprint.heredado = 1;
    // One from X moves into S's list and is rebound to S, so it survives X's list being deleted
    // after the merge.
    if (origen == ls)
        return elegido;
    auto it = std::find_if(lx->begin(), lx->end(), [elegido](const auto& p) { return p.get() == elegido; });
    std::unique_ptr<GComp> movido = std::move(*it);
    lx->erase(it);
    movido->setGrupo(&s);
    ls->push_back(std::move(movido));
    return elegido;
}

bool CCompManager::enSprintHeredado(const CCiclista* c) const
{
    // The guard keeps a rider without a behaviour from matching a null sprintHeredado_.
    return sprintHeredado_ && gcompDe(c) == sprintHeredado_;
}

void CCompManager::reasignarSprints(CGrupo& s, CGrupo& x, int tipoDefecto)
{
    sprintHeredado_ = heredarSprint(s, x);
    const VectorIA<CCiclista*> deS = s.miembros;
    for (CCiclista* c : deS)
        if (tipoDe(c) == CP_SPRINT && !enSprintHeredado(c))
            asignar(c, tipoDefecto);
}

void CCompManager::conectar(CGrupo& s, CGrupo& x)
{
    const int d = tipoPorDefecto(s);
    reasignarSprints(s, x, d);
    ListaComportamientos* lx = lista(x.numero);
    ListaComportamientos* ls = lista(s.numero);
    if (lx && ls && lx != ls) {
        auto it = std::find_if(
            lx->begin(), lx->end(), [](const auto& p) { return p->tipo == CP_ESCAPADOS || p->tipo == CP_PELOTON; });
        const bool grande = s.numMiembros() >= MIN_CICLISTAS_PELOTON;
        // The first escapados or peloton behaviour of X moves over only when its kind matches S's
        // size; S's riders in another behaviour of that kind then join it.
        if (it != lx->end() && (((*it)->tipo == CP_PELOTON) == grande)) {
            std::unique_ptr<GComp> movido = std::move(*it);
            lx->erase(it);
            movido->setGrupo(&s);
            GComp* g = movido.get();
            ls->push_back(std::move(movido));
            const VectorIA<CCiclista*> deS = s.miembros;
            for (CCiclista* c : deS) {
                const GComp* actual = gcompDe(c);
                if (actual && actual != g && actual->tipo == g->tipo)
                    unirA(c, g);
            }
        }
    }
    const VectorIA<CCiclista*> deS = s.miembros;
    for (CCiclista* c : deS) {
        // Propio riders keep their kind and are re-dealt only while still in a behaviour of X; the
        // rest go to the default unless already in it or in the inherited sprint.
        if (c->propio) {
            if (perteneceA(c, x))
                asignar(c, tipoDe(c));
        } else if (tipoDe(c) != d && !enSprintHeredado(c)) {
            asignar(c, d);
        }
    }
}

void CCompManager::alFusionar(int tipo, CGrupo& s, CGrupo& x)
{
    const Reparto reparto(*this);
    const int d = tipoPorDefecto(s);
    switch (tipo) {
    case FUS_CONECTAR:
        conectar(s, x);
        break;
    case FUS_ALCANZAR: {
        reasignarSprints(s, x, d);
        const VectorIA<CCiclista*> deS = s.miembros;
        for (CCiclista* c : deS) {
            if (c->propio) {
                if (perteneceA(c, x))
                    asignar(c, tipoDe(c));
            } else if ((perteneceA(c, x) || tipoDe(c) != d) && !enSprintHeredado(c)) {
                asignar(c, d);
            }
        }
        break;
    }
    case FUS_DOBLAR: {
        // The absorbed group's riders now stand in S.
        const VectorIA<CCiclista*> deS = s.miembros;
        // Every rider of S still in a behaviour of X, propio or not, is put into a time-trial
        // behaviour.
        for (CCiclista* c : deS)
            if (perteneceA(c, x))
                asignar(c, CP_CONTRARRELOJ);
        break;
    }
    case FUS_OTRO: {
        const VectorIA<CCiclista*> deS = s.miembros;
        for (CCiclista* c : deS) {
            if (!c->propio) {
                // A non-propio rider counts as placed only in a behaviour bound to S of S's
                // default kind.
                const GComp* g = gcompDe(c);
                if (!g || g->grupo != &s || g->tipo != d)
                    asignar(c, d);
            } else if (perteneceA(c, x)) {
                asignar(c, tipoDe(c));
            }
        }
        break;
    }
    // Returns before recogerRestos, so nothing is dealt and X's list is kept.
    default:
        reportarError(ERROR_FUSION);
        return;
    }
    // Leftovers are moved off X's behaviours first, since deleting X's list would leave them with
    // no behaviour at all.
    recogerRestos(s, x);
    borrarLista(x.numero);
    sprintHeredado_ = nullptr;
}

void CCompManager::recogerRestos(CGrupo& s, CGrupo& x)
{
    const VectorIA<CCiclista*> deS = s.miembros;
    const int d = tipoPorDefecto(s);
    for (CCiclista* c : deS)
        if (perteneceA(c, x))
            asignar(c, c->propio ? tipoDe(c) : d);
}
