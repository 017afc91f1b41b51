/*
 * Implements CImagen's storage, pixel conversion, loading and saving, plus size helpers that the
 * format readers share. cargar picks a reader from the extension. leerFichero opens the file, runs
 * the TGA, BMP or JPEG reader and closes it. The three save methods check the image and hand an
 * open file to the matching writer. Readers pass header sizes to tamanoAdmitido, which records an
 * oversized picture in per-thread state; leerFichero clears that state before decoding and reads
 * it after a failure to report the size. An image either owns its pixels and palette or describes
 * memory handed to crear.
 */
#include "engine/imagen.h"

#include "core/fichero.h"
#include "core/informe_error.h"
#include "core/sistema_ficheros.h"
#include "engine/ficheros_imagen.h"

#include <cstring>
#include <new>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kMaxExtension = 16;

enum class TipoFichero { TGA, BMP, JPG };

using Lector = bool (*)(CFichero&, CImagen&);

// Any type other than TGA and BMP gets the JPEG reader.
Lector lectorDe(TipoFichero tipo)
{
    switch (tipo) {
    case TipoFichero::TGA:
        return leerTGA;
    case TipoFichero::BMP:
        return leerBMP;
    default:
        return leerJPG;
    }
}

// The last oversized size seen by tamanoAdmitido on this thread, with zero meaning none. Because
// it is thread_local, loads on different threads never see each other's records.
thread_local long long rechazadoAncho = 0, rechazadoAlto = 0;

// Opens, decodes and closes one file; false (the image left invalid) when any step fails. A picture too large is
// named with its size.
bool leerFichero(const std::string& ruta, TipoFichero tipo, CImagen& imagen)
{
    CFichero* f = CSistemaFicheros::abrir(ruta.c_str(), false, true);
    if (!f)
        return false;
    long long ancho = 0, alto = 0;
    // Clears any size left by an earlier failure on this thread, so the message below names only a
    // picture refused by this read.
    tomarTamanoRechazado(ancho, alto);
    const bool ok = lectorDe(tipo)(*f, imagen);
    CSistemaFicheros::cerrar(f);
    if (!ok) {
        // A reader may fail after crear has allocated, so the half-filled image is dropped.
        imagen.liberar();
        if (tomarTamanoRechazado(ancho, alto))
            reportarErrorFormato("%s: a picture of %lld x %lld pixels, larger than the %d x %d the game takes",
                ruta.c_str(), ancho, alto, kMaxLadoImagen, kMaxLadoImagen);
    }
    return ok;
}

template <class Escritor>
bool escribirFichero(const char* ruta, const CImagen& imagen, int maxLado, Escritor escribir)
{
    // Checked before the file is opened, so a null path or an unwritable image never reaches the
    // file layer.
    if (!ruta || !imagenEscribible(imagen, maxLado))
        return false;
    CFichero* f = CSistemaFicheros::abrir(ruta, true, false);
    if (!f)
        return false;
    const bool ok = escribir(*f);
    CSistemaFicheros::cerrar(f);
    return ok;
}

// Compares letters without regard to case by clearing bit 0x20, so 't' (0x74) matches 'T' (0x54).
// Returns true only when both strings end together, so "TG" does not match "TGA".
bool mismaExtension(const char* a, const char* b)
{
    for (; *a && *b; ++a, ++b)
        if ((*a & ~0x20) != (*b & ~0x20))
            return false;
    return *a == *b;
}

} // namespace

CImagen::CImagen(CImagen&& otra) noexcept
{
    *this = std::move(otra);
}

// The raw pointers are copied after the owned buffers move, so they still point into the same
// memory. otra.liberar() then only nulls otra's fields, since its owned pointers are already
// empty. The move constructor relies on this and starts from default members.
CImagen& CImagen::operator=(CImagen&& otra) noexcept
{
    if (this != &otra) {
        cabecera_ = otra.cabecera_;
        valida_ = otra.valida_;
        pixelesPropios_ = std::move(otra.pixelesPropios_);
        paletaPropia_ = std::move(otra.paletaPropia_);
        pixeles_ = otra.pixeles_;
        paleta_ = otra.paleta_;
        otra.liberar();
    }
    return *this;
}

