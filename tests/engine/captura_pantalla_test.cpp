// Screenshots: their names, the counter, and the file written from the drawn image.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "carpeta_temporal.h"
#include "core/sistema_ficheros.h"
#include "engine/captura_pantalla.h"
#include "engine/dispositivo_render.h"
#include "engine/imagen.h"
#include "platform/capa_grabadora.h"

namespace {

// The name is the folder prefix .\\, then the given prefix or default when it is null, then the
// counter in at least four digits and never cut (12345 keeps all five), then the format's
// upper-case extension.
TEST(NombreCaptura, CuatroCifrasAlMenos)
{
    const struct {
        const char* prefijo;
        int contador, formato;
        const char* nombre;
    } casos[] = {
        {nullptr, 0, kFormatoCapturaBmp, ".\\default0000.BMP"},
        {nullptr, 1, kFormatoCapturaBmp, ".\\default0001.BMP"},
        {nullptr, 12345, kFormatoCapturaBmp, ".\\default12345.BMP"},
        {nullptr, 7, kFormatoCapturaTga, ".\\default0007.TGA"},
        {nullptr, 7, kFormatoCapturaJpg, ".\\default0007.JPG"},
        {"etapa", 42, kFormatoCapturaBmp, ".\\etapa0042.BMP"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(nombreCaptura(c.prefijo, c.contador, c.formato), c.nombre);
}

// Each test starts with the file system rooted at its own temporary folder as "./", the capture
// state released, and a render device whose recording layer supplies the image a capture reads;
// TearDown releases them again.
class CapturaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CSistemaFicheros::cerrarTodo();
        ASSERT_TRUE(CSistemaFicheros::activar());
        ASSERT_TRUE(CSistemaFicheros::agregarRaiz(tmp.ruta().c_str(), "./"));
        liberarCapturaPantalla();
        auto capa = std::make_unique<plataforma::CapaGrabadora>();
        // Kept before the move: the device owns the layer, so this pointer holds only until
        // liberarDispositivoRender in TearDown.
        grabadora = capa.get();
        ASSERT_TRUE(crearDispositivoRender(false, std::move(capa)));
    }
    void TearDown() override
    {
        liberarCapturaPantalla();
        liberarDispositivoRender();
        CSistemaFicheros::cerrarTodo();
    }
    // A 640 x 480 full-screen mode on the first card's first device; until it is set,
    // capturarPantalla fails.
    void iniciar()
    {
        const CListaTarjetas tarjetas(true);
        ASSERT_TRUE(getDispositivoRender()->iniciarPantallaCompleta(
            nullptr, tarjetas.get(0), tarjetas.get(0).dispositivos[0], CModoVideo(640, 480, 32)));
    }

    CarpetaTemporal tmp;
    plataforma::CapaGrabadora* grabadora = nullptr;
};

TEST_F(CapturaTest, NumeraLasCapturasYEscribeLaImagenDibujada)
{
    EXPECT_FALSE(capturarPantalla()) << "device not ready";
    iniciar();
    // Every pixel is one colour except the first, so reading back the first two pixels of row 0
    // checks both the colour and the order.
    grabadora->imagen.assign(640 * 480, 0xFF102030);
    grabadora->imagen[0] = 0xFFFF0000;
    setFormatoCaptura(kFormatoCapturaBmp);
    EXPECT_TRUE(capturarPantalla());
    EXPECT_TRUE(capturarPantalla());
    EXPECT_TRUE(CSistemaFicheros::existe("./default0000.BMP"));
    EXPECT_TRUE(CSistemaFicheros::existe("./default0001.BMP"));
    CImagen leida;
    ASSERT_TRUE(leida.cargar("./default0001.BMP"));
    EXPECT_EQ(leida.getAncho(), 640);
    EXPECT_EQ(leida.getAlto(), 480);
    uint32_t argb[2];
    leida.getFormato().aARGB(argb, leida.getFila(0), 2);
    EXPECT_EQ(argb[0], 0xFFFF0000u);
    EXPECT_EQ(argb[1], 0xFF102030u);

    // A code that names no format writes nothing but uses its number.
    setFormatoCaptura(9);
    // Returns true and uses up number 0002 without writing a file, so the TGA after it is 0003.
    EXPECT_TRUE(capturarPantalla());
    setFormatoCaptura(kFormatoCapturaTga);
    EXPECT_TRUE(capturarPantalla());
    EXPECT_TRUE(CSistemaFicheros::existe("./default0003.TGA"));
    EXPECT_FALSE(CSistemaFicheros::existe("./default0002.TGA"));
}

TEST_F(CapturaTest, UnProcesoNuevoNoSobrescribeLasAnteriores)
{
    // With 0000, 0001 and 0003 taken, the counter starts at the first free number, 2; the second
    // capture skips 0003 and takes 0004, leaving the counter at 5.
    tmp.escribir("default0000.BMP", "earlier");
    tmp.escribir("default0001.BMP", "earlier");
    tmp.escribir("default0003.BMP", "earlier");
    iniciar();
    setFormatoCaptura(kFormatoCapturaBmp);
    EXPECT_EQ(getContadorCaptura(), 2);
    EXPECT_TRUE(capturarPantalla());
    EXPECT_TRUE(capturarPantalla());
    EXPECT_EQ(tmp.leer("default0000.BMP"), "earlier");
    EXPECT_EQ(tmp.leer("default0001.BMP"), "earlier");
    EXPECT_EQ(tmp.leer("default0003.BMP"), "earlier");
    EXPECT_TRUE(CSistemaFicheros::existe("./default0002.BMP"));
    EXPECT_TRUE(CSistemaFicheros::existe("./default0004.BMP"));
    EXPECT_EQ(getContadorCaptura(), 5);
}

} // namespace
