#pragma once
// Competition scripts written inline in a test and read as the game reads them.
#include "core/script.h"

#include "fichero_memoria.h"

#include <string>

inline CNodoScript scriptDeTexto(const std::string& texto)
{
    CFicheroMemoria f(texto);
    return leerScript(&f);
}
