#pragma once
// The images the season screens show beside names: a flag for every country and a jersey for every team of the game
// database (packed into 32-bit TGA textures with the scripts that say where each one lies), and a few sponsor logos.
// Flags are drawn from each country's colours, jerseys from the team's colours (colores_equipo.h).
#include <cstdint>
#include <string>
#include <vector>

class CBaseDatosJuego;

struct ResumenImagenes {
    int banderas = 0;
    int camisetas = 0;
    int logotipos = 0;
    // Files written, relative to the install folder.
    std::vector<std::string> ficheros;
};

// Sizes of one image inside its texture. A flag is as tall as a line of list text, so that a list row with a flag
// keeps the height of its text.
constexpr int kAnchoBandera = 16, kAltoBandera = 10;
constexpr int kLadoCamiseta = 64;
constexpr int kLadoLogotipo = 128;
constexpr int kNumLogotipos = 6;

// 0xAARRGGBB of the flag of that country at (u, v), both in [0, 1) from the top left; a country without a design of
// its own gets a plain grey flag.
std::uint32_t colorBandera(int idPais, double u, double v);

// Writes gfx/banderas, gfx/camisetas and gfx/logotipos under the install folder carpeta (its own path, ending in
// '/'). False, with error set, when a file cannot be written or the database has more countries or teams than the
// tables hold.
bool generarImagenesTemporada(CBaseDatosJuego& bd, const std::string& carpeta, ResumenImagenes& resumen,
    std::string& error);
