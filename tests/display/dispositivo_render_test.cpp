// The render device on OpenGL in a real window: what it draws is read back pixel by pixel.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/dispositivo_render.h"
#include "engine/tabla_buffers.h"
#include "platform/capa_grafica.h"
#include "platform/reloj.h"
#include "platform/ventana.h"

// Outside the anonymous namespace, so that the pointer is kept and the window stays reachable.
plataforma::Ventana* g_ventanaFijaPantalla = nullptr;

namespace {

using plataforma::Ventana;

constexpr std::uint32_t kNegro = 0xFF000000;
constexpr std::uint32_t kBlanco = 0xFFFFFFFF;
constexpr std::uint32_t kRojo = 0xFFFF0000;
constexpr std::uint32_t kVerde = 0xFF00FF00;
constexpr std::uint32_t kAzul = 0xFF0000FF;

plataforma::ResultadoMensaje procedimiento(Ventana* v, unsigned m, plataforma::ParamW w, plataforma::ParamL l)
{
    return plataforma::procesarPorDefecto(v, m, w, l);
}

const CInfoTarjeta& tarjeta()
{
    static const CListaTarjetas lista(true);
    return lista.get(0);
}

// Each channel within 2 of the expected one.
::testing::AssertionResult cerca(std::uint32_t real, std::uint32_t esperado)
{
    for (int d = 0; d < 32; d += 8) {
        const int a = int((real >> d) & 0xFF);
        const int b = int((esperado >> d) & 0xFF);
        if (a - b > 2 || b - a > 2) {
            char texto[64];
            std::snprintf(texto, sizeof texto, "%08X, expected %08X", real, esperado);
            return ::testing::AssertionFailure() << texto;
        }
    }
    return ::testing::AssertionSuccess();
}

// One hidden window stays open for the whole run, never destroyed: the display and Mesa's drivers stay loaded, so
// what they keep until the process ends is still theirs when the leak check looks (and the tests run faster).
class EntornoPantalla : public ::testing::Environment {
public:
    void SetUp() override
    {
        setenv("SDL_VIDEODRIVER", "x11", 1);
        g_ventanaFijaPantalla = plataforma::crearVentana("Rodalia", 64, 64, procedimiento);
    }
};
const auto* const g_entorno = ::testing::AddGlobalTestEnvironment(new EntornoPantalla);

// A window on the X display (never SDL's dummy driver: without a display the tests fail) and the device on OpenGL.
class PantallaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("SDL_VIDEODRIVER", "x11", 1);
        setenv(plataforma::kVariableSiempreActiva, "1", 1);
        ventana = plataforma::crearVentana("Rodalia", 800, 600, procedimiento);
        ASSERT_NE(ventana, nullptr) << "no display: " << plataforma::errorVentana();
        plataforma::mostrarVentana(ventana, true);
        vaciar();
        auto c = plataforma::crearCapaOpenGL();
        capa = c.get();
        ASSERT_TRUE(crearDispositivoRender(false, std::move(c)));
        d = getDispositivoRender();
    }

    void TearDown() override
    {
        liberarTablaBuffers();
        liberarDispositivoRender();
        plataforma::destruirVentana(ventana);
        plataforma::vaciarMensajes();
    }

    void vaciar()
    {
        plataforma::Mensaje m;
        while (plataforma::sacarMensaje(m)) {
        }
    }

    void iniciarVentana()
    {
        ASSERT_TRUE(d->iniciarVentana(
            ventana, tarjeta(), tarjeta().dispositivos[0], plataforma::rectanguloClientePantalla(ventana)))
            << capa->error();
        d->limpiar(0, 0, 0);
    }

    void iniciarPantallaCompleta(int ancho = 800, int alto = 600)
    {
        ASSERT_TRUE(
            d->iniciarPantallaCompleta(ventana, tarjeta(), tarjeta().dispositivos[0], CModoVideo(ancho, alto, 16)))
            << capa->error();
    }

    std::uint32_t pixel(int x, int y)
    {
        if (imagen.empty()) {
            EXPECT_TRUE(d->leerImagen(imagen));
        }
        return imagen.at(std::size_t(y) * std::size_t(d->getAncho()) + std::size_t(x));
    }
    // The next pixel reads the image again.
    void olvidar() { imagen.clear(); }

    // A screen-space rectangle as two triangles, clockwise as seen on the screen.
    void rectangulo(float x0, float y0, float x1, float y1, std::uint32_t color, float z = 0.5f)
    {
        const VERTICE_TL v[6] = {{x0, y0, z, 1, color, 0, 0}, {x1, y0, z, 1, color, 1, 0}, {x1, y1, z, 1, color, 1, 1},
            {x0, y0, z, 1, color, 0, 0}, {x1, y1, z, 1, color, 1, 1}, {x0, y1, z, 1, color, 0, 1}};
        d->dibujarTriangulosTL(v, 6);
        olvidar();
    }

    Ventana* ventana = nullptr;
    plataforma::CapaGrafica* capa = nullptr;
    CDispositivoRender* d = nullptr;
    std::vector<std::uint32_t> imagen;
};

