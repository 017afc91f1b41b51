// Textures, pictures, the texture manager and the picture table on the recording graphics layer.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "carpeta_temporal.h"
#include "core/sistema_ficheros.h"
#include "engine/dispositivo_render.h"
#include "engine/gestor_imagenes.h"
#include "engine/gestor_texturas.h"
#include "engine/textura.h"
#include "imagenes_prueba.h"
#include "platform/capa_grabadora.h"

namespace {

using namespace imagenes_prueba;
using plataforma::CapaGrabadora;
using plataforma::EstadoEtapa;
using Lineas = std::vector<std::string>;

// Opaque colours packed as alpha, red, green, blue, one byte each, the same order the recorder's
// texels are compared in.
constexpr uint32_t kRojo = 0xFFFF0000;
constexpr uint32_t kVerde = 0xFF00FF00;
constexpr uint32_t kAzul = 0xFF0000FF;
constexpr uint32_t kBlanco = 0xFFFFFFFF;

// Writes each ARGB word as four bytes, so the tests can expect the recorder to hold the same words
// back in the order listed.
std::string tga32(int ancho, int alto, const std::vector<uint32_t>& argb)
{
    return tga(ancho, alto, 32, 0x28, palabras(argb.data(), int(argb.size()), 4));
}

// The file layer rooted in a temporary folder, and the device started on the recorder.
class TexturasTest : public ::testing::Test {
protected:
    // Clears any earlier file-layer state and roots the temporary folder at "./". It writes a red
    // 2 x 2 BMP, a red 8 x 8 JPEG, and a 4 x 2 TGA whose last texel has alpha 0x80. A 1 x 1 TGA
    // goes only in dos/, for the path-search tests. The device is created but not started.
    void SetUp() override
    {
        CSistemaFicheros::cerrarTodo();
        ASSERT_TRUE(CSistemaFicheros::activar());
        ASSERT_TRUE(CSistemaFicheros::agregarRaiz(tmp.ruta().c_str(), "./"));
        const uint32_t rojos[4] = {kRojo, kRojo, kRojo, kRojo};
        tmp.escribir("rojo.bmp", bmp24(2, 2, rojos));
        tmp.escribir("rojo.jpg", jpegUniforme(8, 8, 0xFF0000));
        tmp.escribir("cuatro.tga", tga32(4, 2, {kRojo, kVerde, kAzul, kBlanco, kRojo, kVerde, kAzul, 0x80000000}));
        tmp.escribir("dos/solo.tga", tga32(1, 1, {kVerde}));
        auto capa = std::make_unique<CapaGrabadora>();
        grabadora = capa.get();
        ASSERT_TRUE(crearDispositivoRender(false, std::move(capa)));
        d = getDispositivoRender();
    }
    // Both managers are freed while the device still exists, and the file layer is closed last so
    // the next SetUp starts from nothing.
    void TearDown() override
    {
        liberarGestorTexturas();
        liberarGestorImagenes();
        liberarDispositivoRender();
        CSistemaFicheros::cerrarTodo();
    }

    // 320 x 200 gives the clipping tests a small screen whose edges are easy to hit. The log is
    // cleared so only the test's own calls are compared.
    void iniciar(int bpp = 32)
    {
        ASSERT_TRUE(d->iniciarPantallaCompleta(nullptr, CListaTarjetas(true).get(0),
            CListaTarjetas(true).get(0).dispositivos[0], CModoVideo(320, 200, bpp)));
        grabadora->vaciarRegistro();
    }
    // rfind at position 0 is a starts-with test, so one kind of call can be picked out of a log
    // that holds others.
    Lineas lineas(const char* comienzo) const
    {
        Lineas r;
        for (const std::string& l : grabadora->registro)
            if (l.rfind(comienzo, 0) == 0)
                r.push_back(l);
        return r;
    }

