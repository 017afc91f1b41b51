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
            return textoFormato("GRUPO %d: MIEMBRO NULO", g.numero);
        const size_t n = static_cast<size_t>(c->numero);
        if (c->numero < 0 || n >= grupoDe.size())
            return textoFormato("GRUPO %d: CICLISTA DE NUMERO %d FUERA DEL CAMPO", g.numero, c->numero);
        if (grupoDe[n])
            return textoFormato("CICLISTA %d EN LOS GRUPOS %d Y %d", c->numero, grupoDe[n]->numero, g.numero);
        grupoDe[n] = &g;
        if (c->grupo != &g)
            return textoFormato("CICLISTA %d MIEMBRO DEL GRUPO %d PERO SU GRUPO ES OTRO", c->numero, g.numero);
        // Every cell of its rectangle holds it, so no two members' rectangles overlap; late in a move it has left
        // its cells and holds the target rectangle as a reservation.
        if (!sostiene(g.rejilla, c, {c->carril, c->fila}, &REJILLA::ocupante) &&
            !(c->ejecutor.ocupado &&
                sostiene(g.rejilla, c, REJILLA::vecina(c->carril, c->fila, c->ejecutor.direccion), &REJILLA::reserva)))
            return textoFormato("CICLISTA %d DEL GRUPO %d NO OCUPA SU SITIO (%d,%d) DE LA REJILLA", c->numero,
                g.numero, c->carril, c->fila);
    }
    return {};
}

std::string comprobarCuerpo(const CCiclista& c)
{
    const CEstadoFisico& f = c.getEstadoFisico();
    if (!(c.cansancio >= 0.0f && c.cansancio <= c.energia))
        return textoFormato("CICLISTA %d: CANSANCIO %f FUERA DE 0..ENERGIA %f", c.numero,
            static_cast<double>(c.cansancio), static_cast<double>(c.energia));
    if (!(f.esfuerzoObjetivo <= f.esfuerzoMaximo))
        return textoFormato("CICLISTA %d: ESFUERZO OBJETIVO %f POR ENCIMA DEL TECHO %f", c.numero,
            static_cast<double>(f.esfuerzoObjetivo), static_cast<double>(f.esfuerzoMaximo));
    return {};
}
} // namespace

std::string comprobarInvariantes(CEstadoCarrera& estado, int campo)
{
    const int n = estado.numCiclistas();
    if (n != campo)
        return textoFormato("CICLISTAS EN CARRERA %d, CAMPO %d", n, campo);
    std::vector<const CGrupo*> grupoDe(static_cast<size_t>(n), nullptr);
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
            return textoFormato("GRUPOS FUERA DE ORDEN: EL GRUPO %d (%s) EN EL PUNTO %.1f VA DELANTE DEL GRUPO %d (%s) "
                                "EN EL PUNTO %.1f",
                anterior->grupo->numero, nombreEstado(anterior->estado), puntoAnterior, g.numero,
                nombreEstado(d.estado), punto);
        anterior = &d;
        puntoAnterior = punto;
    }
    for (int i = 0; i < n; ++i) {
        const CCiclista* c = estado.getCiclista(i);
        if (!c)
            return textoFormato("CICLISTA %d PERDIDO", i);
        if (c->grupo && grupoDe[static_cast<size_t>(i)] != c->grupo)
            return textoFormato("CICLISTA %d CON GRUPO PERO FUERA DE SUS MIEMBROS", i);
        if (c->grupo) {
            std::string v = comprobarCuerpo(*c);
            if (!v.empty())
                return v;
        }
    }
    return {};
}
