#pragma once
// The GUI's default font: its name is kept as the scripts and screens give it, and turned into a font index only
// when a control draws text.
#include <string>

// The index of the font of that file in the font table, -1 when it cannot be had.
int indiceFuenteInterfaz(const std::string& nombre);
