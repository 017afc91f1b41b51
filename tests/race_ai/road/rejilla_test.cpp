#include "race_ai/road/rejilla.h"

#include <algorithm>
#include <memory>
#include <random>

#include <gtest/gtest.h>

#include "mascaras_rejilla.h"
#include "race_ai/riders/ciclista.h"

namespace {
std::unique_ptr<CCiclista> ciclista(int id, int largo = 4, int ancho = 1) {
    auto c = std::make_unique<CCiclista>("C" + std::to_string(id), id, 0, TPerfilFisico{});
    c->largo = largo;
    c->ancho = ancho;
    return c;
}

// Places the rider and makes it a member, as a group does.
bool agregar(REJILLA& r, VectorIA<CCiclista*>& miembros, CCiclista* c, int carril, int fila) {
    if (!r.colocar(c, carril, fila)) return false;
    miembros.push_back(c);
    return true;
}

// The grid's invariants: the block inside the 600 rows; every member wholly inside it on cells it occupies;
// every occupied cell covered by the member standing there; every reservation a member's.
::testing::AssertionResult invariantes(const REJILLA& r) {
    if (!(0 <= r.getCabeza() && r.getCabeza() <= r.getCola() && r.getCola() < REJILLA::FILAS))
        return ::testing::AssertionFailure() << r.toString();
    const auto& miembros = r.miembros();
    std::vector<char> esMiembro(64, 0);
    for (const CCiclista* c : miembros) esMiembro[static_cast<size_t>(c->id)] = 1;
    for (const CCiclista* c : miembros) {
        if (c->carril < 0 || c->carril + c->ancho > REJILLA::COLUMNAS || c->fila < 0 ||
            c->fila + c->largo > r.getLargo())
            return ::testing::AssertionFailure() << "member " << c->id << " outside at (" << c->carril << ","
                                                 << c->fila << ") " << r.toString();
        for (int x = c->carril; x < c->carril + c->ancho; ++x)
            for (int y = c->fila; y < c->fila + c->largo; ++y)
                if (r.ocupante(x, y) != c)
                    return ::testing::AssertionFailure() << "member " << c->id << " missing at " << x << "," << y;
    }
    for (int x = 0; x < REJILLA::COLUMNAS; ++x)
        for (int y = 0; y < r.getLargo(); ++y) {
            const CCiclista* o = r.ocupante(x, y);
            if (o && (!esMiembro[static_cast<size_t>(o->id)] || x < o->carril ||
                      x >= o->carril + o->ancho || y < o->fila || y >= o->fila + o->largo))
                return ::testing::AssertionFailure() << "stray occupant " << o->id << " at " << x << "," << y;
            const CCiclista* s = r.reserva(x, y);
            if (s && !esMiembro[static_cast<size_t>(s->id)])
                return ::testing::AssertionFailure() << "stray reservation " << s->id << " at " << x << "," << y;
        }
    // Each used row's mask of held columns says what its cells say.
    return mascarasComoCeldas(r);
}
}  // namespace

TEST(Rejilla, ConstructoresYTexto) {
    VectorIA<CCiclista*> m;
    const REJILLA r(m);
    EXPECT_EQ(r.toString(), "GRID: LENGTH 500 HEAD 50 TAIL 549");
    struct Caso {
        int largo, cabeza, cola;
    };
    for (const Caso& k : {Caso{100, 250, 349}, Caso{101, 249, 349}, Caso{600, 0, 599}, Caso{1, 299, 299}}) {
        const REJILLA c(m, k.largo);
        EXPECT_EQ(c.getCabeza(), k.cabeza) << k.largo;
        EXPECT_EQ(c.getCola(), k.cola) << k.largo;
        EXPECT_EQ(c.getLargo(), k.largo);
    }
}

