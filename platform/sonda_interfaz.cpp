/*
 * Finds the probe file named in the environment and replaces files whole, by writing a temporary
 * neighbour and renaming it into place.
 */
#include "platform/sonda_interfaz.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/ficheros.h"

namespace plataforma {

const char* rutaSondaInterfaz()
{
    const char* ruta = std::getenv(kVariableSondaInterfaz);
    return ruta != nullptr && *ruta != '\0' ? ruta : nullptr;
}

bool escribirFicheroEntero(std::string_view ruta, std::string_view texto)
{
    // The temporary file sits in the same folder; any leftover file of that name is truncated by
    // "wb".
    const std::string temporal = std::string(ruta) + ".tmp";
    std::FILE* f = std::fopen(temporal.c_str(), "wb");
    if (f == nullptr)
        return false;
    const bool escrito = std::fwrite(texto.data(), 1, texto.size(), f) == texto.size();
    const bool cerrado = std::fclose(f) == 0;
    // fclose runs even after a short write, so the handle is always released; on any failure the
    // temporary file is removed.
    if (!escrito || !cerrado || !renombrarFichero(temporal, ruta)) {
        borrarFichero(temporal);
        return false;
    }
    return true;
}

} // namespace plataforma
