#pragma once
// Where riders are drawn, kept apart. The race AI's display positions may put two riders closer than a bicycle's
// length and a rider's width, and the bunch then shows bicycles through each other. Each rider's footprint on the
// road (a rectangle turned to his heading) is pushed clear of the others by the least move; the moves carry over
// from frame to frame and fade, so that a rider drifts back to his own place rather than jumps. Display only: the
// race never reads these moves.
#include <vector>

#include "core/vector3d.h"

// A rider's footprint in his own axes, centimetres: x to his side, z ahead.
struct HuellaCiclista {
    float xMin = -22.0f;
    float xMax = 22.0f;
    float zMin = -87.0f;
    float zMax = 87.0f;
};

struct CiclistaSeparado {
    CVector3D posicion; // where the race puts him; y is not used
    CVector3D adelante; // unit vectors in x-z: his heading and his side (the footprint's z and x)
    CVector3D lado;
    CVector3D apartado; // in: the move he was drawn with last frame (zero for none); out: this frame's
};

// A rider's heading and side on the ground from his angles (radians, as the road gives them).
void ejesCiclista(const CVector3D& angulos, CVector3D& adelante, CVector3D& lado);

// Whether two footprints at their places overlap; touching is not overlapping.
bool huellasSeCortan(const HuellaCiclista& huella, const CVector3D& posicionA, const CVector3D& adelanteA,
    const CVector3D& ladoA, const CVector3D& posicionB, const CVector3D& adelanteB, const CVector3D& ladoB);

// Each last move multiplied by desvanecer (0 .. 1), then overlapping footprints pushed apart, in rounds until none
// overlaps or the rounds run out; riders the rounds leave overlapping are then moved, one at a time, to the nearest
// room clear of the others. The number of overlapping pairs left: none.
int separarCiclistas(std::vector<CiclistaSeparado>& ciclistas, const HuellaCiclista& huella, float desvanecer);
