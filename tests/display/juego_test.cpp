// The real game under Xvfb, on a temporary copy of the install folder and its own registry file: the configuration
// dialog answered, the intro, the start screen with the software cursor, closing, and the start-up failures a
// player can meet. Driven by xdotool; what it drew is read back from its own screenshots.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "juego_prueba.h"

namespace {

using namespace juego_prueba;

class JuegoPantalla : public JuegoPrueba {};

TEST_F(JuegoPantalla, FirstRunShowsTheIntroThenTheStartScreenWithItsCursorAndClosingExitsZero)
{
    arrancar({{"RODALIA_CONFIG_ANSWER", "open-cards,open-devices,toggle-mouse,ok"}});
    const std::string id = ventana();
    ASSERT_FALSE(id.empty()) << errores();
    // The start screen: the title band's gold rules across the screen and the light subtitle under the title.
    auto esPantallaInicio = [](const Imagen& imagen) {
        for (int x = 20; x < 800; x += 60) {
            const std::uint32_t p = imagen.en(x, 181);
            if (((p >> 16) & 0xFF) < 180 || ((p >> 8) & 0xFF) < 120 || (p & 0xFF) > 100)
                return false;
        }
        int subtitulo = 0;
        for (int y = 248; y < 272; ++y)
            for (int x = 200; x < 600; ++x)
                subtitulo += claro(imagen.en(x, y)) ? 1 : 0;
        return subtitulo > 30;
    };
    // F8 during the intro saves a frame of it (a road under a sky, once the first picture is up and faded in);
    // Esc skips it.
    int n = 0;
    bool hayIntro = false;
    Imagen intro;
    while (!hayIntro && n < 6) {
        ASSERT_TRUE(captura(n++, intro)) << errores();
        ASSERT_EQ(intro.ancho, 800);
        ASSERT_EQ(intro.alto, 600);
        int pintados = 0;
        for (std::uint32_t p : intro.pixeles)
            pintados += negro(p) ? 0 : 1;
        hayIntro = pintados > 800 * 600 / 2;
        ASSERT_FALSE(esPantallaInicio(intro)) << "the intro had ended before a frame of it was saved (capture " << n
                                              << ")";
    }
    EXPECT_TRUE(hayIntro);
    // Esc held until the start screen shows: on a loaded machine frames of the intro can be far apart.
    shell("xdotool keydown Escape");
    Imagen pantalla;
    bool hayPantalla = false;
    for (int intento = 0; intento < 8 && !hayPantalla; ++intento) {
        ASSERT_TRUE(captura(n++, pantalla)) << errores();
        ASSERT_EQ(pantalla.ancho, 800);
        ASSERT_EQ(pantalla.alto, 600);
        hayPantalla = esPantallaInicio(pantalla);
    }
    shell("xdotool keyup Escape");
    ASSERT_TRUE(hayPantalla);
    // The window carries the game's icon.
    EXPECT_EQ(shell("xprop -id " + id + " _NET_WM_ICON | grep -q 'Icon (32 x 32)'"), 0);
    EXPECT_NE(intro.pixeles, pantalla.pixeles);
    // The screens' probe file says what is shown: the start screen with its one button.
    const Sonda estado = sonda();
    EXPECT_GT(estado.frame, 0);
    EXPECT_TRUE(igualesSinMayusculas(estado.actual, "scripts/manager/Inicio.sb")) << estado.actual;
    EXPECT_NE(estado.buscar("OK", "BOTON"), nullptr);

    // The software cursor follows the mouse: the image changes in a small region only.
    shell("for i in 1 2 3 4 5; do xdotool mousemove_relative -- 20 10; sleep 0.05; done; sleep 0.5");
    Imagen movida;
    ASSERT_TRUE(captura(n++, movida)) << errores();
    int cambiados = 0;
    for (std::size_t i = 0; i < pantalla.pixeles.size(); ++i)
        cambiados += pantalla.pixeles[i] != movida.pixeles[i] ? 1 : 0;
    EXPECT_GT(cambiados, 20);
    EXPECT_LT(cambiados, 5000);

    // Closing the window (SDL's quit, as SIGTERM gives it) ends the game normally and keeps the choice.
    kill(pid, SIGTERM);
    EXPECT_EQ(esperarFin(), 0) << errores();
    const std::string setup = leerTexto(fs::path(instalacion.ruta()) / "setup.ini");
    EXPECT_NE(setup.find("TarjetaVideoDesc=Primary display (OpenGL)"), std::string::npos) << setup;
    EXPECT_NE(setup.find("TarjetaVideoDevice=OpenGL 2.1 hardware transform and lighting"), std::string::npos) << setup;
    EXPECT_NE(setup.find("HardwareMouse=0"), std::string::npos) << setup;
    EXPECT_FALSE(haySetup(trabajo));

    // The second run takes the saved choice with a plain confirmation.
    arrancar({{"RODALIA_CONFIG_ANSWER", "ok"}});
    ASSERT_FALSE(ventana().empty()) << errores();
    kill(pid, SIGTERM);
    EXPECT_EQ(esperarFin(), 0) << errores();
    EXPECT_EQ(leerTexto(fs::path(instalacion.ruta()) / "setup.ini"), setup);

    // Giving up in the dialog ends with -1 and leaves the file as it was.
    arrancar({{"RODALIA_CONFIG_ANSWER", "toggle-mouse,cancel"}});
    EXPECT_EQ(esperarFin(), 255) << errores();
    EXPECT_EQ(leerTexto(fs::path(instalacion.ruta()) / "setup.ini"), setup);
}

TEST_F(JuegoPantalla, StartUpFailuresSayWhyAndEndWithMinusOne)
{
    // No install folder in the registry: the game's own words say what to do, nothing written anywhere.
    escribirRegistro("");
    arrancar({{"RODALIA_CONFIG_ANSWER", "open-cards,open-devices,ok"}});
    EXPECT_EQ(esperarFin(), 255);
    EXPECT_NE(errores().find("install folder is not recorded"), std::string::npos) << errores();
    EXPECT_NE(errores().find("./play.sh"), std::string::npos) << errores();
    EXPECT_EQ(errores().find("?REGI"), std::string::npos) << errores();
    EXPECT_FALSE(haySetup(instalacion));
    EXPECT_FALSE(haySetup(trabajo));

    // A video driver that does not exist: no window.
    escribirRegistro(instalacion.ruta());
    arrancar({{"RODALIA_CONFIG_ANSWER", "open-cards,open-devices,ok"}, {"SDL_VIDEODRIVER", "no-such-driver"}});
    EXPECT_EQ(esperarFin(), 255);
    EXPECT_NE(errores().find("The game window could not be created."), std::string::npos) << errores();
    // The dialog was confirmed: the choice is kept even though the game could not start.
    EXPECT_TRUE(haySetup(instalacion));
    EXPECT_FALSE(haySetup(trabajo));
    fs::remove(fs::path(instalacion.ruta()) / "setup.ini");

    // The card the dialog kept unknown cannot be found.
    arrancar({{"RODALIA_CONFIG_ANSWER", "ok"}});
    EXPECT_EQ(esperarFin(), 255);
    EXPECT_NE(errores().find("The selected video card could not be found."), std::string::npos) << errores();
}

} // namespace
