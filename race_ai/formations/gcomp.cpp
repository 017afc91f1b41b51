/*
 * Holds shared helpers and the base group behaviour's member bookkeeping. The free functions read
 * the current race's tuning file and tick, with defaults when there is no race, and turn a speed
 * into a pace factor. GComp owns its members' individual behaviours in `miembros`, and each member
 * stores its index there in posicionMiembro. eliminarMiembro uses that index to find a member
 * fast, and compactarMiembros renumbers after dropping the nulls that gap-leaving removals leave
 * behind.
 */
#include "race_ai/formations/gcomp.h"

#include <algorithm>

#include "core/formato.h"
#include "race_ai/spine/estado_carrera.h"
#include "race_ai/road/grupo.h"
#include "race_ai/spine/init_file.h"

namespace {
// Indexed by kind code, so the order must match TipoComportamiento; index 7 (BAJADA) has a name
// though the factory builds none.
constexpr const char* kNombres[NUM_TIPOS_COMPORTAMIENTO] = {"CP NONE", "CP FOLLOW", "CP BUNCH", "CP SPRINT",
    "CP ATTACK", "CP BREAKAWAY", "CP DROP BACK", "CP DESCENT", "CP SPLIT", "CP TIME TRIAL", "CP RETIRE"};
constexpr const char* kNombreDesconocido = "UNKNOWN BEHAVIOUR";
} // namespace

const char* nombreComportamiento(int tipo)
{
    return tipo >= 0 && tipo < NUM_TIPOS_COMPORTAMIENTO ? kNombres[tipo] : kNombreDesconocido;
}

bool ajustesPorLeer(const CInitFile* f, std::uint64_t& leido)
{
    // The file's serial marks a new table: with leido 0 and serie 3, the first caller reads and
    // stores 3, and later callers see 3 and skip.
    if (!f || f->serie() == leido)
        return false;
    leido = f->serie();
    return true;
}

const CInitFile* ficheroComportamientos()
{
    const CEstadoCarrera* e = CEstadoCarrera::getInstanciaActual();
    return e ? e->getFichero() : nullptr;
}

int tickComportamientos()
{
    const CEstadoCarrera* e = CEstadoCarrera::getInstanciaActual();
    return e ? e->getTick() : 0;
}

void leerAjuste(const CInitFile* f, const char* clave, int& valor)
{
    if (f)
        valor = f->getInt(clave);
}

void leerAjuste(const CInitFile* f, const char* clave, float& valor)
{
    if (f)
        valor = f->getFloat(clave);
}

float ritmoParaVelocidad(const CGrupo* g, float kmh)
{
    if (!g)
        return -1.0f;
    GRP_NAV nav = g->nav; // the terrain speed query writes the segment's difficulty
    const float terreno = nav.velocidadTerreno(g->POS.segmento);
    // E.g. 36 km/h over a terrain speed of 45 gives 0.8; a null group or a non-positive terrain
    // speed gives -1, which asks no pace.
    return terreno > 0.0f ? kmh / terreno : -1.0f;
}

std::unique_ptr<IComp> GComp::crearMiembro(CCiclista* c)
{
    return std::make_unique<IComp>(c, this);
}

void GComp::alQuitarMiembro(std::unique_ptr<IComp> /*m*/)
{
}

IComp* GComp::agregarMiembro(CCiclista* c)
{
    miembros.push_back(crearMiembro(c));
    IComp* m = miembros.back().get();
    if (m)
        m->posicionMiembro = static_cast<int>(miembros.size()) - 1;
    return m;
}

bool GComp::eliminarMiembro(IComp* m, bool dejarHueco)
{
    if (!m)
        return false;
    // Only a dealt member is known to be alive: anyone else may hand in a member already deleted.
    auto it = miembros.end();
    // With dejarHueco the stored place is tried first; a stale place, or a plain removal, falls
    // back to a linear search by address.
    if (const auto i = dejarHueco ? static_cast<size_t>(m->posicionMiembro) : miembros.size();
        i < miembros.size() && miembros[i].get() == m)
        it = miembros.begin() + static_cast<std::ptrdiff_t>(i);
    else
        it = std::find_if(miembros.begin(), miembros.end(), [m](const auto& p) { return p.get() == m; });
    if (it == miembros.end())
        return false;
    std::unique_ptr<IComp> quitado = std::move(*it);
    // A gap leaves the others' places unchanged; the moved-from slot is now null and is counted in
    // huecos_ until compaction.
    if (dejarHueco)
        ++huecos_;
    else
        miembros.erase(it);
    // Set only around the callback, so a kind's alQuitarMiembro can tell whether it must leave a
    // gap in its own lists too.
    quitandoConHueco_ = dejarHueco;
    alQuitarMiembro(std::move(quitado));
    quitandoConHueco_ = false;
    return true;
}

void GComp::compactarMiembros()
{
    if (huecos_ == 0)
        return;
    // Drops exactly the nulls left by gaps, then renumbers the remaining members from 0 so stored
    // places match again.
    std::erase(miembros, nullptr);
    huecos_ = 0;
    for (size_t i = 0; i < miembros.size(); ++i)
        miembros[i]->posicionMiembro = static_cast<int>(i);
}

void GComp::volcarBase(std::string& texto) const
{
    anadirFormato(texto, "GComp %s , N_MEMBERS %d, ID %d, GROUP %d", nombreComportamiento(tipo), numMiembros(), id,
        grupo ? grupo->numero : -1);
}

void GComp::volcar(std::string& texto) const
{
    volcarBase(texto);
}
