// The manager's main page as the game shows it: the game itself is started on the build's install folder, taken
// by real clicks through the start screen, the main menu and a new career to the season's main page, left there
// with the pointer on its corner, and its frames counted for ten seconds from the interface probe's frame number
// (the probe writes one small file a frame, so the figure includes that). Run it at the mode's size, once for each
// llvmpipe thread count, pinned to the cores the game may use:
//   LP_NUM_THREADS=2 LIBGL_ALWAYS_SOFTWARE=1 taskset -c 2,3 xvfb-run -a -s "-screen 0 800x600x24" bench_pagina_manager
// (from build-rel/tools/bench/).
// It prints "main page: N frames in S s = F frames a second".
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "../../tests/display/juego_prueba.h"

namespace {

using namespace juego_prueba;

class PaginaManager : public JuegoPrueba {};

TEST_F(PaginaManager, FramesASecond)
{
    // The game draws every frame, unpaced: the figure is what a frame costs.
    setenv("RODALIA_UNCAPPED", "1", 1);
    ASSERT_NO_FATAL_FAILURE(arrancarHastaPaginaManager());
    moverA(2, 2);
    // Settled: the page's first frames load what it shows.
    std::this_thread::sleep_for(std::chrono::seconds(2));
    const long desde = sonda().frame;
    const auto inicio = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(10));
    const long hasta = sonda().frame;
    const double segundos = std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
    ASSERT_TRUE(igualesSinMayusculas(sonda().actual, kMenuManager)) << sonda().actual;
    const char* hilos = std::getenv("LP_NUM_THREADS");
    std::printf("main page (LP_NUM_THREADS=%s): %ld frames in %.1f s = %.1f frames a second\n",
        hilos != nullptr ? hilos : "default", hasta - desde, segundos, double(hasta - desde) / segundos);
}

} // namespace
