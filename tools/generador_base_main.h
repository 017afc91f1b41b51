#pragma once
// The database browser's main page script, written at build time from the game database: a numbered button per
// team (at most 32; button n stands for the team n places from the end of the table and shows its name), the team's
// name, its riders and directors, and the page's own buttons.
#include <string>

class CBaseDatosJuego;

constexpr const char kFicheroBaseMain[] = "scripts/manager/BaseMain.sb";

std::string componerBaseMain(const CBaseDatosJuego& bd);
