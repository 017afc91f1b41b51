/*
 * Exercises the text table that maps four-character codes to texts read from a file, and
 * codigoTexto, which packs such a code into the integer key that getTexto looks up. The fixture
 * writes the given bytes as Strings.txt in a temporary folder, loads them through the static
 * CTablaTextos interface and frees the table in TearDown. The table is shared static state, so a
 * load left over from one test would leak into the next. The cases cover line ends, blanks,
 * comment lines, lines longer than the read buffer, absent codes, reloads and the installed game's
 * own table.
 */
#include "core/tabla_textos.h"

#include "carpeta_temporal.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Loads a table from the given bytes and frees it at the end of the test.
class TablaTextos : public ::testing::Test {
protected:
    // The table lives in static state, so each test ends by freeing it; without this the next test
    // would start with this test's table still loaded.
    void TearDown() override { CTablaTextos::liberar(); }

    void cargar(const std::string& contenido)
    {
        carpeta_.escribir("Strings.txt", contenido);
        // A fatal assertion inside a void helper returns only from the helper, so the calling test
        // keeps running its later expectations after a failed load.
        ASSERT_TRUE(CTablaTextos::cargar((carpeta_ / "Strings.txt").c_str()));
    }
    static std::string texto(const char* codigo) { return CTablaTextos::getTexto(codigoTexto(codigo)); }

    CarpetaTemporal carpeta_;
};

TEST(CodigoTexto, PrimerCaracterEnElByteAlto)
{
    // Each character's byte goes into the key with the first in the highest byte. A byte above
    // 0x7F is kept whole, a code shorter than four characters leaves the low bytes zero, and a
    // null pointer yields 0. The static_assert proves codigoTexto can run at compile time.
    static_assert(codigoTexto("CSOV") == 0x43534F56u);
    EXPECT_EQ(codigoTexto("\xFF" "AB" "\x01"), 0xFF414201u);
    EXPECT_EQ(codigoTexto("AB"), 0x41420000u);
    EXPECT_EQ(codigoTexto(nullptr), 0u);
}

TEST_F(TablaTextos, LineasConFinesCrLf)
{
    // The code may follow leading blanks, and blanks and semicolons between the code and the text
    // are skipped. A line with only a code gives an empty text, and a repeated code keeps its
    // first text. Blank lines and a three-character line are ignored, and semicolons inside the
    // text are kept.
    cargar("  APPN  ;;Rodalia\r\n"
           "VACI\r\n"
           "**** a comment line\r\n"
           "REGI;The install folder is missing\r\n"
           "REGI second definition loses\r\n"
           "   \r\n"
           "ABC\r\n"
           "TEXT \xE9t\xE9 \xF1 ; keeps ; inner ;\r\n"
           "FINL");
    EXPECT_EQ(texto("APPN"), "Rodalia");
    EXPECT_EQ(texto("VACI"), "");
    EXPECT_EQ(texto("REGI"), "The install folder is missing");
    EXPECT_EQ(texto("TEXT"), "\xE9t\xE9 \xF1 ; keeps ; inner ;");
    // The **** line is not stored under its own code, so looking that code up is a miss.
    EXPECT_EQ(texto("****"), "?");
    // Four bytes with no line end at the end of the file are too short to be a line.
    EXPECT_EQ(texto("FINL"), "?");
}

TEST_F(TablaTextos, LineasConFinesLfOCrSolo)
{
    // A lone LF or a lone CR each ends a line, and an empty line between two is skipped. A last
    // line with no line end is still read when it holds more than the code.
    cargar("APPN Rodalia\nWIND The window could not be created\rREGI Missing\n\nVACI\nLAST last line");
    EXPECT_EQ(texto("APPN"), "Rodalia");
    EXPECT_EQ(texto("WIND"), "The window could not be created");
    EXPECT_EQ(texto("REGI"), "Missing");
    EXPECT_EQ(texto("VACI"), "");
    EXPECT_EQ(texto("LAST"), "last line");
}

