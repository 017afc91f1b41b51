/*
 * Runs a breakaway's formation: a relay ring whose puller is `relevo[turno]`, each member's
 * `siguiente` pointing to the next, and a pack laid out in lines behind it. Members arrive in
 * `nuevos` and stay unplaced until colocar deals them into the ring or the pack; actualizar sends
 * them all back there and leaves no puller until colocar runs again. Removals and moves between
 * ring and pack keep `turno` on the same rider or hand the turn on through relevarLider.
 * getFactorRitmo derives the group's pace from the ring's speeds, unless seleccionarSubidaMeta has
 * set its best climber's pace near a summit finish. Every breakaway shares one static settings
 * struct.
 */
#include "race_ai/formations/gcomp_escapados.h"

#include <algorithm>

#include "core/formato.h"
#include "core/informe_error.h"
#include "race_ai/formations/icomp_escapado.h"
#include "race_ai/formations/tacticas.h"
#include "race_ai/riders/ciclista.h"
#include "race_ai/road/group_manager.h"
#include "race_ai/road/grupo.h"
#include "race_ai/spine/estado_carrera.h"
#include "race_ai/spine/evento_ia.h"
#include "race_ai/spine/orden_estable.h"
#include "race_ai/spine/tabla_recorrido.h"
#include "race_ai/teams/reglas_rol.h"

namespace {
constexpr float ESCAPADOS_PENDIENTE_LLANO = 2.0f; // percent: below it the move rides its flat pace

// The one settings instance; ajustesEscapados hands it out read-only.
TAjustesEscapados& ajustes()
{
    static TAjustesEscapados a;
    return a;
}
} // namespace

const TAjustesEscapados& ajustesEscapados()
{
    return ajustes();
}

GCompEscapados::GCompEscapados(int id, CGrupo* grupo) : GComp(id, CP_ESCAPADOS, grupo)
{
    const CInitFile* f = ficheroComportamientos();
    TAjustesEscapados& a = ajustes();
    // Every attack that gets away makes one: the keys are looked up once per tuning table.
    static std::uint64_t leido = 0;
    if (!ajustesPorLeer(f, leido))
        return;
    leerAjuste(f, "es_proporcion_cabeza", a.proporcionCabeza);
    leerAjuste(f, "es_estiramiento", a.estiramiento);
    leerAjuste(f, "es_frecuencia_recalculo", a.frecuenciaRecalculo);
    leerAjuste(f, "es_ritmo_llano", a.ritmoLlano);
    leerAjuste(f, "es_relevo_llano", a.relevoLlano);
    leerAjuste(f, "es_km_seleccion_meta", a.kmSeleccionMeta);
    leerAjuste(f, "es_margen_seleccion_meta", a.margenSeleccionMeta);
}

std::unique_ptr<IComp> GCompEscapados::crearMiembro(CCiclista* c)
{
    auto m = std::make_unique<ICompEscapados>(c, this);
    nuevos.push_back(m.get());
    return m;
}

ICompEscapados* GCompEscapados::getLider() const
{
    // Null while `turno` is -1, as it is after actualizar, or whenever it is out of range.
    return turno >= 0 && turno < static_cast<int>(relevo.size()) ? relevo[static_cast<size_t>(turno)] : nullptr;
}

void GCompEscapados::ordenarPorFila(VectorIA<ICompEscapados*>& v) const
{
    ordenarEstable(v.begin(), v.end(),
        [](const ICompEscapados* a, const ICompEscapados* b) { return a->ciclista->fila < b->ciclista->fila; });
}

void GCompEscapados::enlazar()
{
    // The last member links back to the first, and a ring of one links to itself; an empty ring
    // skips the loop, so there is no modulo by zero.
    for (size_t i = 0; i < relevo.size(); ++i)
        relevo[i]->siguiente = relevo[(i + 1) % relevo.size()];
}

void GCompEscapados::sacarDelRelevo(ICompEscapados* m)
{
    auto it = std::find(relevo.begin(), relevo.end(), m);
    if (it == relevo.end())
        return;
    const int i = static_cast<int>(it - relevo.begin());
    relevo.erase(it);
    m->siguiente = nullptr;
    // A removal ahead of the puller shifts his index: ring [A,B,C] with turno 2 (C), removing A
    // gives [B,C] and turno 1, still C.
    if (i < turno)
        --turno;
}

