#pragma once
// SDL events into window messages: message numbers, wParam/lParam packing and virtual-key codes as mensajes.h
// gives them, mouse positions in the pixels of the drawn image (the display mode's size, shown scaled with its
// aspect kept), typed text as one WM_CHAR per Windows-1252 byte.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/mensajes.h"

union SDL_Event;

namespace plataforma {

// The size of the drawn image until the render device gives its display mode.
constexpr int kAnchoLogico = 800;
constexpr int kAltoLogico = 600;

// What the translation keeps between events of one window.
struct EstadoTraduccion {
    int anchoVentana = kAnchoLogico; // client size in pixels, kept up to date from size events
    int altoVentana = kAltoLogico;
    int anchoImagen = kAnchoLogico; // the image the window shows: mouse positions are in its pixels
    int altoImagen = kAltoLogico;
    ParamW botones = 0;      // MK_LBUTTON, MK_RBUTTON, MK_MBUTTON held
    bool mayusculas = false; // Shift held
    bool control = false;
    bool alt = false;
    int ultimoX = 0; // last mouse position in the image (for the wheel)
    int ultimoY = 0;
    bool siempreActiva = false; // losing the focus does not deactivate the window
};

// When the player made each input event. SDL stamps an event when it takes it from the window system, which on a
// busy machine may be a whole frame later, so that two clicks made 100 ms apart can carry stamps 400 ms apart or
// none. The window system's own time of a button event, when it gives one, is used instead, moved onto SDL's
// clock by the offset seen at the first such event: differences between two button events are then the
// player's own.
class RelojEventos {
public:
    // The window system's time of a button event (button numbered as SDL's), seen before SDL's own event of it.
    void anotarBotonSistema(int boton, bool abajo, std::uint32_t tiempoSistema);
    // The time of an event: for a button event the window system's time noted for it, else SDL's stamp.
    std::uint32_t tiempo(const SDL_Event& evento);

private:
    bool anotado_ = false;
    int boton_ = 0;
    bool abajo_ = false;
    std::uint32_t tiempoSistema_ = 0;
    bool conDesfase_ = false;
    std::uint32_t desfase_ = 0;
};

// Appends to salida the messages of one event (none for the events the game has no use for); their window is
// left null. One event may give several messages: Enter gives WM_KEYDOWN and WM_CHAR 13.
void traducirEvento(const SDL_Event& evento, EstadoTraduccion& estado, std::vector<Mensaje>& salida);

// Before a window goes: SDL's events are pumped (left queued) until it holds no mouse button, a second at most;
// false when one is still held. A window that goes with a button held takes the button's release with it: SDL
// would keep the button down for good and read the next window's first press as no change, losing it.
bool esperarBotonesSueltos();

// Virtual-key code of a key: letters by the symbol the layout gives them, every other key by its position;
// 0 for keys the game's keyboard has no code for.
int teclaVirtual(int codigoTecla, int codigoPosicion);

} // namespace plataforma
