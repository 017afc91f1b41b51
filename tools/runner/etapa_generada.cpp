/*
 * Builds a generated stage from a profile, a length and a field. The course comes from the profile
 * and length, and the race context from the field, the player's team and a stage kind.
 */
#include "tools/runner/etapa_generada.h"

#include "race_ai/spine/tipos_carrera.h"

namespace {
// Profiles without a kind of their own, such as hilly and punchy ones, are told to the race as
// flat.
TipoEtapa tipoDePerfil(PerfilEtapa p)
{
    switch (p) {
    case PerfilEtapa::MONTANA:
        return TipoEtapa::MONTANA;
    case PerfilEtapa::CONTRARRELOJ:
        return TipoEtapa::CONTRARRELOJ;
    default:
        return TipoEtapa::LLANO;
    }
}
} // namespace

CEtapaGenerada::CEtapaGenerada(
    PerfilEtapa perfil, int km, std::vector<TEquipoCampo> campo, int jugador, int tipoEtapa)
    : recorrido_(perfil, km)
    , contexto_(std::move(campo), tipoEtapa >= 0 ? tipoEtapa : static_cast<int>(tipoDePerfil(perfil)), jugador,
          km * 1000)
{
}
