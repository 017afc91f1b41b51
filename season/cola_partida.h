#pragma once
// The trailer a saved career ends with. The body before it keeps the career's own layout; the trailer adds what
// that layout has no room for (each entry's last released rider), the format's version and a checksum of every
// byte before the checksum, so that a damaged or foreign file is refused before any of it is read.
//
//   body | int32 count, count x int32 (extension) | uint32 extension size | int32 version | uint32 mark | uint32 CRC-32
#include <cstddef>
#include <cstdint>
#include <vector>

namespace cola_partida {

constexpr std::uint32_t kMarca = 0x53444C52; // "RLDS"
constexpr std::int32_t kVersion = 1;
constexpr std::size_t kTamanoCola = 16;

// CRC-32 (the zip and PNG polynomial) of n bytes.
std::uint32_t crc32(const unsigned char* datos, std::size_t n);

// Appends the extension (the ids in order) and the fixed tail to the body in datos.
void sellar(std::vector<unsigned char>& datos, const std::vector<std::int32_t>& extension);

enum class Estado {
    BIEN,
    SIN_COLA,   // too short, or no mark: not a saved career of this game (or one cut short)
    VERSION,    // another version of the format
    SUMA,       // the checksum does not match: damaged
    EXTENSION,  // the extension's size does not fit the file or its count
};

struct Lectura {
    std::size_t tamanoCuerpo = 0;
    std::int32_t version = 0;
    std::vector<std::int32_t> extension;
};

// Checks the trailer of a whole file; on BIEN, fills the body's size and the extension's ids.
Estado comprobar(const std::vector<unsigned char>& datos, Lectura& lectura);

// English, for the error report.
const char* describir(Estado estado);

} // namespace cola_partida
