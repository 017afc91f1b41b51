/*
 * Checks the BMP, TGA and JPEG readers and writers, and the loading and saving done by CImagen.
 * The readers are fed byte strings from the imagenes_prueba builders through a memory file. The
 * writers write into CFicheroMemoria, whose capacity can be capped to force short writes. The
 * ImagenesEnDisco fixture activates CSistemaFicheros with a temporary folder mapped under "img/",
 * so cargar and the guardar methods go through the file layer, including zips and the lookup of
 * extensions. Colours are compared in ARGB, converted from each image's own pixel format, so
 * images of different formats can be set against each other.
 */
#include "engine/ficheros_imagen.h"
#include "engine/imagen.h"

#include "core/informe_error.h"
#include "core/sistema_ficheros.h"
#include "imagenes_prueba.h"

#include "carpeta_temporal.h"
#include "fichero_memoria.h"
#include "zip_prueba.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

namespace {

using namespace imagenes_prueba;

using Lector = bool (*)(CFichero&, CImagen&);

// The reader sees exactly these bytes and nothing more, so a cut string acts as a truncated file.
bool leer(Lector lector, const std::string& bytes, CImagen& imagen)
{
    CFicheroMemoria f(bytes);
    return lector(f, imagen);
}

// Finds the pixel at row y plus x times the format's bytes per pixel, then converts that one pixel
// to ARGB with the image's own format.
uint32_t argbEn(const CImagen& imagen, int x, int y)
{
    uint32_t argb = 0;
    imagen.getFormato().aARGB(&argb, imagen.getFila(y) + x * imagen.getFormato().bytesPorPixel(), 1);
    return argb;
}

// Checks each of the four 8-bit channels on its own. With a tolerance of 3, 0xFFFF0000 against
// 0xFFFD0102 passes, since the differences are 0, 2, 1 and 2.
bool cercano(uint32_t a, uint32_t b, int tolerancia)
{
    for (int desp = 0; desp < 32; desp += 8)
        if (std::abs(static_cast<int>((a >> desp) & 0xFF) - static_cast<int>((b >> desp) & 0xFF)) > tolerancia)
            return false;
    return true;
}

// --- Readers on fixtures ---

TEST(LectoresImagen, Bmp24FilasDeDoceBytesDeAbajoArriba)
{
    // 3 pixels wide: 9 data bytes and 3 padding bytes a row; the padding holds junk that must not show.
    const uint32_t colores[] = {0xFF102030, 0xFF405060, 0xFF708090, 0xFFA0B0C0, 0xFFD0E0F0, 0xFF010203};
    // The last argument is the byte put in the padding. Each row is 3 pixels times 3 bytes = 9
    // bytes, padded to 12, so two rows follow the 54-byte header.
    const std::string bytes = bmp24(3, 2, colores, 0xEE);
    ASSERT_EQ(bytes.size(), 54u + 2 * 12);
    CImagen imagen;
    ASSERT_TRUE(leer(leerBMP, bytes, imagen));
    EXPECT_TRUE(imagen.getFormato() == FORMATO_BGR24);
    // The reader stores rows without the file's padding, so the pitch is 9 and not 12.
    EXPECT_EQ(imagen.getPitch(), 9);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(argbEn(imagen, x, y), colores[y * 3 + x]) << x << "," << y;
}

TEST(LectoresImagen, Bmp8ConTablaDeColores)
{
    const uint32_t tabla[] = {0x00000000, 0x00FF0000, 0x0000FF00, 0x000000FF};
    const unsigned char indices[] = {1, 2, 3, 3, 0, 1}; // 3 x 2, top row first
    for (bool tablaCorta : {false, true}) {
        CImagen imagen;
        ASSERT_TRUE(leer(leerBMP, bmp8(3, 2, tabla, 4, indices, tablaCorta), imagen)) << tablaCorta;
        EXPECT_TRUE(imagen.getFormato() == FORMATO_INDICE8);
        ASSERT_NE(imagen.getPaleta(), nullptr);
        // The palette entries have zero alpha. After conversion to A8R8G8B8 they come out opaque:
        // index 1 gives 0xFFFF0000 at (0,0), and indices[4] = 0 gives 0xFF000000 at (1,1).
        EXPECT_TRUE(imagen.getPaleta()->formato == FORMATO_X8R8G8B8);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x)
                EXPECT_EQ(imagen.getFila(y)[x], indices[y * 3 + x]);
        CImagen color;
        ASSERT_TRUE(color.crear({3, 2, 0, FORMATO_A8R8G8B8}));
        ASSERT_TRUE(color.convertir(imagen));
        EXPECT_EQ(argbEn(color, 0, 0), 0xFFFF0000u);
        EXPECT_EQ(argbEn(color, 1, 1), 0xFF000000u);
    }
}

