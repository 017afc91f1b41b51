#pragma once
// The random generators of the career records, each seeded from the clock when first used (tests and headless runs
// fix the clock's seed, or set a generator's seed directly). Each module draws from its own, so the draws of one
// never shift those of another.
#include "core/aleatorio.h"

// The riders' generator: contract lengths and clauses, the choice among offers.
CSemillaAleatoria& semillaCorredores();
// The teams' generator of contract renewals (their normal draws come from getAleatorioRegistros).
CSemillaAleatoria& semillaEquipos();
// The one seed every season entry shares: line-up filling, offers and answers to sales.
CSemillaAleatoria& semillaParticipantes();
