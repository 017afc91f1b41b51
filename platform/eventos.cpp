/*
 * Translates SDL events into Windows-style messages without a window handle, appending them to a
 * vector. EstadoTraduccion carries state between calls: held modifiers and buttons, window and
 * image sizes, and the last mouse position in image pixels. Because of that state, events must be
 * translated one at a time in the order SDL delivers them. Mouse coordinates pass through
 * puntoEnImagen, text through the Windows-1252 conversion, and keys through teclaVirtual.
 * RelojEventos restates mouse-button times on a clock the caller notes, and esperarBotonesSueltos
 * polls SDL until no button is held.
 */
#include "platform/eventos.h"

#include "platform/codificacion.h"
#include "platform/encuadre.h"

#include <SDL.h>

#include <cstdint>

namespace plataforma {

namespace {

// A byte that typing can give: no control codes, C0 or C1.
bool esCaracterEscrito(unsigned char b)
{
    // Bytes 0x80 to 0x9F pass only when the code page gives them a character above U+00FF. The
    // undefined ones keep their C1 code point and are dropped, like C0 controls and DEL.
    if (b < 0x20 || b == 0x7F)
        return false;
    return b < 0x80 || b > 0x9F || codigoWindows1252(b) >= 0x100;
}

// Keys that Windows marks as extended in lParam.
bool esExtendida(int posicion)
{
    switch (posicion) {
    case SDL_SCANCODE_RCTRL:
    case SDL_SCANCODE_RALT:
    case SDL_SCANCODE_LGUI:
    case SDL_SCANCODE_RGUI:
    case SDL_SCANCODE_APPLICATION:
    case SDL_SCANCODE_INSERT:
    case SDL_SCANCODE_DELETE:
    case SDL_SCANCODE_HOME:
    case SDL_SCANCODE_END:
    case SDL_SCANCODE_PAGEUP:
    case SDL_SCANCODE_PAGEDOWN:
    case SDL_SCANCODE_LEFT:
    case SDL_SCANCODE_RIGHT:
    case SDL_SCANCODE_UP:
    case SDL_SCANCODE_DOWN:
    case SDL_SCANCODE_KP_ENTER:
    case SDL_SCANCODE_KP_DIVIDE:
    case SDL_SCANCODE_NUMLOCKCLEAR:
    case SDL_SCANCODE_PRINTSCREEN:
        return true;
    default:
        return false;
    }
}

void anotarModificador(int posicion, bool abajo, EstadoTraduccion& estado)
{
    // The left and right keys of a pair set and clear the same flag; every other key leaves the
    // state alone.
    switch (posicion) {
    case SDL_SCANCODE_LSHIFT:
    case SDL_SCANCODE_RSHIFT:
        estado.mayusculas = abajo;
        break;
    case SDL_SCANCODE_LCTRL:
    case SDL_SCANCODE_RCTRL:
        estado.control = abajo;
        break;
    case SDL_SCANCODE_LALT:
    case SDL_SCANCODE_RALT:
        estado.alt = abajo;
        break;
    default:
        break;
    }
}

ParamW banderasRaton(const EstadoTraduccion& estado)
{
    // Alt takes no part here; only held buttons, Shift and Control are combined.
    return estado.botones | (estado.mayusculas ? MK_SHIFT : 0) | (estado.control ? MK_CONTROL : 0);
}

void anadir(std::vector<Mensaje>& salida, unsigned mensaje, ParamW wParam, ParamL lParam)
{
    salida.push_back(Mensaje{nullptr, mensaje, wParam, lParam});
}

void traducirTecla(const SDL_KeyboardEvent& e, bool abajo, EstadoTraduccion& estado, std::vector<Mensaje>& salida)
{
    const int posicion = e.keysym.scancode;
    // A press counts its own modifier (Alt down gives a system key); a release is judged before it.
    if (abajo)
        anotarModificador(posicion, true, estado);
    const int vk = teclaVirtual(e.keysym.sym, posicion);
    // F10 always counts as a system key; Alt counts only while Control is not held.
    const bool sistema = vk == VK_F10 || (estado.alt && !estado.control);
    // lParam marks extended keys and a held Alt. A release also sets the previous-state and
    // released bits, and an SDL repeat sets the previous-state bit.
    ParamL lParam = KF_REPETICION | (esExtendida(posicion) ? KF_EXTENDIDA : 0) | (estado.alt ? KF_ALT_ABAJO : 0);
    if (!abajo) {
        lParam |= KF_ANTES_ABAJO | KF_SOLTADA;
        anotarModificador(posicion, false, estado);
    } else if (e.repeat) {
        lParam |= KF_ANTES_ABAJO;
    }
    // A vk of 0 means teclaVirtual has no code for the key, so it sends no message.
    if (vk == 0)
        return;
    if (abajo)
        anadir(salida, sistema ? WM_SYSKEYDOWN : WM_KEYDOWN, ParamW(vk), lParam);
    else
        anadir(salida, sistema ? WM_SYSKEYUP : WM_KEYUP, ParamW(vk), lParam);
    // Typed text brings no control characters: these four come from their keys, repeats included.
    if (abajo && !sistema && (vk == VK_BACK || vk == VK_TAB || vk == VK_RETURN || vk == VK_ESCAPE))
        anadir(salida, WM_CHAR, ParamW(vk), lParam);
}

// The window pixel through the scaling that shows the image, into the image's pixels.
void situarRaton(EstadoTraduccion& estado, int x, int y)
{
    const PuntoImagen p =
        puntoEnImagen(x, y, estado.anchoVentana, estado.altoVentana, estado.anchoImagen, estado.altoImagen);
    estado.ultimoX = p.x;
    estado.ultimoY = p.y;
}

void traducirBoton(const SDL_MouseButtonEvent& e, bool abajo, EstadoTraduccion& estado, std::vector<Mensaje>& salida)
{
    ParamW bit;
    unsigned base; // the button-down message; up is base + 1, double click base + 2
    switch (e.button) {
    case SDL_BUTTON_LEFT:
        bit = MK_LBUTTON;
        base = WM_LBUTTONDOWN;
        break;
    case SDL_BUTTON_RIGHT:
        bit = MK_RBUTTON;
        base = WM_RBUTTONDOWN;
        break;
    case SDL_BUTTON_MIDDLE:
        bit = MK_MBUTTON;
        base = WM_MBUTTONDOWN;
        break;
    // Other buttons send nothing and leave the last position unchanged.
    default:
        return;
    }
    situarRaton(estado, e.x, e.y);
    unsigned mensaje;
    // The bit changes before banderasRaton runs, so a down message includes its own button and an
    // up message no longer does.
    if (abajo) {
        estado.botones |= bit;
        // Clicks 2, 4, ... of a run are double clicks, as the system pairs them.
        mensaje = (e.clicks >= 2 && e.clicks % 2 == 0) ? base + 2 : base;
    } else {
        estado.botones &= ~bit;
        mensaje = base + 1;
    }
    anadir(salida, mensaje, banderasRaton(estado), empaquetarPalabras(estado.ultimoX, estado.ultimoY));
}

void traducirVentana(const SDL_WindowEvent& e, EstadoTraduccion& estado, std::vector<Mensaje>& salida)
{
    switch (e.event) {
    case SDL_WINDOWEVENT_EXPOSED:
        anadir(salida, WM_PAINT, 0, 0);
        break;
    case SDL_WINDOWEVENT_MOVED:
        anadir(salida, WM_MOVE, 0, empaquetarPalabras(e.data1, e.data2));
        break;
    // The new size feeds later mouse scaling through situarRaton.
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        estado.anchoVentana = e.data1;
        estado.altoVentana = e.data2;
        anadir(salida, WM_SIZE, 0, empaquetarPalabras(e.data1, e.data2));
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        anadir(salida, WM_ACTIVATE, WA_ACTIVE, 0);
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        // With siempreActiva set, the game is never told it lost focus.
        if (!estado.siempreActiva)
            anadir(salida, WM_ACTIVATE, WA_INACTIVE, 0);
        break;
    case SDL_WINDOWEVENT_CLOSE:
        anadir(salida, WM_CLOSE, 0, 0);
        break;
    default:
        break;
    }
}

} // namespace

int teclaVirtual(int codigoTecla, int codigoPosicion)
{
    // A letter taken from the key's symbol wins over the key's position, so the letter of the
    // active layout is reported. The position supplies a letter only when the symbol is not one.
    if (codigoTecla >= 'a' && codigoTecla <= 'z')
        return codigoTecla - 'a' + 'A';
    const int p = codigoPosicion;
    if (p >= SDL_SCANCODE_A && p <= SDL_SCANCODE_Z)
        return 'A' + (p - SDL_SCANCODE_A);
    // SDL orders 1 to 9 before 0, so 0 is handled in the switch below. The keypad is laid out the
    // same way, so keypad 1 gives VK_NUMPAD0 + 1.
    if (p >= SDL_SCANCODE_1 && p <= SDL_SCANCODE_9)
        return '1' + (p - SDL_SCANCODE_1);
    if (p >= SDL_SCANCODE_F1 && p <= SDL_SCANCODE_F12)
        return VK_F1 + (p - SDL_SCANCODE_F1);
    if (p >= SDL_SCANCODE_KP_1 && p <= SDL_SCANCODE_KP_9)
        return VK_NUMPAD0 + 1 + (p - SDL_SCANCODE_KP_1);
    switch (p) {
    case SDL_SCANCODE_0:
        return '0';
    case SDL_SCANCODE_RETURN:
        return VK_RETURN;
    case SDL_SCANCODE_KP_ENTER:
        return VK_RETURN;
    case SDL_SCANCODE_ESCAPE:
        return VK_ESCAPE;
    case SDL_SCANCODE_BACKSPACE:
        return VK_BACK;
    case SDL_SCANCODE_TAB:
        return VK_TAB;
    case SDL_SCANCODE_SPACE:
        return VK_SPACE;
    case SDL_SCANCODE_MINUS:
        return VK_OEM_MINUS;
    case SDL_SCANCODE_EQUALS:
        return VK_OEM_PLUS;
    case SDL_SCANCODE_LEFTBRACKET:
        return VK_OEM_4;
    case SDL_SCANCODE_RIGHTBRACKET:
        return VK_OEM_6;
    case SDL_SCANCODE_BACKSLASH:
        return VK_OEM_5;
    case SDL_SCANCODE_NONUSHASH:
        return VK_OEM_5;
    case SDL_SCANCODE_SEMICOLON:
        return VK_OEM_1;
    case SDL_SCANCODE_APOSTROPHE:
        return VK_OEM_7;
    case SDL_SCANCODE_GRAVE:
        return VK_OEM_3;
    case SDL_SCANCODE_COMMA:
        return VK_OEM_COMMA;
    case SDL_SCANCODE_PERIOD:
        return VK_OEM_PERIOD;
    case SDL_SCANCODE_SLASH:
        return VK_OEM_2;
    case SDL_SCANCODE_NONUSBACKSLASH:
        return VK_OEM_102;
    case SDL_SCANCODE_CAPSLOCK:
        return VK_CAPITAL;
    case SDL_SCANCODE_PRINTSCREEN:
        return VK_SNAPSHOT;
    case SDL_SCANCODE_SCROLLLOCK:
        return VK_SCROLL;
    case SDL_SCANCODE_PAUSE:
        return VK_PAUSE;
    case SDL_SCANCODE_INSERT:
        return VK_INSERT;
    case SDL_SCANCODE_HOME:
        return VK_HOME;
    case SDL_SCANCODE_PAGEUP:
        return VK_PRIOR;
    case SDL_SCANCODE_DELETE:
        return VK_DELETE;
    case SDL_SCANCODE_END:
        return VK_END;
    case SDL_SCANCODE_PAGEDOWN:
        return VK_NEXT;
    case SDL_SCANCODE_RIGHT:
        return VK_RIGHT;
    case SDL_SCANCODE_LEFT:
        return VK_LEFT;
    case SDL_SCANCODE_DOWN:
        return VK_DOWN;
    case SDL_SCANCODE_UP:
        return VK_UP;
    case SDL_SCANCODE_NUMLOCKCLEAR:
        return VK_NUMLOCK;
    case SDL_SCANCODE_KP_DIVIDE:
        return VK_DIVIDE;
    case SDL_SCANCODE_KP_MULTIPLY:
        return VK_MULTIPLY;
    case SDL_SCANCODE_KP_MINUS:
        return VK_SUBTRACT;
    case SDL_SCANCODE_KP_PLUS:
        return VK_ADD;
    case SDL_SCANCODE_KP_0:
        return VK_NUMPAD0;
    case SDL_SCANCODE_KP_PERIOD:
        return VK_DECIMAL;
    case SDL_SCANCODE_APPLICATION:
        return VK_APPS;
    case SDL_SCANCODE_LCTRL:
    case SDL_SCANCODE_RCTRL:
        return VK_CONTROL;
    case SDL_SCANCODE_LSHIFT:
    case SDL_SCANCODE_RSHIFT:
        return VK_SHIFT;
    case SDL_SCANCODE_LALT:
    case SDL_SCANCODE_RALT:
        return VK_MENU;
    case SDL_SCANCODE_LGUI:
        return VK_LWIN;
    case SDL_SCANCODE_RGUI:
        return VK_RWIN;
    // Unlisted keys give 0, which traducirTecla drops.
    default:
        return 0;
    }
}

// Notes one button event as the system reported it, with its time; the next SDL mouse-button event
// consumes the note.
void RelojEventos::anotarBotonSistema(int boton, bool abajo, std::uint32_t tiempoSistema)
{
    anotado_ = true;
    boton_ = boton;
    abajo_ = abajo;
    tiempoSistema_ = tiempoSistema;
}

std::uint32_t RelojEventos::tiempo(const SDL_Event& evento)
{
    const std::uint32_t sello = evento.common.timestamp;
    if (evento.type != SDL_MOUSEBUTTONDOWN && evento.type != SDL_MOUSEBUTTONUP)
        return sello;
    const bool abajo = evento.type == SDL_MOUSEBUTTONDOWN;
    // Every mouse-button event clears the note, whether it matched or not, so a note is used at
    // most once.
    const bool suyo = anotado_ && boton_ == evento.button.button && abajo_ == abajo;
    anotado_ = false;
    if (!suyo)
        return sello;
    // The first match fixes the offset and it is kept; unsigned arithmetic wraps, so it works
    // whichever clock is ahead. For example, an SDL stamp of 5000 against a system time of 120000
    // fixes the offset, and a later noted time of 120500 then returns 5500.
    if (!conDesfase_) {
        desfase_ = sello - tiempoSistema_;
        conDesfase_ = true;
    }
    return tiempoSistema_ + desfase_;
}

void traducirEvento(const SDL_Event& evento, EstadoTraduccion& estado, std::vector<Mensaje>& salida)
{
    switch (evento.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        traducirTecla(evento.key, evento.type == SDL_KEYDOWN, estado, salida);
        break;
    case SDL_TEXTINPUT:
        // A '\0' substitute drops characters the code page lacks, and each remaining typed byte
        // becomes one WM_CHAR.
        for (char c : utf8AWindows1252(evento.text.text, '\0')) {
            const auto b = static_cast<unsigned char>(c);
            if (esCaracterEscrito(b))
                anadir(salida, WM_CHAR, ParamW(b), KF_REPETICION);
        }
        break;
    case SDL_MOUSEMOTION:
        situarRaton(estado, evento.motion.x, evento.motion.y);
        anadir(salida, WM_MOUSEMOVE, banderasRaton(estado), empaquetarPalabras(estado.ultimoX, estado.ultimoY));
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        traducirBoton(evento.button, evento.type == SDL_MOUSEBUTTONDOWN, estado, salida);
        break;
    case SDL_MOUSEWHEEL: {
        // A flipped wheel is negated first. Each step becomes 120 in the high word of wParam, with
        // the button flags in the low word, and the position is the last one seen rather than the
        // wheel event's own.
        int pasos = evento.wheel.y;
        if (evento.wheel.direction == SDL_MOUSEWHEEL_FLIPPED)
            pasos = -pasos;
        if (pasos != 0)
            anadir(salida, WM_MOUSEWHEEL, ParamW(empaquetarPalabras(int(banderasRaton(estado)), pasos * 120)),
                empaquetarPalabras(estado.ultimoX, estado.ultimoY));
        break;
    }
    case SDL_WINDOWEVENT:
        traducirVentana(evento.window, estado, salida);
        break;
    // Quitting is reported as WM_CLOSE, the same as closing the window.
    case SDL_QUIT:
        anadir(salida, WM_CLOSE, 0, 0);
        break;
    default:
        break;
    }
}

bool esperarBotonesSueltos()
{
    // Pumps events so SDL's button state is fresh, polling every 10 ms. Returns true once no
    // button is held and false after about a second; SDL_TICKS_PASSED handles wrap-around of the
    // tick count.
    const Uint32 hasta = SDL_GetTicks() + 1000;
    for (;;) {
        SDL_PumpEvents();
        if (SDL_GetMouseState(nullptr, nullptr) == 0)
            return true;
        if (SDL_TICKS_PASSED(SDL_GetTicks(), hasta))
            return false;
        SDL_Delay(10);
    }
}

} // namespace plataforma
