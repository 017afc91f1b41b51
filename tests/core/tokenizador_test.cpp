/*
 * Tests CTokenizador, a cursor over a C string whose reads skip leading blanks, consume one token
 * and advance the position. It also tests CTokenizadorFichero, which reads a whole file into its
 * own buffer for the same reads. A failed read sets an error flag that makes every later read
 * return at once, empty or zero, until recuperar clears it. The tests also fix where the position
 * lands after each success and failure, because recuperar and retroceder rewind to positions the
 * reads record. Each table-driven case runs its input through a fresh tokenizer.
 */
#include "core/tokenizador.h"

#include "carpeta_temporal.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// One leerEntero case: the input, whether the read should fail, the value expected and the
// position after the read.
struct CasoEntero {
    const char* texto;
    bool error;
    int valor;
    int posicion; // after the read
};

TEST(Tokenizador, LeerEntero)
{
    // Leading zeros are read as decimal, a minus sign must touch its digit, and digits stop at the
    // first non-digit. An overflowing number is clamped to 2147483647 while all 14 of its digits
    // are consumed. A failure leaves the position at the start, except that skipped blanks stay
    // consumed, as the all-blank case ending at 3 shows.
    const CasoEntero casos[] = {
        {"-12", false, -12, 3},
        {"007", false, 7, 3},
        {"  42 x", false, 42, 4},
        {"- 1", true, 0, 0}, // the minus sign does not count and is no digit
        {"-", true, 0, 0},
        {"abc", true, 0, 0},
        {"   ", true, 0, 3},
        {"", true, 0, 0},
        {"12abc", false, 12, 2},
        {"99999999999999", false, 2147483647, 14},
        {"--5", true, 0, 0},
    };
    for (const CasoEntero& c : casos) {
        SCOPED_TRACE(c.texto);
        CTokenizador t(c.texto);
        EXPECT_EQ(t.leerEntero(), c.valor);
        EXPECT_EQ(t.hayError(), c.error);
        EXPECT_EQ(t.getPosicion(), c.posicion);
    }
}

struct CasoReal {
    const char* texto;
    bool error;
    double valor;
    int posicion;
};

TEST(Tokenizador, LeerReal)
{
    // A real needs a digit before the point and may end in a bare point, and a number with no
    // point also reads as a real. After a failure the position is where scanning stopped, not the
    // start: 1.2.3 fails at 3, on its second point.
    const CasoReal casos[] = {
        {"1.5", false, 1.5, 3},
        {"-2.25", false, -2.25, 5},
        {"3.", false, 3.0, 2},
        {"007.50 km", false, 7.5, 6},
        {"1.2.3", true, 0.0, 3}, // stops on the second point
        {".5", true, 0.0, 0},
        {"- 1.0", true, 0.0, 0},
        {"10", false, 10.0, 2},
    };
    for (const CasoReal& c : casos) {
        SCOPED_TRACE(c.texto);
        CTokenizador t(c.texto);
        EXPECT_DOUBLE_EQ(t.leerReal(), c.valor);
        EXPECT_EQ(t.hayError(), c.error);
        EXPECT_EQ(t.getPosicion(), c.posicion);
    }
}

struct CasoTexto {
    const char* texto;
    bool error;
    const char* resultado;
};

TEST(Tokenizador, LeerIdentificadorYPalabra)
{
    // An identifier must start with a letter and may go on with letters, digits and underscores.
    // Besides ASCII, only the high bytes marked below count as letters.
    const CasoTexto identificadores[] = {
        {"a_1b = 3", false, "a_1b"},
        {"_a", true, ""},
        {"9a", true, ""},
        {"  se\xF1or\xD1_2 resto", false, "se\xF1or\xD1_2"}, // n with tilde in Windows-1252 is a letter
        {"\xE9t\xE9", true, ""},                               // other accented bytes are not
    };
    for (const CasoTexto& c : identificadores) {
        SCOPED_TRACE(c.texto);
        CTokenizador t(c.texto);
        EXPECT_EQ(t.leerIdentificador(), c.resultado);
        EXPECT_EQ(t.hayError(), c.error);
    }

    // A word takes letters only, so it stops at a digit or an underscore. It fails when the first
    // character is not a letter.
    const CasoTexto palabras[] = {
        {"espa\xF1" "a1", false, "espa\xF1" "a"},
        {"a_b", false, "a"},
        {"1a", true, ""},
    };
    for (const CasoTexto& c : palabras) {
        SCOPED_TRACE(c.texto);
        CTokenizador t(c.texto);
        EXPECT_EQ(t.leerPalabra(), c.resultado);
        EXPECT_EQ(t.hayError(), c.error);
    }

    // A name accepts letters, digits and underscores in any position, a lone underscore included,
    // and fails only when it would be empty.
    const CasoTexto nombres[] = {
        {"1_KILOMETRO:x", false, "1_KILOMETRO"},
        {"7]", false, "7"},
        {"_", false, "_"},
        {":", true, ""},
    };
    for (const CasoTexto& c : nombres) {
        SCOPED_TRACE(c.texto);
        CTokenizador t(c.texto);
        EXPECT_EQ(t.leerNombre(), c.resultado);
        EXPECT_EQ(t.hayError(), c.error);
    }
}

