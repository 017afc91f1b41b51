/*
 * Drives the window procedure procesarMensajeVentana and the per-frame tickJuego against the
 * recording services. ProcedimientoTest sends messages with no window, or with a real one from
 * SDL's dummy driver. It checks what reaches the input device, the log and estadoShell(). TickTest
 * starts each test with a scheduler, a registered task and listener, an active initialised window
 * and keyboard client 1. It reads one tick's log to pin the frame order, with the intro video in
 * place of the frame until it ends.
 */
#include "servicios_falsos.h"

#include <cstdlib>

namespace {

using namespace plataforma;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Recibido = EntradaFalsa::Recibido;

class ProcedimientoTest : public ShellPrueba {
protected:
    ResultadoMensaje enviar(unsigned mensaje, ParamW wParam = 0, ParamL lParam = 0)
    {
        // A null window is accepted; these tests only look at forwarding and shell state.
        return procesarMensajeVentana(nullptr, mensaje, wParam, lParam);
    }
    void teclas(std::initializer_list<std::pair<unsigned, int>> secuencia)
    {
        for (auto [mensaje, tecla] : secuencia)
            enviar(mensaje, ParamW(tecla));
    }
};

// Rule shown by the cases: a second WM_KEYDOWN of the remembered key with no key up between is
// dropped, except VK_BACK. Any WM_KEYUP, even of another key, clears the remembered key, as does a
// different key going down.
TEST_F(ProcedimientoTest, AutoRepeatReachesTheInputDeviceOnlyForBackspace)
{
    conServicios();
    struct Caso {
        const char* nombre;
        std::vector<std::pair<unsigned, int>> enviados;
        std::vector<Recibido> recibidos;
    };
    const Caso casos[] = {
        {"held key", {{WM_KEYDOWN, 'A'}, {WM_KEYDOWN, 'A'}, {WM_KEYDOWN, 'A'}}, {{WM_KEYDOWN, 'A'}}},
        {"released and pressed again",
         {{WM_KEYDOWN, 'A'}, {WM_KEYUP, 'A'}, {WM_KEYDOWN, 'A'}},
         {{WM_KEYDOWN, 'A'}, {WM_KEYUP, 'A'}, {WM_KEYDOWN, 'A'}}},
        {"backspace repeats", {{WM_KEYDOWN, VK_BACK}, {WM_KEYDOWN, VK_BACK}, {WM_KEYDOWN, VK_BACK}},
         {{WM_KEYDOWN, VK_BACK}, {WM_KEYDOWN, VK_BACK}, {WM_KEYDOWN, VK_BACK}}},
        {"another key in between", {{WM_KEYDOWN, 'A'}, {WM_KEYDOWN, 'B'}, {WM_KEYDOWN, 'A'}, {WM_KEYDOWN, 'A'}},
         {{WM_KEYDOWN, 'A'}, {WM_KEYDOWN, 'B'}, {WM_KEYDOWN, 'A'}}},
        {"any key up resets", {{WM_KEYDOWN, 'A'}, {WM_KEYUP, 'B'}, {WM_KEYDOWN, 'A'}},
         {{WM_KEYDOWN, 'A'}, {WM_KEYUP, 'B'}, {WM_KEYDOWN, 'A'}}},
    };
    for (const Caso& caso : casos) {
        // Resetting the shell clears the key remembered by the previous case, which would
        // otherwise drop this case's first key.
        estadoShell() = EstadoShell{};
        entrada.mensajes.clear();
        for (auto [mensaje, tecla] : caso.enviados)
            enviar(mensaje, ParamW(tecla));
        EXPECT_EQ(entrada.mensajes, caso.recibidos) << caso.nombre;
    }
    // The last case ended down A, up B, down A, so A is remembered; its key up clears it to 0.
    EXPECT_EQ(estadoShell().ultimaTeclaAbajo, unsigned('A'));
    enviar(WM_KEYUP, 'A');
    EXPECT_EQ(estadoShell().ultimaTeclaAbajo, 0u);
}

TEST_F(ProcedimientoTest, CharactersAndLeftAndRightMouseMessagesAreForwarded)
{
    conServicios();
    // Only the first eight are expected through: WM_CHAR, mouse move, and the left and right
    // buttons. Middle button, wheel, system keys and WM_SIZE must not reach the input device.
    for (unsigned m : {WM_CHAR, WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_RBUTTONDOWN,
                       WM_RBUTTONUP, WM_RBUTTONDBLCLK, WM_MBUTTONDOWN, WM_MBUTTONUP, WM_MBUTTONDBLCLK, WM_MOUSEWHEEL,
                       WM_SYSKEYDOWN, WM_SYSKEYUP, WM_SIZE})
        enviar(m, 3);
    EXPECT_EQ(entrada.mensajes,
              (std::vector<Recibido>{{WM_CHAR, 3}, {WM_MOUSEMOVE, 3}, {WM_LBUTTONDOWN, 3}, {WM_LBUTTONUP, 3},
                                     {WM_LBUTTONDBLCLK, 3}, {WM_RBUTTONDOWN, 3}, {WM_RBUTTONUP, 3},
                                     {WM_RBUTTONDBLCLK, 3}}));
}

TEST_F(ProcedimientoTest, NothingIsForwardedWithoutAReadyInputDevice)
{
    // Sent before any service is set, so the procedure has no input device at all and must cope.
    enviar(WM_CHAR, 'x');
    conServicios();
    entrada.preparada = false;
    teclas({{WM_KEYDOWN, 'A'}, {WM_CHAR, 'a'}, {WM_KEYUP, 'A'}});
    EXPECT_THAT(entrada.mensajes, IsEmpty());
    // The filter still remembers nothing was forwarded.
    EXPECT_EQ(estadoShell().ultimaTeclaAbajo, 0u);
}

TEST_F(ProcedimientoTest, ActivationTakesTheWholeWParamAndTellsTheInputDevice)
{
    conServicios();
    enviar(WM_ACTIVATE, WA_ACTIVE);
    EXPECT_TRUE(estadoShell().ventanaActiva);
    enviar(WM_ACTIVATE, WA_INACTIVE);
    EXPECT_FALSE(estadoShell().ventanaActiva);
    // The low word is WA_INACTIVE but the whole value is non-zero, so the window counts as active:
    // the procedure tests all of wParam.
    enviar(WM_ACTIVATE, ParamW(1) << 16);  // inactive but minimised: the flag alone counts
    EXPECT_TRUE(estadoShell().ventanaActiva);
    EXPECT_THAT(tomar(), ElementsAre("entrada activa", "entrada inactiva", "entrada activa"));

    // With the device not ready, the active flag still follows the message but the device is not
    // told.
    entrada.preparada = false;
    enviar(WM_ACTIVATE, WA_INACTIVE);
    EXPECT_FALSE(estadoShell().ventanaActiva);
    EXPECT_THAT(tomar(), IsEmpty());
}

TEST_F(ProcedimientoTest, TheFirstActivationOfTheRunningGameMakesTheKeyboardClient)
{
    conServicios();
    // Before juegoIniciado no client is made; afterwards three activations, one inactive, leave
    // exactly one client, numbered 1.
    enviar(WM_ACTIVATE, WA_ACTIVE);
    EXPECT_EQ(estadoShell().clienteTeclado, nullptr) << "not before the game is initialised";
    estadoShell().juegoIniciado = true;
    enviar(WM_ACTIVATE, WA_INACTIVE);
    enviar(WM_ACTIVATE, WA_CLICKACTIVE);
    enviar(WM_ACTIVATE, WA_ACTIVE);
    ASSERT_NE(estadoShell().clienteTeclado, nullptr);
    EXPECT_EQ(estadoShell().clienteTeclado->numero, 1);
    EXPECT_EQ(entrada.clientes.size(), 1u);
}

TEST_F(ProcedimientoTest, PaintRepaintsOnlyWhileInactiveAndInitialised)
{
    conServicios();
    // Of the three paints only the last, initialised and inactive, repaints.
    enviar(WM_PAINT);
    estadoShell().juegoIniciado = true;
    estadoShell().ventanaActiva = true;
    enviar(WM_PAINT);
    estadoShell().ventanaActiva = false;
    enviar(WM_PAINT);
    EXPECT_THAT(tomar(), ElementsAre("repintar"));
}

TEST_F(ProcedimientoTest, MoveGivesTheRenderDeviceTheScreenRectangleOnceInitialised)
{
    conServicios();
    // The packed 10 and 20 are ignored: the rectangle comes from the window, and with no window
    // every edge is 0.
    enviar(WM_MOVE, 0, empaquetarPalabras(10, 20));
    EXPECT_THAT(tomar(), IsEmpty());
    estadoShell().juegoIniciado = true;
    enviar(WM_MOVE, 0, empaquetarPalabras(10, 20));
    EXPECT_THAT(tomar(), ElementsAre("rectangulo 0 0 0 0"));  // no real window here
}

TEST_F(ProcedimientoTest, VideoEventsAreDrained)
{
    // Sent first with no video service to show it is tolerated; the message id itself is pinned
    // below.
    enviar(WM_EVENTO_VIDEO);
    conServicios();
    EXPECT_EQ(WM_EVENTO_VIDEO, 0x8001u);
    enviar(WM_EVENTO_VIDEO);
    EXPECT_THAT(tomar(), ElementsAre("eventos video"));
}

TEST_F(ProcedimientoTest, DestroyPostsQuitAndThenEverythingGoesToTheDefault)
{
    conServicios();
    // Destruction sets destruida and posts exactly one WM_QUIT with wParam 0. After that, keys,
    // activation and a second destroy are neither forwarded nor acted on.
    enviar(WM_DESTROY);
    EXPECT_TRUE(estadoShell().destruida);
    Mensaje m;
    ASSERT_TRUE(sacarMensaje(m));
    EXPECT_EQ(m.mensaje, WM_QUIT);
    EXPECT_EQ(m.wParam, 0u);
    EXPECT_FALSE(sacarMensaje(m));

    teclas({{WM_KEYDOWN, 'A'}, {WM_CHAR, 'a'}});
    enviar(WM_ACTIVATE, WA_ACTIVE);
    enviar(WM_DESTROY);
    EXPECT_THAT(entrada.mensajes, IsEmpty());
    EXPECT_FALSE(estadoShell().ventanaActiva);
    EXPECT_FALSE(sacarMensaje(m)) << "only one quit";
}

// With a real window (SDL's dummy driver): the close command reaches the default handling, which destroys the
// window; the screen saver and monitor power-off commands are swallowed.
TEST_F(ProcedimientoTest, SystemCommands)
{
    // The dummy driver lets crearVentana succeed without a display; it must be set before the
    // window is made.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    Ventana* v = crearVentana("Rodalia", 800, 600, procesarMensajeVentana);
    ASSERT_NE(v, nullptr) << errorVentana();
    // Swallowed commands return 0 and leave the window alive.
    EXPECT_EQ(procesarMensajeVentana(v, WM_SYSCOMMAND, SC_SCREENSAVE, 0), 0);
    EXPECT_EQ(procesarMensajeVentana(v, WM_SYSCOMMAND, SC_MONITORPOWER, 0), 0);
    EXPECT_TRUE(ventanaExiste(v));
    EXPECT_FALSE(estadoShell().destruida);
    procesarMensajeVentana(v, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_FALSE(ventanaExiste(v));
    EXPECT_TRUE(estadoShell().destruida);
    Mensaje m;
    // Other messages from destroying the window may come before WM_QUIT, so the queue is drained
    // until it appears; an empty queue leaves the wrong message in m and fails the check below.
    while (sacarMensaje(m) && m.mensaje != WM_QUIT) {
    }
    EXPECT_EQ(m.mensaje, WM_QUIT);
}

TEST_F(ProcedimientoTest, MoveReadsTheClientRectangleOfTheWindowInScreenCoordinates)
{
    conServicios();
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    Ventana* v = crearVentana("Rodalia", 800, 600, procesarMensajeVentana);
    ASSERT_NE(v, nullptr) << errorVentana();
    estadoShell().juegoIniciado = true;
    procesarMensajeVentana(v, WM_MOVE, 0, 0);
    const Rectangulo r = rectanguloClientePantalla(v);
    // The client rectangle has the 800 x 600 size asked of crearVentana, whatever its screen
    // position.
    EXPECT_EQ(r.derecha - r.izquierda, 800);
    EXPECT_EQ(r.abajo - r.arriba, 600);
    EXPECT_THAT(tomar(), ElementsAre("rectangulo " + std::to_string(r.izquierda) + " " + std::to_string(r.arriba) +
                                     " " + std::to_string(r.derecha) + " " + std::to_string(r.abajo)));
    // The window is destroyed here so it does not outlive this test.
    destruirVentana(v);
}

class TickTest : public ShellPrueba {
protected:
    void SetUp() override
    {
        // Services must be in place before the scheduler is created. The task and listener are
        // made after it so they register. The cursor is switched on so "cursor" appears in each
        // frame. The keyboard client is made by the input fake, so it is client 1. tomar()
        // discards the setup lines.
        ShellPrueba::SetUp();
        conServicios();
        ASSERT_TRUE(crearGestorEntrada());
        getGestorEntrada()->setDibujarCursor(true);
        estadoShell().juegoIniciado = true;
        estadoShell().ventanaActiva = true;
        estadoShell().clienteTeclado = entrada.crearCliente();
        tarea = std::make_unique<TareaPrueba>(registro, "tarea");
        escucha = std::make_unique<EscuchaPrueba>(registro, "escucha");
        tarea->activar();
        escucha->activo = 1;
        tomar();
    }

    // The intro over, as after its first tick without a file.
    void sinIntro()
    {
        estadoShell().introIniciada = true;
        estadoShell().introReproduciendo = false;
    }

    // Built once the scheduler is ready, so that they register.
    std::unique_ptr<TareaPrueba> tarea;
    std::unique_ptr<EscuchaPrueba> escucha;
};

TEST_F(TickTest, OrdinaryFrame)
{
    sinIntro();
    EXPECT_TRUE(tickJuego());
    // One ordinary tick: input pass, GUI update, frame begin, both task passes, GUI draw, cursor,
    // music, frame end.
    EXPECT_THAT(tomar(), ElementsAre("escucha cliente 1", "gui actualizar", "iniciar frame", "tarea 1", "tarea 2",
                                     "gui dibujar", "cursor", "musica", "finalizar frame"));
}

TEST_F(TickTest, NothingRunsBeforeTheGameIsInitialised)
{
    // Without juegoIniciado the tick returns false and touches no service.
    estadoShell().juegoIniciado = false;
    EXPECT_FALSE(tickJuego());
    EXPECT_THAT(tomar(), IsEmpty());
}

TEST_F(TickTest, AnInactiveWindowRunsOnlyTheInputPass)
{
    estadoShell().ventanaActiva = false;
    // An inactive window gets only the input pass and GUI update, and the intro is not started.
    EXPECT_TRUE(tickJuego());
    EXPECT_TRUE(tickJuego());
    EXPECT_THAT(tomar(), ElementsAre("escucha cliente 1", "gui actualizar", "escucha cliente 1", "gui actualizar"));
    EXPECT_FALSE(estadoShell().introIniciada);
}

TEST_F(TickTest, TheIntroPlaysWithoutFramesUntilItFinishes)
{
    EXPECT_TRUE(tickJuego());
    // The first tick opens and plays the intro and hides the cursor without beginning a frame; the
    // next tick while it plays runs only input.
    EXPECT_THAT(tomar(), ElementsAre("escucha cliente 1", "gui actualizar", "abrir gfx/intro.mpg", "reproducir",
                                     "ocultar cursor"));
    EXPECT_TRUE(estadoShell().introReproduciendo);
    EXPECT_TRUE(tickJuego());
    EXPECT_THAT(tomar(), ElementsAre("escucha cliente 1", "gui actualizar"));

    video.acabado = true;
    EXPECT_TRUE(tickJuego());
    // The frame ended here was never begun.
    EXPECT_THAT(tomar(), ElementsAre("escucha cliente 1", "gui actualizar", "mostrar cursor", "liberar video",
                                     "finalizar frame"));
    EXPECT_FALSE(estadoShell().introReproduciendo);
    EXPECT_TRUE(tickJuego());
    EXPECT_THAT(tomar(), ElementsAre("escucha cliente 1", "gui actualizar", "iniciar frame", "tarea 1", "tarea 2",
                                     "gui dibujar", "cursor", "musica", "finalizar frame"));
}

TEST_F(TickTest, EnterSpaceOrEscapeHeldSkipsTheIntro)
{
    // Each key is tried from a fresh start: the intro is marked not started and the player
    // stopped, so it opens and plays again before the held key skips it.
    for (int tecla : {VK_RETURN, VK_SPACE, VK_ESCAPE}) {
        estadoShell().introIniciada = false;
        video.enMarcha = false;
        entrada.abajo = {tecla};
        EXPECT_TRUE(tickJuego());
        EXPECT_FALSE(estadoShell().introReproduciendo) << tecla;
        EXPECT_THAT(tomar(), ElementsAre("escucha cliente 1", "gui actualizar", "abrir gfx/intro.mpg", "reproducir",
                                         "ocultar cursor", "mostrar cursor", "liberar video", "finalizar frame"));
    }
    // Other keys, or no keyboard client to ask, leave it playing.
    for (bool sinCliente : {false, true}) {
        estadoShell().introIniciada = false;
        // Neither 'A' nor VK_BACK is a skip key; with no keyboard client, even a held VK_ESCAPE
        // cannot be asked about.
        entrada.abajo = sinCliente ? std::set<int>{VK_ESCAPE} : std::set<int>{'A', VK_BACK};
        if (sinCliente)
            estadoShell().clienteTeclado = nullptr;
        tickJuego();
        EXPECT_TRUE(estadoShell().introReproduciendo);
    }
}

TEST_F(TickTest, AnIntroThatStopsOnItsOwnEndsTheIntro)
{
    EXPECT_TRUE(tickJuego());
    tomar();
    // The player stopping without acabado also ends the intro, by the same steps as a finished
    // one.
    video.enMarcha = false;  // released by the player's own events (a user abort)
    EXPECT_TRUE(tickJuego());
    EXPECT_FALSE(estadoShell().introReproduciendo);
    EXPECT_THAT(tomar(), ElementsAre("escucha cliente 1", "gui actualizar", "mostrar cursor", "liberar video",
                                     "finalizar frame"));
}

TEST_F(TickTest, WithoutAnIntroTheFirstTickRunsTheSecondPassAndEndsTheFrame)
{
    // Without the intro, the first tick leaves out frame begin and the first task pass but runs
    // the rest. A video service that fails to open still logs the attempt; with no service at all,
    // no open is tried.
    getGestorEntrada()->pasadaTareas();  // the task in the list already
    tomar();
    for (bool sinReproductor : {false, true}) {
        estadoShell().introIniciada = false;
        video.existe = false;
        if (sinReproductor)
            serviciosFrame().video = nullptr;
        EXPECT_TRUE(tickJuego());
        const Registro esperado = sinReproductor
            ? Registro{"escucha cliente 1", "gui actualizar", "tarea 2", "gui dibujar", "cursor", "musica",
                       "finalizar frame"}
            : Registro{"escucha cliente 1", "gui actualizar", "abrir gfx/intro.mpg", "tarea 2", "gui dibujar",
                       "cursor", "musica", "finalizar frame"};
        EXPECT_EQ(tomar(), esperado);
        EXPECT_TRUE(estadoShell().introIniciada);
        EXPECT_FALSE(estadoShell().introReproduciendo);
    }
}

TEST_F(TickTest, EachF8PressTakesOneBmpScreenshotAlsoDuringTheIntro)
{
    // F8 is taken from pulsadas, so only one capture happens until the test presses it again. The
    // capture comes after the cursor is hidden during the intro, and after music in an ordinary
    // frame.
    entrada.pulsadas = {VK_F8};
    tickJuego();  // intro starts
    EXPECT_THAT(tomar(), ElementsAre("escucha cliente 1", "gui actualizar", "abrir gfx/intro.mpg", "reproducir",
                                     "ocultar cursor", "formato 1", "captura"));
    tickJuego();
    EXPECT_THAT(tomar(), ElementsAre("escucha cliente 1", "gui actualizar"));
    sinIntro();
    entrada.pulsadas = {VK_F8};
    tickJuego();
    EXPECT_THAT(tomar(), ElementsAre("escucha cliente 1", "gui actualizar", "iniciar frame", "tarea 1", "tarea 2",
                                     "gui dibujar", "cursor", "musica", "formato 1", "captura", "finalizar frame"));
}

TEST_F(TickTest, WithoutASchedulerTheFrameStillBeginsAndEnds)
{
    // With no scheduler, the log shows no input pass, GUI update or draw, cursor or music, yet the
    // frame still begins and ends.
    destruirGestorEntrada();
    tomar();
    sinIntro();
    EXPECT_TRUE(tickJuego());
    EXPECT_THAT(tomar(), ElementsAre("iniciar frame", "finalizar frame"));
}

} // namespace
