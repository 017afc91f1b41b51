// The render device on the recording graphics layer: what reaches the layer for each call.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/dispositivo_render.h"
#include "engine/estadisticas.h"
#include "engine/escritor_texto.h"
#include "platform/capa_grabadora.h"
#include "platform/ventana.h"

namespace {

using plataforma::CapaGrabadora;
using plataforma::ResultadoCapa;
using Lineas = std::vector<std::string>;

const CInfoTarjeta& tarjeta()
{
    static const CListaTarjetas lista(true);
    return lista.get(0);
}

const CInfoDispositivo3D& dispositivo3D()
{
    return tarjeta().dispositivos[0];
}

// The line the recording layer logs for the material the device sets after a successful start and
// after a real mode change: diffuse and ambient at 1, specular, emissive and power at 0.
constexpr const char* kMaterialPorDefecto = "setMaterial dif 1 1 1 1 amb 1 1 1 1 esp 0 0 0 0 emi 0 0 0 0 pot 0";

class DispositivoTest : public ::testing::Test {
protected:
    // The layer is created here and handed to the device, and the raw pointer is taken before the
    // move because `capa` is empty afterwards. The pointer stays valid as long as `d` owns the
    // layer, and tests use it to read the log and to switch on failures.
    void SetUp() override
    {
        auto capa = std::make_unique<CapaGrabadora>();
        grabadora = capa.get();
        d = std::make_unique<CDispositivoRender>(std::move(capa));
    }

    // Starts the device full screen, then empties the log so each test sees only the calls it
    // makes after start. A failed ASSERT_TRUE here returns only from this helper, not from the
    // test that called it.
    void iniciar(int ancho = 800, int alto = 600)
    {
        ASSERT_TRUE(d->iniciarPantallaCompleta(nullptr, tarjeta(), dispositivo3D(), CModoVideo(ancho, alto, 16)));
        grabadora->vaciarRegistro();
    }

