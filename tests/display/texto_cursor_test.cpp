// What the player sees of text, the software cursor and the statistics overlay: the engine brought up through the
// graphics facade in a real window, with the fonts and cursors of the install folder, read back pixel by pixel.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

#include "core/sistema_ficheros.h"
#include "engine/dispositivo_entrada.h"
#include "engine/dispositivo_render.h"
#include "engine/estadisticas.h"
#include "engine/gestor_fuentes.h"
#include "engine/sistema_grafico.h"
#include "platform/mensajes.h"
#include "platform/ventana.h"

namespace {

using plataforma::Ventana;

// Window procedure handed to crearVentana. It passes every message to the platform's default
// handling, so the window does nothing of its own.
plataforma::ResultadoMensaje procedimiento(Ventana* v, unsigned m, plataforma::ParamW w, plataforma::ParamL l)
{
    return plataforma::procesarPorDefecto(v, m, w, l);
}

// A pixel any channel of which stands clearly above the cleared background.
bool encendido(std::uint32_t argb, std::uint32_t fondo)
{
    // d takes 0, 8 and 16, so the blue, green and red bytes are compared and alpha is skipped. For
    // example, 0xFF303030 against 0xFF000000 differs by 48 and counts as lit. 0xFF282828 differs
    // by exactly 40 and does not, because the test is strictly above 40.
    for (int d = 0; d < 24; d += 8) {
        const int a = int((argb >> d) & 0xFF);
        const int b = int((fondo >> d) & 0xFF);
        if (a - b > 40 || b - a > 40)
            return true;
    }
    return false;
}

class TextoCursorPantallaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Roots left by an earlier test are dropped first, so only the install's gfx folder is
        // mounted under "gfx/".
        CSistemaFicheros::cerrarTodo();
        ASSERT_TRUE(CSistemaFicheros::activar());
        ASSERT_TRUE(CSistemaFicheros::agregarRaiz(RODALIA_INSTALL_DIR "/gfx", "gfx/"));
        // Both variables are set before crearVentana, so the window is created under them.
        // SDL_VIDEODRIVER picks SDL's X11 backend.
        setenv("SDL_VIDEODRIVER", "x11", 1);
        setenv(plataforma::kVariableSiempreActiva, "1", 1);
        ventana = plataforma::crearVentana("Rodalia", 800, 600, procedimiento);
        ASSERT_NE(ventana, nullptr) << "no display: " << plataforma::errorVentana();
        plataforma::mostrarVentana(ventana, true);
        plataforma::Mensaje m;
        // Messages queued by showing the window are taken and dropped without being dispatched.
        while (plataforma::sacarMensaje(m)) {
        }
        CSistemaGrafico* s = getSistemaGrafico();
        ASSERT_NE(s, nullptr);
        CConfigVideo c;
        c.pantallaCompleta = false;
        c.tarjeta = 0;
        c.dispositivo3D = 0;
        // buscarModo fills c.modo for kModoJuego. setModo then brings the engine up with that mode
        // and the game's texture path, font path and font. The checks that follow require an
        // 800-pixel-wide device and exactly one font, which every test uses as font 0.
        ASSERT_TRUE(s->buscarModo(c.modo, 0, kModoJuego));
        c.setRutaTexturas(kRutaTexturasJuego);
        c.setRutaFuentes(kRutaFuentesJuego);
        c.setFuente(kFuenteJuego);
        ASSERT_TRUE(s->setModo(ventana, nullptr, c));
        d = getDispositivoRender();
        ASSERT_EQ(d->getAncho(), 800);
        ASSERT_EQ(CGestorFuentes::numFuentes(), 1);
    }

    void TearDown() override
    {
        // The engine is released before the window it was set up on is destroyed, and the queue is
        // emptied afterwards.
        liberarDispositivoEntrada();
        liberarSistemaGrafico();
        plataforma::destruirVentana(ventana);
        plataforma::vaciarMensajes();
        CSistemaFicheros::cerrarTodo();
    }

    std::vector<std::uint32_t> leer()
    {
        std::vector<std::uint32_t> imagen;
        // Returns one ARGB word per pixel, in rows of 800, so pixel (x, y) sits at y * 800 + x as
        // indexed throughout.
        EXPECT_TRUE(d->leerImagen(imagen));
        EXPECT_EQ(imagen.size(), 800u * 600u);
        return imagen;
    }

    Ventana* ventana = nullptr;
    CDispositivoRender* d = nullptr;
};

