/*
 * Answers the rule-level questions and requests of actions, orders and reactions by going through
 * the current race state to the rider's brain behaviour, the group manager and the competition
 * manager. Each helper that needs the race yields a neutral result (null, 0, false, or no effect)
 * when no race is current. Operations meant for one kind of behaviour cast the rider's current
 * individual behaviour and do nothing when it is another kind, so callers need not check first.
 * Moves between behaviours go through ponerEnComportamiento and then the competition manager's
 * asignar.
 */
#include "race_ai/decisions/maniobras.h"

#include "race_ai/riders/ciclista.h"
#include "race_ai/formations/comp_manager.h"
#include "race_ai/spine/estado_carrera.h"
#include "race_ai/formations/gcomp.h"
#include "race_ai/formations/gcomp_ataque.h"
#include "race_ai/formations/gcomp_retirarse.h"
#include "race_ai/formations/gcomp_seguir.h"
#include "race_ai/formations/gcomp_sprint.h"
#include "race_ai/formations/icomp_ataque.h"
#include "race_ai/formations/icomp_escapado.h"
#include "race_ai/formations/icomp_peloton.h"
#include "race_ai/road/group_manager.h"
#include "race_ai/road/grupo.h"
#include "race_ai/formations/icomp.h"
#include "race_ai/referee/marco_sprint.h"
#include "race_ai/referee/vigilante_etapa.h"

namespace {
// Targets below this are refused by fijarEsfuerzoObjetivo, which then keeps the old target.
constexpr float ESFUERZO_OBJETIVO_MINIMO = 40.0f;
constexpr int MIEMBROS_PELOTON_SPRINT = 20; // a group without a formation sprints as a peloton from this size

// Null when no race is current; the helpers below test it before each use.
CEstadoCarrera* estado()
{
    return CEstadoCarrera::getInstanciaActual();
}

// Null for a null rider or for one whose brain holds no behaviour.
const IComp* icomp(const CCiclista* c)
{
    return c ? c->cerebro.getComportamiento() : nullptr;
}
} // namespace

const CInitFile* ficheroCarrera()
{
    return estado() ? estado()->getFichero() : nullptr;
}

int tickCarrera()
{
    return estado() ? estado()->getTick() : 0;
}

CMensajeria* mensajeriaCarrera()
{
    return estado() ? estado()->getMensajeria() : nullptr;
}

void fijarEsfuerzoObjetivo(CCiclista* c, float esfuerzo)
{
    CEstadoFisico& f = c->getEstadoFisico();
    // An out-of-range request is dropped without notice: with a ceiling of 90, asking for 95 or
    // for 30 leaves the current target as it was.
    if (esfuerzo >= ESFUERZO_OBJETIVO_MINIMO && esfuerzo <= f.esfuerzoMaximo)
        f.setEsfuerzoObjetivo(esfuerzo);
}

bool grupoFusionando(const CGrupo* g)
{
    // Without a group or a race no descriptor is looked up, and a group the manager has no
    // descriptor for counts as not merging.
    const DescriptorGrupo* d = g && estado() ? estado()->getGroupManager().getDescriptor(g) : nullptr;
    return d && d->estado == EstadoDescriptor::FUSI;
}

CGrupo* grupoPorId(int id)
{
    if (!estado())
        return nullptr;
    const CGroupManager& gm = estado()->getGroupManager();
    // Linear search by id over the manager's groups, skipping null slots.
    for (int i = 0; i < gm.numGrupos(); ++i)
        if (CGrupo* g = gm.getGrupo(i); g && g->id == id)
            return g;
    return nullptr;
}

int tipoComportamiento(const CCiclista* c)
{
    const IComp* i = icomp(c);
    // A rider whose individual behaviour belongs to no group behaviour reports CP_NULO.
    return i && i->comportamiento ? i->comportamiento->tipo : CP_NULO;
}

int estadoIndividual(const CCiclista* c)
{
    const IComp* i = icomp(c);
    return i ? i->estado : 0;
}

GComp* ponerEnComportamiento(CCiclista* c, int tipo, int fila, const CMarcoSprint* marco)
{
    if (!estado() || !c->grupo)
        return nullptr;
    // A sprint frame takes precedence: when marco is given, fila is not used.
    const TParametroComportamiento parametro = marco ? TParametroComportamiento(marco) : TParametroComportamiento(fila);
    return estado()->getCompManager().asignar(c, tipo, parametro);
}

GComp* comportamientoDeGrupo(const CGrupo* g, int tipo)
{
    if (!estado() || !g)
        return nullptr;
    // The first match in the manager's order wins when the group has two behaviours of one kind.
    for (const auto& b : estado()->getCompManager().comportamientosDeGrupo(*g))
        if (b->tipo == tipo)
            return b.get();
    return nullptr;
}

GComp* pelotonOEscapadosDeGrupo(const CGrupo* g)
{
    if (!estado() || !g)
        return nullptr;
    for (const auto& b : estado()->getCompManager().comportamientosDeGrupo(*g))
        if (b->tipo == CP_PELOTON || b->tipo == CP_ESCAPADOS)
            return b.get();
    return nullptr;
}

void volverAPeloton(CCiclista* c)
{
    // Only PELOTON is looked for; ESCAPADOS is asked for whether or not the group already has one.
    ponerEnComportamiento(c, comportamientoDeGrupo(c->grupo, CP_PELOTON) ? CP_PELOTON : CP_ESCAPADOS);
}

