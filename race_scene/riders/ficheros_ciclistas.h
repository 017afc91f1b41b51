#pragma once
// The parts of the rider file ("scripts/ciclistas.ini", a property file) that describe the bicycles' levels of
// detail and which animation may pass into which:
//
//   [Definiciones:def] { Antialias = true
//     [Animaciones:a] { Path = ... LODsCiclista = ...
//       [Llano:a] { Anim = ... [T:t] { Destino = 1 } ... } ... }
//     [LODs:l] { Path = ... [L0:l] { GeomEstatica = ... Dist = 1500 } ... } }
#include <string>
#include <vector>

#include "engine/geometria_lod.h"
#include "engine/nodo_geometria.h"

class CFicheroPropiedades;
class CNodoPropiedades;

namespace ficheros_ciclistas {

// The meshes every level's geometry must hold, by name (any case): head, frame, wheels, cranks.
constexpr const char* kMallasNivel[] = {"Cabeza", "cuadro", "RuedaDel", "RuedaTras", "Bielas"};
// The frame mesh's parts: 0 drawn with the body, 1 with the wheels.
constexpr std::size_t kPartesCuadro = 2;
// The longest geometry file name a level may give.
constexpr std::size_t kMaxNombreGeometria = 255;

// "Definiciones" / "Animaciones"; null when either is missing.
const CNodoPropiedades* seccionAnimaciones(CFicheroPropiedades& propiedades);

// A graph of numAnimaciones nodes with the direct transitions i -> d that every child section of animation section i
// declares with "Destino" d (indices out of range ignored), routes worked out. False only without the animations
// section.
bool cargarTransiciones(CFicheroPropiedades& propiedades, int numAnimaciones, CGrafoTransiciones& grafo);

// Each child of "LODs" read from its "Path": its geometry file ("GeomEstatica") and switch distance ("Dist"); one
// shared device buffer for the meshes of all levels; then sorted by ascending distance. False, with error saying
// why, for a missing section, key or file, a name too long, a distance that is not a number, a level lacking one of
// the five meshes (or a frame mesh of fewer than two parts), no level at all, or a buffer that cannot be made.
// The levels read before a failure stay in niveles.
bool cargarLODs(CFicheroPropiedades& propiedades, std::vector<CNivelLOD>& niveles, std::string& error);

} // namespace ficheros_ciclistas
