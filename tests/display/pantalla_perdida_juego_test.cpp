// The display lost under the running game (its X server ended, as a logout or a dropped remote display ends it): the
// game ends by itself with a message and a status of its own, on the start screen and on the manager's main page
// with a career being saved, and the saved careers stay whole. The 3D race's case is with the race's tests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "juego_prueba.h"
#include "season/cola_partida.h"
#include "servidor_propio.h"

namespace {

using namespace juego_prueba;

class PantallaPerdidaJuego : public JuegoPrueba {
protected:
    fs::path partidas() const { return fs::path(instalacion.ruta()) / "savegame"; }

    std::vector<unsigned char> bytes(const fs::path& ruta) const
    {
        const std::string t = leerTexto(ruta);
        return std::vector<unsigned char>(t.begin(), t.end());
    }

    // The main page's "Grabar" and the name typed into its box; the dialog's OK is left to the caller.
    void abrirGuardado(const std::string& nombre)
    {
        ASSERT_TRUE(pulsar("Grabar"));
        ASSERT_TRUE(esperarFrames(4));
        ASSERT_FALSE(sonda().dialogos.empty());
        ASSERT_NO_FATAL_FAILURE(escribirNombreDialogo(nombre));
    }
};

TEST_F(PantallaPerdidaJuego, OnTheStartScreenTheGameEndsWithAMessage)
{
    ServidorPropio servidor;
    ASSERT_TRUE(servidor.arrancar());
    ASSERT_TRUE(arrancarHastaInicio()) << errores();
    servidor.matar();
    const int estado = esperarFin(60);
    comprobarFinPorPantalla(estado, errores());
}

TEST_F(PantallaPerdidaJuego, OnTheManagerPageWithACareerBeingSavedTheSavedCareersStayWhole)
{
    ServidorPropio servidor;
    ASSERT_TRUE(servidor.arrancar());
    ASSERT_NO_FATAL_FAILURE(arrancarHastaPaginaManager());
    ASSERT_NO_FATAL_FAILURE(abrirGuardado("Kept"));
    ASSERT_TRUE(pulsarEnDialogo("OK"));
    ASSERT_TRUE(esperarFrames(4));
    // "The career has been saved."
    for (int i = 0; i < 10 && !sonda().dialogos.empty(); ++i) {
        ASSERT_TRUE(pulsarEnDialogo("OK"));
        ASSERT_TRUE(esperarFrames(4));
    }
    ASSERT_TRUE(sonda().dialogos.empty()) << sonda().dialogos.back();
    ASSERT_TRUE(igualesSinMayusculas(sonda().actual, kMenuManager)) << sonda().actual;
    const std::vector<unsigned char> guardada = bytes(partidas() / "Kept.tch");
    cola_partida::Lectura lectura;
    ASSERT_EQ(cola_partida::comprobar(guardada, lectura), cola_partida::Estado::BIEN);

    // The next day, then a second save whose OK is released as the display goes.
    ASSERT_NO_FATAL_FAILURE(pulsarConEfecto("Continuar"));
    for (int i = 0; i < 10 && !sonda().dialogos.empty(); ++i) {
        ASSERT_TRUE(pulsarEnDialogo("OK"));
        esperarFrames(3);
    }
    ASSERT_NO_FATAL_FAILURE(abrirGuardado("Second"));
    const Sonda dialogo = sonda();
    const ControlSonda* ok = ultimo(dialogo, "OK", "BOTON");
    ASSERT_NE(ok, nullptr);
    moverA(ok->x + ok->ancho / 2.0, ok->y + ok->alto / 2.0);
    shell("xdotool mousedown 1");
    esperarFrames(2);
    shell("xdotool mouseup 1");
    servidor.matar();
    const int estado = esperarFin(60);
    comprobarFinPorPantalla(estado, errores());

    // The first save as it was; the second whole or not there; nothing written aside left behind.
    EXPECT_EQ(bytes(partidas() / "Kept.tch"), guardada);
    if (fs::exists(partidas() / "Second.tch")) {
        EXPECT_EQ(cola_partida::comprobar(bytes(partidas() / "Second.tch"), lectura), cola_partida::Estado::BIEN);
    }
    for (const fs::directory_entry& e : fs::directory_iterator(partidas()))
        EXPECT_TRUE(e.path().extension() == ".tch") << e.path();
}

} // namespace
