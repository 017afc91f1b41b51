/*
 * Tests for the database generator. A helper builds a database from a seed in a fresh game base,
 * packs it into file bytes and can hand back the generator's summary. The tests check that one
 * seed always gives the same bytes, that each seed's bytes read back to the counts the summary
 * reports and pass the default-base checks, that the history text lists grand tours in the list's
 * column order, and that contract salaries follow their rule. A table of name parts pins how parts
 * join.
 */
#include "tools/generador_bd.h"

#include "season/fichero_base_datos.h"

#include "base_datos_defecto_prueba.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Each call fills a new CBaseDatosJuego, so two calls with one seed share no state. The summary is
// copied out only when a pointer is given. A failure to compose is recorded with EXPECT_TRUE
// rather than stopping the test, and the bytes, whatever componerFicheroBD left in them, are still
// returned for the caller to compare.
std::vector<unsigned char> generar(std::int32_t semilla, ResumenBD* resumen = nullptr)
{
    CBaseDatosJuego bd;
    const ResumenBD r = generarBaseDatos(bd, semilla, kAnioTemporadaBDDefecto);
    if (resumen)
        *resumen = r;
    std::vector<unsigned char> bytes;
    std::string error;
    EXPECT_TRUE(componerFicheroBD(bd, bytes, error)) << error;
    return bytes;
}

// Names the generator once made from its parts ("E. Urquiznte", "Y. Beauin", "Puebla de Rrubia") and joins that
// must stay as they are.
TEST(GeneradorBD, NamePartsJoinAsASpeakerWould)
{
    // Each case gives two parts and their exact join. A doubled consonant at the start of the end
    // part is kept after "Villa" ("Villarrubia") but cut to one and capitalised after "Puebla de "
    // ("Puebla de Rubia"), so the result depends on the first part as well as the second.
    const struct {
        const char *inicio, *final, *unidos;
    } casos[] = {
        {"Urquiz", "nte", "Urquizente"},
        {"Olaz", "nte", "Olazente"},
        {"Urquiz", "lles", "Urquizelles"},
        {"Beau", "in", "Beaurin"},
        {"Dela", "eau", "Delareau"},
        {"Puebla de ", "rrubia", "Puebla de Rubia"},
        {"Saint-", "brun", "Saint-Brun"},
        {"Villa", "rrubia", "Villarrubia"},
        {"Mendi", "nte", "Mendinte"},
        {"Stan", "croft", "Stancroft"},
        {"Brenn", "mann", "Brennmann"},
        {"Mc", "Carran", "McCarran"},
        {"Van ", "acker", "Van Acker"},
        {"Øster", "by", "Østerby"},
        {"Olaz", "ñeda", "Olazñeda"},
    };
    // Both parts are printed on failure, so the failing row can be found in the table.
    for (const auto& c : casos)
        EXPECT_EQ(unirPartesNombre(c.inicio, c.final), c.unidos) << c.inicio << " + " << c.final;
}

TEST(GeneradorBD, UnaSemillaDaSiempreLosMismosBytes)
{
    // Equal bytes from two separate runs show that nothing but the seed decides the output.
    EXPECT_EQ(generar(kSemillaBDDefecto), generar(kSemillaBDDefecto));
    // The neighbouring seed must change the bytes, which shows the seed is actually used.
    EXPECT_NE(generar(kSemillaBDDefecto), generar(kSemillaBDDefecto + 1));
}

TEST(GeneradorBD, CadaSemillaDaUnaBaseQueCumpleSusPromesas)
{
    EXPECT_EQ(kAnioTemporadaBDDefecto, kAnioCarreraDefecto);
    // Small seeds, the default one and one near the top of the int32 range, so a large seed is
    // exercised too.
    for (std::int32_t semilla : {1, 2, 3, 99, kSemillaBDDefecto, 2000000000}) {
        ResumenBD resumen;
        const std::vector<unsigned char> bytes = generar(semilla, &resumen);
        CFicheroBaseDatos raiz;
        // The bytes are read back through the game's own file reader, so the counts below are of
        // what a reader sees, not of the generator's in-memory base.
        ASSERT_TRUE(raiz.leerBytes(bytes.data(), bytes.size())) << raiz.getError();
        const CBaseDatosJuego& bd = *raiz.getBaseDatos();
        EXPECT_EQ(bd.numPaises(), resumen.paises) << semilla;
        EXPECT_EQ(bd.numDirectores(), resumen.directores) << semilla;
        EXPECT_EQ(bd.numCorredores(), resumen.corredores) << semilla;
        EXPECT_EQ(bd.numEquipos(), resumen.equipos) << semilla;
        // Each problem the default-base checks report becomes a failure of its own, tagged with
        // the seed.
        for (const std::string& problema : problemasBaseDefecto(bd, kAnioTemporadaBDDefecto))
            ADD_FAILURE() << "seed " << semilla << ": " << problema;
    }
}