    CapaGrabadora* grabadora = nullptr;
    std::unique_ptr<CDispositivoRender> d;
};

TEST_F(DispositivoTest, FullScreenStartSetsViewportMaterialAndClearsToBlack)
{
    EXPECT_FALSE(d->listo());
    ASSERT_TRUE(d->iniciarPantallaCompleta(nullptr, tarjeta(), dispositivo3D(), CModoVideo(800, 600, 16)));
    EXPECT_TRUE(d->listo());
    EXPECT_FALSE(d->enVentana());
    // A full screen start logs four lines in this order: the start, a viewport covering the whole
    // mode, the default material, and a clear to opaque black with depth 1.
    EXPECT_EQ(grabadora->registro, (Lineas{"iniciar completa 800x600", "setViewport 0 0 800 600", kMaterialPorDefecto,
                                       "limpiar color FF000000 profundidad 1"}));
    EXPECT_EQ(d->getAncho(), 800);
    EXPECT_EQ(d->getAlto(), 600);
    EXPECT_EQ(d->getBpp(), 16);
    EXPECT_STREQ(d->getTarjeta().getDescripcion(), tarjeta().getDescripcion());
    EXPECT_STREQ(d->getDispositivo3D().getDescripcion(), dispositivo3D().getDescripcion());
    // Started once.
    EXPECT_FALSE(d->iniciarPantallaCompleta(nullptr, tarjeta(), dispositivo3D(), CModoVideo(640, 480, 16)));
}

TEST_F(DispositivoTest, WindowedStartTakesTheRectangleAndTheDesktopDepth)
{
    // The window start takes its depth from the layer's desktop bpp, here 32, because the
    // rectangle carries no depth.
    grabadora->bpp = 32;
    ASSERT_TRUE(d->iniciarVentana(nullptr, tarjeta(), dispositivo3D(), plataforma::Rectangulo{100, 50, 740, 530}));
    EXPECT_TRUE(d->enVentana());
    EXPECT_EQ(d->getModo().getTexto(), std::string("640 x 480 x 32 Bpp"));
    // The size comes from the rectangle: 740 - 100 = 640 wide and 530 - 50 = 480 high. Unlike the
    // full screen start, only depth is cleared, not color.
    EXPECT_EQ(grabadora->registro,
        (Lineas{"iniciar ventana 640x480", "setViewport 0 0 640 480", kMaterialPorDefecto, "limpiar profundidad 1"}));
    EXPECT_EQ(d->getRectanguloVentana().izquierda, 100);
    // A null rectangle is passed first; the test checks only that the later rectangle takes
    // effect.
    d->setRectanguloVentana(nullptr);
    const plataforma::Rectangulo movido{10, 20, 650, 500};
    d->setRectanguloVentana(&movido);
    EXPECT_EQ(d->getRectanguloVentana().arriba, 20);
}

TEST_F(DispositivoTest, StartsAreRefusedWithoutWhatTheyNeed)
{
    // A card that cannot draw into a window, an 8-bit desktop, an empty rectangle, a layer that fails.
    {
        // A copy of the real video report with the first driver marked unable to draw in a window,
        // so only that flag differs from `tarjeta()`.
        plataforma::InformeVideo informe = plataforma::enumerarVideo();
        informe.drivers[0].puedeVentana = false;
        const CListaTarjetas sinVentana(informe);
        EXPECT_FALSE(d->iniciarVentana(nullptr, sinVentana.get(0), dispositivo3D(), {0, 0, 800, 600}));
    }
    // An 8-bit desktop is refused. The bpp is set back to 32 so that the next refusal comes only
    // from the rectangle of width 0.
    grabadora->bpp = 8;
    EXPECT_FALSE(d->iniciarVentana(nullptr, tarjeta(), dispositivo3D(), {0, 0, 800, 600}));
    grabadora->bpp = 32;
    EXPECT_FALSE(d->iniciarVentana(nullptr, tarjeta(), dispositivo3D(), {0, 0, 0, 600}));
    grabadora->iniciarFalla = true;
    EXPECT_FALSE(d->iniciarPantallaCompleta(nullptr, tarjeta(), dispositivo3D(), CModoVideo(800, 600, 16)));
    EXPECT_FALSE(d->listo());
    // Nothing reaches the layer from a device that did not start.
    grabadora->vaciarRegistro();
    EXPECT_FALSE(d->setEstado(ER_ILUMINACION, 1));
    EXPECT_EQ(d->iniciarEscena(), RR_NO_LISTO);
    EXPECT_EQ(d->limpiar(0, 0, 0), RR_NO_LISTO);
    // Zeroed vertices are enough here, since the call must be dropped before anything reaches the
    // layer.
    const VERTICE_TL v[3] = {};
    d->dibujarTriangulosTL(v, 3);
    d->repintar();
    EXPECT_TRUE(grabadora->registro.empty());
}

TEST_F(DispositivoTest, SetEstadoAcceptsItsValuesAndPassesThemOn)
{
    iniciar();
    // Each case gives a raw state code, the value to set, and exactly the log lines expected. An
    // empty list means the call must return false and log nothing.
    struct Caso {
        int codigo;
        std::uint32_t valor;
        Lineas llegan; // empty: refused
    };
    // Some codes accept only certain values: code 0 takes 0 but not 2, code 5 takes 1 to 3 but not
    // 0 or 4, code 7 takes 8 but not 9, and code 8 takes 5 but not 0. Turning code 10 or 11 on
    // also sends fixed companion states, while turning them off sends only the switch. Codes 12
    // and -1 lie outside the range and are refused. Code 4 passes 0x80102030 unchanged and it is
    // logged as the unsigned decimal 2148540464.
    const Caso casos[] = {
        {0, 0, {"setEstado Recorte 0"}},
        {0, 2, {}},
        {1, 1, {"setEstado Iluminacion 1"}},
        {2, 1, {"setEstado Tramado 1"}},
        {3, 0, {"setEstado ColorVertice 0"}},
        {4, 0x80102030, {"setEstado LuzAmbiente 2148540464"}},
        {5, 0, {}},
        {5, 1, {"setEstado Caras 1"}},
        {5, 3, {"setEstado Caras 3"}},
        {5, 4, {}},
        {6, 1, {"setEstado Mezcla 1"}},
        {7, 8, {"setEstado FactorDestino 8"}},
        {8, 5, {"setEstado FactorOrigen 5"}},
        {8, 0, {}},
        {7, 9, {}},
        {9, 50, {"setEstado ReferenciaAlfa 50"}},
        {10, 1, {"setEstado PruebaAlfa 1", "setEstado ComparacionAlfa 7"}},
        {10, 0, {"setEstado PruebaAlfa 0"}},
        {10, 2, {}},
        {11, 1,
            {"setEstado PruebaProfundidad 1", "setEstado ComparacionProfundidad 4",
                "setEstado EscrituraProfundidad 1"}},
        {11, 0, {"setEstado PruebaProfundidad 0"}},
        {12, 0, {}},
        {-1, 0, {}},
    };
    // The log is emptied before each case. The return value must be true exactly when something
    // reached the layer, and the streamed code and value label any failure.
    for (const Caso& c : casos) {
        grabadora->vaciarRegistro();
        EXPECT_EQ(d->setEstado(EstadoRender(c.codigo), c.valor), !c.llegan.empty()) << c.codigo << " " << c.valor;
        EXPECT_EQ(grabadora->registro, c.llegan) << c.codigo << " " << c.valor;
    }
}

TEST_F(DispositivoTest, SceneIsBegunAndEndedOnce)
{
    // Ending a scene that was never begun returns RR_BIEN and logs nothing. A second begin or a
    // second end is likewise not passed on, so the log holds only one of each.
    iniciar();
    EXPECT_EQ(d->finalizarEscena(), RR_BIEN);
    EXPECT_EQ(d->iniciarEscena(), RR_BIEN);
    EXPECT_EQ(d->iniciarEscena(), RR_BIEN);
    EXPECT_TRUE(d->enEscena());
    EXPECT_EQ(d->finalizarEscena(), RR_BIEN);
    EXPECT_EQ(d->finalizarEscena(), RR_BIEN);
    EXPECT_EQ(grabadora->registro, (Lineas{"iniciarEscena", "finalizarEscena"}));
    // A failed begin still counts as begun.
    grabadora->respuestasIniciarEscena = {ResultadoCapa::Fallo};
    EXPECT_EQ(d->iniciarEscena(), RR_FALLO);
    EXPECT_TRUE(d->enEscena());
}

TEST_F(DispositivoTest, LostSurfacesAreRestoredWithTheTexturesAndTheCallRetried)
{
    iniciar();
    int restauraciones = 0;
    // Installs a counting hook and keeps the previous one, which is put back at the end so other
    // tests see the original hook.
    const auto anterior = setRestauracionTexturas([&] { ++restauraciones; });
    // The begin call loses its surfaces once: the device restores them, runs the texture hook,
    // retries, and succeeds. The end call loses them twice: after one restore and one retry the
    // second loss is returned, so the hook runs 2 times in total.
    grabadora->respuestasIniciarEscena = {ResultadoCapa::SuperficiePerdida};
    EXPECT_EQ(d->iniciarEscena(), RR_BIEN);
    grabadora->respuestasFinalizarEscena = {ResultadoCapa::SuperficiePerdida, ResultadoCapa::SuperficiePerdida};
    EXPECT_EQ(d->finalizarEscena(), RR_SUPERFICIE_PERDIDA); // retried once only
    EXPECT_EQ(grabadora->registro, (Lineas{"iniciarEscena", "restaurarSuperficies", "iniciarEscena", "finalizarEscena",
                                       "restaurarSuperficies", "finalizarEscena"}));
    EXPECT_EQ(restauraciones, 2);
    setRestauracionTexturas(anterior);
}

TEST_F(DispositivoTest, ModeChangeToTheSameModeDoesNothingAndAnotherResizesEverything)
{
    iniciar();
    // A change to the current mode makes no layer call and still reports success.
    EXPECT_TRUE(d->cambiarModo(CModoVideo(800, 600, 16)));
    EXPECT_TRUE(grabadora->registro.empty());
    // A scene is open before the real change so the test can show that the change leaves no scene
    // open, with no finalizarEscena logged. Unlike a start, no clear is logged either.
    d->iniciarEscena();
    grabadora->vaciarRegistro();
    ASSERT_TRUE(d->cambiarModo(CModoVideo(640, 480, 32)));
    EXPECT_EQ(grabadora->registro, (Lineas{"cambiarTamano 640x480", "setViewport 0 0 640 480", kMaterialPorDefecto}));
    EXPECT_EQ(d->getAncho(), 640);
    EXPECT_EQ(d->getBpp(), 32);
    EXPECT_FALSE(d->enEscena());
    // A change that fails leaves no device to draw with.
    grabadora->cambiarTamanoFalla = true;
    EXPECT_FALSE(d->cambiarModo(CModoVideo(1024, 768, 16)));
    EXPECT_FALSE(d->listo());
}

TEST_F(DispositivoTest, ModeChangeMovesTheWindowsMouseSpace)
{
    // SDL's dummy video driver lets a window be created without a display. setenv is POSIX.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    plataforma::Ventana* ventana = plataforma::crearVentana(
        "Rodalia", 800, 600, [](plataforma::Ventana*, unsigned, plataforma::ParamW, plataforma::ParamL) {
            return plataforma::ResultadoMensaje(0);
        });
    ASSERT_NE(ventana, nullptr) << plataforma::errorVentana();
    // After start, the window's image size follows the mode, here 1024 wide, and it must follow
    // the new mode after the change.
    ASSERT_TRUE(d->iniciarPantallaCompleta(ventana, tarjeta(), dispositivo3D(), CModoVideo(1024, 768, 16)));
    EXPECT_EQ(plataforma::tamanoImagen(ventana).derecha, 1024);
    ASSERT_TRUE(d->cambiarModo(CModoVideo(640, 480, 16)));
    EXPECT_EQ(plataforma::tamanoImagen(ventana).derecha, 640);
    EXPECT_EQ(plataforma::tamanoImagen(ventana).abajo, 480);
    // The device is released before the window it was started with is destroyed, and pending
    // messages are drained afterwards.
    d.reset();
    plataforma::destruirVentana(ventana);
    plataforma::vaciarMensajes();
}

