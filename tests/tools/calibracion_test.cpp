// The calibration cases, ten seeds each at full length (five were too few for the "most seeds" marks): the race AI must keep racing like professional road
// racing (the full 20-seed table is `calibracion`, see the README).
#include <gtest/gtest.h>

#include <sstream>

#include "tools/runner/calibracion.h"

namespace {
constexpr int SEMILLAS = 10;

TCasoCalibracion caso(const std::string& nombre)
{
    for (const TCasoCalibracion& c : casosCalibracion())
        if (c.nombre == nombre)
            return c;
    ADD_FAILURE() << "no case " << nombre;
    return {};
}

class CalibracionTest : public testing::TestWithParam<const char*> {};

TEST_P(CalibracionTest, CumpleSusMarcasEnPocasSemillas)
{
    TCasoCalibracion c = caso(GetParam());
    c.semillas = SEMILLAS;
    const TResultadoCaso r = calibrar(c, RODALIA_INSTALL_DIR, "scripts/ia+.ini");
    std::ostringstream tabla;
    escribirCalibracion(r, tabla);
    ASSERT_EQ(r.medidas.size(), static_cast<size_t>(SEMILLAS));
    EXPECT_TRUE(r.fallos.empty()) << tabla.str();
}

INSTANTIATE_TEST_SUITE_P(Casos, CalibracionTest, testing::Values("llano", "montana", "crono"));

TEST(Calibracion, CadaMarcaIncumplidaSeNombra)
{
    TCasoCalibracion c = caso("crono");
    c.semillas = 1;
    c.km = 2;
    c.kmhMin = 80;
    c.kmhMax = 90;
    c.rangoGanador = 0; // nobody ranks above the best
    c.diferenciaDecimoMin = 1000;
    const TResultadoCaso r = calibrar(c, RODALIA_INSTALL_DIR, "scripts/ia+.ini");
    ASSERT_EQ(r.fallos.size(), 3u);
    EXPECT_NE(r.fallos[0].find("km/h"), std::string::npos) << r.fallos[0];
    EXPECT_NE(r.fallos[1].find("gana uno de los mejores"), std::string::npos) << r.fallos[1];
    EXPECT_NE(r.fallos[2].find("decimo"), std::string::npos) << r.fallos[2];
}

TEST(Calibracion, OpcionesErroneas)
{
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--caso", "pave"},
             std::vector<std::string>{"--semillas", "0"}, std::vector<std::string>{"--ajuste", "=1"},
             std::vector<std::string>{"--nada"}}) {
        std::ostringstream salida, errores;
        EXPECT_EQ(ejecutarCalibracion(args, salida, errores), 1) << args[0];
        EXPECT_FALSE(errores.str().empty());
    }
}
} // namespace

// A race stopped by a broken invariant fails its case, naming the seed, the step and the invariant.
TEST(Calibracion, UnInvarianteRotoEsUnFallo)
{
    TResultadoCaso r; // a case without marks: only what the races did counts
    TMedidaEtapa buena, rota;
    buena.semilla = 6;
    buena.terminada = true;
    rota.semilla = 7;
    rota.invarianteRoto = "invariant broken at step 1234: GRUPOS FUERA DE ORDEN";
    r.medidas = {buena, rota};
    comprobarMarcas(r);
    ASSERT_FALSE(r.fallos.empty());
    EXPECT_EQ(r.fallos.front(), "seed 7: invariant broken at step 1234: GRUPOS FUERA DE ORDEN");
    r.medidas = {buena};
    r.fallos.clear();
    comprobarMarcas(r);
    EXPECT_TRUE(r.fallos.empty());
}
