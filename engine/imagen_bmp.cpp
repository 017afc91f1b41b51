// BMP files: uncompressed 8-bit (with a colour table) and 24-bit, rows stored bottom-up and padded to 4 bytes.
#include "core/fichero.h"
#include "engine/ficheros_imagen.h"
#include "engine/imagen.h"

#include <cstring>
#include <vector>

namespace {

// Sizes of the file header and of the smallest information header accepted. Their sum, 54, is
// where the writer puts the pixels.
constexpr unsigned kCabeceraFichero = 14;
constexpr unsigned kCabeceraInfo = 40;
constexpr uint32_t kDesplazamientoPixeles = kCabeceraFichero + kCabeceraInfo;

// Rounds a row's byte count up to a multiple of 4. For example, 15 bytes (5 pixels at 24 bits)
// become 16, and 5 bytes at 8 bits become 8.
long filaConRelleno(long bytes)
{
    return (bytes + 3) & ~3L;
}

} // namespace

bool leerBMP(CFichero& f, CImagen& imagen)
{
    unsigned char fh[kCabeceraFichero];
    unsigned char ih[kCabeceraInfo];
    // Both headers are read before any check, so a file shorter than 54 bytes fails here.
    if (f.leer(fh, sizeof fh) != sizeof fh || f.leer(ih, sizeof ih) != sizeof ih)
        return false;
    if (fh[0] != 'B' || fh[1] != 'M')
        return false;
    // All fields are little-endian: the pixel data offset, info header size, width, height, bit
    // count, compression and colours used.
    const uint32_t desplazamiento = leerLE32(fh + 10);
    const uint32_t tamanoInfo = leerLE32(ih);
    const auto ancho = static_cast<int32_t>(leerLE32(ih + 4));
    const auto alto = static_cast<int32_t>(leerLE32(ih + 8));
    const uint32_t bits = leerLE16(ih + 14);
    const uint32_t compresion = leerLE32(ih + 16);
    const uint32_t coloresUsados = leerLE32(ih + 32);
    // Only uncompressed 8-bit and 24-bit files whose information header is 40 bytes or more are
    // accepted.
    if ((bits != 8 && bits != 24) || compresion != 0 || tamanoInfo < kCabeceraInfo)
        return false;
    // A negative height means rows stored top-down, which these files never use: refused rather than misread.
    if (!tamanoAdmitido(ancho, alto))
        return false;

    const CFormatoPixel formato = bits == 8 ? FORMATO_INDICE8 : FORMATO_BGR24;
    PaletaImagen paleta;
    if (bits == 8) {
        // The colour table follows the information header, whatever its version; it may list fewer than 256.
        const uint32_t entradas = coloresUsados ? coloresUsados : 256;
        // More than 256 listed colours are refused. The table is read from 14 + tamanoInfo, which
        // skips past any larger header version.
        if (entradas > 256 || !f.posicionar(0, static_cast<long>(kCabeceraFichero + tamanoInfo)))
            return false;
        unsigned char tabla[256 * 4];
        if (f.leer(tabla, entradas * 4) != entradas * 4)
            return false;
        // Entries beyond the listed count keep the zero that PaletaImagen starts with.
        for (uint32_t i = 0; i < entradas; ++i)
            paleta.entradas[i] = leerLE32(tabla + 4 * i); // blue, green, red, reserved: X8R8G8B8
    }

    const long fila = static_cast<long>(ancho) * formato.bytesPorPixel();
    const long filaFichero = filaConRelleno(fila);
    // All padded rows must lie between the pixel offset and the end of the file before anything is
    // allocated. For example, 5 x 3 at 8 bits needs 8 x 3 = 24 bytes.
    if (!f.posicionar(0, static_cast<long>(desplazamiento)) || bytesRestantes(f) < filaFichero * alto)
        return false;
    // crear gives unpadded rows (pitch equals fila) and a fresh palette, so the table read above
    // is copied into it afterwards.
    if (!imagen.crear({ancho, alto, 0, formato}))
        return false;
    if (bits == 8)
        *imagen.getPaleta() = paleta;
    std::vector<unsigned char> buffer(static_cast<std::size_t>(filaFichero));
    // The file's first row is the bottom one. Each padded row is read whole, and only its fila
    // bytes are kept.
    for (int y = alto - 1; y >= 0; --y) {
        if (f.leer(buffer.data(), static_cast<unsigned>(filaFichero)) != static_cast<unsigned>(filaFichero))
            return false;
        std::memcpy(imagen.getFila(y), buffer.data(), static_cast<std::size_t>(fila));
    }
    return true;
}

bool escribirBMP(CFichero& f, const CImagen& imagen)
{
    if (!imagenEscribible(imagen, kMaxLadoBMP))
        return false;
    CImagen bgr;
    // Every source, 8-bit included, is converted to BGR24, so the file written is always 24-bit.
    if (!bgr.crear({imagen.getAncho(), imagen.getAlto(), 0, FORMATO_BGR24}) || !bgr.convertir(imagen))
        return false;
    const long fila = static_cast<long>(bgr.getAncho()) * 3;
    const long filaFichero = filaConRelleno(fila);
    // Zero-filled after the signature, so the reserved fields, compression, image size, resolution
    // and colour counts all stay 0.
    unsigned char c[kDesplazamientoPixeles] = {'B', 'M'};
    // The real size of the file, headers and padded rows.
    ponerLE32(c + 2, static_cast<uint32_t>(kDesplazamientoPixeles + filaFichero * bgr.getAlto()));
    ponerLE32(c + 10, kDesplazamientoPixeles);
    unsigned char* info = c + kCabeceraFichero;
    ponerLE32(info, kCabeceraInfo);
    ponerLE32(info + 4, static_cast<uint32_t>(bgr.getAncho()));
    ponerLE32(info + 8, static_cast<uint32_t>(bgr.getAlto()));
    // One plane at 24 bits per pixel. The height is positive, so the rows below are written
    // bottom-up.
    ponerLE16(info + 12, 1);
    ponerLE16(info + 14, 24);
    if (f.escribir(c, sizeof c) != sizeof c)
        return false;
    // Zeroed once. Each row overwrites only its first fila bytes, so the padding written is always
    // 0.
    std::vector<unsigned char> buffer(static_cast<std::size_t>(filaFichero), 0);
    for (int y = bgr.getAlto() - 1; y >= 0; --y) {
        std::memcpy(buffer.data(), bgr.getFila(y), static_cast<std::size_t>(fila));
        if (f.escribir(buffer.data(), static_cast<unsigned>(filaFichero)) != static_cast<unsigned>(filaFichero))
            return false;
    }
    return true;
}
