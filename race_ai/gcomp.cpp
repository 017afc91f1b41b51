/*
 * Base group behaviour. It owns one member object per rider, built through the overridable
 * crearMiembro and handed to alQuitarMiembro on removal, so a derived behaviour can build its own
 * member type and take the removed one over. It also provides the behaviour types' names and a
 * dump line.
 */
#include "race_ai/gcomp.h"

#include <algorithm>

#include "core/formato.h"
#include "race_ai/grupo.h"

namespace {
constexpr const char* kNombres[NUM_TIPOS_COMPORTAMIENTO] = {"CP NULO", "CP SEGUIR A", "CP PELOTON", "CP SPRINT",
    "CP ATACAR", "CP ESCAPADOS", "CP RETRASARSE", "CP BAJADA", "CP CORTE", "CP CONRARELOJ", "CP RETIRARSE"};
constexpr const char* kNombreDesconocido = "SE TE HA OLVIDADO ALGO?";
} // namespace

const char* nombreComportamiento(int tipo)
{
    // Any type outside the table, negatives included, gets the fallback name instead of reading
    // past the array.
    return tipo >= 0 && tipo < NUM_TIPOS_COMPORTAMIENTO ? kNombres[tipo] : kNombreDesconocido;
}

std::unique_ptr<IComp> GComp::crearMiembro(CCiclista* c)
{
    return std::make_unique<IComp>(c, this);
}

void GComp::alQuitarMiembro(std::unique_ptr<IComp> /*m*/) {}

IComp* GComp::agregarMiembro(CCiclista* c)
{
    miembros.push_back(crearMiembro(c));
    return miembros.back().get();
}

bool GComp::eliminarMiembro(IComp* m)
{
    auto it = std::find_if(miembros.begin(), miembros.end(), [m](const auto& p) { return p.get() == m; });
    if (it == miembros.end())
        return false;
    std::unique_ptr<IComp> quitado = std::move(*it);
    miembros.erase(it);
    alQuitarMiembro(std::move(quitado));
    return true;
}

void GComp::volcarBase(std::string& texto) const
{
    anadirFormato(texto, "GComp %s , N_MIEMBROS %d, ID %d, GRUPO %d", nombreComportamiento(tipo), numMiembros(), id,
        grupo ? grupo->numero : -1);
}

void GComp::volcar(std::string& texto) const
{
    volcarBase(texto);
}
