/*
 * Coordinates an attack in which one member leads. Members still closing in wait in `conectando`,
 * and those who reached the leader or another attacker move to `grupoAtaque`. Members pass between
 * the leader slot and these two lists. conectar moves a connecting member into the group once it
 * is near. lanzar splits the road group behind the attackers once nobody is still connecting. A
 * lower row is further forward throughout.
 */
#include "race_ai/formations/gcomp_ataque.h"

#include <algorithm>
#include <cstdlib>

#include "core/formato.h"
#include "race_ai/riders/ciclista.h"
#include "race_ai/spine/evento_ia.h"
#include "race_ai/road/grupo.h"
#include "race_ai/formations/icomp_ataque.h"
#include "race_ai/formations/tacticas.h"

namespace {
constexpr const char* CLAVE_DISTANCIA_MINIMA = "at_distancia_minima";
constexpr int FILAS_CONEXION = 5;    // a connecting rider this many rows from an attacker has joined them
constexpr int CARRILES_CONEXION = 2; // ... and at most this many columns away

void quitarDe(VectorIA<ICompAtaque*>& v, const ICompAtaque* m)
{
    v.erase(std::remove(v.begin(), v.end(), m), v.end());
}

bool cerca(const CCiclista* a, const CCiclista* b)
{
    return a && b && std::abs(a->fila - b->fila) <= FILAS_CONEXION &&
           std::abs(a->carril - b->carril) <= CARRILES_CONEXION;
}
} // namespace

int GCompAtacar::distanciaMinima = 0;

GCompAtacar::GCompAtacar(int id, CGrupo* g) : GComp(id, CP_ATACAR, g)
{
    // Read by each construction into a static shared by all attack behaviours; with no file the
    // previous value stays.
    leerAjuste(ficheroComportamientos(), CLAVE_DISTANCIA_MINIMA, distanciaMinima);
}

std::unique_ptr<IComp> GCompAtacar::crearMiembro(CCiclista* c)
{
    auto nuevo = std::make_unique<ICompAtaque>(c, this);
    ICompAtaque* m = nuevo.get();
    // The first member leads at once; a later one takes over only when strictly ahead of the
    // leader's row.
    if (!lider) {
        lider = m;
        m->setLider();
    } else if (lider->ciclista && c && lider->ciclista->fila > c->fila) {
        // A new rider ahead of the leader takes the lead; everyone else rides up to him again.
        lider->reiniciar();
        conectando.push_back(lider);
        for (ICompAtaque* x : grupoAtaque) {
            x->reiniciar();
            conectando.push_back(x);
        }
        grupoAtaque.clear();
        lider = m;
        m->setLider();
    } else {
        m->reiniciar();
        conectando.push_back(m);
    }
    return nuevo;
}

void GCompAtacar::alQuitarMiembro(std::unique_ptr<IComp> quitado)
{
    auto* m = static_cast<ICompAtaque*>(quitado.get());
    quitarDe(conectando, m);
    quitarDe(grupoAtaque, m);
    // When the leader leaves, the most recently joined attacker takes over, else the last
    // connecting member; with neither, the behaviour stays leaderless.
    if (m == lider) {
        lider = nullptr;
        if (!grupoAtaque.empty()) {
            lider = grupoAtaque.back();
            grupoAtaque.pop_back();
        } else if (!conectando.empty()) {
            lider = conectando.back();
            conectando.pop_back();
        }
        if (lider)
            lider->setLider();
    }
    // Attackers who followed the removed member now follow the new leader, while connecting ones
    // lose their target; `quitado` is destroyed when this function returns.
    for (ICompAtaque* x : grupoAtaque)
        if (x->seguido == m)
            x->seguido = lider;
    for (ICompAtaque* x : conectando)
        if (x->seguido == m)
            x->seguido = nullptr;
}

void GCompAtacar::actualizar()
{
    if (lider) {
        lider->reiniciar();
        conectando.push_back(lider);
        lider = nullptr;
    }
    for (ICompAtaque* x : grupoAtaque) {
        x->reiniciar();
        conectando.push_back(x);
    }
    grupoAtaque.clear();
    auto primero = conectando.end();
    // Picks the smallest row among members with a rider, and ties keep the earlier entry: rows 14,
    // 9, 9 pick the first 9.
    for (auto it = conectando.begin(); it != conectando.end(); ++it)
        if ((*it)->ciclista && (primero == conectando.end() || (*it)->ciclista->fila < (*primero)->ciclista->fila))
            primero = it;
    // With no member that has a rider, the leader stays null and everyone remains connecting.
    if (primero == conectando.end())
        return;
    lider = *primero;
    conectando.erase(primero);
    lider->setLider();
}

ICompAtaque* GCompAtacar::conectar(ICompAtaque* m)
{
    // Only a member currently connecting can join; attackers are tried in joining order before the
    // leader.
    if (!m || std::find(conectando.begin(), conectando.end(), m) == conectando.end())
        return nullptr;
    ICompAtaque* unido = nullptr;
    for (ICompAtaque* x : grupoAtaque)
        if (cerca(m->ciclista, x->ciclista)) {
            unido = x;
            break;
        }
    if (!unido && lider && cerca(m->ciclista, lider->ciclista))
        unido = lider;
    if (!unido)
        return nullptr;
    quitarDe(conectando, m);
    grupoAtaque.push_back(m);
    return unido;
}

// The largest row plus length among the leader and attackers: rows 10 and 14, both of length 2,
// give 16.
int GCompAtacar::filaLanzamiento() const
{
    int fila = -1;
    auto mirar = [&fila](const ICompAtaque* x) {
        if (x && x->ciclista)
            fila = std::max(fila, x->ciclista->fila + x->ciclista->largo);
    };
    mirar(lider);
    for (const ICompAtaque* x : grupoAtaque)
        mirar(x);
    return fila;
}

bool GCompAtacar::esMiembro(const IComp* c) const
{
    return c && std::any_of(miembros.begin(), miembros.end(), [c](const auto& m) { return m.get() == c; });
}

bool GCompAtacar::lanzar()
{
    if (!conectando.empty() || !grupo)
        return false;
    // The split row is the first row behind the rearmost attacker: the rows the attackers stand on are not free.
    const int d = filaLanzamiento();
    if (d < 0)
        return false;
    // Any rider outside this behaviour and not `propio`, at or ahead of the split row, blocks the
    // split.
    for (const CCiclista* c : grupo->miembros)
        if (!c->propio && !esMiembro(c->cerebro.getComportamiento()) && c->fila <= d)
            return false;
    if (!grupo->rejilla.filaVacia(d))
        return false;
    // Members are finished before the split is tried; if it fails, actualizar regroups them and
    // the attack starts over.
    for (auto& m : miembros)
        static_cast<ICompAtaque*>(m.get())->finalizar();
    // On success the group's behaviours are dealt out again, so nothing here is touched
    // afterwards.
    if (separarTacticas(grupo, d, SEP_ATAQUE))
        return true;
    actualizar();
    return false;
}

void GCompAtacar::volcar(std::string& texto) const
{
    anadirFormato(texto, "LEADER %d ROW %d GROUP %d BRIDGING %d\n",
        lider && lider->ciclista ? lider->ciclista->id : -1, lider && lider->ciclista ? lider->ciclista->fila : -1,
        static_cast<int>(grupoAtaque.size()), static_cast<int>(conectando.size()));
}
