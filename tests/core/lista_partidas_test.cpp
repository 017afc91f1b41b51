#include "core/lista_partidas.h"

#include "carpeta_temporal.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

namespace {

// A saved-career folder with careers named out of order, in mixed case, with two points, and entries that are
// no careers.
class Partidas : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* f : {"savegame/c.tch", "savegame/Bea.TCH", "savegame/a.tch", "savegame/x.y.tch",
                              "savegame/notas.txt", "savegame/a.tchx", "savegame/sub/z.tch"})
            tmp.escribir(f, "");
        tmp.crearCarpeta("savegame/d.tch");
    }
    std::string carpeta() const { return tmp / "savegame/"; }

    CarpetaTemporal tmp;
};

TEST_F(Partidas, ListaOrdenadaPorNombre)
{
    const CListaPartidas lista(carpeta().c_str(), "tch");
    EXPECT_EQ(lista.getPatron(), "*.tch");
    ASSERT_EQ(lista.contarFicheros(), 4);
    struct Caso {
        int n;
        bool conCarpeta, conExtension;
        std::string esperado;
    };
    for (const Caso& c : {Caso{0, false, false, "a"}, Caso{1, false, false, "Bea"}, Caso{2, false, false, "c"},
                          Caso{3, false, false, "x"}, Caso{3, false, true, "x.y.tch"},
                          Caso{1, false, true, "Bea.TCH"}, Caso{0, true, true, carpeta() + "a.tch"},
                          Caso{3, true, false, carpeta() + "x"}}) {
        char destino[512] = "";
        EXPECT_TRUE(lista.getNombreFichero(c.n, destino, sizeof destino, c.conCarpeta, c.conExtension)) << c.n;
        EXPECT_EQ(destino, c.esperado) << c.n << c.conCarpeta << c.conExtension;
    }
}

TEST_F(Partidas, SinEntradaNoSeEscribeNada)
{
    const CListaPartidas lista(carpeta().c_str(), "tch");
    char destino[256] = "NPAR";
    EXPECT_FALSE(lista.getNombreFichero(4, destino, sizeof destino, false, false));
    EXPECT_FALSE(lista.getNombreFichero(-1, destino, sizeof destino, false, false));
    // "Bea" needs 4 bytes with its terminator: a cut name is never written.
    EXPECT_FALSE(lista.getNombreFichero(1, destino, 3, false, false));
    EXPECT_STREQ(destino, "NPAR");
    EXPECT_TRUE(lista.getNombreFichero(1, destino, 4, false, false));
    EXPECT_STREQ(destino, "Bea");

    tmp.crearCarpeta("vacia");
    for (const char* otraCarpeta : {"vacia/", "ausente/"}) {
        const CListaPartidas otra((tmp / otraCarpeta).c_str(), "tch");
        EXPECT_EQ(otra.contarFicheros(), 0);
        char d[256] = "NPAR";
        EXPECT_FALSE(otra.getNombreFichero(0, d, sizeof d, false, false));
        EXPECT_STREQ(d, "NPAR");
    }
}

TEST_F(Partidas, ComponerRutaNoSaleDeLaCarpeta)
{
    const CListaPartidas lista(carpeta().c_str(), "tch");
    char destino[512];
    ASSERT_TRUE(lista.componerRuta("Temporada 2026", destino, sizeof destino));
    EXPECT_EQ(destino, carpeta() + "Temporada 2026.tch");
    ASSERT_TRUE(lista.componerRuta("NPAR", destino, sizeof destino));
    EXPECT_EQ(destino, carpeta() + "NPAR.tch");
    for (const char* nombre : {"", ".", "..", ".oculta", "..\\..\\x", "../x", "a/b", "a\\b", "c:x", "x:"}) {
        std::strcpy(destino, "basura");
        EXPECT_FALSE(lista.componerRuta(nombre, destino, sizeof destino)) << nombre;
        EXPECT_STREQ(destino, "") << nombre;
    }
    EXPECT_FALSE(lista.componerRuta(nullptr, destino, sizeof destino));
    // The whole path must fit, terminator included.
    const std::string justa = carpeta() + "ab.tch";
    EXPECT_FALSE(lista.componerRuta("ab", destino, static_cast<int>(justa.size())));
    EXPECT_STREQ(destino, "");
    EXPECT_TRUE(lista.componerRuta("ab", destino, static_cast<int>(justa.size() + 1)));
    EXPECT_EQ(destino, justa);
}

