#pragma once
// The game window and its message queue on SDL. SDL events become window messages (eventos.h) that wait in one
// queue and are taken one at a time, peeking while the game runs frames and waiting while it does not; each is
// handed to the window's procedure, written as for the system's own window messages.
#include "platform/mensajes.h"

struct SDL_Window;

namespace plataforma {

using ProcedimientoVentana = ResultadoMensaje (*)(Ventana* ventana, unsigned mensaje, ParamW wParam, ParamL lParam);

struct Rectangulo {
    int izquierda = 0;
    int arriba = 0;
    int derecha = 0;
    int abajo = 0;
};

// When set (to anything but "0"), a shown window counts as active: showing it posts WM_ACTIVATE and losing the
// focus does not deactivate it. Under a display without a window manager a window may never get the focus.
constexpr const char* kVariableSiempreActiva = "RODALIA_ALWAYS_ACTIVE";
bool ventanaSiempreActiva();

// When set (to anything but "0"), the game shows its image in a window of the display mode's size instead of
// covering the screen.
constexpr const char* kVariableEnVentana = "RODALIA_WINDOWED";
bool juegoEnVentana();

// The display lost under the game (its X server gone): the game ends at once with this exit status and a message
// on standard error, touching neither the display nor anything of its own again. Watched once video is started
// (the first window does it).
constexpr int kSalidaPantallaPerdida = 2;
void vigilarPerdidaPantalla();

// Creates a hidden window whose client area is ancho x alto pixels, titled by a Windows-1252 text, with the game's
// icon, whose messages go to procedimiento. Null on failure; errorVentana tells why.
Ventana* crearVentana(const char* titulo, int ancho, int alto, ProcedimientoVentana procedimiento);
const char* errorVentana();
// Sends WM_DESTROY to the procedure, then closes the window; its queued messages are dropped. An unknown or
// already destroyed window is left alone.
void destruirVentana(Ventana* ventana);
bool ventanaExiste(const Ventana* ventana);
void mostrarVentana(Ventana* ventana, bool mostrar);
// Sends WM_PAINT to the procedure at once.
void actualizarVentana(Ventana* ventana);
void enfocarVentana(Ventana* ventana);
void setTituloVentana(Ventana* ventana, const char* titulo);
// The client area: (0, 0, width, height), and the same in screen coordinates.
Rectangulo rectanguloCliente(const Ventana* ventana);
Rectangulo rectanguloClientePantalla(const Ventana* ventana);
// For the render device, the only other user of the SDL window.
SDL_Window* ventanaSdl(Ventana* ventana);
// The size of the image the render device shows in the window (its display mode): mouse positions are given in
// its pixels, through the same scaling that shows it. 800 x 600 until set.
void setTamanoImagen(Ventana* ventana, int ancho, int alto);
// The size set last; 0 x 0 for an unknown window.
Rectangulo tamanoImagen(const Ventana* ventana);

// The cursor's display counter: shown while it is 0 or more. Returns the new count.
int mostrarCursor(bool mostrar);

// Takes the next message when one waits (the quit message included) and returns true; false when none waits.
bool sacarMensaje(Mensaje& mensaje);
// Waits for the next message; false when it is the quit message. With no window and nothing queued there is
// nothing to wait for, which also reads as the quit message.
bool esperarMensaje(Mensaje& mensaje);
// Characters arrive already translated into WM_CHAR, so this has nothing left to do.
void traducirMensaje(const Mensaje& mensaje);
// The time of the message last taken from the queue, as the system's message time: milliseconds on a clock of
// its own, of which only the difference between two messages' times means anything. Input messages carry when
// the player made the input (RelojEventos); others the clock when they were queued.
std::uint32_t tiempoMensaje();
// For messages handed over by hand (tests): the time the next ones read until a message is taken.
void fijarTiempoMensaje(std::uint32_t tiempo);
// Hands the message to its window's procedure; 0 when it has no live window.
ResultadoMensaje despacharMensaje(const Mensaje& mensaje);
// Calls the window's procedure at once, bypassing the queue.
ResultadoMensaje enviarMensaje(Ventana* ventana, unsigned mensaje, ParamW wParam, ParamL lParam);
// Queues a message after those already waiting (a null window makes a message that is never dispatched).
void publicarMensaje(Ventana* ventana, unsigned mensaje, ParamW wParam, ParamL lParam);
// Queues a message from another thread (the video decoder posts its events so): it joins the queue after those
// already waiting when the main thread next takes messages, and ends a wait. lParam is not carried (it arrives as
// 0). False when the events of the window system are not running.
bool publicarMensajeHilo(Ventana* ventana, unsigned mensaje, ParamW wParam);
// Asks for the quit message, which is taken once every message queued before it has been taken.
void publicarSalida(int codigo);
// The default handling: WM_CLOSE and the close command destroy the window; everything else is ignored.
ResultadoMensaje procesarPorDefecto(Ventana* ventana, unsigned mensaje, ParamW wParam, ParamL lParam);
// Drops every queued message and a pending quit.
void vaciarMensajes();

} // namespace plataforma