TEST_F(PantallaTest, ClearsToItsColour)
{
    iniciarVentana();
    d->limpiar(10, 200, 30);
    olvidar();
    EXPECT_TRUE(cerca(pixel(0, 0), 0xFF0AC81E));
    EXPECT_TRUE(cerca(pixel(799, 599), 0xFF0AC81E));
}

TEST_F(PantallaTest, ClearingStaysInsideTheViewport)
{
    iniciarVentana();
    ASSERT_TRUE(d->setViewport(100, 50, 200, 100));
    d->limpiar(255, 255, 255);
    EXPECT_TRUE(cerca(pixel(100, 50), kBlanco));
    EXPECT_TRUE(cerca(pixel(299, 149), kBlanco));
    EXPECT_TRUE(cerca(pixel(99, 50), kNegro));
    EXPECT_TRUE(cerca(pixel(300, 149), kNegro));
    EXPECT_TRUE(cerca(pixel(100, 49), kNegro));
    EXPECT_TRUE(cerca(pixel(100, 150), kNegro));
}

TEST_F(PantallaTest, ScreenSpaceRectangleCoversExactlyItsPixels)
{
    iniciarVentana();
    d->setEstado(ER_ZBUFFER, 0);
    rectangulo(10, 10, 20, 20, kRojo);
    for (int y = 5; y < 25; ++y)
        for (int x = 5; x < 25; ++x) {
            const bool dentro = x >= 10 && x < 20 && y >= 10 && y < 20;
            ASSERT_TRUE(cerca(pixel(x, y), dentro ? kRojo : kNegro)) << x << ", " << y;
        }
}

TEST_F(PantallaTest, CullModesReadAsSeenOnTheScreen)
{
    iniciarVentana();
    d->setEstado(ER_ZBUFFER, 0);
    // Top-left, bottom-left, top-right: counter-clockwise on the screen.
    const VERTICE_TL tl[3] = {
        {100, 100, 0.5f, 1, kRojo, 0, 0}, {100, 200, 0.5f, 1, kRojo, 0, 0}, {200, 100, 0.5f, 1, kRojo, 0, 0}};
    // The same turn in space: x right, y up.
    const VERTICE_COLOR espacio[3] = {
        {-0.5f, 0.5f, 0.5f, kVerde, 0, 0}, {0.5f, 0.5f, 0.5f, kVerde, 0, 0}, {-0.5f, 0.9f, 0.5f, kVerde, 0, 0}};
    d->setEstado(ER_ILUMINACION, 0);
    struct Caso {
        std::uint32_t caras;
        bool visible;
    };
    for (Caso c : {Caso{3, false}, Caso{1, true}, Caso{2, true}}) {
        d->limpiar(0, 0, 0);
        ASSERT_TRUE(d->setEstado(ER_CARAS, c.caras));
        d->dibujarTriangulosTL(tl, 3);
        d->dibujarTriangulosColor(espacio, 3);
        olvidar();
        EXPECT_TRUE(cerca(pixel(120, 120), c.visible ? kRojo : kNegro)) << c.caras;
        // (-0.3, 0.6) in space is pixel (280, 120).
        EXPECT_TRUE(cerca(pixel(280, 120), c.visible ? kVerde : kNegro)) << c.caras;
    }
    // Clockwise on the screen: only cull mode 2 hides it.
    const VERTICE_TL horario[3] = {tl[0], tl[2], tl[1]};
    d->limpiar(0, 0, 0);
    d->setEstado(ER_CARAS, 2);
    d->dibujarTriangulosTL(horario, 3);
    olvidar();
    EXPECT_TRUE(cerca(pixel(120, 120), kNegro));
}

TEST_F(PantallaTest, BlendsSourceAlphaOverBlack)
{
    iniciarVentana();
    d->setEstado(ER_ZBUFFER, 0);
    d->setEstado(ER_MEZCLA, 1);
    d->setEstado(ER_MEZCLA_ORIGEN, 5);
    d->setEstado(ER_MEZCLA_DESTINO, 8);
    rectangulo(0, 0, 50, 50, 0x80FFFFFF);
    EXPECT_TRUE(cerca(pixel(25, 25), 0xFF808080));
}

