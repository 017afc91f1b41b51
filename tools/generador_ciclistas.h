#pragma once
// The default 3D riders: one low-poly rider body animated by vertex frames, the bicycle at five levels of detail,
// eleven animations (pedalling seated and standing, climbing, tired, the two changes of position and the tuck of a
// descent), a jersey atlas per team of the game database and four leaders' designs, a few heads, the shadow frames,
// and the two scripts that tie them together ("scripts/ciclistas.ini" and "scripts/camisetas.ini").
//
// Centimetres, y up, facing +z. The bicycle is 173 cm long on wheels of 34 cm radius; the cranks turn about the
// bottom bracket, and the legs follow the pedals: the hips stay on the saddle (or over the pedals when standing), each
// ankle sits behind and above its pedal, and the knee is solved from thigh and shin lengths.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/cuaternion.h"
#include "core/matriz.h"
#include "core/vector3d.h"
#include "engine/malla3d.h"

class CBaseDatosJuego;

namespace ciclista3d {

constexpr float kRadioRueda = 34.0f;
constexpr float kLargoBiela = 17.0f;
constexpr float kMuslo = 45.0f;
constexpr float kTibia = 44.0f;
// The bottom bracket, the wheels' axles.
inline constexpr CVector3D kPedalier{0.0f, 27.0f, -12.0f};
inline constexpr CVector3D kEjeTrasero{0.0f, kRadioRueda, -52.0f};
inline constexpr CVector3D kEjeDelantero{0.0f, kRadioRueda, 53.0f};
// Each pedal's spindle relative to the bottom bracket with the cranks at angle 0: the right one (side 0) up, the left
// one (side 1) down.
inline constexpr CVector3D kPedalCero[2] = {{11.0f, kLargoBiela, 0.0f}, {-11.0f, -kLargoBiela, 0.0f}};

enum class Postura { Sentado, Subida, DePie, Agachado };

struct DefinicionAnimacion {
    const char* nombre;  // the section name in ciclistas.ini
    const char* fichero; // the animation file
    int fotogramas;      // one turn of the cranks
    float fps;
    float velocidad, maxVelocidad, minVelocidad; // km/h
    Postura desde, hasta; // the position at the first and at the last frame (they differ in a change of position)
    bool cansado;
    bool pedalea;
    bool transicion;
    std::vector<int> destinos; // animations it may pass into directly
};
// The eleven animations, in the order of their indices.
const std::vector<DefinicionAnimacion>& animacionesCiclista();

// The crank angle of a frame (radians, 0 with the right pedal up, growing as it goes forward) and the crank track's
// rotation for it.
float anguloBielas(const DefinicionAnimacion& a, int fotograma);
CCuaternion rotacionBielas(float angulo);

// Joints of the rider in one frame; index 0 the right side, 1 the left.
struct PoseCiclista {
    CVector3D pelvis, cuello, cabeza;
    std::array<CVector3D, 2> cadera, rodilla, tobillo, pie, punta, talon;
    std::array<CVector3D, 2> hombro, codo, mano;
};
PoseCiclista poseCiclista(const DefinicionAnimacion& a, int fotograma);

// The joint between two bones of lengths l1 and l2 from raiz towards objetivo, bent towards the side of flexion; the
// target is brought within reach (99.5 % of the two lengths) when it lies farther.
CVector3D resolverDosHuesos(
    const CVector3D& raiz, const CVector3D& objetivo, float l1, float l2, const CVector3D& flexion);

// The rider's body in one pose: the same vertices in the same order in every pose, uv into the jersey atlas, vertex
// colours; indices of the full level and of the coarse one (over the same vertices, from vertex 0).
struct MallaCuerpo {
    std::vector<CVector3D> posiciones;
    std::vector<CCoordTextura> coordenadas;
    std::vector<CColorVertice> colores;
    std::array<std::vector<std::uint16_t>, 2> indices;
};
MallaCuerpo mallaCuerpo(const PoseCiclista& pose);

// The five bike meshes of a level and the level's switch distance.
constexpr int kNumNiveles = 5;
extern const float kDistanciaNivel[kNumNiveles];
struct ResumenNivel {
    int vertices = 0;
    int triangulos = 0;
};

// The jersey atlas at (u, v) in [0, 1): quadrants for the jersey (top left), the shorts (top right), the bike's paint
// (bottom left) and skin (bottom right).
enum class DisenoCamiseta { Equipo, Neutro, Lider, Montana, Regularidad, Sprints };
std::uint32_t colorAtlas(DisenoCamiseta diseno, std::uint32_t principal, std::uint32_t secundario, double u, double v);

// Pairs of teams that share both jersey colours, one line each: "<first id> and <second id> (<where>)". grupos lists
// the teams that may meet in one race, each with a name for the report.
std::vector<std::string> equiposMismosColores(const std::vector<std::pair<std::string, std::vector<int>>>& grupos);

struct ResumenCiclistas {
    int verticesCuerpo = 0;
    std::array<int, 2> triangulosCuerpo{};
    std::array<ResumenNivel, kNumNiveles> niveles{};
    int verticesBici = 0;
    int animaciones = 0;
    int camisetas = 0;
    std::vector<std::string> mismosColores;
};

// Writes everything under the install folder carpeta (its own path, ending in '/'). False, with error set, when a
// file cannot be written or a mesh does not pass the engine's checks.
bool generarCiclistas(CBaseDatosJuego& bd, const std::string& carpeta, ResumenCiclistas& resumen, std::string& error);

} // namespace ciclista3d
