#pragma once
// The build-time writers of manager scripts made from the game database share their command line and their safe
// write: `--db FILE --out FOLDER`, the database read through the file layer, the script written whole beside the old
// one and then put in its place.
#include <functional>
#include <string>

class CBaseDatosJuego;

struct TScriptDesdeBd {
    const char* herramienta;  // the tool's name, for its messages
    const char* uso;          // its usage text
    const char* fichero;      // the script's path under the install folder
    const char* descripcion;  // what the script is, for the report line
    std::function<std::string(CBaseDatosJuego&)> componer;
};

// The whole tool: 0 written, 1 a bad argument, an unreadable database or a failed write (with a message).
int ejecutarScriptDesdeBd(int argc, char** argv, const TScriptDesdeBd& s);