TEST_F(TextoCursorPantallaTest, TextLightsPixelsOnlyInsideItsBox)
{
    // "Año ¿Sí?" in the game's Windows-1252 bytes.
    const char* texto = "A\xF1o \xBFS\xED?";
    // The box width is the sum over each byte of widthA + widthB + widthC, which is the glyph's
    // full advance. It is measured before drawing so it can bound where lit pixels may appear.
    const CFont& fuente = *CGestorFuentes::getFuente(0);
    int ancho = 0;
    for (const char* c = texto; *c != '\0'; ++c) {
        const CGlifo* g = fuente.buscarGlifo(std::uint8_t(*c));
        // The byte value is printed so a missing glyph names its character code.
        ASSERT_NE(g, nullptr) << int(std::uint8_t(*c));
        ancho += g->widthA + g->widthB + g->widthC;
    }
    const int x0 = 100;
    const int y0 = 200;
    iniciarFrame();
    // The string goes through "%s", so its bytes are never read as format directives.
    CGestorFuentes::escribir(0, 0, float(x0), float(y0), "%s", texto);
    const std::vector<std::uint32_t> imagen = leer();
    int dentro = 0;
    int fuera = 0;
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) {
            if (!encendido(imagen[std::size_t(y) * 800 + std::size_t(x)], 0xFF000000))
                continue;
            // The box spans ancho columns from x0 and 20 rows from y0. With an advance total of
            // 60, columns 100 to 159 and rows 200 to 219 count as inside.
            const bool enCaja = x >= x0 && x < x0 + ancho && y >= y0 && y < y0 + 20;
            (enCaja ? dentro : fuera) += 1;
        }
    // More than 60 lit pixels inside, and none anywhere else on the cleared screen.
    EXPECT_GT(dentro, 60);
    EXPECT_EQ(fuera, 0);

    // The first and last lit rows in the columns of the i-th character's glyph.
    const auto filas = [&](int i) {
        // x first skips the full advances of the earlier characters, then widthA, to reach the
        // glyph's first drawn column. For i = 2 ("o"), x = 100 + advance("A") + advance("ñ") +
        // widthA("o"). The scan then covers g.ancho columns.
        int x = x0;
        for (int j = 0; j < i; ++j) {
            const CGlifo& g = *fuente.buscarGlifo(std::uint8_t(texto[j]));
            x += g.widthA + g.widthB + g.widthC;
        }
        const CGlifo& g = *fuente.buscarGlifo(std::uint8_t(texto[i]));
        x += g.widthA;
        std::pair<int, int> r{-1, -1};
        for (int y = y0; y < y0 + 20; ++y)
            for (int c = x; c < x + g.ancho; ++c)
                if (encendido(imagen[std::size_t(y) * 800 + std::size_t(c)], 0xFF000000)) {
                    if (r.first < 0)
                        r.first = y;
                    r.second = y;
                }
        return r;
    };
    const auto a = filas(0);
    const auto ene = filas(1);
    const auto o = filas(2);
    // Index 5 is "S": A, ñ, o, space, ¿, S, í, ?.
    const auto ese = filas(5);
    // -1 means no lit row was found. The "o" must be lit for the row comparisons below to mean
    // anything.
    ASSERT_GE(o.first, 0);
    // One baseline: the letters end on the same row; the tilde is lit above the top of the "o".
    EXPECT_EQ(a.second, o.second);
    EXPECT_EQ(ese.second, o.second);
    EXPECT_EQ(ene.second, o.second);
    EXPECT_LT(ene.first, o.first);
}

TEST_F(TextoCursorPantallaTest, TheCursorIsDrawnAtItsClampedPosition)
{
    // The input device is created only in this test, with the cursors from the install's gfx
    // folder.
    ASSERT_NE(crearDispositivoEntrada(kEntradaMensajes, nullptr), nullptr);
    CDispositivoEntrada* entrada = getDispositivoEntrada();
    ASSERT_TRUE(entrada->cargarCursores("gfx/cursores/cursores.dat"));
    // Left of the screen: held at x 0.
    entrada->procesarMensaje(plataforma::WM_MOUSEMOVE, 0, plataforma::empaquetarPalabras(-5, 300));
    EXPECT_TRUE(entrada->cursorEnBorde());
    iniciarFrame();
    const std::uint32_t azul = 0xFF000080;
    // Clearing to red 0, green 0, blue 0x80 gives exactly the word azul, so any pixel differing
    // from it was drawn by the cursor.
    d->limpiar(0, 0, 0x80);
    entrada->dibujarCursor();
    const std::vector<std::uint32_t> imagen = leer();
    const auto pixel = [&](int x, int y) { return imagen[std::size_t(y) * 800 + std::size_t(x)]; };
    // The arrow's tip is its black outline, its inside white; its clear texels leave the background.
    EXPECT_EQ(pixel(0, 300) & 0xFFFFFF, 0u);
    EXPECT_EQ(pixel(1, 304) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(pixel(25, 302), azul);
    EXPECT_EQ(pixel(3, 290), azul);
    int noFondo = 0;
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x)
            if (pixel(x, y) != azul) {
                ++noFondo;
                // Every changed pixel must lie in the 32 x 32 square whose top-left corner is the
                // clamped position (0, 300).
                EXPECT_TRUE(x < 32 && y >= 300 && y < 332) << x << ", " << y;
            }
    EXPECT_GT(noFondo, 100);
}

TEST_F(TextoCursorPantallaTest, TheStatisticsOverlayWritesSixLines)
{
    // The overlay is made visible before drawing.
    getEstadisticas()->visible = true;
    iniciarFrame();
    dibujarEstadisticas();
    const std::vector<std::uint32_t> imagen = leer();
    int lineas[7] = {};
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x)
            if (encendido(imagen[std::size_t(y) * 800 + std::size_t(x)], 0xFF000000))
                ++lineas[std::min(y / 20, 6)];
    for (int i = 0; i < 6; ++i)
        EXPECT_GT(lineas[i], 20) << "line " << i;
    EXPECT_EQ(lineas[6], 0);
}

} // namespace