TEST_F(PantallaTest, AlphaTestPassesAlphaAtLeastTheReference)
{
    iniciarVentana();
    d->setEstado(ER_ZBUFFER, 0);
    ASSERT_TRUE(d->setEstado(ER_PRUEBA_ALFA, 1));
    ASSERT_TRUE(d->setEstado(ER_REFERENCIA_ALFA, 50));
    rectangulo(0, 0, 50, 50, 0x31FFFFFF); // alpha 49
    rectangulo(100, 0, 150, 50, 0x32FFFFFF);
    EXPECT_TRUE(cerca(pixel(25, 25), kNegro));
    EXPECT_TRUE(cerca(pixel(125, 25), kBlanco));
    // Switched off, both pass.
    d->setEstado(ER_PRUEBA_ALFA, 0);
    rectangulo(0, 0, 50, 50, 0x31FFFFFF);
    EXPECT_TRUE(cerca(pixel(25, 25), kBlanco));
}

TEST_F(PantallaTest, DepthIsLessOrEqualAndOffDrawsInOrder)
{
    iniciarVentana();
    ASSERT_TRUE(d->setEstado(ER_ZBUFFER, 1));
    rectangulo(0, 0, 50, 50, kRojo, 0.5f);
    rectangulo(0, 0, 50, 50, kVerde, 0.5f); // equal depth passes
    rectangulo(0, 0, 50, 50, kAzul, 0.7f);  // behind
    EXPECT_TRUE(cerca(pixel(25, 25), kVerde));
    rectangulo(0, 0, 50, 50, kAzul, 0.3f);
    EXPECT_TRUE(cerca(pixel(25, 25), kAzul));
    ASSERT_TRUE(d->setEstado(ER_ZBUFFER, 0));
    rectangulo(0, 0, 50, 50, kRojo, 0.9f);
    EXPECT_TRUE(cerca(pixel(25, 25), kRojo));
}

TEST_F(PantallaTest, UpwardQuadUnderTheDefaultLightIsAlmostWhite)
{
    iniciarVentana();
    d->setEstado(ER_CARAS, 1);
    d->setEstado(ER_ILUMINACION, 1);
    d->setLuz(0, -0.7071068f, 0.7071068f, 0.5f, 0.5f, 0.5f, 0.7f, 0.7f, 0.7f, 0, 0, 0);
    // Looking straight down from y = 5: view x = x, view y = z, depth = 5 - y.
    CMatriz vista;
    vista.m[1][1] = 0;
    vista.m[2][2] = 0;
    vista.m[2][1] = 1;
    vista.m[1][2] = -1;
    vista.m[3][2] = 5;
    CMatriz proyeccion; // orthographic: half the view size, depth 0..10
    proyeccion.m[0][0] = 0.5f;
    proyeccion.m[1][1] = 0.5f;
    proyeccion.m[2][2] = 0.1f;
    d->setTransformacion(TRANSFORMACION_VISTA, &vista);
    d->setTransformacion(TRANSFORMACION_PROYECCION, &proyeccion);
    const VERTICE_NORMAL suelo[4] = {
        {-1, 0, -1, 0, 1, 0, 0, 0}, {-1, 0, 1, 0, 1, 0, 0, 0}, {1, 0, 1, 0, 1, 0, 0, 0}, {1, 0, -1, 0, 1, 0, 0, 0}};
    d->dibujarAbanico(suelo, 4);
    olvidar();
    // Ambient 0.5 plus diffuse 0.7 x cos 45 degrees.
    EXPECT_TRUE(cerca(pixel(400, 300), 0xFFFEFEFE));
    EXPECT_TRUE(cerca(pixel(100, 300), kNegro));
}

TEST_F(PantallaTest, SquareThroughAPerspectiveLandsOnItsPixels)
{
    iniciarVentana();
    d->setEstado(ER_ILUMINACION, 0);
    d->setEstado(ER_CARAS, 1);
    // 90 degrees of view, aspect 4:3, near 1, far 100, row vectors, depth 0..1.
    CMatriz p;
    p.m[0][0] = 0.75f;
    p.m[1][1] = 1.0f;
    p.m[2][2] = 100.0f / 99.0f;
    p.m[2][3] = 1.0f;
    p.m[3][2] = -100.0f / 99.0f;
    p.m[3][3] = 0.0f;
    d->setTransformacion(TRANSFORMACION_PROYECCION, &p);
    // A square two units wide at distance 2 spans x 250..550, y 150..450; without a colour it is white.
    const VERTICE_NORMAL cuadrado[4] = {
        {-1, 1, 2, 0, 0, -1, 0, 0}, {1, 1, 2, 0, 0, -1, 0, 0}, {1, -1, 2, 0, 0, -1, 0, 0}, {-1, -1, 2, 0, 0, -1, 0, 0}};
    d->dibujarAbanico(cuadrado, 4);
    olvidar();
    EXPECT_TRUE(cerca(pixel(250, 150), kBlanco));
    EXPECT_TRUE(cerca(pixel(549, 449), kBlanco));
    EXPECT_TRUE(cerca(pixel(400, 300), kBlanco));
    EXPECT_TRUE(cerca(pixel(249, 150), kNegro));
    EXPECT_TRUE(cerca(pixel(550, 449), kNegro));
    EXPECT_TRUE(cerca(pixel(250, 149), kNegro));
    EXPECT_TRUE(cerca(pixel(549, 450), kNegro));
}

