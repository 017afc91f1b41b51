/*
 * Implements the disk file over the platform's integer handles, with -1 meaning no file is open.
 * Byte counts come back unsigned, and a failure reads as 0.
 */
#include "core/fichero.h"

#include "platform/ficheros.h"

CFicheroDisco::~CFicheroDisco()
{
    cerrar();
}

bool CFicheroDisco::abrir(const char* ruta, bool soloLectura, bool crear)
{
    // Any file already open is closed first, so reopening does not leave the old handle open.
    cerrar();
    if (!ruta)
        return false;
    // Write access is simply the opposite of soloLectura.
    handle_ = plataforma::abrirFichero(ruta, !soloLectura, crear);
    return handle_ != -1;
}

void CFicheroDisco::cerrar()
{
    plataforma::cerrarFichero(handle_);
    handle_ = -1;
}

unsigned CFicheroDisco::leer(void* buffer, unsigned n)
{
    if (!buffer)
        return 0;
    const long r = plataforma::leerFichero(handle_, buffer, n);
    // A negative result from the platform read becomes 0, the same as end of file.
    return r > 0 ? static_cast<unsigned>(r) : 0;
}

unsigned CFicheroDisco::escribir(const void* buffer, unsigned n)
{
    if (!buffer)
        return 0;
    const long r = plataforma::escribirFichero(handle_, buffer, n);
    return r > 0 ? static_cast<unsigned>(r) : 0;
}

bool CFicheroDisco::posicionar(int origen, long desplazamiento)
{
    // Any origin but "current" and "end" counts from the start.
    if (origen != 1 && origen != 2)
        origen = 0;
    return plataforma::posicionarFichero(handle_, origen, desplazamiento) >= 0;
}

unsigned CFicheroDisco::getPosicion()
{
    // The position is found by seeking 0 bytes from the current position. A failure reads as 0.
    const long long p = plataforma::posicionarFichero(handle_, 1, 0);
    return p < 0 ? 0 : static_cast<unsigned>(p);
}
