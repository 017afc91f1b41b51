// The database browser in the real game under Xvfb on the default data: real clicks through xdotool on the controls
// the probe file places, from the main menu to a team, one of its riders, the next rider, back to the teams and back
// to the main menu; the F8 screenshot of the rider page shows his career history's rows.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "juego_prueba.h"

namespace {

using namespace juego_prueba;

class NavegadorJuego : public JuegoPrueba {
protected:
};

TEST_F(NavegadorJuego, MenuTeamRiderNextTeamsAndBackToTheMenu)
{
    ASSERT_TRUE(arrancarHastaInicio()) << errores();
    ASSERT_NO_FATAL_FAILURE(ir("OK", kMenu));
    ASSERT_NO_FATAL_FAILURE(ir("MainBaseDatos", kBaseMain));

    // Button 3 shows the team whose name it carries.
    const std::string equipo = texto("3", "BOTON");
    ASSERT_FALSE(equipo.empty());
    ASSERT_TRUE(pulsar("3"));
    ASSERT_TRUE(esperarFrames(3));
    EXPECT_EQ(texto("NombreEq"), equipo);

    // The list's first row is chosen: its rider's page.
    ASSERT_NO_FATAL_FAILURE(ir("InfoCorredor", kBaseCorredor));
    const std::string primero = texto("Nombre");
    EXPECT_FALSE(primero.empty());
    // A birth date, day-month-year as every screen writes a date.
    int d = 0, m = 0, a = 0;
    EXPECT_EQ(std::sscanf(texto("FechaNac").c_str(), "%d-%d-%d", &d, &m, &a), 3) << texto("FechaNac");
    EXPECT_FALSE(texto("TipoCorredor").empty());

    // The history's rows are light text over the page's dark body.
    moverA(4, 4);
    Imagen imagen;
    ASSERT_TRUE(captura(0, imagen)) << errores();
    ASSERT_EQ(imagen.ancho, 800);
    const Sonda pagina = sonda();
    const ControlSonda* historial = pagina.buscar("TRAYECTORIA", "MULTI_LISTA");
    ASSERT_NE(historial, nullptr);
    int claros = 0;
    for (int y = historial->y; y < historial->y + 24; ++y)
        for (int x = historial->x; x < historial->x + 120; ++x)
            claros += claro(imagen.en(x, y)) ? 1 : 0;
    EXPECT_GT(claros, 40) << "the first history row, its year and team";

    ASSERT_TRUE(pulsar("Next"));
    EXPECT_TRUE(esperarQue([&] { return texto("Nombre") != primero; })) << "Next still shows " << primero;
    EXPECT_FALSE(texto("Nombre").empty());

    ASSERT_NO_FATAL_FAILURE(ir("Equipos", kBaseMain));
    EXPECT_EQ(texto("NombreEq"), equipo);
    ASSERT_NO_FATAL_FAILURE(ir("Main", kMenu));
    ASSERT_TRUE(pulsar("MainSalir"));
    EXPECT_EQ(esperarFin(), 0) << errores();
}

} // namespace
