/*
 * Parses RIFF WAVE files, streams their sample data, and writes whole wave files. abrir opens the
 * named file through the file system or on disk, caps the RIFF span at the real file size, and
 * finds and decodes the "fmt " chunk. posicionarDatos then finds "data", clamps its size to the
 * bytes present and leaves the file at its first byte. leer hands out data while counting
 * restantes_ down, rebobinar restores it, and cerrar releases the file the same way it was opened.
 */
#include "engine/fichero_wav.h"

#include "core/fichero.h"
#include "core/sistema_ficheros.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

constexpr unsigned kMinFmt = 16;

// Little-endian decoding independent of host byte order; u32 joins two halves, so bytes 01 02 03
// 04 read 0x04030201.
uint16_t u16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t u32(const uint8_t* p) { return u16(p) | (static_cast<uint32_t>(u16(p + 2)) << 16); }

bool leerExacto(CFichero& f, void* destino, unsigned n) { return f.leer(destino, n) == n; }

// Seeks from the start and confirms the position really moved, so a seek past the end counts as
// failure.
bool posicionarEn(CFichero& f, unsigned posicion)
{
    return f.posicionar(0, static_cast<long>(posicion)) && f.getPosicion() == posicion;
}

// Looks for the chunk `id` among the chunks from `desde` to `hasta` (each padded to an even size); on success the
// file stands at its data and `tamano` is its declared size.
bool descender(CFichero& f, unsigned desde, unsigned hasta, const char* id, unsigned& inicio, unsigned& tamano)
{
    unsigned pos = desde;
    // hasta - pos >= 8 keeps room for a full chunk header; checking pos <= hasta first keeps the
    // unsigned subtraction from wrapping.
    while (pos <= hasta && hasta - pos >= 8) {
        uint8_t cabecera[8];
        if (!posicionarEn(f, pos) || !leerExacto(f, cabecera, 8))
            return false;
        const uint32_t t = u32(cabecera + 4);
        if (std::memcmp(cabecera, id, 4) == 0) {
            inicio = pos + 8;
            tamano = t;
            return true;
        }
        // A 64-bit sum so a huge size field cannot wrap; odd sizes add a pad byte, e.g. a 7-byte
        // chunk at 12 puts the next header at 12+8+7+1 = 28.
        const unsigned long long siguiente = pos + 8ull + t + (t & 1u);
        // A chunk running past the bound ends the search rather than seeking outside the span.
        if (siguiente > hasta)
            return false;
        pos = static_cast<unsigned>(siguiente);
    }
    return false;
}

void escribirU16(std::string& s, uint16_t v)
{
    s.push_back(static_cast<char>(v & 0xFF));
    s.push_back(static_cast<char>(v >> 8));
}

void escribirU32(std::string& s, uint32_t v)
{
    escribirU16(s, static_cast<uint16_t>(v & 0xFFFF));
    escribirU16(s, static_cast<uint16_t>(v >> 16));
}

} // namespace

CFicheroWav::~CFicheroWav()
{
    cerrar();
}

void CFicheroWav::cerrar()
{
    if (!fichero_)
        return;
    // A file from the file system goes back to it; one this reader created on disk is closed and
    // deleted here.
    if (delSistema_) {
        CSistemaFicheros::cerrar(fichero_);
    } else {
        fichero_->cerrar();
        delete fichero_;
    }
    fichero_ = nullptr;
}

long CFicheroWav::abrir(const char* nombre)
{
    // Any previous file and format are dropped first, so a failed open leaves formato() null and
    // no data to read.
    formato_.reset();
    cerrar();
    tamanoDatos_ = restantes_ = 0;
    if (!nombre)
        return kWavFallo;
    const char* mas = std::strchr(nombre, '+');
    if (mas) {
        const std::string ruta(nombre, mas);
        fichero_ = CSistemaFicheros::abrir(ruta.c_str(), false, true);
        delSistema_ = true;
    } else {
        auto* disco = new CFicheroDisco;
        if (disco->abrir(nombre, true, false))
            fichero_ = disco;
        else
            delete disco;
        delSistema_ = false;
    }
    if (!fichero_)
        return kWavFallo;

    CFichero& f = *fichero_;
    // The file's real size bounds every chunk: a size field is never trusted past it.
    if (!f.posicionar(2, 0)) {
        cerrar();
        return kWavFallo;
    }
    const unsigned tamanoFichero = f.getPosicion();
    uint8_t riff[12];
    if (!posicionarEn(f, 0) || !leerExacto(f, riff, 12) || std::memcmp(riff, "RIFF", 4) != 0 ||
        std::memcmp(riff + 8, "WAVE", 4) != 0) {
        cerrar();
        return kWavFallo;
    }
    inicioRiff_ = 8;
    // The RIFF size counts from byte 8; a header claiming more than the file holds is cut to the
    // file size, e.g. a 1000-byte file claiming 5000 gives finRiff_ = 1000 instead of 5008.
    finRiff_ = static_cast<unsigned>(std::min<unsigned long long>(8ull + u32(riff + 4), tamanoFichero));

    unsigned inicioFmt = 0, tamanoFmt = 0;
    uint8_t cabecera[16];
    if (!descender(f, inicioRiff_ + 4, finRiff_, "fmt ", inicioFmt, tamanoFmt) || tamanoFmt < kMinFmt ||
        !leerExacto(f, cabecera, 16)) {
        cerrar();
        return kWavFallo;
    }
    auto formato = std::make_unique<FormatoWav>();
    formato->etiqueta = u16(cabecera);
    formato->canales = u16(cabecera + 2);
    formato->muestrasPorSegundo = u32(cabecera + 4);
    formato->bytesPorSegundo = u32(cabecera + 8);
    formato->alineacionBloque = u16(cabecera + 12);
    formato->bitsPorMuestra = u16(cabecera + 14);
    // Non-PCM formats carry a 16-bit extra-size field and that many extra bytes right after the
    // sixteen read above.
    if (formato->etiqueta != kWavPcm) {
        uint8_t extra[2];
        if (!leerExacto(f, extra, 2)) {
            cerrar();
            return kWavFallo;
        }
        formato->tamanoExtra = u16(extra);
        formato->extra.resize(formato->tamanoExtra);
        if (formato->tamanoExtra > 0 && !leerExacto(f, formato->extra.data(), formato->tamanoExtra)) {
            cerrar();
            return kWavFallo;
        }
    }
    formato_ = std::move(formato);
    // A missing or unreachable data chunk fails the whole open, undoing the format.
    if (posicionarDatos() != kWavBien) {
        formato_.reset();
        cerrar();
        return kWavFallo;
    }
    return kWavBien;
}

