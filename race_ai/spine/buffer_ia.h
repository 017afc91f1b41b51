#pragma once
// The hand-over to the 3D side: a ring of frames, one per AI step, each with every rider's road position,
// position record and snapshot, and the camera target. The camera target is written at every step; the riders'
// slots only when the frame is first read, since most steps (a race in fast mode, a headless one) are never
// looked at: they then hold what the riders held at the step's end, as if written then.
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
    // Writes the riders' slots of a frame from the riders as they stand.
    using Escritor = void (*)(void* contexto, TFrameIA& frame);

    // At least one frame.
    CBufferIA(int numFrames, int numCiclistas);

    // Who writes the riders' slots of a frame left to write; without one such a frame keeps what it held.
    void setEscritor(Escritor escritor, void* contexto);
    // Write: the next frame of the ring.
    TFrameIA& siguienteEstado();
    // Read: moves on to the next frame; ciclistasPendientes leaves its riders' slots to be written when first read.
    void avanzar(bool ciclistasPendientes = false);
    // The current frame, its riders' slots written first if they were left to write.
    TFrameIA& getEstadoActual()
    {
        completar();
        return frames_[static_cast<size_t>(lectura_)];
    }
    const TFrameIA& getEstadoActual() const
    {
        completar();
        return frames_[static_cast<size_t>(lectura_)];
    }
    // The current frame's camera target, without writing its riders' slots.
    const TPosicionCiclista& getPosicionCamara() const { return frames_[static_cast<size_t>(lectura_)].posicionCamara; }
    const TRegistroPosicion& getRegistroCamara() const { return frames_[static_cast<size_t>(lectura_)].registroCamara; }
    // Writes the current frame's riders' slots now if they were left to write: before the riders change outside a
    // step (an order obeyed at once), so that the frame still shows the step's end.
    void completar() const;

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
    Escritor escritor_ = nullptr;
    void* contexto_ = nullptr;
    // Cleared by the const readers too: reading a frame writes its riders, which the reader cannot tell.
    mutable bool ciclistasPendientes_ = false;
};