TEST_F(PantallaTest, BufferDrawsFromItsFirstVertex)
{
    iniciarVentana();
    d->setEstado(ER_ZBUFFER, 0);
    d->setEstado(ER_CARAS, 1);
    crearTablaBuffers();
    const int b = crearBuffer(8, BUFFER_VERTICE_TL, true, 0);
    ASSERT_GE(b, 0);
    auto* v = static_cast<VERTICE_TL*>(bloquearBuffer(b, BLOQUEO_SOLO_ESCRITURA));
    ASSERT_NE(v, nullptr);
    const auto esquinas = [](VERTICE_TL* q, float x, std::uint32_t color) {
        q[0] = {x, 0, 0.5f, 1, color, 0, 0};
        q[1] = {x + 40, 0, 0.5f, 1, color, 0, 0};
        q[2] = {x + 40, 40, 0.5f, 1, color, 0, 0};
        q[3] = {x, 40, 0.5f, 1, color, 0, 0};
    };
    esquinas(v, 0, kRojo);
    esquinas(v + 4, 100, kVerde);
    desbloquearBuffer(b);
    const std::uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
    EXPECT_EQ(dibujarBuffer(b, 4, 4, indices, 6), 2);
    olvidar();
    EXPECT_TRUE(cerca(pixel(120, 20), kVerde));
    EXPECT_TRUE(cerca(pixel(20, 20), kNegro));
}

TEST_F(PantallaTest, WindowedStartShowsTheImageInTheWindow)
{
    iniciarVentana();
    EXPECT_TRUE(d->enVentana());
    EXPECT_EQ(d->getAncho(), 800);
    EXPECT_EQ(d->getAlto(), 600);
    EXPECT_EQ(d->getBpp(), 32);
    d->limpiar(0, 0, 255);
    d->presentar();
    std::vector<std::uint32_t> vista;
    int ancho = 0;
    int alto = 0;
    ASSERT_TRUE(capa->leerVentana(vista, ancho, alto));
    ASSERT_EQ(ancho, 800);
    ASSERT_EQ(alto, 600);
    EXPECT_TRUE(cerca(vista.front(), kAzul));
    EXPECT_TRUE(cerca(vista.back(), kAzul));
}

class PantallaCompletaTest : public PantallaTest {
protected:
    // The window covers the desktop once the display has handled the request.
    plataforma::Rectangulo esperarEscritorio()
    {
        plataforma::Rectangulo r;
        for (int i = 0; i < 200; ++i) {
            vaciar();
            r = plataforma::rectanguloCliente(ventana);
            if (r.derecha == 1280 && r.abajo == 1024)
                break;
            plataforma::dormirMs(10);
        }
        return r;
    }

    // What the window shows after a frame cleared to red.
    std::vector<std::uint32_t> mostrarRojo(int& ancho, int& alto)
    {
        d->limpiar(255, 0, 0);
        d->presentar();
        std::vector<std::uint32_t> vista;
        EXPECT_TRUE(capa->leerVentana(vista, ancho, alto));
        return vista;
    }
};

TEST_F(PantallaCompletaTest, CoversTheDesktopWithTheImageScaledBetweenBars)
{
    iniciarPantallaCompleta();
    EXPECT_FALSE(d->enVentana());
    const plataforma::Rectangulo r = esperarEscritorio();
    ASSERT_EQ(r.derecha, 1280);
    ASSERT_EQ(r.abajo, 1024);
    int ancho = 0;
    int alto = 0;
    const std::vector<std::uint32_t> vista = mostrarRojo(ancho, alto);
    ASSERT_EQ(ancho, 1280);
    ASSERT_EQ(alto, 1024);
    const auto en = [&](int x, int y) { return vista.at(std::size_t(y) * 1280 + std::size_t(x)); };
    // 800 x 600 at 1.6: 1280 x 960 with 32 black rows above and below.
    EXPECT_TRUE(cerca(en(640, 32), kRojo));
    EXPECT_TRUE(cerca(en(0, 500), kRojo));
    EXPECT_TRUE(cerca(en(1279, 500), kRojo));
    EXPECT_TRUE(cerca(en(640, 991), kRojo));
    EXPECT_TRUE(cerca(en(640, 992), kNegro));
}