long CFicheroWav::posicionarDatos()
{
    unsigned inicio = 0, tamano = 0;
    if (!fichero_ || !descender(*fichero_, inicioRiff_ + 4, finRiff_, "data", inicio, tamano))
        return kWavFallo;
    if (!fichero_->posicionar(2, 0))
        return kWavFallo;
    const unsigned tamanoFichero = fichero_->getPosicion();
    inicioDatos_ = inicio;
    // A data chunk claiming more than the file holds yields the bytes that are there.
    tamanoDatos_ = std::min(tamano, tamanoFichero > inicio ? tamanoFichero - inicio : 0u);
    restantes_ = tamanoDatos_;
    return posicionarEn(*fichero_, inicio) ? kWavBien : kWavFallo;
}

long CFicheroWav::rebobinar()
{
    if (!fichero_ || !posicionarEn(*fichero_, inicioDatos_))
        return kWavFallo;
    restantes_ = tamanoDatos_;
    return kWavBien;
}

long CFicheroWav::leer(unsigned n, uint8_t* destino, unsigned* leidos)
{
    if (leidos)
        *leidos = 0;
    if (!fichero_ || (!destino && n > 0))
        return kWavFallo;
    // Reads never go past the data chunk; with nothing left n becomes 0 and the call succeeds with
    // zero bytes.
    n = std::min(n, restantes_);
    const unsigned hechos = n > 0 ? fichero_->leer(destino, n) : 0;
    restantes_ -= hechos;
    if (leidos)
        *leidos = hechos;
    // A short read still lowers restantes_ by what arrived but reports failure.
    return hechos == n ? kWavBien : kWavFallo;
}

long CFicheroWav::leerTodo(const char* nombre, std::vector<uint8_t>& datos, unsigned* leidos)
{
    datos.clear();
    if (leidos)
        *leidos = 0;
    if (abrir(nombre) != kWavBien)
        return kWavFallo;
    datos.resize(tamanoDatos_);
    unsigned hechos = 0;
    if (leer(tamanoDatos_, datos.data(), &hechos) != kWavBien) {
        datos.clear();
        return kWavFallo;
    }
    if (leidos)
        *leidos = hechos;
    return kWavBien;
}

void instalarProcedimientoWav() {}
void quitarProcedimientoWav() {}

bool escribirWav(CFichero& fichero, const FormatoWav& formato, const void* datos, unsigned bytes)
{
    const bool pcm = formato.etiqueta == kWavPcm;
    // PCM writes the 16-byte body; others add the 2-byte extra size and the extra bytes, e.g. 2
    // extra bytes give 20.
    const unsigned tamanoFmt = pcm ? 16u : 18u + static_cast<unsigned>(formato.extra.size());
    std::string s;
    s.append("RIFF");
    // The RIFF size covers "WAVE", both chunk headers and both padded bodies: PCM with 5 data
    // bytes gives 4+8+16+0+8+5+1 = 42.
    escribirU32(s, 4 + 8 + tamanoFmt + (tamanoFmt & 1u) + 8 + bytes + (bytes & 1u));
    s.append("WAVEfmt ");
    escribirU32(s, tamanoFmt);
    escribirU16(s, formato.etiqueta);
    escribirU16(s, formato.canales);
    escribirU32(s, formato.muestrasPorSegundo);
    escribirU32(s, formato.bytesPorSegundo);
    escribirU16(s, formato.alineacionBloque);
    escribirU16(s, formato.bitsPorMuestra);
    if (!pcm) {
        escribirU16(s, static_cast<uint16_t>(formato.extra.size()));
        s.append(reinterpret_cast<const char*>(formato.extra.data()), formato.extra.size());
        // An odd fmt body gets one pad byte so the data chunk starts on an even offset.
        if (tamanoFmt & 1u)
            s.push_back('\0');
    }
    s.append("data");
    escribirU32(s, bytes);
    if (fichero.escribir(s.data(), static_cast<unsigned>(s.size())) != s.size())
        return false;
    if (bytes > 0 && fichero.escribir(datos, bytes) != bytes)
        return false;
    const char relleno = 0;
    // Odd data is followed by one zero pad byte, matching the size written above.
    return !(bytes & 1u) || fichero.escribir(&relleno, 1) == 1;
}
