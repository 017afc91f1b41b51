#pragma once
// Message boxes: the text always goes to standard error, and to a modal box when a display is there to show one.
#include "platform/mensajes.h"

#include <string_view>

namespace plataforma {

// Set (to anything but empty) to keep boxes off a display that exists, e.g. end-to-end runs under Xvfb.
inline constexpr const char* kVariableSinMensajes = "RODALIA_NO_MESSAGE_BOX";
inline constexpr const char* kTituloMensaje = "Message";

// Shows a Windows-1252 text as it is, captioned "Message", with one OK button, over the owner window when there is
// one; returns when it is closed.
void mostrarMensaje(std::string_view texto, Ventana* propietario = nullptr);

// A Windows-1252 text as one UTF-8 line on standard error, written at once.
void escribirErrorEstandar(std::string_view texto);

// Whether mostrarMensaje would open a box (a display, no dummy video driver, no RODALIA_NO_MESSAGE_BOX).
bool hayPantallaParaMensajes();

} // namespace plataforma