TEST_F(DispositivoTest, CountsTravelAs16Bits)
{
    iniciar();
    const VERTICE_TL tl[3] = {};
    // 65536 + 3 cut to 16 bits is 3, so it draws 3. 65536 cuts to 0 and draws nothing. A negative
    // count and a null vertex pointer are dropped as well, leaving a single line in the log.
    d->dibujarTriangulosTL(tl, 65536 + 3);
    d->dibujarTriangulosTL(tl, 65536);
    d->dibujarTriangulosTL(tl, -3);
    d->dibujarTriangulosTL(nullptr, 3);
    EXPECT_EQ(grabadora->registro, (Lineas{"dibujar Triangulos TL 3"}));
}

TEST_F(DispositivoTest, EachDrawCallReachesTheLayerWithItsPrimitiveAndLayout)
{
    iniciar();
    // Statistics must exist for draw calls to be counted, and they are released at the end so the
    // next test starts without them.
    crearEstadisticas();
    const VERTICE_TL tl[4] = {};
    const VERTICE_COLOR color[4] = {};
    const VERTICE_NORMAL normal[4] = {};
    d->dibujarTriangulosColor(color, 3);
    d->dibujarTriangulos(normal, 3);
    d->dibujarAbanicoTL(tl, 4);
    d->dibujarAbanico(normal, 4);
    d->dibujarTiraTL(tl, 4);
    d->dibujarTira(normal, 4);
    d->dibujarLineasTL(tl, 2);
    d->dibujarLineasColor(color, 2);
    d->dibujarLineas(normal, 2);
    d->dibujarPolilineaTL(tl, 3);
    d->dibujarPolilineaColor(color, 3);
    d->dibujarPolilinea(normal, 3);
    // Each line names the primitive, then the vertex layout given by the array type (TL, Color or
    // Normal), then the vertex count.
    EXPECT_EQ(grabadora->registro,
        (Lineas{"dibujar Triangulos Color 3", "dibujar Triangulos Normal 3", "dibujar Abanico TL 4",
            "dibujar Abanico Normal 4", "dibujar Tira TL 4", "dibujar Tira Normal 4", "dibujar Lineas TL 2",
            "dibujar Lineas Color 2", "dibujar Lineas Normal 2", "dibujar Polilinea TL 3", "dibujar Polilinea Color 3",
            "dibujar Polilinea Normal 3"}));
    // Each one counted in the frame's draw calls.
    EXPECT_EQ(getEstadisticas()->llamadas, 12u);
    liberarEstadisticas();
}

