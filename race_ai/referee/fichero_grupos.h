#pragma once
// The groups file: a race that begins from a prepared situation instead of a start. It lays out groups on the
// road (segment, offset, speed, rows), puts riders into grid cells of them and gives them group behaviours:
//   GRUPO 0 120 38.5 30 : COMPORTAMIENTO 2 0 ACTORES 0 0 0 | 1 2 0 | 2 4 0 @ ##
// is one group of 30 rows at offset 120 of segment 0 at 38.5 km/h with riders 0, 1 and 2 side by side in its first
// row under one PELOTON behaviour; "$$" between behaviour blocks gives the same group another one.
#include <string>

class CEstadoCarrera;

// Read when "use_grupos_file" is non-zero (true at once, reading nothing, otherwise). Every number is checked
// against the race; a bad file is reported and fails (what was made before the failure stays).
bool cargarFicheroGrupos(const std::string& ruta, CEstadoCarrera& estado);
// The same over a text already read.
bool leerGrupos(const char* texto, CEstadoCarrera& estado);
