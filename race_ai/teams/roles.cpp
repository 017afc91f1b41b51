/*
 * Translates rider roles between the AI's enum and the race context's codes with two tables that
 * invert each other, and names AI roles; each lookup checks its range first.
 */
#include "race_ai/teams/roles.h"

namespace {
// Indexed by context code: ESCALADOR (4) gives R_MONTANIA, which kAContexto maps back to 4.
constexpr RolCiclista kDesdeContexto[NUM_ROLES_CONTEXTO] = {
    R_LIDER, R_GREGARIO, R_LIBRE, R_SPRINTER, R_MONTANIA, R_METAVOLANTE};
// Indexed by RolCiclista; -1 where the context has no code.
constexpr int kAContexto[NUM_ROLES_CICLISTA] = {-1, 0, 4, 5, 3, 2, 1};
constexpr const char* kNombres[NUM_ROLES_CICLISTA] = {
    "R_NONE", "R_LEADER", "R_CLIMBER", "R_INT_SPRINTS", "R_SPRINTER", "R_FREE", "R_DOMESTIQUE"};
} // namespace

const char* nombreRol(int rol)
{
    return rol >= 0 && rol < NUM_ROLES_CICLISTA ? kNombres[rol] : "?";
}

bool rolDesdeContexto(int codigo, RolCiclista& rol)
{
    if (codigo < 0 || codigo >= NUM_ROLES_CONTEXTO)
        return false;
    rol = kDesdeContexto[codigo];
    return true;
}

bool rolAContexto(int rol, int& codigo)
{
    if (rol < 0 || rol >= NUM_ROLES_CICLISTA || kAContexto[rol] < 0)
        return false;
    codigo = kAContexto[rol];
    return true;
}
