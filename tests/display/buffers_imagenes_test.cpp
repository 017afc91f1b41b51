// The graphics layer on OpenGL in a real window: a vertex buffer's lock of a range sends that range only, a discard
// lock draws what it wrote, the device's quads (its text) cover what strips would, and a kept 2D picture is copied,
// in part, and updated without being made again.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/dispositivo_render.h"
#include "engine/tabla_buffers.h"
#include "platform/capa_grafica.h"
#include "platform/ventana.h"

namespace {

constexpr std::uint32_t kNegro = 0xFF000000;
constexpr std::uint32_t kBlanco = 0xFFFFFFFF;
constexpr std::uint32_t kRojo = 0xFFFF0000;
constexpr std::uint32_t kVerde = 0xFF00FF00;
constexpr std::uint32_t kAzul = 0xFF0000FF;

plataforma::ResultadoMensaje procedimiento(
    plataforma::Ventana* v, unsigned m, plataforma::ParamW w, plataforma::ParamL l)
{
    return plataforma::procesarPorDefecto(v, m, w, l);
}

class CapaOpenGLTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("SDL_VIDEODRIVER", "x11", 1);
        setenv(plataforma::kVariableSiempreActiva, "1", 1);
        ventana = plataforma::crearVentana("Rodalia", 320, 240, procedimiento);
        ASSERT_NE(ventana, nullptr) << "no display: " << plataforma::errorVentana();
        plataforma::mostrarVentana(ventana, true);
        ASSERT_TRUE(crearDispositivoRender(false));
        d = getDispositivoRender();
        static const CListaTarjetas lista(true);
        ASSERT_TRUE(d->iniciarVentana(
            ventana, lista.get(0), lista.get(0).dispositivos[0], plataforma::rectanguloClientePantalla(ventana)))
            << d->capa().error();
        d->setEstado(ER_ZBUFFER, 0);
        d->limpiar(0, 0, 0);
        crearTablaBuffers();
    }
    void TearDown() override
    {
        liberarTablaBuffers();
        liberarDispositivoRender();
        plataforma::destruirVentana(ventana);
        plataforma::vaciarMensajes();
    }
    std::uint32_t pixel(int x, int y)
    {
        std::vector<std::uint32_t> imagen;
        EXPECT_TRUE(d->leerImagen(imagen));
        return imagen.at(std::size_t(y) * std::size_t(d->getAncho()) + std::size_t(x));
    }
    // A quad's four vertices in strip order: top-left, top-right, bottom-left, bottom-right.
    static void quad(VERTICE_TL* v, float x0, float y0, float x1, float y1, std::uint32_t color)
    {
        v[0] = {x0, y0, 0, 1, color, 0, 0};
        v[1] = {x1, y0, 0, 1, color, 1, 0};
        v[2] = {x0, y1, 0, 1, color, 0, 1};
        v[3] = {x1, y1, 0, 1, color, 1, 1};
    }

    plataforma::Ventana* ventana = nullptr;
    CDispositivoRender* d = nullptr;
};

TEST_F(CapaOpenGLTest, ALockOfARangeSendsThatRangeOnly)
{
    const int b = crearBuffer(8, BUFFER_VERTICE_TL, true, 0);
    ASSERT_GE(b, 0);
    auto* v = static_cast<VERTICE_TL*>(bloquearBuffer(b, BLOQUEO_SOLO_ESCRITURA));
    ASSERT_NE(v, nullptr);
    quad(v, 10, 10, 20, 20, kRojo);
    quad(v + 4, 30, 10, 40, 20, kVerde);
    desbloquearBuffer(b);
    const std::uint16_t indices[6] = {0, 1, 2, 2, 1, 3};
    // Counter-clockwise as seen: drawn whatever the culling.
    d->setEstado(ER_CARAS, 1);
    ASSERT_EQ(dibujarBuffer(b, 0, 4, indices, 6), 2);
    ASSERT_EQ(dibujarBuffer(b, 4, 4, indices, 6), 2);
    EXPECT_EQ(pixel(15, 15), kRojo);
    EXPECT_EQ(pixel(35, 15), kVerde);

    // The second quad turns blue through a lock of its vertices. The first one's colour is changed too, behind the
    // lock's back: had the whole buffer been sent, it would show.
    auto* segundo = static_cast<VERTICE_TL*>(bloquearBuffer(b, BLOQUEO_SOLO_ESCRITURA, 4, 4));
    ASSERT_EQ(segundo, v + 4);
    quad(segundo, 30, 10, 40, 20, kAzul);
    for (int i = 0; i < 4; ++i)
        v[i].color = kBlanco;
    desbloquearBuffer(b);
    d->limpiar(0, 0, 0);
    dibujarBuffer(b, 0, 4, indices, 6);
    dibujarBuffer(b, 4, 4, indices, 6);
    EXPECT_EQ(pixel(15, 15), kRojo);
    EXPECT_EQ(pixel(35, 15), kAzul);

    // A discard lock: what it writes is drawn.
    auto* nuevo = static_cast<VERTICE_TL*>(bloquearBuffer(b, BLOQUEO_SOLO_ESCRITURA | BLOQUEO_DESCARTAR, 0, 4));
    ASSERT_NE(nuevo, nullptr);
    quad(nuevo, 50, 10, 60, 20, kVerde);
    desbloquearBuffer(b);
    d->limpiar(0, 0, 0);
    dibujarBuffer(b, 0, 4, indices, 6);
    EXPECT_EQ(pixel(55, 15), kVerde);
    EXPECT_EQ(pixel(15, 15), kNegro);
}

