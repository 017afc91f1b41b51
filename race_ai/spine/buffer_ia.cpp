/*
 * Keeps a ring of AI frames sized once at construction. siguienteEstado moves the write index and
 * avanzar moves the read index, while pendientes_ counts frames written but not yet passed by the
 * reader. The read frame's rider slots are filled lazily by the registered callback when completar
 * runs.
 */
#include "race_ai/spine/buffer_ia.h"

#include <algorithm>

CBufferIA::CBufferIA(int numFrames, int numCiclistas) : numCiclistas_(std::max(0, numCiclistas))
{
    // A template with every slot zeroed, copied into each frame so all frames start alike.
    TFrameIA plantilla;
    const size_t n = static_cast<size_t>(numCiclistas_);
    plantilla.posiciones.assign(n, TPosicionCiclista{0, 0, 0});
    plantilla.ticksMovimiento.assign(n, 0);
    plantilla.registros.assign(n, TRegistroPosicion{0, 0, 0, 0.0f, 0});
    plantilla.instantaneas.assign(n, CInstantaneaCiclista{});
    // A numFrames below 1 still yields one frame, so the modulo in siguienteEstado and avanzar
    // never divides by zero.
    frames_.assign(static_cast<size_t>(std::max(1, numFrames)), plantilla);
}

void CBufferIA::setEscritor(Escritor escritor, void* contexto)
{
    escritor_ = escritor;
    contexto_ = contexto;
}

void CBufferIA::completar() const
{
    if (!ciclistasPendientes_)
        return;
    // The flag is cleared before the callback runs, so a read made from inside it does not write
    // the frame again.
    ciclistasPendientes_ = false;
    if (escritor_)
        escritor_(contexto_, const_cast<TFrameIA&>(frames_[static_cast<size_t>(lectura_)]));
}

TFrameIA& CBufferIA::siguienteEstado()
{
    // A frame left unread is not written: the next one shows the riders later.
    ciclistasPendientes_ = false;
    ++pendientes_;
    escritura_ = (escritura_ + 1) % numFrames();
    return frames_[static_cast<size_t>(escritura_)];
}

void CBufferIA::avanzar(bool ciclistasPendientes)
{
    --pendientes_;
    lectura_ = (lectura_ + 1) % numFrames();
    ciclistasPendientes_ = ciclistasPendientes;
}
