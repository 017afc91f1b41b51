// The season's main page in the real game under Xvfb on the default data, driven by real clicks: Continuar moves
// the date in the page header, and a race day the player's team does not ride is resolved on
// the page itself, with no message and the date moving on; the page shows the player's riders. "Quit career" asks
// before a career with days played since its last save is thrown away.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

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
    // The saved careers' file names.
    std::set<std::string> guardadas() const
    {
        std::set<std::string> nombres;
        const std::filesystem::path carpeta = std::filesystem::path(instalacion.ruta()) / "savegame";
        if (std::filesystem::exists(carpeta))
            for (const auto& e : std::filesystem::directory_iterator(carpeta))
                nombres.insert(e.path().filename().string());
        return nombres;
    }
    // A new career with the first team, from the main menu to its main page.
    void nuevaCarrera()
    {
        ASSERT_NO_FATAL_FAILURE(ir("MainManager", kPartidaNueva));
        ASSERT_TRUE(pulsar("1"));
        ASSERT_TRUE(esperarFrames(3));
        ASSERT_NO_FATAL_FAILURE(ir("Continuar", kMenuManager));
    }
    // A day played, then "Quit career": the question shows under the game's title.
    void preguntaAlSalir()
    {
        ASSERT_NO_FATAL_FAILURE(continuar());
        ASSERT_TRUE(pulsar("Abortar"));
        ASSERT_TRUE(esperarDialogos({kGrabarAntes})) << sonda().actual;
        EXPECT_EQ(texto("<Param1>"), "Rodalia");
        EXPECT_EQ(texto("<Param2>"), "This career has changed since it was last saved. Save it before quitting?");
    }
    static constexpr const char* kGrabarAntes = "scripts/manager/dlgGrabarAntes.sb";
    static constexpr const char* kGrabar = "scripts/manager/dlgGrabar.sb";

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

// "Quit career" on a career just begun leaves at once; with a day played it asks first: Cancel stays on the page with
// its date, Quit leaves without writing anything, Save writes the career under the typed name and then leaves.
TEST_F(PaginaManagerJuego, QuitCareerAsksFirstWhenTheCareerChangedSinceItWasSaved)
{
    ASSERT_TRUE(pulsar("Abortar"));
    ASSERT_GE(esperarPantalla(kMenu).frame, 0) << sonda().actual << " " << testing::PrintToString(sonda().dialogos);

    ASSERT_NO_FATAL_FAILURE(nuevaCarrera());
    ASSERT_NO_FATAL_FAILURE(preguntaAlSalir());
    const std::string fecha = texto("Fecha");
    ASSERT_TRUE(pulsarEnDialogo("Cancelar"));
    ASSERT_TRUE(esperarDialogos({}));
    EXPECT_TRUE(igualesSinMayusculas(sonda().actual, kMenuManager)) << sonda().actual;
    EXPECT_EQ(texto("Fecha"), fecha);

    ASSERT_NO_FATAL_FAILURE(preguntaAlSalir());
    ASSERT_TRUE(pulsarEnDialogo("Salir"));
    ASSERT_GE(esperarPantalla(kMenu).frame, 0) << sonda().actual;
    EXPECT_TRUE(sonda().dialogos.empty());
    EXPECT_TRUE(guardadas().empty()) << "Quit wrote a career";

    ASSERT_NO_FATAL_FAILURE(nuevaCarrera());
    ASSERT_NO_FATAL_FAILURE(preguntaAlSalir());
    ASSERT_TRUE(pulsarEnDialogo("Grabar"));
    ASSERT_TRUE(esperarDialogos({kGrabar})) << "Save opens no save dialog";
    ASSERT_NO_FATAL_FAILURE(escribirNombreDialogo("Kept"));
    ASSERT_TRUE(pulsarEnDialogo("OK"));
    ASSERT_TRUE(esperarDialogos({kGrabar, kMensaje}));
    EXPECT_EQ(texto("<Param2>"), "The career has been saved.");
    ASSERT_TRUE(pulsarEnDialogo("OK"));
    ASSERT_GE(esperarPantalla(kMenu).frame, 0) << sonda().actual << " " << testing::PrintToString(sonda().dialogos);
    EXPECT_EQ(guardadas(), std::set<std::string>{"Kept.tch"});
}

} // namespace