TEST_F(DispositivoTest, IndexedDrawsWithAnIndexPastTheVerticesDrawNothing)
{
    iniciar();
    crearEstadisticas();
    const VERTICE_NORMAL normal[4] = {};
    const VERTICE_COLOR color[4] = {};
    const std::uint16_t bien[6] = {0, 1, 2, 0, 2, 3};
    // With 4 vertices the valid indices are 0 to 3. The 4 in `fuera` drops the whole draw, with no
    // log line and no count, and so does a null index pointer.
    const std::uint16_t fuera[6] = {0, 1, 2, 0, 2, 4};
    d->dibujarTriangulosIndexados(normal, 4, bien, 6);
    d->dibujarTriangulosIndexadosColor(color, 4, bien, 6);
    d->dibujarTriangulosIndexados(normal, 4, fuera, 6);
    d->dibujarTriangulosIndexadosColor(color, 4, fuera, 6);
    d->dibujarTriangulosIndexados(normal, 4, nullptr, 6);
    EXPECT_EQ(
        grabadora->registro, (Lineas{"dibujarIndexado Triangulos Normal 4 6", "dibujarIndexado Triangulos Color 4 6"}));
    // A draw that is dropped is no draw call.
    EXPECT_EQ(getEstadisticas()->llamadas, 2u);
    liberarEstadisticas();
}

