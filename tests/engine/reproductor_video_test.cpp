// The video player without a display: opening, refusals, the cursor, the film's course and its sound through the
// mixer in manual mode. What it draws is tested in a window (tests/display).
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <iterator>
#include <thread>

#include "carpeta_temporal.h"
#include "core/sistema_ficheros.h"
#include "engine/audio_cd.h"
#include "engine/reproductor_video.h"
#include "peliculas_prueba.h"
#include "platform/mezclador.h"
#include "platform/ventana.h"
#include "zip_prueba.h"

namespace {

using namespace peliculas_prueba;

class ReproductorVideoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CSistemaFicheros::cerrarTodo();
        ASSERT_TRUE(CSistemaFicheros::activar());
        tmp.crearCarpeta("gfx");
        ASSERT_TRUE(CSistemaFicheros::agregarRaiz((tmp / "gfx/").c_str(), "gfx/"));
        ASSERT_TRUE(crearReproductorVideo(nullptr));
        r = getReproductorVideo();
    }
    void TearDown() override
    {
        destruirReproductorVideo();
        mezclador::cerrar();
        CSistemaFicheros::cerrarTodo();
    }

    // Drains the player's events until the film is over (the window's message is not there without a display).
    void hastaElFinal()
    {
        const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (r->reproduciendo() && std::chrono::steady_clock::now() < limite) {
            r->procesarEventos();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ASSERT_FALSE(r->reproduciendo()) << "the film never ended";
    }

    CarpetaTemporal tmp;
    CReproductorVideo* r = nullptr;
};

TEST_F(ReproductorVideoTest, OnlyOnePlayerAtATime)
{
    EXPECT_FALSE(crearReproductorVideo(nullptr));
    destruirReproductorVideo();
    EXPECT_EQ(getReproductorVideo(), nullptr);
    destruirReproductorVideo();
    ASSERT_TRUE(crearReproductorVideo(nullptr));
    r = getReproductorVideo();
}

TEST_F(ReproductorVideoTest, WhatIsNoFilmDoesNotOpen)
{
    tmp.escribir("gfx/ruido.mpg", std::string(5000, '\x47'));
    tmp.escribir("gfx/vacio.mpg", "");
    for (const char* ruta : {"gfx/falta.mpg", "gfx/ruido.mpg", "gfx/vacio.mpg"}) {
        EXPECT_FALSE(r->abrir(ruta)) << ruta;
        EXPECT_FALSE(r->getActivo()) << ruta;
        EXPECT_FALSE(r->reproduciendo()) << ruta;
    }
    EXPECT_FALSE(r->abrir(nullptr));
    // The player stays usable for the next file.
    ASSERT_TRUE(escribirClip(tmp / "gfx/clip.mpg", true));
    EXPECT_TRUE(r->abrir("gfx/clip.mpg"));
}

TEST_F(ReproductorVideoTest, AFilmPlaysToItsEndAndIsReleased)
{
    ASSERT_TRUE(escribirClip(tmp / "gfx/clip.mpg", true));
    ASSERT_TRUE(r->abrir("GFX/CLIP.MPG")) << "names are matched without regard to case";
    EXPECT_TRUE(r->getActivo());
    EXPECT_FALSE(r->getSoloAudio());
    EXPECT_EQ(r->getEstado(), kVideoParado);
    EXPECT_FALSE(r->reproduciendo());
    r->reproducir();
    EXPECT_EQ(r->getEstado(), kVideoReproduciendo);
    EXPECT_TRUE(r->reproduciendo());
    EXPECT_FALSE(r->terminado());
    hastaElFinal();
    EXPECT_TRUE(r->terminado());
    EXPECT_FALSE(r->getActivo());
    // Released twice, as the frame tick does after the player released it: nothing more happens.
    r->liberar();
    EXPECT_TRUE(r->terminado());
    // The next film clears the finished state.
    ASSERT_TRUE(r->abrir("gfx/clip.mpg"));
    EXPECT_FALSE(r->terminado());
}

TEST_F(ReproductorVideoTest, AFilmInsideAnArchivePlays)
{
    ASSERT_TRUE(escribirClip(tmp / "gfx/clip.mpg", false));
    escribirZip(tmp / "gfx/peliculas.zip", {{"intro.mpg", tmp.leer("gfx/clip.mpg")}});
    ASSERT_TRUE(r->abrir("gfx/peliculas/intro.mpg"));
    EXPECT_TRUE(r->getSoloAudio());
}

