#pragma once
// Where riders are drawn, kept apart. The race AI's display positions may put two riders closer than a bicycle's
// length and a rider's width, and the bunch then shows bicycles through each other. Each rider's footprint on the
// road (a rectangle turned to his heading) is pushed clear of the others by the least move that keeps both on the
// road's surface: side by side while the road has room, one behind the other where it has not. The moves carry over
// from frame to frame and fade, so that a rider drifts back to his own place rather than jumps. Display only: the
// race never reads these moves.
#include <limits>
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
    // How far he may be moved to his side (along lado, cm): the road's surface for his footprint. Unlimited unless
    // set, as by limitarACarretera.
    float ladoMin = -std::numeric_limits<float>::max();
    float ladoMax = std::numeric_limits<float>::max();
};

// The side moves that keep his footprint between the road's two edges, given as a point on each level with him:
// from the one edge to the other less the footprint's width. Where the road is narrower than the footprint, the one
// move that centres him on it.
void limitarACarretera(
    CiclistaSeparado& ciclista, const HuellaCiclista& huella, const CVector3D& borde0, const CVector3D& borde1);

// A rider's heading and side on the ground from his angles (radians, as the road gives them).
void ejesCiclista(const CVector3D& angulos, CVector3D& adelante, CVector3D& lado);

// Whether two footprints at their places overlap; touching is not overlapping.
bool huellasSeCortan(const HuellaCiclista& huella, const CVector3D& posicionA, const CVector3D& adelanteA,
    const CVector3D& ladoA, const CVector3D& posicionB, const CVector3D& adelanteB, const CVector3D& ladoB);

// Each last move multiplied by desvanecer (0 .. 1) and brought within the rider's side limits, then overlapping
// footprints pushed apart in rounds: each pair by its overlap and 2 cm (half each) along the axis of least overlap
// on which the limits leave the two the room, the nearer to a limit taking less; an axis along the road is passed
// over while another will do if it would draw them in the order opposite to the race's. A crowd the rounds leave
// tangled is put in file, front to back along the bunch's heading: a rider who overlaps one in front drops back
// along the road until clear. The number of overlapping pairs left: none, for riders at finite places.
int separarCiclistas(std::vector<CiclistaSeparado>& ciclistas, const HuellaCiclista& huella, float desvanecer);
