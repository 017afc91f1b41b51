#pragma once
// The race AI's one shared minimal-standard state, seeded by the engine. Draws are part of the behaviour: every
// caller keeps its order of draws. Callers take a draw modulo a bound or scale it by ESCALA_ALEATORIO_IA.
#include "core/aleatorio.h"

constexpr float ESCALA_ALEATORIO_IA = 4.656613e-10f;

namespace aleatorio_ia_detalle {
extern CSemillaAleatoria estado;
} // namespace aleatorio_ia_detalle

// Inline, with the state set up at compile time: a race step draws hundreds of times.
inline CSemillaAleatoria& aleatorioIA()
{
    return aleatorio_ia_detalle::estado;
}
