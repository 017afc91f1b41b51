/*
 * Reads and writes byte streams through one interface on three stores: a stdio file, a zip member
 * read into memory, and a growable byte buffer. Each store supplies leerBytes and escribirBytes,
 * and the shared code builds strings, counted items and size-prefixed blocks on top of them.
 * Blocks nest through two parallel stacks: the position of each size slot and the position where
 * its data starts. Every abrirBloque must therefore be matched by one cerrarBloque.
 */
#include "core/flujo.h"

#include "core/fichero_zip.h"
#include "platform/ficheros.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

int CFlujo::abrirBloque()
{
    pilaTamanos_.push_back(getPosicion());
    // Placeholder for the size, patched by cerrarBloque once the data is written.
    escribir(0);
    pilaDatos_.push_back(getPosicion());
    return bloquesAbiertos();
}

void CFlujo::cerrarBloque()
{
    // A close with no open block does nothing.
    if (pilaTamanos_.empty())
        return;
    const CPosicionFlujo fin = getPosicion();
    setPosicion(pilaTamanos_.back());
    escribir(fin.distancia(pilaDatos_.back()));
    // Goes back to the end, so later writes follow the block instead of overwriting it.
    setPosicion(fin);
    pilaTamanos_.pop_back();
    pilaDatos_.pop_back();
}

std::string CFlujo::leerCadena()
{
    std::string texto;
    char c;
    // Stops at a NUL or at the end of the data. The NUL is consumed but not stored.
    while (leerBytes(&c, 1) == 1 && c != '\0')
        texto += c;
    return texto;
}

std::size_t CFlujo::leer(void* buffer, std::size_t tamano, std::size_t cuenta)
{
    if (!buffer || tamano == 0 || cuenta == 0)
        return 0;
    // Only whole items count: with tamano 4 and cuenta 3, a 10-byte read gives 2.
    return leerBytes(buffer, tamano * cuenta) / tamano;
}

void CFlujo::escribir(const char* texto)
{
    if (!texto)
        texto = "";
    // The terminator is written too. A null text writes a single NUL, which leerCadena reads back
    // as the empty string.
    escribirBytes(texto, std::strlen(texto) + 1);
}

void CFlujo::escribir(const void* buffer, std::size_t tamano, std::size_t cuenta)
{
    if (buffer)
        escribirBytes(buffer, tamano * cuenta);
}

// ---- CFlujoFichero

CFlujoFichero* CFlujoFichero::crear(const char* nombre, bool crear, bool soloLectura)
{
    // A stream comes back even when the open fails. With no file, every method does nothing or
    // returns 0.
    auto* flujo = new CFlujoFichero();
    if (nombre)
        flujo->fichero_ = plataforma::abrirFicheroC(nombre, crear ? "w+b" : soloLectura ? "rb" : "r+b");
    return flujo;
}

CFlujoFichero::~CFlujoFichero()
{
    if (fichero_)
        std::fclose(fichero_);
}

void CFlujoFichero::cambiarA(Ultima op)
{
    // Standard C needs a seek or flush between reading and writing on an update stream. A seek of
    // 0 from the current position does that without moving.
    if (ultima_ != Ultima::Nada && ultima_ != op)
        std::fseek(fichero_, 0, SEEK_CUR);
    ultima_ = op;
}

CPosicionFlujo CFlujoFichero::getPosicion()
{
    if (!fichero_)
        return CPosicionFlujo(0);
    // -1 means the position is unknown. It is read once with ftell and then tracked by the reads
    // and writes.
    if (posicion_ < 0)
        posicion_ = std::ftell(fichero_);
    return CPosicionFlujo(static_cast<int>(posicion_));
}

void CFlujoFichero::setPosicion(CPosicionFlujo posicion)
{
    if (!fichero_)
        return;
    // A failed seek leaves the position unknown, so the next getPosicion asks ftell.
    posicion_ = std::fseek(fichero_, posicion.valor(), SEEK_SET) == 0 ? posicion.valor() : -1;
    // After a seek the next read or write needs no switching seek.
    ultima_ = Ultima::Nada;
}

long long CFlujoFichero::getTamano()
{
    if (!fichero_)
        return -1;
    // Readers ask before most reads: a seek to the end and back would drop the read buffer each time.
    if (ultima_ == Ultima::Escritura && std::fflush(fichero_) != 0)
        return -1;
    return plataforma::tamanoFicheroC(fichero_);
}