void GCompEscapados::relevarLider()
{
    const int n = static_cast<int>(relevo.size());
    if (n == 0) {
        if (paquete.empty()) {
            // Nobody is left to pull: no turn rather than a division by an empty ring.
            turno = -1;
            return;
        }
        // An empty ring is refilled with the pack's last member, who becomes the puller.
        relevo.push_back(paquete.back());
        paquete.pop_back();
        turno = 0;
    } else {
        // `turno` still holds the removed puller's index; stepping back one with wraparound picks
        // the member before him: [A,B,C,D] losing A at 0 gives [B,C,D] and turno (0+2)%3 = 2, D.
        turno = (turno + n - 1) % n;
    }
    relevo[static_cast<size_t>(turno)]->tomarRelevo();
    enlazar();
}

void GCompEscapados::alQuitarMiembro(std::unique_ptr<IComp> i)
{
    auto* m = static_cast<ICompEscapados*>(i.get());
    // The state tells which list holds the member.
    switch (m->estado) {
    case ICompEscapados::NULO:
        std::erase(nuevos, m);
        break;
    case ICompEscapados::LIDER: {
        auto it = std::find(relevo.begin(), relevo.end(), m);
        if (it == relevo.end())
            break;
        // The puller's own index, so that relevarLider can step back from it.
        turno = static_cast<int>(it - relevo.begin());
        relevo.erase(it);
        relevarLider();
        break;
    }
    case ICompEscapados::RELEVANDO:
    case ICompEscapados::CAYENDO:
        sacarDelRelevo(m);
        enlazar();
        break;
    case ICompEscapados::PAQUETE:
        // The pack's indices have shifted, so its lines are laid out at once rather than when due.
        std::erase(paquete, m);
        disponerPaquete(true);
        break;
    default:
        reportarError(ERROR_ESTADO);
        break;
    }
}

void GCompEscapados::actualizar()
{
    // Ring and pack members are reset and queued as unplaced; the ring and pack end up empty and
    // no one pulls.
    for (auto* lista : {&relevo, &paquete})
        for (ICompEscapados* m : *lista) {
            m->reiniciar();
            nuevos.push_back(m);
        }
    relevo.clear();
    paquete.clear();
    turno = -1;
}

float GCompEscapados::getFactorRitmo() const
{
    if (ritmoSeleccion_ > 0.0f)
        return ritmoSeleccion_;
    if (relevo.empty())
        return -1.0f;
    // The puller's speed counts twice, hence the mean over size + 1: a puller at 40 and one other
    // rider at 38 give (40+40+38)/3 ≈ 39.3. Without a puller the ring's front member is the one
    // counted twice.
    const ICompEscapados* lider = getLider() ? getLider() : relevo.front();
    float suma = lider->ciclista->getEstadoFisico().velocidadPosible();
    for (const ICompEscapados* m : relevo)
        suma += m->ciclista->getEstadoFisico().velocidadPosible();
    const float ritmo = ritmoParaVelocidad(grupo, suma / static_cast<float>(relevo.size() + 1));
    const float factor = ritmoMovimientoLlano();
    // A negative pace, or no flat factor, passes through unscaled.
    return ritmo < 0.0f || factor <= 0.0f ? ritmo : ritmo * factor;
}

float GCompEscapados::ritmoMovimientoLlano() const
{
    // A real break works through at 42-45 km/h on the flat, above what each rider would offer alone; the bunch,
    // which keeps it on a gap schedule, rides faster behind it.
    const float factor = ajustes().ritmoLlano;
    CEstadoCarrera* e = CEstadoCarrera::getInstanciaActual();
    // A group numbered 0 has no lower-numbered group to scan for a controlling bunch.
    if (factor <= 0.0f || !e || !grupo || grupo->numMiembros() < 2 || !reglas_rol::carreteraLlana(e) ||
        !reglas_rol::grupoDeCabeza(e, *grupo) || grupo->numero < 1)
        return -1.0f;
    // The move of a bunch that controls the race, not a group ahead of a few stragglers.
    const int control = grupo->miembros.front()->getEstadoFisico().ajustes().ciclistasControl;
    CGroupManager& gm = e->getGroupManager();
    bool peloton = false;
    for (int i = 0; i < grupo->numero && !peloton; ++i)
        if (const CGrupo* g = gm.getGrupo(i); g && g->numMiembros() >= control && reglas_rol::hayPeloton(*g))
            peloton = true;
    if (!peloton)
        return -1.0f;
    const CTablaRecorrido* t = grupo->nav.tabla;
    // The road under the group must rise less than 2 percent.
    if (!t || !t->valido(grupo->POS.segmento) || t->tramo(grupo->POS.segmento).pendiente >= ESCAPADOS_PENDIENTE_LLANO)
        return -1.0f;
    return factor;
}

void GCompEscapados::volcar(std::string& texto) const
{
    const ICompEscapados* l = getLider();
    anadirFormato(texto, "BREAKAWAY: LEADER %d RELAYING %d PACK %d\n", l ? l->ciclista->id : -1,
        static_cast<int>(relevo.size()), static_cast<int>(paquete.size()));
}