TEST_F(ReproductorVideoTest, AFilmCutShortIsGivenUpWithoutFinishing)
{
    ASSERT_TRUE(escribirClip(tmp / "gfx/clip.mpg", true, 50));
    ASSERT_TRUE(cortar(tmp / "gfx/clip.mpg", tmp / "gfx/corto.mpg", 0.4));
    ASSERT_TRUE(r->abrir("gfx/corto.mpg"));
    r->reproducir();
    hastaElFinal();
    EXPECT_FALSE(r->terminado());
    EXPECT_FALSE(r->getActivo());
}

TEST_F(ReproductorVideoTest, StampsThatLeapAheadDoNotHoldTheScreen)
{
    // Its first picture says it is due 23 hours in (found by fuzzing): it shows at once and the film ends.
    std::ifstream f(RODALIA_FUENTES "/tests/platform/peliculas/salto.mpg", std::ios::binary);
    tmp.escribir("gfx/salto.mpg", std::string((std::istreambuf_iterator<char>(f)), {}));
    ASSERT_TRUE(r->abrir("gfx/salto.mpg"));
    r->reproducir();
    hastaElFinal();
}

TEST_F(ReproductorVideoTest, ReleasingMidwayStopsWithoutFinishing)
{
    ASSERT_TRUE(escribirClip(tmp / "gfx/clip.mpg", true, 100));
    ASSERT_TRUE(r->abrir("gfx/clip.mpg"));
    r->reproducir();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    r->procesarEventos();
    EXPECT_TRUE(r->reproduciendo());
    r->liberar();
    EXPECT_FALSE(r->reproduciendo());
    EXPECT_FALSE(r->terminado());
    r->procesarEventos();
    EXPECT_FALSE(r->terminado());
}

TEST_F(ReproductorVideoTest, TheSoundGoesThroughTheMixer)
{
    ASSERT_TRUE(mezclador::abrir(true));
    ASSERT_TRUE(escribirClip(tmp / "gfx/clip.mpg", false));
    ASSERT_TRUE(r->abrir("gfx/clip.mpg"));
    EXPECT_TRUE(r->getSoloAudio());
    r->reproducir();
    // The mix is taken in step with the clock; somewhere in the film the tone is heard.
    std::vector<int16_t> bloque(2 * 441);
    double mayor = 0;
    const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (r->reproduciendo() && std::chrono::steady_clock::now() < limite) {
        ASSERT_TRUE(mezclador::mezclar(bloque.data(), 441));
        double energia = 0;
        for (int16_t m : bloque)
            energia += double(m) * m;
        mayor = std::max(mayor, std::sqrt(energia / double(bloque.size())));
        r->procesarEventos();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(r->terminado());
    EXPECT_GT(mayor, 5000);
    // Once released, its buffer is gone: the mix is silent.
    ASSERT_TRUE(mezclador::mezclar(bloque.data(), 441));
    for (int16_t m : bloque)
        ASSERT_EQ(m, 0);
}

TEST_F(ReproductorVideoTest, HidingTheCursorTwiceNeedsOneShow)
{
    auto contador = [] {
        const int c = plataforma::mostrarCursor(true);
        plataforma::mostrarCursor(false);
        return c - 1;
    };
    const int antes = contador();
    r->ocultarCursor(true);
    r->ocultarCursor(true);
    EXPECT_EQ(contador(), antes - 1);
    r->ocultarCursor(false);
    EXPECT_EQ(contador(), antes);
    // A player destroyed with the cursor hidden gives it back.
    r->ocultarCursor(true);
    destruirReproductorVideo();
    EXPECT_EQ(contador(), antes);
    ASSERT_TRUE(crearReproductorVideo(nullptr));
    r = getReproductorVideo();
}

TEST(AudioCDTest, ShutdownFindsNoPlayerAndDoesNothing)
{
    EXPECT_EQ(getAudioCD(), nullptr);
    destruirAudioCD();
    destruirAudioCD();
    EXPECT_EQ(getAudioCD(), nullptr);
}

} // namespace
