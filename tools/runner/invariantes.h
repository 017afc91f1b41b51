#pragma once
// The race AI's invariants, checked after a step: grid cells exclusive, every grouped rider among its group's
// members and on its grid, groups ordered along the road by their first riders, 0 <= fatigue <= energy, target effort <= its ceiling,
// riders conserved (each rider in at most one group, the field's size unchanged).
#include <string>

class CEstadoCarrera;

// The first violation found, or an empty text.
std::string comprobarInvariantes(CEstadoCarrera& estado, int campo);