void GCompEscapados::colocar()
{
    // Sorted by row, so taking from the back takes the largest rows first.
    ordenarPorFila(nuevos);
    if (!getLider()) {
        if (relevo.empty() && !nuevos.empty()) {
            relevo.push_back(nuevos.back());
            nuevos.pop_back();
        }
        if (!relevo.empty()) {
            turno = 0;
            relevo.front()->tomarRelevo();
        }
    }
    if (!nuevos.empty()) {
        // Fills the ring up to the head share plus one: 10 members at 0.6 with one already in the
        // ring give 10*0.6+1-1 = 6 more. A negative count adds nobody.
        const int n = static_cast<int>(
            static_cast<float>(numMiembros()) * ajustes().proporcionCabeza + 1.0f - static_cast<float>(relevo.size()));
        for (int k = 0; k < n && !nuevos.empty(); ++k) {
            ICompEscapados* m = nuevos.back();
            nuevos.pop_back();
            relevo.push_back(m);
            m->relevar();
        }
        // Whoever is left, those with the smallest rows, goes to the pack.
        for (ICompEscapados* m : nuevos) {
            paquete.push_back(m);
            m->alPaquete();
        }
        nuevos.clear();
    }
    enlazar();
    disponerPaquete();
}

void GCompEscapados::disponerPaquete(bool ahora)
{
    const int tick = tickComportamientos();
    // Unless forced, the layout runs at most once every frecuenciaRecalculo ticks after the first.
    if (!ahora && dispuesto_ && tick < ultimoCalculo + ajustes().frecuenciaRecalculo)
        return;
    dispuesto_ = true;
    ultimoCalculo = tick;
    ordenarPorFila(paquete);
    lineasPaquete.resize(paquete.size());
    const float e = ajustes().estiramiento;
    const float s = e * e * e * 0.001f;
    int linea = 0, cuenta = 0;
    float limite = s;
    for (size_t i = 0; i < paquete.size(); ++i) {
        if (static_cast<float>(cuenta) >= limite) {
            ++linea;
            cuenta = 0;
            limite += s;
        }
        lineasPaquete[i] = linea;
        ++cuenta;
    }
    int base = FILA_MINIMA_RELEVO;
    for (const ICompEscapados* m : relevo)
        base = std::max(base, m->ciclista->fila);
    // A line left empty ahead of the riders let go: the row the split needs.
    for (size_t i = 0; i < paquete.size(); ++i)
        paquete[i]->filaObjetivo = base + FILAS_POR_LINEA * (lineasPaquete[i] + (paquete[i]->sinRitmo ? 2 : 1));
}

ICompEscapados* GCompEscapados::pasarTurno()
{
    const int n = static_cast<int>(relevo.size());
    // New puller: the member before the old one. With four in the ring and turno 1, turno becomes
    // 0 and the member at index 2, the one after the old puller, is returned.
    if (n < 2 || turno < 0)
        return nullptr;
    turno = (turno + n - 1) % n;
    relevo[static_cast<size_t>(turno)]->tomarRelevo();
    return relevo[static_cast<size_t>((turno + 2) % n)];
}

void GCompEscapados::irAlPaquete(ICompEscapados* m)
{
    if (!m)
        return;
    switch (m->estado) {
    case ICompEscapados::NULO:
        if (std::find(nuevos.begin(), nuevos.end(), m) == nuevos.end())
            return;
        std::erase(nuevos, m);
        break;
    case ICompEscapados::LIDER: {
        auto it = std::find(relevo.begin(), relevo.end(), m);
        // A lone puller is kept: leaving would empty the ring.
        if (relevo.size() < 2 || it == relevo.end())
            return;
        turno = static_cast<int>(it - relevo.begin());
        relevo.erase(it);
        // Unlinked before relevarLider relinks the ring without him.
        m->siguiente = nullptr;
        relevarLider();
        break;
    }
    case ICompEscapados::RELEVANDO:
    case ICompEscapados::CAYENDO:
        if (std::find(relevo.begin(), relevo.end(), m) == relevo.end())
            return;
        sacarDelRelevo(m);
        enlazar();
        break;
    default:
        return;
    }
    m->alPaquete();
    paquete.push_back(m);
    disponerPaquete(true);
}

