// The README's first command, ./play.sh: it records the install folder with the registrar and starts the game
// binary with no arguments of its own. The same two steps on this build's install folder copy, under Xvfb with the
// automation variables, reach the main menu through the start screen's "OK"; closing the window then ends it.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "juego_prueba.h"

namespace {

using namespace juego_prueba;

class ComandoJuego : public JuegoPrueba {};

TEST_F(ComandoJuego, PlayCommandRegistersTheInstallFolderAndTheGameReachesTheMainMenu)
{
    // What the command runs: if these lines change, this test must follow them.
    const std::string comando = leerTexto(fs::path(RODALIA_FUENTES) / "play.sh");
    ASSERT_NE(comando.find("build/tools/registrar \"$PWD/build/install\""), std::string::npos) << comando;
    ASSERT_NE(comando.find("exec build/app/rodalia \"$@\""), std::string::npos) << comando;

    // The registrar writes the folder into an empty registry file, as on a first run.
    escribirRegistro("");
    ASSERT_EQ(
        shell("RODALIA_REGISTRY='" + (tmp / "registry.ini") + "' '" RODALIA_REGISTRAR "' '" + instalacion.ruta() + "'"),
        0);
    EXPECT_NE(leerTexto(tmp / "registry.ini").find(instalacion.ruta()), std::string::npos);

    // A first run: both lists are opened to pick their one entry, the hardware mouse kept.
    arrancar({{"RODALIA_CONFIG_ANSWER", "open-cards,open-devices,ok"}, {"RODALIA_WINDOWED", "1"}});
    ASSERT_FALSE(ventana().empty()) << errores();
    shell("xdotool keydown Escape");
    const Sonda arranque = esperarPantalla("scripts/manager/Inicio.sb", 120);
    shell("xdotool keyup Escape");
    ASSERT_GE(arranque.frame, 0) << errores();
    const double segundos = std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
    RecordProperty("start_screen_seconds", std::to_string(segundos));
    std::printf("start-up to the start screen: %.1f s\n", segundos);
    ASSERT_TRUE(esperarFrames(2));
    {
        // Pressed and released by hand to count the frames from the release to the menu's first frame; one press.
        const Sonda inicial = sonda();
        const ControlSonda* ok = inicial.buscar("OK", "BOTON");
        ASSERT_NE(ok, nullptr) << sonda().actual;
        moverA(ok->x + ok->ancho / 2.0, ok->y + ok->alto / 2.0);
        shell("xdotool mousedown 1");
        esperarFrames(2);
        const long suelto = sonda().frame;
        shell("xdotool mouseup 1");
        const Sonda menu = esperarPantalla("scripts/manager/menuppal.sb", 30);
        ASSERT_GE(menu.frame, 0) << "click lost: OK on the start screen, released at frame " << suelto
                                 << ", still " << sonda().actual << " at frame " << sonda().frame << "\n"
                                 << errores();
        std::printf("frames from the release to the next screen: %ld\n", menu.frame - suelto);
    }
    ASSERT_TRUE(igualesSinMayusculas(sonda().actual, "scripts/manager/menuppal.sb")) << sonda().actual << "\n"
                                                                                     << errores();
    // Closing the window ends the game as the player's window manager would.
    kill(pid, SIGTERM);
    EXPECT_EQ(esperarFin(), 0) << errores();
}

} // namespace
