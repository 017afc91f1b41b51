#pragma once
// The developer commands take their paths from the command line and open them through the file layer with the
// whole disk as one root, so that any folder on the way may be a zip archive.
#include <string>

#include <unistd.h>

// The path as given when absolute, else joined to the current folder.
inline std::string rutaAbsoluta(const char* ruta)
{
    if (ruta[0] == '/')
        return ruta;
    char actual[4096];
    if (!getcwd(actual, sizeof actual))
        return ruta;
    return std::string(actual) + "/" + ruta;
}
