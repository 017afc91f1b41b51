// The decision table's binary blocks: what a good file gives, and that any bad one gives an empty table.
#include "season/predecision.h"

#include "core/informe_error.h"
#include "core/sistema_ficheros.h"

#include "carpeta_temporal.h"
#include "fichero_memoria.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// Packs each value as four bytes, least significant first, going through an unsigned copy so
// negative values keep their two's-complement bits; for example, 3 becomes 03 00 00 00 and -1
// becomes four 0xFF bytes.
std::string enteros(const std::vector<std::int32_t>& v)
{
    std::string bytes;
    for (std::int32_t x : v) {
        const auto u = static_cast<std::uint32_t>(x);
        for (int k = 0; k < 4; ++k)
            bytes += static_cast<char>((u >> (8 * k)) & 0xFF);
    }
    return bytes;
}

// Builds one entry of ten values: the race id, then nine consecutive rider ids starting at
// primerCorredor, so entrada(102, 2000) runs 102, 2000 … 2008.
std::vector<std::int32_t> entrada(std::int32_t carrera, std::int32_t primerCorredor)
{
    std::vector<std::int32_t> e{carrera};
    for (int i = 0; i < 9; ++i)
        e.push_back(primerCorredor + i);
    return e;
}

// Concatenates the parts in the order given, which lets a file be written as count, then per block
// team id, entry count and entries.
std::vector<std::int32_t> unir(std::initializer_list<std::vector<std::int32_t>> partes)
{
    std::vector<std::int32_t> todo;
    for (const auto& p : partes)
        todo.insert(todo.end(), p.begin(), p.end());
    return todo;
}

// Three teams: 7 with two races, 9 with none, 4 with one.
const std::vector<std::int32_t> kTabla = unir({{3}, {7, 2}, entrada(101, 1000), entrada(102, 2000), {9, 0}, {4, 1},
                                              entrada(103, 3000)});

// Team 5 has no block at all, yet numEntradas gives 0 for it just as for team 9's empty block;
// getEntrada gives null for any index outside 0 to numEntradas-1.
TEST(Predecision, LeeLosBloques)
{
    CPredecision p;
    CFicheroMemoria f(enteros(kTabla));
    ASSERT_TRUE(p.leer(f));
    EXPECT_EQ(p.numBloques(), 3);
    const struct {
        int equipo, entradas;
    } equipos[] = {{7, 2}, {9, 0}, {4, 1}, {5, 0}};
    for (const auto& e : equipos)
        EXPECT_EQ(p.numEntradas(e.equipo), e.entradas) << e.equipo;

    const CPredecision::Entrada* e = p.getEntrada(7, 1);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ((*e)[0], 102);
    EXPECT_EQ((*e)[1], 2000);
    // Index 9 is the ninth rider, 2000 + 8.
    EXPECT_EQ((*e)[9], 2008);
    EXPECT_EQ((*p.getEntrada(4, 0))[0], 103);
    EXPECT_EQ(p.getEntrada(7, 2), nullptr);
    EXPECT_EQ(p.getEntrada(7, -1), nullptr);
    EXPECT_EQ(p.getEntrada(9, 0), nullptr);
    EXPECT_EQ(p.getEntrada(5, 0), nullptr);
}

TEST(Predecision, FicherosMalosDanTablaVacia)
{
    const std::string bien = enteros(kTabla);
    // Byte arithmetic on the good file: 4 for the count, 8 per block header, 40 per entry. So
    // 4+8+40+20 stops halfway into team 7's second entry, and dropping 48 removes exactly team 4's
    // header and entry, leaving a count of 3 with two blocks. The huge counts claim far more data
    // than follows, and trailing bytes after the last block are ignored.
    const struct {
        const char* caso;
        std::string bytes;
        bool leido;
        int bloques;
    } casos[] = {
        {"no teams", enteros({0}), true, 0},
        {"empty file", "", false, 0},
        {"short count", bien.substr(0, 3), false, 0},
        {"cut inside an entry", bien.substr(0, 4 + 8 + 40 + 20), false, 0},
        {"cut before the last block", bien.substr(0, bien.size() - 48), false, 0},
        {"one byte short", bien.substr(0, bien.size() - 1), false, 0},
        {"negative team count", enteros({-1}), false, 0},
        {"huge team count", enteros({0x7FFFFFFF, 1, 0}), false, 0},
        {"negative entry count", enteros({1, 7, -3}), false, 0},
        {"huge entry count", enteros(unir({{1, 7, 0x7FFFFFFF}, entrada(1, 1)})), false, 0},
        {"bytes after the last block", bien + "xyz", true, 3},
    };
    for (const auto& c : casos) {
        // Created before any read, so messages logged during the reads can be checked with
        // contiene.
        CRegistroErrores errores;
        CPredecision p;
        CFicheroMemoria previo(bien);
        // The good table is loaded first, so a zero count afterwards shows a failed read empties
        // the table rather than keeping the earlier contents.
        ASSERT_TRUE(p.leer(previo));
        CFicheroMemoria f(c.bytes);
        EXPECT_EQ(p.leer(f), c.leido) << c.caso;
        EXPECT_EQ(p.numBloques(), c.bloques) << c.caso;
        // Team 7 keeps its two entries only in the cases that end with all three blocks.
        EXPECT_EQ(p.numEntradas(7), c.bloques ? 2 : 0) << c.caso;
        if (!c.leido) {
            EXPECT_TRUE(errores.contiene("PREDECISION")) << c.caso;
        }
    }
}

// Two blocks for team 7: the read still succeeds, only the first block's single entry is
// reachable, and the repeat is logged with the team id.
TEST(Predecision, EquipoRepetidoTomaElPrimerBloque)
{
    CRegistroErrores errores;
    CPredecision p;
    CFicheroMemoria f(enteros(unir({{2}, {7, 1}, entrada(101, 1000), {7, 2}, entrada(201, 10), entrada(202, 20)})));
    ASSERT_TRUE(p.leer(f));
    EXPECT_EQ(p.numEntradas(7), 1);
    EXPECT_EQ((*p.getEntrada(7, 0))[0], 101);
    EXPECT_EQ(p.getEntrada(7, 1), nullptr);
    EXPECT_TRUE(errores.contiene("EQUIPO REPETIDO 7"));
}

// Loads through the file layer: the temporary folder's scripts/ is registered as a root, the table
// is written under it, and the constructor taking a path reads it. A path with no file gives an
// empty table and an open error. cerrarTodo runs at both ends so this root is not left registered.
TEST(Predecision, PorLaCapaDeFicheros)
{
    CarpetaTemporal tmp;
    CSistemaFicheros::cerrarTodo();
    ASSERT_TRUE(CSistemaFicheros::activar());
    ASSERT_TRUE(CSistemaFicheros::agregarRaiz((tmp / "scripts/").c_str(), "scripts/"));
    tmp.escribir("scripts/competicion/predecision.dat", enteros(kTabla));
    EXPECT_EQ(CPredecision(CPredecision::kRuta).numEntradas(7), 2);

    CRegistroErrores errores;
    const CPredecision ausente("scripts/competicion/otra.dat");
    EXPECT_EQ(ausente.numBloques(), 0);
    EXPECT_TRUE(errores.contiene("NO SE PUEDE ABRIR"));
    CSistemaFicheros::cerrarTodo();
}

} // namespace
