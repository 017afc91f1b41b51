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

// A double truncated toward zero and held at the int limits; not-a-number gives 0.
int truncarEntero(double valor);
// The nearest int of a product or sum that may leave the int range.
int saturarEntero(long long valor);
