/*
 * Tests the file layer that resolves paths against the disk without regard to case. rutaReal
 * rewrites each existing component in its on-disk spelling. The open, rename, delete and type
 * calls accept paths spelt in any case or with backslashes. Each test works in its own
 * CarpetaTemporal, and the last two cover wildcard matching, folder listing and Windows-1252 case
 * folding.
 */
#include "platform/ficheros.h"

#include "carpeta_temporal.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Backslashes count as separators and a doubled separator collapses, but a trailing one stays.
// From the first missing component on, the path keeps the spelling given.
TEST(RutaReal, EncuentraCadaComponenteSinImportarMayusculas)
{
    CarpetaTemporal tmp;
    tmp.escribir("Gfx/Fonts/OCR20.dat", "f");
    struct Caso {
        std::string pedida;
        std::string real;
    } casos[] = {
        {"gfx/fonts/ocr20.DAT", "Gfx/Fonts/OCR20.dat"},
        {"GFX\\FONTS\\Ocr20.dat", "Gfx/Fonts/OCR20.dat"},
        {"gfx//fonts/", "Gfx/Fonts/"},
        {"Gfx//Fonts/", "Gfx/Fonts/"}, // spelt as on disk, the doubled separator dropped alike
        {"gfx/nueva/Sub/x.txt", "Gfx/nueva/Sub/x.txt"}, // below a missing folder, kept as given
        {"Gfx/Fonts/OCR20.dat", "Gfx/Fonts/OCR20.dat"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(plataforma::rutaReal(tmp / c.pedida), tmp / c.real) << c.pedida;
    EXPECT_EQ(plataforma::tipoEntrada(tmp / "gfx/FONTS"), plataforma::TipoEntrada::Carpeta);
    EXPECT_EQ(plataforma::tipoEntrada(tmp / "gfx/fonts/ocr20.dat"), plataforma::TipoEntrada::Fichero);
    EXPECT_EQ(plataforma::tipoEntrada(tmp / "gfx/fonts/ocr12.dat"), plataforma::TipoEntrada::Ninguna);
}

// The second lookup must find a file written after the first lookup had already read that folder.
TEST(RutaReal, VeLosFicherosNuevosDeUnaCarpetaYaListada)
{
    CarpetaTemporal tmp;
    tmp.escribir("Datos/a.txt", "a");
    EXPECT_EQ(plataforma::rutaReal(tmp / "datos/A.TXT"), tmp / "Datos/a.txt");
    tmp.escribir("Datos/Nuevo.txt", "n");
    EXPECT_EQ(plataforma::rutaReal(tmp / "datos/nuevo.TXT"), tmp / "Datos/Nuevo.txt");
}

TEST(Ficheros, CrearEscribirLeerYRenombrar)
{
    CarpetaTemporal tmp;
    tmp.crearCarpeta("Partidas");
    // With both flags set the missing file is created; with both clear, a missing file or a folder
    // gives -1.
    int h = plataforma::abrirFichero(tmp / "partidas/uno.tch", true, true);
    ASSERT_NE(h, -1);
    EXPECT_EQ(plataforma::escribirFichero(h, "hola", 4), 4);
    // The seek leaves the position at 1, so a read of up to 8 bytes returns the remaining 3.
    EXPECT_EQ(plataforma::posicionarFichero(h, 0, 1), 1);
    char buf[8];
    EXPECT_EQ(plataforma::leerFichero(h, buf, 8), 3);
    plataforma::cerrarFichero(h);
    EXPECT_EQ(tmp.leer("Partidas/uno.tch"), "hola");
    EXPECT_EQ(plataforma::abrirFichero(tmp / "partidas/dos.tch", false, false), -1);
    EXPECT_EQ(plataforma::abrirFichero(tmp / "partidas", false, false), -1); // a folder is no file
    EXPECT_TRUE(plataforma::renombrarFichero(tmp / "partidas/UNO.tch", tmp / "partidas/tres.tch"));
    EXPECT_EQ(tmp.leer("Partidas/tres.tch"), "hola");
    EXPECT_TRUE(plataforma::borrarFichero(tmp / "PARTIDAS/tres.tch"));
    EXPECT_EQ(plataforma::tipoEntrada(tmp / "Partidas/tres.tch"), plataforma::TipoEntrada::Ninguna);
}

// '*' matches any run, the empty one included, and '?' matches exactly one character, with case
// ignored; the last row checks bytes above 127 as well.
TEST(Ficheros, PatronesYListados)
{
    struct Caso {
        const char* nombre;
        const char* patron;
        bool coincide;
    } casos[] = {
        {"partida.tch", "*.tch", true},   {"PARTIDA.TCH", "*.tch", true}, {"a.tchx", "*.tch", false},
        {"x.y.tch", "*.tch", true},       {"ab", "a?", true},             {"a", "a?", false},
        {"", "*", true},                  {"abc", "a*c*", true},          {"abd", "a*c", false},
        {"\xD1" "a", "\xF1" "?", true},
    };
    for (const auto& c : casos)
        EXPECT_EQ(plataforma::coincidePatron(c.nombre, c.patron), c.coincide) << c.nombre << " " << c.patron;

    CarpetaTemporal tmp;
    tmp.escribir("s/b.tch", "");
    tmp.escribir("s/A.TCH", "");
    tmp.escribir("s/c.txt", "");
    // The folder is found in any case, and names come back spelt as on disk in no set order, hence
    // the sort; a missing folder gives an empty list.
    auto nombres = plataforma::listarCarpeta(tmp / "S", "*.tch");
    std::sort(nombres.begin(), nombres.end());
    EXPECT_EQ(nombres, (std::vector<std::string>{"A.TCH", "b.tch"}));
    EXPECT_TRUE(plataforma::listarCarpeta(tmp / "falta", "*").empty());
}

TEST(Ficheros, MayusculasDeWindows1252)
{
    // Case folding covers letters above 127, but the pair on the next line stays distinct, and '/'
    // and '\' are not equal.
    EXPECT_TRUE(plataforma::igualesSinMayusculas("\xC1rbol \xD1", "\xE1RBOL \xF1"));
    EXPECT_FALSE(plataforma::igualesSinMayusculas("\xD7", "\xF7")); // multiplication and division signs
    EXPECT_FALSE(plataforma::igualesSinMayusculas("a/b", "a\\b"));
    // A longer string sorts after its own prefix once case is ignored.
    EXPECT_LT(plataforma::compararSinMayusculas("abc", "ABD"), 0);
    EXPECT_GT(plataforma::compararSinMayusculas("abcd", "ABC"), 0);
}

} // namespace
