#pragma once
// The road model that the race AI, the cameras, the rider models and the HUD read from a 3D course.
#include <cstdint>
#include <string>

#include "race_ai/spine/interfaz_recorrido.h"
#include "race_ai/spine/tipos_carrera.h"

// Degrees to radians, as the course files are converted.
constexpr float kGradosARadianes = 0.0174532924f;
// A terrain piece covers one grid cell of this many units in x and z; heights come in steps of kPasoAltura.
constexpr float kTamanoCelda = 20000.0f;
constexpr float kPasoAltura = 800.0f;

// Checkpoint kinds: TipoMeta, shared with the race AI.
constexpr int kNumTiposMeta = NUM_TIPOS_META;

// The course script's keyword of a kind ("LLEGADA"); null outside 0 .. 14.
const char* nombreTipoMeta(int tipo);
// The kind of a keyword, matched exactly (case included); -1 for anything else.
int tipoMetaDeNombre(const char* nombre);

// The road segments and checkpoints are the race AI's own records: one record for both sides.
using SegmentoCarretera = TSegmentoRecorrido;
using MetaRecorrido = TMetaRecorrido;

// One road grid point of the course.
struct PuntoCarretera {
    std::int32_t carril = 0;
    std::int32_t punto = 0;
    std::int32_t segmento = 0;
};

// The gradient stored for a slope angle in radians: 100 tan, with |value| <= 1 taken as flat.
float pendienteDeAngulo(float angulo);
