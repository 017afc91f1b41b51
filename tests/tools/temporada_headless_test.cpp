// The headless season on the default data: one seed gives one season, a career saved mid-season and loaded again
// continues as the run that went on, and bad arguments are refused.
#include <cstdlib>
#include <sstream>

#include <gtest/gtest.h>

#include "ejecucion_herramienta.h"

#include "carpeta_temporal.h"
#include "tools/runner/principal_temporada.h"

namespace {
TEjecucion ejecutarHeadless(const std::vector<std::string>& args)
{
    return ejecutarHerramienta(ejecutarTemporada, args);
}

} // namespace

TEST(TemporadaHeadless, UnaSemillaUnaTemporadaYUnaPartidaGuardadaSigueIgual)
{
    const TEjecucion entera = ejecutarHeadless({"--seed", "5"});
    ASSERT_EQ(entera.codigo, 0) << entera.errores;
    EXPECT_EQ(entera.salida, ejecutarHeadless({"--seed", "5"}).salida);
    EXPECT_NE(entera.salida, ejecutarHeadless({"--seed", "6"}).salida);
    EXPECT_NE(entera.salida.find("\nSTAGE "), std::string::npos);
    EXPECT_NE(entera.salida.find("\nRACE "), std::string::npos);
    EXPECT_NE(entera.salida.find("\nEND 2026-01-0"), std::string::npos) << entera.salida.substr(entera.salida.size() - 200);
    // The player's team is entered in its programme's races, and every stage line carries its figures.
    const size_t inscritas = entera.salida.find("\nENTERED ");
    ASSERT_NE(inscritas, std::string::npos);
    EXPECT_GT(std::atoi(entera.salida.c_str() + inscritas + 9), 0);
    std::istringstream lineas(entera.salida);
    int etapas = 0, llanasSinSubidas = 0, montanasConSubidas = 0;
    for (std::string l; std::getline(lineas, l);) {
        if (l.rfind("STAGE ", 0) != 0)
            continue;
        ++etapas;
        size_t desde = 0;
        for (const char* campo : {" WINNER ", " TIME ", " KMH ", " ROLE ", " TENTH +", " FINISHED ", " ENERGY ", " MIN ", " KIND ", " CLIMBS "}) {
            desde = l.find(campo, desde);
            ASSERT_NE(desde, std::string::npos) << campo << " in " << l;
        }
        // A stage's climbs: the hardest one named whenever there is one.
        const int subidas = std::atoi(l.c_str() + desde + 8);
        EXPECT_EQ(subidas > 0, l.find(" HARDEST ", desde) != std::string::npos) << l;
        llanasSinSubidas += l.find(" KIND flat CLIMBS 0") != std::string::npos ? 1 : 0;
        montanasConSubidas += l.find(" KIND mountain") != std::string::npos && subidas > 0 ? 1 : 0;
    }
    EXPECT_GT(etapas, 100);
    EXPECT_GT(llanasSinSubidas, 0);
    EXPECT_GT(montanasConSubidas, 0);

    CarpetaTemporal carpeta;
    const std::string partida = carpeta / "mitad.sav";
    const TEjecucion primera = ejecutarHeadless({"--seed", "5", "--days", "60", "--save", partida});
    ASSERT_EQ(primera.codigo, 0) << primera.errores;
    const size_t parada = primera.salida.find("\nSTOP ");
    ASSERT_NE(parada, std::string::npos) << primera.salida;
    const TEjecucion segunda = ejecutarHeadless({"--seed", "5", "--load", partida});
    ASSERT_EQ(segunda.codigo, 0) << segunda.errores;
    // The first run's report up to its stop, then the second's after its start line, is the whole season's.
    const std::string seguida = primera.salida.substr(0, parada + 1) + segunda.salida.substr(segunda.salida.find('\n') + 1);
    EXPECT_EQ(seguida, entera.salida);
}

// The default economy: a player keeping his team's usual programme with the trips the career books (charter plane,
// best hotel) keeps his team through the season, and no computer team ends a month below zero.
TEST(TemporadaHeadless, LaEconomiaPorDefectoAguantaLaTemporada)
{
    const TEjecucion r = ejecutarHeadless({"--seed", "3", "--trip", "default"});
    ASSERT_EQ(r.codigo, 0) << r.errores;
    EXPECT_NE(r.salida.find("\nEND 2026-01-0"), std::string::npos) << r.salida.substr(r.salida.size() - 200);
    std::istringstream lineas(r.salida);
    int meses = 0;
    for (std::string l; std::getline(lineas, l);) {
        if (l.rfind("MONTH ", 0) != 0)
            continue;
        ++meses;
        EXPECT_NE(l.find(" OTHERS IN DEBT 0 LOWEST "), std::string::npos) << l;
        const std::size_t dinero = l.find(" MONEY ");
        ASSERT_NE(dinero, std::string::npos) << l;
        EXPECT_GT(std::atoll(l.c_str() + dinero + 7), 0) << l;
    }
    EXPECT_GE(meses, 12);
}

TEST(TemporadaHeadless, ArgumentosErroneos)
{
    CarpetaTemporal carpeta;
    carpeta.escribir("basura.sav", "no es una partida");
    struct Caso {
        std::vector<std::string> args;
        int codigo;
        std::string error;
    };
    const Caso casos[] = {
        {{"--resolver", "dice"}, 1, "--resolver takes simulator, ai or driver, not \"dice\"\n"},
        {{"--factor", "1024"}, 1, "--factor takes a whole number from 1 to 512, not \"1024\"\n"},
        {{"--trip", "first-class"}, 1, "--trip takes thrifty, default or careless, not \"first-class\"\n"},
        {{"--seed", "0"}, 1, "--seed takes a whole number from 1 to 1000000000, not \"0\"\n"},
        {{"--bogus"}, 1, "unknown option \"--bogus\" (--help lists them)\n"},
        {{"--team", "999999", "--days", "1"}, 1, "--team 999999: no team of the database has that id\n"},
        {{"--load", carpeta / "basura.sav"}, 2,
            "cannot load " + carpeta / "basura.sav" + ": it is not a saved career of this season\n"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.error);
        const TEjecucion r = ejecutarHeadless(c.args);
        EXPECT_EQ(r.codigo, c.codigo);
        EXPECT_EQ(r.errores, c.error);
    }
    EXPECT_NE(ejecutarHeadless({"--help"}).salida.find("--resolver R"), std::string::npos);
}
