// The video player in a real window: its message reaches the window procedure, each picture due is drawn over the
// whole screen and shown, and the film ends finished, given up or released.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "carpeta_temporal.h"
#include "pantalla_prueba.h"
#include "core/sistema_ficheros.h"
#include "engine/dispositivo_render.h"
#include "engine/reproductor_video.h"
#include "platform/capa_grafica.h"
#include "platform/reloj.h"
#include "platform/ventana.h"
#include "tests/engine/peliculas_prueba.h"

namespace {

using namespace peliculas_prueba;
using plataforma::Ventana;

int g_mensajesVideo = 0;

plataforma::ResultadoMensaje procedimiento(Ventana* v, unsigned m, plataforma::ParamW w, plataforma::ParamL l)
{
    if (m == kMensajeVideo) {
        ++g_mensajesVideo;
        if (CReproductorVideo* r = getReproductorVideo())
            r->procesarEventos();
    }
    return plataforma::procesarPorDefecto(v, m, w, l);
}

::testing::AssertionResult cerca(std::uint32_t real, std::uint32_t esperado, int tolerancia = 12)
{
    return pantalla_prueba::cercaRGB(real, esperado, tolerancia);
}

class VideoPantallaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CSistemaFicheros::cerrarTodo();
        ASSERT_TRUE(CSistemaFicheros::activar());
        tmp.crearCarpeta("gfx");
        ASSERT_TRUE(CSistemaFicheros::agregarRaiz((tmp / "gfx/").c_str(), "gfx/"));
        setenv("SDL_VIDEODRIVER", "x11", 1);
        setenv(plataforma::kVariableSiempreActiva, "1", 1);
        ventana = plataforma::crearVentana("Rodalia", 800, 600, procedimiento);
        ASSERT_NE(ventana, nullptr) << "no display: " << plataforma::errorVentana();
        plataforma::mostrarVentana(ventana, true);
        vaciar();
        ASSERT_TRUE(crearDispositivoRender(false, plataforma::crearCapaOpenGL()));
        d = getDispositivoRender();
        static const CListaTarjetas lista(true);
        ASSERT_TRUE(d->iniciarVentana(
            ventana, lista.get(0), lista.get(0).dispositivos[0], plataforma::rectanguloClientePantalla(ventana)));
        // A green screen before the film: whatever the film draws replaces it.
        d->limpiar(0, 255, 0);
        d->presentar();
        ASSERT_TRUE(crearReproductorVideo(ventana));
        r = getReproductorVideo();
        g_mensajesVideo = 0;
    }

    void TearDown() override
    {
        destruirReproductorVideo();
        liberarDispositivoRender();
        plataforma::destruirVentana(ventana);
        plataforma::vaciarMensajes();
        CSistemaFicheros::cerrarTodo();
    }

    void vaciar()
    {
        plataforma::Mensaje m;
        while (plataforma::sacarMensaje(m))
            plataforma::despacharMensaje(m);
    }

    // Runs the message loop as the game does while the film plays; each picture shown is sampled at the centre.
    std::vector<std::uint32_t> hastaElFinal()
    {
        std::vector<std::uint32_t> centros;
        int vistos = 0;
        const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (r->reproduciendo() && std::chrono::steady_clock::now() < limite) {
            plataforma::Mensaje m;
            if (plataforma::sacarMensaje(m))
                plataforma::despacharMensaje(m);
            else
                plataforma::dormirMs(2);
            if (g_mensajesVideo != vistos) {
                vistos = g_mensajesVideo;
                centros.push_back(pixel(400, 300));
            }
        }
        EXPECT_FALSE(r->reproduciendo()) << "the film never ended";
        vaciar();
        return centros;
    }

    std::uint32_t pixel(int x, int y)
    {
        std::vector<std::uint32_t> imagen;
        EXPECT_TRUE(d->leerImagen(imagen));
        return imagen.empty() ? 0 : imagen.at(std::size_t(y) * 800 + std::size_t(x));
    }

    CarpetaTemporal tmp;
    Ventana* ventana = nullptr;
    CDispositivoRender* d = nullptr;
    CReproductorVideo* r = nullptr;
};

