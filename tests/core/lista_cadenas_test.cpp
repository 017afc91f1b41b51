/*
 * Tests CListaCadenas, which copies the C strings of an argument list, up to a null, into storage
 * of its own. getCadena returns "" for any index outside the list. liberar empties it, and each
 * asignar replaces the old contents.
 */
#include "core/lista_cadenas.h"

#include <string>

#include <gtest/gtest.h>

namespace {

TEST(CListaCadenas, KeepsCopiesOfTheTextsBeforeTheNull) {
    std::string titulo = "Aviso";
    CListaCadenas lista;
    EXPECT_TRUE(lista.asignar("<Param1>", titulo.c_str(), "<Param2>", "Texto", nullptr));
    titulo = "cambiado"; // the list holds its own copy
    ASSERT_EQ(lista.getNumero(), 4);
    EXPECT_STREQ(lista.getCadena(0), "<Param1>");
    EXPECT_STREQ(lista.getCadena(1), "Aviso");
    EXPECT_STREQ(lista.getCadena(3), "Texto");
    EXPECT_STREQ(lista.getCadena(4), "");
    EXPECT_STREQ(lista.getCadena(-1), "");

    // A new list replaces the old one; texts after the first null are not taken.
    const char* nulo = nullptr;
    // Only "a" is kept: the list stops at the first null, so "b" is dropped.
    lista.asignar("a", nulo, "b", nullptr);
    EXPECT_EQ(lista.getNumero(), 1);
    lista.liberar();
    EXPECT_EQ(lista.getNumero(), 0);
    EXPECT_STREQ(lista.getCadena(0), "");
}

TEST(CListaCadenas, EmptyLists) {
    CListaCadenas vacia;
    EXPECT_EQ(vacia.getNumero(), 0);
    EXPECT_STREQ(vacia.getCadena(0), "");
    CListaCadenas lista;
    // A list that starts with null is empty and still counts as success.
    EXPECT_TRUE(lista.asignar(nullptr));
    EXPECT_EQ(lista.getNumero(), 0);
    EXPECT_STREQ(lista.getCadena(0), "");
    EXPECT_TRUE(lista.asignarLista(nullptr));
    EXPECT_EQ(lista.getNumero(), 0);
}

} // namespace