TEST(LectoresImagen, TgaOrigenesYCampoDeIdentificacion)
{
    // Pixels in file order, A8R8G8B8 little-endian words.
    const uint32_t enFichero[] = {0x80FF0000, 0x4000FF00, 0x200000FF, 0x10FFFFFF};
    for (bool arriba : {false, true}) {
        CImagen imagen;
        // Descriptor 0x08 holds 8 attribute bits, and 0x28 adds the top-origin bit 0x20. The "abc"
        // identification field must be skipped before the pixels.
        const std::string bytes = tga(2, 2, 32, arriba ? 0x28 : 0x08, palabras(enFichero, 4, 4), "abc");
        ASSERT_TRUE(leer(leerTGA, bytes, imagen)) << arriba;
        EXPECT_TRUE(imagen.getFormato() == FORMATO_A8R8G8B8);
        // Without the top-origin bit the first row of the file is the bottom row of the picture.
        const int primera = arriba ? 0 : 1;
        EXPECT_EQ(argbEn(imagen, 0, primera), 0x80FF0000u);
        EXPECT_EQ(argbEn(imagen, 1, primera), 0x4000FF00u);
        EXPECT_EQ(argbEn(imagen, 0, 1 - primera), 0x200000FFu);
    }
}

TEST(LectoresImagen, TgaBitsDeAtributoEligenElFormato)
{
    struct Caso {
        int profundidad;
        int descriptor;
        const CFormatoPixel& formato;
        std::string pixel;
        uint32_t argb;
    } casos[] = {
        {16, 0x21, FORMATO_X1R5G5B5, {'\x00', '\x7C'}, 0xFFF80000},
        {16, 0x24, FORMATO_A4R4G4B4, {'\x23', '\xF1'}, 0xF0102030},
        {16, 0x20, FORMATO_R5G6B5, {'\x00', '\xF8'}, 0xFFF80000},
        // 24-bit files are read red first.
        {24, 0x20, FORMATO_RGB24, {'\x11', '\x22', '\x33'}, 0xFF112233},
        {32, 0x28, FORMATO_A8R8G8B8, {'\x33', '\x22', '\x11', '\x44'}, 0x44112233},
    };
    // The low four bits of the descriptor choose the 16-bit layout. One bit selects X1R5G5B5,
    // where word 0x7C00 gives red 0xF8. Four bits select A4R4G4B4, where word 0xF123 gives
    // 0xF0102030, because each nibble is shifted up instead of repeated. Zero bits select R5G6B5,
    // where word 0xF800 gives red 0xF8. In the 32-bit case the bytes 33 22 11 44 read as
    // 0x44112233.
    for (const auto& c : casos) {
        CImagen imagen;
        ASSERT_TRUE(leer(leerTGA, tga(1, 1, c.profundidad, c.descriptor, c.pixel), imagen)) << c.profundidad;
        EXPECT_TRUE(imagen.getFormato() == c.formato) << c.profundidad << " " << c.descriptor;
        EXPECT_EQ(argbEn(imagen, 0, 0), c.argb) << c.profundidad << " " << c.descriptor;
    }
}

TEST(LectoresImagen, JpegRgb)
{
    CImagen imagen;
    // JPEG coding loses some detail, so each channel only has to be within 3 of pure red.
    ASSERT_TRUE(leer(leerJPG, jpegUniforme(16, 8, 0xFF0000), imagen));
    EXPECT_TRUE(imagen.getFormato() == FORMATO_RGB24);
    EXPECT_EQ(imagen.getAncho(), 16);
    EXPECT_EQ(imagen.getAlto(), 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x)
            EXPECT_TRUE(cercano(argbEn(imagen, x, y), 0xFFFF0000, 3)) << std::hex << argbEn(imagen, x, y);
}