TEST_F(VideoPantallaTest, AFilmIsDrawnFullScreenPictureByPictureAndFinishes)
{
    // Two seconds: a second of red, then blue.
    ASSERT_TRUE(escribirClip(tmp / "gfx/clip.mpg", true, 50));
    ASSERT_TRUE(r->abrir("gfx/clip.mpg"));
    r->reproducir();
    r->ocultarCursor(true);
    const std::vector<std::uint32_t> centros = hastaElFinal();
    EXPECT_TRUE(r->terminado());
    // At least a picture and the end; a busy machine skips pictures rather than falling behind.
    EXPECT_GE(g_mensajesVideo, 2) << "the player posts its message as pictures fall due";
    // Red pictures first, blue at the end, each over the whole screen.
    ASSERT_FALSE(centros.empty());
    EXPECT_TRUE(cerca(centros.front(), kRojo));
    EXPECT_TRUE(cerca(pixel(400, 300), kAzul));
    EXPECT_TRUE(cerca(pixel(2, 2), kAzul));
    EXPECT_TRUE(cerca(pixel(797, 597), kAzul));
    // And that is what the window shows.
    std::vector<std::uint32_t> vista;
    int ancho = 0;
    int alto = 0;
    ASSERT_TRUE(d->capa().leerVentana(vista, ancho, alto));
    ASSERT_EQ(vista.size(), std::size_t(ancho) * std::size_t(alto));
    EXPECT_TRUE(cerca(vista[vista.size() / 2 + std::size_t(ancho) / 2], kAzul));
    r->ocultarCursor(false);
}

TEST_F(VideoPantallaTest, MessagesLostFromTheQueueAreSentAgain)
{
    ASSERT_TRUE(escribirClip(tmp / "gfx/clip.mpg", true));
    ASSERT_TRUE(r->abrir("gfx/clip.mpg"));
    r->reproducir();
    // Everything queued in the first half second is taken and thrown away, the player's messages with it.
    const auto hasta = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
    while (std::chrono::steady_clock::now() < hasta) {
        plataforma::Mensaje m;
        while (plataforma::sacarMensaje(m)) {
        }
        plataforma::dormirMs(2);
    }
    EXPECT_EQ(g_mensajesVideo, 0);
    hastaElFinal();
    EXPECT_TRUE(r->terminado());
    EXPECT_TRUE(cerca(pixel(400, 300), kAzul));
}

TEST_F(VideoPantallaTest, ASoundOnlyFileLeavesTheScreenAlone)
{
    ASSERT_TRUE(escribirClip(tmp / "gfx/sonido.mpg", false));
    ASSERT_TRUE(r->abrir("gfx/sonido.mpg"));
    EXPECT_TRUE(r->getSoloAudio());
    r->reproducir();
    hastaElFinal();
    EXPECT_TRUE(r->terminado());
    EXPECT_TRUE(cerca(pixel(400, 300), 0xFF00FF00, 0));
}

TEST_F(VideoPantallaTest, AFilmCutShortIsGivenUpAfterWhatItHolds)
{
    ASSERT_TRUE(escribirClip(tmp / "gfx/clip.mpg", true, 50));
    ASSERT_TRUE(cortar(tmp / "gfx/clip.mpg", tmp / "gfx/corto.mpg", 0.4));
    ASSERT_TRUE(r->abrir("gfx/corto.mpg"));
    r->reproducir();
    const std::vector<std::uint32_t> centros = hastaElFinal();
    EXPECT_FALSE(r->terminado());
    EXPECT_FALSE(r->getActivo());
    ASSERT_FALSE(centros.empty());
    EXPECT_TRUE(cerca(centros.front(), kRojo));
}

TEST_F(VideoPantallaTest, ReleasingMidwayStopsThePictures)
{
    ASSERT_TRUE(escribirClip(tmp / "gfx/clip.mpg", true, 100));
    ASSERT_TRUE(r->abrir("gfx/clip.mpg"));
    r->reproducir();
    const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (g_mensajesVideo == 0 && std::chrono::steady_clock::now() < limite) {
        vaciar();
        plataforma::dormirMs(2);
    }
    ASSERT_GT(g_mensajesVideo, 0);
    EXPECT_TRUE(cerca(pixel(400, 300), kRojo));
    r->liberar();
    EXPECT_FALSE(r->reproduciendo());
    // Nothing more is drawn: a black frame stays black. Asks already queued (a slow main thread may hold the
    // ask and its repeat) are taken first; once released, none may come.
    d->limpiar(0, 0, 0);
    vaciar();
    const int antes = g_mensajesVideo;
    for (int i = 0; i < 50; ++i) {
        vaciar();
        plataforma::dormirMs(5);
    }
    EXPECT_EQ(g_mensajesVideo, antes);
    EXPECT_TRUE(cerca(pixel(400, 300), 0xFF000000, 0));
    EXPECT_FALSE(r->terminado());
}

} // namespace
