#pragma once
// The game window's procedure and the frame tick that the message loop runs whenever no message waits.
#include "platform/mensajes.h"

class CClienteEntrada;

// The shell's state shared by start-up, the window procedure and the frame tick.
struct EstadoShell {
    bool ventanaActiva = false;    // wParam != 0 of the last WM_ACTIVATE
    bool destruida = false;        // after WM_DESTROY every message goes to the default handling
    unsigned ultimaTeclaAbajo = 0; // virtual key of the last forwarded WM_KEYDOWN; 0 after a WM_KEYUP
    bool juegoIniciado = false;    // the tick does nothing while it is false
    bool introIniciada = false;
    bool introReproduciendo = false;
    CClienteEntrada* clienteTeclado = nullptr; // the shell's own input client (F8, skipping the intro)
};

EstadoShell& estadoShell();

constexpr const char* kRutaIntro = "gfx/intro.mpg";
constexpr int kFormatoCapturaBmp = 1;
// Posted to the game window by the video player when it has events to drain.
constexpr unsigned WM_EVENTO_VIDEO = plataforma::WM_APP + 1;

plataforma::ResultadoMensaje procesarMensajeVentana(
    plataforma::Ventana* ventana, unsigned mensaje, plataforma::ParamW wParam, plataforma::ParamL lParam);
// Hands a message to the input device when it exists and is ready.
void reenviarEntrada(unsigned mensaje, plataforma::ParamW wParam, plataforma::ParamL lParam);
// Stores the flag and tells the input device. The shell's keyboard client, when start-up could not make it
// (the window was not active yet), is made at the first activation of the running game.
void activarVentana(bool activa);
void moverVentana(plataforma::Ventana* ventana);
void pintarVentana();
// One frame; false ends the message loop.
bool tickJuego();
