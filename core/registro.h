#pragma once
// The process-wide registry key stack: a key path is opened one component at a time, each key under the one
// before, and values are read from the deepest key.
#include "platform/registro.h"

// The stack holds one key per component of the path opened.
inline constexpr int kMaxClavesRegistro = 16;

// Empties the stack and makes the service ready.
void iniciarRegistro();
// Opens every component of ruta ('\' or '/' between them) under raiz, after closing the keys of any earlier path.
// False when ruta is null or starts with a separator, the service is not ready, the path has more than
// kMaxClavesRegistro components, or a key is missing (the keys opened on the way are closed again).
// An empty path is true and changes nothing.
bool abrirClave(plataforma::RaizRegistro raiz, const char* ruta);
// The text of a value of the deepest open key with its terminator, into destino of tamano bytes. False when
// nombre or destino is null, no key is open, the value is missing or it does not fit (nothing is written then).
bool leerValor(const char* nombre, void* destino, unsigned tamano);
// Closes every open key.
bool cerrarClaves();
// Closes every open key; the service is no longer ready.
bool terminarRegistro();
// Keys open now (tests).
int getProfundidadRegistro();
