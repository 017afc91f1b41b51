/*
 * Reads and writes the length-prefixed records of the 3D files. A CLectorRegistro reads a 4-byte
 * length, computes where the record ends and refuses any read past that end, past the parent's end
 * or past the stream's size. Its destructor seeks to the record's end, so callers can stop reading
 * partway through a record. CEscritorRegistro writes a class id and opens a block on the stream.
 * leerFichero3D opens a joined path, hands the stream to a callback and closes it.
 */
#include "engine/registro3d.h"

#include "core/sistema_ficheros.h"

#include <bit>
#include <climits>
#include <cstring>
#include <vector>

// Integers and floats are copied straight from the bytes read.
static_assert(std::endian::native == std::endian::little, "the 3D records are read as little-endian memory");

CLectorRegistro::CLectorRegistro(CFlujo& flujo, const CLectorRegistro* padre) : flujo_(flujo)
{
    // A nested reader takes the stream size from its parent instead of querying the stream again.
    tamanoFlujo_ = padre != nullptr ? padre->tamanoFlujo_ : flujo.getTamano();
    if (padre != nullptr && !padre->valido_) {
        // Under an invalid parent the child is invalid too, and its end is the current position,
        // so the destructor leaves the stream where it is.
        fin_ = flujo.getPosicion().valor();
        return;
    }
    std::uint32_t longitud = 0;
    const long long inicio = flujo.getPosicion().valor();
    // The length is read only if the parent has at least 4 bytes left.
    const bool leida = (padre == nullptr || padre->quedan() >= 4) && flujo.leer(longitud);
    const long long cuerpo = inicio + 4;
    fin_ = leida ? cuerpo + longitud : cuerpo;
    // The destructor seeks with an int, so the end is clamped to INT_MAX.
    if (fin_ > INT_MAX)
        fin_ = INT_MAX;
    // For example, a parent ending at 100 with a child body at 50 of length 60 gives an end of
    // 110, which is invalid. A negative stream size skips the size check.
    valido_ = leida && (padre == nullptr || fin_ <= padre->fin_) && (tamanoFlujo_ < 0 || fin_ <= tamanoFlujo_) &&
              cuerpo + longitud <= INT_MAX;
}

CLectorRegistro::~CLectorRegistro()
{
    flujo_.setPosicion(CPosicionFlujo(int(fin_)));
}

long long CLectorRegistro::quedan() const
{
    // An invalid record reports nothing left, so every read from it fails.
    if (!valido_)
        return 0;
    const long long r = fin_ - flujo_.getPosicion().valor();
    return r > 0 ? r : 0;
}

bool CLectorRegistro::cabe(unsigned long long cuenta, std::size_t tamano) const
{
    const long long q = quedan();
    // Dividing instead of multiplying keeps cuenta times tamano from overflowing: 920 bytes of
    // size 92 allow a count of up to 10.
    return tamano == 0 || cuenta <= static_cast<unsigned long long>(q) / tamano;
}

bool CLectorRegistro::leerBytes(void* destino, std::size_t n)
{
    if (n == 0)
        return valido_;
    if (!cabe(n, 1))
        return false;
    // A short read from the stream fails the read.
    return flujo_.leer(destino, 1, n) == n;
}

bool CLectorRegistro::leer(std::uint32_t& v)
{
    return leerBytes(&v, 4);
}

bool CLectorRegistro::leer(std::int32_t& v)
{
    return leerBytes(&v, 4);
}

bool CLectorRegistro::leer(std::uint16_t& v)
{
    return leerBytes(&v, 2);
}

bool CLectorRegistro::leer(float& v)
{
    return leerBytes(&v, 4);
}

bool CLectorRegistro::leer(CIdClase& id)
{
    return leer(id.a) && leer(id.b);
}

bool CLectorRegistro::leerFloats(float* destino, std::size_t n)
{
    // The cabe check comes before n * 4 is formed, so the product cannot wrap.
    return cabe(n, 4) && leerBytes(destino, n * 4);
}

bool CLectorRegistro::leerU16(std::uint16_t* destino, std::size_t n)
{
    return cabe(n, 2) && leerBytes(destino, n * 2);
}

bool CLectorRegistro::leerTexto(std::string& texto, std::size_t maximo)
{
    texto.clear();
    for (;;) {
        char c;
        if (!leerBytes(&c, 1))
            return false;
        if (c == '\0')
            return true;
        // With maximo 3, "abc" followed by NUL succeeds, while a fourth character fails; the NUL
        // is consumed either way.
        if (texto.size() >= maximo)
            return false;
        texto += c;
    }
}

CEscritorRegistro::CEscritorRegistro(CFlujo& flujo, const CIdClase& id) : flujo_(flujo)
{
    // The id is written outside the block that then opens for the body.
    escribirId(flujo, id);
    flujo.abrirBloque();
}

void CEscritorRegistro::cerrar()
{
    // A second call does nothing.
    if (!abierto_)
        return;
    abierto_ = false;
    flujo_.cerrarBloque();
}

bool leerFichero3D(const char* carpeta, const char* fichero, const std::function<bool(CFlujo&)>& leer)
{
    if (carpeta == nullptr || fichero == nullptr)
        return false;
    // The two parts are joined as they are, with no separator added.
    const std::string ruta = std::string(carpeta) + fichero;
    if (ruta.size() > kMaxRuta3D)
        return false;
    CFlujo* flujo = CSistemaFicheros::abrirFlujo(ruta.c_str(), false, true);
    if (flujo == nullptr)
        return false;
    // The stream is closed on every path once it has been opened.
    const bool bien = flujo->estaAbierto() && leer(*flujo);
    CSistemaFicheros::cerrarFlujo(flujo);
    return bien;
}

void escribirId(CFlujo& flujo, const CIdClase& id)
{
    flujo.escribirUInt(id.a);
    flujo.escribirUInt(id.b);
}

void escribirFloats(CFlujo& flujo, const float* v, std::size_t n)
{
    flujo.escribir(v, 4, n);
}

void escribirU16(CFlujo& flujo, const std::uint16_t* v, std::size_t n)
{
    flujo.escribir(v, 2, n);
}