void CImagen::liberar()
{
    pixelesPropios_.reset();
    paletaPropia_.reset();
    pixeles_ = nullptr;
    paleta_ = nullptr;
    cabecera_ = CabeceraImagen{};
    valida_ = false;
}

bool CImagen::crear(const CabeceraImagen& cabecera, void* pixeles, PaletaImagen* paleta)
{
    // Every path starts from an empty image, so a failed crear leaves nothing valid behind.
    liberar();
    if (cabecera.ancho < 0 || cabecera.alto < 0)
        return false;
    cabecera_ = cabecera;
    if (pixeles) {
        pixeles_ = static_cast<unsigned char*>(pixeles);
    } else {
        // Bytes per pixel come from whole bytes. For example, 32 bits at width 4096 gives a fila
        // of 16384, and 4096 rows give a total of 67,108,864.
        const std::size_t bpp = static_cast<std::size_t>(cabecera.formato.bits / 8);
        const std::size_t fila = bpp * static_cast<std::size_t>(cabecera.ancho);
        const std::size_t total = fila * static_cast<std::size_t>(cabecera.alto);
        // fila must fit the int pitch. Dividing total back by alto catches a product that wrapped
        // around size_t.
        if (fila > 0x7FFFFFFF || (cabecera.alto && total / static_cast<std::size_t>(cabecera.alto) != fila)) {
            liberar();
            return false;
        }
        // A zero width or height still gets one byte, so pixeles_ is non-null for any valid image.
        pixelesPropios_.reset(new (std::nothrow) unsigned char[total ? total : 1]);
        if (!pixelesPropios_) {
            liberar();
            return false;
        }
        pixeles_ = pixelesPropios_.get();
        cabecera_.pitch = static_cast<int>(fila);
    }
    // Only 8-bit images get a palette; every other depth keeps the null paleta_ left by liberar.
    if (cabecera.formato.bits == 8) {
        if (paleta) {
            paleta_ = paleta;
        } else {
            paletaPropia_.reset(new (std::nothrow) PaletaImagen);
            if (!paletaPropia_) {
                liberar();
                return false;
            }
            paleta_ = paletaPropia_.get();
        }
    }
    valida_ = true;
    return true;
}

bool CImagen::convertir(const CImagen& origen)
{
    if (!valida_ || !origen.valida_ || origen.getAncho() != getAncho() || origen.getAlto() != getAlto())
        return false;
    const CFormatoPixel& de = origen.getFormato();
    const CFormatoPixel& a = getFormato();
    if (!de.profundidadValida() || !a.profundidadValida())
        return false;
    const int ancho = getAncho();
    // True colour to true colour goes row by row through a 32-bit ARGB buffer, so each format
    // needs only its conversions to and from ARGB.
    if (de.bits != 8) {
        if (a.bits == 8)
            return false;
        std::vector<uint32_t> fila(static_cast<std::size_t>(ancho));
        for (int y = 0; y < getAlto(); ++y) {
            de.aARGB(fila.data(), origen.getFila(y), ancho);
            a.desdeARGB(getFila(y), fila.data(), ancho);
        }
        return true;
    }
    // The source is 8-bit, so its palette is turned into ARGB once and shared by both branches
    // below.
    uint32_t argb[256];
    origen.paleta_->formato.aARGB(argb, origen.paleta_->entradas, 256);
    // 8-bit to 8-bit keeps the indices and rewrites only the palette, in the target palette's
    // format. Each row copies ancho bytes, one per index.
    if (a.bits == 8) {
        paleta_->formato.desdeARGB(paleta_->entradas, argb, 256);
        for (int y = 0; y < getAlto(); ++y)
            std::memcpy(getFila(y), origen.getFila(y), static_cast<std::size_t>(ancho));
        return true;
    }
    // Every index looks its colour up in the palette already written in the target format.
    const int bpp = a.bytesPorPixel();
    unsigned char colores[256][4];
    for (int i = 0; i < 256; ++i)
        a.desdeARGB(colores[i], &argb[i], 1);
    for (int y = 0; y < getAlto(); ++y) {
        const unsigned char* indices = origen.getFila(y);
        unsigned char* destino = getFila(y);
        for (int x = 0; x < ancho; ++x)
            std::memcpy(destino + x * bpp, colores[indices[x]], static_cast<std::size_t>(bpp));
    }
    return true;
}

