/*
 * Tests the layer that turns SDL events into Windows-style messages. crearVentana registers a
 * procedure for a window. SDL events for that window become one or more messages, which
 * sacarMensaje and esperarMensaje hand out one at a time alongside posted messages, and
 * despacharMensaje calls the procedure of a window that still exists. The tests run on SDL's dummy
 * video driver and inject events with SDL_PushEvent. g_recibidos records every call the procedure
 * receives, and on WM_DESTROY the procedure posts a quit with code 9, which the closing test
 * expects. Each test starts from an emptied queue, because creating a window itself produces
 * messages.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/eventos.h"
#include "platform/ventana.h"

namespace {

using namespace plataforma;

// Shared by the procedure and the tests; SetUp clears it so counts and back() refer to the current
// test only.
std::vector<Mensaje> g_recibidos;

ResultadoMensaje procedimiento(Ventana* v, unsigned mensaje, ParamW wParam, ParamL lParam)
{
    g_recibidos.push_back(Mensaje{v, mensaje, wParam, lParam});
    // The code 9 is what ClosingDestroysTheWindowAndDropsItsMessages finds in the quit message's
    // wParam.
    if (mensaje == WM_DESTROY)
        publicarSalida(9);
    // Everything then goes to the default handling, which is what turns WM_CLOSE into destruction.
    return procesarPorDefecto(v, mensaje, wParam, lParam);
}

// A window on SDL's dummy video driver, its queue emptied of what creating it produced.
class VentanaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Set before any window exists, so SDL chooses a driver that needs no display.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        // With the variable absent, windows are not always active, which the first round of
        // AnAlwaysActiveWindowIsActivatedWhenShown relies on.
        unsetenv(kVariableSiempreActiva);
        // Leftovers from an earlier test would otherwise be counted as this test's messages.
        vaciarMensajes();
        g_recibidos.clear();
    }
    void TearDown() override
    {
        // Tests that destroy the window themselves set ventana to nullptr first, so this call also
        // covers a null window.
        destruirVentana(ventana);
        vaciarMensajes();
    }

    void abrir(int ancho = 800, int alto = 600)
    {
        ventana = crearVentana("Rodalia \x80", ancho, alto, procedimiento);
        // An ASSERT inside a helper returns only from abrir; the test body then goes on with a
        // null window.
        ASSERT_NE(ventana, nullptr) << errorVentana();
        // Drops the messages produced by creating the window, so a test sees only what it pushes.
        vaciar();
    }

    // Every message waiting now, one per call, as the loop takes them.
    std::vector<Mensaje> vaciar()
    {
        std::vector<Mensaje> r;
        Mensaje m;
        // sacarMensaje does not wait and returns false once the queue is empty, so the loop ends.
        while (sacarMensaje(m))
            r.push_back(m);
        return r;
    }

    // SDL_PushEvent returns 1 only when the event was actually queued.
    void empujar(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }

    SDL_Event evento(Uint32 tipo)
    {
        SDL_Event e{};
        e.type = tipo;
        return e;
    }

    SDL_Event tecla(Uint32 tipo, SDL_Keycode simbolo, SDL_Scancode posicion)
    {
        SDL_Event e = evento(tipo);
        // The window id is how the layer routes events; events carrying an unknown id are dropped.
        e.key.windowID = SDL_GetWindowID(ventanaSdl(ventana));
        e.key.state = tipo == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = simbolo;
        e.key.keysym.scancode = posicion;
        return e;
    }

    Ventana* ventana = nullptr;
};

TEST_F(VentanaTest, PushedEventsArriveAsMessagesOnePerTake)
{
    abrir();
    const Uint32 id = SDL_GetWindowID(ventanaSdl(ventana));
    empujar(tecla(SDL_KEYDOWN, SDLK_RETURN, SDL_SCANCODE_RETURN));
    SDL_Event t = evento(SDL_TEXTINPUT);
    t.text.windowID = id;
    // Two UTF-8 bytes for é followed by '!'; each character becomes its own WM_CHAR.
    SDL_strlcpy(t.text.text, "\xC3\xA9!", sizeof t.text.text);  // "é!"
    empujar(t);
    empujar(tecla(SDL_KEYUP, SDLK_F8, SDL_SCANCODE_F8));

    struct Esperado {
        unsigned mensaje;
        ParamW wParam;
    };
    // Return yields a key-down and a WM_CHAR 13 ahead of the text's characters. The é arrives as
    // its code point 0xE9, and key-up yields only WM_KEYUP.
    const Esperado esperados[] = {{WM_KEYDOWN, VK_RETURN}, {WM_CHAR, 13}, {WM_CHAR, 0xE9}, {WM_CHAR, '!'},
                                  {WM_KEYUP, VK_F8}};
    for (const Esperado& e : esperados) {
        Mensaje m;
        ASSERT_TRUE(sacarMensaje(m));
        EXPECT_EQ(m.ventana, ventana);
        EXPECT_EQ(m.mensaje, e.mensaje);
        EXPECT_EQ(m.wParam, e.wParam);
    }
    Mensaje m;
    // Three pushed events gave exactly five messages.
    EXPECT_FALSE(sacarMensaje(m));
}

TEST_F(VentanaTest, MousePositionsAreScaledToTheLogicalScreen)
{
    // The logical screen is 800 x 600 here, so positions are halved: 800 becomes 400, 1199 becomes
    // 599 (599.5 truncated) and 2 becomes 1.
    abrir(1600, 1200);
    EXPECT_EQ(rectanguloCliente(ventana).derecha, 1600);
    EXPECT_EQ(rectanguloCliente(ventana).abajo, 1200);
    SDL_Event e = evento(SDL_MOUSEMOTION);
    e.motion.windowID = SDL_GetWindowID(ventanaSdl(ventana));
    e.motion.x = 800;
    e.motion.y = 1199;
    empujar(e);
    SDL_Event b = evento(SDL_MOUSEBUTTONDOWN);
    b.button.windowID = e.motion.windowID;
    b.button.button = SDL_BUTTON_LEFT;
    // Two clicks turn the press into a double-click message.
    b.button.clicks = 2;
    b.button.x = 2;
    b.button.y = 2;
    empujar(b);
    const auto mensajes = vaciar();
    ASSERT_EQ(mensajes.size(), 2u);
    EXPECT_EQ(mensajes[0].mensaje, WM_MOUSEMOVE);
    EXPECT_EQ(xDeParam(mensajes[0].lParam), 400);
    EXPECT_EQ(yDeParam(mensajes[0].lParam), 599);
    EXPECT_EQ(mensajes[1].mensaje, WM_LBUTTONDBLCLK);
    EXPECT_EQ(mensajes[1].lParam, empaquetarPalabras(1, 1));
}

TEST_F(VentanaTest, MousePositionsFollowTheImageSizeTheDeviceSets)
{
    abrir(800, 600);
    EXPECT_EQ(tamanoImagen(ventana).derecha, 800);
    // In an 800 x 600 window, x 400 becomes 400 * 640 / 800 = 320, and y 599 becomes 599 * 480 /
    // 600 = 479.2, truncated to 479.
    setTamanoImagen(ventana, 640, 480);
    setTamanoImagen(ventana, 0, 480); // no size: ignored
    EXPECT_EQ(tamanoImagen(ventana).derecha, 640);
    EXPECT_EQ(tamanoImagen(ventana).abajo, 480);
    SDL_Event e = evento(SDL_MOUSEMOTION);
    e.motion.windowID = SDL_GetWindowID(ventanaSdl(ventana));
    e.motion.x = 400;
    e.motion.y = 599;
    empujar(e);
    const auto mensajes = vaciar();
    ASSERT_EQ(mensajes.size(), 1u);
    EXPECT_EQ(mensajes[0].lParam, empaquetarPalabras(320, 479));
    // A null window reports an empty image size.
    EXPECT_EQ(tamanoImagen(nullptr).derecha, 0);
}

TEST_F(VentanaTest, EventsOfOtherWindowsAreDropped)
{
    abrir();
    SDL_Event e = tecla(SDL_KEYDOWN, SDLK_a, SDL_SCANCODE_A);
    // An id that no window has, so the event is discarded instead of queued.
    e.key.windowID += 100;
    empujar(e);
    EXPECT_TRUE(vaciar().empty());
}

TEST_F(VentanaTest, PostedMessagesComeInOrderAndQuitComesLast)
{
    abrir();
    // The quit is posted first yet comes out after both other messages, because it is handed out
    // only when nothing else is queued.
    publicarSalida(4);
    publicarMensaje(ventana, 0x401, 1, 2);
    // A message for no window still queues.
    publicarMensaje(nullptr, 0x402, 0, 0);
    Mensaje m;
    ASSERT_TRUE(esperarMensaje(m));
    EXPECT_EQ(m.mensaje, 0x401u);
    EXPECT_EQ(m.wParam, 1u);
    EXPECT_EQ(m.lParam, 2);
    ASSERT_TRUE(sacarMensaje(m));
    EXPECT_EQ(m.mensaje, 0x402u);
    // Taking the quit makes esperarMensaje return false, with m filled with WM_QUIT and the exit
    // code.
    EXPECT_FALSE(esperarMensaje(m));
    EXPECT_EQ(m.mensaje, WM_QUIT);
    EXPECT_EQ(m.wParam, 4u);
    // Once taken, the quit is gone.
    EXPECT_FALSE(sacarMensaje(m));

    publicarSalida(0);
    ASSERT_TRUE(sacarMensaje(m)) << "a peek takes the quit message like any other";
    EXPECT_EQ(m.mensaje, WM_QUIT);
}

TEST_F(VentanaTest, DispatchReachesTheProcedureOfALiveWindowOnly)
{
    abrir();
    // Dispatch returns the procedure's result, here the default handling's 0.
    EXPECT_EQ(despacharMensaje(Mensaje{ventana, 0x401, 5, 6}), 0);
    // A null window reaches no procedure, so g_recibidos holds only the first message.
    EXPECT_EQ(despacharMensaje(Mensaje{nullptr, 0x402, 0, 0}), 0);
    ASSERT_EQ(g_recibidos.size(), 1u);
    EXPECT_EQ(g_recibidos[0].mensaje, 0x401u);
    EXPECT_EQ(g_recibidos[0].ventana, ventana);
    // Updating delivers WM_PAINT straight through the procedure rather than through the queue.
    actualizarVentana(ventana);
    EXPECT_EQ(g_recibidos.back().mensaje, WM_PAINT);
}

TEST_F(VentanaTest, ClosingDestroysTheWindowAndDropsItsMessages)
{
    abrir();
    publicarMensaje(ventana, 0x401, 0, 0);
    SDL_Event cerrar = evento(SDL_WINDOWEVENT);
    cerrar.window.windowID = SDL_GetWindowID(ventanaSdl(ventana));
    cerrar.window.event = SDL_WINDOWEVENT_CLOSE;
    empujar(cerrar);
    Mensaje m;
    // The message posted before the close event comes out first.
    ASSERT_TRUE(sacarMensaje(m));
    EXPECT_EQ(m.mensaje, 0x401u);
    ASSERT_TRUE(sacarMensaje(m));
    EXPECT_EQ(m.mensaje, WM_CLOSE);
    // Queued after WM_CLOSE was taken but before dispatch, so destruction removes it.
    publicarMensaje(ventana, 0x402, 0, 0);
    // The default handling of WM_CLOSE destroys the window. This sends WM_DESTROY to the
    // procedure, and the procedure's publicarSalida(9) queues the quit.
    despacharMensaje(m);
    EXPECT_FALSE(ventanaExiste(ventana));
    EXPECT_EQ(g_recibidos.back().mensaje, WM_DESTROY);
    ASSERT_TRUE(sacarMensaje(m));
    EXPECT_EQ(m.mensaje, WM_QUIT) << "the window's own message went with it";
    EXPECT_EQ(m.wParam, 9u);
    destruirVentana(ventana);  // already gone: nothing
    // A destroyed window reports an empty client rectangle.
    EXPECT_EQ(rectanguloCliente(ventana).derecha, 0);
    ventana = nullptr;
    EXPECT_FALSE(esperarMensaje(m)) << "no window and nothing queued: nothing to wait for";
}

TEST_F(VentanaTest, AnAlwaysActiveWindowIsActivatedWhenShown)
{
    // The same steps run without and then with the variable, and the window is destroyed between
    // rounds so each round opens its own.
    for (bool siempre : {false, true}) {
        if (siempre)
            setenv(kVariableSiempreActiva, "1", 1);
        abrir();
        mostrarVentana(ventana, true);
        bool activada = false;
        for (const Mensaje& m : vaciar())
            activada = activada || (m.mensaje == WM_ACTIVATE && m.wParam == WA_ACTIVE);
        EXPECT_EQ(activada, siempre);
        destruirVentana(ventana);
        ventana = nullptr;
    }
    // "0" reads as off, not merely as present.
    setenv(kVariableSiempreActiva, "0", 1);
    EXPECT_FALSE(ventanaSiempreActiva());
    unsetenv(kVariableSiempreActiva);
}

TEST_F(VentanaTest, TheCursorCounterShowsItFromZeroUp)
{
    abrir();
    // The counter starts at 0 and each hide lowers it; the SDL cursor is shown only once the
    // counter is back at 0.
    EXPECT_EQ(mostrarCursor(false), -1);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    EXPECT_EQ(mostrarCursor(false), -2);
    EXPECT_EQ(mostrarCursor(true), -1);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    EXPECT_EQ(mostrarCursor(true), 0);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
}

TEST_F(VentanaTest, AWindowNeedsAProcedure)
{
    // A null procedure refuses creation and leaves a non-empty error text.
    EXPECT_EQ(crearVentana("x", 10, 10, nullptr), nullptr);
    EXPECT_NE(std::string(errorVentana()), "");
}

} // namespace
