#pragma once
// Whether a camera standing at one point and looking at another sees the road over a road segment: nothing solid of
// the segment's piece lies between them, and no bank beside the road is steeper than the camera allows.
#include <vector>

#include "core/vector3d.h"

struct SegmentoRecta {
    CVector3D inicio;
    CVector3D fin;
};

// Names of the thin props a camera looks through (posts, signs, lamps, the finish banner).
extern const char* const kObjetosTransparentes[7];

// False for a negative segment, for a segment posicion-objetivo that crosses the box of a solid object of the
// segment's piece, or when a terrain part of the piece left of the road has a slope code above pendienteIzq (right
// of it, above pendienteDer). Works over the cameras' surroundings (entornoCamaras); without placed pieces only the
// segment's sign is tested.
bool lineaVisible(const CVector3D& posicion, const CVector3D& objetivo, int segmento, int pendienteIzq,
    int pendienteDer);

// What the line of sight tests of one road segment's piece, worked out once: its solid objects in world space and
// whether its banks pass the two slope limits. lineaVisible builds one per call; the segment masks build one per
// segment and test every sample against it.
class CVisibilidadSegmento {
public:
    CVisibilidadSegmento(int segmento, int pendienteIzq, int pendienteDer);
    // False when the banks hide the road whatever the camera's place.
    bool terrenoVisible() const { return terreno_; }
    // No solid object between the two points.
    bool lineaLibre(const CVector3D& posicion, const CVector3D& objetivo) const;

private:
    struct Solido {
        CVector3D centro;
        float radio = 0.0f;
        CVector3D esquinas[8];
    };
    std::vector<Solido> solidos_;
    bool terreno_ = true;
};

// The segment against the box given by its eight corners (standard corner order), by separating axes.
bool segmentoCortaCaja(const SegmentoRecta& segmento, const CVector3D (&esquinas)[8]);
