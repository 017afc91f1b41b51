// The default season's stage races raced by the race AI on their 3D courses. The first: the nights must give back
// enough of what a stage costs for the field to reach the last stage's finish (before the hotels gave back most of a
// stage, the field was at the energy floor by the third day, abandoned, and the fifth stage had no finisher). A grand
// tour: the marks of real grand tours on finishers and the overall gaps.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <unistd.h>

#include <gtest/gtest.h>

#include "ejecucion_herramienta.h"

#include "tools/runner/principal_temporada.h"

namespace {
// A headless season's commentary check, stage by stage: messages read, none the race contradicts, none unread.
void esperarComentarioFiel(const std::string& salida, int etapas)
{
    std::istringstream lineas(salida);
    int revisadas = 0;
    for (std::string l; std::getline(lineas, l);) {
        if (l.rfind("CONTRADICTED ", 0) == 0 || l.rfind("UNREAD ", 0) == 0)
            ADD_FAILURE() << l;
        if (l.rfind("COMMENTARY READ ", 0) != 0)
            continue;
        ++revisadas;
        EXPECT_GT(std::atoi(l.c_str() + 16), 0) << l;
        EXPECT_NE(l.find(" CONTRADICTED 0 UNREAD 0"), std::string::npos) << l;
    }
    EXPECT_EQ(revisadas, etapas) << salida;
}
} // namespace

TEST(TemporadaIA, LaPrimeraVueltaTieneLlegadosEnCadaEtapaYUnaGeneral)
{
    // Twelve days reach the end of the five-stage race of mid-February. Its commentary is read against the race as
    // it runs: the race must contradict none of it (esperarComentarioFiel).
    const TEjecucion r = ejecutarHerramienta(
        ejecutarTemporada, {"--seed", "1", "--resolver", "ai", "--days", "12", "--check-commentary"});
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
    esperarComentarioFiel(r.salida, 5);
}

// The first stage race's commentary on two more seeds, read against the race the moment each message is written: no
// one told ahead of a group he rides behind (the gaps, the riders dropped, the catches), no group named by a place
// or size it does not have (the groups home count), no name written otherwise than the database writes it.
TEST(TemporadaIA, ElComentarioDeLaPrimeraVueltaNoContradiceLaCarrera)
{
    for (const char* semilla : {"2", "3"}) {
        SCOPED_TRACE(semilla);
        const TEjecucion r = ejecutarHerramienta(
            ejecutarTemporada, {"--seed", semilla, "--resolver", "ai", "--days", "12", "--check-commentary"});
        ASSERT_EQ(r.codigo, 0) << r.errores;
        esperarComentarioFiel(r.salida, 5);
    }
}

// The default season's Tour raced by the race AI on its 3D courses from the career the stage-result simulator played
// up to its eve (seed 1): a grand tour keeps 120 or more of its 144 riders, and the tenth overall finishes 3 to 20
// minutes down.
TEST(TemporadaIA, ElTourDesdeLaCarreraDelSimuladorGuardaSuPelotonYSusDiferencias)
{
    const std::string guardada =
        (std::filesystem::temp_directory_path() / ("rodalia_tour_" + std::to_string(getpid()) + ".sav")).string();
    // 85 days of the runner's loop stop on the Tour's first day; 24 more take it past its last stage.
    const TEjecucion previa =
        ejecutarHerramienta(ejecutarTemporada, {"--seed", "1", "--days", "85", "--save", guardada});
    ASSERT_EQ(previa.codigo, 0) << previa.errores;
    const TEjecucion r =
        ejecutarHerramienta(ejecutarTemporada, {"--load", guardada, "--resolver", "ai", "--days", "24"});
    std::remove(guardada.c_str());
    ASSERT_EQ(r.codigo, 0) << r.errores;
    std::istringstream lineas(r.salida);
    bool visto = false;
    for (std::string l; std::getline(lineas, l);) {
        if (l.rfind("RACE Tour de l'Hexagone ", 0) != 0)
            continue;
        visto = true;
        int h = -1, m = -1, seg = -1, clasificados = -1;
        const size_t d = l.find(" TENTH +");
        ASSERT_NE(d, std::string::npos) << l;
        ASSERT_EQ(std::sscanf(l.c_str() + d, " TENTH +%d:%d:%d CLASSIFIED %d", &h, &m, &seg, &clasificados), 4) << l;
        const int segundos = h * 3600 + m * 60 + seg;
        EXPECT_GE(clasificados, 120) << l;
        EXPECT_GE(segundos, 3 * 60) << l;
        EXPECT_LE(segundos, 20 * 60) << l;
    }
    EXPECT_TRUE(visto) << r.salida;
}