// --- Refusals ---

TEST(LectoresImagen, RechazaLoQueNoLee)
{
    const std::string pixel32(4, '\x7F');
    const std::string datos2x2(16, '\x7F');
    const uint32_t cuatro[] = {0xFF000000, 0xFF000000, 0xFF000000, 0xFF000000};
    const unsigned char indices[4] = {};
    const uint32_t tabla[1] = {};
    // The cases show what the readers accept. TGA must be uncompressed true colour: 16 bits with
    // 0, 1 or 4 attribute bits, 24 bits with none, or 32 bits. BMP must be uncompressed 8 or 24
    // bit, stored bottom-up, with a 40-byte info header and at most 256 colours. Sides run from 1
    // to 16384, and greyscale JPEG is refused.
    struct Caso {
        const char* nombre;
        Lector lector;
        std::string bytes;
    } casos[] = {
        {"TGA run-length (type 10)", leerTGA, tga(1, 1, 32, 0x28, pixel32, "", 10)},
        {"TGA colour-mapped", leerTGA, tga(1, 1, 32, 0x28, pixel32, "", 2, 1)},
        {"TGA 8-bit", leerTGA, tga(1, 1, 8, 0x20, "\x01")},
        {"TGA 16-bit with 2 attribute bits", leerTGA, tga(1, 1, 16, 0x22, "\x01\x02")},
        {"TGA 24-bit with attribute bits", leerTGA, tga(1, 1, 24, 0x28, "\x01\x02\x03")},
        {"TGA width 0", leerTGA, tga(0, 2, 32, 0x28, datos2x2)},
        {"TGA height 0", leerTGA, tga(2, 0, 32, 0x28, datos2x2)},
        {"TGA width 16385", leerTGA, tga(16385, 1, 32, 0x28, datos2x2)},
        {"TGA more pixels than the file holds", leerTGA, tga(4, 4, 32, 0x28, datos2x2)},
        {"TGA header only", leerTGA, tga(1, 1, 32, 0x28, "")},
        {"BMP 4-bit", leerBMP, bmp({.bits = 4, .ancho = 2, .alto = 2}, "", std::string(8, '\0'))},
        {"BMP run-length", leerBMP, bmp({.bits = 8, .ancho = 2, .alto = 2, .compresion = 1}, "", std::string(8, 0))},
        {"BMP 32-bit", leerBMP, bmp({.bits = 32, .ancho = 1, .alto = 1}, "", pixel32)},
        {"BMP top-down (negative height)", leerBMP, bmp({.bits = 24, .ancho = 2, .alto = -2}, "", datos2x2)},
        {"BMP width 0", leerBMP, bmp({.bits = 24, .ancho = 0, .alto = 2}, "", datos2x2)},
        {"BMP negative width", leerBMP, bmp({.bits = 24, .ancho = -2, .alto = 2}, "", datos2x2)},
        {"BMP height 16385", leerBMP, bmp({.bits = 24, .ancho = 1, .alto = 16385}, "", datos2x2)},
        {"BMP more rows than the file holds", leerBMP, bmp({.bits = 24, .ancho = 2, .alto = 3}, "", datos2x2)},
        {"BMP pixel data past the end", leerBMP,
            bmp({.bits = 24, .ancho = 2, .alto = 2, .desplazamiento = 5000}, "", datos2x2)},
        {"BMP more than 256 colours", leerBMP, bmp({.bits = 8, .ancho = 2, .alto = 2, .colores = 300}, "", datos2x2)},
        {"BMP core header", leerBMP, bmp({.bits = 24, .ancho = 2, .alto = 2, .tamanoInfo = 12}, "", datos2x2)},
        {"BMP without its signature", leerBMP, "XY" + bmp24(2, 2, cuatro).substr(2)},
        {"BMP 8-bit table cut short", leerBMP, bmp8(2, 2, tabla, 1, indices).substr(0, 56)},
        {"JPEG greyscale", leerJPG, jpegGris(8, 8)},
        {"JPEG wider than 16384", leerJPG, jpegUniforme(16385, 1, 0x00FF00)},
        {"JPEG empty", leerJPG, ""},
        {"JPEG not a JPEG", leerJPG, std::string(100, 'x')},
        {"JPEG signature only", leerJPG, "\xFF\xD8"},
        {"JPEG coded data stopping at a marker", leerJPG, jpegSinDatos(jpegDegradado(64, 64, false), 8)},
        {"JPEG progressive data stopping at a marker", leerJPG, jpegSinDatos(jpegDegradado(64, 64, true), 8)},
    };
    // A refused file must also leave the image invalid, not half-built.
    for (const auto& c : casos) {
        CImagen imagen;
        EXPECT_FALSE(leer(c.lector, c.bytes, imagen)) << c.nombre;
        EXPECT_FALSE(imagen.esValida()) << c.nombre;
    }
}

