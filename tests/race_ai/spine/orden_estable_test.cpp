#include "race_ai/spine/orden_estable.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

struct Elemento {
    int parte;
    int valor;
    char nombre;
};

struct Clave {
    int parte;
    int valor;
};

Clave clave(const Elemento* e)
{
    return {e->parte, e->valor};
}

bool antes(const Clave& a, const Clave& b)
{
    return a.parte != b.parte ? a.parte < b.parte : a.valor < b.valor;
}

std::string nombres(const std::vector<const Elemento*>& v)
{
    std::string s;
    for (const Elemento* e : v)
        s += e->nombre;
    return s;
}

// The part above the value, the value moved clear of the negatives: the order antes gives, as an integer.
std::uint64_t claveEntera(const Elemento* e)
{
    return static_cast<std::uint64_t>(e->parte) << 32 | static_cast<std::uint32_t>(e->valor + 1000);
}

template <std::size_t N>
std::string ordenarEntera(const std::vector<Elemento>& elementos)
{
    std::vector<const Elemento*> v;
    for (const Elemento& e : elementos)
        v.push_back(&e);
    ordenarEstablePorClaveEntera<N, 5>(v.begin(), v.end(), claveEntera);
    return nombres(v);
}

ClaveParteValor parteValor(const Elemento* e)
{
    return {e->parte, e->valor};
}

// By parts and values: counting on (part, value) in up to CUBETAS buckets, by bytes past them.
template <std::size_t N, std::size_t CUBETAS>
std::string ordenarParteValor(const std::vector<Elemento>& elementos)
{
    std::vector<const Elemento*> v;
    for (const Elemento& e : elementos)
        v.push_back(&e);
    ordenarEstablePorParteYValor<N, 4, CUBETAS>(v.begin(), v.end(), parteValor);
    return nombres(v);
}

template <std::size_t N>
std::string ordenar(const std::vector<Elemento>& elementos)
{
    std::vector<const Elemento*> v;
    for (const Elemento& e : elementos)
        v.push_back(&e);
    ordenarEstablePorClave<N>(v.begin(), v.end(), clave, antes);
    return nombres(v);
}

} // namespace

// Worked by hand: part first, then value, and equal keys in the order they came.
TEST(OrdenEstable, PorClaveOrdenaPorParteYValorYRespetaLosEmpates)
{
    struct Caso {
        const char* nombre;
        std::vector<Elemento> elementos;
        const char* esperado;
    };
    const Caso casos[] = {
        {"empty", {}, ""},
        {"one", {{0, 1, 'a'}}, "a"},
        {"already in order", {{0, 1, 'a'}, {0, 2, 'b'}, {1, 0, 'c'}}, "abc"},
        {"reversed", {{1, 0, 'a'}, {0, 2, 'b'}, {0, 1, 'c'}}, "cba"},
        {"ties keep their order", {{0, 5, 'a'}, {0, 3, 'b'}, {1, 1, 'c'}, {0, 3, 'd'}, {0, 5, 'e'}}, "bdaec"},
        {"all equal", {{2, 7, 'a'}, {2, 7, 'b'}, {2, 7, 'c'}, {2, 7, 'd'}}, "abcd"},
        {"the part before the value", {{1, -9, 'a'}, {0, 9, 'b'}, {1, -9, 'c'}, {0, 9, 'd'}}, "bdac"},
        // Lists in order but for a few places: runs in order, merged.
        {"two runs, ties in both", {{0, 1, 'a'}, {0, 3, 'b'}, {0, 3, 'c'}, {0, 2, 'd'}, {0, 3, 'e'}}, "adbce"},
        {"the last one first", {{0, 2, 'a'}, {0, 3, 'b'}, {0, 4, 'c'}, {0, 1, 'd'}}, "dabc"},
        {"the first one last", {{0, 9, 'a'}, {0, 1, 'b'}, {0, 2, 'c'}, {0, 3, 'd'}}, "bcda"},
        {"three runs tied across them", {{0, 5, 'a'}, {0, 1, 'b'}, {0, 5, 'c'}, {0, 5, 'd'}, {0, 1, 'e'}},
            "beacd"},
        {"five runs, an odd one left over", {{0, 4, 'a'}, {0, 3, 'b'}, {0, 2, 'c'}, {0, 1, 'd'}, {0, 0, 'e'}},
            "edcba"},
        // In order but for a tail (a bunch's new riders after the rest): the tail sorted and merged in, the first
        // part's elements before the tail's on a tie, the first part's head left where it is.
        {"a tail merged in, ties with the first part",
            {{0, 1, 'a'}, {0, 3, 'b'}, {0, 3, 'c'}, {0, 5, 'd'}, {0, 2, 'e'}, {0, 3, 'f'}, {0, 0, 'g'}}, "gaebcfd"},
        {"a tail of one past the first part's head", {{0, 1, 'a'}, {0, 2, 'b'}, {0, 4, 'c'}, {0, 3, 'd'}}, "abdc"},
        {"a tail tied within itself", {{0, 1, 'a'}, {0, 5, 'b'}, {0, 2, 'c'}, {0, 0, 'd'}, {0, 2, 'e'}}, "daceb"},
        {"a tail of the other part", {{0, 4, 'a'}, {1, 0, 'b'}, {0, 9, 'c'}, {1, -3, 'd'}}, "acdb"},
    };
    for (const Caso& k : casos) {
        EXPECT_EQ(ordenar<8>(k.elementos), k.esperado) << k.nombre;
        // A buffer too small for the list: sorted in place by binary insertion, to the same order.
        EXPECT_EQ(ordenar<2>(k.elementos), k.esperado) << k.nombre;
        // By counting on the same order as an integer key, and by insertion past its buffer.
        EXPECT_EQ(ordenarEntera<8>(k.elementos), k.esperado) << k.nombre;
        EXPECT_EQ(ordenarEntera<2>(k.elementos), k.esperado) << k.nombre;
        // By part and value: in enough buckets, in too few for the parts times the values' span (by bytes), and by
        // insertion past the buffer.
        EXPECT_EQ((ordenarParteValor<8, 64>(k.elementos)), k.esperado) << k.nombre;
        EXPECT_EQ((ordenarParteValor<8, 4>(k.elementos)), k.esperado) << k.nombre;
        EXPECT_EQ((ordenarParteValor<2, 64>(k.elementos)), k.esperado) << k.nombre;
    }
}