bool CImagen::cargar(const char* nombre)
{
    // Freed first, so a null name or a failed read leaves an invalid image.
    liberar();
    if (!nombre)
        return false;
    char extension[kMaxExtension];
    obtenerExtension(nombre, extension, sizeof extension);
    const struct {
        const char* extension;
        TipoFichero tipo;
    } tipos[] = {{"TGA", TipoFichero::TGA}, {"BMP", TipoFichero::BMP}, {"JPG", TipoFichero::JPG}};
    // A known extension decides the reader on its own: if that file fails, no other name is tried.
    for (const auto& t : tipos)
        if (mismaExtension(extension, t.extension))
            return leerFichero(nombre, t.tipo, *this);
    // Each attempt starts clean, because leerFichero releases the image when a reader fails.
    for (const auto& t : tipos)
        if (leerFichero(std::string(nombre) + "." + t.extension, t.tipo, *this))
            return true;
    return false;
}

bool CImagen::guardarTGA(const char* ruta) const
{
    // Each format passes its own side limit, which is checked before the file opens.
    return escribirFichero(ruta, *this, kMaxLadoTGA, [this](CFichero& f) { return escribirTGA(f, *this); });
}

bool CImagen::guardarBMP(const char* ruta) const
{
    return escribirFichero(ruta, *this, kMaxLadoBMP, [this](CFichero& f) { return escribirBMP(f, *this); });
}

bool CImagen::guardarJPG(const char* ruta, int calidad) const
{
    return escribirFichero(
        ruta, *this, kMaxLadoJPG, [this, calidad](CFichero& f) { return escribirJPG(f, *this, calidad); });
}

// Measures by moving to the end (origin 2) and back to the saved position. Returns -1 when a move
// fails or the end lies before that position. Readers compare the result with the data size a
// header claims before they allocate.
long bytesRestantes(CFichero& fichero)
{
    const unsigned posicion = fichero.getPosicion();
    if (!fichero.posicionar(2, 0))
        return -1;
    const unsigned fin = fichero.getPosicion();
    if (!fichero.posicionar(0, static_cast<long>(posicion)) || fin < posicion)
        return -1;
    return static_cast<long>(fin - posicion);
}

// A side below 1 is refused without a record. Only an oversized side is stored for leerFichero's
// message: for example, 16384 x 1024 stores both sides and returns false.
bool tamanoAdmitido(long long ancho, long long alto)
{
    if (ancho < 1 || alto < 1)
        return false;
    if (ancho > kMaxLadoImagen || alto > kMaxLadoImagen) {
        rechazadoAncho = ancho;
        rechazadoAlto = alto;
        return false;
    }
    return true;
}

// Reads and clears the record, and returns true only when a size was stored since the last call.
bool tomarTamanoRechazado(long long& ancho, long long& alto)
{
    ancho = rechazadoAncho;
    alto = rechazadoAlto;
    rechazadoAncho = rechazadoAlto = 0;
    return ancho > 0;
}

bool imagenEscribible(const CImagen& imagen, int maxLado)
{
    return imagen.esValida() && imagen.getFormato().profundidadValida() && imagen.getAncho() >= 1 &&
           imagen.getAlto() >= 1 && imagen.getAncho() <= maxLado && imagen.getAlto() <= maxLado;
}
