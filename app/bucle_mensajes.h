#pragma once
// The message loop: peek while the window is active, wait while it is not, one message per pass, and one frame
// tick whenever no message waits.
#include <functional>

#include "platform/mensajes.h"

// Where the loop takes its messages from: the window layer's queue, or a test's.
class CColaMensajes {
public:
    virtual ~CColaMensajes() = default;
    // A message when one waits (true), without waiting.
    virtual bool sacar(plataforma::Mensaje& mensaje) = 0;
    // Waits for a message; false when it is the quit message.
    virtual bool esperar(plataforma::Mensaje& mensaje) = 0;
    virtual void traducir(const plataforma::Mensaje& mensaje) = 0;
    virtual void despachar(const plataforma::Mensaje& mensaje) = 0;
};

class CColaMensajesPlataforma : public CColaMensajes {
public:
    bool sacar(plataforma::Mensaje& mensaje) override;
    bool esperar(plataforma::Mensaje& mensaje) override;
    void traducir(const plataforma::Mensaje& mensaje) override;
    void despachar(const plataforma::Mensaje& mensaje) override;
};

// Runs until the tick returns false or the quit message is read; returns the quit message's code, else 0.
int ejecutarBucleMensajes(CColaMensajes& cola, const std::function<bool()>& tick);
// The game's loop: the window layer's queue and tickJuego.
int ejecutarBucleMensajes();