// Every prefix of a valid file is refused, whatever byte it stops at.
TEST(LectoresImagen, CadaTruncamientoDeUnFicheroValidoSeRechaza)
{
    const uint32_t colores[6] = {0xFF102030, 0xFF405060, 0xFF708090, 0xFFA0B0C0, 0xFFD0E0F0, 0xFF010203};
    const uint32_t tabla[] = {0x00FF0000, 0x0000FF00};
    const unsigned char indices[6] = {0, 1, 1, 0, 1, 0};
    const struct {
        const char* nombre;
        Lector lector;
        std::string bytes;
    } validos[] = {
        {"TGA 32-bit", leerTGA, tga(2, 3, 32, 0x08, std::string(24, '\x41'), "id")},
        {"TGA 16-bit", leerTGA, tga(3, 1, 16, 0x21, std::string(6, '\x41'))},
        {"BMP 24-bit", leerBMP, bmp24(3, 2, colores)},
        {"BMP 8-bit", leerBMP, bmp8(3, 2, tabla, 2, indices)},
        {"JPEG", leerJPG, jpegDegradado(16, 16, false)},
        {"JPEG progressive", leerJPG, jpegDegradado(16, 16, true)},
    };
    for (const auto& v : validos) {
        CImagen imagen;
        ASSERT_TRUE(leer(v.lector, v.bytes, imagen)) << v.nombre;
        // The prefixes start at n = 0, the empty string, and stop one byte short of the whole
        // file.
        for (std::size_t n = 0; n < v.bytes.size(); ++n) {
            CImagen corta;
            EXPECT_FALSE(leer(v.lector, v.bytes.substr(0, n), corta)) << v.nombre << " cut to " << n;
            EXPECT_FALSE(corta.esValida()) << v.nombre << " cut to " << n;
        }
    }
}

// --- Writers ---

CImagen imagenDePrueba(const CFormatoPixel& formato, int ancho, int alto)
{
    CImagen argb;
    EXPECT_TRUE(argb.crear({ancho, alto, 0, FORMATO_A8R8G8B8}));
    for (int y = 0; y < alto; ++y)
        for (int x = 0; x < ancho; ++x) {
            // Gives each pixel a different alpha and colour. For example, x = 1 and y = 2 give
            // alpha 59 (0x3B), red 40 (0x28), green 100 (0x64) and blue 90 (0x5A), so 0x3B28645A.
            const uint32_t c = (static_cast<uint32_t>(x * 37 + y * 11) & 0xFF) << 24 | (x * 40 & 0xFF) << 16 |
                               (y * 50 & 0xFF) << 8 | ((x + y) * 30 & 0xFF);
            FORMATO_A8R8G8B8.desdeARGB(argb.getFila(y) + 4 * x, &c, 1);
        }
    CImagen imagen;
    EXPECT_TRUE(imagen.crear({ancho, alto, 0, formato}));
    // Converting into the requested format drops whatever that format cannot hold, such as alpha
    // in RGB24. Later comparisons therefore read the converted image, not the ARGB source.
    EXPECT_TRUE(imagen.convertir(argb));
    return imagen;
}

