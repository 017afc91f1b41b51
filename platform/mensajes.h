#pragma once
// The window-message vocabulary the game is written against: message numbers, the packing of their two
// parameters and the virtual-key codes of the keyboard. SDL events are translated into it (eventos.h), so the
// window procedure and the input device read messages exactly as they would arrive from the system.
#include <cstdint>

namespace plataforma {

struct Ventana;

using ParamW = std::uintptr_t;
using ParamL = std::intptr_t;
using ResultadoMensaje = std::intptr_t;

// One queued message. A message without a window (the quit message) is never dispatched.
struct Mensaje {
    Ventana* ventana = nullptr;
    unsigned mensaje = 0;
    ParamW wParam = 0;
    ParamL lParam = 0;
    // When the input it stands for was made, in milliseconds (see tiempoMensaje).
    std::uint32_t tiempo = 0;
};

// Message numbers.
constexpr unsigned WM_NULL = 0x0000;
constexpr unsigned WM_DESTROY = 0x0002;
constexpr unsigned WM_MOVE = 0x0003;     // lParam: client-area corner in screen coordinates (x low, y high)
constexpr unsigned WM_SIZE = 0x0005;     // lParam: client width (low) and height (high)
constexpr unsigned WM_ACTIVATE = 0x0006; // wParam: WA_* in the low word, minimised flag in the high word
constexpr unsigned WM_PAINT = 0x000F;
constexpr unsigned WM_CLOSE = 0x0010;
constexpr unsigned WM_QUIT = 0x0012;       // wParam: the exit code
constexpr unsigned WM_KEYDOWN = 0x0100;    // wParam: virtual key; lParam: repeat count 1, bit 30 held before
constexpr unsigned WM_KEYUP = 0x0101;      // lParam: bits 30 and 31 set
constexpr unsigned WM_CHAR = 0x0102;       // wParam: one Windows-1252 character
constexpr unsigned WM_SYSKEYDOWN = 0x0104; // keys pressed with Alt held, Alt itself and F10
constexpr unsigned WM_SYSKEYUP = 0x0105;
constexpr unsigned WM_SYSCOMMAND = 0x0112;
constexpr unsigned WM_MOUSEMOVE = 0x0200; // wParam: MK_* flags; lParam: client position (x low, y high)
constexpr unsigned WM_LBUTTONDOWN = 0x0201;
constexpr unsigned WM_LBUTTONUP = 0x0202;
constexpr unsigned WM_LBUTTONDBLCLK = 0x0203;
constexpr unsigned WM_RBUTTONDOWN = 0x0204;
constexpr unsigned WM_RBUTTONUP = 0x0205;
constexpr unsigned WM_RBUTTONDBLCLK = 0x0206;
constexpr unsigned WM_MBUTTONDOWN = 0x0207;
constexpr unsigned WM_MBUTTONUP = 0x0208;
constexpr unsigned WM_MBUTTONDBLCLK = 0x0209;
constexpr unsigned WM_MOUSEWHEEL = 0x020A; // wParam: MK_* flags low, signed delta (120 a notch) high
constexpr unsigned WM_APP = 0x8000;

// WM_ACTIVATE states (low word of wParam).
constexpr unsigned WA_INACTIVE = 0;
constexpr unsigned WA_ACTIVE = 1;
constexpr unsigned WA_CLICKACTIVE = 2;

// WM_SYSCOMMAND commands (wParam).
constexpr ParamW SC_CLOSE = 0xF060;
constexpr ParamW SC_SCREENSAVE = 0xF140;
constexpr ParamW SC_MONITORPOWER = 0xF170;

// Mouse-message wParam flags.
constexpr ParamW MK_LBUTTON = 0x0001;
constexpr ParamW MK_RBUTTON = 0x0002;
constexpr ParamW MK_SHIFT = 0x0004;
constexpr ParamW MK_CONTROL = 0x0008;
constexpr ParamW MK_MBUTTON = 0x0010;

// Key-message lParam bits.
constexpr ParamL KF_REPETICION = 1;                // repeat count of one
constexpr ParamL KF_EXTENDIDA = ParamL(1) << 24;   // right-hand Ctrl and Alt, navigation block, keypad Enter and /
constexpr ParamL KF_ALT_ABAJO = ParamL(1) << 29;   // Alt is held (system keys)
constexpr ParamL KF_ANTES_ABAJO = ParamL(1) << 30; // the key was already down
constexpr ParamL KF_SOLTADA = ParamL(1) << 31;     // the key is being released

// Virtual-key codes. Letters and digits are their upper-case ASCII codes ('A' 0x41, '0' 0x30).
constexpr int VK_BACK = 0x08;
constexpr int VK_TAB = 0x09;
constexpr int VK_RETURN = 0x0D;
constexpr int VK_SHIFT = 0x10;
constexpr int VK_CONTROL = 0x11;
constexpr int VK_MENU = 0x12;
constexpr int VK_PAUSE = 0x13;
constexpr int VK_CAPITAL = 0x14;
constexpr int VK_ESCAPE = 0x1B;
constexpr int VK_SPACE = 0x20;
constexpr int VK_PRIOR = 0x21;
constexpr int VK_NEXT = 0x22;
constexpr int VK_END = 0x23;
constexpr int VK_HOME = 0x24;
constexpr int VK_LEFT = 0x25;
constexpr int VK_UP = 0x26;
constexpr int VK_RIGHT = 0x27;
constexpr int VK_DOWN = 0x28;
constexpr int VK_SNAPSHOT = 0x2C;
constexpr int VK_INSERT = 0x2D;
constexpr int VK_DELETE = 0x2E;
constexpr int VK_LWIN = 0x5B;
constexpr int VK_RWIN = 0x5C;
constexpr int VK_APPS = 0x5D;
constexpr int VK_NUMPAD0 = 0x60; // to VK_NUMPAD9 0x69
constexpr int VK_MULTIPLY = 0x6A;
constexpr int VK_ADD = 0x6B;
constexpr int VK_SUBTRACT = 0x6D;
constexpr int VK_DECIMAL = 0x6E;
constexpr int VK_DIVIDE = 0x6F;
constexpr int VK_F1 = 0x70; // to VK_F12 0x7B
constexpr int VK_F8 = 0x77;
constexpr int VK_F10 = 0x79;
constexpr int VK_NUMLOCK = 0x90;
constexpr int VK_SCROLL = 0x91;
constexpr int VK_OEM_1 = 0xBA;    // ;
constexpr int VK_OEM_PLUS = 0xBB; // =
constexpr int VK_OEM_COMMA = 0xBC;
constexpr int VK_OEM_MINUS = 0xBD;
constexpr int VK_OEM_PERIOD = 0xBE;
constexpr int VK_OEM_2 = 0xBF;   // /
constexpr int VK_OEM_3 = 0xC0;   // `
constexpr int VK_OEM_4 = 0xDB;   // [
constexpr int VK_OEM_5 = 0xDC;   // backslash
constexpr int VK_OEM_6 = 0xDD;   // ]
constexpr int VK_OEM_7 = 0xDE;   // '
constexpr int VK_OEM_102 = 0xE2; // the extra key beside the left Shift

// Two 16-bit words in one parameter, and back. Positions are signed words: (-1, 2) packs as 0x0002FFFF.
constexpr ParamL empaquetarPalabras(int baja, int alta)
{
    return ParamL((std::uint32_t(std::uint16_t(alta)) << 16) | std::uint16_t(baja));
}
constexpr unsigned palabraBaja(std::uintptr_t p)
{
    return unsigned(p & 0xFFFF);
}
constexpr unsigned palabraAlta(std::uintptr_t p)
{
    return unsigned((p >> 16) & 0xFFFF);
}
constexpr int xDeParam(ParamL p)
{
    return std::int16_t(std::uint16_t(p & 0xFFFF));
}
constexpr int yDeParam(ParamL p)
{
    return std::int16_t(std::uint16_t((p >> 16) & 0xFFFF));
}

} // namespace plataforma
