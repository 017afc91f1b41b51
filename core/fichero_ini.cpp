/*
 * Reads and writes single keys of one ini file through the platform profile calls. Integer access
 * goes through text. The reading side always leaves the caller's buffer or int in a defined state
 * once it is usable.
 */
#include "core/fichero_ini.h"

#include "platform/perfil.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

// Longest integer text read, terminator included.
constexpr int kTamanoEntero = 256;

} // namespace

CFicheroIni::CFicheroIni(const char* ruta) : ruta_(ruta ? ruta : "")
{
}

bool CFicheroIni::getCadena(const char* seccion, const char* clave, char* destino, int tamano) const
{
    if (!destino || tamano <= 0)
        return false;
    // Emptied before the section and key checks, so any usable buffer ends up terminated, even on
    // failure.
    destino[0] = '\0';
    if (!seccion || !clave)
        return false;
    const std::string texto = plataforma::leerPerfil(ruta_, seccion, clave, "");
    // The text is cut so that the terminator still fits: with tamano 4, "abcdef" gives "abc".
    const size_t n = std::min(texto.size(), static_cast<size_t>(tamano - 1));
    std::memcpy(destino, texto.data(), n);
    destino[n] = '\0';
    return n > 0;
}

bool CFicheroIni::getEntero(const char* seccion, const char* clave, int* valor) const
{
    char texto[kTamanoEntero];
    // This read happens before valor is checked. With a null valor the result is only false.
    const bool hay = getCadena(seccion, clave, texto, kTamanoEntero);
    if (!valor)
        return false;
    *valor = 0;
    // A missing or empty key leaves *valor at 0.
    if (!hay)
        return false;
    // atoi's reading, with an out-of-range number held at the int's limits instead of undefined.
    const long n = std::strtol(texto, nullptr, 10);
    *valor = n > INT_MAX ? INT_MAX : (n < INT_MIN ? INT_MIN : static_cast<int>(n));
    return true;
}

bool CFicheroIni::setCadena(const char* seccion, const char* clave, const char* texto) const
{
    if (!seccion || !clave || !texto)
        return false;
    return plataforma::escribirPerfil(ruta_, seccion, clave, texto);
}

bool CFicheroIni::setEntero(const char* seccion, const char* clave, int valor) const
{
    // std::to_string writes the decimal form that getEntero reads back.
    return setCadena(seccion, clave, std::to_string(valor).c_str());
}
