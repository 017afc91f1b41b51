#pragma once
// The colours of a team's clothing, shared by every generator that draws a team (the season screens' jerseys, the
// 3D riders' jerseys), so that a team looks alike wherever it shows.
#include <cstdint>

// The two colours (0xFFRRGGBB) of a team's jersey, chosen by its id.
void coloresEquipo(int idEquipo, std::uint32_t& principal, std::uint32_t& secundario);
