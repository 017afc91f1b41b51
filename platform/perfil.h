#pragma once
// Profile (ini) files as the game's configuration files expect them:
//   [Seccion]
//   clave = valor
// Section and key names match without regard to case; names and values are trimmed of blanks and one pair of
// surrounding quotes ('"' or '\'') is taken off a value; lines starting with ';' are comments. Nothing is cached:
// every call reads the file again. A read goes through the file once, holding one line at a time (of which it
// looks at the first 64 KiB), and stops where its answer is known.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plataforma {

// The value of the first key of that name in the first section of that name; nullopt when the file, the section
// or the key is missing.
std::optional<std::string> leerPerfil(std::string_view ruta, std::string_view seccion, std::string_view clave);

// leerPerfil, or porDefecto when the key is missing.
std::string leerPerfil(
    std::string_view ruta, std::string_view seccion, std::string_view clave, std::string_view porDefecto);

// Section names in file order (the first spelling of each).
std::vector<std::string> seccionesPerfil(std::string_view ruta);

// Hands each section name to cada in file order, repeats included, until it answers false.
void recorrerSeccionesPerfil(std::string_view ruta, const std::function<bool(std::string_view)>& cada);

// Replaces the key's line in place, or appends "clave=valor" after the section's last line, or appends the section
// at the end of the file (created when missing). Every other line stays as it was. The file is replaced in one
// step, so it is never left half-written. False when the file cannot be written, or when a name is empty or a
// name or the value would break the file's lines (a line break, a key with '=', a section with ']').
bool escribirPerfil(std::string_view ruta, std::string_view seccion, std::string_view clave, std::string_view valor);

} // namespace plataforma
