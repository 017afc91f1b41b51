// The manager's front end in the real game under Xvfb on the default data: real clicks through xdotool on the
// controls the probe file places, the way from the start screen through the menu, the credits and the new game to
// the manager's main page, the buttons as the F8 screenshots show them, and the menu's way out.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/fichero.h"
#include "engine/ficheros_imagen.h"
#include "engine/imagen.h"
#include "juego_prueba.h"

namespace {

using namespace juego_prueba;


// Every visible button of the probe, inside its rectangle (two pixels in from the edge): its face covers what the
// background shows there, and its caption is a run of light pixels on it.
void comprobarBotones(const Imagen& captura, const Sonda& sonda, const Imagen& fondo)
{
    ASSERT_EQ(captura.ancho, 800);
    ASSERT_EQ(captura.alto, 600);
    ASSERT_GE(fondo.ancho, 800);
    ASSERT_GE(fondo.alto, 600);
    int botones = 0;
    for (const ControlSonda& c : sonda.controles) {
        if (c.tipo != "BOTON" || !c.visible)
            continue;
        SCOPED_TRACE(c.nombre);
        ++botones;
        ASSERT_TRUE(c.texto.has_value() && !c.texto->empty());
        int distintos = 0;
        int total = 0;
        int titulo = 0;
        for (int y = c.y + 2; y < c.y + c.alto - 2; ++y)
            for (int x = c.x + 2; x < c.x + c.ancho - 2; ++x) {
                const std::uint32_t p = captura.en(x, y);
                ++total;
                distintos += distancia(p, fondo.en(x, y)) > 24 ? 1 : 0;
                titulo += claro(p) ? 1 : 0;
            }
        EXPECT_GT(distintos, total * 3 / 4) << "the face, at " << c.x << "," << c.y;
        EXPECT_GT(titulo, 12) << "the caption \"" << *c.texto << "\"";
        EXPECT_LT(titulo, total / 2) << "the caption \"" << *c.texto << "\"";
    }
    EXPECT_GT(botones, 0);
}

class FrontalJuego : public JuegoPrueba {
protected:
    // A screenshot with the pointer out of the way, in the header corner.
    void capturar(Imagen& imagen)
    {
        moverA(4, 4);
        ASSERT_TRUE(captura(numCaptura++, imagen)) << errores();
    }

    int numCaptura = 0;
};

TEST_F(FrontalJuego, StartMenuCreditsAndNewGameLeadToTheManagerPageAndExitEndsTheGame)
{
    ASSERT_TRUE(arrancarHastaInicio("open-cards,open-devices,ok")) << errores();
    // The probe names the start screen and places its button in the logical screen.
    const Sonda inicio = sonda();
    EXPECT_TRUE(inicio.dialogos.empty());
    const ControlSonda* ok = inicio.buscar("OK", "BOTON");
    ASSERT_NE(ok, nullptr);
    EXPECT_TRUE(ok->visible);
    EXPECT_EQ(ok->texto.value_or(""), "Start");
    EXPECT_GT(ok->ancho, 0);
    EXPECT_LE(ok->x + ok->ancho, 800);
    EXPECT_LE(ok->y + ok->alto, 600);

    ASSERT_NO_FATAL_FAILURE(ir("OK", kMenu));
    Imagen menu;
    ASSERT_NO_FATAL_FAILURE(capturar(menu));
    {
        SCOPED_TRACE("main menu");
        comprobarBotones(menu, sonda(), fondoInstalado("fondo_menu.tga"));
    }
    for (const char* boton : {"MainManager", "MainBaseDatos", "MainCreditos", "MainSalir"})
        EXPECT_NE(sonda().buscar(boton, "BOTON"), nullptr) << boton;

    ASSERT_NO_FATAL_FAILURE(ir("MainCreditos", kCreditos));
    ASSERT_NO_FATAL_FAILURE(ir("OK", kAgradece));
    ASSERT_NO_FATAL_FAILURE(ir("OK", kMenu));
    ASSERT_NO_FATAL_FAILURE(ir("MainManager", kPartidaNueva));

    // A team: its name and its manager's appear.
    ASSERT_TRUE(pulsar("1"));
    ASSERT_TRUE(esperarFrames(3));
    Sonda partida = sonda();
    ASSERT_TRUE(igualesSinMayusculas(partida.actual, kPartidaNueva));
    const ControlSonda* equipo = partida.buscar("NombreEq", "TEXTO");
    const ControlSonda* nombre = partida.buscar("EditNombre", "EDITBOX");
    ASSERT_NE(equipo, nullptr);
    ASSERT_NE(nombre, nullptr);
    EXPECT_FALSE(equipo->texto.value_or("").empty());
    EXPECT_FALSE(nombre->texto.value_or("").empty());
    Imagen nueva;
    ASSERT_NO_FATAL_FAILURE(capturar(nueva));
    {
        SCOPED_TRACE("new game");
        comprobarBotones(nueva, sonda(), fondoInstalado("fondo_pagina.tga"));
    }

    ASSERT_NO_FATAL_FAILURE(ir("Continuar", kMenuManager));
    EXPECT_TRUE(sonda().dialogos.empty());

    // The menu's way out: the game ends through its window's destroy path, with code 0.
    kill(pid, SIGTERM);
    ASSERT_EQ(esperarFin(), 0) << errores();
    ASSERT_TRUE(arrancarHastaInicio("ok")) << errores();
    ASSERT_NO_FATAL_FAILURE(ir("OK", kMenu));
    ASSERT_TRUE(pulsar("MainSalir"));
    EXPECT_EQ(esperarFin(), 0) << errores();
}

} // namespace
