#include "tools/generador_bd.h"

#include "season/fichero_base_datos.h"

#include "base_datos_defecto_prueba.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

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
    for (const auto& c : casos)
        EXPECT_EQ(unirPartesNombre(c.inicio, c.final), c.unidos) << c.inicio << " + " << c.final;
}

TEST(GeneradorBD, UnaSemillaDaSiempreLosMismosBytes)
{
    EXPECT_EQ(generar(kSemillaBDDefecto), generar(kSemillaBDDefecto));
    EXPECT_NE(generar(kSemillaBDDefecto), generar(kSemillaBDDefecto + 1));
}

TEST(GeneradorBD, CadaSemillaDaUnaBaseQueCumpleSusPromesas)
{
    EXPECT_EQ(kAnioTemporadaBDDefecto, kAnioCarreraDefecto);
    for (std::int32_t semilla : {1, 2, 3, 99, kSemillaBDDefecto, 2000000000}) {
        ResumenBD resumen;
        const std::vector<unsigned char> bytes = generar(semilla, &resumen);
        CFicheroBaseDatos raiz;
        ASSERT_TRUE(raiz.leerBytes(bytes.data(), bytes.size())) << raiz.getError();
        const CBaseDatosJuego& bd = *raiz.getBaseDatos();
        EXPECT_EQ(bd.numPaises(), resumen.paises) << semilla;
        EXPECT_EQ(bd.numDirectores(), resumen.directores) << semilla;
        EXPECT_EQ(bd.numCorredores(), resumen.corredores) << semilla;
        EXPECT_EQ(bd.numEquipos(), resumen.equipos) << semilla;
        for (const std::string& problema : problemasBaseDefecto(bd, kAnioTemporadaBDDefecto))
            ADD_FAILURE() << "seed " << semilla << ": " << problema;
    }
}

TEST(GeneradorBD, ElSalarioSigueLaReglaDelContrato)
{
    CCorredorBD c;
    // Eight ratings of 70: a mean of 70, so the factor to the 7th power.
    for (auto poner : {&CCorredorBD::setCombatividad, &CCorredorBD::setRegularidad, &CCorredorBD::setExperiencia,
             &CCorredorBD::setCrono, &CCorredorBD::setDescenso, &CCorredorBD::setSprint, &CCorredorBD::setLlano,
             &CCorredorBD::setSubida})
        (c.*poner)(70);
    EXPECT_EQ(salarioContrato(c, 1000000), 61000);  // 1.8^7 = 61.2
    EXPECT_EQ(salarioContrato(c, 450000), 6000);    // 1.3^7 = 6.27
    EXPECT_EQ(salarioContrato(c, 99999), 3000);     // 1.2^7 = 3.58
    const CCorredorBD* dos[] = {&c, &c};
    EXPECT_EQ(costeSueldosTemporada(dos, 2, 1000000), 12 * 2 * (61000 / 3));
}

} // namespace