// Grids hand their cells on to the next grid as they left them: whatever a gone grid held, a new grid's rows are
// empty, and so are the rows it grows into.
TEST(Rejilla, CeldasHeredadasVacias) {
    std::vector<std::unique_ptr<CCiclista>> ciclistas;
    const auto llenarYSoltar = [&ciclistas] {
        VectorIA<CCiclista*> m;
        auto r = std::make_unique<REJILLA>(m, REJILLA::FILAS);
        // Riders on every row of every other column, each with the cells to his right reserved.
        for (int fila = 0; fila + 4 <= REJILLA::FILAS; fila += 4)
            for (int carril = 0; carril + 1 < REJILLA::COLUMNAS; carril += 2) {
                ciclistas.push_back(ciclista(static_cast<int>(ciclistas.size()) + 1));
                ASSERT_TRUE(agregar(*r, m, ciclistas.back().get(), carril, fila));
                ASSERT_TRUE(r->reservar(ciclistas.back().get(), DERECHA));
            }
    };
    const auto vacia = [](const REJILLA& r) {
        for (int x = 0; x < REJILLA::COLUMNAS; ++x)
            for (int y = 0; y < r.getLargo(); ++y)
                if (r.ocupante(x, y) || r.reserva(x, y))
                    return ::testing::AssertionFailure() << "cell " << x << "," << y << " of " << r.toString();
        return ::testing::AssertionSuccess();
    };
    struct Caso {
        int largo; // 0: the grid of rows 50..549
        int delante, detras;
    };
    for (const Caso& k : {Caso{0, 0, 0}, Caso{1, 0, 0}, Caso{1, 250, 300}, Caso{40, 100, 0}, Caso{600, 0, 0}}) {
        llenarYSoltar();
        VectorIA<CCiclista*> m;
        auto r = k.largo == 0 ? std::make_unique<REJILLA>(m) : std::make_unique<REJILLA>(m, k.largo);
        if (k.delante > 0) {
            ASSERT_GE(r->crecerCabeza(k.delante), 0);
        }
        if (k.detras > 0) {
            ASSERT_GE(r->crecerCola(k.detras), 0);
        }
        EXPECT_EQ(r->getLargo(), (k.largo == 0 ? 500 : k.largo) + k.delante + k.detras);
        EXPECT_TRUE(vacia(*r)) << k.largo << " " << k.delante << " " << k.detras;
    }
}

TEST(Rejilla, Vecinas) {
    const TCasilla esperadas[NUM_DIRECCIONES] = {{5, 9}, {6, 9}, {6, 10}, {6, 11}, {5, 11}, {4, 11}, {4, 10}, {4, 9}};
    for (int d = 0; d < NUM_DIRECCIONES; ++d) EXPECT_EQ(REJILLA::vecina(5, 10, d), esperadas[d]) << d;
}

// A group leaving whole clears its grid at once: neither a rider nor a reservation is left in the used rows.
TEST(Rejilla, VaciarCeldasNoDejaOcupantesNiReservas) {
    VectorIA<CCiclista*> m;
    REJILLA r(m, 20);
    auto a = ciclista(1), b = ciclista(2, 4, 2);
    ASSERT_TRUE(agregar(r, m, a.get(), 0, 0));
    ASSERT_TRUE(agregar(r, m, b.get(), 11, 16));
    ASSERT_TRUE(r.reservar(a.get(), DERECHA));
    r.vaciarCeldas();
    for (int x = 0; x < REJILLA::COLUMNAS; ++x)
        for (int y = 0; y < r.getLargo(); ++y) {
            EXPECT_EQ(r.ocupante(x, y), nullptr) << x << "," << y;
            EXPECT_EQ(r.reserva(x, y), nullptr) << x << "," << y;
        }
}

