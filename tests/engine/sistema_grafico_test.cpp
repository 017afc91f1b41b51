// The graphics facade over the recording graphics layer: settings records, lookups, bringing the engine up, the
// default render state, pending mode changes, the frame bracket and the frame services.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "capa_vertices.h"
#include "carpeta_temporal.h"
#include "core/sistema_ficheros.h"
#include "engine/captura_pantalla.h"
#include "engine/dispositivo_entrada.h"
#include "engine/dispositivo_render.h"
#include "engine/estadisticas.h"
#include "engine/gestor_fuentes.h"
#include "engine/gestor_texturas.h"
#include "engine/servicios_motor.h"
#include "engine/sistema_grafico.h"
#include "engine/tabla_buffers.h"
#include "frame/servicios_frame.h"
#include "platform/mensajes.h"
#include "platform/ventana.h"

namespace {

using Lineas = std::vector<std::string>;

// Two cards: the second with two 3D devices and three modes.
std::unique_ptr<CListaTarjetas> tarjetas()
{
    // The second card starts as a copy of the first, so it keeps RGB Emulation at device index 0
    // and adds Direct3D HAL at index 1. Its modes get indices 0 to 2: 640x480x16, 800x600x16 and
    // 1024x768x32.
    plataforma::InformeVideo informe;
    plataforma::DriverReportado primera;
    primera.descripcion = "Primary Display Driver";
    primera.nombre = "display";
    primera.dispositivos = {{"RGB", "RGB Emulation", plataforma::kGuidDispositivoSoftware}};
    primera.modos = {{640, 480, 16}};
    plataforma::DriverReportado segunda = primera;
    segunda.descripcion = "Second Card";
    segunda.dispositivos.push_back({"HAL", "Direct3D HAL", plataforma::kGuidDispositivoHal});
    segunda.modos = {{640, 480, 16}, {800, 600, 16}, {1024, 768, 32}};
    informe.drivers = {primera, segunda};
    return std::make_unique<CListaTarjetas>(informe);
}

// With the defaults 1, 1, 1 this picks the second card, its HAL device and 800 x 600 x 16, the
// setup most tests start from.
CConfigVideo configuracion(int tarjeta = 1, int dispositivo = 1, int modo = 1)
{
    CConfigVideo c;
    c.tarjeta = tarjeta;
    c.dispositivo3D = dispositivo;
    c.modo = modo;
    return c;
}

// The recorder refusing one width (or every size) when the image is resized.
class CapaRechazo : public CapaConVertices {
public:
    // The base recorder's failure flag is set before delegating, so the same call both logs the
    // size asked for and reports failure. The tests that go back to the old mode rely on that log.
    bool cambiarTamano(int ancho, int alto) override
    {
        cambiarTamanoFalla = cambiarTamanoFallaSiempre || ancho == anchoRechazado;
        return CapaConVertices::cambiarTamano(ancho, alto);
    }
    // The default of 0 matches no mode width in tarjetas(), so nothing is refused until a test
    // sets a width.
    int anchoRechazado = 0;
    bool cambiarTamanoFallaSiempre = false;
};

class SistemaGraficoTest : public ::testing::Test {
protected:
    // The recorder pointer has to be taken before std::move, because capa is empty once the render
    // device owns the layer. The file system is reset and given the gfx root before the engine is
    // created on top of it.
    void SetUp() override
    {
        CSistemaFicheros::cerrarTodo();
        ASSERT_TRUE(CSistemaFicheros::activar());
        ASSERT_TRUE(CSistemaFicheros::agregarRaiz(RODALIA_INSTALL_DIR "/gfx", "gfx/"));
        auto capa = std::make_unique<CapaRechazo>();
        grabadora = capa.get();
        ASSERT_TRUE(crearDispositivoRender(false, std::move(capa)));
        ASSERT_TRUE(crearSistemaGrafico(tarjetas()));
        s = getSistemaGrafico();
    }
    // Services and the input device are released here as well as the graphics system, for the
    // tests that connected or created them. Releasing an already released system is covered by
    // ReleaseFreesEveryServiceAndIsSafeTwice.
    void TearDown() override
    {
        desconectarServiciosMotor();
        liberarDispositivoEntrada();
        liberarSistemaGrafico();
        CSistemaFicheros::cerrarTodo();
    }
    // rfind(comienzo, 0) == 0 is a prefix test. The default empty prefix matches every line, so
    // registro() returns the whole log.
    Lineas registro(const char* comienzo = "") const
    {
        Lineas r;
        for (const std::string& l : grabadora->registro)
            if (l.rfind(comienzo, 0) == 0)
                r.push_back(l);
        return r;
    }

