#include "tools/colores_equipo.h"

#include <algorithm>

void coloresEquipo(int idEquipo, std::uint32_t& principal, std::uint32_t& secundario)
{
    // Twelve strong colours; a team's second colour lies three places after its first, five for the next twelve
    // teams, so that no two of the first 24 teams look alike.
    static const std::uint32_t paleta[] = {0xE63946, 0xF1FAEE, 0x1D3557, 0xFFB703, 0x2A9D8F, 0x111111, 0xF77F00,
        0x8AC926, 0x6A4C93, 0x00B4D8, 0xFF70A6, 0x9B2226};
    constexpr int n = sizeof paleta / sizeof paleta[0];
    const int i = std::max(0, idEquipo - 1);
    const int a = (i * 5) % n;
    const int b = (a + 3 + (i / n % 2) * 2) % n;
    principal = 0xFF000000u | paleta[a];
    secundario = 0xFF000000u | paleta[b];
}