TEST(Rejilla, ColocarReservarMover) {
    VectorIA<CCiclista*> m;
    REJILLA r(m, 20);
    auto a = ciclista(1), b = ciclista(2), ancho = ciclista(3, 4, 2);
    struct Caso {
        CCiclista* c;
        int carril, fila;
        bool ok;
    };
    // Column 13 does not exist: a width-2 rider cannot stand at column 12; rows run 0..19.
    for (const Caso& k : {Caso{ancho.get(), 12, 0, false}, Caso{ancho.get(), 11, 0, true}, Caso{a.get(), 11, 3, false},
                          Caso{a.get(), 9, 4, true}, Caso{b.get(), 0, 17, false}, Caso{b.get(), 0, 16, true},
                          Caso{b.get(), -1, 0, false}}) {
        EXPECT_EQ(agregar(r, m, k.c, k.carril, k.fila), k.ok) << k.c->id << " at " << k.carril << "," << k.fila;
    }
    EXPECT_TRUE(invariantes(r));
    EXPECT_EQ(a->carril, 9);
    EXPECT_EQ(a->fila, 4);

    // a reserves the cells to its right: nobody stands there, yet nobody else may take or reserve them.
    EXPECT_TRUE(r.reservar(a.get(), DERECHA));
    EXPECT_EQ(r.reserva(10, 5), a.get());
    EXPECT_FALSE(r.estaLibre(10, 5, b.get()));
    b->carril = 11;
    b->fila = 5;  // only to ask; b stands at (0, 16)
    EXPECT_FALSE(r.reservar(b.get(), IZQUIERDA));
    b->carril = 0;
    b->fila = 16;
    EXPECT_FALSE(r.estaLibreHacia(ancho.get(), ATRAS_IZQUIERDA));
    EXPECT_TRUE(r.estaLibreHacia(a.get(), ADELANTE));

    // The executor's sequence: reserve, free the old cells, complete the move.
    r.vaciar(a.get());
    EXPECT_EQ(r.ocupante(9, 4), nullptr);
    ASSERT_TRUE(r.mover(a.get(), DERECHA));
    EXPECT_EQ(a->carril, 10);
    EXPECT_EQ(r.reserva(10, 5), nullptr);
    EXPECT_TRUE(invariantes(r));
    // A move without the old cells freed first leaves none of them behind.
    ASSERT_TRUE(r.mover(a.get(), ATRAS));
    EXPECT_EQ(r.ocupante(10, 4), nullptr);
    EXPECT_TRUE(invariantes(r));
    EXPECT_FALSE(r.mover(b.get(), ATRAS));  // the last row
    EXPECT_FALSE(r.mover(b.get(), IZQUIERDA));

    // vaciar never clears another rider's cells.
    a->carril = 0;
    a->fila = 16;
    r.vaciar(a.get());
    EXPECT_EQ(r.ocupante(0, 16), b.get());
    a->carril = 10;
    a->fila = 5;
    EXPECT_TRUE(invariantes(r));

    EXPECT_TRUE(r.reservar(b.get(), ADELANTE));
    r.quitar(b.get());
    std::erase(m, b.get());
    EXPECT_EQ(r.ocupante(0, 16), nullptr);
    EXPECT_EQ(r.reserva(0, 15), nullptr);
    EXPECT_TRUE(invariantes(r));
}

TEST(Rejilla, FilaVacia) {
    VectorIA<CCiclista*> m;
    REJILLA r(m, 30);
    auto a = ciclista(1);
    ASSERT_TRUE(agregar(r, m, a.get(), 3, 5));
    ASSERT_TRUE(r.reservar(a.get(), ATRAS_DERECHA));  // rows 6..9 of column 4
    struct Caso {
        int fila;
        bool vacia;
    };
    const Caso casos[] = {Caso{0, true}, Caso{4, true}, Caso{5, false}, Caso{9, false}, Caso{10, true},
        Caso{28, true}, Caso{29, false}, Caso{-1, false}, Caso{30, false}};
    // One row at a time, and every row through one FilasVacias, which works the members' rows out once.
    REJILLA::FilasVacias filas(r);
    for (const Caso& k : casos) {
        EXPECT_EQ(r.filaVacia(k.fila), k.vacia) << k.fila;
        EXPECT_EQ(REJILLA::FilasVacias(r)(k.fila), k.vacia) << k.fila;
        EXPECT_EQ(filas(k.fila), k.vacia) << k.fila;
    }
    // Late in a move back a rider has left rows 12..15 for its reservation at 13..16: row 12 is still its own; so is
    // row 20 of another who left rows 20..23 for 21..24.
    auto b = ciclista(2);
    ASSERT_TRUE(agregar(r, m, b.get(), 8, 12));
    r.vaciar(b.get());
    ASSERT_TRUE(r.reservar(b.get(), ATRAS));
    auto c = ciclista(3);
    ASSERT_TRUE(agregar(r, m, c.get(), 11, 20));
    r.vaciar(c.get());
    ASSERT_TRUE(r.reservar(c.get(), ATRAS));
    const Caso tardios[] = {Caso{11, true}, Caso{12, false}, Caso{16, false}, Caso{17, true}, Caso{19, true},
        Caso{20, false}, Caso{24, false}, Caso{25, true}};
    // Asked first of a row whose cells are taken: the members' rows are still worked out at the first free one.
    REJILLA::FilasVacias despues(r);
    EXPECT_FALSE(despues(13));
    for (const Caso& k : tardios) {
        EXPECT_EQ(r.filaVacia(k.fila), k.vacia) << k.fila;
        EXPECT_EQ(despues(k.fila), k.vacia) << k.fila;
    }
}

