/*
 * Tests CNumeroDecimal, a non-negative decimal read from text with ',' as the decimal comma, and
 * written back in that form. Each case parses through de and checks toString, the fraction-digit
 * count from getNumFraccion, and esCero. The cases fix several rules. Results clamp at zero
 * instead of going negative. Parsing and products drop trailing fraction zeros, while sums keep
 * them. Comparison goes by value whatever the fraction counts. toEntero reads the digits as one
 * integer and saturates at INT_MAX.
 */
#include "core/numero_decimal.h"

#include <climits>
#include <string>

#include <gtest/gtest.h>

namespace {

// A null pointer is accepted here and reads as zero, as the end of ParsingAndWriting checks.
CNumeroDecimal de(const char* texto) {
    CNumeroDecimal n;
    n.asignarTexto(texto);
    return n;
}

TEST(CNumeroDecimal, ParsingAndWriting) {
    struct Caso {
        const char* texto;
        const char* escrito;
        int fraccion;
        bool cero;
    };
    // Leading zeros and trailing fraction zeros go: "007" writes 7 and "12,50" keeps one fraction
    // digit. '.' is skipped, so "0.001" reads as the integer 1, and only the last ',' counts, so
    // "1,2,3" is 12,3.
    const Caso casos[] = {
        {"0", "0", 0, true},
        {"", "0", 0, true},
        {"0,000", "0", 0, true},
        {"1200", "1200", 0, false},
        {"12,50", "12,5", 1, false},
        {"0,500", "0,5", 1, false},
        {"007", "7", 0, false},
        {"0.001", "1", 0, false},         // '.' is skipped
        {"1.234.567", "1234567", 0, false},
        {"1,2,3", "12,3", 1, false},      // the last ',' is the comma
        // Without a digit before the comma the units digit is still written.
        {",5", "0,5", 1, false},
        {",05", "0,05", 2, false},
        // Only digits count behind the comma.
        {"1,5 ptas", "1,5", 1, false},
        {"1.000,25 ptas", "1000,25", 2, false},
        {"ptas", "0", 0, true},
    };
    for (const Caso& c : casos) {
        const CNumeroDecimal n = de(c.texto);
        EXPECT_EQ(n.toString(), c.escrito) << '"' << c.texto << '"';
        EXPECT_EQ(n.getNumFraccion(), c.fraccion) << '"' << c.texto << '"';
        EXPECT_EQ(n.esCero(), c.cero) << '"' << c.texto << '"';
    }
    // A default-built number and a null text both read as zero.
    EXPECT_EQ(CNumeroDecimal().toString(), "0");
    EXPECT_TRUE(CNumeroDecimal().esCero());
    EXPECT_EQ(de(nullptr).toString(), "0");
}

TEST(CNumeroDecimal, FromIntegers) {
    struct Caso {
        int n;
        const char* escrito;
        bool cero;
    };
    // -5 clamps to zero; INT_MAX is written out in full, with no digit lost.
    const Caso casos[] = {{0, "0", true}, {7, "7", false}, {1200, "1200", false},
                          {INT_MAX, "2147483647", false}, {-5, "0", true}};
    for (const Caso& c : casos) {
        CNumeroDecimal n;
        // Starts from a fractional value, so the fraction check shows asignarEntero clears the old
        // fraction digits.
        n.asignarTexto("99,9");
        n.asignarEntero(c.n);
        EXPECT_EQ(n.toString(), c.escrito);
        EXPECT_EQ(n.esCero(), c.cero);
        EXPECT_EQ(n.getNumFraccion(), 0);
    }
}

TEST(CNumeroDecimal, ToIntegerAndTruncate) {
    CNumeroDecimal n = de("12,5");
    // All stored digits form one integer and the comma is ignored: 12,5 gives 125, not 12.
    EXPECT_EQ(n.toEntero(), 125);
    n.truncar();
    EXPECT_EQ(n.toEntero(), 12);
    EXPECT_EQ(n.toString(), "12");
    EXPECT_EQ(n.getNumFraccion(), 0);

    // Truncating 0,5 leaves a zero that esCero reports.
    CNumeroDecimal medio = de("0,5");
    medio.truncar();
    EXPECT_EQ(medio.toString(), "0");
    EXPECT_TRUE(medio.esCero());

    // Values past INT_MAX saturate rather than wrap; 2147483646, one below, comes through
    // unchanged.
    EXPECT_EQ(de("99999999999").toEntero(), INT_MAX);
    EXPECT_EQ(de("2147483647").toEntero(), INT_MAX);
    EXPECT_EQ(de("2147483646").toEntero(), 2147483646);
}

TEST(CNumeroDecimal, Arithmetic) {
    struct Caso {
        const char* a;
        char op;
        const char* b;
        const char* resultado;
        bool cero;
    };
    // A subtraction that would go negative yields zero. A sum keeps the larger fraction count, so
    // 9,99 + 0,01 writes "10,00". Products strip trailing fraction zeros: 0,25 * 0,5 keeps three
    // digits, 1000 * 0,001 none. The last case shows products are not limited to a machine
    // integer.
    const Caso casos[] = {
        {"5", '+', "5", "10", false},
        {"12,5", '*', "4", "50", false},
        {"3", '-', "7", "0", true},
        {"7", '-', "3", "4", false},
        {"7", '-', "7", "0", true},
        {"100", '-', "1", "99", false},
        {"12,5", '-', "0,5", "12", false},
        {"1", '-', "0,3", "0,7", false},
        {"0,5", '-', "0,3", "0,2", false},
        {"0,5", '-', "0,05", "0,45", false},
        {"0,3", '-', "0,5", "0", true},
        // A sum is not normalised.
        {"0,5", '+', "0,5", "1,0", false},
        {"9,99", '+', "0,01", "10,00", false},
        {"999", '+', "1", "1000", false},
        {"0", '+', "0", "0", true},
        {"1000", '*', "0,001", "1", false},
        {"1234", '*', "1000", "1234000", false},
        {"99", '*', "99", "9801", false},
        {"0,25", '*', "0,5", "0,125", false},
        {"0", '*', "12", "0", true},
        {"12", '*', "0", "0", true},
        {"123456789123456789", '*', "1000000000", "123456789123456789000000000", false},
    };
    for (const Caso& c : casos) {
        CNumeroDecimal n = de(c.a);
        const CNumeroDecimal b = de(c.b);
        if (c.op == '+') n += b;
        if (c.op == '-') n -= b;
        if (c.op == '*') {
            // The binary * and the in-place *= must write the same text.
            EXPECT_EQ((de(c.a) * b).toString(), c.resultado);
            n *= b;
        }
        EXPECT_EQ(n.toString(), c.resultado) << c.a << ' ' << c.op << ' ' << c.b;
        EXPECT_EQ(n.esCero(), c.cero) << c.a << ' ' << c.op << ' ' << c.b;
    }
    // 12,5 x 4: the fraction zero is stripped.
    EXPECT_EQ((de("12,5") * de("4")).getNumFraccion(), 0);
}

TEST(CNumeroDecimal, AddingAndSubtractingIntegers) {
    CNumeroDecimal oferta;
    oferta.asignarEntero(1500000);
    // The integer steps work on whole units; subtracting past zero clamps at 0.
    oferta.sumarEntero(1000000);
    EXPECT_EQ(oferta.toString(), "2500000");
    oferta.restarEntero(1000000);
    oferta.restarEntero(1000000);
    EXPECT_EQ(oferta.toString(), "500000");
    // Below zero stops at zero.
    oferta.restarEntero(1000000);
    EXPECT_EQ(oferta.toString(), "0");
    EXPECT_TRUE(oferta.esCero());
    // Negative steps go the other way.
    oferta.sumarEntero(-5);
    EXPECT_EQ(oferta.toString(), "0");
    oferta.restarEntero(-7);
    EXPECT_EQ(oferta.toString(), "7");
    // Subtracting INT_MIN adds 2147483648 without overflow: 7 + 2147483648 = 2147483655.
    oferta.restarEntero(INT_MIN);
    EXPECT_EQ(oferta.toString(), "2147483655");
    CNumeroDecimal mitad = de("2,5");
    // Adding an integer keeps the fraction digits: 2,5 + 1 = 3,5.
    mitad.sumarEntero(1);
    EXPECT_EQ(mitad.toString(), "3,5");
}

TEST(CNumeroDecimal, ComparesByValueWhateverTheFractionCounts) {
    struct Caso {
        const char* a;
        const char* b;
        bool mayor;
    };
    // 12,5 > 12,49 although the second has more digits, and 10 > 9,5; equal values give false in
    // both orders.
    const Caso casos[] = {
        {"10", "9,5", true},    {"9,5", "10", false},    {"12,5", "12,49", true}, {"12,49", "12,5", false},
        {"2", "10", false},     {"10", "2", true},       {"0", "0", false},       {"0,1", "0", true},
        {"0", "0,1", false},    {"1", "0,999", true},    {"7", "7", false},
    };
    for (const Caso& c : casos) EXPECT_EQ(de(c.a) > de(c.b), c.mayor) << c.a << " > " << c.b;

    // An unnormalised sum equals its normal form.
    CNumeroDecimal uno = de("0,5");
    uno += de("0,5");
    // comparar returns 0 for equal values, so the "1,0" left by an unnormalised sum equals "1".
    EXPECT_EQ(CNumeroDecimal::comparar(uno, de("1")), 0);
    EXPECT_FALSE(uno > de("1"));
    EXPECT_FALSE(de("1") > uno);
}

TEST(CNumeroDecimal, WritingIntoASmallBuffer) {
    const CNumeroDecimal n = de("12345,5");
    char grande[16];
    // The buffer form returns true only when the whole text and its terminator fit.
    EXPECT_TRUE(n.toString(grande, sizeof grande));
    EXPECT_STREQ(grande, "12345,5");
    char pequeno[4] = {'x', 'x', 'x', 'x'};
    // A short buffer gets as much as fits, here 3 characters and the terminator, and the call
    // returns false; a null buffer also returns false.
    EXPECT_FALSE(n.toString(pequeno, sizeof pequeno));
    EXPECT_STREQ(pequeno, "123");
    EXPECT_FALSE(n.toString(nullptr, 10));
}

TEST(CNumeroDecimal, CopiesAreIndependent) {
    CNumeroDecimal a = de("12,5");
    CNumeroDecimal b;
    // After assignment, changing a leaves b with its own digits.
    b = a;
    a.sumarEntero(1);
    EXPECT_EQ(a.toString(), "13,5");
    EXPECT_EQ(b.toString(), "12,5");
}

} // namespace