    // Not owned: the render device owns the layer this points to.
    CapaRechazo* grabadora = nullptr;
    CSistemaGrafico* s = nullptr;
};

// The copy is checked after the source changes, so texts must be held by each record rather than
// shared. Assignment must also clear a font path the source lacks, not keep the target's old one.
TEST(ConfigVideo, DefaultsAndCopiesKeepAbsentTextsAbsent)
{
    CConfigVideo a;
    EXPECT_TRUE(a.pantallaCompleta);
    EXPECT_TRUE(a.cambiarEstilo);
    EXPECT_EQ(a.tarjeta, -1);
    EXPECT_EQ(a.dispositivo3D, -1);
    EXPECT_EQ(a.modo, -1);
    EXPECT_EQ(a.referenciaAlfa, 50u);
    EXPECT_EQ(a.getRutaTexturas(), nullptr);
    EXPECT_EQ(a.getRutaFuentes(), nullptr);
    EXPECT_EQ(a.getFuente(), nullptr);

    a.setRutaTexturas("gfx/texturas/");
    a.setFuente("OCR20.dat");
    CConfigVideo b(a);
    a.setRutaTexturas("otra/");
    EXPECT_STREQ(b.getRutaTexturas(), "gfx/texturas/");
    EXPECT_STREQ(b.getFuente(), "OCR20.dat");
    EXPECT_EQ(b.getRutaFuentes(), nullptr);
    CConfigVideo c;
    c.setRutaFuentes("fonts/");
    c = a;
    EXPECT_EQ(c.getRutaFuentes(), nullptr);
    EXPECT_STREQ(c.getRutaTexturas(), "otra/");
    c.setFuente(nullptr);
    EXPECT_EQ(c.getFuente(), nullptr);
    c.liberar();
    EXPECT_EQ(c.getRutaTexturas(), nullptr);
}

// Descriptions of card 1 follow tarjetas(). Mode text has the form "W x H x B Bpp".
TEST_F(SistemaGraficoTest, ListsAndExactLookups)
{
    EXPECT_EQ(s->getNumTarjetas(), 2);
    EXPECT_STREQ(s->getDescTarjeta(1), "Second Card");
    EXPECT_EQ(s->getNumDispositivos3D(1), 2);
    EXPECT_STREQ(s->getDescDispositivo3D(1, 1), "Direct3D HAL");
    EXPECT_EQ(s->getNumModos(1), 3);
    EXPECT_STREQ(s->getDescModo(1, 1), "800 x 600 x 16 Bpp");

    struct Caso {
        const char* texto;
        bool hallado;
        int indice;
    };
    // Only exact text matches: a different case, a trailing space, a truncated suffix or a null
    // text each fail. A failed search must leave the index at its starting 7.
    const Caso modos[] = {{"800 x 600 x 16 Bpp", true, 1}, {"800 x 600 x 16 bpp", false, 7},
        {"800 x 600 x 16 Bpp ", false, 7}, {"800 x 600 x 16 Bp", false, 7}, {"1024 x 768 x 32 Bpp", true, 2},
        {nullptr, false, 7}};
    // The index is reset to 7 on every pass so a failed case proves the search did not write it.
    for (const Caso& c : modos) {
        int indice = 7;
        EXPECT_EQ(s->buscarModo(indice, 1, c.texto), c.hallado) << (c.texto ? c.texto : "null");
        EXPECT_EQ(indice, c.indice);
    }
    // The failed card searches run after a success, so the index must still read 1. Card 0 has
    // only the RGB device, so looking for HAL there fails and leaves the 0 from the previous
    // search.
    int indice = 7;
    EXPECT_TRUE(s->buscarTarjeta(indice, "Second Card"));
    EXPECT_EQ(indice, 1);
    EXPECT_FALSE(s->buscarTarjeta(indice, "second card"));
    EXPECT_FALSE(s->buscarTarjeta(indice, nullptr));
    EXPECT_EQ(indice, 1);
    EXPECT_TRUE(s->buscarDispositivo3D(indice, 1, "RGB Emulation"));
    EXPECT_EQ(indice, 0);
    EXPECT_FALSE(s->buscarDispositivo3D(indice, 0, "Direct3D HAL"));
    EXPECT_EQ(indice, 0);
}

// Each record has one index out of range: card 2 of two cards, device 1 or mode 1 on card 0 (which
// has one of each), or the default -1s. None may reach the layer or mark the system ready.
TEST_F(SistemaGraficoTest, SetModeWithAnIndexOutOfRangeStartsNothing)
{
    const CConfigVideo casos[] = {configuracion(-1, 0, 0), configuracion(0, -1, 0), configuracion(0, 0, -1),
        configuracion(2, 0, 0), configuracion(0, 1, 0), configuracion(0, 0, 1), CConfigVideo()};
    for (const CConfigVideo& c : casos) {
        EXPECT_FALSE(s->setModo(nullptr, nullptr, c));
        // The streamed front() is evaluated only when the expectation fails, and then the log is
        // non-empty.
        EXPECT_TRUE(registro().empty()) << registro().front();
        EXPECT_FALSE(getDispositivoRender()->listo());
        EXPECT_FALSE(s->inicializado());
    }
    // The services exist all the same.
    EXPECT_NE(getGestorTexturas(), nullptr);
    EXPECT_TRUE(CGestorFuentes::existe());
    EXPECT_NE(getEstadisticas(), nullptr);
}

// The alpha reference is set to 77, away from the default 50, so the last logged line proves it
// comes from the record.
TEST_F(SistemaGraficoTest, SetModeStartsTheDeviceInItsStepsAndOrder)
{
    CConfigVideo c = configuracion();
    c.referenciaAlfa = 77;
    c.setRutaTexturas(kRutaTexturasJuego);
    c.setRutaFuentes(kRutaFuentesJuego);
    c.setFuente(kFuenteJuego);
    ASSERT_TRUE(s->setModo(nullptr, nullptr, c));
    EXPECT_TRUE(s->inicializado());
    EXPECT_EQ(getDispositivoRender()->getAncho(), 800);
    EXPECT_EQ(getDispositivoRender()->getBpp(), 16);
    const Lineas r = registro();
    const Lineas esperado = {
        "iniciar completa 800x600",
        "setViewport 0 0 800 600",
        "setMaterial dif 1 1 1 1 amb 1 1 1 1 esp 0 0 0 0 emi 0 0 0 0 pot 0",
        "limpiar color FF000000 profundidad 1",
        "setEstado PruebaProfundidad 1",
        "setEstado ComparacionProfundidad 4",
        "setEstado EscrituraProfundidad 1",
        "setEstado Recorte 1",
        "setEstado Iluminacion 1",
        "setEstado Tramado 1",
        "setEstado ColorVertice 0",
        "setEstado Caras 3",
        "setEstadoEtapa 0 FiltroMin 2",
        "setEstadoEtapa 0 FiltroMag 2",
        "setEstadoEtapa 0 FiltroMip 2",
        "setLuz 0 -0.707107 0.707107 amb 0.5 0.5 0.5 0 dif 0.7 0.7 0.7 0 esp 0 0 0 0",
    };
    // This guards the iterator arithmetic below when the log is shorter than expected. Only the
    // prefix is compared because the font's texture is created between the light and the alpha
    // states.
    ASSERT_GE(r.size(), esperado.size());
    EXPECT_EQ(Lineas(r.begin(), r.begin() + std::ptrdiff_t(esperado.size())), esperado);
    // The default font's texture, then the alpha test last.
    EXPECT_EQ(Lineas(r.end() - 3, r.end()),
        (Lineas{"setEstado PruebaAlfa 1", "setEstado ComparacionAlfa 7", "setEstado ReferenciaAlfa 77"}));
    // Exactly one texture is created during setModo, for the default font.
    EXPECT_EQ(registro("crearTextura").size(), 1u);
    auto* texturas = static_cast<CGestorTexturas*>(getGestorTexturas());
    EXPECT_EQ(texturas->rutas(), (std::vector<std::string>{kRutaTexturasJuego}));
    ASSERT_EQ(CGestorFuentes::numFuentes(), 1);
    EXPECT_STREQ(CGestorFuentes::getFuente(0)->getNombre(), "gfx/fonts/OCR20.dat");
    // A differently cased name answers 0, the index of the font already loaded.
    EXPECT_EQ(CGestorFuentes::cargarFuente("ocr20.DAT"), 0);
    EXPECT_EQ(s->getTarjetaActual(), 1);
    EXPECT_EQ(s->getModoActual(), 1);
    EXPECT_STREQ(s->getConfigActual().getFuente(), kFuenteJuego);
}

// The dummy SDL video driver lets a real window be made without a display.
TEST_F(SistemaGraficoTest, WindowedSetModeTakesTheWindowsRectangle)
{
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    plataforma::Ventana* ventana = plataforma::crearVentana(
        "Rodalia", 640, 480, [](plataforma::Ventana*, unsigned, plataforma::ParamW, plataforma::ParamL) {
            return plataforma::ResultadoMensaje(0);
        });
    ASSERT_NE(ventana, nullptr) << plataforma::errorVentana();
    // This must stay: the mode is 800 x 600, yet the device has to start at the window's 640 x
    // 480.
    CConfigVideo c = configuracion(); // 800 x 600 is the full-screen mode, not the window's
    c.pantallaCompleta = false;
    EXPECT_TRUE(s->setModo(ventana, nullptr, c));
    EXPECT_TRUE(getDispositivoRender()->enVentana());
    EXPECT_EQ(registro("iniciar"), Lineas{"iniciar ventana 640x480"});
    // Without a font path no font is loaded.
    EXPECT_EQ(CGestorFuentes::numFuentes(), 0);
    // The graphics system is released before its window is destroyed. The window's queued messages
    // are drained afterwards.
    liberarSistemaGrafico();
    plataforma::destruirVentana(ventana);
    plataforma::vaciarMensajes();
}

// With no pending record, applying fails and getConfigPendiente is null.
TEST_F(SistemaGraficoTest, PendingSettingsBecomeCurrentWhenApplied)
{
    EXPECT_FALSE(s->aplicarModoPendiente());
    EXPECT_EQ(s->getConfigPendiente(), nullptr);
    CConfigVideo c = configuracion();
    c.setRutaTexturas("gfx/uno/");
    ASSERT_TRUE(s->setModo(nullptr, nullptr, c));
    // The log is emptied so that only the lines written while applying are checked.
    grabadora->vaciarRegistro();

    // Mode 2 is 1024 x 768 on card 1. Device 0 and alpha 90 differ from the current record so each
    // field's take-over can be seen.
    CConfigVideo p = configuracion(1, 0, 2);
    p.referenciaAlfa = 90;
    p.setRutaTexturas("gfx/dos/");
    // The pointer returned is the system's own pending record, not p. The current mode stays 1
    // until the record is applied.
    CConfigVideo* pendiente = s->setModoPendiente(p);
    ASSERT_EQ(pendiente, s->getConfigPendiente());
    EXPECT_STREQ(pendiente->getRutaTexturas(), "gfx/dos/");
    EXPECT_EQ(s->getModoActual(), 1);
    ASSERT_TRUE(s->aplicarModoPendiente());
    EXPECT_EQ(s->getModoActual(), 2);
    EXPECT_EQ(s->getConfigActual().dispositivo3D, 0);
    EXPECT_EQ(s->getConfigActual().referenciaAlfa, 90u);
    EXPECT_STREQ(s->getConfigActual().getRutaTexturas(), "gfx/dos/");
    EXPECT_EQ(getDispositivoRender()->getAncho(), 1024);
    // The change is made by resizing, not by starting the device again, and the render state
    // (alpha reference and culling) is sent again afterwards.
    EXPECT_EQ(registro("cambiarTamano"), Lineas{"cambiarTamano 1024x768"});
    EXPECT_EQ(registro("setEstado ReferenciaAlfa"), Lineas{"setEstado ReferenciaAlfa 90"});
    EXPECT_EQ(registro("setEstado Caras"), Lineas{"setEstado Caras 3"});
    auto* texturas = static_cast<CGestorTexturas*>(getGestorTexturas());
    EXPECT_EQ(texturas->rutas(), (std::vector<std::string>{"gfx/dos/"}));
    // The pending record stays.
    EXPECT_NE(s->getConfigPendiente(), nullptr);
}

// A failed change must undo itself. The device is resized back and the current record's alpha
// reference and texture path are set again.
TEST_F(SistemaGraficoTest, AFailedModeChangeGoesBackToThePreviousMode)
{
    CConfigVideo c = configuracion();
    c.setRutaTexturas("gfx/uno/");
    ASSERT_TRUE(s->setModo(nullptr, nullptr, c));
    CConfigVideo p = configuracion(1, 1, 2);
    p.setRutaTexturas("gfx/dos/");
    p.referenciaAlfa = 90;
    s->setModoPendiente(p);

    // The layer cannot make 1024 x 768: the device is back at 800 x 600, ready, with the current settings.
    grabadora->anchoRechazado = 1024;
    grabadora->vaciarRegistro();
    EXPECT_FALSE(s->aplicarModoPendiente());
    EXPECT_TRUE(getDispositivoRender()->listo());
    EXPECT_EQ(getDispositivoRender()->getAncho(), 800);
    // Two resizes are logged: the refused 1024 one, then the way back to 800 x 600.
    EXPECT_EQ(registro("cambiarTamano"), (Lineas{"cambiarTamano 1024x768", "cambiarTamano 800x600"}));
    // 50 is the default alpha reference of the current record, not the pending 90.
    EXPECT_EQ(registro("setEstado ReferenciaAlfa"), Lineas{"setEstado ReferenciaAlfa 50"});
    EXPECT_EQ(s->getModoActual(), 1);
    EXPECT_EQ(s->getConfigActual().referenciaAlfa, 50u);
    auto* texturas = static_cast<CGestorTexturas*>(getGestorTexturas());
    EXPECT_EQ(texturas->rutas(), (std::vector<std::string>{"gfx/uno/"}));

    // When going back fails too, the device is not ready and the settings still stay.
    grabadora->cambiarTamanoFallaSiempre = true;
    EXPECT_FALSE(s->aplicarModoPendiente());
    EXPECT_FALSE(getDispositivoRender()->listo());
    EXPECT_EQ(s->getModoActual(), 1);
    grabadora->cambiarTamanoFallaSiempre = false;
    EXPECT_TRUE(getDispositivoRender()->restaurarModo());
    EXPECT_TRUE(getDispositivoRender()->listo());

    // A mode index the current card does not have changes nothing.
    grabadora->vaciarRegistro();
    // Card 1 has modes 0 to 2 only. Mode 3 is refused before anything reaches the layer.
    p.modo = 3;
    s->setModoPendiente(p);
    EXPECT_FALSE(s->aplicarModoPendiente());
    EXPECT_TRUE(registro().empty());
    EXPECT_EQ(s->getModoActual(), 1);
}

// iniciarFrame clears the target, begins the scene and zeroes the per-frame statistics; the
// texture count of 5 shows the reset.
TEST_F(SistemaGraficoTest, FrameBracketAndStateSwitches)
{
    ASSERT_TRUE(s->setModo(nullptr, nullptr, configuracion()));
    getEstadisticas()->texturas = 5;
    grabadora->vaciarRegistro();
    iniciarFrame();
    EXPECT_EQ(registro(), (Lineas{"limpiar color FF000000 profundidad 1", "iniciarEscena"}));
    EXPECT_EQ(getEstadisticas()->texturas, 0u);
    grabadora->vaciarRegistro();
    finalizarFrame();
    EXPECT_EQ(registro(), (Lineas{"finalizarEscena", "presentar"}));
    grabadora->vaciarRegistro();
    // Each switch logs one state change, in call order.
    setZBuffer(false);
    setIluminacion(false);
    setIluminacion(true);
    EXPECT_EQ(registro(),
        (Lineas{"setEstado PruebaProfundidad 0", "setEstado Iluminacion 0", "setEstado Iluminacion 1"}));
}

// After release every getter answers null. The second release runs on already freed services and
// must not crash.
TEST_F(SistemaGraficoTest, ReleaseFreesEveryServiceAndIsSafeTwice)
{
    ASSERT_TRUE(s->setModo(nullptr, nullptr, configuracion()));
    liberarSistemaGrafico();
    EXPECT_EQ(getDispositivoRender(), nullptr);
    EXPECT_EQ(getGestorTexturas(), nullptr);
    EXPECT_FALSE(CGestorFuentes::existe());
    EXPECT_EQ(getEstadisticas(), nullptr);
    liberarSistemaGrafico();
}

// The frame services stay null until conectarServiciosMotor links them to the engine.
TEST_F(SistemaGraficoTest, TheFrameServicesReachTheFacadeAndTheInputDevice)
{
    CConfigVideo c = configuracion();
    c.setRutaFuentes(kRutaFuentesJuego);
    c.setFuente(kFuenteJuego);
    ASSERT_TRUE(s->setModo(nullptr, nullptr, c));
    EXPECT_EQ(serviciosFrame().graficos, nullptr);
    conectarServiciosMotor();
    CServicioGraficos* graficos = serviciosFrame().graficos;
    CServicioEntrada* entrada = serviciosFrame().entrada;
    ASSERT_NE(graficos, nullptr);
    ASSERT_NE(entrada, nullptr);

    grabadora->vaciarRegistro();
    // repintar logs a lone present, outside any begin/end scene pair.
    graficos->iniciarFrame();
    graficos->repintar();
    graficos->finalizarFrame();
    EXPECT_EQ(registro(), (Lineas{"limpiar color FF000000 profundidad 1", "iniciarEscena", "presentar",
                              "finalizarEscena", "presentar"}));

    // Without an input device nothing is ready and nothing breaks.
    EXPECT_FALSE(entrada->listo());
    EXPECT_EQ(entrada->crearCliente(), nullptr);
    EXPECT_FALSE(entrada->teclaAbajo(nullptr, 'A'));
    entrada->dibujarCursor();

    // Once an input device exists, the same service object answers for it without reconnecting.
    ASSERT_NE(crearDispositivoEntrada(kEntradaMensajes, nullptr), nullptr);
    EXPECT_TRUE(entrada->listo());
    EXPECT_TRUE(entrada->cargarCursores("gfx/cursores/cursores.dat"));
    CClienteEntrada* cliente = entrada->crearCliente();
    ASSERT_NE(cliente, nullptr);
    entrada->procesarMensaje(plataforma::WM_KEYDOWN, plataforma::VK_F8, 0);
    EXPECT_TRUE(entrada->teclaAbajo(cliente, plataforma::VK_F8));
    // teclaPulsada reports a press once: the second query for the same key-down is false.
    EXPECT_TRUE(entrada->teclaPulsada(cliente, plataforma::VK_F8));
    EXPECT_FALSE(entrada->teclaPulsada(cliente, plataforma::VK_F8));
    // The mouse position is packed as x = 10, y = 20. The cursor's first vertex then shows x 10.
    entrada->procesarMensaje(plataforma::WM_MOUSEMOVE, 0, plataforma::empaquetarPalabras(10, 20));
    grabadora->dibujos.clear();
    entrada->dibujarCursor();
    ASSERT_EQ(grabadora->dibujos.size(), 1u);
    EXPECT_EQ(grabadora->dibujos[0].vertices[0].x, 10.0f);
    // While inactive, mouse moves are ignored, so the cursor stays at x 10 instead of 50.
    entrada->activar(false);
    entrada->procesarMensaje(plataforma::WM_MOUSEMOVE, 0, plataforma::empaquetarPalabras(50, 60));
    int x = 0;
    int y = 0;
    getDispositivoEntrada()->getPosicionCursor(x, y);
    EXPECT_EQ(x, 10);
    entrada->eliminarCliente(cliente);
    EXPECT_EQ(getDispositivoEntrada()->numClientes(), 0u);

    // Disconnecting nulls both frame services again.
    desconectarServiciosMotor();
    EXPECT_EQ(serviciosFrame().graficos, nullptr);
    EXPECT_EQ(serviciosFrame().entrada, nullptr);
}

} // namespace
