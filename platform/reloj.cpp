/*
 * Holds one process-wide switch between the steady clock and a manual counter that only dormirMs
 * and avanzarReloj move. tiempoMs, ticksMs and the seed's last fallback all read through that
 * switch. The seed and the race frame time can also be taken from the environment, which
 * enteroEntorno reads strictly.
 */
#include "platform/reloj.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <thread>

namespace plataforma {
namespace {

bool manual = false;
std::uint32_t tiempoManual = 0;
std::optional<std::uint32_t> semillaFijada;

std::uint32_t tiempoReal()
{
    const auto ahora = std::chrono::steady_clock::now().time_since_epoch();
    // Truncating to 32 bits gives the wrap at 2^32; the steady clock's epoch is unspecified, so
    // only differences are meaningful.
    return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(ahora).count());
}

// The whole decimal number in the environment variable, when it holds one within [minimo, maximo].
std::optional<long long> enteroEntorno(const char* nombre, long long minimo, long long maximo)
{
    const char* texto = std::getenv(nombre);
    if (texto == nullptr || *texto == '\0')
        return std::nullopt;
    char* fin = nullptr;
    errno = 0;
    const long long valor = std::strtoll(texto, &fin, 10);
    // errno catches out-of-range values, and *fin rejects trailing text such as "12ms".
    if (errno != 0 || *fin != '\0' || valor < minimo || valor > maximo)
        return std::nullopt;
    return valor;
}

} // namespace

std::uint32_t tiempoMs()
{
    return manual ? tiempoManual : tiempoReal();
}

std::uint32_t ticksMs()
{
    return tiempoMs();
}

void dormirMs(std::uint32_t ms)
{
    if (manual) {
        // Unsigned addition, so the manual clock wraps modulo 2^32 just as the real one does.
        tiempoManual += ms;
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void fijarRelojManual(std::uint32_t ms)
{
    manual = true;
    tiempoManual = ms;
}

void avanzarReloj(std::uint32_t ms)
{
    if (manual)
        tiempoManual += ms;
}

void usarRelojReal()
{
    manual = false;
}

bool relojManual()
{
    return manual;
}

std::uint32_t semillaReloj()
{
    if (semillaFijada)
        return *semillaFijada;
    // Negative values are accepted and wrap on the cast: "-1" gives 4294967295.
    if (const auto entorno = enteroEntorno(kVariableSemilla, INT32_MIN, UINT32_MAX))
        return static_cast<std::uint32_t>(*entorno);
    return tiempoMs();
}

void fijarSemillaReloj(std::optional<std::uint32_t> semilla)
{
    semillaFijada = semilla;
}

std::uint32_t msFrameCarrera(std::uint32_t medido)
{
    // The variable is read afresh on every call.
    const std::optional<long long> fijo = enteroEntorno(kVariableFrameCarrera, 1, 1000);
    return fijo ? static_cast<std::uint32_t>(*fijo) : medido;
}

} // namespace plataforma
