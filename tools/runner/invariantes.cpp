#include "tools/runner/invariantes.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "race_ai/spine/estado_carrera.h"
#include "race_ai/road/grupo.h"
#include "tools/runner/texto.h"

namespace {
// Whether every cell of the rider's rectangle from k holds him, as occupant or as reservation. Checked for every
// rider after every step: the cells are read inline, not through a call per cell.
template <bool RESERVA>
bool sostiene(const REJILLA& r, const CCiclista* c, TCasilla k)
{
    for (int x = k.carril; x < k.carril + c->ancho; ++x)
        for (int y = k.fila; y < k.fila + c->largo; ++y) {
            const TCeldaRejilla* celda = r.celda(x, y);
            if (!celda || (RESERVA ? celda->reserva : celda->ocupante) != c)
                return false;
        }
    return true;
}

// The violations are written only when found: a step that breaks nothing builds no text. `primera`: the least row
// of the members.
bool comprobarGrupo(const CGrupo& g, std::vector<const CGrupo*>& grupoDe, int& primera, std::string& v)
{
    for (const CCiclista* c : g.miembros) {
        if (!c) {
            v = textoFormato("GROUP %d: A NULL MEMBER", g.numero);
            return false;
        }
        const size_t n = static_cast<size_t>(c->numero);
        if (c->numero < 0 || n >= grupoDe.size()) {
            v = textoFormato("GROUP %d: RIDER NUMBER %d OUTSIDE THE FIELD", g.numero, c->numero);
            return false;
        }
        if (grupoDe[n]) {
            v = textoFormato("RIDER %d IN GROUPS %d AND %d", c->numero, grupoDe[n]->numero, g.numero);
            return false;
        }
        grupoDe[n] = &g;
        primera = std::min(primera, c->fila);
        if (c->grupo != &g) {
            v = textoFormato("RIDER %d A MEMBER OF GROUP %d BUT HIS GROUP IS ANOTHER", c->numero, g.numero);
            return false;
        }
        // Every cell of its rectangle holds it, so no two members' rectangles overlap; late in a move it has left
        // its cells and holds the target rectangle as a reservation.
        if (!sostiene<false>(g.rejilla, c, {c->carril, c->fila}) &&
            !(c->ejecutor.ocupado &&
                sostiene<true>(g.rejilla, c, REJILLA::vecina(c->carril, c->fila, c->ejecutor.direccion)))) {
            v = textoFormato("RIDER %d OF GROUP %d DOES NOT HOLD HIS CELL (%d,%d) OF THE GRID", c->numero,
                g.numero, c->carril, c->fila);
            return false;
        }
    }
    return true;
}

bool comprobarCuerpo(const CCiclista& c, std::string& v)
{
    const CEstadoFisico& f = c.getEstadoFisico();
    if (!(c.cansancio >= 0.0f && c.cansancio <= c.energia)) {
        v = textoFormato("RIDER %d: FATIGUE %f OUTSIDE 0..ENERGY %f", c.numero, static_cast<double>(c.cansancio),
            static_cast<double>(c.energia));
        return false;
    }
    if (!(f.esfuerzoObjetivo <= f.esfuerzoMaximo)) {
        v = textoFormato("RIDER %d: TARGET EFFORT %f ABOVE ITS CEILING %f", c.numero,
            static_cast<double>(f.esfuerzoObjetivo), static_cast<double>(f.esfuerzoMaximo));
        return false;
    }
    return true;
}
} // namespace

std::string comprobarInvariantes(CEstadoCarrera& estado, int campo)
{
    const int n = estado.numCiclistas();
    if (n != campo)
        return textoFormato("RIDERS IN THE RACE %d, FIELD %d", n, campo);
    // Checked after every step of every race: the table is kept rather than allocated each time.
    static thread_local std::vector<const CGrupo*> grupoDe;
    grupoDe.assign(static_cast<size_t>(n), nullptr);
    const CTablaRecorrido& tabla = estado.getTabla();
    const auto& descriptores = estado.getGroupManager().descriptores();
    std::string v;
    const DescriptorGrupo* anterior = nullptr;
    double puntoAnterior = -1.0;
    for (const DescriptorGrupo& d : descriptores) {
        const CGrupo& g = *d.grupo;
        int primera = std::numeric_limits<int>::max();
        if (!comprobarGrupo(g, grupoDe, primera, v))
            return v;
        // The list runs from the rearmost group to the leading one, by where their first riders are: a grid's
        // head may lie well in front of its riders (the room a split gives the front part), so two heads may cross
        // while the riders keep their order. A group moves a whole move at a time: its progress into the move
        // counts, or a slow group's long moves would seem to fall behind a faster one's short ones.
        if (g.miembros.empty()) {
            if (!estado.getGroupManager().porEliminar(&g))
                return textoFormato("GROUP %d (%s) HAS NO RIDER AND IS NOT TO BE REMOVED", g.numero,
                    nombreEstado(d.estado));
            continue;
        }
        const double punto = tabla.puntoAbsoluto(g.POS) - primera + std::max(0.0f, g.fraccion);
        if (anterior && punto < puntoAnterior)
            return textoFormato("GROUPS OUT OF ORDER: GROUP %d (%s) AT POINT %.1f RIDES AHEAD OF GROUP %d (%s) "
                                "AT POINT %.1f",
                anterior->grupo->numero, nombreEstado(anterior->estado), puntoAnterior, g.numero,
                nombreEstado(d.estado), punto);
        anterior = &d;
        puntoAnterior = punto;
    }
    for (int i = 0; i < n; ++i) {
        const CCiclista* c = estado.getCiclista(i);
        if (!c)
            return textoFormato("RIDER %d LOST", i);
        if (c->grupo && grupoDe[static_cast<size_t>(i)] != c->grupo)
            return textoFormato("RIDER %d HAS A GROUP BUT IS NOT AMONG ITS MEMBERS", i);
        if (c->grupo && !comprobarCuerpo(*c, v))
            return v;
    }
    return {};
}

void CContadorGruposVacios::observar(const CEstadoCarrera& estado)
{
    ahora_.clear();
    for (const DescriptorGrupo& d : estado.getGroupManager().descriptores()) {
        if (!d.grupo->miembros.empty())
            continue;
        const int id = d.grupo->id;
        const auto antes = std::find_if(vistos_.begin(), vistos_.end(), [id](const auto& v) { return v.first == id; });
        ahora_.emplace_back(id, antes == vistos_.end() ? 1 : antes->second + 1);
        cifras_.masLargo = std::max(cifras_.masLargo, ahora_.back().second);
    }
    if (!ahora_.empty())
        ++cifras_.pasos;
    cifras_.maximo = std::max(cifras_.maximo, static_cast<int>(ahora_.size()));
    std::swap(vistos_, ahora_);
}
