/*
 * Checks a tuning-file name and joins it to a folder: blanks are trimmed at both ends, and names
 * starting with a separator, with a colon in second place, or holding a ".." component are
 * refused.
 */
#include "race_ai/spine/ruta_datos.h"

#include "core/informe_error.h"

namespace {
constexpr const char* ERROR_RUTA = "NOMBRE DE FICHERO NO ADMITIDO EN FICHERO DE INICIALIZACION: %s";

bool esSeparador(char c)
{
    return c == '/' || c == '\\';
}
bool esBlanco(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\b';
}

// Splits on either separator and tests each component, so "a/../b" and ".." are caught but "a..b"
// is not; the <= bound lets the last component be tested.
bool subeDeCarpeta(const std::string& nombre)
{
    size_t inicio = 0;
    while (inicio <= nombre.size()) {
        size_t fin = inicio;
        while (fin < nombre.size() && !esSeparador(nombre[fin]))
            ++fin;
        if (nombre.compare(inicio, fin - inicio, "..") == 0 && fin - inicio == 2)
            return true;
        inicio = fin + 1;
    }
    return false;
}
} // namespace

std::string unirRuta(const std::string& directorio, const std::string& nombre)
{
    // An empty folder gives the name alone.
    if (directorio.empty() || esSeparador(directorio.back()))
        return directorio + nombre;
    return directorio + '/' + nombre;
}

bool rutaDatos(const std::string& directorio, std::string nombre, std::string& ruta)
{
    while (!nombre.empty() && esBlanco(nombre.back()))
        nombre.pop_back();
    size_t i = 0;
    while (i < nombre.size() && esBlanco(nombre[i]))
        ++i;
    nombre.erase(0, i);
    if (nombre.empty())
        return false;
    const bool absoluto = esSeparador(nombre[0]) || (nombre.size() > 1 && nombre[1] == ':');
    if (absoluto || subeDeCarpeta(nombre)) {
        reportarErrorFormato(ERROR_RUTA, nombre.c_str());
        return false;
    }
    ruta = unirRuta(directorio, nombre);
    return true;
}
