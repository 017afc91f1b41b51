#pragma once
// The course check behind the developer command "comprobar_recorrido": what a loaded course must satisfy for the
// race AI, the cameras and the riders to agree with what is drawn.
#include <ostream>
#include <string>
#include <vector>

#include "race_scene/course/recorrido3d.h"

// Furthest apart (world units, centimetres) the end of one road and the start of the next may lie.
constexpr float kToleranciaUnion = 2.0f;

// Each failure as one line of text; none when the course passes:
// - each piece's segments add up to its road grid's points along;
// - along the middle row, each piece's heading change agrees with its segments' turns (0.01 rad), and its rise with
//   their slopes over their horizontal runs (1 % of the run, at least 1 unit);
// - consecutive roads meet: the last middle-row point of one piece and the first of the next within 2 units;
// - no two pieces share a cell;
// - checkpoints lie in road order.
std::vector<std::string> comprobarRecorrido(const CRecorrido3D& r);

// Pieces, segments, length and checkpoints, one line each.
void describirRecorrido(const CRecorrido3D& r, std::ostream& salida);

// The developer command's work on a course file under the file layer: a course the reader refuses is one line on
// `errores` naming the file and the reason; one that loads is described and checked on `salida`. The exit status:
// 0 the course passes, 1 it does not load or a check fails.
int comprobarFicheroRecorrido(const std::string& fichero, bool objetos, CRecursosRecorrido& recursos,
    std::ostream& salida, std::ostream& errores);
