/*
 * Tests the platform clock and the values derived from it. The manual clock moves only when
 * advanced or slept, while the real clock follows the system. The seed is chosen from an explicit
 * override, then an environment variable, then the clock, and an environment variable can fix the
 * race frame time. The clock mode, the seed override and the seed variable are process-wide, so
 * TearDown resets all three after each test to keep one test's settings from leaking into the
 * next.
 */
#include "platform/reloj.h"

#include <cstdlib>

#include <gtest/gtest.h>

namespace {

class RelojTest : public ::testing::Test {
protected:
    void TearDown() override {
        plataforma::usarRelojReal();
        plataforma::fijarSemillaReloj(std::nullopt);
        // The race frame variable is not reset here; the test that sets it unsets it itself.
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
    // 1250 + 10 = 1260; ticksMs reads the same counter as tiempoMs under the manual clock.
    EXPECT_EQ(plataforma::ticksMs(), 1260u);
    // The counter wraps like the system's.
    plataforma::fijarRelojManual(0xFFFFFFF0u);
    plataforma::avanzarReloj(0x20);
    // 0xFFFFFFF0 + 0x20 is 0x100000010, which kept to 32 bits is 0x10.
    EXPECT_EQ(plataforma::tiempoMs(), 0x10u);
}

TEST_F(RelojTest, RealClockNeverGoesBack) {
    plataforma::usarRelojReal();
    EXPECT_FALSE(plataforma::relojManual());
    const std::uint32_t antes = plataforma::tiempoMs();
    plataforma::dormirMs(2);
    // The difference is taken in uint32 so a counter wrap between the two reads still gives the
    // elapsed time.
    EXPECT_GE(static_cast<std::uint32_t>(plataforma::tiempoMs() - antes), 2u);
    // avanzarReloj has no effect on the real clock.
    plataforma::avanzarReloj(1000000);
    EXPECT_LT(static_cast<std::uint32_t>(plataforma::tiempoMs() - antes), 1000000u);
}

TEST_F(RelojTest, SeedComesFromOverrideThenEnvironmentThenClock) {
    plataforma::fijarRelojManual(777);
    // With no override and no variable set yet, the seed is the manual clock's time, 777.
    EXPECT_EQ(plataforma::semillaReloj(), 777u);

    struct Caso {
        const char* entorno;
        std::uint32_t esperado;
    };
    // "-1" is accepted and wrapped to 32 bits as 4294967295, while 99999999999, which is above
    // that, is refused.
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
    // The override beats the variable; clearing it brings the variable's 42 back.
    plataforma::fijarSemillaReloj(5u);
    EXPECT_EQ(plataforma::semillaReloj(), 5u);
    plataforma::fijarSemillaReloj(std::nullopt);
    EXPECT_EQ(plataforma::semillaReloj(), 42u);
}

TEST_F(RelojTest, RaceFrameTimeIsTheMeasuredOneUnlessTheEnvironmentFixesIt) {
    unsetenv(plataforma::kVariableFrameCarrera);
    // With the variable unset, the measured time passed in comes back unchanged.
    EXPECT_EQ(plataforma::msFrameCarrera(250), 250u);
    struct Caso {
        const char* entorno;
        std::uint32_t esperado;
    };
    const Caso casos[] = {
        {"40", 40u}, {"1", 1u}, {"1000", 1000u},
        // Out of range or not a whole number: the measured time stands.
        {"0", 250u}, {"1001", 250u}, {"-40", 250u}, {"", 250u}, {"40ms", 250u}, {"fast", 250u},
    };
    for (const Caso& caso : casos) {
        setenv(plataforma::kVariableFrameCarrera, caso.entorno, 1);
        EXPECT_EQ(plataforma::msFrameCarrera(250), caso.esperado) << "RODALIA_RACE_FRAME_MS=" << caso.entorno;
    }
    unsetenv(plataforma::kVariableFrameCarrera);
}

} // namespace
