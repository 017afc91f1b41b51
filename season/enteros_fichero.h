#pragma once
// 32-bit little-endian ints through the file interface, the form of every season block in a saved career.
#include <cstdint>

class CFichero;

bool escribirEntero32(CFichero& f, std::int32_t valor);
// False on a short read; valor is then left as it was.
bool leerEntero32(CFichero& f, std::int32_t& valor);
