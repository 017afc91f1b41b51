#pragma once
// File names that the tuning file gives, joined to the install folder.
#include <string>

// Trailing blanks are trimmed (a comment behind a value leaves spaces). False for an empty name, and, with a
// report, for an absolute name or one that climbs out of the folder with "..".
bool rutaDatos(const std::string& directorio, std::string nombre, std::string& ruta);
// directorio + separator + nombre, with one separator between them.
std::string unirRuta(const std::string& directorio, const std::string& nombre);
