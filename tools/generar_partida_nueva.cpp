// generar_partida_nueva --db FILE --out FOLDER: writes the new-game screen's script for the teams of the game
// database FILE into the install folder FOLDER.
#include "tools/generador_partida_nueva.h"
#include "tools/script_desde_bd.h"

int main(int argc, char** argv)
{
    return ejecutarScriptDesdeBd(argc, argv,
        {"generar_partida_nueva",
            "usage: generar_partida_nueva --db FILE --out FOLDER\n"
            "  Writes FOLDER/scripts/manager/empezarPartida.sb: one button per team of the game\n"
            "  database FILE, named by the team's id.\n",
            kFicheroPartidaNueva, "new-game script", [](CBaseDatosJuego& bd) { return componerPartidaNueva(bd); }});
}