// Lists of a bunch's sizes, many keys tied, in random order, nearly in order and reversed: the same list as binary
// insertion, on either side of the buffer's length.
TEST(OrdenEstable, PorClaveDaLaListaDeLaInsercionBinaria)
{
    std::mt19937 azar(20261216);
    for (const int n : {2, 3, 17, 64, 190, 198, 256, 257, 300}) {
        for (const int forma : {0, 1, 2}) {
            std::vector<Elemento> elementos;
            for (int i = 0; i < n; ++i) {
                const int valor = forma == 0 ? static_cast<int>(azar() % 40)
                                  : forma == 1 ? i / 3 + (azar() % 8 == 0 ? -2 : 0)
                                               : n - i / 2;
                elementos.push_back({static_cast<int>(azar() % 3 == 0), valor, static_cast<char>('!' + i % 90)});
            }
            std::vector<const Elemento*> esperado, v;
            for (const Elemento& e : elementos) {
                esperado.push_back(&e);
                v.push_back(&e);
            }
            ordenarEstable(esperado.begin(), esperado.end(),
                [](const Elemento* a, const Elemento* b) { return antes(clave(a), clave(b)); });
            ordenarEstablePorClave<256>(v.begin(), v.end(), clave, antes);
            EXPECT_EQ(v, esperado) << n << " riders, form " << forma;
        }
    }
}

// Worked by hand from the bits: +0 is 0x00000000, 1 is 0x3F800000, -1 is 0xBF800000, 2 is 0x40000000.
TEST(OrdenEstable, EnteroEnOrdenSigueElOrdenDeLosFlotantes)
{
    EXPECT_EQ(enteroEnOrden(0.0f), 0x80000000u);
    EXPECT_EQ(enteroEnOrden(-0.0f), 0x80000000u); // equal as floats, so equal keys
    EXPECT_EQ(enteroEnOrden(1.0f), 0xBF800000u);
    EXPECT_EQ(enteroEnOrden(-1.0f), 0x407FFFFFu);
    EXPECT_EQ(enteroEnOrden(2.0f), 0xC0000000u);
    const float crecientes[] = {-3.0e38f, -600.5f, -2.0f, -1.0f, -0.5f, -1.0e-40f, 0.0f, 1.0e-40f, 0.5f, 1.0f, 2.0f,
        37.0f, 38.0f, 600.0f, 3.0e38f};
    for (std::size_t i = 1; i < std::size(crecientes); ++i)
        EXPECT_LT(enteroEnOrden(crecientes[i - 1]), enteroEnOrden(crecientes[i])) << crecientes[i];
}

// A bunch's keys on a climb (a part of four, a row plus its shift, or a negated speed with both zeros), in no order,
// nearly in order and reversed, differing in one byte or in many: the same list as binary insertion on the floats.
TEST(OrdenEstable, PorClaveEnteraDaLaListaDeLaInsercionBinaria)
{
    struct Flotante {
        int parte;
        float valor;
        int id;
    };
    auto antesF = [](const Flotante& a, const Flotante& b) {
        return a.parte != b.parte ? a.parte < b.parte : a.valor < b.valor;
    };
    auto entera = [](const Flotante& f) { return static_cast<std::uint64_t>(f.parte) << 32 | enteroEnOrden(f.valor); };
    std::mt19937 azar(20261217);
    for (const int n : {2, 3, 17, 112, 190, 256, 257}) {
        for (const int forma : {0, 1, 2, 3, 4}) {
            std::vector<Flotante> v;
            for (int i = 0; i < n; ++i) {
                float valor = 0.0f;
                switch (forma) {
                case 0: // rows in no order
                    valor = static_cast<float>(azar() % 600);
                    break;
                case 1: // nearly in order
                    valor = static_cast<float>(i / 3 - (azar() % 6 == 0 ? 4 : 0));
                    break;
                case 2: // reversed
                    valor = static_cast<float>(n - i);
                    break;
                case 3: // negated speeds, some zero of either sign
                    valor = azar() % 3 == 0 ? (azar() % 2 ? 0.0f : -0.0f) : -static_cast<float>(azar() % 5000) / 97.0f;
                    break;
                default: // one byte apart
                    valor = static_cast<float>(azar() % 2) * 65536.0f;
                    break;
                }
                v.push_back({static_cast<int>(azar() % 4), valor, i});
            }
            std::vector<Flotante> esperado = v;
            ordenarEstable(esperado.begin(), esperado.end(), antesF);
            ordenarEstablePorClaveEntera<256, 5>(v.begin(), v.end(), entera);
            std::vector<int> a, b;
            for (std::size_t i = 0; i < v.size(); ++i) {
                a.push_back(v[i].id);
                b.push_back(esperado[i].id);
            }
            EXPECT_EQ(a, b) << n << " riders, form " << forma;
        }
    }
}

