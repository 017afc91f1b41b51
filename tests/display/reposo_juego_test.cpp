// The game left alone on a screen where nothing changes: the start screen and the manager's main page, with the
// pointer still. It must not burn a core drawing the same image again and again, and the probe must still count
// its frames, as every window test waits on them.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>

#include "juego_prueba.h"

namespace {

using namespace juego_prueba;

// At most this share of one core over the measure.
constexpr double kCpuReposoMaxima = 0.15;
constexpr int kSegundosReposo = 10;
// Frames a second at rest, with room for a frame that input or a change let through.
constexpr long kFramesPorSegundoReposo = 7;

class ReposoJuego : public JuegoPrueba {
protected:
    // The share of one core the game uses while left alone, measured after the screen has settled; the probe must
    // have counted frames meanwhile.
    double cpuEnReposo(const char* pantalla)
    {
        // The game rests after a number of unchanged frames, which a loaded machine takes longer to draw: the measure
        // starts once the probe's frames come at the resting pace (about five a second), not after a fixed time.
        std::this_thread::sleep_for(std::chrono::seconds(2));
        for (int i = 0; i < 30; ++i) {
            const long desde = sonda().frame;
            std::this_thread::sleep_for(std::chrono::seconds(1));
            if (sonda().frame - desde <= kFramesPorSegundoReposo)
                break;
        }
        const long frameAntes = sonda().frame;
        const double antes = cpuJuego();
        const auto inicio = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(std::chrono::seconds(kSegundosReposo));
        const double despues = cpuJuego();
        const double segundos = std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
        const Sonda s = sonda();
        EXPECT_TRUE(igualesSinMayusculas(s.actual, pantalla)) << s.actual;
        EXPECT_GT(s.frame, frameAntes) << "the probe counted no frame while the game was left alone";
        EXPECT_GE(antes, 0);
        const double parte = (despues - antes) / segundos;
        std::printf("%s left alone: %.1f %% of a core over %.1f s, %ld frames\n", pantalla, 100 * parte, segundos,
            s.frame - frameAntes);
        RecordProperty(std::string("cpu_") + pantalla, std::to_string(parte));
        return parte;
    }
};

TEST_F(ReposoJuego, TheStartScreenAndTheManagerMainPageLeftAloneUseLittleOfACore)
{
    ASSERT_TRUE(arrancarHastaInicio()) << errores();
    moverA(2, 2);
    EXPECT_LE(cpuEnReposo(kInicio), kCpuReposoMaxima);
    // The game still answers at once.
    pulsarConEfecto("OK");
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_NO_FATAL_FAILURE(ir("MainManager", kPartidaNueva));
    ASSERT_TRUE(pulsar("1"));
    ASSERT_TRUE(esperarFrames(3));
    ASSERT_NO_FATAL_FAILURE(ir("Continuar", kMenuManager));
    moverA(2, 2);
    EXPECT_LE(cpuEnReposo(kMenuManager), kCpuReposoMaxima);
}

} // namespace