void GCompEscapados::unirseAlRelevo(ICompEscapados* m)
{
    // Joining needs a puller to slot in behind, and riders let go for lack of pace never rejoin.
    if (!m || m->sinRitmo || relevo.empty() || turno < 0)
        return;
    VectorIA<ICompEscapados*>* origen = m->estado == ICompEscapados::PAQUETE ? &paquete
                                        : m->estado == ICompEscapados::NULO  ? &nuevos
                                                                             : nullptr;
    if (!origen || std::find(origen->begin(), origen->end(), m) == origen->end())
        return;
    std::erase(*origen, m);
    const int n = static_cast<int>(relevo.size());
    // Goes in right after the puller: [A,B,C] with turno 2 gives pos 0 and [M,A,B,C], turno moving
    // to 3 so that it stays on C.
    const int pos = (turno + 1) % n;
    relevo.insert(relevo.begin() + pos, m);
    if (pos <= turno)
        ++turno;
    enlazar();
    m->relevar();
}

bool GCompEscapados::seleccionarSubidaMeta()
{
    // Up the last kilometres of a summit finish a break of climbers is no longer shared work: the strongest sets his
    // own pace and the others hold his wheel or finish seconds behind, one by one.
    const TAjustesEscapados& a = ajustes();
    if (a.kmSeleccionMeta <= 0.0f || !grupo)
        return false;
    const int tick = tickComportamientos();
    // A tick below the last look runs the look at once.
    if (seleccionHecha_ && tick >= ultimaSeleccion_ && tick < ultimaSeleccion_ + a.frecuenciaRecalculo)
        return false;
    seleccionHecha_ = true;
    ultimaSeleccion_ = tick;
    // Each look first clears the previous one, so every early return below leaves the relay's own
    // pace and nobody marked.
    ritmoSeleccion_ = -1.0f;
    for (const auto& p : miembros)
        if (p)
            static_cast<ICompEscapados*>(p.get())->sinRitmo = false;
    CEstadoCarrera* e = CEstadoCarrera::getInstanciaActual();
    // Only the race's head: groups behind it racing one another for places would bring riders up to those ahead.
    if (!e || grupo->numMiembros() < 2 || !reglas_rol::grupoDeCabeza(e, *grupo) ||
        !reglas_rol::subidaAMetaEnAlto(*grupo->miembros.front()))
        return false;
    const float km = reglas_rol::kmAMeta(e, *grupo);
    if (km < 0.0f || km >= a.kmSeleccionMeta)
        return false;
    // The slope is truncated to a whole percent for the ceiling speeds.
    const int pendiente = static_cast<int>(grupo->pendiente());
    auto velocidad = [pendiente](const CCiclista& c) { return c.getEstadoFisico().velocidadTecho(pendiente); };
    float mejor = 0.0f;
    for (const CCiclista* c : grupo->miembros)
        mejor = std::max(mejor, velocidad(*c));
    if (mejor <= 0.0f)
        return false;
    ritmoSeleccion_ = ritmoParaVelocidad(grupo, mejor);
    // With the best at 20 km/h and a margin of 0.03, the bar is 19.4: a rider at 19.5 is strong
    // and one at 19.3 weak.
    const float minimo = mejor * (1.0f - a.margenSeleccionMeta);
    VectorIA<ICompEscapados*> fuertes, debiles;
    for (const auto& p : miembros) {
        auto* m = static_cast<ICompEscapados*>(p.get());
        // Members flagged propio go into neither list.
        if (!m || !m->ciclista || m->ciclista->propio)
            continue;
        (velocidad(*m->ciclista) >= minimo ? fuertes : debiles).push_back(m);
    }
    // With nobody to drop or nobody to follow there is no split, but the best climber's pace set
    // above still stands.
    if (debiles.empty() || fuertes.empty())
        return false;
    // Into the ring before anyone leaves it: the ring keeps a puller.
    for (ICompEscapados* m : fuertes)
        if (m->estado == ICompEscapados::PAQUETE || m->estado == ICompEscapados::NULO)
            unirseAlRelevo(m);
    for (ICompEscapados* m : debiles) {
        m->sinRitmo = true;
        if (m->estado != ICompEscapados::PAQUETE)
            irAlPaquete(m);
    }
    disponerPaquete(true);
    // The first free row between the strong riders' rear end and the weakest front splits the
    // group; with none, the weak stay marked and ride one pack line further back until a gap
    // opens.
    int finFuertes = 0, primeraDebil = grupo->rejilla.getLargo();
    for (const ICompEscapados* m : fuertes)
        finFuertes = std::max(finFuertes, m->ciclista->fila + m->ciclista->largo);
    for (const ICompEscapados* m : debiles)
        primeraDebil = std::min(primeraDebil, m->ciclista->fila);
    REJILLA::FilasVacias filaVacia(grupo->rejilla);
    for (int fila = finFuertes; fila < primeraDebil; ++fila)
        if (filaVacia(fila))
            return separarTacticas(grupo, fila, SEP_DESCOLGARSE);
    return false;
}
