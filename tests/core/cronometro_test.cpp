/*
 * Before each test the fixture switches the platform clock to a manual one that starts at 10000
 * ms, and afterwards it goes back to the real clock, so each reading in milliseconds is exact. The
 * tests show that getTranscurrido measures from the start, while getParcial measures from the
 * previous lap reading and moves the lap point to now.
 */
#include "core/cronometro.h"

#include <gtest/gtest.h>

#include "platform/reloj.h"

namespace {

class CronometroTest : public ::testing::Test {
protected:
    // Starting at 10000 instead of 0 keeps reiniciar's returned tick apart from an elapsed count.
    void SetUp() override { plataforma::fijarRelojManual(10000); }
    void TearDown() override { plataforma::usarRelojReal(); }
    static void pasar(std::uint32_t ms) { plataforma::avanzarReloj(ms); }
};

TEST_F(CronometroTest, ElapsedAndLapReadings) {
    CCronometro c;
    EXPECT_EQ(c.getTranscurrido(), 0u);
    pasar(120);
    EXPECT_EQ(c.getTranscurrido(), 120u);
    // The first lap reading measures from construction.
    EXPECT_EQ(c.getParcial(), 120u);
    pasar(30);
    EXPECT_EQ(c.getParcial(), 30u);
    // A second reading at the same tick gives 0 because the first one moved the lap point.
    EXPECT_EQ(c.getParcial(), 0u);
    EXPECT_EQ(c.getTranscurrido(), 150u);
}

TEST_F(CronometroTest, RestartMovesOnlyTheStart) {
    CCronometro c;
    pasar(100);
    // reiniciar returns the current tick: 10000 + 100.
    EXPECT_EQ(c.reiniciar(), 10100u);
    pasar(40);
    EXPECT_EQ(c.getTranscurrido(), 40u);
    // The lap point is still the construction tick.
    EXPECT_EQ(c.getParcial(), 140u);
    // While paused the flag stays set across a restart.
    c.pausar();
    c.reiniciar();
    EXPECT_TRUE(c.estaPausado());
}

TEST_F(CronometroTest, PausedTimeCountsInNeitherReading) {
    CCronometro c;
    pasar(200);
    c.pausar();
    pasar(100);
    c.pausar(); // a second pause keeps the first pause tick
    pasar(400);
    // Only the 200 ms before the first pause count; the 500 ms spent paused count toward neither
    // reading.
    EXPECT_EQ(c.getTranscurrido(), 200u);
    EXPECT_EQ(c.getParcial(), 200u);
    EXPECT_EQ(c.getParcial(), 0u);
    c.reanudar();
    EXPECT_FALSE(c.estaPausado());
    EXPECT_EQ(c.getTranscurrido(), 200u);
    // The last lap reading was taken while paused, so resuming leaves nothing on the lap.
    EXPECT_EQ(c.getParcial(), 0u);
    pasar(50);
    EXPECT_EQ(c.getTranscurrido(), 250u);
    EXPECT_EQ(c.getParcial(), 50u);
}

TEST_F(CronometroTest, ResumeWhileRunningChangesNothing) {
    CCronometro c;
    pasar(70);
    c.reanudar();
    EXPECT_EQ(c.getTranscurrido(), 70u);
    EXPECT_EQ(c.getParcial(), 70u);
}

TEST_F(CronometroTest, ReadingsSurviveTheTickCounterWrapping) {
    // The counter starts 256 ms below its wrap, and 0x180 = 384 ms carries it past the wrap to
    // 0x80; unsigned subtraction still gives 0x180.
    plataforma::fijarRelojManual(0xFFFFFF00u);
    CCronometro c;
    pasar(0x180);
    EXPECT_EQ(c.getTranscurrido(), 0x180u);
    c.pausar();
    pasar(500);
    c.reanudar();
    pasar(20);
    // The 500 ms pause is left out even after the wrap, so the reading is 384 + 20.
    EXPECT_EQ(c.getTranscurrido(), 0x180u + 20u);
}

} // namespace
