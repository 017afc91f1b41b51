/*
 * Writes and checks the trailer of a saved career file. sellar appends the extension, the fixed
 * 16-byte tail and a CRC-32 of every byte before the CRC. comprobar reads the tail from the end of
 * the file and checks the mark, the checksum, the version and the extension layout, in that order.
 * On success it reports where the body ends, and describir turns each outcome into text for
 * reports.
 */
#include "season/cola_partida.h"

#include <array>

namespace cola_partida {

namespace {

// Built once, on first use: entry i is the CRC of the single byte i, processed bit by bit with the
// reflected polynomial.
const std::array<std::uint32_t, 256>& tablaCrc()
{
    static const std::array<std::uint32_t, 256> tabla = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    return tabla;
}

// Little-endian, lowest byte first, matching how tomar32 reads it back.
void poner32(std::vector<unsigned char>& datos, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        datos.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

std::uint32_t tomar32(const unsigned char* p)
{
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

} // namespace

std::uint32_t crc32(const unsigned char* datos, std::size_t n)
{
    const auto& t = tablaCrc();
    // Starts from all ones and inverts all bits at the end.
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < n; ++i)
        c = t[(c ^ datos[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

void sellar(std::vector<unsigned char>& datos, const std::vector<std::int32_t>& extension)
{
    poner32(datos, static_cast<std::uint32_t>(extension.size()));
    for (std::int32_t v : extension)
        poner32(datos, static_cast<std::uint32_t>(v));
    // The stored size includes the count word: two ids give 4 + 8 = 12 bytes.
    poner32(datos, static_cast<std::uint32_t>(4 + 4 * extension.size()));
    poner32(datos, static_cast<std::uint32_t>(kVersion));
    poner32(datos, kMarca);
    // Computed last, over body, extension, size, version and mark, so it covers every byte before
    // itself.
    poner32(datos, crc32(datos.data(), datos.size()));
}

Estado comprobar(const std::vector<unsigned char>& datos, Lectura& lectura)
{
    if (datos.size() < kTamanoCola)
        return Estado::SIN_COLA;
    const unsigned char* cola = datos.data() + datos.size() - kTamanoCola;
    // Tail layout from its start: extension size at +0, version at +4, mark at +8 and checksum at
    // +12.
    if (tomar32(cola + 8) != kMarca)
        return Estado::SIN_COLA;
    // The checksum first: a damaged version or size is reported as damage.
    if (tomar32(cola + 12) != crc32(datos.data(), datos.size() - 4))
        return Estado::SUMA;
    // version is stored before it is checked, so a caller can report which version was found.
    lectura.version = static_cast<std::int32_t>(tomar32(cola + 4));
    if (lectura.version != kVersion)
        return Estado::VERSION;
    const std::uint32_t tamanoExtension = tomar32(cola);
    const std::size_t antes = datos.size() - kTamanoCola;
    // The size must hold at least the count word, fit in front of the tail and be whole words; the
    // count must then agree with it, so 12 bytes require a count of 2.
    if (tamanoExtension < 4 || tamanoExtension > antes || tamanoExtension % 4 != 0)
        return Estado::EXTENSION;
    const unsigned char* extension = datos.data() + antes - tamanoExtension;
    const std::uint32_t cuenta = tomar32(extension);
    if (cuenta != (tamanoExtension - 4) / 4)
        return Estado::EXTENSION;
    // extension is cleared only once every check has passed, so on any failure lectura keeps its
    // previous ids.
    lectura.extension.clear();
    for (std::uint32_t i = 0; i < cuenta; ++i)
        lectura.extension.push_back(static_cast<std::int32_t>(tomar32(extension + 4 + 4 * i)));
    lectura.tamanoCuerpo = antes - tamanoExtension;
    return Estado::BIEN;
}

const char* describir(Estado estado)
{
    switch (estado) {
    case Estado::BIEN:
        return "sound";
    case Estado::SIN_COLA:
        return "not a saved career of this version of the game (no trailer: cut short, or written by another game)";
    case Estado::VERSION:
        return "saved by another version of the game";
    case Estado::SUMA:
        return "damaged (its checksum does not match)";
    case Estado::EXTENSION:
        return "damaged (its trailer does not fit the file)";
    }
    // Reached only for a value outside the enum's named cases.
    return "damaged";
}

} // namespace cola_partida