TEST_F(TablaTextos, LineasLargasSiguenComoOtraLinea)
{
    // 1024 bytes make a line; the rest of a longer line is read as the next one.
    const std::string relleno(1024 - 5, 'x');
    // "LONG " is 5 bytes and the padding 1019, so the first line is exactly 1024 bytes and NEXT
    // starts the following one. The LAST line is 4 + 1019 = 1023 bytes plus its CR, which fills
    // the 1024, leaving the LF outside.
    cargar("LONG " + relleno + "NEXT continued\r\n" + "LAST" + std::string(1019, 'y') + "\r\nOTRA ok\r\n");
    EXPECT_EQ(texto("LONG"), relleno);
    EXPECT_EQ(texto("NEXT"), "continued");
    // A CR LF whose LF falls past the 1024 bytes still ends that line and starts no other.
    EXPECT_EQ(texto("LAST"), std::string(1019, 'y'));
    EXPECT_EQ(texto("OTRA"), "ok");
}

TEST_F(TablaTextos, CodigosAusentes)
{
    // The misses fall before the first stored code, between the two and after the last.
    cargar("BBBB b\nDDDD d\n");
    for (const char* codigo : {"AAAA", "CCCC", "EEEE"}) {
        SCOPED_TRACE(codigo);
        EXPECT_EQ(texto(codigo), "?");
    }
    EXPECT_EQ(texto("DDDD"), "d");
}

TEST_F(TablaTextos, MuchosCodigosSeEncuentranTodos)
{
    std::string contenido;
    for (int i = 0; i < 500; ++i) {
        char codigo[5];
        // 7919 shares no factor with 10000, so 500 values of i give 500 distinct codes in
        // scattered order: 0000, 7919, 5838, 3757, and so on.
        std::snprintf(codigo, sizeof(codigo), "%04u", static_cast<unsigned>(i * 7919) % 10000u);
        contenido += std::string(codigo) + " text " + codigo + "\n";
    }
    cargar(contenido);
    for (int i = 0; i < 500; ++i) {
        char codigo[5];
        std::snprintf(codigo, sizeof(codigo), "%04u", static_cast<unsigned>(i * 7919) % 10000u);
        ASSERT_EQ(texto(codigo), std::string("text ") + codigo);
    }
}

TEST_F(TablaTextos, SinFicheroOSinTablaDevuelveElCodigo)
{
    // With no table, a miss returns '?' followed by the code. Loading a file that does not exist
    // still returns true and leaves no table. Once the table holds an entry, a miss is a bare '?'.
    // Only a null path makes cargar fail.
    EXPECT_EQ(texto("REGI"), "?REGI"); // before any load
    ASSERT_TRUE(CTablaTextos::cargar((carpeta_ / "Strings.txt").c_str()));
    EXPECT_EQ(texto("APPN"), "?APPN");
    EXPECT_EQ(texto("WIND"), "?WIND");

    cargar("APPN Rodalia\n");
    EXPECT_EQ(texto("WIND"), "?");
    CTablaTextos::liberar();
    EXPECT_EQ(texto("APPN"), "?APPN");

    EXPECT_FALSE(CTablaTextos::cargar(nullptr));
}

TEST_F(TablaTextos, UnaSegundaCargaReemplazaLaTabla)
{
    // The second load drops every entry of the first instead of merging with it.
    cargar("APPN one\nWIND w\n");
    cargar("APPN two\n");
    EXPECT_EQ(texto("APPN"), "two");
    EXPECT_EQ(texto("WIND"), "?");
}

TEST(TablaTextosDatos, LaTablaDelJuegoTieneLosTextosDelArranque)
{
    // This test has no fixture and reads the installed data file named by kFichero. It fails if
    // that file lacks any of the listed startup texts, and it frees the table itself.
    const std::string ruta = std::string(RODALIA_INSTALL_DIR) + "/" + CTablaTextos::kFichero;
    ASSERT_TRUE(CTablaTextos::cargar(ruta.c_str()));
    for (const char* codigo : {"REGI", "WIND", "APPN", "TARJ", "DISP", "MODV", "CFGE", "CSUN", "CSNO", "CSOV", "CSTA",
                               "CSDE", "HARD", "CSJU", "CSEX", "CCFG"}) {
        SCOPED_TRACE(codigo);
        const std::string t = CTablaTextos::getTexto(codigoTexto(codigo));
        EXPECT_FALSE(t.empty());
        // Both miss forms start with '?', so a leading '?' means the code was not found.
        EXPECT_NE(t[0], '?');
    }
    EXPECT_EQ(std::string(CTablaTextos::getTexto(codigoTexto("APPN"))), "Rodalia");
    CTablaTextos::liberar();
}

} // namespace