TEST(EscritoresImagen, BmpCabeceraConElTamanoReal)
{
    CImagen imagen = imagenDePrueba(FORMATO_RGB24, 2, 2);
    CFicheroMemoria f;
    ASSERT_TRUE(escribirBMP(f, imagen));
    // 54 header bytes and two rows of 6 pixel bytes padded to 8.
    ASSERT_EQ(f.datos.size(), 70u);
    const auto* b = reinterpret_cast<const unsigned char*>(f.datos.data());
    EXPECT_EQ(b[0], 'B');
    EXPECT_EQ(b[1], 'M');
    // The fields read in order: file size, the reserved word, the pixel offset, the 40-byte info
    // header, width, and a positive height, meaning the rows are bottom-up. Then come 1 plane and
    // 24 bits, with compression and the fields after it left at zero.
    EXPECT_EQ(leerLE32(b + 2), 70u);
    EXPECT_EQ(leerLE32(b + 6), 0u);
    EXPECT_EQ(leerLE32(b + 10), 54u);
    EXPECT_EQ(leerLE32(b + 14), 40u);
    EXPECT_EQ(leerLE32(b + 18), 2u);
    EXPECT_EQ(leerLE32(b + 22), 2u);
    EXPECT_EQ(leerLE16(b + 26), 1u);
    EXPECT_EQ(leerLE16(b + 28), 24u);
    for (int i = 30; i < 54; ++i)
        EXPECT_EQ(b[i], 0) << i;
    // The file's first row is the picture's bottom row, blue first, padded with zeros.
    const uint32_t abajoIzquierda = argbEn(imagen, 0, 1);
    EXPECT_EQ(b[54], abajoIzquierda & 0xFF);
    EXPECT_EQ(b[56], (abajoIzquierda >> 16) & 0xFF);
    // Bytes 60 and 61 are the padding of the first row, which starts at 54 and holds 6 pixel
    // bytes.
    EXPECT_EQ(b[60], 0);
    EXPECT_EQ(b[61], 0);
}

TEST(EscritoresImagen, TgaCabeceraYFilasDesdeArriba)
{
    CImagen imagen = imagenDePrueba(FORMATO_A8R8G8B8, 3, 2);
    CFicheroMemoria f;
    ASSERT_TRUE(escribirTGA(f, imagen));
    ASSERT_EQ(f.datos.size(), 18u + 3 * 2 * 4);
    const auto* b = reinterpret_cast<const unsigned char*>(f.datos.data());
    // Type 2 means uncompressed true colour. The width is 3 at offset 12 and the height 2 at
    // offset 14, with 32 bits. Descriptor 0x28 means top origin with 8 attribute bits.
    const unsigned char cabecera[18] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 2, 0, 32, 0x28};
    EXPECT_EQ(std::string(f.datos, 0, 18), std::string(reinterpret_cast<const char*>(cabecera), 18));
    EXPECT_EQ(leerLE32(b + 18), argbEn(imagen, 0, 0));
    // Each row is 3 pixels times 4 bytes = 12 bytes, so the second picture row starts at 18 + 12.
    EXPECT_EQ(leerLE32(b + 18 + 12), argbEn(imagen, 0, 1));
}

TEST(EscritoresImagen, UnaEscrituraCortaEsUnFallo)
{
    CImagen imagen = imagenDePrueba(FORMATO_RGB24, 96, 96);
    const std::function<bool(CFichero&)> escritores[] = {
        [&](CFichero& f) { return escribirTGA(f, imagen); },
        [&](CFichero& f) { return escribirBMP(f, imagen); },
        [&](CFichero& f) { return escribirJPG(f, imagen, 90); },
    };
    for (const auto& escribir : escritores) {
        CFicheroMemoria entero;
        ASSERT_TRUE(escribir(entero));
        const std::size_t n = entero.datos.size();
        ASSERT_GT(n, 4096u); // a full 4,096-byte block goes out before the end
        // A capacity of n - 1 fails only the last write, so a writer passes only if it checks
        // every write.
        for (std::size_t capacidad : {std::size_t{0}, std::size_t{10}, std::size_t{4095}, n - 1}) {
            CFicheroMemoria f;
            f.capacidad = capacidad;
            EXPECT_FALSE(escribir(f)) << capacidad << " of " << n;
        }
    }
}

TEST(EscritoresImagen, NoEscribenUnaImagenVacia)
{
    CImagen vacia;
    CFicheroMemoria f;
    EXPECT_FALSE(escribirTGA(f, vacia));
    EXPECT_FALSE(escribirBMP(f, vacia));
    EXPECT_FALSE(escribirJPG(f, vacia, 75));
    // A writer that refuses an empty image writes nothing at all.
    EXPECT_TRUE(f.datos.empty());
}