// Whatever name a save accepts, the list gives back the same name, so the career saved under it can be loaded
// again by picking it: the list cuts names at their first point.
TEST_F(Partidas, NombreGuardadoVuelveDeLaLista)
{
    tmp.crearCarpeta("solo");
    const CListaPartidas lista((tmp / "solo/").c_str(), "tch");
    for (const char* nombre : {"Temporada 2026", "v1.2", "Season 2.5", "x.tch", "fin."}) {
        char ruta[512];
        if (!lista.componerRuta(nombre, ruta, sizeof ruta))
            continue;
        tmp.escribir(std::string("solo/") + (ruta + lista.getCarpeta().size()), "");
        char listado[256] = "";
        ASSERT_EQ(lista.contarFicheros(), 1) << nombre;
        ASSERT_TRUE(lista.getNombreFichero(0, listado, sizeof listado, false, false)) << nombre;
        EXPECT_STREQ(listado, nombre);
        std::filesystem::remove(ruta);
    }
}

TEST_F(Partidas, UnaListaGlobal)
{
    liberarListaPartidas();
    EXPECT_EQ(getListaPartidas(), nullptr);
    const std::string nueva = tmp / "install/savegame/";
    tmp.crearCarpeta("install");
    ASSERT_TRUE(crearListaPartidas(nueva.c_str(), "tch"));
    EXPECT_FALSE(crearListaPartidas(carpeta().c_str(), "tch"));
    ASSERT_NE(getListaPartidas(), nullptr);
    EXPECT_EQ(getListaPartidas()->getCarpeta(), nueva);
    EXPECT_EQ(getListaPartidas()->getExtension(), "tch");
    // The folder is made, so the first save has somewhere to go.
    EXPECT_TRUE(std::filesystem::is_directory(nueva));
    EXPECT_EQ(getListaPartidas()->contarFicheros(), 0);
    liberarListaPartidas();
    EXPECT_EQ(getListaPartidas(), nullptr);
    liberarListaPartidas();
}

} // namespace

namespace {

// A file name holds at most 255 bytes: with ".tch" after it, a name of 251 characters is the longest a save can
// take; a longer one is refused for its length (and only for it), not for its characters.
TEST_F(Partidas, NombreMasLargoQueElSistemaDeFicheros)
{
    const CListaPartidas lista(carpeta().c_str(), "tch");
    EXPECT_EQ(lista.maxNombre(), 251u);
    const struct {
        std::size_t largo;
        bool aceptado;
    } casos[] = {{1, true}, {247, true}, {248, true}, {251, true}, {252, false}, {255, false}, {300, false}};
    for (const auto& caso : casos) {
        const std::string nombre(caso.largo, 'x');
        char destino[1024];
        EXPECT_EQ(lista.componerRuta(nombre.c_str(), destino, sizeof destino), caso.aceptado) << caso.largo;
        EXPECT_EQ(lista.esDemasiadoLargo(nombre.c_str()), !caso.aceptado) << caso.largo;
        if (caso.aceptado)
            EXPECT_EQ(destino, carpeta() + nombre + ".tch");
        else
            EXPECT_STREQ(destino, "");
    }
    // A name refused for its characters is not called too long, whatever its length.
    EXPECT_FALSE(lista.esDemasiadoLargo((std::string(260, 'x') + "/").c_str()));
    EXPECT_FALSE(lista.esDemasiadoLargo(nullptr));
    EXPECT_EQ(CListaPartidas("/s/", "sav2").maxNombre(), 250u);
}

} // namespace