// A bunch's rows as parts and integer values: in no order, nearly in order, reversed, in order but for a tail of new
// riders of every length either side of the merge's, values below zero, and spans either side of the buckets (by
// bytes past them): the same list as binary insertion, and so do the same keys by bytes.
TEST(OrdenEstable, PorParteYValorDaLaListaDeLaInsercionBinaria)
{
    std::mt19937 azar(20261218);
    for (const int n : {2, 3, 17, 64, 150, 190, 256, 257}) {
        for (const int forma : {0, 1, 2, 3, 4, 5}) {
            for (const int cola : {1, 10, 47, 48, 49, 60, 120}) {
                if (forma != 3 && cola != 1)
                    continue;
                std::vector<Elemento> elementos;
                for (int i = 0; i < n; ++i) {
                    int valor = 0;
                    switch (forma) {
                    case 0: // rows in no order
                        valor = static_cast<int>(azar() % 260);
                        break;
                    case 1: // nearly in order
                        valor = i / 3 - (azar() % 6 == 0 ? 4 : 0);
                        break;
                    case 2: // reversed, below zero
                        valor = -i;
                        break;
                    case 3: // in order, then a tail of new riders in no order
                        valor = i < n - cola ? i : static_cast<int>(azar() % static_cast<unsigned>(n));
                        break;
                    case 4: // wider than the buckets
                        valor = static_cast<int>(azar() % 5000) - 2500;
                        break;
                    default: // the widest span of all
                        valor = azar() % 2 ? 2147483647 : -2147483647 - 1;
                        break;
                    }
                    const int parte = forma == 3 && i < n - cola ? 0 : static_cast<int>(azar() % 4);
                    elementos.push_back({parte, valor, static_cast<char>('!' + i % 90)});
                }
                if (forma == 3) // the first part in order by part too
                    for (int i = 0; i < n - cola; ++i)
                        elementos[static_cast<size_t>(i)].parte = 0;
                std::vector<const Elemento*> esperado, v, w;
                for (const Elemento& e : elementos) {
                    esperado.push_back(&e);
                    v.push_back(&e);
                    w.push_back(&e);
                }
                ordenarEstable(esperado.begin(), esperado.end(),
                    [](const Elemento* a, const Elemento* b) { return antes(clave(a), clave(b)); });
                ordenarEstablePorParteYValor<256, 4, 1024>(v.begin(), v.end(), parteValor);
                EXPECT_EQ(v, esperado) << n << " riders, form " << forma << ", tail " << cola;
                ordenarEstablePorClaveEntera<256, 5>(w.begin(), w.end(), [](const Elemento* e) {
                    return static_cast<std::uint64_t>(e->parte) << 32 |
                           (static_cast<std::uint32_t>(e->valor) ^ 0x80000000u);
                });
                EXPECT_EQ(w, esperado) << n << " riders, form " << forma << ", tail " << cola << ", by bytes";
            }
        }
    }
}

// A part outside 0 to PARTES - 1 is sorted all the same, by bytes: part first, then value.
TEST(OrdenEstable, PorParteYValorConUnaParteFueraDeLasPrevistas)
{
    std::vector<Elemento> elementos;
    for (int i = 0; i < 60; ++i)
        elementos.push_back({i % 3 == 0 ? 7 : 1, 60 - i, static_cast<char>('!' + i)});
    std::vector<const Elemento*> v;
    for (const Elemento& e : elementos)
        v.push_back(&e);
    ordenarEstablePorParteYValor<256, 2, 1024>(v.begin(), v.end(), parteValor);
    // Part 1 (40 of them, values 59 down to 1 but the multiples of 3 apart) rising, then part 7 (values 60 to 3).
    ASSERT_EQ(v.size(), 60u);
    EXPECT_EQ(v.front()->parte, 1);
    EXPECT_EQ(v.front()->valor, 1);
    EXPECT_EQ(v[39]->parte, 1);
    EXPECT_EQ(v[39]->valor, 59);
    EXPECT_EQ(v[40]->parte, 7);
    EXPECT_EQ(v[40]->valor, 3);
    EXPECT_EQ(v.back()->valor, 60);
}