TEST_F(DispositivoTest, TransformsLightMaterialAndFill)
{
    iniciar();
    CMatriz m;
    m.setTraslacion(1, 2, 3);
    d->setTransformacion(TRANSFORMACION_VISTA, &m);
    // Code 3 is not a transform the device passes on, and a null matrix is ignored; neither
    // appears in the log.
    d->setTransformacion(3, &m);
    d->setTransformacion(TRANSFORMACION_MUNDO, nullptr);
    // Sends the identity to world, view and projection in that order. The translation 1 2 3 shows
    // up in the 13th to 15th places of the view line above.
    d->restablecerTransformaciones();
    // The log shows each color with a fourth component of 0 added. A null material is refused with
    // RR_FALLO and logs nothing. Wireframe on sends fill 2, and off sends fill 3.
    EXPECT_EQ(d->setLuz(0, -0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.7f, 0.7f, 0.7f, 0, 0, 0), RR_BIEN);
    EXPECT_EQ(d->setMaterial(nullptr), RR_FALLO);
    EXPECT_EQ(d->setAlambre(true), RR_BIEN);
    EXPECT_EQ(d->setAlambre(false), RR_BIEN);
    const std::string identidad = "1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1";
    EXPECT_EQ(grabadora->registro,
        (Lineas{"setTransformacion Vista 1 0 0 0 0 1 0 0 0 0 1 0 1 2 3 1", "setTransformacion Mundo " + identidad,
            "setTransformacion Vista " + identidad, "setTransformacion Proyeccion " + identidad,
            "setLuz 0 -0.5 0.5 amb 0.5 0.5 0.5 0 dif 0.7 0.7 0.7 0 esp 0 0 0 0", "setEstado Relleno 2",
            "setEstado Relleno 3"}));
}

