// Money and distance texts through the units file.
#include "season/localizacion.h"

#include "core/fecha.h"
#include "core/informe_error.h"
#include "core/sistema_ficheros.h"

#include "carpeta_temporal.h"
#include "script_texto.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Each helper below formats into a 64-byte buffer and records a test failure if the call returns
// false. It then hands back what the buffer holds as a std::string.
std::string dinero(const CLocalizacion& l, int importe, bool conUnidad)
{
    char texto[64];
    EXPECT_TRUE(l.dineroATexto(importe, texto, sizeof texto, conUnidad));
    return texto;
}

std::string distancia(const CLocalizacion& l, int metros, bool conUnidad)
{
    char texto[64];
    EXPECT_TRUE(l.distanciaATexto(metros, texto, sizeof texto, conUnidad));
    return texto;
}

// The decimal is parsed from text first, so cases can give values with a comma and any number of
// digits after it.
std::string importe(const CLocalizacion& l, const char* decimal, bool conUnidad)
{
    CNumeroDecimal d;
    d.asignarTexto(decimal);
    char texto[64];
    EXPECT_TRUE(l.importeATexto(d, texto, sizeof texto, conUnidad));
    return texto;
}

std::string abreviado(const CLocalizacion& l, int importe)
{
    char texto[64];
    EXPECT_TRUE(l.dineroAbreviadoATexto(importe, texto, sizeof texto));
    return texto;
}

// With no file read, money is the amount times 1000, grouped in threes with dots, so 1234 becomes
// 1.234.000. When asked, the unit "ptas" follows after a space.
TEST(Localizacion, TextosConLosValoresPorDefecto)
{
    const CLocalizacion l;
    const struct {
        int importe;
        bool conUnidad;
        const char* texto;
    } casos[] = {
        {1234, true, "1.234.000 ptas"}, {-5, false, "-5.000"}, {0, false, "0"}, {0, true, "0 ptas"},
        {1, false, "1.000"}, {999999, false, "999.999.000"},
        {-2147483647 - 1, false, "-2.147.483.648.000"}, {2147483647, true, "2.147.483.647.000 ptas"},
    };
    // The two int extremes show the thousandfold text is built without overflow: -2147483648
    // prints as -2.147.483.648.000.
    for (const auto& c : casos)
        EXPECT_EQ(dinero(l, c.importe, c.conUnidad), c.texto) << c.importe;

    // Distance is metres over 1000, truncated toward zero: 12999 gives 12, -1500 gives -1 and 999
    // gives 0. The "km" is joined with no space.
    EXPECT_EQ(distancia(l, 12345, true), "12km");
    EXPECT_EQ(distancia(l, 12999, false), "12");
    EXPECT_EQ(distancia(l, 999, true), "0km");
    EXPECT_EQ(distancia(l, -1500, false), "-1");
    // The abbreviated form keeps the amount as it is, with no grouping, and a negative amount
    // reads 0.
    EXPECT_EQ(abreviado(l, 1234567), "1234567");
    EXPECT_EQ(abreviado(l, -3), "0");
    EXPECT_EQ(l.getIncremento(), 1000000);
    // No inverse factor until the file gives one.
    CNumeroDecimal d;
    d.asignarTexto("1234");
    EXPECT_EQ(l.importeAEntero(d), 0);
}

// Only digits before the comma get dots: 1000,125 becomes 1.000,125, while 0,25 and 123 have
// nothing to group.
TEST(Localizacion, ImporteConComaSoloAgrupaLaParteEntera)
{
    const CLocalizacion l;
    const struct {
        const char* decimal;
        bool conUnidad;
        const char* texto;
    } casos[] = {{"1234567", false, "1.234.567"}, {"12345,5", true, "12.345,5 ptas"}, {"0,25", false, "0,25"},
                 {"123", false, "123"}, {"1000,125", false, "1.000,125"}};
    for (const auto& c : casos)
        EXPECT_EQ(importe(l, c.decimal, c.conUnidad), c.texto) << c.decimal;
}

TEST(Localizacion, TextoCortadoAlTamano)
{
    const CLocalizacion l;
    // Six bytes hold five characters plus the terminator, so "1.234.000 ptas" is cut to its first
    // five, "1.234", and the call returns false.
    char texto[6] = "xxxxx";
    EXPECT_FALSE(l.dineroATexto(1234, texto, sizeof texto, true));
    EXPECT_STREQ(texto, "1.234");
    // A size of 1 leaves only the terminator, and a null buffer is refused outright.
    EXPECT_FALSE(l.distanciaATexto(12345, texto, 1, true));
    EXPECT_STREQ(texto, "");
    EXPECT_FALSE(l.dineroATexto(1, nullptr, 10, false));
    char fecha[16];
    // The date is written as day/month/year with no leading zeros, through a static method that
    // needs no instance.
    ASSERT_TRUE(CLocalizacion::fechaATexto(CFecha(7, 3, 2002), fecha, sizeof fecha));
    EXPECT_STREQ(fecha, "7/3/2002");
}