std::size_t CFlujoFichero::leerBytes(void* destino, std::size_t n)
{
    if (!fichero_)
        return 0;
    cambiarA(Ultima::Lectura);
    const std::size_t leidos = std::fread(destino, 1, n, fichero_);
    if (posicion_ >= 0)
        posicion_ += static_cast<long>(leidos);
    return leidos;
}

void CFlujoFichero::escribirBytes(const void* origen, std::size_t n)
{
    if (!fichero_)
        return;
    cambiarA(Ultima::Escritura);
    const std::size_t escritos = std::fwrite(origen, 1, n, fichero_);
    // A short write makes the position unknown rather than guessed.
    posicion_ = posicion_ >= 0 && escritos == n ? posicion_ + static_cast<long>(n) : -1;
}

// ---- CFlujoMemoria

CFlujoMemoria* CFlujoMemoria::crear(const char* archivo, const char* miembro, bool crear, bool)
{
    auto* flujo = new CFlujoMemoria();
    // A stream being created, or one with no archive or member name, starts empty.
    if (crear || !archivo || !miembro)
        return flujo;
    flujo->archivo_ = CSistemaFicheros::abrirArchivo(archivo);
    // When the member cannot be read, the archive is released and the stream stays empty;
    // leerMiembroZip has already cleared datos_.
    if (flujo->archivo_ && !leerMiembroZip(flujo->archivo_, miembro, flujo->datos_)) {
        CSistemaFicheros::liberarArchivo(flujo->archivo_);
        flujo->archivo_ = 0;
    }
    return flujo;
}

CFlujoMemoria::~CFlujoMemoria()
{
    if (archivo_)
        CSistemaFicheros::liberarArchivo(archivo_);
}

std::size_t CFlujoMemoria::quedan() const
{
    // A negative position or one past the end leaves nothing to read.
    if (posicion_ < 0 || posicion_ >= tamano())
        return 0;
    return static_cast<std::size_t>(tamano() - posicion_);
}

std::size_t CFlujoMemoria::leerBytes(void* destino, std::size_t n)
{
    const std::size_t cuenta = std::min(n, quedan());
    if (cuenta) {
        std::memcpy(destino, datos_.data() + posicion_, cuenta);
        posicion_ += static_cast<int>(cuenta);
    }
    return cuenta;
}

// ---- CFlujoBytes

std::size_t CFlujoBytes::leerBytes(void* destino, std::size_t n)
{
    if (posicion_ < 0 || static_cast<std::size_t>(posicion_) >= datos_.size())
        return 0;
    const std::size_t cuenta = std::min(n, datos_.size() - static_cast<std::size_t>(posicion_));
    std::memcpy(destino, datos_.data() + posicion_, cuenta);
    posicion_ += static_cast<int>(cuenta);
    return cuenta;
}

void CFlujoBytes::escribirBytes(const void* origen, std::size_t n)
{
    if (posicion_ < 0 || n == 0)
        return;
    const std::size_t fin = static_cast<std::size_t>(posicion_) + n;
    // The end must fit in the int position.
    if (fin > static_cast<std::size_t>(INT_MAX))
        return;
    // Writing past the end zero-fills the gap. With size 2, position 5 and n = 3, the buffer grows
    // to 8 and bytes 2..4 are 0.
    if (fin > datos_.size())
        datos_.resize(fin, '\0');
    std::memcpy(datos_.data() + posicion_, origen, n);
    posicion_ = static_cast<int>(fin);
}

// ---- CIdClase

bool CIdClase::leer(std::FILE* f)
{
    unsigned char b[8];
    if (!f || std::fread(b, 1, 8, f) != 8)
        return false;
    // Reads four bytes, low byte first, as one 32-bit word.
    auto palabra = [&](int i) {
        return std::uint32_t(b[i]) | std::uint32_t(b[i + 1]) << 8 | std::uint32_t(b[i + 2]) << 16 |
               std::uint32_t(b[i + 3]) << 24;
    };
    a = palabra(0);
    // this-> is needed because the local array b hides the member.
    this->b = palabra(4);
    return true;
}

bool CIdClase::escribir(std::FILE* f) const
{
    unsigned char out[8];
    for (int i = 0; i < 4; ++i) {
        out[i] = static_cast<unsigned char>(a >> (8 * i));
        out[4 + i] = static_cast<unsigned char>(b >> (8 * i));
    }
    // The 8 bytes are the two words a then b, each low byte first, the same order leer reads them
    // in.
    return f && std::fwrite(out, 1, 8, f) == 8;
}
