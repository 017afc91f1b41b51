#pragma once
// The default 3D courses: one binary course per stage of the season's races, laid out from the stage's route events,
// and the shared pieces they are made of (road kinds with their road files and meshes, terrain parts, props, the
// sky), the piece catalogue, the texture table with the advertising script, and the textures in the three
// texture-size folders. Everything is written through the project's writers; the same scripts give the same bytes.
#include <string>
#include <vector>

#include "core/script.h"
#include "race_scene/course/metas_etapa.h"
#include "race_scene/course/recorrido3d.h"
#include "season/carrera.h"

class CEtapa;
class CRecursosMotor;

// Road points per piece: a straight runs 200 m, a quarter curve of 100-m radius about 157 m; pieces of one road
// share the point where they meet.
constexpr int kPuntosRecta = 401;
constexpr int kPuntosCurva = 315;
// Heights of the road come in steps of kPasoSubida units (1.6 m, 0.8 % over a straight); a piece's height step of
// 800 units holds kEntradas entry offsets.
constexpr int kPasoSubida = 160;
constexpr int kEntradas = 5;
// The steepest straight: kMaxSubida steps over one piece (12.8 %), enough to make up a bend on the steepest climb.
constexpr int kMaxSubida = 16;
// Road before the start and after the finish, in road points (0.5 m each).
constexpr int kPuntosAntesSalida = 3 * kPuntosRecta;
constexpr int kMinPuntosTrasMeta = 2001;

// The checkpoints are laid out by the one rule of every course of a stage (race_scene/course/metas_etapa.h).

// The stage's height in metres at a metre from its start: straight between the route events' heights, level
// before the start and after the finish.
double alturaPerfil(const CEtapa& etapa, double metro);

// A stage's course, laid out; false with error set when the stage's route events do not tile it from its start or
// do not end in the finish, or the course does not fit the grid.
bool planificarRecorrido(const CEtapa& etapa, RecorridoFichero& recorrido, std::string& error);

// What a loaded course must satisfy against its stage, beyond the road model's own check: the start and the
// finish 0.5 % or closer to the stage's length apart, at least 500 m of road before the start and 1 km after the
// finish; heights within 8 m of the stage's profile; gradients over every kilometre within 1 percentage point of
// it; checkpoints of the stage's kinds in its order, each within 50 m of its place; every coordinate within 10^6
// units of the origin. One line per failure.
std::vector<std::string> comprobarContraEtapa(const CRecorrido3D& recorrido, const CEtapa& etapa);

// What a loaded course's ground must satisfy, its meshes read from the resources it was loaded with, as the game
// places them: where two pieces meet, their grounds (road, verges and terrain parts) reach the same heights all
// along the side they share, within 2 units; no point 1 unit past the edge of a piece's ground triangle, inside its
// cell, lies over none (a hole), nor more than 2 units over or under that triangle's face carried on there (a step
// nothing closes; the road's paint, over the asphalt, apart); no ground triangle faces down; every object stands in
// its piece's cell, and one beside the road stands on the ground under its origin (at most 20 units over it, 3 m
// under it); no triangle of an object is longer than a cell's side. One line per failure (at most 20).
std::vector<std::string> comprobarSuelo(const CRecorrido3D& recorrido, const CRecursosMotor& recursos);

struct ResumenRecorridos {
    int recorridos = 0;
    int piezasMaximas = 0;
    std::string masLargo;
    long long bytesRecorridos = 0;
    int segmentos = 0; // camera segment files written
};

// Writes the pieces and every course of the races under the install folder carpeta (its own path, ending in '/'),
// then (unless told not to) loads each course from there and checks it, and when given a cameras script writes the
// course's camera segment file while it is loaded. False, with error naming the race and the stage: on the first
// stage that cannot be laid out or file that cannot be written; after all courses are checked, one line for each
// course that fails a check.
bool generarRecorridos(const ListaCarreras& carreras, const std::string& carpeta, ResumenRecorridos& resumen,
    std::string& error, bool comprobar = true, const CNodoScript* camaras = nullptr);
