/*
 * Tests CFecha against the civil calendar of std::chrono, used as an independent reference: a
 * day-by-day walk over seven centuries, long jumps both ways, what the setters accept, weekdays at
 * extreme values, the refusal of out-of-range dates read from files, and the layouts of the
 * three-int form and the 43-int block. The block holds 2 constants, 12 month lengths and two
 * 13-entry tables of days before each month, followed by year, month and day. Both forms are also
 * written as little-endian bytes to an in-memory file and read back.
 */
#include "core/fecha.h"

#include <chrono>
#include <climits>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "core/fichero.h"

namespace {

namespace ch = std::chrono;

// The civil calendar of the standard library, as an independent reference.
ch::sys_days civil(const CFecha& f) {
    // std::chrono wants month and day as unsigned, so the getters' ints are cast.
    return ch::sys_days{ch::year{f.getAnio()} / ch::month{static_cast<unsigned>(f.getMes())} /
                        ch::day{static_cast<unsigned>(f.getDia())}};
}

void esperarIgual(const CFecha& f, ch::sys_days d) {
    const ch::year_month_day ymd{d};
    // A failing ASSERT leaves only this helper; the caller's loop keeps running.
    ASSERT_EQ(f.getAnio(), static_cast<int>(ymd.year()));
    ASSERT_EQ(f.getMes(), static_cast<int>(static_cast<unsigned>(ymd.month())));
    ASSERT_EQ(f.getDia(), static_cast<int>(static_cast<unsigned>(ymd.day())));
}

TEST(CFecha, DefaultIsFirstOfJanuary1900) {
    const CFecha f;
    EXPECT_EQ(f.getDia(), 1);
    EXPECT_EQ(f.getMes(), 1);
    EXPECT_EQ(f.getAnio(), 1900);
    // Weekdays count from 0 for Sunday, like c_encoding below, so 1 is Monday.
    EXPECT_EQ(f.diaSemana(), 1); // a Monday
}

TEST(CFecha, WorkedExamples) {
    struct Caso {
        CFecha desde;
        int dias;
        CFecha hasta;
        int diaSemana;
    };
    // 2000 is a leap year because it divides by 400, while 1900 and 2100 are not, being centuries:
    // the day after 28 February 1900 is 1 March.
    const Caso casos[] = {
        {{28, 2, 2000}, 1, {29, 2, 2000}, 2},  {{28, 2, 1900}, 1, {1, 3, 1900}, 4},
        {{1, 1, 2001}, 0, {1, 1, 2001}, 1},    {{1, 2, 2000}, 0, {1, 2, 2000}, 2},
        {{1, 3, 2000}, 0, {1, 3, 2000}, 3},    {{31, 12, 1999}, 1, {1, 1, 2000}, 6},
        {{1, 1, 2000}, -1, {31, 12, 1999}, 5}, {{15, 10, 1582}, 0, {15, 10, 1582}, 5},
        {{1, 3, 2100}, -1, {28, 2, 2100}, 0},  {{10, 7, 2025}, 365, {10, 7, 2026}, 5},
    };
    for (const Caso& c : casos) {
        CFecha f = c.desde;
        f.sumarDias(c.dias);
        EXPECT_EQ(f, c.hasta) << c.desde.getDia() << "/" << c.desde.getMes() << "/" << c.desde.getAnio();
        EXPECT_EQ(f.diaSemana(), c.diaSemana);
        EXPECT_EQ(c.desde + c.dias, c.hasta);
        // diasEntre ignores direction: going back one day gives a distance of 1.
        EXPECT_EQ(c.desde.diasEntre(c.hasta), std::abs(c.dias));
    }
}

// Every date is compared with the reference, along with its weekday, its distance from the
// starting day, and strict ordering against the day before.
TEST(CFecha, EveryDayFrom1583To2299AgreesWithTheCivilCalendar) {
    CFecha f(1, 1, 1583);
    const ch::sys_days inicio = civil(f);
    const ch::sys_days fin = ch::sys_days{ch::year{2299} / ch::December / 31};
    CFecha anterior = f;
    for (ch::sys_days d = inicio; d <= fin; d += ch::days{1}) {
        esperarIgual(f, d);
        ASSERT_EQ(f.diaSemana(), static_cast<int>(ch::weekday{d}.c_encoding()));
        ASSERT_EQ(f.diasEntre(CFecha(1, 1, 1583)), (d - inicio).count());
        anterior = f;
        f.sumarDias(1);
        ASSERT_TRUE(anterior < f);
        ASSERT_FALSE(f < anterior);
    }
}

TEST(CFecha, LongMovesAgreeWithTheCivilCalendar) {
    // Jumps of every size, both ways, from dates across the range.
    const int saltos[] = {-250000, -36524, -1461, -366, -59, -1, 1, 29, 60, 365, 1461, 36525, 146097, 250000};
    for (int anio = 1600; anio <= 2000; anio += 37) {
        for (int mes = 1; mes <= 12; mes += 5) {
            // Day 28 exists in every month, so every origin is a valid date.
            const CFecha origen(28, mes, anio);
            for (const int n : saltos) {
                const CFecha f = origen + n;
                esperarIgual(f, civil(origen) + ch::days{n});
                ASSERT_EQ(origen.diasEntre(f), std::abs(n));
                ASSERT_EQ(f.diasEntre(origen), std::abs(n));
            }
            CFecha semanas = origen;
            // 52 weeks back is 364 days back.
            semanas.sumarSemanas(-52);
            esperarIgual(semanas, civil(origen) - ch::days{364});
        }
    }
}

TEST(CFecha, SettersRefuseWhatDoesNotFit) {
    struct Caso {
        int anio, mes, diaPedido;
        bool aceptado;
    };
    // A day is accepted only if it fits the month and year already set, which is why year and
    // month are set first.
    const Caso casos[] = {
        {2000, 2, 29, true}, {1900, 2, 29, false}, {2004, 2, 29, true},  {2100, 2, 29, false}, {2001, 2, 28, true},
        {2001, 4, 31, false}, {2001, 4, 30, true}, {2001, 12, 31, true}, {2001, 1, 32, false},
        // There is no lower bound.
        {2001, 5, 0, true}, {2001, 5, -3, true},
    };
    for (const Caso& c : casos) {
        CFecha f;
        f.setAnio(c.anio);
        f.setMes(c.mes);
        // Setting 15 first gives a known value to check that a refused day left in place.
        f.setDia(15);
        f.setDia(c.diaPedido);
        EXPECT_EQ(f.getDia(), c.aceptado ? c.diaPedido : 15) << c.diaPedido << "/" << c.mes << "/" << c.anio;
    }
    CFecha f(10, 6, 2001);
    // A month outside 1 to 12 is refused and the old month stays.
    for (const int mes : {0, 13, -1}) {
        f.setMes(mes);
        EXPECT_EQ(f.getMes(), 6);
    }
    // The year is not checked, so even a negative year is kept.
    f.setAnio(-44);
    EXPECT_EQ(f.getAnio(), -44);
}

TEST(CFecha, WeekdayNeedsAYearFrom1582) {
    EXPECT_EQ(CFecha(31, 12, 1581).diaSemana(), -1);
    EXPECT_EQ(CFecha(1, 1, 1582).diaSemana(), 5);
    // A day of 0 is the day before the first: still a weekday, not a failure.
    CFecha cero(1, 1, 2001);
    cero.setDia(0);
    // Day 0 of January 2001 is 31 December 2000, a Sunday.
    EXPECT_EQ(cero.diaSemana(), 0);
}

TEST(CFecha, WeekdayOfExtremeValuesStaysInRange) {
    // The setters let these in; the weekday must neither overflow nor leave 0..6.
    struct Caso {
        int dia, mes, anio;
    };
    const Caso casos[] = {
        {1, 1, 2000000000}, {31, 12, INT_MAX}, {INT_MIN, 1, 2006}, {INT_MIN, 12, INT_MAX}, {31, 1, INT_MAX - 1},
    };
    for (const Caso& c : casos) {
        CFecha f;
        f.setAnio(c.anio);
        f.setMes(c.mes);
        f.setDia(c.dia);
        EXPECT_EQ(f.getDia(), c.dia);
        const int d = f.diaSemana();
        EXPECT_TRUE(d >= 0 && d <= 6) << c.dia << "/" << c.mes << "/" << c.anio << " gave " << d;
    }
    // 1 January of a year 400 years on falls on the same weekday.
    EXPECT_EQ(CFecha(1, 1, 2000000000).diaSemana(), CFecha(1, 1, 2000000000 - 400).diaSemana());
}

TEST(CFecha, DatesFromFilesOutsideTheUsableRangeAreRefused) {
    struct Caso {
        std::int32_t dia, mes, anio;
        bool tomada;
    };
    // Only years 1582 to 9999, months 1 to 12 and days from 1 up to the month's length are taken
    // from files.
    const Caso casos[] = {
        {1, 1, 1582, true},          {31, 12, 9999, true},    {15, 6, 2004, true},
        {31, 12, 1581, false},       {1, 1, 10000, false},    {1, 1, 2000000000, false},
        {1, 1, INT_MIN, false},      {0, 1, 2006, false},     {INT_MIN, 1, 2006, false},
        {-1, 3, 2006, false},        {1, 256, 2000000000, false},
    };
    for (const Caso& c : casos) {
        const std::int32_t tres[CFecha::kEnterosTres] = {c.dia, c.mes, c.anio};
        const CFecha antes(3, 3, 2003);
        CFecha f = antes;
        EXPECT_EQ(f.desdeEnteros(tres), c.tomada) << c.dia << "/" << c.mes << "/" << c.anio;
        if (c.tomada) {
            EXPECT_EQ(f, CFecha(c.dia, c.mes, c.anio));
        } else {
            EXPECT_EQ(f, antes) << "a refused date leaves the old one";
        }
        // The raw block takes the same decision.
        std::int32_t bloque[CFecha::kEnterosBloque];
        CFecha().aBloque(bloque);
        bloque[40] = c.anio;
        bloque[41] = c.mes;
        bloque[42] = c.dia;
        CFecha g = antes;
        EXPECT_EQ(g.desdeBloque(bloque), c.tomada);
        // Whether or not the date was taken, the date that remains must still give a weekday from
        // 0 to 6.
        EXPECT_TRUE(g.diaSemana() >= 0 && g.diaSemana() <= 6);
    }
}

TEST(CFecha, Comparisons) {
    struct Caso {
        CFecha a, b;
        bool menor, igual;
    };
    // Dates compare by year first, so 30/12/2001 is not before 1/1/2000 despite its larger day and
    // month.
    const Caso casos[] = {
        {{1, 1, 2000}, {1, 1, 2000}, false, true},  {{31, 12, 1999}, {1, 1, 2000}, true, false},
        {{1, 2, 2000}, {31, 1, 2000}, false, false}, {{1, 3, 2000}, {2, 3, 2000}, true, false},
        {{30, 12, 2001}, {1, 1, 2000}, false, false},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(c.a < c.b, c.menor);
        EXPECT_EQ(c.a <= c.b, c.menor || c.igual);
        EXPECT_EQ(c.a == c.b, c.igual);
        EXPECT_EQ(c.a != c.b, !c.igual);
    }
    EXPECT_EQ(CFecha(3, 3, 2003).diasEntre(CFecha(3, 3, 2003)), 0);
}

TEST(CFecha, ThreeIntFormAndRawBlock) {
    const CFecha f(29, 2, 2004);
    std::int32_t tres[CFecha::kEnterosTres];
    f.aEnteros(tres);
    EXPECT_EQ(tres[0], 29);
    EXPECT_EQ(tres[1], 2);
    EXPECT_EQ(tres[2], 2004);
    CFecha g;
    EXPECT_TRUE(g.desdeEnteros(tres));
    EXPECT_EQ(g, f);
    // February 2004 has 29 days, so the 30th is refused.
    const std::int32_t malo[] = {30, 2, 2004};
    EXPECT_FALSE(g.desdeEnteros(malo));

    std::int32_t bloque[CFecha::kEnterosBloque];
    f.aBloque(bloque);
    const std::int32_t esperado[CFecha::kEnterosBloque] = {
        1721423, 2299169,                                                 // constants
        31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31,                   // month lengths
        0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365,       // days before each month
        0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366,       // the same in a leap year
        2004, 2, 29};
    for (int i = 0; i < CFecha::kEnterosBloque; ++i) EXPECT_EQ(bloque[i], esperado[i]) << i;
    CFecha h;
    EXPECT_TRUE(h.desdeBloque(bloque));
    EXPECT_EQ(h, f);

    // A damaged table is reported; the date is still taken and the arithmetic keeps its own tables.
    bloque[3] = 99;
    CFecha k;
    EXPECT_FALSE(k.desdeBloque(bloque));
    EXPECT_EQ(k, f);
    EXPECT_EQ(k + 1, CFecha(1, 3, 2004));
    bloque[3] = 28;
    // With the table repaired, an invalid month at index 41 still makes the block fail.
    bloque[41] = 13;
    EXPECT_FALSE(CFecha().desdeBloque(bloque));
}

// A file in memory.
class FicheroMemoria : public CFichero {
public:
    // Unlike the shared CFicheroMemoria, reads are all or nothing, writes always append and
    // seeking always fails.
    std::vector<unsigned char> datos;
    std::size_t posicion = 0;
    void cerrar() override {}
    unsigned leer(void* buffer, unsigned n) override {
        // A read that would pass the end returns 0 and moves nothing, so a short file shows up as
        // a failed read.
        if (buffer == nullptr || posicion + n > datos.size()) return 0;
        std::memcpy(buffer, datos.data() + posicion, n);
        posicion += n;
        return n;
    }
    unsigned escribir(const void* buffer, unsigned n) override {
        const auto* p = static_cast<const unsigned char*>(buffer);
        datos.insert(datos.end(), p, p + n);
        return n;
    }
    bool posicionar(int, long) override { return false; }
    unsigned getPosicion() override { return static_cast<unsigned>(posicion); }
    bool fin() override { return posicion >= datos.size(); }
};

TEST(CFecha, FileFormsAreLittleEndianInts) {
    FicheroMemoria fichero;
    const CFecha f(7, 11, 2026);
    ASSERT_TRUE(f.escribirEnteros(fichero));
    ASSERT_TRUE(f.escribirBloque(fichero));
    // The three-int form takes 3 × 4 = 12 bytes and the block 43 × 4 = 172 bytes.
    ASSERT_EQ(fichero.datos.size(), 12u + 172u);
    // 2026 is 0x07EA, written low byte first.
    const unsigned char inicio[12] = {7, 0, 0, 0, 11, 0, 0, 0, 0xEA, 0x07, 0, 0};
    EXPECT_EQ(std::memcmp(fichero.datos.data(), inicio, 12), 0);
    const unsigned char primeraConstante[4] = {0x4F, 0x44, 0x1A, 0x00}; // 1721423
    EXPECT_EQ(std::memcmp(fichero.datos.data() + 12, primeraConstante, 4), 0);

    CFecha a, b;
    // Reads start at position 0 and move forward, so the two forms come back in the order they
    // were written.
    EXPECT_TRUE(a.leerEnteros(fichero));
    EXPECT_TRUE(b.leerBloque(fichero));
    EXPECT_EQ(a, f);
    EXPECT_EQ(b, f);

    // A short file is a failure, not a crash.
    FicheroMemoria corto;
    // The 12 bytes of the three-int form read in full, but only 88 of the block's 172 bytes
    // remain, so the block read fails.
    corto.datos.assign(fichero.datos.begin(), fichero.datos.begin() + 100);
    CFecha c;
    EXPECT_TRUE(c.leerEnteros(corto));
    EXPECT_FALSE(c.leerBloque(corto));
}

} // namespace