void volverAPrimero(CCiclista* c)
{
    const GComp* g = pelotonOEscapadosDeGrupo(c->grupo);
    ponerEnComportamiento(c, g ? g->tipo : CP_ESCAPADOS);
}

void volverAPrimeroPorTamanio(CCiclista* c)
{
    const GComp* g = pelotonOEscapadosDeGrupo(c->grupo);
    // Example of the size rule: a group of 19 without either behaviour gets ESCAPADOS, a group of
    // 20 gets PELOTON; a rider without a group is left alone.
    if (g)
        ponerEnComportamiento(c, g->tipo);
    else if (c->grupo)
        ponerEnComportamiento(c, c->grupo->numMiembros() < MIEMBROS_PELOTON_SPRINT ? CP_ESCAPADOS : CP_PELOTON);
}

int distanciaCuadrada(const CCiclista* a, const CCiclista* b)
{
    // The sum of squares has no square root taken: riders 3 columns and 4 rows apart give 25, so
    // callers must compare it with squared limits.
    const int dx = a->carril - b->carril;
    const int dy = a->fila - b->fila;
    return dx * dx + dy * dy;
}

bool ataqueListo(const CCiclista* c)
{
    return tipoComportamiento(c) == CP_ATACAR && estadoIndividual(c) == AT_FINALIZANDO;
}

CCiclista* liderDeAtaque(const CCiclista* c)
{
    const IComp* i = icomp(c);
    if (!i || !i->comportamiento || i->comportamiento->tipo != CP_ATACAR)
        return nullptr;
    // The attack behaviour's own leader is used when it is a GCompAtacar; the members are scanned
    // for AT_LIDER only otherwise.
    if (const auto* g = dynamic_cast<const GCompAtacar*>(i->comportamiento))
        return g->lider ? g->lider->ciclista : nullptr;
    for (const auto& m : i->comportamiento->miembros)
        if (m->estado == AT_LIDER)
            return m->ciclista;
    return nullptr;
}

bool todosRetrasados(const GComp* g)
{
    // States 0 and 1 mean still with the group; every member at 2 or above counts as behind. A
    // behaviour with no members yields true.
    constexpr int RE_ATRAS = 2; // ATRAS and ACABADO are behind the group
    if (!g)
        return false;
    for (const auto& m : g->miembros)
        if (m->estado < RE_ATRAS)
            return false;
    return true;
}

bool retiradaColocada(const CCiclista* c)
{
    // An individual retreat behaviour answers from its own colocado flag; only for other
    // behaviours does the column decide.
    if (const auto* r = dynamic_cast<const ICompRetirarse*>(icomp(c)))
        return r->colocado;
    // The abandoning rider is placed once it rides on an edge column.
    return tipoComportamiento(c) == CP_RETIRARSE && (c->carril == 0 || c->carril == REJILLA::COLUMNAS - 1);
}

namespace {
ICompPeloton* peloton(CCiclista* c)
{
    return dynamic_cast<ICompPeloton*>(c->cerebro.getComportamiento());
}

ICompEscapados* escapado(CCiclista* c)
{
    return dynamic_cast<ICompEscapados*>(c->cerebro.getComportamiento());
}
} // namespace

// Each operation checks the rider's state itself.
void colaborar(CCiclista* c)
{
    // PELOTON is tried before ESCAPADOS; a rider in neither is left as it is.
    if (ICompPeloton* p = peloton(c))
        p->pedirCabeza();
    else if (ICompEscapados* e = escapado(c))
        e->unirseAlRelevo();
}

void dejarDeColaborar(CCiclista* c)
{
    if (ICompPeloton* p = peloton(c))
        p->dejarCabeza();
    else if (ICompEscapados* e = escapado(c))
        e->irAlPaquete();
}

void adelantarEnPeloton(CCiclista* c)
{
    // Only PELOTON riders are affected; ESCAPADOS has no counterpart here.
    if (ICompPeloton* p = peloton(c))
        p->desplazarAtras();
}

void retrasarEnPeloton(CCiclista* c)
{
    if (ICompPeloton* p = peloton(c))
        p->desplazarAdelante();
}

void seguirEnCabeza(CCiclista* c)
{
    if (ICompPeloton* p = peloton(c))
        p->marcarDesde();
    else if (ICompEscapados* e = escapado(c))
        e->marcarDesde();
}

int puestoEnPeloton(const CCiclista* c)
{
    const auto* p = dynamic_cast<const ICompPeloton*>(c->cerebro.getComportamiento());
    // Taken from the individual behaviour's own index, so only a PELOTON rider has a place.
    return p ? p->indice : -1;
}

void seguirA(CCiclista* c, CCiclista* objetivo)
{
    if (auto* s = dynamic_cast<ICompSeguir*>(c->cerebro.getComportamiento()))
        s->setObjetivo(objetivo);
}

bool sprintAlcanzado(const CMarcoSprint& m)
{
    return m.haLlegado();
}

void pedirPapelSprint(CCiclista* c, bool sprinter)
{
    // Outside a SPRINT behaviour the request is dropped; the role key comes from the behaviour
    // itself.
    auto* s = dynamic_cast<ICompSprint*>(c->cerebro.getComportamiento());
    if (!s)
        return;
    if (sprinter)
        s->pedirSprinter(s->clave());
    else
        s->pedirLanzador(s->clave());
}
void retirarDeCarrera(CCiclista* c)
{
    // Not at once: the rider's group is in the middle of its step; the stage watcher takes it out when it is free.
    if (CVigilanteEtapa* v = estado() ? estado()->getVigilante() : nullptr)
        v->programarRetirada(c);
}