// --- Through the file layer ---

class ImagenesEnDisco : public ::testing::Test {
protected:
    // Clearing the file layer before activating it keeps roots from other tests out of the "img/"
    // lookups. TearDown clears it again.
    void SetUp() override
    {
        CSistemaFicheros::cerrarTodo();
        ASSERT_TRUE(CSistemaFicheros::activar());
        ASSERT_TRUE(CSistemaFicheros::agregarRaiz(tmp.ruta().c_str(), "img/"));
    }
    void TearDown() override { CSistemaFicheros::cerrarTodo(); }

    CarpetaTemporal tmp;
};

TEST_F(ImagenesEnDisco, IdaYVueltaPorCadaEscritor)
{
    const struct {
        const char* nombre;
        const CFormatoPixel& formato;
    } origenes[] = {{"A8R8G8B8", FORMATO_A8R8G8B8}, {"X1R5G5B5", FORMATO_X1R5G5B5}, {"RGB24", FORMATO_RGB24}};
    for (const auto& o : origenes) {
        const CImagen imagen = imagenDePrueba(o.formato, 5, 3);
        CImagen tga, bmp;
        ASSERT_TRUE(imagen.guardarTGA("img/salida.tga")) << o.nombre;
        ASSERT_TRUE(tga.cargar("img/salida.tga")) << o.nombre;
        ASSERT_TRUE(imagen.guardarBMP("img/salida.bmp")) << o.nombre;
        ASSERT_TRUE(bmp.cargar("img/salida.bmp")) << o.nombre;
        // TGA keeps alpha, so the pixels must match exactly. BMP stores no alpha, so it is
        // compared with the alpha forced to 0xFF.
        EXPECT_TRUE(tga.getFormato() == FORMATO_A8R8G8B8);
        EXPECT_TRUE(bmp.getFormato() == FORMATO_BGR24);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x) {
                EXPECT_EQ(argbEn(tga, x, y), argbEn(imagen, x, y)) << o.nombre << " " << x << "," << y;
                EXPECT_EQ(argbEn(bmp, x, y), argbEn(imagen, x, y) | 0xFF000000) << o.nombre << " " << x << "," << y;
            }
    }
    // A JPEG keeps the picture within the losses of its coding: a smooth gradient at quality 95.
    CImagen degradado;
    ASSERT_TRUE(degradado.crear({32, 24, 0, FORMATO_RGB24}));
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 32; ++x) {
            // A smooth gradient at quality 95 must stay within 8 per channel after a save and
            // load.
            const uint32_t c = colorARGB(x * 8, y * 10, 128);
            FORMATO_RGB24.desdeARGB(degradado.getFila(y) + 3 * x, &c, 1);
        }
    ASSERT_TRUE(degradado.guardarJPG("img/salida.jpg", 95));
    CImagen jpg;
    ASSERT_TRUE(jpg.cargar("img/salida.jpg"));
    ASSERT_EQ(jpg.getAncho(), 32);
    ASSERT_EQ(jpg.getAlto(), 24);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 32; ++x)
            EXPECT_TRUE(cercano(argbEn(jpg, x, y), argbEn(degradado, x, y), 8)) << x << "," << y;
}

TEST_F(ImagenesEnDisco, UnaImagenIndexadaSeGuardaEnColor)
{
    const uint32_t tabla[] = {0x00123456, 0x00ABCDEF};
    const unsigned char indices[] = {0, 1, 1, 0};
    tmp.escribir("ind.bmp", bmp8(2, 2, tabla, 2, indices));
    CImagen indexada, vuelta;
    ASSERT_TRUE(indexada.cargar("img/ind.bmp"));
    ASSERT_TRUE(indexada.guardarBMP("img/color.bmp"));
    ASSERT_TRUE(vuelta.cargar("img/color.bmp"));
    // The indexed BMP is saved as colour, and the zero-alpha table entries come back opaque.
    EXPECT_EQ(argbEn(vuelta, 0, 0), 0xFF123456u);
    EXPECT_EQ(argbEn(vuelta, 1, 0), 0xFFABCDEFu);
}