// The history list shows a season's grand tours under "Grand tour 1", "2" and "3" in its columns 3, 4 and 5, which
// hold resultado1, resultado3 and resultado2: the story of the season names them in that order.
TEST(GeneradorBD, LaHistoriaGuardaLasGrandesVueltasEnElOrdenDeLaLista)
{
    // Formats a result as the story text does: 0 is "did not ride", -1 is "abandoned", and any
    // other value is an English ordinal in which 11 to 13 of each hundred take "th". For example,
    // 12 gives "12th", 22 gives "22nd" and 113 gives "113th".
    const auto puesto = [](int r) -> std::string {
        if (r == 0)
            return "did not ride";
        if (r == -1)
            return "abandoned";
        const char* sufijo = r % 100 >= 11 && r % 100 <= 13 ? "th"
                             : r % 10 == 1                  ? "st"
                             : r % 10 == 2                  ? "nd"
                             : r % 10 == 3                  ? "rd"
                                                            : "th";
        return std::to_string(r) + sufijo;
    };
    CBaseDatosJuego bd;
    generarBaseDatos(bd, kSemillaBDDefecto, kAnioTemporadaBDDefecto);
    int temporadas = 0, distintas = 0;
    for (int i = 0; i < bd.numCorredores(); ++i) {
        const CCorredorBD& c = *bd.corredorEn(i);
        for (int h = 0; h < c.numTrayectorias(); ++h) {
            const CTrayectoriaBD& t = *c.trayectoriaEn(h);
            const std::string lista =
                "Grand tours: " + puesto(t.resultado1) + ", " + puesto(t.resultado3) + ", " + puesto(t.resultado2) + ".";
            EXPECT_NE(t.texto2.find(lista), std::string::npos) << "rider " << c.getId() << ", " << t.anio << ": "
                                                               << t.texto2 << " / the list shows " << lista;
            ++temporadas;
            // Only seasons where resultado2 and resultado3 differ can tell the expected order from
            // a swapped one, so they are counted apart.
            distintas += t.resultado2 != t.resultado3;
        }
    }
    // Enough seasons whose second and third grand tours differ for the order to show.
    EXPECT_GT(temporadas, 100);
    EXPECT_GT(distintas, 50);
}

TEST(GeneradorBD, ElSalarioSigueLaReglaDelContrato)
{
    CCorredorBD c;
    // Eight ratings of 70: a mean of 70, so the factor to the 7th power.
    for (auto poner : {&CCorredorBD::setCombatividad, &CCorredorBD::setRegularidad, &CCorredorBD::setExperiencia,
             &CCorredorBD::setCrono, &CCorredorBD::setDescenso, &CCorredorBD::setSprint, &CCorredorBD::setLlano,
             &CCorredorBD::setSubida})
        (c.*poner)(70);
    // The budget picks the factor (1000000 gives 1.8, 450000 gives 1.3, 99999 gives 1.2). The
    // salary is the whole part of the factor's seventh power in thousands: 61.2 gives 61000 and
    // 3.58 gives 3000.
    EXPECT_EQ(salarioContrato(c, 1000000), 61000);  // 1.8^7 = 61.2
    EXPECT_EQ(salarioContrato(c, 450000), 6000);    // 1.3^7 = 6.27
    EXPECT_EQ(salarioContrato(c, 99999), 3000);     // 1.2^7 = 3.58
    const CCorredorBD* dos[] = {&c, &c};
    // For two riders on 61000, the third is rounded down first (20333), so the cost is 12 × 2 ×
    // 20333 = 487992.
    EXPECT_EQ(costeSueldosTemporada(dos, 2, 1000000), 12 * 2 * (61000 / 3));
}

} // namespace
