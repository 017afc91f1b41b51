// The season's main page in the real game under Xvfb on the default data, driven by real clicks: Continuar moves
// the date in the page header, and a race day the player's team does not ride is resolved on
// the page itself, with no message and the date moving on; the page shows the player's riders.
#include <gtest/gtest.h>

#include <string>

#include "juego_prueba.h"

namespace {

using namespace juego_prueba;


class PaginaManagerJuego : public JuegoPrueba {
protected:
    void SetUp() override
    {
        JuegoPrueba::SetUp();
        ASSERT_NO_FATAL_FAILURE(arrancarHastaPaginaManager());
    }
    // Continuar, and the frames that show its outcome.
    void continuar()
    {
        ASSERT_TRUE(pulsar("Continuar")) << sonda().actual;
        ASSERT_TRUE(esperarFrames(4));
        ASSERT_TRUE(igualesSinMayusculas(sonda().actual, kMenuManager)) << sonda().actual << "\n" << errores();
    }
    // Light text pixels inside a control's rectangle of a screenshot.
    static int pixelesClaros(const Imagen& imagen, const ControlSonda& c)
    {
        int n = 0;
        for (int y = c.y; y < c.y + c.alto && y < imagen.alto; ++y)
            for (int x = c.x; x < c.x + c.ancho && x < imagen.ancho; ++x)
                n += claro(imagen.en(x, y)) ? 1 : 0;
        return n;
    }
};

TEST_F(PaginaManagerJuego, ContinuarMueveLaFechaYUnDiaDeCarreraAjenoSeResuelveEnLaPagina)
{
    const std::string primera = texto("Fecha");
    ASSERT_FALSE(primera.empty());
    EXPECT_NE(texto("NomEq"), "");
    ASSERT_NO_FATAL_FAILURE(continuar());
    EXPECT_NE(texto("Fecha"), primera) << "Continuar moves the date";

    // Days pass until the panel shows a race of the day: the new career rides none of them.
    std::string carrera;
    for (int i = 0; i < 40 && carrera.empty(); ++i) {
        ASSERT_NO_FATAL_FAILURE(continuar());
        EXPECT_TRUE(sonda().dialogos.empty()) << texto("<Param2>");
        carrera = texto("Carrera");
    }
    ASSERT_FALSE(carrera.empty()) << "no race day within 40 presses";
    const std::string diaCarrera = texto("Fecha");
    ASSERT_NO_FATAL_FAILURE(continuar());
    EXPECT_TRUE(sonda().dialogos.empty()) << "a race the team does not ride needs no line-up";
    EXPECT_NE(texto("Fecha"), diaCarrera) << "the race day was resolved on the page";

    // The race panel and the rider list show on the page.
    moverA(4, 4);
    Imagen imagen;
    ASSERT_TRUE(captura(0, imagen)) << errores();
    const Sonda s = sonda();
    const ControlSonda* corredores = s.buscar("CORREDORES", "MULTI_LISTA");
    ASSERT_NE(corredores, nullptr);
    EXPECT_GT(pixelesClaros(imagen, *corredores), 200) << "the rider list is empty";
}

} // namespace
