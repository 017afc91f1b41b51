#include "platform/reloj.h"

#include <cstdlib>

#include <gtest/gtest.h>

namespace {

class RelojTest : public ::testing::Test {
protected:
    void TearDown() override {
        plataforma::usarRelojReal();
        plataforma::fijarSemillaReloj(std::nullopt);
        unsetenv(plataforma::kVariableSemilla);
    }
};

TEST_F(RelojTest, ManualClockMovesOnlyWhenTold) {
    plataforma::fijarRelojManual(1000);
    EXPECT_TRUE(plataforma::relojManual());
    EXPECT_EQ(plataforma::tiempoMs(), 1000u);
    EXPECT_EQ(plataforma::ticksMs(), 1000u);
    plataforma::avanzarReloj(250);
    EXPECT_EQ(plataforma::tiempoMs(), 1250u);
    // Sleeping under the manual clock moves it instead of waiting.
    plataforma::dormirMs(10);
    EXPECT_EQ(plataforma::ticksMs(), 1260u);
    // The counter wraps like the system's.
    plataforma::fijarRelojManual(0xFFFFFFF0u);
    plataforma::avanzarReloj(0x20);
    EXPECT_EQ(plataforma::tiempoMs(), 0x10u);
}

TEST_F(RelojTest, RealClockNeverGoesBack) {
    plataforma::usarRelojReal();
    EXPECT_FALSE(plataforma::relojManual());
    const std::uint32_t antes = plataforma::tiempoMs();
    plataforma::dormirMs(2);
    EXPECT_GE(static_cast<std::uint32_t>(plataforma::tiempoMs() - antes), 2u);
    // avanzarReloj has no effect on the real clock.
    plataforma::avanzarReloj(1000000);
    EXPECT_LT(static_cast<std::uint32_t>(plataforma::tiempoMs() - antes), 1000000u);
}

TEST_F(RelojTest, SeedComesFromOverrideThenEnvironmentThenClock) {
    plataforma::fijarRelojManual(777);
    EXPECT_EQ(plataforma::semillaReloj(), 777u);

    struct Caso {
        const char* entorno;
        std::uint32_t esperado;
    };
    const Caso casos[] = {
        {"42", 42u}, {"0", 0u}, {"4294967295", 4294967295u}, {"-1", 4294967295u},
        // Not a whole number, or too large: the clock stays the source.
        {"", 777u}, {"12abc", 777u}, {"abc", 777u}, {"99999999999", 777u},
    };
    for (const Caso& caso : casos) {
        setenv(plataforma::kVariableSemilla, caso.entorno, 1);
        EXPECT_EQ(plataforma::semillaReloj(), caso.esperado) << "RODALIA_SEED=" << caso.entorno;
    }

    setenv(plataforma::kVariableSemilla, "42", 1);
    plataforma::fijarSemillaReloj(5u);
    EXPECT_EQ(plataforma::semillaReloj(), 5u);
    plataforma::fijarSemillaReloj(std::nullopt);
    EXPECT_EQ(plataforma::semillaReloj(), 42u);
}

} // namespace
