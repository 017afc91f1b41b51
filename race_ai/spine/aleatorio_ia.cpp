/*
 * Defines the shared AI random state; constinit fixes its seed of 1 before any code runs.
 */
#include "race_ai/spine/aleatorio_ia.h"

constinit CSemillaAleatoria aleatorio_ia_detalle::estado(1);