TEST(Tokenizador, BlancosSonEspacioTabuladorRetrocesoYFinesDeLinea)
{
    CTokenizador t(" \t\b\r\n x");
    EXPECT_EQ(t.leerPalabra(), "x");
    CTokenizador otro("\v x"); // vertical tab is not a blank
    EXPECT_EQ(otro.leerPalabra(), "");
    EXPECT_TRUE(otro.hayError());

    // Passing false as the second argument turns off blank skipping, so the leading space makes
    // the word read fail.
    CTokenizador sinSaltar(" x", false);
    EXPECT_EQ(sinSaltar.leerPalabra(), "");
    EXPECT_TRUE(sinSaltar.hayError());
}

TEST(Tokenizador, ElErrorEsPersistenteHastaRecuperar)
{
    CTokenizador t("clave 12 resto");
    // The text starts with a word, so the integer read fails and sets the error.
    EXPECT_EQ(t.leerEntero(), 0);
    ASSERT_TRUE(t.hayError());
    // Every read answers at once while the error stands, even one that would succeed.
    EXPECT_EQ(t.leerIdentificador(), "");
    EXPECT_EQ(t.leerLinea(), "");
    EXPECT_EQ(t.leerHasta(' '), "");
    EXPECT_FALSE(t.aceptar("clave"));
    EXPECT_EQ(t.getPosicion(), 0);

    // recuperar clears the error and goes back to where the failed read started, past its blanks,
    // so the same text can be read as another kind of token.
    t.recuperar();
    EXPECT_FALSE(t.hayError());
    EXPECT_EQ(t.leerIdentificador(), "clave");
    EXPECT_EQ(t.leerEntero(), 12);
    EXPECT_EQ(t.leerPalabra(), "resto");
    EXPECT_TRUE(t.fin());

    // At the end every read fails, and recuperar stays at the end instead of going back to "resto".
    EXPECT_EQ(t.leerPalabra(), "");
    EXPECT_TRUE(t.hayError());
    t.recuperar();
    // 14 is the full length of the text.
    EXPECT_EQ(t.getPosicion(), 14);
}

TEST(Tokenizador, RecuperarVuelveTrasLosBlancosYRetrocederAlInicio)
{
    CTokenizador t("   abc");
    // The failed read consumed the three blanks, and recuperar returns only to 3, not 0. After a
    // good read, retroceder returns to that token's start, the position getInicioToken reports.
    EXPECT_EQ(t.leerEntero(), 0);
    EXPECT_EQ(t.getPosicion(), 3);
    t.recuperar();
    EXPECT_EQ(t.getPosicion(), 3);
    EXPECT_EQ(t.leerPalabra(), "abc");
    t.retroceder();
    EXPECT_EQ(t.getPosicion(), 3);
    EXPECT_EQ(t.getInicioToken(), 3);
}

TEST(Tokenizador, Aceptar)
{
    // aceptar matches a literal prefix after blanks even inside a longer word, so "true" matches
    // the start of "trueish". A mismatch moves nothing. A match sets the token start before the
    // skipped blanks, unlike leerPalabra.
    CTokenizador t("  trueish = 1");
    EXPECT_FALSE(t.aceptar("false"));
    EXPECT_EQ(t.getPosicion(), 0);
    EXPECT_TRUE(t.aceptar("true"));
    EXPECT_EQ(t.getPosicion(), 6);
    EXPECT_EQ(t.getInicioToken(), 0); // before the blanks
    EXPECT_FALSE(t.aceptarCaracter('='));
    EXPECT_FALSE(t.hayError()); // a mismatch leaves the error alone
    EXPECT_EQ(t.leerPalabra(), "ish");
    EXPECT_TRUE(t.aceptarCaracter('='));
    // The blank at 9 came before the accepted '='. retroceder returns to 9, the token start
    // recorded before that blank.
    t.retroceder();
    EXPECT_EQ(t.getPosicion(), 9);
    EXPECT_TRUE(t.aceptarCaracter('='));
    EXPECT_EQ(t.leerEntero(), 1);
    EXPECT_FALSE(t.aceptar("x")); // at the end
    EXPECT_FALSE(t.hayError());
    // A literal longer than the remaining text is a mismatch without error.
    EXPECT_FALSE(t.aceptar("1234567")); // longer than what remains
}