TEST(Rejilla, CrecerCabezaYCola) {
    VectorIA<CCiclista*> m;
    REJILLA r(m, 100);  // rows 250..349
    auto a = ciclista(1);
    ASSERT_TRUE(agregar(r, m, a.get(), 6, 0));
    EXPECT_EQ(r.crecerCabeza(247), 247);
    EXPECT_EQ(r.getCabeza(), 3);
    EXPECT_EQ(a->fila, 247);
    // Head at 3, 10 rows wanted: the block first moves back by half the 250 free rows behind it.
    EXPECT_EQ(r.crecerCabeza(10), 10);
    EXPECT_EQ(r.getCabeza(), 118);
    EXPECT_EQ(r.getCola(), 474);
    EXPECT_EQ(a->fila, 257);
    EXPECT_TRUE(invariantes(r));

    REJILLA t(m, 100);
    m.clear();
    ASSERT_TRUE(agregar(t, m, a.get(), 0, 0));
    EXPECT_EQ(t.crecerCola(250), 0);
    EXPECT_EQ(t.getCola(), 599);
    // Tail at 599: the block moves forward by half its head (125) first.
    EXPECT_EQ(t.crecerCola(10), 0);
    EXPECT_EQ(t.getCabeza(), 125);
    EXPECT_EQ(t.getCola(), 484);
    EXPECT_TRUE(invariantes(t));

    // No room: a compaction first, then -1 when that is not enough.
    REJILLA lleno(m, 595);
    m.clear();
    auto b = ciclista(2);
    ASSERT_TRUE(agregar(lleno, m, a.get(), 0, 0));
    ASSERT_TRUE(agregar(lleno, m, b.get(), 0, 590));
    // The compaction that was tried stays: the rider in row 0 got a row in front.
    EXPECT_EQ(lleno.crecerCabeza(10), -1);
    EXPECT_EQ(a->fila, 1);
    EXPECT_EQ(lleno.getLargo(), 596);
    EXPECT_EQ(lleno.crecerCola(10), -1);
    EXPECT_TRUE(invariantes(lleno));
    lleno.quitar(b.get());
    m.pop_back();
    lleno.recortar(0);
    lleno.crecerCola(590);
    ASSERT_EQ(a->fila, 0);
    // Now the compaction frees room; it adds a row in front of the rider in row 0 (-1), so the head moves 11.
    EXPECT_EQ(lleno.crecerCabeza(10), 11);
    EXPECT_EQ(a->fila, 11);
    EXPECT_EQ(lleno.getLargo(), 16);
    EXPECT_TRUE(invariantes(lleno));
}

