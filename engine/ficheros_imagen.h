#pragma once
// The readers and writers of each image file format, on a file already open. Readers trust nothing in the file: a
// side of 0, negative or above kMaxLadoImagen, more pixel data than the file holds, or a truncated or corrupt file
// gives false and leaves the image invalid.
#include <cstdint>

class CFichero;
class CImagen;

bool leerTGA(CFichero& fichero, CImagen& imagen);
bool leerBMP(CFichero& fichero, CImagen& imagen);
bool leerJPG(CFichero& fichero, CImagen& imagen);

// Whether a header's size may be read: each side 1 to kMaxLadoImagen. A size refused for being larger is kept for the
// loader's message (tomarTamanoRechazado).
bool tamanoAdmitido(long long ancho, long long alto);
// The size of the last picture refused as too large on this thread, then forgotten; false when there was none.
bool tomarTamanoRechazado(long long& ancho, long long& alto);

// Largest side each writer can store (the BMP limit keeps the file size within its 32-bit field).
constexpr int kMaxLadoTGA = 65535;
constexpr int kMaxLadoBMP = 32767;
constexpr int kMaxLadoJPG = 65500;
// A valid image of a depth the converters know, each side 1 to maxLado: checked before a file is created, so that a
// writer refusing the image leaves no empty file behind.
bool imagenEscribible(const CImagen& imagen, int maxLado);

// False when the image is not writable (above) or a write falls short.
bool escribirTGA(CFichero& fichero, const CImagen& imagen);
bool escribirBMP(CFichero& fichero, const CImagen& imagen);
bool escribirJPG(CFichero& fichero, const CImagen& imagen, int calidad);

// The bytes left between the file's position and its end (the position is kept); -1 when it cannot be told.
long bytesRestantes(CFichero& fichero);

// Little-endian fields of the file headers.
inline uint32_t leerLE16(const unsigned char* p)
{
    return p[0] | (static_cast<uint32_t>(p[1]) << 8);
}
inline uint32_t leerLE32(const unsigned char* p)
{
    return leerLE16(p) | (leerLE16(p + 2) << 16);
}
inline void ponerLE16(unsigned char* p, uint32_t v)
{
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
}
inline void ponerLE32(unsigned char* p, uint32_t v)
{
    ponerLE16(p, v);
    ponerLE16(p + 2, v >> 16);
}
