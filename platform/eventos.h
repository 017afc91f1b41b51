#pragma once
// SDL events into window messages: message numbers, wParam/lParam packing and virtual-key codes as mensajes.h
// gives them, mouse positions in the 800 x 600 logical space, typed text as one WM_CHAR per Windows-1252 byte.
#include <string>
#include <string_view>
#include <vector>

#include "platform/mensajes.h"

union SDL_Event;

namespace plataforma {

// The space the game draws and reads the mouse in, whatever the size of the window.
constexpr int kAnchoLogico = 800;
constexpr int kAltoLogico = 600;

// What the translation keeps between events of one window.
struct EstadoTraduccion {
    int anchoVentana = kAnchoLogico; // client size in pixels, kept up to date from size events
    int altoVentana = kAltoLogico;
    ParamW botones = 0;      // MK_LBUTTON, MK_RBUTTON, MK_MBUTTON held
    bool mayusculas = false; // Shift held
    bool control = false;
    bool alt = false;
    int ultimoX = 0; // last logical mouse position (for the wheel)
    int ultimoY = 0;
    bool siempreActiva = false; // losing the focus does not deactivate the window
};

// Appends to salida the messages of one event (none for the events the game has no use for); their window is
// left null. One event may give several messages: Enter gives WM_KEYDOWN and WM_CHAR 13.
void traducirEvento(const SDL_Event& evento, EstadoTraduccion& estado, std::vector<Mensaje>& salida);

// Virtual-key code of a key: letters by the symbol the layout gives them, every other key by its position;
// 0 for keys the game's keyboard has no code for.
int teclaVirtual(int codigoTecla, int codigoPosicion);

// A pixel position of the window in logical coordinates: 400 on a 1600-pixel-wide window is 200.
int escalarPosicion(int pixel, int tamanoVentana, int tamanoLogico);

} // namespace plataforma
