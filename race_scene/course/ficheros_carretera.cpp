/*
 * Reads and writes the course's binary pieces on a CFlujo: counted texts, the road file's segment
 * block and its grid record, plus whole-file saving and opening a file-layer stream for a reader
 * callback. Each reader checks what it needs against bytesRestantes through caben before
 * allocating or looping, so a corrupt count fails with a message instead of a huge allocation or a
 * read past the end. Readers set `error` and return false. Block readers finish by seeking to the
 * end their size field declares, so the next record starts there.
 */
#include "race_scene/course/ficheros_carretera.h"

#include <cmath>
#include <cstdio>

#include "core/sistema_ficheros.h"

long long bytesRestantes(CFlujo& flujo)
{
    const long long total = flujo.getTamano();
    if (total < 0)
        return -1;
    // Clamped at zero, so a position past the end reads as nothing left rather than as a negative
    // count.
    const long long r = total - flujo.getPosicion().valor();
    return r < 0 ? 0 : r;
}

namespace {
// Whether n more bytes can be read (a stream that cannot tell gets the benefit of the doubt only for small reads).
bool caben(CFlujo& flujo, long long n)
{
    const long long r = bytesRestantes(flujo);
    // With an unknown size, reads of up to 1 << 20 bytes are let through to the read itself; a
    // negative n is always refused.
    return n >= 0 && (r < 0 ? n <= (1 << 20) : n <= r);
}
} // namespace

bool leerTextoContado(CFlujo& flujo, int maxLongitud, std::string& texto, std::string& error)
{
    int n = 0;
    if (!flujo.leer(n)) {
        error = "text length missing";
        return false;
    }
    if (n < 0 || n > maxLongitud) {
        error = "text of " + std::to_string(n) + " characters (at most " + std::to_string(maxLongitud) + ")";
        return false;
    }
    // The count excludes the terminating NUL, so n + 1 bytes must remain; for n = 5 that is six
    // bytes.
    if (!caben(flujo, static_cast<long long>(n) + 1)) {
        error = "text cut short";
        return false;
    }
    std::string b(static_cast<std::size_t>(n) + 1, '\0');
    if (flujo.leer(b.data(), 1, b.size()) != b.size()) {
        error = "text cut short";
        return false;
    }
    if (b.back() != '\0') {
        error = "text without its terminating NUL";
        return false;
    }
    // Drops the NUL so texto holds exactly n characters; texto is left untouched on every failure
    // path.
    b.pop_back();
    texto = std::move(b);
    return true;
}

void escribirTextoContado(CFlujo& flujo, const std::string& texto)
{
    flujo.escribirInt(static_cast<int>(texto.size()));
    flujo.escribir(texto);
}

bool leerBloqueSegmentos(CFlujo& flujo, std::vector<SegmentoFichero>& segmentos, std::string& error)
{
    segmentos.clear();
    if (!flujo.estaAbierto()) {
        error = "road file not open";
        return false;
    }
    CIdClase id;
    int tamano = 0;
    if (!flujo.leer(id.a) || !flujo.leer(id.b) || !flujo.leer(tamano)) {
        error = "road file cut short";
        return false;
    }
    if (!(id == kIdBloqueSegmentos)) {
        error = "not a road file (wrong class id)";
        return false;
    }
    const CPosicionFlujo inicio = flujo.getPosicion();
    // tamano counts the 4-byte segment count and 12 bytes per segment (int points, float turn,
    // float slope), so three segments make a 40-byte block.
    if (tamano < 4 || !caben(flujo, tamano)) {
        error = "segment block of " + std::to_string(tamano) + " bytes does not fit the file";
        return false;
    }
    int cuenta = 0;
    flujo.leer(cuenta);
    if (cuenta < 0 || static_cast<long long>(cuenta) * 12 > tamano - 4) {
        error = "segment count " + std::to_string(cuenta) + " does not fit its block";
        return false;
    }
    segmentos.resize(static_cast<std::size_t>(cuenta));
    long long total = 0;
    for (SegmentoFichero& s : segmentos) {
        flujo.leer(s.puntos);
        flujo.leer(s.giro);
        flujo.leer(s.pendiente);
        // The running total is a long long and is checked after each segment, so the sum cannot
        // overflow before the kMaxPuntosCarretera limit stops it.
        total += s.puntos;
        if (s.puntos < 1 || total > kMaxPuntosCarretera) {
            error = "road segment of " + std::to_string(s.puntos) + " points (1 or more, " +
                std::to_string(kMaxPuntosCarretera) + " in all at most)";
            // A refused block leaves segmentos empty rather than half filled.
            segmentos.clear();
            return false;
        }
        if (!std::isfinite(s.giro) || !std::isfinite(s.pendiente)) {
            error = "road segment angle is not a number";
            segmentos.clear();
            return false;
        }
    }
    // Seeking to the declared end skips any bytes the block holds beyond its segments.
    flujo.setPosicion(inicio + tamano);
    return true;
}