TEST(Rejilla, CompactarYRecortar) {
    VectorIA<CCiclista*> m;
    REJILLA r(m, 100);
    auto a = ciclista(1), b = ciclista(2);
    ASSERT_TRUE(agregar(r, m, a.get(), 2, 7));
    ASSERT_TRUE(agregar(r, m, b.get(), 9, 17));  // rows 17..20
    // Riders in rows 7..20, margin 25: 7 - 25 < 0 keeps the head; the tail becomes head + 20 + 1 + 24.
    EXPECT_EQ(r.recortar(25), 0);
    EXPECT_EQ(r.getCabeza(), 250);
    EXPECT_EQ(r.getCola(), 250 + 20 + 1 + 24);
    EXPECT_EQ(r.recortar(25), 0);  // nothing to do
    EXPECT_EQ(r.recortar(2), 5);
    EXPECT_EQ(a->fila, 2);
    EXPECT_EQ(r.getLargo(), 18);
    EXPECT_TRUE(invariantes(r));

    EXPECT_EQ(r.compactar(), 1);
    EXPECT_EQ(a->fila, 1);
    EXPECT_EQ(b->fila, 11);
    EXPECT_EQ(r.getLargo(), 16);
    EXPECT_EQ(r.ocupante(9, 14), b.get());
    EXPECT_TRUE(invariantes(r));
}

TEST(Rejilla, CompactarNoSaleDeLasFilas) {
    struct Caso {
        int largo;
        int filaA, filaB;  // filaB < 0: one rider only
        int resultado, cabeza, cola;
    };
    for (const Caso& k : {
             // Head at row 0 and a rider in row 0: the new head row cannot be -1, the block moves back.
             Caso{600, 0, -1, -1, 0, 5},
             // Riders from the first to the last of the 600 rows: no room for the empty rows, unchanged.
             Caso{600, 0, 596, 0, 0, 599},
             // A rider on the last row of a block that ends at row 599.
             Caso{600, 300, 596, 299, 298, 599},
         }) {
        VectorIA<CCiclista*> m;
        REJILLA r(m, k.largo);
        auto a = ciclista(1), b = ciclista(2);
        ASSERT_TRUE(agregar(r, m, a.get(), 0, k.filaA));
        if (k.filaB >= 0) {
            ASSERT_TRUE(agregar(r, m, b.get(), 5, k.filaB));
        }
        EXPECT_EQ(r.compactar(), k.resultado);
        EXPECT_EQ(r.getCabeza(), k.cabeza);
        EXPECT_EQ(r.getCola(), k.cola);
        EXPECT_TRUE(invariantes(r));
    }
}

TEST(Rejilla, PartirYAbsorber) {
    VectorIA<CCiclista*> m, mn;
    REJILLA r(m, 60);
    auto a = ciclista(1), b = ciclista(2), c = ciclista(3);
    ASSERT_TRUE(agregar(r, m, a.get(), 0, 2));
    ASSERT_TRUE(agregar(r, m, b.get(), 4, 20));
    ASSERT_TRUE(agregar(r, m, c.get(), 8, 30));
    ASSERT_TRUE(r.reservar(b.get(), ADELANTE));
    ASSERT_TRUE(r.filaVacia(10));
    REJILLA n(mn);
    EXPECT_FALSE(r.partir(n, 59));
    EXPECT_FALSE(r.partir(n, -1));
    // The front rider goes; the rest move up by 11 rows.
    mn.push_back(a.get());
    std::erase(m, a.get());
    ASSERT_TRUE(r.partir(n, 10));
    EXPECT_EQ(n.getLargo(), 11);
    EXPECT_EQ(n.getCabeza(), (600 - 11) / 2);
    EXPECT_EQ(n.ocupante(0, 2), a.get());
    EXPECT_EQ(b->fila, 9);
    EXPECT_EQ(r.getLargo(), 49);
    EXPECT_EQ(r.reserva(4, 8), b.get());
    EXPECT_TRUE(invariantes(r));
    EXPECT_TRUE(invariantes(n));

    // The front part comes back: its rows land in front, the riders behind move back by its length.
    EXPECT_TRUE(r.absorber(n));
    for (CCiclista* x : mn) m.push_back(x);
    EXPECT_EQ(r.getLargo(), 60);
    EXPECT_EQ(a->fila, 2);
    EXPECT_EQ(b->fila, 20);
    EXPECT_EQ(c->fila, 30);
    EXPECT_TRUE(invariantes(r));

    // A block too long to take another.
    VectorIA<CCiclista*> mg;
    REJILLA grande(mg, 580);
    EXPECT_FALSE(grande.absorber(r));
    // The other block as long as the free rows in front: this block moves to the end first.
    REJILLA delante(mg, 300);
    EXPECT_EQ(r.getCabeza(), 270);
    EXPECT_TRUE(r.absorber(delante));
    EXPECT_EQ(r.getCola(), 599);
    EXPECT_EQ(r.getCabeza(), 240);
    EXPECT_EQ(a->fila, 302);
    EXPECT_TRUE(invariantes(r));
}

