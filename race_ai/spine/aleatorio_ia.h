#pragma once
// The race AI's one shared minimal-standard state, seeded by the engine. Draws are part of the behaviour: every
// caller keeps its order of draws. Callers take a draw modulo a bound or scale it by ESCALA_ALEATORIO_IA.
#include "core/aleatorio.h"

constexpr float ESCALA_ALEATORIO_IA = 4.656613e-10f;

CSemillaAleatoria& aleatorioIA();
