/*
 * Tests CListaPalabras, which splits a command line into words one time. partir fails on null or
 * while an earlier split is still held. hecho tells whether a split was made, and liberar clears
 * the words so partir works again.
 */
#include "core/lista_palabras.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> palabras(const CListaPalabras& l)
{
    std::vector<std::string> r;
    for (int i = 0; i < l.numero(); ++i)
        r.emplace_back(l.getPalabra(i));
    return r;
}

TEST(ListaPalabras, PartirLaLineaDeOrdenes)
{
    using V = std::vector<std::string>;
    // Only the first 128 characters are split. 120 a's, a space and seven b's fill exactly 128, so
    // "ccc" is dropped.
    const std::string larga = std::string(120, 'a') + " bbbbbbb ccc"; // 'c' starts past the 128th character
    struct Caso {
        std::string linea;
        V esperado;
    };
    // Only spaces separate words. A quote at a word's start groups text up to the next quote, or
    // to the end if none follows. Quotes inside a word stay as they are.
    for (const Caso& c : {Caso{"", V{}}, Caso{"   ", V{}}, Caso{"uno", V{"uno"}}, Caso{"  uno  dos ", V{"uno", "dos"}},
                          Caso{"-x \"mi carpeta\" y", V{"-x", "mi carpeta", "y"}},
                          Caso{"\"sin cierre de comillas", V{"sin cierre de comillas"}},
                          Caso{"\"\" a", V{"", "a"}}, Caso{"a\"b c\"", V{"a\"b", "c\""}},
                          Caso{"tab\tno separa", V{"tab\tno", "separa"}},
                          Caso{larga, V{std::string(120, 'a'), "bbbbbbb"}}}) {
        CListaPalabras l;
        ASSERT_TRUE(l.partir(c.linea.c_str())) << c.linea;
        EXPECT_TRUE(l.hecho());
        EXPECT_EQ(palabras(l), c.esperado) << c.linea;
    }
}

TEST(ListaPalabras, UnaSolaVez)
{
    CListaPalabras l;
    EXPECT_FALSE(l.partir(nullptr));
    EXPECT_FALSE(l.hecho());
    ASSERT_TRUE(l.partir("primera linea"));
    EXPECT_FALSE(l.partir("otra"));
    EXPECT_EQ(palabras(l), (std::vector<std::string>{"primera", "linea"}));
    // An index outside the list gives "".
    EXPECT_STREQ(l.getPalabra(2), "");
    EXPECT_STREQ(l.getPalabra(-1), "");
    l.liberar();
    EXPECT_EQ(l.numero(), 0);
    EXPECT_TRUE(l.partir("otra"));
    EXPECT_EQ(palabras(l), (std::vector<std::string>{"otra"}));
}

} // namespace
