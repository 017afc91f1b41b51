// The configuration dialog in a real window, driven by real keys and clicks through xdotool.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include <unistd.h>

#include "app/dialogo_config.h"
#include "carpeta_temporal.h"
#include "core/tabla_textos.h"
#include "juego_prueba.h"
#include "platform/ventana.h"

namespace {

const std::vector<TarjetaDialogo> kTarjetas = {
    {"Card A", {"A one", "A two"}},
    {"Card B", {"B one", "B two", "B three"}},
};

class DialogoConfigPantalla : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("SDL_VIDEODRIVER", "x11", 1);
        unsetenv(plataforma::kVariableRespuestaConfig);
    }
    void TearDown() override { CTablaTextos::liberar(); }

    // Runs the dialog under its own title while xdotool finds its window ($W in the commands), focuses it and
    // plays the commands.
    bool ejecutar(ConfigVideoDialogo& config, const std::string& titulo, const std::string& xdotool)
    {
        tmp.escribir("Strings.txt", "CCFG " + titulo + "\nCSUN Unknown\nCSJU Play\nCSEX Exit\n");
        CTablaTextos::cargar((tmp / "Strings.txt").c_str());
        int codigo = -1;
        std::thread jugador([&] {
            // On a loaded X server the window found was once gone by the time it was focused (BadWindow): the
            // search and the focus are tried again together.
            const std::string orden = "for j in 1 2 3; do " + xdotool_prueba::buscarVentana(titulo) +
                                      " && xdotool windowfocus --sync $W 2>/dev/null && break; W=; sleep 0.5; done; " +
                                      "[ -n \"$W\" ] && " +
                                      // Keys sent before the window has taken the focus are lost: a loaded machine needs a moment.
                                      "sleep 1 && xdotool " + xdotool +
                                      // A dialog that xdotool could not reach is closed, as the system would.
                                      " || { kill -TERM " + std::to_string(getpid()) + "; exit 1; }";
            codigo = std::system(orden.c_str());
        });
        const bool confirmado = mostrarDialogoConfig(nullptr, &config);
        jugador.join();
        EXPECT_EQ(codigo, 0) << "xdotool failed";
        return confirmado;
    }

    CarpetaTemporal tmp;
};

TEST_F(DialogoConfigPantalla, KeysOpenChooseTickAndConfirm)
{
    // F4 opens the unknown card list (the cards come in, the first chosen), Down chooses the second card, whose
    // devices replace the list; Alt+Down opens the device list, two Downs choose the third; Space unticks the
    // hardware mouse and Enter confirms.
    // Once in a CI run the first Down never reached the dialog (the first card stayed chosen) and could not be made
    // to fail again: a run that ends elsewhere is played once more, and the second must end right.
    ConfigVideoDialogo config;
    for (int intento = 1; intento <= 2; ++intento) {
        config = ConfigVideoDialogo{kTarjetas, "", "", 1};
        ASSERT_TRUE(ejecutar(config, "Dialog keys",
            "key --delay 120 F4 Down Return Tab alt+Down Down Down Return Tab space Return"));
        if (config.descTarjeta == "Card B" && config.descDispositivo == "B three" && config.ratonHardware == 0)
            break;
        std::printf("Run %d of the keys ended on \"%s\", \"%s\", hardware mouse %d\n", intento,
            config.descTarjeta.c_str(), config.descDispositivo.c_str(), config.ratonHardware);
    }
    EXPECT_EQ(config.descTarjeta, "Card B");
    EXPECT_EQ(config.descDispositivo, "B three");
    EXPECT_EQ(config.ratonHardware, 0);
}

TEST_F(DialogoConfigPantalla, ClicksOpenAListChooseAnEntryAndPressPlay)
{
    ConfigVideoDialogo config{kTarjetas, "Card A", "A two", 1};
    // The card list (9,25 dialog units: 13,40 pixels) opens under it in rows of 15 pixels; Play is at 80,110
    // (120,178 pixels, 142 x 22).
    ASSERT_TRUE(ejecutar(config, "Dialog clicks",
        "mousemove --sync --window $W 100 50 click 1 sleep 0.2 mousemove --window $W 100 84 click 1 sleep 0.2 "
        "mousemove --window $W 190 189 click 1"));
    EXPECT_EQ(config.descTarjeta, "Card B");
    EXPECT_EQ(config.descDispositivo, "B one");
    EXPECT_EQ(config.ratonHardware, 1);
}

TEST_F(DialogoConfigPantalla, EscapeGivesUp)
{
    ConfigVideoDialogo config{kTarjetas, "Card B", "B two", 1};
    EXPECT_FALSE(ejecutar(config, "Dialog escape", "key Tab Tab space Escape"));
    EXPECT_EQ(config.descDispositivo, "B two");
    EXPECT_EQ(config.ratonHardware, 0);
}

TEST_F(DialogoConfigPantalla, EnterOnTheFocusedExitButtonGivesUp)
{
    ConfigVideoDialogo config{kTarjetas, "Card B", "B two", 1};
    EXPECT_FALSE(ejecutar(config, "Dialog exit", "key --delay 60 shift+Tab Return"));
}

// Play held down: the press ends the dialog, and its release, which comes later, is not lost with the dialog's window.
// Lost, SDL would keep the button down and take the next window's first press for no change.
int g_pulsacionesTrasDialogo = 0;

TEST_F(DialogoConfigPantalla, PlayHeldDownLeavesTheNextWindowItsFirstPress)
{
    ConfigVideoDialogo config{kTarjetas, "Card A", "A two", 1};
    // No --sync: the click test before may have left the pointer where Play is, and xdotool would wait for a move.
    ASSERT_TRUE(ejecutar(config, "Dialog held", "mousemove --window $W 190 189 mousedown 1 sleep 0.4 mouseup 1"));

    setenv(plataforma::kVariableSiempreActiva, "1", 1);
    g_pulsacionesTrasDialogo = 0;
    plataforma::Ventana* ventana = plataforma::crearVentana("Window after the dialog", 320, 200,
        [](plataforma::Ventana* v, unsigned mensaje, plataforma::ParamW wParam, plataforma::ParamL lParam) {
            if (mensaje == plataforma::WM_LBUTTONDOWN)
                ++g_pulsacionesTrasDialogo;
            return plataforma::procesarPorDefecto(v, mensaje, wParam, lParam);
        });
    ASSERT_NE(ventana, nullptr) << plataforma::errorVentana();
    plataforma::mostrarVentana(ventana, true);
    std::atomic<bool> hecho = false;
    int codigo = -1;
    std::thread jugador([&] {
        codigo = std::system((xdotool_prueba::buscarVentana("Window after the dialog") +
                              " && xdotool windowfocus --sync $W && xdotool mousemove --sync --window $W 100 100 && "
                              "sleep 0.5 && xdotool mousedown 1 && sleep 0.4 && xdotool mouseup 1")
                                 .c_str());
        hecho = true;
    });
    // The window's messages are taken until the press has come and xdotool is done (20 s at most).
    const auto fin = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while ((!hecho || g_pulsacionesTrasDialogo == 0) && std::chrono::steady_clock::now() < fin) {
        plataforma::Mensaje m;
        while (plataforma::sacarMensaje(m))
            plataforma::despacharMensaje(m);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    jugador.join();
    plataforma::destruirVentana(ventana);
    plataforma::vaciarMensajes();
    EXPECT_EQ(codigo, 0) << "xdotool failed";
    EXPECT_EQ(g_pulsacionesTrasDialogo, 1);
}

} // namespace
