#pragma once
// The other fields of the career's saved records besides the 32-bit ints: single bytes, 32-bit floats and texts in
// fixed NUL-ended fields, all through the file interface.
#include <cstdint>
#include <string>

class CFichero;

bool escribirByte(CFichero& f, bool valor);
// Any byte but 0 reads as true.
bool leerByte(CFichero& f, bool& valor);
// IEEE single precision, little-endian.
bool escribirReal32(CFichero& f, float valor);
// False on a short read; valor is then left as it was. Any bit pattern is taken, not-a-number included.
bool leerReal32(CFichero& f, float& valor);

// The text cut to tamano - 1 bytes, its NUL, then zeros up to tamano bytes.
bool escribirCampoTexto(CFichero& f, const std::string& texto, int tamano);
// The text up to the first NUL of the field, at most tamano - 1 bytes (a field without a NUL is cut there).
bool leerCampoTexto(CFichero& f, int tamano, std::string& texto);

// The most records of one kind a career holds (riders, offers, entries, races, line-ups): a saved count beyond it is
// damage, never a career.
constexpr std::int32_t kMaxCuentaPartida = 1 << 21;

// A saved count, index or id: read and checked to lie in minimo..maximo before anything uses it. False on a short
// read or a value out of range; out of range also reports the block and the field, and keeps that message for the
// load's refusal (motivoCampoRechazado), so nothing read reaches arithmetic unchecked.
bool leerEnteroEn(CFichero& f, std::int32_t& valor, std::int32_t minimo, std::int32_t maximo, const char* bloque,
    const char* campo);
// Refuses a field read by other means (a date, a code): reports it and keeps the message as leerEnteroEn does.
void rechazarCampo(const char* bloque, const char* campo, const std::string& razon);
// The message of the last field refused on this thread since olvidarCampoRechazado; empty when none.
const std::string& motivoCampoRechazado();
void olvidarCampoRechazado();

// A double truncated toward zero and held at the int limits; not-a-number gives 0.
int truncarEntero(double valor);
// The nearest int of a product or sum that may leave the int range.
int saturarEntero(long long valor);