    CarpetaTemporal tmp;
    CapaGrabadora* grabadora = nullptr;
    CDispositivoRender* d = nullptr;
};

TEST_F(TexturasTest, NombresDeTexturaYSusRechazos)
{
    // "./" + 249 + ".bmp" is 255 characters and one more is 256. Both files exist, so the refusal
    // of the longer one comes from its length alone.
    const std::string largo255 = "./" + std::string(249, 'a') + ".bmp";
    const std::string largo256 = "./" + std::string(250, 'a') + ".bmp";
    ASSERT_EQ(largo255.size(), 255u);
    tmp.escribir(largo255.substr(2), "x");
    tmp.escribir(largo256.substr(2), "x");

    CTextureDX7 t;
    // Before any name is set the texture reports a placeholder name, and nombrePuesto is false.
    EXPECT_STREQ(t.getNombre(), "CTextureDX7.bmp");
    EXPECT_FALSE(t.nombrePuesto());
    EXPECT_FALSE(t.setNombre(""));
    EXPECT_FALSE(t.setNombre(nullptr));
    EXPECT_FALSE(t.setNombre("./no_existe.bmp"));
    EXPECT_FALSE(t.setNombre(largo256.c_str()));
    EXPECT_STREQ(t.getNombre(), "CTextureDX7.bmp");
    EXPECT_TRUE(t.setNombre(largo255.c_str()));
    // The name match ignores case: the same path in upper case is recognised.
    EXPECT_TRUE(t.tieneNombre(("./" + std::string(249, 'A') + ".BMP").c_str()));

    // Created, it keeps its name.
    iniciar();
    ASSERT_TRUE(t.setNombre("./rojo.bmp"));
    ASSERT_TRUE(t.crear(false, false));
    // Once created, neither the name nor the format can change, and the old name stays.
    EXPECT_FALSE(t.setNombre("./cuatro.tga"));
    EXPECT_FALSE(t.setFormato(CabeceraImagen{}));
    EXPECT_STREQ(t.getNombre(), "./rojo.bmp");
    // Emptying frees the surface (-1, no textures left on the recorder) and swaps in another
    // placeholder name.
    t.vaciar();
    EXPECT_STREQ(t.getNombre(), "shutDown.bmp");
    EXPECT_FALSE(t.nombrePuesto());
    EXPECT_EQ(t.getSuperficie(), -1);
    EXPECT_EQ(grabadora->numTexturas(), 0);

    // Release never deletes.
    EXPECT_EQ(t.AddRef(), 1);
    EXPECT_EQ(t.Release(), 0);
    EXPECT_EQ(t.referencias(), 0);
}

TEST_F(TexturasTest, CrearLeeLaImagenYAnotaElFormatoCreado)
{
    CTextureDX7 t;
    ASSERT_TRUE(t.setNombre("./cuatro.tga"));
    // Creation needs a started device; the unnamed texture below fails even after the device
    // starts.
    EXPECT_FALSE(t.crear(true, true)) << "device not ready";
    CTextureDX7 sinNombre;
    iniciar();
    EXPECT_FALSE(sinNombre.crear(true, true));

    ASSERT_TRUE(t.crear(true, true));
    // A second crear on an existing texture succeeds without another crearTextura call, as the
    // single log line below shows.
    EXPECT_TRUE(t.crear(true, true)); // already there
    // 3 is the level count for 4 x 2 with mipmaps: 4 x 2, 2 x 1 and 1 x 1. The pitch is 4 texels x
    // 4 bytes = 16.
    EXPECT_EQ(lineas("crearTextura"), (Lineas{"crearTextura 4x2 3"}));
    EXPECT_EQ(t.getFormato().formato, FORMATO_A8R8G8B8);
    EXPECT_EQ(t.getFormato().ancho, 4);
    EXPECT_EQ(t.getFormato().alto, 2);
    EXPECT_EQ(t.getFormato().pitch, 16);
    EXPECT_EQ(grabadora->texels(t.getSuperficie()),
        (std::vector<uint32_t>{kRojo, kVerde, kAzul, kBlanco, kRojo, kVerde, kAzul, 0x80000000}));
    EXPECT_TRUE(t.mipmaps());

    // Each source shows its own colours: a BMP (blue first) and a JPEG (red first) are both red.
    for (const char* nombre : {"./rojo.bmp", "./rojo.jpg"}) {
        CTextureDX7 r;
        ASSERT_TRUE(r.setNombre(nombre));
        ASSERT_TRUE(r.crear(false, false)) << nombre;
        // Without alpha in the file the format is 24-bit RGB, and crear(false, false) makes a
        // single level.
        EXPECT_EQ(r.getFormato().formato, FORMATO_RGB24) << nombre;
        EXPECT_EQ(r.getFormato().pitch, r.getFormato().ancho * 3) << nombre;
        EXPECT_EQ(grabadora->nivelesTextura(r.getSuperficie()), 1);
        for (uint32_t texel : grabadora->texels(r.getSuperficie())) {
            // Red must be at least 250 and the low word at most 0x0505, a tolerance that lets
            // lossy JPEG decoding pass.
            EXPECT_GE((texel >> 16) & 0xFF, 250u) << nombre;
            EXPECT_LE(texel & 0xFFFF, 0x0505u) << nombre;
        }
    }

    // A requested format is what the texels are kept in: 5-6-5 has no alpha and 5-bit red.
    CTextureDX7 r565;
    CabeceraImagen pedido;
    pedido.formato = FORMATO_R5G6B5;
    ASSERT_TRUE(r565.setFormato(pedido));
    ASSERT_TRUE(r565.setNombre("./cuatro.tga"));
    ASSERT_TRUE(r565.crear(false, false));
    EXPECT_EQ(r565.getFormato().formato, FORMATO_R5G6B5);
    // Two bytes per texel: 4 x 2 = 8 bytes a row.
    EXPECT_EQ(r565.getFormato().pitch, 8);
    // White 0xFFFFFFFF read back as 0xFFF8FCF8 shows 5 bits of red (0xF8), 6 of green (0xFC) and 5
    // of blue (0xF8). The texel with alpha 0x80 comes back opaque, because 5-6-5 keeps no alpha.
    EXPECT_EQ(grabadora->texels(r565.getSuperficie())[3], 0xFFF8FCF8u);
    EXPECT_EQ(grabadora->texels(r565.getSuperficie())[7], 0xFF000000u);

    // A file that does not decode, and a device that refuses, fail and leave no texture.
    tmp.escribir("malo.tga", "not a picture");
    CTextureDX7 mala;
    ASSERT_TRUE(mala.setNombre("./malo.tga"));
    EXPECT_FALSE(mala.crear(true, true));
    EXPECT_EQ(mala.getSuperficie(), -1);
    // The recorder refuses this creation. After the switch is cleared, recargar on the same object
    // succeeds, so the failed attempt kept the name.
    grabadora->crearTexturaFalla = true;
    CTextureDX7 rechazada;
    ASSERT_TRUE(rechazada.setNombre("./rojo.bmp"));
    EXPECT_FALSE(rechazada.crear(true, true));
    grabadora->crearTexturaFalla = false;
    EXPECT_TRUE(rechazada.recargar());
}

TEST(CadenaMip, PromediaConFiltroYTomaUnoDeCadaDosSin)
{
    const std::vector<uint32_t> texels = {0xFF000000, 0xFF040404, 0xFF080808, 0xFF0C0C0C, //
        0xFF101010, 0xFF141414, 0xFF181818, 0xFF1C1C1C};
    // Only the levels below the base are returned. Filtered, the 2 x 1 level averages each 2 x 2
    // block: (00+04+10+14)/4 = 0x0A and (08+0C+18+1C)/4 = 0x12. The 1 x 1 level is (0A+12)/2 =
    // 0x0E, and alpha stays FF.
    const auto filtrada = cadenaMip(texels.data(), 4, 2, true);
    ASSERT_EQ(filtrada.size(), 2u);
    EXPECT_EQ(filtrada[0], (std::vector<uint32_t>{0xFF0A0A0A, 0xFF121212}));
    EXPECT_EQ(filtrada[1], (std::vector<uint32_t>{0xFF0E0E0E}));
    // Unfiltered, each level keeps the top-left texel of each block: 00 and 08, then 00.
    const auto sin = cadenaMip(texels.data(), 4, 2, false);
    ASSERT_EQ(sin.size(), 2u);
    EXPECT_EQ(sin[0], (std::vector<uint32_t>{0xFF000000, 0xFF080808}));
    EXPECT_EQ(sin[1], (std::vector<uint32_t>{0xFF000000}));
    // Odd and thin sizes end at 1 x 1.
    const std::vector<uint32_t> fila(5, kBlanco);
    // A width of 5 halves to 2 and then to 1, so a 5 x 1 row has two levels; a 1 x 1 picture has
    // none.
    const auto delgada = cadenaMip(fila.data(), 5, 1, true);
    ASSERT_EQ(delgada.size(), 2u);
    EXPECT_EQ(delgada[0].size(), 2u);
    EXPECT_EQ(delgada[1].size(), 1u);
    EXPECT_TRUE(cadenaMip(fila.data(), 1, 1, true).empty());
}

TEST_F(TexturasTest, GestorCargaCompartidaRutasYLiberacion)
{
    ASSERT_TRUE(crearGestorTexturas(0));
    // A second manager is refused while one exists.
    EXPECT_FALSE(crearGestorTexturas(0));
    CInterfazTexturas& g = *getGestorTexturas();
    iniciar();
    EXPECT_EQ(g.cargarTextura(nullptr, nullptr), -1);
    // With no search folders yet, a null prefix finds nothing.
    EXPECT_EQ(g.cargarTextura(nullptr, "solo.tga"), -1);
    EXPECT_FALSE(g.agregarRuta(nullptr));
    ASSERT_TRUE(g.agregarRuta("./uno/"));
    ASSERT_TRUE(g.agregarRuta("./dos/"));

    // Found in the second folder only, loaded with its prefix; the first folder does not find it.
    const int solo = g.cargarTextura(nullptr, "solo.tga");
    EXPECT_EQ(solo, 0);
    char nombre[kMaxNombreTextura + 1];
    ASSERT_TRUE(g.getNombreTextura(solo, nombre));
    EXPECT_STREQ(nombre, "./dos/solo.tga");
    // The search folder is kept in the stored name, so a lookup under ./uno/ misses it; the lookup
    // under ./dos/ ignores case.
    EXPECT_EQ(g.buscarTextura("./uno/", "solo.tga"), -1);
    EXPECT_EQ(g.buscarTextura("./DOS/", "SOLO.TGA"), solo);
    EXPECT_FALSE(g.getNombreTextura(1, nombre));

    // The same file twice: one index, two references.
    const int rojo = g.cargarTextura("./", "rojo.bmp");
    EXPECT_EQ(rojo, 1);
    // Loading the same file again, in other case, returns the same index and adds a reference.
    EXPECT_EQ(g.cargarTextura("./", "ROJO.BMP"), rojo);
    EXPECT_EQ(g.cargarTextura("./", "no_existe.bmp"), -1);
    ASSERT_TRUE(g.crearTextura(rojo, true, true));
    // Index 7 was never loaded and -1 is no index; neither reaches the device, and the recorder
    // still holds one texture.
    EXPECT_FALSE(g.crearTextura(7, true, true));
    EXPECT_FALSE(g.crearTextura(-1, true, true));
    EXPECT_EQ(grabadora->numTexturas(), 1);
    // liberarTextura answers the references left. The surface goes only when the count reaches 0;
    // -1 answers -1, and an unused index answers 0.
    EXPECT_EQ(g.liberarTextura(rojo), 1);
    EXPECT_EQ(grabadora->numTexturas(), 1);
    EXPECT_EQ(g.liberarTextura(rojo), 0);
    EXPECT_EQ(grabadora->numTexturas(), 0);
    EXPECT_EQ(g.liberarTextura(-1), -1);
    EXPECT_EQ(g.liberarTextura(9), 0);

    // The index stays valid: the surface is made again and bound when used.
    EXPECT_EQ(g.buscarTextura("./", "rojo.bmp"), rojo);
    ASSERT_TRUE(g.crearTextura(rojo, true, true));
    grabadora->vaciarRegistro();
    g.usarTextura(0, rojo);
    EXPECT_EQ(grabadora->texturaActual(), g.getTextura(rojo)->getSuperficie());

    // getTextura never answers null.
    CTexture* porDefecto = g.getTextura(-1);
    ASSERT_NE(porDefecto, nullptr);
    EXPECT_EQ(porDefecto, g.getTextura(99));
    EXPECT_EQ(porDefecto->getSuperficie(), -1);

    // With the folders cleared, a null prefix finds nothing again, even for a file found before.
    g.borrarRutas();
    EXPECT_EQ(g.cargarTextura(nullptr, "solo.tga"), -1);
}

TEST_F(TexturasTest, GestorEnlazaUnaVezYEnviaLosFiltrosSoloAlCambiar)
{
    ASSERT_TRUE(crearGestorTexturas(0));
    CInterfazTexturas& g = *getGestorTexturas();
    const int a = g.cargarTextura("./", "rojo.bmp");
    const int b = g.cargarTextura("./", "cuatro.tga");
    // Not ready: nothing reaches the device.
    g.usarTextura(0, a);
    // Before the device starts, setting a stage state answers false; the bind above reached
    // nothing either.
    EXPECT_FALSE(g.setEstadoEtapa(0, AJUSTE_FILTRO_MIN, 2));
    iniciar();
    ASSERT_TRUE(g.crearTextura(a, false, true));
    ASSERT_TRUE(g.crearTextura(b, true, true));
    grabadora->vaciarRegistro();

    // A texture's settings are 2; the remembered ones start at 1: all three go with the first bind.
    g.usarTextura(0, a);
    g.usarTextura(0, a);
    const int sa = g.getTextura(a)->getSuperficie();
    EXPECT_EQ(grabadora->registro, (Lineas{"usarTextura 0 " + std::to_string(sa), "setEstadoEtapa 0 FiltroMin 2",
                                       "setEstadoEtapa 0 FiltroMag 2", "setEstadoEtapa 0 FiltroMip 2"}));
    // The next texture with the same settings sends only its bind; one with another minification filter sends it.
    grabadora->vaciarRegistro();
    g.setParametroTextura(b, AJUSTE_FILTRO_MIN, 1);
    // A mip filter of 3 is dropped, so filtroMip stays 2, and setting 4 is not a filter at all.
    // Only the minification filter differs from a's, so only it is sent.
    g.setParametroTextura(b, AJUSTE_FILTRO_MIP, 3); // ignored
    g.setParametroTextura(b, 4, 1);                 // not a filter
    EXPECT_EQ(g.getTextura(b)->filtroMip, 2);
    g.usarTextura(0, b);
    EXPECT_EQ(grabadora->registro,
        (Lineas{"usarTextura 0 " + std::to_string(g.getTextura(b)->getSuperficie()), "setEstadoEtapa 0 FiltroMin 1"}));
    // One remembered set: back to a sends the minification filter again.
    grabadora->vaciarRegistro();
    g.usarTextura(0, a);
    EXPECT_EQ(grabadora->registro, (Lineas{"usarTextura 0 " + std::to_string(sa), "setEstadoEtapa 0 FiltroMin 2"}));
    EXPECT_EQ(grabadora->estadoEtapa(EstadoEtapa::FiltroMin), 2u);

    // Unbinding, and an invalid index, clear the stage.
    grabadora->vaciarRegistro();
    g.usarTextura(0, -1);
    g.usarTextura(0, 55);
    // Both an explicit -1 and the unknown index 55 unbind the stage.
    EXPECT_EQ(grabadora->registro, (Lineas{"usarTextura 0 -1", "usarTextura 0 -1"}));
    EXPECT_EQ(grabadora->texturaActual(), -1);

    g.setMarcaTextura(a, 7);
    // Index 40 was never loaded, so the mark is ignored.
    g.setMarcaTextura(40, 7);
    EXPECT_EQ(g.getTextura(a)->marca, 7);
}

TEST_F(TexturasTest, EstadosDeEtapaDeLaTabla)
{
    ASSERT_TRUE(crearGestorTexturas(0));
    CInterfazTexturas& g = *getGestorTexturas();
    iniciar();
    // Settings 0..8 map to the names logged. OperacionColor accepts up to 6 and refuses 7, and
    // OperacionAlfa refuses 0. ArgAlfa2 refuses 4 and FiltroMin refuses 4. FiltroMip 3 is accepted
    // yet sends nothing, and settings 9 and -1 are unknown.
    const struct {
        int ajuste, valor;
        bool aceptado;
        const char* enviado; // null: nothing reaches the device
    } casos[] = {
        {0, 4, true, "setEstadoEtapa 0 OperacionColor 4"},
        {1, 2, true, "setEstadoEtapa 0 OperacionAlfa 2"},
        {0, 6, true, "setEstadoEtapa 0 OperacionColor 6"},
        {0, 7, false, nullptr},
        {1, 0, false, nullptr},
        {2, 2, true, "setEstadoEtapa 0 ArgColor1 2"},
        {3, 1, true, "setEstadoEtapa 0 ArgColor2 1"},
        {4, 3, true, "setEstadoEtapa 0 ArgAlfa1 3"},
        {5, 1, true, "setEstadoEtapa 0 ArgAlfa2 1"},
        {5, 4, false, nullptr},
        {6, 3, true, "setEstadoEtapa 0 FiltroMag 3"},
        {7, 1, true, "setEstadoEtapa 0 FiltroMin 1"},
        {7, 4, false, nullptr},
        {8, 2, true, "setEstadoEtapa 0 FiltroMip 2"},
        {8, 3, true, nullptr},
        {8, 0, false, nullptr},
        {9, 1, false, nullptr},
        {-1, 1, false, nullptr},
    };
    for (const auto& c : casos) {
        grabadora->vaciarRegistro();
        EXPECT_EQ(g.setEstadoEtapa(0, c.ajuste, c.valor), c.aceptado) << c.ajuste << " " << c.valor;
        EXPECT_EQ(grabadora->registro, c.enviado ? Lineas{c.enviado} : Lineas{}) << c.ajuste << " " << c.valor;
    }
}

TEST_F(TexturasTest, LasTexturasPerdidasSeRehacenAlRestaurarLaEscena)
{
    ASSERT_TRUE(crearGestorTexturas(0));
    CInterfazTexturas& g = *getGestorTexturas();
    iniciar();
    const int a = g.cargarTextura("./", "rojo.bmp");
    const int b = g.cargarTextura("./", "cuatro.tga");
    ASSERT_TRUE(g.crearTextura(a, false, false));
    ASSERT_TRUE(g.crearTextura(b, true, true));
    const int perdida = g.getTextura(b)->getSuperficie();
    const int intacta = g.getTextura(a)->getSuperficie();
    g.usarTextura(0, b);
    // Only b's surface is marked lost, and the next scene start reports SuperficiePerdida. That
    // makes the device ask the manager to remake lost textures, so a keeps its surface.
    grabadora->texturasPerdidas = {perdida};
    grabadora->respuestasIniciarEscena = {plataforma::ResultadoCapa::SuperficiePerdida};
    grabadora->vaciarRegistro();
    d->iniciarEscena();
    EXPECT_EQ(g.getTextura(a)->getSuperficie(), intacta);
    EXPECT_NE(g.getTextura(b)->getSuperficie(), perdida);
    EXPECT_NE(g.getTextura(b)->getSuperficie(), -1);
    // b was created with mipmaps and filtering, so the new surface again has the three levels of a
    // 4 x 2 chain, and only b is logged.
    EXPECT_EQ(grabadora->nivelesTextura(g.getTextura(b)->getSuperficie()), 3) << "same mip and filter choice";
    EXPECT_EQ(lineas("crearTextura"), (Lineas{"crearTextura 4x2 3"}));
    // Bound again at its next use.
    g.usarTextura(0, b);
    EXPECT_EQ(grabadora->texturaActual(), g.getTextura(b)->getSuperficie());

    // Without a manager the device restores nothing.
    liberarGestorTexturas();
    grabadora->respuestasIniciarEscena = {plataforma::ResultadoCapa::SuperficiePerdida};
    // Passing here only means the scene start returns with no manager to call.
    d->iniciarEscena();
}

TEST_F(TexturasTest, ImagenesPlanasSeRecortanAlDibujar)
{
    CTextureHandle h;
    // A new handle carries a placeholder name until one is set; a 300-character name is refused.
    EXPECT_TRUE(h.tieneNombre("DEFAULT.BMP"));
    EXPECT_FALSE(h.setNombre("./no_existe.tga"));
    EXPECT_FALSE(h.cargar());
    EXPECT_FALSE(h.setNombre(("./" + std::string(300, 'a')).c_str()));
    ASSERT_TRUE(h.setNombre("./cuatro.tga"));
    EXPECT_FALSE(h.cargar()) << "device not ready";
    iniciar();
    ASSERT_TRUE(h.cargar());
    EXPECT_EQ(h.getAncho(), 4);
    EXPECT_EQ(h.getAlto(), 2);
    // On the 320 x 200 screen, a 4 x 2 picture drawn at x = -1 loses one column (3 x 2 at 0). At
    // 318, 199 it keeps 2 x 1. At x 320, y 200 or x -4 nothing is left to draw, and without
    // recortar it is copied whole off the edge.
    const struct {
        int x, y;
        bool recortar;
        const char* copia; // null: nothing drawn
    } casos[] = {
        {5, 6, true, "copiarPixeles 5 6 4x2"},
        {-1, 0, true, "copiarPixeles 0 0 3x2"},
        {0, -1, true, "copiarPixeles 0 0 4x1"},
        {318, 199, true, "copiarPixeles 318 199 2x1"},
        {320, 0, true, nullptr},
        {0, 200, true, nullptr},
        {-4, 0, true, nullptr},
        {-10, 0, false, "copiarPixeles -10 0 4x2"},
    };
    for (const auto& c : casos) {
        grabadora->vaciarRegistro();
        h.dibujar(c.x, c.y, c.recortar);
        EXPECT_EQ(grabadora->registro, c.copia ? Lineas{c.copia} : Lineas{}) << c.x << " " << c.y;
    }
    // Copies share the loaded picture.
    CTextureHandle copia = h;
    EXPECT_TRUE(copia.cargada());
    EXPECT_TRUE(copia.tieneNombre("./CUATRO.TGA"));
}

// A panel in the top-left corner of a larger picture whose rest is clear (a dialog's background) covers only itself:
// the opaque copy leaves out the clear rows and columns round it, also when cut at the screen's edge. A picture clear
// throughout draws nothing; one without an alpha channel draws whole.
TEST_F(TexturasTest, APictureCopiesOnlyTheRectangleThatIsNotClear)
{
    constexpr uint32_t c = 0x00000000;
    // Only the centre 2 x 2 at (1, 1) has alpha; 0x01000000, with alpha 1 and no colour, still
    // counts as not clear.
    tmp.escribir("panel.tga", tga32(4, 4, {c, c, c, c, c, kRojo, 0x01000000, c, c, kVerde, kAzul, c, c, c, c, c}));
    tmp.escribir("claro.tga", tga32(2, 2, {c, c, c, c}));
    iniciar();
    // The visible block sits one texel in, so drawing at 10, 20 copies at 11, 21. At -2 it spans x
    // -1..0 and keeps one column at 0. At 318, 198 it spans 319..320 and 199..200, leaving 1 x 1.
    // The BMP has no alpha and is copied whole.
    const struct {
        const char* fichero;
        int x, y;
        bool recortar;
        const char* copia; // null: nothing drawn
    } casos[] = {
        {"./panel.tga", 10, 20, false, "copiarPixeles 11 21 2x2"},
        {"./panel.tga", -2, 0, true, "copiarPixeles 0 1 1x2"},
        {"./panel.tga", 317, 197, true, "copiarPixeles 318 198 2x2"},
        {"./panel.tga", 318, 198, true, "copiarPixeles 319 199 1x1"},
        {"./claro.tga", 0, 0, false, nullptr},
        {"./rojo.bmp", 3, 4, false, "copiarPixeles 3 4 2x2"},
    };
    for (const auto& caso : casos) {
        CTextureHandle h;
        ASSERT_TRUE(h.setNombre(caso.fichero));
        ASSERT_TRUE(h.cargar());
        grabadora->vaciarRegistro();
        h.dibujar(caso.x, caso.y, caso.recortar);
        EXPECT_EQ(grabadora->registro, caso.copia ? Lineas{caso.copia} : Lineas{}) << caso.fichero << " " << caso.x;
    }
}

TEST_F(TexturasTest, TablaDeImagenesPorNombre)
{
    CGestorImagenes& t = CGestorImagenes::instancia();
    // instancia always returns the same table. Before any folder is added, a null prefix finds
    // nothing.
    EXPECT_EQ(&t, &CGestorImagenes::instancia());
    EXPECT_EQ(t.registrar(nullptr, "solo.tga"), -1);
    EXPECT_EQ(t.numImagenes(), 0);
    t.agregarRuta("./uno/");
    t.agregarRuta("./dos/");
    const int solo = t.registrar(nullptr, "solo.tga");
    EXPECT_EQ(solo, 0);
    EXPECT_STREQ(t.getImagen(solo)->getNombre(), "./dos/solo.tga");
    // Registering an existing name again, in other case, returns its index instead of adding an
    // entry; a missing file or a 400-character name answers -1.
    EXPECT_EQ(t.registrar("./DOS/", "SOLO.TGA"), solo);
    const int rojo = t.registrar(nullptr, "./rojo.bmp");
    EXPECT_EQ(rojo, 1);
    EXPECT_EQ(t.registrar("./", "falta.bmp"), -1);
    EXPECT_EQ(t.registrar("./", std::string(400, 'x').c_str()), -1);
    EXPECT_EQ(t.numImagenes(), 2);
    EXPECT_FALSE(t.cargar(-1));
    // Index 2 is one past the two registered pictures.
    EXPECT_FALSE(t.cargar(2));
    iniciar();
    ASSERT_TRUE(t.cargar(rojo));
    grabadora->vaciarRegistro();
    // Drawn unclipped at -1, and index 5 is ignored, so only one copy is logged.
    t.dibujar(rojo, -1, 0);
    t.dibujar(5, 0, 0);
    EXPECT_EQ(grabadora->registro, (Lineas{"copiarPixeles -1 0 2x2"}));
    // Freeing the manager empties the same instance that instancia returns afterwards.
    liberarGestorImagenes();
    EXPECT_EQ(CGestorImagenes::instancia().numImagenes(), 0);
}

} // namespace

