#pragma once
// Relative mouse motion for the input device: the motion since the last read, whatever the cursor's position.

namespace plataforma {

// Takes the mouse for relative reading. While the system cursor is hidden (a software cursor is drawn) the
// mouse is held in relative mode, so motion keeps arriving when the pointer is at a window edge (edge
// scrolling); with the system cursor shown it is left free. False when relative mode is refused.
bool adquirirRaton();
// Gives the mouse back: relative mode ends.
void liberarRaton();
// The motion summed since the previous read (or since it was acquired).
void leerMovimientoRaton(int& dx, int& dy);

} // namespace plataforma
