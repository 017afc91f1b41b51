/*
 * Pulls messages one at a time from a CColaMensajes, translating and dispatching each, and runs
 * the frame tick only on a pass where none was taken. CColaMensajesPlataforma forwards each of its
 * four operations to the matching plataforma function, so a test can hand the loop a queue of its
 * own.
 */
#include "app/bucle_mensajes.h"

#include "app/ventana_juego.h"
#include "platform/ventana.h"

bool CColaMensajesPlataforma::sacar(plataforma::Mensaje& mensaje)
{
    return plataforma::sacarMensaje(mensaje);
}

bool CColaMensajesPlataforma::esperar(plataforma::Mensaje& mensaje)
{
    return plataforma::esperarMensaje(mensaje);
}

void CColaMensajesPlataforma::traducir(const plataforma::Mensaje& mensaje)
{
    plataforma::traducirMensaje(mensaje);
}

void CColaMensajesPlataforma::despachar(const plataforma::Mensaje& mensaje)
{
    plataforma::despacharMensaje(mensaje);
}

int ejecutarBucleMensajes(CColaMensajes& cola, const std::function<bool()>& tick)
{
    plataforma::Mensaje mensaje;
    bool seguir = true;
    do {
        // An inactive window blocks in esperar instead of spinning, so frames only run again once
        // the window is active and sacar finds the queue empty.
        const bool hayMensaje = estadoShell().ventanaActiva ? cola.sacar(mensaje) : cola.esperar(mensaje);
        if (hayMensaje) {
            cola.traducir(mensaje);
            cola.despachar(mensaje);
        } else {
            // Nothing waits, or the wait ended on the quit message: that tick is the last.
            seguir = tick();
        }
    } while (seguir && mensaje.mensaje != plataforma::WM_QUIT);
    // A quit read by sacar is still translated and dispatched before the loop ends; a loop ended
    // by the tick returns 0.
    return mensaje.mensaje == plataforma::WM_QUIT ? int(mensaje.wParam) : 0;
}

int ejecutarBucleMensajes()
{
    CColaMensajesPlataforma cola;
    return ejecutarBucleMensajes(cola, tickJuego);
}
