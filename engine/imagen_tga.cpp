// TGA files: uncompressed true colour only (image type 2, no colour map).
#include "core/fichero.h"
#include "engine/ficheros_imagen.h"
#include "engine/imagen.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr unsigned kCabeceraTGA = 18;
constexpr unsigned char kTipoColorVerdadero = 2;
constexpr unsigned char kOrigenArriba = 0x20;
// What the writer puts in the descriptor: 8 attribute (alpha) bits, rows from the top.
constexpr unsigned char kDescriptorEscrito = 0x28;

// The pixel format of a depth and attribute-bit count; false when the reader does not take them.
bool formatoTGA(unsigned profundidad, unsigned atributos, CFormatoPixel& formato)
{
    switch (profundidad) {
    case 16:
        if (atributos == 1)
            formato = FORMATO_X1R5G5B5;
        else if (atributos == 4)
            formato = FORMATO_A4R4G4B4;
        else if (atributos == 0)
            formato = FORMATO_R5G6B5;
        else
            return false;
        return true;
    case 24:
        // The channel order is taken as red first, the way these files have always been read here.
        if (atributos != 0)
            return false;
        formato = FORMATO_RGB24;
        return true;
    case 32:
        formato = FORMATO_A8R8G8B8;
        return true;
    default:
        return false;
    }
}

} // namespace

bool leerTGA(CFichero& f, CImagen& imagen)
{
    unsigned char c[kCabeceraTGA];
    if (f.leer(c, sizeof c) != sizeof c)
        return false;
    if (c[1] != 0 || c[2] != kTipoColorVerdadero)
        return false;
    const int ancho = static_cast<int>(leerLE16(c + 12));
    const int alto = static_cast<int>(leerLE16(c + 14));
    CFormatoPixel formato;
    if (!formatoTGA(c[16], c[17] & 0x0F, formato))
        return false;
    if (!tamanoAdmitido(ancho, alto))
        return false;
    const long identificacion = c[0];
    const long fila = static_cast<long>(ancho) * formato.bytesPorPixel();
    const long datos = fila * alto;
    const long restantes = bytesRestantes(f);
    if (restantes < identificacion + datos || !f.posicionar(1, identificacion))
        return false;
    if (!imagen.crear({ancho, alto, 0, formato}))
        return false;
    if (f.leer(imagen.getPixeles(), static_cast<unsigned>(datos)) != static_cast<unsigned>(datos))
        return false;
    if (!(c[17] & kOrigenArriba)) {
        // Rows came bottom row first.
        std::vector<unsigned char> temporal(static_cast<std::size_t>(fila));
        for (int y = 0; y < alto / 2; ++y) {
            unsigned char* a = imagen.getFila(y);
            unsigned char* b = imagen.getFila(alto - 1 - y);
            std::memcpy(temporal.data(), a, temporal.size());
            std::memcpy(a, b, temporal.size());
            std::memcpy(b, temporal.data(), temporal.size());
        }
    }
    return true;
}

bool escribirTGA(CFichero& f, const CImagen& imagen)
{
    if (!imagenEscribible(imagen, kMaxLadoTGA))
        return false;
    CImagen argb;
    if (!argb.crear({imagen.getAncho(), imagen.getAlto(), 0, FORMATO_A8R8G8B8}) || !argb.convertir(imagen))
        return false;
    unsigned char c[kCabeceraTGA] = {};
    c[2] = kTipoColorVerdadero;
    ponerLE16(c + 12, static_cast<uint32_t>(argb.getAncho()));
    ponerLE16(c + 14, static_cast<uint32_t>(argb.getAlto()));
    c[16] = 32;
    c[17] = kDescriptorEscrito;
    if (f.escribir(c, sizeof c) != sizeof c)
        return false;
    const unsigned fila = static_cast<unsigned>(argb.getPitch());
    for (int y = 0; y < argb.getAlto(); ++y)
        if (f.escribir(argb.getFila(y), fila) != fila)
            return false;
    return true;
}
