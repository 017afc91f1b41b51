// generar_base_main --db FILE --out FOLDER: writes the database browser's main page script for the teams of the game
// database FILE into the install folder FOLDER.
#include "tools/generador_base_main.h"
#include "tools/script_desde_bd.h"

int main(int argc, char** argv)
{
    return ejecutarScriptDesdeBd(argc, argv,
        {"generar_base_main",
            "usage: generar_base_main --db FILE --out FOLDER\n"
            "  Writes FOLDER/scripts/manager/BaseMain.sb: a numbered button per team of the game\n"
            "  database FILE (at most 32).\n",
            kFicheroBaseMain, "database browser script", [](CBaseDatosJuego& bd) { return componerBaseMain(bd); }});
}
