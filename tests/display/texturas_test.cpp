// Textures and pictures on OpenGL in a real window: what they draw is read back pixel by pixel.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "carpeta_temporal.h"
#include "pantalla_prueba.h"
#include "core/sistema_ficheros.h"
#include "engine/captura_pantalla.h"
#include "engine/dispositivo_render.h"
#include "engine/gestor_texturas.h"
#include "engine/imagen.h"
#include "engine/textura.h"
#include "platform/capa_grafica.h"
#include "platform/ventana.h"
#include "tests/engine/imagenes_prueba.h"

namespace {

using namespace imagenes_prueba;
using plataforma::Ventana;

// ARGB words, alpha in the top byte.
constexpr std::uint32_t kNegro = 0xFF000000;
constexpr std::uint32_t kBlanco = 0xFFFFFFFF;
constexpr std::uint32_t kRojo = 0xFFFF0000;

// Window procedure that leaves every message to the platform's default handling.
plataforma::ResultadoMensaje procedimiento(Ventana* v, unsigned m, plataforma::ParamW w, plataforma::ParamL l)
{
    return plataforma::procesarPorDefecto(v, m, w, l);
}

// Each channel within tolerancia of the expected one.
::testing::AssertionResult cerca(std::uint32_t real, std::uint32_t esperado, int tolerancia = 2)
{
    return pantalla_prueba::cercaRGB(real, esperado, tolerancia, true);
}

std::string tga32(int ancho, int alto, const std::vector<uint32_t>& argb)
{
    // Builds an in-memory 32-bit TGA from the ARGB words, taken four bytes each, through
    // imagenes_prueba's tga.
    return tga(ancho, alto, 32, 0x28, palabras(argb.data(), int(argb.size()), 4));
}

class TexturasPantallaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CSistemaFicheros::cerrarTodo();
        ASSERT_TRUE(CSistemaFicheros::activar());
        // The temporary folder is mounted as "./", so textures and pictures written by the tests
        // load under names such as "./columnas.tga".
        ASSERT_TRUE(CSistemaFicheros::agregarRaiz(tmp.ruta().c_str(), "./"));
        pantalla_prueba::abrirVentanaOpenGL(ventana, procedimiento);
        // A fatal failure raised inside the helper does not leave SetUp by itself. This check
        // stops it there.
        ASSERT_FALSE(HasFatalFailure());
        d = getDispositivoRender();
        // Depth testing is switched off and the screen cleared to black, so untouched pixels read
        // kNegro.
        d->setEstado(ER_ZBUFFER, 0);
        d->limpiar(0, 0, 0);
        ASSERT_TRUE(crearGestorTexturas(0));
        g = getGestorTexturas();
    }

    void TearDown() override
    {
        liberarCapturaPantalla();
        liberarGestorTexturas();
        liberarDispositivoRender();
        plataforma::destruirVentana(ventana);
        plataforma::vaciarMensajes();
        CSistemaFicheros::cerrarTodo();
    }

    std::uint32_t pixel(int x, int y)
    {
        // The frame is read back once and cached. Anything drawn afterwards is only seen once the
        // cache is cleared, which cuadro does and the clipping test does by hand.
        if (imagen.empty()) {
            EXPECT_TRUE(d->leerImagen(imagen));
        }
        // The row stride is the device width, and at() bounds-checks the index.
        return imagen.at(std::size_t(y) * std::size_t(d->getAncho()) + std::size_t(x));
    }

    // A texture from a file written by the test, with point or linear sampling.
    int textura(const std::string& nombre, const std::string& contenido, bool mipmaps, int filtro)
    {
        tmp.escribir(nombre, contenido);
        // Loads from the mounted folder, then creates the texture with or without mip levels.
        // Filter 1 gives point sampling and 2 gives linear, as the tests use them.
        const int i = g->cargarTextura("./", nombre.c_str());
        EXPECT_GE(i, 0) << nombre;
        EXPECT_TRUE(g->crearTextura(i, mipmaps, true)) << nombre;
        g->setParametroTextura(i, AJUSTE_FILTRO_MAG, filtro);
        g->setParametroTextura(i, AJUSTE_FILTRO_MIN, filtro);
        return i;
    }

    // A textured screen rectangle, white vertices, the whole texture across it.
    void cuadro(float x0, float y0, float x1, float y1)
    {
        // Two triangles cover the rectangle: (x0,y0)-(x1,y0)-(x1,y1) and (x0,y0)-(x1,y1)-(x0,y1).
        // They use z 0.5, rhw 1, and UVs running 0 to 1. White vertices leave the texel colours
        // unchanged.
        const VERTICE_TL v[6] = {{x0, y0, 0.5f, 1, kBlanco, 0, 0}, {x1, y0, 0.5f, 1, kBlanco, 1, 0},
            {x1, y1, 0.5f, 1, kBlanco, 1, 1}, {x0, y0, 0.5f, 1, kBlanco, 0, 0}, {x1, y1, 0.5f, 1, kBlanco, 1, 1},
            {x0, y1, 0.5f, 1, kBlanco, 0, 1}};
        d->dibujarTriangulosTL(v, 6);
        // The new drawing makes the cached read-back stale.
        imagen.clear();
    }

    CarpetaTemporal tmp;
    Ventana* ventana = nullptr;
    CDispositivoRender* d = nullptr;
    CInterfazTexturas* g = nullptr;
    std::vector<std::uint32_t> imagen;
};

