#pragma once
// The hand-over to the 3D side: a ring of frames, one written per AI step, each with every rider's road position,
// position record and snapshot, and the camera target.
#include <cstddef>
#include <vector>

#include "race_ai/spine/instantanea_ciclista.h"
#include "race_ai/spine/posiciones.h"

struct TFrameIA {
    std::vector<TPosicionCiclista> posiciones;
    std::vector<int> ticksMovimiento;
    std::vector<TRegistroPosicion> registros;
    std::vector<CInstantaneaCiclista> instantaneas;
    TPosicionCiclista posicionCamara{0, 0, 0};
    TRegistroPosicion registroCamara{0, 0, 0, 0.0f, 0};
};

class CBufferIA {
public:
    // At least one frame.
    CBufferIA(int numFrames, int numCiclistas);

    // Write: the next frame of the ring.
    TFrameIA& siguienteEstado();
    // Read: moves on to the next frame.
    void avanzar();
    TFrameIA& getEstadoActual() { return frames_[static_cast<size_t>(lectura_)]; }
    const TFrameIA& getEstadoActual() const { return frames_[static_cast<size_t>(lectura_)]; }

    int numFrames() const { return static_cast<int>(frames_.size()); }
    int numCiclistas() const { return numCiclistas_; }
    int getIndiceEscritura() const { return escritura_; }
    int getIndiceLectura() const { return lectura_; }
    int getPendientes() const { return pendientes_; }

private:
    std::vector<TFrameIA> frames_;
    int escritura_ = 0;
    int lectura_ = 0;
    int pendientes_ = 1;
    int numCiclistas_ = 0;
};