namespace {

// A 2D picture reaches the layer once, when it loads; its copies send no pixels. Only a layer that lost it (a
// restart under the device) gets it again, once; the last copy of the picture takes it away.
TEST_F(TexturasTest, APictureIsSentToTheLayerOnceAndAgainOnlyWhenTheLayerLostIt)
{
    iniciar();
    {
        CTextureHandle h;
        ASSERT_TRUE(h.setNombre("./cuatro.tga"));
        ASSERT_TRUE(h.cargar());
        // Loading sends the pixels to the layer once, as image 0; iniciar had cleared the log, so
        // this is its only line.
        EXPECT_EQ(grabadora->registro, Lineas{"crearImagen2D 4x2"});
        ASSERT_EQ(grabadora->numImagenes2D(), 1);
        const std::vector<uint32_t>& pixeles = grabadora->pixelesImagen2D(0);
        ASSERT_EQ(pixeles.size(), 8u);
        EXPECT_EQ(pixeles[0], kRojo);
        EXPECT_EQ(pixeles[6], kAzul);

        grabadora->vaciarRegistro();
        const CTextureHandle copia = h;
        for (int frame = 0; frame < 3; ++frame)
            h.dibujar(5, 6, true);
        // A temporary copy draws from the same image; clipped at -1, it copies 3 x 2 at 0, 0 with
        // no new upload.
        CTextureHandle(copia).dibujar(-1, 0, true);
        EXPECT_EQ(grabadora->registro, (Lineas{"copiarPixeles 5 6 4x2", "copiarPixeles 5 6 4x2",
                                           "copiarPixeles 5 6 4x2", "copiarPixeles 0 0 3x2"}));

        // Restarting the recorder directly, under the device, makes it lose image 0.
        grabadora->terminar();
        ASSERT_TRUE(grabadora->iniciar(nullptr, true, 320, 200));
        grabadora->vaciarRegistro();
        h.dibujar(1, 2, false);
        h.dibujar(1, 2, false);
        // The first draw tries image 0, learns it is lost, uploads again as image 1 and copies.
        // The second draw copies straight away.
        EXPECT_EQ(grabadora->registro, (Lineas{"copiarImagen2D 0 perdida", "crearImagen2D 4x2", "copiarPixeles 1 2 4x2",
                                           "copiarPixeles 1 2 4x2"}));
        grabadora->vaciarRegistro();
    }
    // Leaving the scope destroys the last handle, which frees image 1 from the layer.
    EXPECT_EQ(grabadora->registro, Lineas{"liberarImagen2D 1"});
    EXPECT_EQ(grabadora->numImagenes2D(), 0);
}

} // namespace
