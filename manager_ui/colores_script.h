#pragma once
// The colours and highlight effects that the text-bearing controls read from a screen script's property blocks,
// with their control style as fallback.
#include <cstdint>

class CNodoScript;

// A list [A R G B] of script integers, each cut to its low 8 bits: A << 24 | R << 16 | G << 8 | B. A missing node
// or element counts as 0.
std::uint32_t leerARGB(const CNodoScript& nodo);

// A node's "EFECTO": "NOEF" and "LISO" take colour 1 from "ARGB"; "CCOL" and "DEGR" take both colours from the two
// elements of "ARGB"; any other code gives kind 0 and opaque black, colour 2 untouched.
void leerEfecto(const CNodoScript& nodo, int& tipo, std::uint32_t& color1, std::uint32_t& color2);

// The control's own "EFECTO", else its style's; with neither, kind 0 and colour 1 from the control's "ARGB", else
// the style's, else opaque black. Colour 2 is left as it was unless an effect gives one.
void leerEfectoControl(
    const CNodoScript& control, const CNodoScript& estilo, int& tipo, std::uint32_t& color1, std::uint32_t& color2);

// The index of the code that the first four characters of texto spell (letter case counts), else otro. A text
// shorter than four characters matches nothing; one that goes on past a code reads as that code.
int leerCodigo4(const char* texto, const char* const* codigos, const int* valores, int numCodigos, int otro);
