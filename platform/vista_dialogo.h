#pragma once
// A dialog's window: a small modal window centred on the screen that draws the dialog's controls with the
// built-in bitmap font (the game's file layer is not on yet) and turns the player's keys and clicks into the
// dialog's actions. Keys: Tab and Shift+Tab move between controls; F4 or Alt+Down opens the focused list, Up and
// Down choose in it (as they do in a closed list), Enter, Esc or a click closes it; a click opens a list, ticks a
// box or presses a button; Space ticks the focused box or presses the focused button; Enter presses the focused
// button, else the default one; Esc presses Cancel; closing the window sends WM_CLOSE.
#include <string>

#include "platform/dialogo.h"

namespace plataforma {

// Shows the window, initialises the dialog with the parameter and runs until the procedure ends it; returns its
// result, or -1 with the reason in error when the window cannot be made.
int mostrarVistaDialogo(Dialogo& dialogo, ParamL parametro, std::string& error);

} // namespace plataforma
