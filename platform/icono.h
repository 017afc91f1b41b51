#pragma once
// The game's icon (resource 101): a racing wheel drawn by code, shown by the game window and the configuration
// dialog.
#include <cstdint>
#include <vector>

struct SDL_Window;

namespace plataforma {

inline constexpr int kIdIconoJuego = 101;
inline constexpr int kLadoIcono = 32;

// The icon's kLadoIcono x kLadoIcono pixels, ARGB, rows from the top; empty for an id that is not an icon.
std::vector<std::uint32_t> imagenIcono(int id);

// Gives the window that icon (nothing for an unknown id).
void ponerIcono(SDL_Window* ventana, int id);

} // namespace plataforma