TEST_F(DispositivoTest, ClearPresentRepaintAndReadBack)
{
    // A 4 x 2 mode gives 8 pixels to read back.
    iniciar(4, 2);
    // The three bytes are packed behind a full alpha byte, giving FF123456 in the log.
    EXPECT_EQ(d->limpiar(0x12, 0x34, 0x56), RR_BIEN);
    EXPECT_EQ(d->presentar(), RR_BIEN);
    // A repaint reaches the layer as a second present.
    d->repintar();
    // The layer supplies only 3 pixels, so the remaining 5 of the 8 come back as opaque black
    // 0xFF000000.
    grabadora->imagen = {1, 2, 3};
    std::vector<std::uint32_t> pixeles;
    ASSERT_TRUE(d->leerImagen(pixeles));
    EXPECT_EQ(
        pixeles, (std::vector<std::uint32_t>{1, 2, 3, 0xFF000000, 0xFF000000, 0xFF000000, 0xFF000000, 0xFF000000}));
    EXPECT_EQ(
        grabadora->registro, (Lineas{"limpiar color FF123456 profundidad 1", "presentar", "presentar", "leerImagen"}));
    // A viewport reaching past the 4-pixel width is refused, while 1, 0, 3, 2 stays inside the
    // mode.
    EXPECT_FALSE(d->setViewport(0, 0, 5, 2));
    EXPECT_TRUE(d->setViewport(1, 0, 3, 2));
}

TEST_F(DispositivoTest, TextIsFormattedCutToItsBufferAndWrittenWithFont0)
{
    iniciar();
    struct Escrito {
        int fuente;
        float x, y;
        std::optional<std::uint32_t> color;
        std::string texto;
    };
    std::vector<Escrito> escritos;
    // Nothing is drawn while no font writer is plugged in.
    EXPECT_EQ(d->escribirTexto(1, 1, 0, 0, 0, "%d", 7), RR_BIEN);
    // Plugs in a writer that records each call, keeping the previous writer so it can be put back
    // afterwards.
    const auto anterior = setEscritorTexto([&](int f, float x, float y, std::optional<std::uint32_t> c, const char* t) {
        escritos.push_back({f, x, y, c, t});
    });
    // The coordinates are truncated, 10.7 to 10 and 20.2 to 20. The bytes 0x30, 0x20, 0x10 become
    // 0xFF102030 with full alpha. The writer always receives font 0.
    EXPECT_EQ(d->escribirTexto(10.7f, 20.2f, 0x30, 0x20, 0x10, "Etapa %d", 3), RR_BIEN);
    const std::string largo(5000, 'x');
    // 5000 characters are cut to the buffer size less one, which leaves room for the terminator.
    EXPECT_EQ(d->escribirTexto(0, 0, 0, 0, 0, "%s", largo.c_str()), RR_BIEN);
    setEscritorTexto(anterior);
    ASSERT_EQ(escritos.size(), 2u);
    EXPECT_EQ(escritos[0].fuente, 0);
    EXPECT_EQ(escritos[0].x, 10.0f);
    EXPECT_EQ(escritos[0].y, 20.0f);
    // c3 is red and c1 blue.
    EXPECT_EQ(escritos[0].color, 0xFF102030u);
    EXPECT_EQ(escritos[0].texto, "Etapa 3");
    EXPECT_EQ(escritos[1].texto, std::string(kTamanoTextoRender - 1, 'x'));
}

TEST(DispositivoRenderGlobal, IsMadeOnceAndReleased)
{
    // The global device must not exist yet, so this test relies on no other test leaving one
    // behind.
    ASSERT_EQ(getDispositivoRender(), nullptr);
    EXPECT_TRUE(crearDispositivoRender(false, std::make_unique<CapaGrabadora>()));
    CDispositivoRender* primero = getDispositivoRender();
    ASSERT_NE(primero, nullptr);
    // A second create is refused whatever its flag is, and the first device stays in place.
    EXPECT_FALSE(crearDispositivoRender(true, std::make_unique<CapaGrabadora>()));
    EXPECT_EQ(getDispositivoRender(), primero);
    EXPECT_EQ(primero->sinUso(), 0);
    // Releasing the device resets the global to null, so a later create can succeed again.
    liberarDispositivoRender();
    EXPECT_EQ(getDispositivoRender(), nullptr);
}

} // namespace
