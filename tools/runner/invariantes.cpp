#include "tools/runner/invariantes.h"

#include <algorithm>
#include <vector>

#include "race_ai/spine/estado_carrera.h"
#include "race_ai/road/grupo.h"
#include "tools/runner/texto.h"

namespace {
bool sostiene(const REJILLA& r, const CCiclista* c, TCasilla k, CCiclista* (REJILLA::*celda)(int, int) const)
{
    for (int x = k.carril; x < k.carril + c->ancho; ++x)
        for (int y = k.fila; y < k.fila + c->largo; ++y)
            if ((r.*celda)(x, y) != c)
                return false;
    return true;
}

std::string comprobarGrupo(const CGrupo& g, std::vector<const CGrupo*>& grupoDe)
{
    for (const CCiclista* c : g.miembros) {
        if (!c)
            return textoFormato("GROUP %d: A NULL MEMBER", g.numero);
        const size_t n = static_cast<size_t>(c->numero);
        if (c->numero < 0 || n >= grupoDe.size())
            return textoFormato("GROUP %d: RIDER NUMBER %d OUTSIDE THE FIELD", g.numero, c->numero);
        if (grupoDe[n])
            return textoFormato("RIDER %d IN GROUPS %d AND %d", c->numero, grupoDe[n]->numero, g.numero);
        grupoDe[n] = &g;
        if (c->grupo != &g)
            return textoFormato("RIDER %d A MEMBER OF GROUP %d BUT HIS GROUP IS ANOTHER", c->numero, g.numero);
        // Every cell of its rectangle holds it, so no two members' rectangles overlap; late in a move it has left
        // its cells and holds the target rectangle as a reservation.
        if (!sostiene(g.rejilla, c, {c->carril, c->fila}, &REJILLA::ocupante) &&
            !(c->ejecutor.ocupado &&
                sostiene(g.rejilla, c, REJILLA::vecina(c->carril, c->fila, c->ejecutor.direccion), &REJILLA::reserva)))
            return textoFormato("RIDER %d OF GROUP %d DOES NOT HOLD HIS CELL (%d,%d) OF THE GRID", c->numero,
                g.numero, c->carril, c->fila);
    }
    return {};
}

std::string comprobarCuerpo(const CCiclista& c)
{
    const CEstadoFisico& f = c.getEstadoFisico();
    if (!(c.cansancio >= 0.0f && c.cansancio <= c.energia))
        return textoFormato("RIDER %d: FATIGUE %f OUTSIDE 0..ENERGY %f", c.numero,
            static_cast<double>(c.cansancio), static_cast<double>(c.energia));
    if (!(f.esfuerzoObjetivo <= f.esfuerzoMaximo))
        return textoFormato("RIDER %d: TARGET EFFORT %f ABOVE ITS CEILING %f", c.numero,
            static_cast<double>(f.esfuerzoObjetivo), static_cast<double>(f.esfuerzoMaximo));
    return {};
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
    const DescriptorGrupo* anterior = nullptr;
    double puntoAnterior = -1.0;
    for (const DescriptorGrupo& d : descriptores) {
        const CGrupo& g = *d.grupo;
        std::string v = comprobarGrupo(g, grupoDe);
        if (!v.empty())
            return v;
        // The list runs from the rearmost group to the leading one, by where their first riders are: a grid's
        // head may lie well in front of its riders (the room a split gives the front part), so two heads may cross
        // while the riders keep their order. A group moves a whole move at a time: its progress into the move
        // counts, or a slow group's long moves would seem to fall behind a faster one's short ones.
        if (g.miembros.empty())
            continue;
        int primera = g.miembros.front()->fila;
        for (const CCiclista* c : g.miembros)
            primera = std::min(primera, c->fila);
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
        if (c->grupo) {
            std::string v = comprobarCuerpo(*c);
            if (!v.empty())
                return v;
        }
    }
    return {};
}
