#pragma once
// The decision table "scripts/competicion/predecision.dat": for each team, the races it enters in a new season and
// the nine riders it lines up in each. 32-bit little-endian ints: the team count, then per team its id, its entry
// count and that many entries of a race id and nine rider ids.
#include <array>
#include <cstdint>
#include <vector>

class CFichero;

class CPredecision {
public:
    static constexpr const char* kRuta = "scripts/competicion/predecision.dat";
    static constexpr int kCorredoresEntrada = 9;

    // A race id, then the nine rider ids in line-up order.
    using Entrada = std::array<std::int32_t, 1 + kCorredoresEntrada>;

    // Empty.
    CPredecision() = default;
    // Reads the file through the file layer; see leer.
    explicit CPredecision(const char* ruta);

    // A missing, truncated or otherwise unreadable file (a negative count) gives an empty table and a report; false
    // then. Bytes after the last block are reported and left alone.
    bool leer(CFichero& f);

    // Blocks are looked up by team id; a team found in no block has no entries. When a file repeats a team id, the
    // first block holds for both the count and the entries (the repeat is reported when read).
    int numEntradas(int idEquipo) const;
    // Null when the team has no block or i lies outside its entries.
    const Entrada* getEntrada(int idEquipo, int i) const;
    int numBloques() const { return static_cast<int>(bloques_.size()); }

private:
    struct Bloque {
        std::int32_t idEquipo = 0;
        std::vector<Entrada> entradas;
    };
    const Bloque* buscar(int idEquipo) const;

    std::vector<Bloque> bloques_;
};