TEST_F(TexturasPantallaTest, AlphaTestAtFiftyHidesTexelsBelowIt)
{
    // The texel alphas are 49 (0x31) and 50 (0x32). With point sampling, a 2-texel texture over
    // 200 pixels puts texel 0 at x 50 and texel 1 at x 150.
    const int t = textura("alfa.tga", tga32(2, 1, {0x31FF0000, 0x32FF0000}), false, 1);
    g->usarTextura(0, t);
    ASSERT_TRUE(d->setEstado(ER_PRUEBA_ALFA, 1));
    ASSERT_TRUE(d->setEstado(ER_REFERENCIA_ALFA, 50));
    cuadro(0, 0, 200, 100);
    EXPECT_TRUE(cerca(pixel(50, 50), kNegro)) << "alpha 49";
    EXPECT_TRUE(cerca(pixel(150, 50), kRojo)) << "alpha 50";
    // Untextured, the vertex colour and alpha are drawn.
    g->usarTextura(0, -1);
    d->setEstado(ER_PRUEBA_ALFA, 0);
    cuadro(0, 0, 200, 100);
    EXPECT_TRUE(cerca(pixel(50, 50), kBlanco));
}

TEST_F(TexturasPantallaTest, PointAndLinearSampling)
{
    const std::string dos = tga32(2, 1, {kNegro, kBlanco});
    const int punto = textura("punto.tga", dos, false, 1);
    const int lineal = textura("lineal.tga", dos, false, 2);
    g->usarTextura(0, punto);
    cuadro(0, 0, 200, 100);
    // Under point sampling, the switch between the two texels falls at x 100.
    EXPECT_TRUE(cerca(pixel(95, 50), kNegro));
    EXPECT_TRUE(cerca(pixel(105, 50), kBlanco));
    g->usarTextura(0, lineal);
    cuadro(0, 0, 200, 100);
    // Linear sampling puts the texel centres at x 50 and x 150. x 100 lies midway and reads grey,
    // and x 80 already mixes in some white.
    const int gris = int(pixel(100, 50) & 0xFF);
    EXPECT_GT(gris, 60);
    EXPECT_LT(gris, 200);
    EXPECT_GT(int(pixel(80, 50) & 0xFF), 0);
}

TEST_F(TexturasPantallaTest, TextureWithoutMipLevelsIsNotBlackUnderMipFilter)
{
    std::vector<uint32_t> rojos(64, kRojo);
    const int t = textura("sin_mip.tga", tga32(8, 8, rojos), false, 2);
    // The mip filter is set although the texture has no levels. The 4 x 4 quad halves the 8 x 8
    // texture.
    ASSERT_EQ(g->getTextura(t)->filtroMip, 2);
    g->usarTextura(0, t);
    cuadro(10, 10, 14, 14); // minified
    EXPECT_TRUE(cerca(pixel(12, 12), kRojo));
    // With its own levels the mip filter samples them.
    const int conMip = textura("con_mip.tga", tga32(8, 8, rojos), true, 2);
    g->usarTextura(0, conMip);
    // This quad shrinks the texture by a factor of 4.
    cuadro(20, 10, 22, 12);
    EXPECT_TRUE(cerca(pixel(21, 11), kRojo));
}