// A 60-row grid holding a (rows 2-5, column 0, the column to his right reserved), b (rows 20-23, column 4) and c
// (column 5 from row filaC, the row ahead of him reserved), and an empty grid for a split to fill.
struct TresEnRejilla {
    VectorIA<CCiclista*> m, mn;
    REJILLA r{m, 60};
    REJILLA n{mn, 1};
    std::unique_ptr<CCiclista> a = ciclista(1), b = ciclista(2), c = ciclista(3);
    bool colocar(int filaC)
    {
        return agregar(r, m, a.get(), 0, 2) && r.reservar(a.get(), DERECHA) && agregar(r, m, b.get(), 4, 20) &&
               agregar(r, m, c.get(), 5, filaC) && r.reservar(c.get(), ADELANTE);
    }
    // x becomes a member of the other grid, as a split's caller does before splitting.
    void pasar(CCiclista* x)
    {
        mn.push_back(x);
        std::erase(m, x);
    }
};

// A split's front part is laid on cells another grid left full (the pool hands them over as they are): its block holds
// the rows it takes, every other cell of them empty. Riders a (rows 2-5, column 0, with the column to his right
// reserved), b (rows 20-23, column 4) and c, who stays (rows 26-29, column 5, rows 25-28 reserved ahead), in a 60-row
// grid; the split rows and the front block's length are worked by hand: a rider starting on the split row or above
// goes whole, and neither half keeps a cell of the other's riders.
TEST(Rejilla, PartirSobreCeldasHeredadas) {
    struct Caso {
        int fila;  // the split row
        bool conB; // b goes too
        int largo; // the front block's rows
    };
    for (const Caso& k : {Caso{10, false, 11}, Caso{6, false, 7}, Caso{25, true, 26}, Caso{21, true, 24}}) {
        SCOPED_TRACE(k.fila);
        std::vector<std::unique_ptr<CCiclista>> relleno;
        for (int g = 0; g < 2; ++g) {
            VectorIA<CCiclista*> mr;
            REJILLA lleno(mr, REJILLA::FILAS);
            for (int fila = 0; fila + 4 <= REJILLA::FILAS; fila += 4)
                for (int carril = 0; carril + 1 < REJILLA::COLUMNAS; carril += 2) {
                    relleno.push_back(ciclista(static_cast<int>(relleno.size()) + 100));
                    ASSERT_TRUE(agregar(lleno, mr, relleno.back().get(), carril, fila));
                    ASSERT_TRUE(lleno.reservar(relleno.back().get(), DERECHA));
                }
        }
        TresEnRejilla t;
        ASSERT_TRUE(t.colocar(26));
        t.pasar(t.a.get());
        if (k.conB)
            t.pasar(t.b.get());
        REJILLA &r = t.r, &n = t.n;
        const auto &a = t.a, &b = t.b;
        ASSERT_TRUE(r.partir(n, k.fila));
        ASSERT_EQ(n.getLargo(), k.largo);
        for (int x = 0; x < REJILLA::COLUMNAS; ++x)
            for (int y = 0; y < k.largo; ++y) {
                const CCiclista* ocupante = x == 0 && y >= 2 && y <= 5                ? a.get()
                                            : k.conB && x == 4 && y >= 20 && y <= 23 ? b.get()
                                                                                      : nullptr;
                const CCiclista* reserva = x == 1 && y >= 2 && y <= 5 ? a.get() : nullptr;
                EXPECT_EQ(n.ocupante(x, y), ocupante) << x << "," << y;
                EXPECT_EQ(n.reserva(x, y), reserva) << x << "," << y;
            }
        if (!HasFailure()) { // the check indexes riders by id: a stray filler rider would reach past it
            EXPECT_TRUE(invariantes(r));
            EXPECT_TRUE(invariantes(n));
        }
    }
}

