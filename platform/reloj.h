#pragma once
// The millisecond clock of the game (in place of timeGetTime, GetTickCount and Sleep), with the hooks that make
// time and clock-derived seeds repeatable in tests and headless runs.
#include <cstdint>
#include <optional>

namespace plataforma {

// Milliseconds on a monotonic clock, wrapping at 2^32 like the system tick counters.
std::uint32_t tiempoMs();
// The same clock as tiempoMs; both names are kept so that callers read as the timers they stand for.
std::uint32_t ticksMs();
// Waits that long; under the manual clock it only moves the clock forward.
void dormirMs(std::uint32_t ms);

// Tests: from now on the clock reads ms and moves only through avanzarReloj or dormirMs.
void fijarRelojManual(std::uint32_t ms);
void avanzarReloj(std::uint32_t ms);
// Back to the steady clock.
void usarRelojReal();
bool relojManual();

// The value every random generator seeded "from the clock" takes: the seed fixed by fijarSemillaReloj when there is
// one, else the decimal integer in the environment variable RODALIA_SEED when it holds one, else tiempoMs().
std::uint32_t semillaReloj();
// A seed for semillaReloj above the environment; std::nullopt removes it.
void fijarSemillaReloj(std::optional<std::uint32_t> semilla);

// Name of the environment variable that fixes clock-derived seeds.
inline constexpr const char* kVariableSemilla = "RODALIA_SEED";

// The frame time a race is handed: the measured one, or the whole number of milliseconds (1 to 1000) in the
// environment variable RODALIA_RACE_FRAME_MS when it holds one, so that a test's race runs by frames whatever the
// machine's speed.
std::uint32_t msFrameCarrera(std::uint32_t medido);
inline constexpr const char* kVariableFrameCarrera = "RODALIA_RACE_FRAME_MS";

} // namespace plataforma