TEST_F(TexturasPantallaTest, RedJpegAndRedBmpDrawRed)
{
    const uint32_t rojos[4] = {kRojo, kRojo, kRojo, kRojo};
    const int bmp = textura("rojo.bmp", bmp24(2, 2, rojos), true, 2);
    const int jpg = textura("rojo.jpg", jpegUniforme(8, 8, 0xFF0000), true, 2);
    g->usarTextura(0, bmp);
    cuadro(0, 0, 50, 50);
    g->usarTextura(0, jpg);
    cuadro(100, 0, 150, 50);
    EXPECT_TRUE(cerca(pixel(25, 25), kRojo));
    // The JPEG gets a looser tolerance than the BMP.
    EXPECT_TRUE(cerca(pixel(125, 25), kRojo, 6));
}

TEST_F(TexturasPantallaTest, PictureClippedAtMinusTenShowsFromItsEleventhColumn)
{
    std::vector<uint32_t> columnas;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 20; ++x)
            columnas.push_back(0xFF000000u | uint32_t(10 * (x + 1)) << 16 | 0x40);
    tmp.escribir("columnas.tga", tga32(20, 4, columnas));
    CTextureHandle h;
    ASSERT_TRUE(h.setNombre("./columnas.tga"));
    ASSERT_TRUE(h.cargar());
    // Blending that would hide anything drawn: the picture ignores it and leaves it set.
    d->setEstado(ER_MEZCLA, 1);
    d->setEstado(ER_MEZCLA_ORIGEN, 1);
    d->setEstado(ER_MEZCLA_DESTINO, 2);
    // At x -10 the first 10 columns fall off screen, so screen column x shows picture column 10 +
    // x. Its 4 rows cover y 5 to 8. At x 790, screen column 799 shows picture column 9.
    h.dibujar(-10, 5, true);
    h.dibujar(790, 20, true);
    imagen.clear();
    for (int x = 0; x < 10; ++x)
        EXPECT_EQ(pixel(x, 5), columnas[std::size_t(10 + x)]) << x;
    EXPECT_EQ(pixel(10, 5), kNegro);
    EXPECT_EQ(pixel(0, 8), columnas[10]);
    EXPECT_EQ(pixel(0, 9), kNegro);
    EXPECT_EQ(pixel(799, 20), columnas[9]);
    cuadro(300, 300, 310, 310);
    // This untextured quad would be white. Reading black shows the blend state set earlier is
    // still in force.
    EXPECT_EQ(pixel(305, 305), kNegro) << "blending still set";
}

TEST_F(TexturasPantallaTest, ScreenshotBmpEqualsTheImageReadBack)
{
    const int t = textura("cuatro.tga", tga32(2, 2, {kRojo, 0xFF00FF00, 0xFF0000FF, 0xFF808080}), false, 2);
    g->usarTextura(0, t);
    cuadro(10, 10, 300, 200);
    // The capture is written into the mounted folder as "./default0000.BMP". Each row is converted
    // to ARGB and compared with the read-back frame.
    setFormatoCaptura(kFormatoCapturaBmp);
    ASSERT_TRUE(capturarPantalla());
    std::vector<std::uint32_t> leida;
    ASSERT_TRUE(d->leerImagen(leida));
    CImagen fichero;
    ASSERT_TRUE(fichero.cargar("./default0000.BMP"));
    ASSERT_EQ(fichero.getAncho(), d->getAncho());
    ASSERT_EQ(fichero.getAlto(), d->getAlto());
    std::vector<uint32_t> fila(std::size_t(d->getAncho()));
    for (int y = 0; y < d->getAlto(); ++y) {
        fichero.getFormato().aARGB(fila.data(), fichero.getFila(y), d->getAncho());
        ASSERT_TRUE(std::equal(fila.begin(), fila.end(), leida.begin() + std::ptrdiff_t(y) * d->getAncho())) << y;
    }
}

} // namespace
