#pragma once
// What every reader of the competition scripts and image tables shares: opening a script by its logical path, the
// four-character codes and the kilometres of the scripts.
#include "core/script.h"

// The script of that logical path, read through the file layer. The null handle, with a report, when the file
// cannot be opened or its brackets do not balance.
CNodoScript leerScriptRuta(const char* ruta);

// The index of the code that the first four characters of texto spell exactly (upper case); -1 when none does.
// "MONTANA" matches "MONT"; "mont" and "MON" match nothing.
int buscarCodigo4(const char* texto, const char* const* codigos, int numCodigos);

// A script's kilometres as metres: the value goes through single precision and is truncated after the product, so
// 1.005 km is 1004 m. Saturates at the int limits; not-a-number gives 0.
int kilometrosAMetros(double km);

// a + b held at the int limits.
int sumaSaturada(int a, int b);
