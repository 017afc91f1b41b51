#pragma once
// The probe file of the manager screens (RODALIA_UI_PROBE): after every frame, one JSON object with the frame
// number, the current screen's path, the open dialogs and every control of the shown screens with its name, kind,
// rectangle (in the 800 x 600 logical screen), visibility, text and state, a profile graph's text labels after it.
// It only reads.
#include <string>

class CControl;
class CGestorPantallas;

// The text a control shows: a label's or an edit box's own, or the caption of a button or switch; null for a
// control that shows none.
const char* textoMostrado(const CControl* control);

// The JSON text of the manager's state now.
std::string componerSondaPantallas(const CGestorPantallas& gestor);
// Rewrites the probe file when the variable names one.
void escribirSondaPantallas(const CGestorPantallas& gestor);
