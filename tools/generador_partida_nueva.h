#pragma once
// The new-game screen's script, written at build time from the game database: one button per team, named by the
// team's id and showing its name, in a grid under the page's header band, then the chosen team's name, the
// manager-name entry box and the screen's own buttons.
#include <string>

class CBaseDatosJuego;

constexpr const char kFicheroPartidaNueva[] = "scripts/manager/empezarPartida.sb";

std::string componerPartidaNueva(CBaseDatosJuego& bd);