TEST_F(ImagenesEnDisco, UnEscritorQueRechazaNoDejaFichero)
{
    CImagen vacia;
    EXPECT_FALSE(vacia.guardarBMP("img/nada.bmp"));
    EXPECT_FALSE(vacia.guardarTGA("img/nada.tga"));
    EXPECT_FALSE(vacia.guardarJPG("img/nada.jpg", 80));
    // A rejected save creates no file.
    EXPECT_FALSE(CSistemaFicheros::existe("img/nada.bmp"));
    EXPECT_FALSE(CSistemaFicheros::existe("img/nada.tga"));
    EXPECT_FALSE(CSistemaFicheros::existe("img/nada.jpg"));
}

TEST_F(ImagenesEnDisco, OrdenDeExtensionesSinExtensionConocida)
{
    const uint32_t cuatro[] = {0xFF00FF00, 0xFF00FF00, 0xFF00FF00, 0xFF00FF00};
    tmp.escribir("b.BMP", bmp24(2, 2, cuatro));
    tmp.escribir("b.JPG", jpegUniforme(2, 2, 0x0000FF));
    CImagen imagen;
    // With no extension, cargar tries several extensions in turn. What follows shows TGA tried
    // before BMP and BMP before JPG, with the names matched whatever their case.
    ASSERT_TRUE(imagen.cargar("img/b"));
    EXPECT_TRUE(imagen.getFormato() == FORMATO_BGR24);
    tmp.escribir("b.TGA", tga(1, 1, 32, 0x28, "\x01\x02\x03\x04"));
    ASSERT_TRUE(imagen.cargar("img/b"));
    EXPECT_TRUE(imagen.getFormato() == FORMATO_A8R8G8B8);
    // A file that does not decode passes the turn to the next extension.
    tmp.escribir("b.TGA", "not a picture");
    ASSERT_TRUE(imagen.cargar("img/b"));
    EXPECT_TRUE(imagen.getFormato() == FORMATO_BGR24);

    // The dot of a folder is no extension; an unknown extension is part of the base name.
    tmp.escribir("carpeta.v2/c.JPG", jpegUniforme(2, 2, 0x0000FF));
    // The dot in "carpeta.v2" belongs to a folder, so the name still counts as having no
    // extension.
    ASSERT_TRUE(imagen.cargar("img/carpeta.v2/c"));
    EXPECT_TRUE(imagen.getFormato() == FORMATO_RGB24);
    tmp.escribir("d.dat.BMP", bmp24(2, 2, cuatro));
    // ".dat" is not a known extension, so "d.dat" is treated as a base name and found as
    // d.dat.BMP.
    EXPECT_TRUE(imagen.cargar("img/d.dat"));
    EXPECT_FALSE(imagen.cargar("img/ninguna"));
    EXPECT_FALSE(imagen.esValida());
}

TEST_F(ImagenesEnDisco, UnaExtensionConocidaLeeSoloEseFichero)
{
    const uint32_t cuatro[] = {0xFF00FF00, 0xFF00FF00, 0xFF00FF00, 0xFF00FF00};
    tmp.escribir("x.TGA", tga(1, 1, 32, 0x28, "\x01\x02\x03\x04"));
    tmp.escribir("x.BMP", bmp24(2, 2, cuatro));
    tmp.escribir("x.jpg.TGA", tga(1, 1, 32, 0x28, "\x01\x02\x03\x04"));
    CImagen imagen;
    // A known extension reads only that file, so neither x.TGA nor x.jpg.TGA is used as a
    // fallback.
    EXPECT_FALSE(imagen.cargar("img/x.jpg"));
    // The extension is compared in upper case, and a file of a known extension is read by that reader only.
    tmp.escribir("y.jpg", jpegUniforme(2, 2, 0xFF0000));
    EXPECT_TRUE(imagen.cargar("img/y.Jpg"));
    EXPECT_TRUE(imagen.getFormato() == FORMATO_RGB24);
    tmp.escribir("z.bmp", tga(1, 1, 32, 0x28, "\x01\x02\x03\x04"));
    // A TGA saved under ".bmp" is given only to the BMP reader, which refuses it.
    EXPECT_FALSE(imagen.cargar("img/z.bmp"));
}

