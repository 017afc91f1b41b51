/*
 * Tests the translation of SDL events into window messages. Small builders make zeroed SDL events
 * of each kind, and the fixture passes them one at a time to traducirEvento. One EstadoTraduccion
 * is kept for the whole test, so modifiers, held buttons and the window size left by earlier
 * events shape later messages. The cases cover virtual key codes, keystroke lParam bits, WM_CHAR
 * from keys and typed text, Alt system keys, mouse positions scaled into the image, button flags
 * and double clicks, window events, the Windows-1252 conversion and the times RelojEventos gives
 * events.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/codificacion.h"
#include "platform/eventos.h"

namespace {

using namespace plataforma;

// Builds a key event from a zeroed SDL_Event. The state follows the type, so SDL_KEYDOWN is
// pressed and any other type is released. keysym.mod stays zero, so Alt, Ctrl or Shift reach the
// translation only through earlier key events kept in the fixture's estado.
SDL_Event tecla(Uint32 tipo, SDL_Keycode simbolo, SDL_Scancode posicion, bool repeticion = false)
{
    SDL_Event e{};
    e.type = tipo;
    e.key.state = tipo == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeticion ? 1 : 0;
    e.key.keysym.sym = simbolo;
    e.key.keysym.scancode = posicion;
    return e;
}

// Builds a button event whose clics is SDL's click count; the tests pass 2 for a double click and
// 3 to check that a third click starts a new pair.
SDL_Event boton(Uint32 tipo, Uint8 cual, int x, int y, Uint8 clics = 1)
{
    SDL_Event e{};
    e.type = tipo;
    e.button.button = cual;
    e.button.x = x;
    e.button.y = y;
    e.button.clicks = clics;
    return e;
}

// Builds a motion event with no button mask, so the MK_ flags a WM_MOUSEMOVE carries come from the
// buttons estado saw pressed earlier.
SDL_Event movimiento(int x, int y)
{
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// Builds a window event whose a and b fill data1 and data2: the new size for
// SDL_WINDOWEVENT_SIZE_CHANGED and the position for SDL_WINDOWEVENT_MOVED.
SDL_Event ventana(Uint8 cual, int a = 0, int b = 0)
{
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = cual;
    e.window.data1 = a;
    e.window.data2 = b;
    return e;
}

SDL_Event texto(const char* utf8)
{
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // SDL_strlcpy stops at the event's fixed text buffer and always terminates it, so a long
    // string is cut rather than overrun.
    SDL_strlcpy(e.text.text, utf8, sizeof e.text.text);
    return e;
}

// Keeps just the message and wParam of a Mensaje so whole expected sequences fit in brace lists;
// lParam and ventana are checked on their own where they matter.
struct Corto {
    unsigned mensaje;
    ParamW wParam;
    bool operator==(const Corto&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Corto& c)
{
    // Prints both fields in hex so a failed comparison shows message and key codes readably;
    // std::dec restores the stream afterwards.
    return os << "{0x" << std::hex << c.mensaje << ", 0x" << c.wParam << std::dec << "}";
}

class EventosTest : public ::testing::Test {
protected:
    // Returns only this event's messages, but estado is shared by every call in the test, so a
    // held Alt, a pressed button or a new window size changes what later events produce.
    std::vector<Mensaje> traducir(const SDL_Event& e)
    {
        std::vector<Mensaje> salida;
        traducirEvento(e, estado, salida);
        return salida;
    }
    std::vector<Corto> cortos(const SDL_Event& e)
    {
        std::vector<Corto> r;
        for (const Mensaje& m : traducir(e))
            r.push_back({m.mensaje, m.wParam});
        return r;
    }
    // A new fixture is built for each test, so every test starts from a default EstadoTraduccion;
    // the mouse tests write its sizes directly.
    EstadoTraduccion estado;
};

TEST_F(EventosTest, KeysBecomeVirtualKeyCodes)
{
    struct Caso {
        SDL_Keycode simbolo;
        SDL_Scancode posicion;
        int vk;
    };
    const Caso casos[] = {
        {SDLK_a, SDL_SCANCODE_A, 'A'},
        {SDLK_a, SDL_SCANCODE_Q, 'A'},            // a French layout: letters follow the layout
        {SDLK_q, SDL_SCANCODE_A, 'Q'},
        {0x430, SDL_SCANCODE_F, 'F'},             // a Cyrillic letter: its position
        {SDLK_AMPERSAND, SDL_SCANCODE_1, '1'},    // digits by position
        {SDLK_0, SDL_SCANCODE_0, '0'},
        {SDLK_F8, SDL_SCANCODE_F8, VK_F8},
        {SDLK_F12, SDL_SCANCODE_F12, 0x7B},
        {SDLK_RETURN, SDL_SCANCODE_RETURN, VK_RETURN},
        {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, VK_RETURN},
        {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, VK_ESCAPE},
        {SDLK_SPACE, SDL_SCANCODE_SPACE, VK_SPACE},
        {SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, VK_BACK},
        {SDLK_TAB, SDL_SCANCODE_TAB, VK_TAB},
        {SDLK_LEFT, SDL_SCANCODE_LEFT, VK_LEFT},
        {SDLK_RIGHT, SDL_SCANCODE_RIGHT, VK_RIGHT},
        {SDLK_UP, SDL_SCANCODE_UP, VK_UP},
        {SDLK_DOWN, SDL_SCANCODE_DOWN, VK_DOWN},
        {SDLK_PAGEUP, SDL_SCANCODE_PAGEUP, VK_PRIOR},
        {SDLK_DELETE, SDL_SCANCODE_DELETE, VK_DELETE},
        {SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, VK_SHIFT},
        {SDLK_RCTRL, SDL_SCANCODE_RCTRL, VK_CONTROL},
        {SDLK_KP_5, SDL_SCANCODE_KP_5, 0x65},
        {SDLK_KP_0, SDL_SCANCODE_KP_0, VK_NUMPAD0},
        {SDLK_KP_PLUS, SDL_SCANCODE_KP_PLUS, VK_ADD},
        {SDLK_SEMICOLON, SDL_SCANCODE_SEMICOLON, VK_OEM_1},
        {0xF1, SDL_SCANCODE_SEMICOLON, VK_OEM_1},  // the Spanish ñ sits there
        {SDLK_LESS, SDL_SCANCODE_NONUSBACKSLASH, VK_OEM_102},
        {SDLK_MUTE, SDL_SCANCODE_MUTE, 0},
    };
    // The scancode's name goes into each failure so the failing row can be told apart.
    for (const Caso& c : casos)
        EXPECT_EQ(teclaVirtual(c.simbolo, c.posicion), c.vk) << SDL_GetScancodeName(c.posicion);
}

TEST_F(EventosTest, KeyMessagesCarryRepeatAndReleaseBits)
{
    // On a first press, lParam holds only the repeat count 1 and the message has no window.
    const auto abajo = traducir(tecla(SDL_KEYDOWN, SDLK_a, SDL_SCANCODE_A));
    ASSERT_EQ(abajo.size(), 1u);
    EXPECT_EQ(abajo[0].mensaje, WM_KEYDOWN);
    EXPECT_EQ(abajo[0].wParam, ParamW('A'));
    EXPECT_EQ(abajo[0].lParam, 1);
    EXPECT_EQ(abajo[0].ventana, nullptr);

    // An SDL repeat marks the key as already down.
    const auto repetida = traducir(tecla(SDL_KEYDOWN, SDLK_a, SDL_SCANCODE_A, true));
    ASSERT_EQ(repetida.size(), 1u);
    EXPECT_EQ(repetida[0].mensaje, WM_KEYDOWN);
    EXPECT_EQ(repetida[0].lParam, 1 | KF_ANTES_ABAJO);

    // A release sets both the previously-down and the released bits.
    const auto arriba = traducir(tecla(SDL_KEYUP, SDLK_a, SDL_SCANCODE_A));
    ASSERT_EQ(arriba.size(), 1u);
    EXPECT_EQ(arriba[0].mensaje, WM_KEYUP);
    EXPECT_EQ(arriba[0].lParam, 1 | KF_ANTES_ABAJO | KF_SOLTADA);

    // Arrow keys carry the extended bit, and a key whose virtual code is 0 yields no message at
    // all.
    const auto flecha = traducir(tecla(SDL_KEYDOWN, SDLK_LEFT, SDL_SCANCODE_LEFT));
    EXPECT_EQ(flecha.at(0).lParam, 1 | KF_EXTENDIDA);
    EXPECT_TRUE(traducir(tecla(SDL_KEYDOWN, SDLK_MUTE, SDL_SCANCODE_MUTE)).empty());
}

TEST_F(EventosTest, ControlCharactersFollowTheirKeysAndTextFollowsTypedText)
{
    struct Caso {
        SDL_Keycode simbolo;
        SDL_Scancode posicion;
        int caracter;
    };
    for (Caso c : {Caso{SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, 8}, Caso{SDLK_TAB, SDL_SCANCODE_TAB, 9},
                   Caso{SDLK_RETURN, SDL_SCANCODE_RETURN, 13}, Caso{SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, 13},
                   Caso{SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, 27}}) {
        EXPECT_EQ(cortos(tecla(SDL_KEYDOWN, c.simbolo, c.posicion)),
                  (std::vector<Corto>{{WM_KEYDOWN, ParamW(c.caracter)}, {WM_CHAR, ParamW(c.caracter)}}));
        EXPECT_EQ(cortos(tecla(SDL_KEYDOWN, c.simbolo, c.posicion, true)).size(), 2u) << "repeats type again";
        EXPECT_EQ(cortos(tecla(SDL_KEYUP, c.simbolo, c.posicion)).size(), 1u);
    }
    // A letter's character comes from the typed text, never from its key.
    EXPECT_EQ(cortos(tecla(SDL_KEYDOWN, SDLK_a, SDL_SCANCODE_A)), (std::vector<Corto>{{WM_KEYDOWN, 'A'}}));
    // "añ€ 中" in UTF-8: one WM_CHAR per Windows-1252 character; the one it lacks is dropped.
    EXPECT_EQ(cortos(texto("a\xC3\xB1\xE2\x82\xAC \xE4\xB8\xAD")),
              (std::vector<Corto>{{WM_CHAR, 'a'}, {WM_CHAR, 0xF1}, {WM_CHAR, 0x80}, {WM_CHAR, ' '}}));
    // Text made only of control codes produces no WM_CHAR, not even a replacement.
    EXPECT_TRUE(cortos(texto("\xC2\x81\x7F")).empty()) << "no control codes from text";
}

TEST_F(EventosTest, AltMakesSystemKeysAndF10IsOne)
{
    EXPECT_EQ(cortos(tecla(SDL_KEYDOWN, SDLK_F10, SDL_SCANCODE_F10)), (std::vector<Corto>{{WM_SYSKEYDOWN, VK_F10}}));
    // Pressing left Alt is itself a system key, and it leaves Alt held in estado for the following
    // steps.
    EXPECT_EQ(cortos(tecla(SDL_KEYDOWN, SDLK_LALT, SDL_SCANCODE_LALT)),
              (std::vector<Corto>{{WM_SYSKEYDOWN, VK_MENU}}));
    // Enter while Alt is held becomes a system key with the Alt bit in lParam, and no WM_CHAR
    // follows.
    const auto conAlt = traducir(tecla(SDL_KEYDOWN, SDLK_RETURN, SDL_SCANCODE_RETURN));
    ASSERT_EQ(conAlt.size(), 1u) << "no character with Alt";
    EXPECT_EQ(conAlt[0].mensaje, WM_SYSKEYDOWN);
    EXPECT_NE(conAlt[0].lParam & KF_ALT_ABAJO, 0);
    // Releasing Alt is a system key release; once Alt is up, B is an ordinary key again.
    EXPECT_EQ(cortos(tecla(SDL_KEYUP, SDLK_LALT, SDL_SCANCODE_LALT)), (std::vector<Corto>{{WM_SYSKEYUP, VK_MENU}}));
    EXPECT_EQ(cortos(tecla(SDL_KEYDOWN, SDLK_b, SDL_SCANCODE_B)), (std::vector<Corto>{{WM_KEYDOWN, 'B'}}));
    // AltGr (Ctrl and Alt) types characters: its keys stay ordinary.
    traducir(tecla(SDL_KEYDOWN, SDLK_LCTRL, SDL_SCANCODE_LCTRL));
    // Ctrl is still held from the line above, so Ctrl and right Alt are both down, yet the 2 key
    // still gives an ordinary WM_KEYDOWN.
    traducir(tecla(SDL_KEYDOWN, SDLK_RALT, SDL_SCANCODE_RALT));
    EXPECT_EQ(cortos(tecla(SDL_KEYDOWN, SDLK_2, SDL_SCANCODE_2)), (std::vector<Corto>{{WM_KEYDOWN, '2'}}));
}

// With the image size left at its default, window positions scale into 800 by 600. A 1600 by 1200
// window halves them and 400 by 300 doubles them (399 becomes 798). At 1024 by 768, x 1023 gives
// 1023 × 800 / 1024 = 799.2, kept as 799.
TEST_F(EventosTest, MousePositionsAreLogicalWhateverTheWindowSize)
{
    struct Caso {
        int ancho, alto, x, y, xLogico, yLogico;
    };
    for (Caso c : {Caso{800, 600, 799, 599, 799, 599}, Caso{1600, 1200, 800, 600, 400, 300},
                   Caso{400, 300, 399, 1, 798, 2}, Caso{1024, 768, 1023, 767, 799, 599}}) {
        // The window size is written straight into estado here; after the loop it is set through a
        // size event instead.
        estado.anchoVentana = c.ancho;
        estado.altoVentana = c.alto;
        const auto m = traducir(movimiento(c.x, c.y));
        ASSERT_EQ(m.size(), 1u);
        EXPECT_EQ(m[0].mensaje, WM_MOUSEMOVE);
        EXPECT_EQ(xDeParam(m[0].lParam), c.xLogico) << c.ancho;
        EXPECT_EQ(yDeParam(m[0].lParam), c.yLogico) << c.alto;
    }
    // A size event tells the translation the new size.
    traducir(ventana(SDL_WINDOWEVENT_SIZE_CHANGED, 1600, 1200));
    // The size event above stored 1600 by 1200, so 1598 and 1198 halve to 799 and 599.
    const auto m = traducir(boton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1598, 1198));
    EXPECT_EQ(m.at(0).lParam, empaquetarPalabras(799, 599));
}

// At 1280 by 1024, an 800 by 600 image scales by 1.6 to 1280 by 960 with 32 rows above it. So y
// 991 gives (991 − 32) / 1.6 = 599.4, kept as 599, and y 10, inside the bar, clamps to 0. At 1000
// by 600 the scale is 1 and the bars are 100 columns wide, so x 950 clamps to 799.
TEST_F(EventosTest, MousePositionsGoThroughTheScalingThatShowsTheImage)
{
    struct Caso {
        int anchoVentana, altoVentana, anchoImagen, altoImagen, x, y, xImagen, yImagen;
    };
    for (Caso c : {Caso{800, 600, 640, 480, 400, 300, 320, 240}, Caso{800, 600, 640, 480, 799, 599, 639, 479},
             // 1280 x 1024 shows 800 x 600 as 1280 x 960 between bars of 32 rows.
             Caso{1280, 1024, 800, 600, 640, 32, 400, 0}, Caso{1280, 1024, 800, 600, 640, 991, 400, 599},
             Caso{1280, 1024, 800, 600, 0, 10, 0, 0}, Caso{1280, 1024, 800, 600, 1279, 1023, 799, 599},
             // 1000 x 600 shows it between bars of 100 columns.
             Caso{1000, 600, 800, 600, 50, 300, 0, 300}, Caso{1000, 600, 800, 600, 100, 0, 0, 0},
             Caso{1000, 600, 800, 600, 899, 599, 799, 599}, Caso{1000, 600, 800, 600, 950, 300, 799, 300}}) {
        estado.anchoVentana = c.anchoVentana;
        estado.altoVentana = c.altoVentana;
        estado.anchoImagen = c.anchoImagen;
        estado.altoImagen = c.altoImagen;
        const auto m = traducir(movimiento(c.x, c.y));
        ASSERT_EQ(m.size(), 1u);
        EXPECT_EQ(m[0].lParam, empaquetarPalabras(c.xImagen, c.yImagen))
            << c.anchoVentana << "x" << c.altoVentana << " at " << c.x << ", " << c.y;
    }
}

// wParam holds the MK_ flags as they are after the event, so a press includes its own button and a
// release leaves it out. An SDL click count of 2 gives a double click, and a count of 3 gives a
// plain press again.
TEST_F(EventosTest, ButtonsGiveDownUpAndDoubleClickWithTheHeldFlags)
{
    EXPECT_EQ(cortos(boton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 1)),
              (std::vector<Corto>{{WM_LBUTTONDOWN, MK_LBUTTON}}));
    EXPECT_EQ(cortos(movimiento(5, 5)), (std::vector<Corto>{{WM_MOUSEMOVE, MK_LBUTTON}}));
    EXPECT_EQ(cortos(boton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 5, 5)), (std::vector<Corto>{{WM_LBUTTONUP, 0}}));
    EXPECT_EQ(cortos(boton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 5, 5, 2)),
              (std::vector<Corto>{{WM_LBUTTONDBLCLK, MK_LBUTTON}}));
    EXPECT_EQ(cortos(boton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 5, 5, 2)), (std::vector<Corto>{{WM_LBUTTONUP, 0}}));
    EXPECT_EQ(cortos(boton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 5, 5, 3)),
              (std::vector<Corto>{{WM_LBUTTONDOWN, MK_LBUTTON}}))
        << "a third click starts a new pair";
    // Releases the left button so no later flags include MK_LBUTTON.
    traducir(boton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 5, 5));
    EXPECT_EQ(cortos(boton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 5, 5, 2)),
              (std::vector<Corto>{{WM_RBUTTONDBLCLK, MK_RBUTTON}}));
    // The right button is still held from its double click, so the middle press reports both.
    EXPECT_EQ(cortos(boton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 5, 5)),
              (std::vector<Corto>{{WM_MBUTTONDOWN, MK_RBUTTON | MK_MBUTTON}}));
    // Shift stays held in estado from here and shows up as MK_SHIFT in the next button message.
    traducir(tecla(SDL_KEYDOWN, SDLK_LSHIFT, SDL_SCANCODE_LSHIFT));
    EXPECT_EQ(cortos(boton(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 5, 5)),
              (std::vector<Corto>{{WM_RBUTTONUP, MK_MBUTTON | MK_SHIFT}}));
    // A button other than left, middle or right gives no message.
    EXPECT_TRUE(traducir(boton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1, 5, 5)).empty());
}

// Focus, expose and close each map to one message. A move packs its position into lParam, and the
// negative y survives the packing.
TEST_F(EventosTest, WindowEvents)
{
    EXPECT_EQ(cortos(ventana(SDL_WINDOWEVENT_FOCUS_GAINED)), (std::vector<Corto>{{WM_ACTIVATE, WA_ACTIVE}}));
    EXPECT_EQ(cortos(ventana(SDL_WINDOWEVENT_FOCUS_LOST)), (std::vector<Corto>{{WM_ACTIVATE, WA_INACTIVE}}));
    EXPECT_EQ(cortos(ventana(SDL_WINDOWEVENT_EXPOSED)), (std::vector<Corto>{{WM_PAINT, 0}}));
    EXPECT_EQ(cortos(ventana(SDL_WINDOWEVENT_CLOSE)), (std::vector<Corto>{{WM_CLOSE, 0}}));
    const auto mover = traducir(ventana(SDL_WINDOWEVENT_MOVED, 30, -4));
    ASSERT_EQ(mover.size(), 1u);
    EXPECT_EQ(mover[0].mensaje, WM_MOVE);
    EXPECT_EQ(xDeParam(mover[0].lParam), 30);
    EXPECT_EQ(yDeParam(mover[0].lParam), -4);
    // SDL_QUIT gives the same WM_CLOSE as the window's close event.
    SDL_Event salir{};
    salir.type = SDL_QUIT;
    EXPECT_EQ(cortos(salir), (std::vector<Corto>{{WM_CLOSE, 0}}));

    // With siempreActiva set, losing focus produces no message.
    estado.siempreActiva = true;
    EXPECT_TRUE(traducir(ventana(SDL_WINDOWEVENT_FOCUS_LOST)).empty());
}

// Every byte from 1 to 255 survives the trip to UTF-8 and back. A character with no Windows-1252
// byte becomes '?' by default or the given replacement, and a '\0' replacement drops it. A cut
// sequence gives one replacement.
TEST(Windows1252Test, EveryByteGoesToUtf8AndBack)
{
    std::string todos;
    for (int b = 1; b < 256; ++b)
        todos += char(b);
    const std::string utf8 = windows1252AUtf8(todos);
    EXPECT_EQ(utf8AWindows1252(utf8), todos);
    EXPECT_EQ(windows1252AUtf8("\x80\xF1"), "\xE2\x82\xAC\xC3\xB1");
    EXPECT_EQ(utf8AWindows1252("x\xE4\xB8\xADy"), "x?y");
    EXPECT_EQ(utf8AWindows1252("x\xE4\xB8\xADy", '\0'), "xy");
    EXPECT_EQ(utf8AWindows1252("\xC3"), "?") << "a cut sequence";
}

} // namespace

namespace {

// A button event's time is the window system's own when it was noted just before (moved onto SDL's clock by the
// first such event's offset), so that two clicks keep the distance the player put between them even when SDL took
// them from the window system in one go; other events, and a button event without a note of its own, keep SDL's.
TEST(RelojEventosTest, ButtonEventsTakeTheWindowSystemsTimeOnSdlsClock)
{
    // The cases pair note 1 with left-button events and note 3 with right-button ones, matching
    // SDL's button numbers.
    struct Paso {
        int notaBoton; // 0: no note before the event
        bool notaAbajo;
        std::uint32_t notaTiempo;
        Uint32 tipo;
        Uint8 boton;
        Uint32 sello; // SDL's stamp
        std::uint32_t tiempo;
    };
    struct Caso {
        const char* nombre;
        std::vector<Paso> pasos;
    };
    // In the second case the first two notes mismatch the event and are ignored. The third note
    // (7200, stamp 400) is the first one taken, so the later 7300 becomes 7300 + 400 − 7200 = 500.
    // When the clock wraps, 0x10 − 0xFFFFFFF0 is 32 modulo 2^32, so the release lands at 100 + 32
    // = 132.
    const Caso casos[] = {
        {"a double click taken by SDL in one go",
            {{1, true, 50000, SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 900, 900},
                {1, false, 50050, SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 901, 950},
                {1, true, 50100, SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 901, 1000},
                {1, false, 50150, SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 902, 1050}}},
        {"a note of another button or direction is not taken",
            {{3, true, 7000, SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 40, 40},
                {1, true, 7100, SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 45, 45},
                {3, true, 7200, SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 400, 400},
                {0, false, 0, SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 430, 430},
                {3, false, 7300, SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 800, 500}}},
        {"other events keep SDL's stamp", {{1, true, 100, SDL_MOUSEMOTION, 0, 70, 70},
                                              {0, false, 0, SDL_KEYDOWN, 0, 75, 75}}},
        {"the window system's clock wrapping", {{1, true, 0xFFFFFFF0u, SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 100},
                                                   {1, false, 0x10u, SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 101, 132}}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // A fresh RelojEventos for each case, so one case's offset cannot shift the next.
        RelojEventos reloj;
        int n = 0;
        for (const Paso& p : caso.pasos) {
            SCOPED_TRACE(n++);
            if (p.notaBoton != 0)
                reloj.anotarBotonSistema(p.notaBoton, p.notaAbajo, p.notaTiempo);
            SDL_Event e = p.tipo == SDL_MOUSEMOTION ? movimiento(1, 1)
                          : p.tipo == SDL_KEYDOWN   ? tecla(SDL_KEYDOWN, SDLK_a, SDL_SCANCODE_A)
                                                    : boton(p.tipo, p.boton, 1, 1);
            // The builders leave the stamp at zero, so it is set here after the event is built.
            e.common.timestamp = p.sello;
            EXPECT_EQ(reloj.tiempo(e), p.tiempo);
        }
    }
}

} // namespace
