// The default season's first stage race raced by the race AI: the nights must give back enough of what a stage
// costs for the field to reach the last stage's finish. Before the hotels gave back most of a stage, the field was
// at the energy floor by the third day, abandoned, and the fifth stage had no finisher.
#include <cstdlib>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "ejecucion_herramienta.h"

#include "tools/runner/principal_temporada.h"

TEST(TemporadaIA, LaPrimeraVueltaTieneLlegadosEnCadaEtapaYUnaGeneral)
{
    // Twelve days reach the end of the five-stage race of mid-February.
    const TEjecucion r = ejecutarHerramienta(ejecutarTemporada, {"--seed", "1", "--resolver", "ai", "--days", "12"});
    ASSERT_EQ(r.codigo, 0) << r.errores;
    std::istringstream lineas(r.salida);
    int etapas = 0, salieron = 0, llegaronUltima = 0;
    bool general = false;
    for (std::string l; std::getline(lineas, l);) {
        if (l.rfind("RACE ", 0) == 0)
            general = l.find(" 1. ") != std::string::npos && l.find(" 3. ") != std::string::npos;
        if (l.rfind("STAGE ", 0) != 0)
            continue;
        ++etapas;
        const size_t f = l.find(" FINISHED ");
        ASSERT_NE(f, std::string::npos) << l;
        const int llegados = std::atoi(l.c_str() + f + 10);
        EXPECT_GT(llegados, 0) << l;
        if (etapas == 1)
            salieron = std::atoi(l.c_str() + l.find('/', f) + 1);
        llegaronUltima = llegados;
    }
    ASSERT_EQ(etapas, 5) << r.salida;
    EXPECT_TRUE(general) << r.salida;
    // A week-long race loses a few riders, not most of its field.
    EXPECT_GE(llegaronUltima * 4, salieron * 3) << r.salida;
}
