/*
 * Each accessor returns its own function-local static generator, built on the first call and
 * shared by every later caller.
 */
#include "season/azar_registros.h"

CSemillaAleatoria& semillaCorredores()
{
    static CSemillaAleatoria semilla;
    return semilla;
}

CSemillaAleatoria& semillaEquipos()
{
    static CSemillaAleatoria semilla;
    return semilla;
}

CSemillaAleatoria& semillaParticipantes()
{
    static CSemillaAleatoria semilla;
    return semilla;
}