TEST_F(PantallaCompletaTest, ChangesModeAndBack)
{
    iniciarPantallaCompleta();
    esperarEscritorio();
    ASSERT_TRUE(d->cambiarModo(CModoVideo(640, 480, 16)));
    EXPECT_EQ(d->getAncho(), 640);
    EXPECT_EQ(d->getAlto(), 480);
    d->limpiar(0, 0, 0);
    d->setEstado(ER_ZBUFFER, 0);
    rectangulo(630, 470, 640, 480, kVerde);
    ASSERT_TRUE(d->leerImagen(imagen));
    EXPECT_EQ(imagen.size(), 640u * 480u);
    EXPECT_TRUE(cerca(pixel(639, 479), kVerde));
    EXPECT_TRUE(cerca(pixel(629, 479), kNegro));
    int ancho = 0;
    int alto = 0;
    std::vector<std::uint32_t> vista = mostrarRojo(ancho, alto);
    // 640 x 480 doubled: 1280 x 960, the same bars.
    EXPECT_TRUE(cerca(vista.at(31 * 1280 + 640), kNegro));
    EXPECT_TRUE(cerca(vista.at(32 * 1280 + 640), kRojo));

    ASSERT_TRUE(d->cambiarModo(CModoVideo(800, 600, 16)));
    d->limpiar(0, 0, 0);
    rectangulo(790, 590, 800, 600, kVerde);
    olvidar();
    ASSERT_TRUE(d->leerImagen(imagen));
    EXPECT_EQ(imagen.size(), 800u * 600u);
    EXPECT_TRUE(cerca(pixel(799, 599), kVerde));
    EXPECT_TRUE(cerca(pixel(789, 599), kNegro));
}

// A context that lacks what the device needs refuses to start. Mesa reads its overrides once per process, so each
// start runs in a process of its own.
void arrancarYSalir()
{
    setenv("SDL_VIDEODRIVER", "x11", 1);
    Ventana* v = plataforma::crearVentana("Rodalia", 320, 200, procedimiento);
    if (v == nullptr)
        std::_Exit(2);
    CDispositivoRender dispositivo;
    const bool arranco =
        dispositivo.iniciarVentana(v, tarjeta(), tarjeta().dispositivos[0], plataforma::rectanguloClientePantalla(v));
    std::fprintf(stderr, "%s\n", arranco ? "started" : "refused");
    std::_Exit(arranco ? 1 : 0);
}

TEST(ArranqueOpenGL, NeedsVersion21AndFramebufferObjects)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Caso {
        const char* version;
        const char* extensiones;
        int salida;
    };
    for (Caso c : {Caso{"2.0", "", 0}, Caso{"2.1", "-GL_ARB_framebuffer_object", 0}, Caso{"2.1", "", 1}}) {
        setenv("MESA_GL_VERSION_OVERRIDE", c.version, 1);
        setenv("MESA_EXTENSION_OVERRIDE", c.extensiones, 1);
        EXPECT_EXIT(arrancarYSalir(), ::testing::ExitedWithCode(c.salida), c.salida == 0 ? "refused" : "started")
            << c.version << " " << c.extensiones;
    }
    unsetenv("MESA_GL_VERSION_OVERRIDE");
    unsetenv("MESA_EXTENSION_OVERRIDE");
}

// A process that ends by exit() with the render device still up, as Xlib's own handler ends it: the device is torn
// down among the static objects and asks for its window there.
void salirConDispositivo()
{
    setenv("SDL_VIDEODRIVER", "x11", 1);
    Ventana* v = plataforma::crearVentana("Rodalia", 320, 200, procedimiento);
    if (v == nullptr)
        std::_Exit(2);
    if (!crearDispositivoRender(false) || !getDispositivoRender()->iniciarVentana(v, tarjeta(),
                                              tarjeta().dispositivos[0], plataforma::rectanguloClientePantalla(v)))
        std::_Exit(3);
    std::exit(0);
}

TEST(ArranqueOpenGL, AProcessEndedWithTheDeviceStillUpEndsCleanly)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(salirConDispositivo(), ::testing::ExitedWithCode(0), "");
}

} // namespace