// A split whose front part has more rows than the rear, every cell of both grids checked in both references after
// it and after the moves that shift rows. Riders a (rows 2-5, column 0, the column to his right reserved) and b
// (rows 20-23, column 4) go; c stays (rows 50-53, column 5, rows 49-52 reserved ahead). The 60-row grid split at
// row 45 leaves a front block of rows 0-45, centred at (600 - 46) / 2 = 277, and a rear of rows 46-59 at
// 270 + 46 = 316, c on its rows 4-7. Both grids are then grown to the ends of the 600 rows, the front one compacted,
// and the rear takes it back in front.
TEST(Rejilla, PartirConMasFilasDelante) {
    TresEnRejilla t;
    ASSERT_TRUE(t.colocar(50));
    t.pasar(t.a.get());
    t.pasar(t.b.get());
    REJILLA &r = t.r, &n = t.n;
    VectorIA<CCiclista*>& m = t.m;
    VectorIA<CCiclista*>& mn = t.mn;
    const auto &a = t.a, &b = t.b, &c = t.c;
    // Every cell of the used rows against the riders' own, both references.
    const auto celdas = [](const REJILLA& g, const CCiclista* x, int fx, const CCiclista* y, int fy,
                           const CCiclista* z, int fz) {
        for (int col = 0; col < REJILLA::COLUMNAS; ++col)
            for (int fila = 0; fila < g.getLargo(); ++fila) {
                const auto en = [&](int f, int desde, int hasta) {
                    return f >= 0 && fila >= f + desde && fila <= f + hasta;
                };
                const CCiclista* ocupante = col == 0 && en(fx, 0, 3)   ? x
                                            : col == 4 && en(fy, 0, 3) ? y
                                            : col == 5 && en(fz, 0, 3) ? z
                                                                       : nullptr;
                const CCiclista* reserva = col == 1 && en(fx, 0, 3) ? x : col == 5 && en(fz, -1, 2) ? z : nullptr;
                EXPECT_EQ(g.ocupante(col, fila), ocupante) << col << "," << fila;
                EXPECT_EQ(g.reserva(col, fila), reserva) << col << "," << fila;
            }
    };
    ASSERT_TRUE(r.partir(n, 45));
    EXPECT_EQ(n.getLargo(), 46);
    EXPECT_EQ(n.getCabeza(), 277);
    EXPECT_EQ(r.getLargo(), 14);
    EXPECT_EQ(r.getCabeza(), 316);
    EXPECT_EQ(c->fila, 4);
    celdas(n, a.get(), 2, b.get(), 20, nullptr, -1);
    celdas(r, nullptr, -1, nullptr, -1, c.get(), 4);

    // 250 rows in front (head 27), then 300 behind: the block moves up by 13, 7 and 3 rows, to rows 4-599.
    EXPECT_EQ(n.crecerCabeza(250), 250);
    EXPECT_EQ(n.crecerCola(300), 0);
    EXPECT_EQ(n.getCabeza(), 4);
    EXPECT_EQ(n.getCola(), 599);
    celdas(n, a.get(), 252, b.get(), 270, nullptr, -1);
    EXPECT_EQ(r.crecerCabeza(100), 100);
    celdas(r, nullptr, -1, nullptr, -1, c.get(), 104);
    // One free row before a and one after b: rows 251-274, a on row 1 and b on row 19.
    EXPECT_EQ(n.compactar(), 251);
    EXPECT_EQ(n.getLargo(), 24);
    ASSERT_TRUE(r.absorber(n));
    for (CCiclista* x : mn) m.push_back(x);
    EXPECT_EQ(r.getLargo(), 138);
    celdas(r, a.get(), 1, b.get(), 19, c.get(), 128);
    EXPECT_TRUE(invariantes(r));
}