// Worked through the next test: money 1000000 × 0,006 = 6000, shown as "6.000 eur" with a space
// added. -1234567 × 0,006 = -7407.4 prints -7.407, and the abbreviated 1234567 × 0,001 gives 1234.
// Distance 100000 × 0.000621 = 62.1 gives 62, with " mi" joined as written, and the inverse 6000 ×
// 166,386 = 998316.
const char* const kEuros = R"(
.DINERO [
    .FACTOR_CONVERSION "0,006"
    .FACTOR_CONVERSION_ABREVIADO "0,001"
    .CONVERSION_INVERSA "166,386"
    .INCREMENTO 5000
    .CADENA "eur"
]
.DISTANCIA [ .FACTOR_CONVERSION 0.000621 .CADENA " mi" ]
)";

TEST(Localizacion, UnidadesDelFichero)
{
    CLocalizacion l;
    l.leer(scriptDeTexto(kEuros));
    EXPECT_EQ(dinero(l, 1000000, true), "6.000 eur");
    EXPECT_EQ(dinero(l, -1234567, false), "-7.407");
    EXPECT_EQ(abreviado(l, 1234567), "1234");
    EXPECT_EQ(distancia(l, 100000, true), "62 mi");
    EXPECT_EQ(l.getIncremento(), 5000);
    CNumeroDecimal euros;
    euros.asignarTexto("6000");
    EXPECT_EQ(l.importeAEntero(euros), 998316);

    // Every key is taken from the file: one it lacks gives the script's empty value.
    CLocalizacion parcial;
    // With only the unit given, the money and distance factors read as zero, so amounts print 0,
    // the distance shows no unit text and the increment is 0.
    parcial.leer(scriptDeTexto(".DINERO [ .CADENA \"eur\" ]"));
    EXPECT_EQ(dinero(parcial, 1234, true), "0 eur");
    EXPECT_EQ(distancia(parcial, 12345, true), "0");
    EXPECT_EQ(parcial.getIncremento(), 0);
}

TEST(Localizacion, FactorDeDistanciaDesmesurado)
{
    CLocalizacion l;
    // Products far beyond int saturate: 5 × 1e30 gives INT_MAX and -5 × 1e30 gives INT_MIN.
    l.leer(scriptDeTexto(".DISTANCIA [ .FACTOR_CONVERSION 1e30 .CADENA km ]"));
    EXPECT_EQ(distancia(l, 5, true), "2147483647km");
    EXPECT_EQ(distancia(l, -5, true), "-2147483648km");
}

class LocalizacionGlobal : public ::testing::Test {
protected:
    // Each test starts with no global localization and no open files. The temporary folder's
    // scripts/ directory is mounted as the scripts/ root, so CLocalizacion::kRuta resolves inside
    // it.
    void SetUp() override
    {
        liberarLocalizacion();
        CSistemaFicheros::cerrarTodo();
        ASSERT_TRUE(CSistemaFicheros::activar());
        ASSERT_TRUE(CSistemaFicheros::agregarRaiz((tmp / "scripts/").c_str(), "scripts/"));
    }
    void TearDown() override
    {
        // Releasing here keeps a loaded instance from reaching the next test, since a later load
        // does not replace one.
        liberarLocalizacion();
        CSistemaFicheros::cerrarTodo();
    }

    CarpetaTemporal tmp;
};

TEST_F(LocalizacionGlobal, CargaUnaSolaVez)
{
    EXPECT_EQ(getLocalizacion(), nullptr);
    tmp.escribir("scripts/competicion/localizacion.dat", kEuros);
    ASSERT_TRUE(cargarLocalizacion(CLocalizacion::kRuta));
    ASSERT_NE(getLocalizacion(), nullptr);
    EXPECT_STREQ(getLocalizacion()->getUnidadDinero(), "eur");

    // A second load leaves the loaded values alone.
    tmp.escribir("scripts/competicion/otra.dat", ".DINERO [ .CADENA \"ptas\" ]");
    // While an instance exists, a second load returns false and the first file's unit stays.
    EXPECT_FALSE(cargarLocalizacion("scripts/competicion/otra.dat"));
    EXPECT_STREQ(getLocalizacion()->getUnidadDinero(), "eur");
    liberarLocalizacion();
    EXPECT_EQ(getLocalizacion(), nullptr);
}

TEST_F(LocalizacionGlobal, FicheroAusenteOMalFormadoDejaLosValoresPorDefecto)
{
    CRegistroErrores errores;
    // A missing file still creates the global instance with the default values, even though the
    // call returns false.
    EXPECT_FALSE(cargarLocalizacion(CLocalizacion::kRuta));
    ASSERT_NE(getLocalizacion(), nullptr);
    EXPECT_EQ(dinero(*getLocalizacion(), 1234, true), "1.234.000 ptas");
    liberarLocalizacion();

    // The unclosed bracket makes the script malformed; the registry opened above catches the error
    // and the defaults stay.
    tmp.escribir("scripts/competicion/localizacion.dat", ".DINERO [ .CADENA \"eur\" ");
    EXPECT_FALSE(cargarLocalizacion(CLocalizacion::kRuta));
    EXPECT_EQ(dinero(*getLocalizacion(), 1234, true), "1.234.000 ptas");
    EXPECT_TRUE(errores.contiene("SCRIPT MAL FORMADO"));
}

} // namespace