TEST(Tokenizador, LeerLineaYLeerHasta)
{
    // leerHasta stops before the delimiter and leaves it unread. leerLinea reads up to the next CR
    // or LF, then skips the whole run of them, so blank lines vanish. "uno dos" is 7 bytes and the
    // run \r\n\r\n\n is 5 more, which gives position 12.
    CTokenizador t("uno dos\r\n\r\n\ntres\nx");
    EXPECT_EQ(t.leerHasta(' '), "uno");
    EXPECT_EQ(t.getPosicion(), 3);
    EXPECT_EQ(t.leerLinea(), " dos");
    EXPECT_EQ(t.getPosicion(), 12); // the whole run of CR and LF is skipped
    EXPECT_EQ(t.leerLinea(), "tres");
    EXPECT_EQ(t.leerHasta(';'), "x"); // up to the end of the text
    EXPECT_FALSE(t.hayError());
    // At the end of the text leerLinea fails and sets the error. An empty line at the start of a
    // text, as below, is a success.
    EXPECT_EQ(t.leerLinea(), "");
    EXPECT_TRUE(t.hayError());

    CTokenizador enLf("\nabc");
    EXPECT_EQ(enLf.leerLinea(), "");
    EXPECT_FALSE(enLf.hayError());
    EXPECT_EQ(enLf.leerLinea(), "abc");
}

TEST(Tokenizador, QuitarComentarios)
{
    char texto[] = "a = http://x // nota\r\nb = 2//fin";
    CTokenizador t(texto);
    t.quitarComentarios("//");
    EXPECT_EQ(std::string(texto), "a = http:" + std::string(11, ' ') + "\r\nb = 2" + std::string(5, ' '));
    EXPECT_EQ(t.leerIdentificador(), "a");
    EXPECT_TRUE(t.aceptar("="));
    t.saltarBlancos();
    // Comments become spaces instead of being cut out, so line reads return the padding and
    // positions still match the original text.
    EXPECT_EQ(t.leerLinea(), "http:" + std::string(11, ' '));

    // A read-only text is never written.
    const char* fijo = "x // y";
    CTokenizador soloLectura(fijo);
    soloLectura.quitarComentarios("//");
    EXPECT_STREQ(fijo, "x // y");

    // A marker that would run past the end of the text, or an empty marker, leaves the text
    // unchanged.
    char corto[] = "a/";
    CTokenizador u(corto);
    u.quitarComentarios("//");
    u.quitarComentarios("");
    EXPECT_STREQ(corto, "a/");
}

TEST(Tokenizador, SinTextoTodoFalla)
{
    // A tokenizer built with no text starts in error. setTexto gives it a text and clears the
    // error.
    CTokenizador t;
    EXPECT_TRUE(t.hayError());
    EXPECT_EQ(t.leerEntero(), 0);
    t.setTexto("5");
    EXPECT_FALSE(t.hayError());
    EXPECT_EQ(t.leerEntero(), 5);
}

TEST(Tokenizador, TokenLargo)
{
    // A 20000-character token comes back whole.
    const std::string largo(20000, 'a');
    CTokenizador t(largo.c_str());
    EXPECT_EQ(t.leerPalabra().size(), 20000u);
    EXPECT_FALSE(t.hayError());
}

TEST(TokenizadorFichero, LeeElFicheroEntero)
{
    CarpetaTemporal carpeta;
    carpeta.escribir("ia.ini", "clave = 1\r\notra = dos\r\n");
    CTokenizadorFichero t((carpeta / "ia.ini").c_str());
    ASSERT_TRUE(t.cargado());
    EXPECT_EQ(t.leerIdentificador(), "clave");
    EXPECT_TRUE(t.aceptar("="));
    EXPECT_EQ(t.leerEntero(), 1);
    // The loaded copy turns each CR LF into one LF. "clave = 1" therefore ends at 9 and "otra"
    // ends at 14 instead of 15.
    EXPECT_EQ(t.getPosicion(), 9);
    EXPECT_EQ(t.leerIdentificador(), "otra");
    EXPECT_EQ(t.getPosicion(), 14); // CR LF reads as one LF
    t.quitarComentarios("os"); // the text is the tokenizer's own copy
    EXPECT_TRUE(t.aceptar("="));
    t.saltarBlancos();
    // "os" was made a marker, so in " dos" everything from "os" to the line end became spaces,
    // leaving "d  ".
    EXPECT_EQ(t.leerLinea(), "d  ");

    // A missing file or a null path leaves the tokenizer unloaded; the missing file also leaves it
    // in error.
    CTokenizadorFichero falta((carpeta / "no_existe.ini").c_str());
    EXPECT_FALSE(falta.cargado());
    EXPECT_TRUE(falta.hayError());
    CTokenizadorFichero nulo(nullptr);
    EXPECT_FALSE(nulo.cargado());
}

} // namespace