// A JPEG whose frame header claims other sides: the data stays that of the small picture, so a reader that went past
// the header would decode 805 MB of grey for 16,384 square.
std::string jpegQueDice(int ancho, int alto)
{
    // In the SOF0 segment, the marker is followed by a 2-byte length and a 1-byte precision. The
    // height is then big-endian at +5 and the width at +7, so 4097 is written as the bytes 0x10
    // 0x01.
    std::string j = jpegUniforme(8, 8, 0x00FF00);
    const std::size_t sof = j.find("\xFF\xC0");
    EXPECT_NE(sof, std::string::npos);
    j[sof + 5] = static_cast<char>(alto >> 8);
    j[sof + 6] = static_cast<char>(alto & 0xFF);
    j[sof + 7] = static_cast<char>(ancho >> 8);
    j[sof + 8] = static_cast<char>(ancho & 0xFF);
    return j;
}

// A picture larger than the game takes (4,096 a side: the largest texture of the render devices it was made for, four
// times the side of its own largest picture) is refused from its header, before decoding, with the file's name and
// size; one of the cap's size is read.
TEST_F(ImagenesEnDisco, UnaImagenMayorQueElTopeSeRechazaConSuNombre)
{
    const std::string datos(4, '\x41');
    const struct {
        const char* fichero;
        std::string bytes;
        const char* mensaje;
    } casos[] = {
        {"grande.jpg", jpegQueDice(16384, 16384), "img/grande.jpg: a picture of 16384 x 16384 pixels"},
        {"ancha.jpg", jpegQueDice(4097, 8), "img/ancha.jpg: a picture of 4097 x 8 pixels"},
        {"alta.tga", tga(1, 4097, 32, 0x28, datos), "img/alta.tga: a picture of 1 x 4097 pixels"},
        {"ancha.bmp", bmp({.bits = 24, .ancho = 8192, .alto = 1}, "", datos), "img/ancha.bmp: a picture of 8192 x 1"},
    };
    for (const auto& c : casos) {
        tmp.escribir(c.fichero, c.bytes);
        // A new error register is made for each case, so each message is checked against that
        // file's load alone.
        CRegistroErrores errores;
        CImagen imagen;
        EXPECT_FALSE(imagen.cargar((std::string("img/") + c.fichero).c_str())) << c.fichero;
        EXPECT_FALSE(imagen.esValida());
        EXPECT_TRUE(errores.contiene(c.mensaje)) << c.fichero;
    }
    // At the cap: read, and nothing reported.
    tmp.escribir("tope.tga", tga(kMaxLadoImagen, 1, 32, 0x28, std::string(4 * kMaxLadoImagen, '\x41')));
    CRegistroErrores errores;
    CImagen imagen;
    EXPECT_TRUE(imagen.cargar("img/tope.tga"));
    EXPECT_EQ(imagen.getAncho(), 4096);
    EXPECT_TRUE(errores.textos().empty());
}

TEST_F(ImagenesEnDisco, JpegDentroDeUnZip)
{
    const uint32_t cuatro[] = {0xFF00FF00, 0xFF00FF00, 0xFF00FF00, 0xFF00FF00};
    escribirZip(
        tmp / "gfx.zip", {{"fotos/rojo.jpg", jpegUniforme(24, 16, 0xFF0000)}, {"Verde.BMP", bmp24(2, 2, cuatro)}});
    CImagen imagen;
    // The zip gfx.zip appears as a folder named "gfx" under the root.
    ASSERT_TRUE(imagen.cargar("img/gfx/fotos/rojo.jpg"));
    EXPECT_EQ(imagen.getAncho(), 24);
    EXPECT_TRUE(cercano(argbEn(imagen, 5, 5), 0xFFFF0000, 3));
    // Without an extension the lookup also works inside the zip, and "ROJO" and "verde" find
    // rojo.jpg and Verde.BMP whatever their case.
    ASSERT_TRUE(imagen.cargar("img/gfx/fotos/ROJO"));
    EXPECT_TRUE(imagen.getFormato() == FORMATO_RGB24);
    ASSERT_TRUE(imagen.cargar("img/gfx/verde"));
    EXPECT_EQ(argbEn(imagen, 1, 1), 0xFF00FF00u);
}

} // namespace