// The device's quads cover the pixels the same quads drawn as strips of four cover.
TEST_F(CapaOpenGLTest, TheDevicesQuadsCoverWhatStripsCover)
{
    d->setEstado(ER_CARAS, 3);
    std::vector<VERTICE_TL> quads(4 * 3);
    // Thin and odd-sized, so that a triangle drawn otherwise would show on the diagonal's pixels.
    quad(&quads[0], 10.5f, 10, 37, 13, kRojo);
    quad(&quads[4], 40, 10, 41, 30, kVerde);
    quad(&quads[8], 50, 10, 79.25f, 29.75f, kAzul);
    std::vector<std::uint32_t> tiras;
    std::vector<std::uint32_t> lote;
    for (int q = 0; q < 3; ++q)
        d->dibujarTiraTL(&quads[std::size_t(q) * 4], 4);
    ASSERT_TRUE(d->leerImagen(tiras));
    d->limpiar(0, 0, 0);
    d->dibujarQuadsTL(quads.data(), 3);
    ASSERT_TRUE(d->leerImagen(lote));
    EXPECT_TRUE(lote == tiras);
}

TEST_F(CapaOpenGLTest, AKeptPictureIsCopiedInPartAndUpdatedInPlace)
{
    plataforma::CapaGrafica& capa = d->capa();
    const std::uint32_t pixeles[8] = {kRojo, kVerde, kAzul, kBlanco, kAzul, kBlanco, kRojo, kVerde};
    const int imagen = capa.crearImagen2D(4, 2, pixeles);
    ASSERT_GE(imagen, 0);
    // Blending on changes nothing of a copy.
    d->setEstado(ER_MEZCLA, 1);
    ASSERT_TRUE(capa.copiarImagen2D(imagen, 10, 20, 0, 0, 4, 2));
    ASSERT_TRUE(capa.copiarImagen2D(imagen, 30, 20, 1, 1, 2, 1));
    EXPECT_EQ(pixel(10, 20), kRojo);
    EXPECT_EQ(pixel(13, 20), kBlanco);
    EXPECT_EQ(pixel(12, 21), kRojo);
    EXPECT_EQ(pixel(30, 20), kBlanco);
    EXPECT_EQ(pixel(31, 20), kRojo);
    EXPECT_EQ(pixel(32, 20), kNegro);
    EXPECT_EQ(pixel(30, 21), kNegro);

    const std::uint32_t otros[8] = {kVerde, kVerde, kVerde, kVerde, kAzul, kAzul, kAzul, kAzul};
    ASSERT_TRUE(capa.actualizarImagen2D(imagen, otros));
    ASSERT_TRUE(capa.copiarImagen2D(imagen, 10, 20, 0, 0, 4, 2));
    EXPECT_EQ(pixel(11, 20), kVerde);
    EXPECT_EQ(pixel(11, 21), kAzul);

    capa.liberarImagen2D(imagen);
    EXPECT_FALSE(capa.copiarImagen2D(imagen, 10, 20, 0, 0, 4, 2));
    EXPECT_FALSE(capa.actualizarImagen2D(imagen, otros));
    // Handles are not given twice.
    const int otra = capa.crearImagen2D(4, 2, otros);
    EXPECT_NE(otra, imagen);
    capa.liberarImagen2D(otra);
}

} // namespace
