#include "core/fichero_zip.h"

#include "platform/ficheros.h"

#include <unzip.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>

namespace {

// Deflate cannot expand more than this: at best two bits for a run of 258 bytes.
constexpr unsigned long kRazonMaximaDeflate = 1032;

std::string conBarras(std::string s)
{
    std::replace(s.begin(), s.end(), '\\', '/');
    return s;
}

// Leaves the archive's current entry on the member; false when no entry matches.
bool buscarMiembro(unzFile zip, const std::string& miembro)
{
    if (!zip || miembro.empty())
        return false;
    const std::string buscado = conBarras(miembro);
    std::string nombre;
    for (int r = unzGoToFirstFile(zip); r == UNZ_OK; r = unzGoToNextFile(zip)) {
        // The name's room comes from its header: minizip does not end a name that fills the buffer with a NUL.
        unz_file_info info;
        if (unzGetCurrentFileInfo(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
            return false;
        nombre.assign(info.size_filename, '\0');
        if (unzGetCurrentFileInfo(zip, &info, nombre.data(), nombre.size(), nullptr, 0, nullptr, 0) != UNZ_OK)
            return false;
        if (plataforma::igualesSinMayusculas(conBarras(nombre), buscado))
            return true;
    }
    return false;
}

// Whether the member's declared sizes fit in an archive of that many bytes, checked before room is set aside for
// it: a few hundred bytes must not make every open zero-fill hundreds of megabytes.
bool tamanosCreibles(const unz_file_info& info, unsigned long long tamanoArchivo)
{
    if (info.uncompressed_size > kMaxMiembroZip || info.compressed_size > tamanoArchivo)
        return false;
    switch (info.compression_method) {
    case 0: // stored
        return info.uncompressed_size <= info.compressed_size;
    case Z_DEFLATED:
        return info.uncompressed_size <= info.compressed_size * kRazonMaximaDeflate + kRazonMaximaDeflate;
    default: // minizip reads no other method
        return false;
    }
}

// The archive file under minizip: its size known, so a read past it answers at once.
struct TArchivoAbierto {
    std::FILE* f = nullptr;
    ZPOS64_T posicion = 0;
    ZPOS64_T posicionFichero = 0; // where stdio stands
    ZPOS64_T tamano = 0;
    bool error = false;
};

voidpf ZCALLBACK abrirArchivo(voidpf, const void* ruta, int modo)
{
    if (!ruta || (modo & ZLIB_FILEFUNC_MODE_READWRITEFILTER) != ZLIB_FILEFUNC_MODE_READ)
        return nullptr;
    std::FILE* f = std::fopen(static_cast<const char*>(ruta), "rb");
    if (!f)
        return nullptr;
    if (fseeko(f, 0, SEEK_END) != 0) {
        std::fclose(f);
        return nullptr;
    }
    const off_t tamano = ftello(f);
    if (tamano < 0 || fseeko(f, 0, SEEK_SET) != 0) {
        std::fclose(f);
        return nullptr;
    }
    return new TArchivoAbierto{f, 0, 0, static_cast<ZPOS64_T>(tamano), false};
}

uLong ZCALLBACK leerArchivo(voidpf, voidpf flujo, void* buffer, uLong n)
{
    auto* a = static_cast<TArchivoAbierto*>(flujo);
    if (a->posicion >= a->tamano || n == 0)
        return 0;
    n = static_cast<uLong>(std::min<ZPOS64_T>(n, a->tamano - a->posicion));
    if (a->posicionFichero != a->posicion && fseeko(a->f, static_cast<off_t>(a->posicion), SEEK_SET) != 0) {
        a->error = true;
        return 0;
    }
    const size_t leidos = std::fread(buffer, 1, n, a->f);
    a->posicion += leidos;
    a->posicionFichero = a->posicion;
    if (leidos < n)
        a->error = true;
    return static_cast<uLong>(leidos);
}

uLong ZCALLBACK escribirArchivo(voidpf, voidpf, const void*, uLong)
{
    return 0;
}

ZPOS64_T ZCALLBACK posicionArchivo(voidpf, voidpf flujo)
{
    return static_cast<TArchivoAbierto*>(flujo)->posicion;
}

long ZCALLBACK situarArchivo(voidpf, voidpf flujo, ZPOS64_T desplazamiento, int origen)
{
    auto* a = static_cast<TArchivoAbierto*>(flujo);
    ZPOS64_T base = 0;
    switch (origen) {
    case ZLIB_FILEFUNC_SEEK_SET:
        break;
    case ZLIB_FILEFUNC_SEEK_CUR:
        base = a->posicion;
        break;
    case ZLIB_FILEFUNC_SEEK_END:
        base = a->tamano;
        break;
    default:
        return -1;
    }
    // minizip passes backward moves as unsigned wrap-arounds: the sum wraps back as it means.
    a->posicion = base + desplazamiento;
    return 0;
}

int ZCALLBACK cerrarArchivo(voidpf, voidpf flujo)
{
    auto* a = static_cast<TArchivoAbierto*>(flujo);
    const int r = std::fclose(a->f);
    delete a;
    return r == 0 ? 0 : EOF;
}

int ZCALLBACK errorArchivo(voidpf, voidpf flujo)
{
    return static_cast<TArchivoAbierto*>(flujo)->error ? 1 : 0;
}

} // namespace

void* abrirMinizip(const char* ruta)
{
    zlib_filefunc64_def funciones{abrirArchivo, leerArchivo, escribirArchivo, posicionArchivo, situarArchivo,
        cerrarArchivo, errorArchivo, nullptr};
    return unzOpen2_64(ruta, &funciones);
}

bool existeMiembroZip(ArchivoZip archivo, const std::string& miembro)
{
    return buscarMiembro(static_cast<unzFile>(CSistemaFicheros::archivoMinizip(archivo)), miembro);
}

bool leerMiembroZip(ArchivoZip archivo, const std::string& miembro, std::vector<unsigned char>& datos)
{
    datos.clear();
    unzFile zip = static_cast<unzFile>(CSistemaFicheros::archivoMinizip(archivo));
    if (!buscarMiembro(zip, miembro))
        return false;
    unz_file_info info;
    if (unzGetCurrentFileInfo(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK ||
        !tamanosCreibles(info, CSistemaFicheros::tamanoArchivo(archivo)))
        return false;
    if (unzOpenCurrentFile(zip) != UNZ_OK)
        return false;
    datos.resize(info.uncompressed_size);
    unsigned long total = 0;
    bool bien = true;
    while (total < datos.size()) {
        const int r = unzReadCurrentFile(zip, datos.data() + total, static_cast<unsigned>(datos.size() - total));
        if (r <= 0) {
            bien = false;
            break;
        }
        total += static_cast<unsigned long>(r);
    }
    unsigned char sobra;
    if (bien && unzReadCurrentFile(zip, &sobra, 1) != 0)
        bien = false; // more data than the directory declares
    // Closing after a whole read is where minizip reports a CRC mismatch.
    if (unzCloseCurrentFile(zip) != UNZ_OK)
        bien = false;
    if (bien && crc32(0L, datos.data(), static_cast<uInt>(datos.size())) != info.crc)
        bien = false;
    if (!bien)
        datos.clear();
    return bien;
}

CFicheroZip::~CFicheroZip()
{
    cerrar();
}

bool CFicheroZip::abrir(const char* archivo, const char* miembro)
{
    cerrar();
    if (!archivo || !miembro)
        return false;
    archivo_ = CSistemaFicheros::abrirArchivo(archivo);
    if (!archivo_)
        return false;
    if (!leerMiembroZip(archivo_, miembro, datos_)) {
        cerrar();
        return false;
    }
    posicion_ = 0;
    return true;
}

void CFicheroZip::cerrar()
{
    datos_.clear();
    datos_.shrink_to_fit();
    posicion_ = 0;
    if (archivo_) {
        CSistemaFicheros::liberarArchivo(archivo_);
        archivo_ = 0;
    }
}

unsigned CFicheroZip::leer(void* buffer, unsigned n)
{
    if (!buffer || posicion_ >= tamano())
        return 0;
    const long cuenta = std::min<long>(n, tamano() - posicion_);
    std::copy_n(datos_.data() + posicion_, cuenta, static_cast<unsigned char*>(buffer));
    posicion_ += cuenta;
    return static_cast<unsigned>(cuenta);
}

bool CFicheroZip::posicionar(int origen, long desplazamiento)
{
    switch (origen) {
    case 0:
        posicion_ = desplazamiento;
        break;
    case 1:
        posicion_ += desplazamiento;
        break;
    case 2:
        posicion_ = tamano() + desplazamiento;
        break;
    default:
        break;
    }
    posicion_ = std::clamp(posicion_, 0L, tamano());
    return true;
}