void escribirBloqueSegmentos(CFlujo& flujo, const std::vector<SegmentoFichero>& segmentos)
{
    flujo.escribirUInt(kIdBloqueSegmentos.a);
    flujo.escribirUInt(kIdBloqueSegmentos.b);
    flujo.escribirInt(static_cast<int>(4 + 12 * segmentos.size()));
    flujo.escribirInt(static_cast<int>(segmentos.size()));
    for (const SegmentoFichero& s : segmentos) {
        flujo.escribirInt(s.puntos);
        flujo.escribirFloat(s.giro);
        flujo.escribirFloat(s.pendiente);
    }
}

bool RejillaCarretera::leer(CFlujo& flujo, std::string& error)
{
    int s = 0;
    if (!flujo.leer(s)) {
        error = "road grid missing";
        return false;
    }
    const CPosicionFlujo inicio = flujo.getPosicion();
    int n = 0, f = 0, c = 0;
    flujo.leer(n);
    flujo.leer(f);
    flujo.leer(c);
    // The product is taken in long long, so a huge filas x columnas cannot wrap around and match
    // n.
    if (f != kFilas || c < 2 || c > kMaxPuntosCarretera || static_cast<long long>(f) * c != n) {
        error = "road grid of " + std::to_string(f) + " rows, " + std::to_string(c) + " points a row and " +
            std::to_string(n) + " points (13 rows of 2 or more points wanted)";
        return false;
    }
    // s counts from after the S field: the three ints n, f, c (12 bytes), then 24 bytes per point
    // for its position and its angle triple. Those 12 bytes are already read, so only s - 12 must
    // still fit.
    if (static_cast<long long>(s) < 12 + 24LL * n || !caben(flujo, static_cast<long long>(s) - 12)) {
        error = "road grid record of " + std::to_string(s) + " bytes does not hold its points";
        return false;
    }
    auto p = std::make_shared<std::vector<CVector3D>>(static_cast<std::size_t>(n));
    auto a = std::make_shared<std::vector<CVector3D>>(static_cast<std::size_t>(n));
    for (CVector3D& v : *p)
        flujo.leer(v.x, v.y, v.z);
    for (CVector3D& v : *a)
        flujo.leer(v.x, v.y, v.z);
    // The fields are replaced only after every refusal check has passed, so a refused record
    // leaves the previous grid in place.
    puntos = std::move(p);
    angulos = std::move(a);
    filas = f;
    columnas = c;
    numPuntos = n;
    flujo.setPosicion(inicio + s);
    return true;
}

void RejillaCarretera::escribir(CFlujo& flujo) const
{
    flujo.escribirInt(12 + 24 * numPuntos);
    flujo.escribirInt(numPuntos);
    flujo.escribirInt(filas);
    flujo.escribirInt(columnas);
    for (int i = 0; i < numPuntos; ++i) {
        // Missing or short arrays are written as zero vectors, so the record always holds
        // numPuntos entries of each kind and matches the size written first.
        const CVector3D v = puntos && i < int(puntos->size()) ? (*puntos)[std::size_t(i)] : CVector3D();
        flujo.escribir(v.x, v.y, v.z);
    }
    for (int i = 0; i < numPuntos; ++i) {
        const CVector3D v = angulos && i < int(angulos->size()) ? (*angulos)[std::size_t(i)] : CVector3D();
        flujo.escribir(v.x, v.y, v.z);
    }
}

void escribirFicheroCarretera(
    CFlujo& flujo, const std::vector<SegmentoFichero>& segmentos, const RejillaCarretera& rejilla)
{
    escribirBloqueSegmentos(flujo, segmentos);
    rejilla.escribir(flujo);
}

bool guardarFicheroEntero(const std::string& ruta, const std::string& bytes)
{
    // The bytes go to ruta + ".tmp" first and are renamed over ruta only after a complete write
    // and close; any failure removes the temporary file.
    const std::string temporal = ruta + ".tmp";
    std::FILE* f = std::fopen(temporal.c_str(), "wb");
    if (!f)
        return false;
    // An empty string skips fwrite and still produces an empty file.
    const bool escrito = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    if (std::fclose(f) != 0 || !escrito || std::rename(temporal.c_str(), ruta.c_str()) != 0) {
        std::remove(temporal.c_str());
        return false;
    }
    return true;
}

bool leerFicheroFlujo(const char* ruta, const std::function<bool(CFlujo&)>& leer, std::string& error)
{
    CFlujo* flujo = CSistemaFicheros::abrirFlujo(ruta, false, true);
    if (!flujo || !flujo->estaAbierto()) {
        CSistemaFicheros::cerrarFlujo(flujo);
        error = std::string(ruta) + " does not open";
        return false;
    }
    const bool ok = leer(*flujo);
    CSistemaFicheros::cerrarFlujo(flujo);
    // The callback's own message gains the path prefix; a callback that sets no error leaves just
    // the path and ": ".
    if (!ok)
        error = std::string(ruta) + ": " + error;
    return ok;
}