// Long random runs of every grid operation on two grids, checking the invariants after each one.
TEST(Rejilla, SecuenciasAleatoriasConservanLasInvariantes) {
    std::mt19937 azar(20261212);
    auto tirada = [&](int n) { return static_cast<int>(azar() % static_cast<unsigned>(n)); };
    std::vector<std::unique_ptr<CCiclista>> reserva;
    for (int i = 0; i < 60; ++i) reserva.push_back(ciclista(i, 1 + i % 5, 1 + i % 3 / 2));
    int operaciones = 0;
    for (int ronda = 0; ronda < 20; ++ronda) {
        VectorIA<CCiclista*> ma, mb;
        auto ra = std::make_unique<REJILLA>(ma, 1 + tirada(600));
        auto rb = std::make_unique<REJILLA>(mb, 1 + tirada(600));
        auto libres = [&]() {
            VectorIA<CCiclista*> l;
            for (auto& c : reserva)
                if (std::find(ma.begin(), ma.end(), c.get()) == ma.end() &&
                    std::find(mb.begin(), mb.end(), c.get()) == mb.end())
                    l.push_back(c.get());
            return l;
        };
        for (int paso = 0; paso < 250; ++paso, ++operaciones) {
            const bool usaA = tirada(2) == 0;
            REJILLA& r = usaA ? *ra : *rb;
            VectorIA<CCiclista*>& m = usaA ? ma : mb;
            VectorIA<CCiclista*>& mo = usaA ? mb : ma;
            CCiclista* miembro = m.empty() ? nullptr : m[static_cast<size_t>(tirada(static_cast<int>(m.size())))];
            switch (tirada(11)) {
                case 0:
                case 1: {
                    const auto l = libres();
                    if (!l.empty())
                        agregar(r, m, l[static_cast<size_t>(tirada(static_cast<int>(l.size())))], tirada(14) - 1,
                                tirada(r.getLargo() + 2) - 1);
                    break;
                }
                case 2:
                    if (miembro) r.mover(miembro, tirada(NUM_DIRECCIONES));
                    break;
                case 3:
                    if (miembro) {
                        const int d = tirada(NUM_DIRECCIONES);
                        if (r.reservar(miembro, d)) {
                            r.vaciar(miembro);
                            EXPECT_TRUE(r.mover(miembro, d));
                        }
                    }
                    break;
                case 4: r.crecerCabeza(1 + tirada(60)); break;
                case 5: r.crecerCola(1 + tirada(60)); break;
                case 6: r.recortar(tirada(30)); break;
                case 7: r.compactar(); break;
                case 8:
                    if (miembro) {
                        r.quitar(miembro);
                        std::erase(m, miembro);
                    }
                    break;
                case 9:
                    // Split into the other grid when it is empty: the riders in rows 0..f go.
                    if (mo.empty() && r.getLargo() >= 2) {
                        const int f = tirada(r.getLargo() - 1);
                        auto& otra = usaA ? rb : ra;
                        for (auto it = m.begin(); it != m.end();)
                            if ((*it)->fila <= f) {
                                mo.push_back(*it);
                                it = m.erase(it);
                            } else {
                                ++it;
                            }
                        ASSERT_TRUE(r.partir(*otra, f));
                    }
                    break;
                case 10: {
                    // The other grid's group is ahead: the gap first, then its rows; it is then rebuilt empty.
                    auto& otra = usaA ? rb : ra;
                    const int hueco = tirada(30);
                    if (r.getLargo() + hueco + otra->getLargo() < REJILLA::FILAS) {
                        const int antes = r.getLargo();
                        r.crecerCabeza(hueco);
                        ASSERT_EQ(r.getLargo(), antes + hueco);
                        ASSERT_TRUE(r.absorber(*otra));
                        for (CCiclista* c : mo) m.push_back(c);
                        mo.clear();
                        otra = std::make_unique<REJILLA>(mo, 1 + tirada(600));
                    }
                    break;
                }
            }
            ASSERT_TRUE(invariantes(*ra)) << "round " << ronda << " step " << paso;
            ASSERT_TRUE(invariantes(*rb)) << "round " << ronda << " step " << paso;
        }
    }
    EXPECT_EQ(operaciones, 20 * 250);
}
