/*
 * Takes a rider off the team: every entry equal to that pointer is erased.
 */
#include "race_ai/equipo.h"

#include <algorithm>

void EQUIPO::quitar(CCiclista* c)
{
    std::erase(ciclistas, c);
}
