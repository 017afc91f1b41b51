#pragma once
// Random numbers: the minimal-standard Lehmer generator (multiplier 48271, modulus 2^31 - 1) and standard normal
// draws by the polar method.
#include <cstdint>

// The seed every generator "seeded from the clock" takes; tests and headless runs fix it through the platform
// clock (plataforma::fijarSemillaReloj, or the environment variable RODALIA_SEED).
std::int32_t semillaDelReloj();

// The state of one generator, always in 1 .. 2^31 - 2.
class CSemillaAleatoria {
public:
    static constexpr std::int32_t kModulo = 2147483647;
    static constexpr std::int32_t kMultiplicador = 48271;
    // 1 / (2^31 - 1).
    static constexpr double kInverso = 4.656612875245797e-10;

    // Seeded from the clock.
    CSemillaAleatoria();
    // Constant: a generator at namespace scope is ready before any other static's set-up may draw from it.
    constexpr explicit CSemillaAleatoria(std::int32_t semilla) : semilla_(enRango(semilla)) {}

    // A value below 1 becomes 1; the modulus itself (a fixed point of the step) becomes 1 too.
    void setSemilla(std::int32_t semilla) { semilla_ = enRango(semilla); }
    std::int32_t getSemilla() const { return semilla_; }

    // One step; returns the new state. From 1 the first step gives 48271. Inline: a race step draws hundreds of
    // times, one after another through the state.
    std::int32_t siguiente()
    {
        // The product is below 2^47 and 2^31 is 1 modulo 2^31 - 1: its high and low bits add up to it modulo the
        // prime, below twice the prime. The state is never 0, so neither is the sum.
        const std::uint64_t x = static_cast<std::uint64_t>(semilla_) * kMultiplicador;
        std::uint64_t s = (x & static_cast<std::uint64_t>(kModulo)) + (x >> 31);
        if (s >= static_cast<std::uint64_t>(kModulo))
            s -= kModulo;
        semilla_ = static_cast<std::int32_t>(s);
        return semilla_;
    }
    // One step; the new state times 1 / (2^31 - 1), in (0, 1).
    double uniforme();

private:
    static constexpr std::int32_t enRango(std::int32_t semilla)
    {
        return (semilla < 1 || semilla >= kModulo) ? 1 : semilla;
    }

    std::int32_t semilla_ = 1;
};

// Standard normal values (mean 0, variance 1); each accepted pair of the polar method gives two calls.
class CAleatorio {
public:
    // Seeded from the clock.
    CAleatorio();
    explicit CAleatorio(std::int32_t semilla);

    // A value below 1 becomes 1. A pending second value stays pending.
    void setSemilla(std::int32_t semilla);
    // The generator as newly made with that seed: a pending second value is dropped. What a run that must repeat
    // itself from a saved point seeds with, since a pending value is nowhere saved.
    void reiniciar(std::int32_t semilla);
    std::int32_t getSemilla() const { return semilla_.getSemilla(); }
    bool hayPendiente() const { return pendiente_; }

    double normal();

private:
    CSemillaAleatoria semilla_;
    double valor1_ = 0.0;
    double valor2_ = 0.0;
    double sumaCuadrados_ = 0.0;
    bool pendiente_ = false;
};

// The process-wide instance of the stage-result simulator: seed 6081975 until set.
CAleatorio& getAleatorioSimulador();
// The process-wide instance of the career records, seeded from the clock when first used.
CAleatorio& getAleatorioRegistros();
