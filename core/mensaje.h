#pragma once
// Message boxes captioned "Message" with an OK button; they return when the player closes them.
// A single text is shown as it is ("100%" stays "100%"), so a data text can never act as a format; with
// arguments the first is a printf format: mensaje("%s: %d", "JUEGO", 5).
#include "platform/mensaje.h"

#include <type_traits>

// With an owner window (null for none).
void mensajeVentana(plataforma::Ventana* propietario, const char* texto);
// The printf form behind the overloads with arguments.
void mensajeVentanaFormato(plataforma::Ventana* propietario, const char* formato, ...)
    __attribute__((format(printf, 2, 3)));

template <typename... A>
requires(sizeof...(A) > 0 && (std::is_scalar_v<A> && ...)) void mensajeVentana(
    plataforma::Ventana* propietario, const char* formato, A... args)
{
    mensajeVentanaFormato(propietario, formato, args...);
}

inline void mensaje(const char* texto)
{
    mensajeVentana(nullptr, texto);
}

template <typename... A>
requires(sizeof...(A) > 0 && (std::is_scalar_v<A> && ...)) void mensaje(const char* formato, A... args)
{
    mensajeVentanaFormato(nullptr, formato, args...);
}
