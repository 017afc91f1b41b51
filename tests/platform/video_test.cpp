// Films: written by the encoder, read back by the decoder, and the refusals of files that are not films.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "carpeta_temporal.h"
#include "platform/ficheros.h"
#include "platform/video_codificador.h"
#include "platform/video_decodificador.h"

namespace {

using namespace plataforma;

// Pixels are 0xAARRGGBB: the top byte is alpha, checked as 0xFF after decoding, then red, green
// and blue.
constexpr std::uint32_t kRojo = 0xFFDC1E1E;
constexpr std::uint32_t kAzul = 0xFF2040D0;

std::vector<std::uint8_t> leerBytes(const std::string& ruta)
{
    // A missing file yields an empty vector, which the intro test checks for.
    std::ifstream f(ruta, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(f), {});
}

::testing::AssertionResult colorCerca(std::uint32_t real, std::uint32_t esperado, int tolerancia)
{
    // Only the three colour bytes are compared and alpha is ignored. Each may differ by up to
    // tolerancia because encoding is lossy.
    for (int d = 0; d < 24; d += 8) {
        const int a = int((real >> d) & 0xFF);
        const int b = int((esperado >> d) & 0xFF);
        if (std::abs(a - b) > tolerancia) {
            char texto[64];
            std::snprintf(texto, sizeof texto, "%08X, expected %08X", real, esperado);
            return ::testing::AssertionFailure() << texto;
        }
    }
    return ::testing::AssertionSuccess();
}

// A clip of segundos: the first half of its pictures red, the rest blue, over a 440-Hz tone at half volume.
std::string escribirClip(const CarpetaTemporal& tmp, const std::string& nombre, AjustesCodificacion a, int segundos)
{
    const std::string ruta = tmp / nombre;
    std::string error;
    auto c = CodificadorVideo::crear(ruta, a, error);
    EXPECT_TRUE(c) << error;
    // The path is returned anyway; the failure has already been reported by EXPECT_TRUE.
    if (!c)
        return ruta;
    const int imagenes = a.imagenesPorSegundo * segundos;
    // With the 25 pictures per second and 44100 Hz the tests expect, this is 1764 sound frames per
    // picture. sonido holds them as interleaved stereo, two samples per frame.
    const std::size_t porImagen = std::size_t(a.frecuenciaSonido / a.imagenesPorSegundo);
    std::vector<std::uint32_t> imagen(std::size_t(a.ancho) * std::size_t(a.alto));
    std::vector<std::int16_t> sonido(porImagen * 2);
    for (int n = 0; n < imagenes; ++n) {
        // Integer half: out of 25 pictures, the first 12 are red and the other 13 blue.
        std::fill(imagen.begin(), imagen.end(), n < imagenes / 2 ? kRojo : kAzul);
        for (std::size_t i = 0; i < porImagen; ++i) {
            // Time is counted from the clip's start, so the tone runs on across picture boundaries
            // without phase jumps.
            const double t = double(std::size_t(n) * porImagen + i) / a.frecuenciaSonido;
            // 16384 is half of the 16-bit range, and both channels get the same sample.
            sonido[2 * i] = sonido[2 * i + 1] = std::int16_t(16384 * std::sin(2 * 3.14159265358979 * 440 * t));
        }
        if (a.conImagen) {
            EXPECT_TRUE(c->escribirImagen(imagen.data())) << c->error();
        }
        if (a.conSonido) {
            EXPECT_TRUE(c->escribirSonido(sonido.data(), porImagen)) << c->error();
        }
    }
    EXPECT_TRUE(c->terminar()) << c->error();
    return ruta;
}

AjustesCodificacion clipPequeno()
{
    // Only the size changes; the tests rely on the other defaults: picture and sound on, 25
    // pictures per second, 44100 Hz.
    AjustesCodificacion a;
    a.ancho = 64;
    a.alto = 48;
    return a;
}

std::unique_ptr<DecodificadorVideo> abrirFichero(const std::string& ruta, std::string& error)
{
    // Decodes from bytes held in memory rather than from the path.
    return DecodificadorVideo::abrir(crearFuenteMemoria(leerBytes(ruta)), error);
}

// What a whole decode gave.
struct Recorrido {
    std::vector<std::vector<std::uint32_t>> imagenes;
    std::vector<double> tiempos;
    std::vector<std::int16_t> sonido;
    Decodificado final = Decodificado::Error;
};

Recorrido decodificarTodo(DecodificadorVideo& d)
{
    Recorrido r;
    // The cap makes a decoder that never ends fail the test instead of hanging it.
    for (int vueltas = 0; vueltas < 100000; ++vueltas) {
        const Decodificado x = d.siguiente();
        if (x == Decodificado::Imagen) {
            // Stored by value, so each picture is kept after the decoder moves on.
            r.imagenes.push_back(d.imagen());
            r.tiempos.push_back(d.tiempo());
        } else if (x == Decodificado::Sonido) {
            r.sonido.insert(r.sonido.end(), d.sonido().begin(), d.sonido().end());
        } else {
            r.final = x;
            break;
        }
    }
    return r;
}

TEST(VideoTest, AClipComesBackPictureByPictureWithItsSound)
{
    CarpetaTemporal tmp;
    const std::string ruta = escribirClip(tmp, "clip.mpg", clipPequeno(), 1);
    std::string error;
    auto d = abrirFichero(ruta, error);
    ASSERT_TRUE(d) << error;
    EXPECT_TRUE(d->info().tieneImagen);
    EXPECT_TRUE(d->info().tieneSonido);
    EXPECT_EQ(d->info().ancho, 64);
    EXPECT_EQ(d->info().alto, 48);
    EXPECT_DOUBLE_EQ(d->info().imagenesPorSegundo, 25);
    EXPECT_NEAR(d->info().duracion, 1.0, 0.1);

    const Recorrido r = decodificarTodo(*d);
    EXPECT_EQ(r.final, Decodificado::Fin);
    ASSERT_EQ(r.imagenes.size(), 25u);
    // The index is y * 64 + x, so this is pixel (24, 32) of the 64-wide picture.
    EXPECT_TRUE(colorCerca(r.imagenes.front()[32 * 64 + 24], kRojo, 10));
    EXPECT_TRUE(colorCerca(r.imagenes.back()[32 * 64 + 24], kAzul, 10));
    for (std::uint32_t p : r.imagenes.front())
        ASSERT_EQ(p >> 24, 0xFFu);
    EXPECT_LT(r.tiempos.front(), 0.05);
    for (std::size_t i = 1; i < r.tiempos.size(); ++i)
        EXPECT_NEAR(r.tiempos[i] - r.tiempos[i - 1], 0.04, 0.001) << i;
    // A second of sound, give or take the encoder's last padded frame; the tone keeps its level.
    EXPECT_NEAR(double(r.sonido.size()) / 2, 44100, 1152 * 2);
    double energia = 0;
    // Skips the first and last 0.1 s (4410 frames) and sums the remaining 35280 frames on both
    // channels, so the edges of the sound do not skew the level. A sine of amplitude 16384 has an
    // RMS of 16384 / √2 ≈ 11585.
    for (std::size_t i = 2 * 4410; i < 2 * 39690; ++i)
        energia += double(r.sonido[i]) * r.sonido[i];
    EXPECT_NEAR(std::sqrt(energia / (2 * 35280)), 16384 / std::sqrt(2.0), 1500);
    // Once at the end, it stays there.
    EXPECT_EQ(d->siguiente(), Decodificado::Fin);
}

TEST(VideoTest, PicturesComeScaledToTheSizeAsked)
{
    CarpetaTemporal tmp;
    const std::string ruta = escribirClip(tmp, "clip.mpg", clipPequeno(), 1);
    std::string error;
    auto d = abrirFichero(ruta, error);
    ASSERT_TRUE(d) << error;
    // Zero, negative and too-large sizes are ignored, leaving the source's 64 x 48.
    for (auto [ancho, alto] : {std::pair{0, 10}, std::pair{10, -1}, std::pair{kLadoMaximoVideo + 1, 10}}) {
        d->setTamanoSalida(ancho, alto);
        EXPECT_EQ(d->anchoSalida(), 64);
        EXPECT_EQ(d->altoSalida(), 48);
    }
    d->setTamanoSalida(200, 150);
    Decodificado x;
    // Sound may come ahead of the first picture, so it is skipped.
    while ((x = d->siguiente()) == Decodificado::Sonido) {
    }
    ASSERT_EQ(x, Decodificado::Imagen);
    ASSERT_EQ(d->imagen().size(), 200u * 150u);
    // The centre of 200 x 150; the bottom-right corner gets a wider tolerance because scaling
    // blends colours at the edge.
    EXPECT_TRUE(colorCerca(d->imagen()[75 * 200 + 100], kRojo, 10));
    EXPECT_TRUE(colorCerca(d->imagen()[149 * 200 + 199], kRojo, 16));
}

TEST(VideoTest, ASoundOnlyFilePlaysSoundOnly)
{
    CarpetaTemporal tmp;
    AjustesCodificacion a = clipPequeno();
    a.conImagen = false;
    const std::string ruta = escribirClip(tmp, "sonido.mpg", a, 1);
    std::string error;
    auto d = abrirFichero(ruta, error);
    ASSERT_TRUE(d) << error;
    EXPECT_FALSE(d->info().tieneImagen);
    EXPECT_TRUE(d->info().tieneSonido);
    const Recorrido r = decodificarTodo(*d);
    EXPECT_EQ(r.final, Decodificado::Fin);
    EXPECT_TRUE(r.imagenes.empty());
    EXPECT_NEAR(double(r.sonido.size()) / 2, 44100, 1152 * 2);
}

TEST(VideoTest, AWaveFilePlaysAsSound)
{
    // 0.1 s of 22,050-Hz 16-bit mono: it comes out at 44,100 Hz in stereo.
    const std::uint32_t muestras = 2205;
    std::vector<std::uint8_t> wav;
    auto palabra = [&](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            wav.push_back(std::uint8_t(v >> (8 * i)));
    };
    auto texto = [&](const char* t) { wav.insert(wav.end(), t, t + 4); };
    texto("RIFF");
    // The RIFF size counts everything after this field: 36 header bytes plus the 4410 data bytes.
    palabra(36 + muestras * 2, 4);
    texto("WAVE");
    texto("fmt ");
    palabra(16, 4);
    // PCM format, 1 channel, 22050 Hz, 44100 bytes per second (22050 * 2), 2-byte blocks, 16 bits.
    palabra(1, 2);
    palabra(1, 2);
    palabra(22050, 4);
    palabra(44100, 4);
    palabra(2, 2);
    palabra(16, 2);
    texto("data");
    palabra(muestras * 2, 4);
    for (std::uint32_t i = 0; i < muestras; ++i)
        palabra(std::uint32_t(std::int16_t(i % 100 < 50 ? 8000 : -8000)) & 0xFFFF, 2);
    std::string error;
    auto d = DecodificadorVideo::abrir(crearFuenteMemoria(wav), error);
    ASSERT_TRUE(d) << error;
    EXPECT_FALSE(d->info().tieneImagen);
    const Recorrido r = decodificarTodo(*d);
    EXPECT_EQ(r.final, Decodificado::Fin);
    // 2205 mono samples at 22050 Hz become about 4410 stereo frames at 44100 Hz; the size is
    // halved to count frames.
    EXPECT_NEAR(double(r.sonido.size()) / 2, 4410, 64);
}

TEST(VideoTest, AFileCutShortEndsInAnErrorAfterWhatItHolds)
{
    CarpetaTemporal tmp;
    const std::vector<std::uint8_t> entero = leerBytes(escribirClip(tmp, "clip.mpg", clipPequeno(), 2));
    ASSERT_GT(entero.size(), 20000u);
    for (double parte : {0.3, 0.55, 0.8}) {
        // An odd length: the cut falls inside a packet, never on the writer's pack boundaries.
        const std::size_t largo = std::size_t(double(entero.size()) * parte) | 1;
        std::string error;
        auto d = DecodificadorVideo::abrir(
            crearFuenteMemoria(std::vector<std::uint8_t>(entero.begin(), entero.begin() + std::ptrdiff_t(largo))),
            error);
        ASSERT_TRUE(d) << parte << ": " << error;
        const Recorrido r = decodificarTodo(*d);
        EXPECT_EQ(r.final, Decodificado::Error) << parte;
        EXPECT_FALSE(d->error().empty());
        // Two seconds at 25 per second make 50 pictures, and a cut file yields fewer.
        EXPECT_LT(r.imagenes.size(), 50u) << parte;
        // It stays ended.
        EXPECT_EQ(d->siguiente(), Decodificado::Error);
    }
}

TEST(VideoTest, BytesThatAreNoFilmAreRefusedWithAReason)
{
    // The fixed seed gives the same noise on every run.
    std::mt19937 azar(7);
    std::vector<std::uint8_t> ruido(8192);
    for (std::uint8_t& b : ruido)
        b = std::uint8_t(azar());
    auto texto = [](const std::string& t) { return std::vector<std::uint8_t>(t.begin(), t.end()); };
    const std::vector<std::pair<const char*, std::vector<std::uint8_t>>> casos = {
        {"empty", {}},
        {"text", texto("not a film at all\n")},
        {"noise", ruido},
        {"png header", {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R'}},
        // A playlist would make other players open further files: this one opens nothing.
        {"playlist", texto("#EXTM3U\n#EXT-X-TARGETDURATION:10\n#EXTINF:10,\nfile:///etc/passwd\n#EXT-X-ENDLIST\n")},
        {"concat list", texto("ffconcat version 1.0\nfile /etc/passwd\n")},
    };
    for (const auto& [nombre, bytes] : casos) {
        std::string error;
        EXPECT_FALSE(DecodificadorVideo::abrir(crearFuenteMemoria(bytes), error)) << nombre;
        EXPECT_FALSE(error.empty()) << nombre;
    }
    std::string error;
    // A null source is refused as well and still gives a reason.
    EXPECT_FALSE(DecodificadorVideo::abrir(nullptr, error));
}

// Beside this file (found by fuzzing): an MPEG program whose picture stamps say the film starts 23 hours in and then
// runs on without stamps.
std::string peliculaDePrueba(const std::string& nombre)
{
    // RODALIA_FUENTES is joined to the folder by adjacent string literals, and nombre is appended
    // with +.
    return RODALIA_FUENTES "/tests/platform/peliculas/" + nombre;
}

TEST(VideoTest, TimesStayWithinADayWhateverTheStampsSay)
{
    std::string error;
    auto d = abrirFichero(peliculaDePrueba("salto.mpg"), error);
    ASSERT_TRUE(d) << error;
    int imagenes = 0;
    // Counts pictures and sound blocks together, and the loop ends on Fin or Error.
    for (Decodificado x; (x = d->siguiente()) == Decodificado::Imagen || x == Decodificado::Sonido;) {
        ++imagenes;
        EXPECT_GE(d->tiempo(), 0);
        EXPECT_LE(d->tiempo(), kTiempoMaximoVideo);
    }
    EXPECT_GT(imagenes, 0);
}

TEST(VideoTest, TheEncoderRefusesImpossibleSettingsAndLeavesNoHalfFile)
{
    CarpetaTemporal tmp;
    AjustesCodificacion nada = clipPequeno();
    nada.conImagen = false;
    nada.conSonido = false;
    AjustesCodificacion diminuto = clipPequeno();
    diminuto.ancho = 8;
    AjustesCodificacion calidad = clipPequeno();
    calidad.calidad = 40;
    // Three refused settings: nothing to encode, a width of 8, and a quality of 40. Each must fail
    // with a reason.
    for (const AjustesCodificacion& a : {nada, diminuto, calidad}) {
        std::string error;
        EXPECT_FALSE(CodificadorVideo::crear(tmp / "malo.mpg", a, error));
        EXPECT_FALSE(error.empty());
    }
    {
        std::string error;
        // The encoder leaves scope without terminar having been called.
        auto c = CodificadorVideo::crear(tmp / "a_medias.mpg", clipPequeno(), error);
        ASSERT_TRUE(c) << error;
        std::vector<std::uint32_t> imagen(64 * 48, kRojo);
        EXPECT_TRUE(c->escribirImagen(imagen.data()));
    }
    // Neither the target file nor a .tmp beside it remains after an unfinished encoder is
    // destroyed.
    EXPECT_EQ(tipoEntrada(tmp / "a_medias.mpg"), TipoEntrada::Ninguna);
    EXPECT_EQ(tipoEntrada(tmp / "a_medias.mpg.tmp"), TipoEntrada::Ninguna);
}

// The default intro in the install folder: four seconds of 800 x 600 at 25 pictures a second with sound, fading in
// from black over a road scene.
TEST(VideoTest, TheDefaultIntroIsAFourSecondRoadScene)
{
    const std::string ruta = std::string(RODALIA_INSTALL_DIR) + "/gfx/intro.mpg";
    const std::vector<std::uint8_t> bytes = leerBytes(ruta);
    ASSERT_FALSE(bytes.empty()) << ruta;
    // 2 << 20 bytes is 2 MiB.
    EXPECT_LT(bytes.size(), 2u << 20);
    std::string error;
    auto d = DecodificadorVideo::abrir(crearFuenteMemoria(bytes), error);
    ASSERT_TRUE(d) << error;
    EXPECT_EQ(d->info().ancho, 800);
    EXPECT_EQ(d->info().alto, 600);
    EXPECT_DOUBLE_EQ(d->info().imagenesPorSegundo, 25);
    EXPECT_TRUE(d->info().tieneSonido);
    const Recorrido r = decodificarTodo(*d);
    EXPECT_EQ(r.final, Decodificado::Fin);
    ASSERT_EQ(r.imagenes.size(), 100u);
    // Four seconds of 44100 frames, give or take one padded encoder frame on each side.
    EXPECT_NEAR(double(r.sonido.size()) / 2, 4 * 44100, 1152 * 2);

    // Brightness is the average of the red, green and blue bytes.
    auto brillo = [](std::uint32_t p) { return ((p >> 16 & 0xFF) + (p >> 8 & 0xFF) + (p & 0xFF)) / 3; };
    // The first picture is still black, the middle ones full bright.
    for (std::uint32_t p : r.imagenes.front())
        ASSERT_LT(brillo(p), 12u);
    const std::vector<std::uint32_t>& medio = r.imagenes[50];
    auto en = [&](int x, int y) { return medio[std::size_t(y) * 800 + std::size_t(x)]; };
    const std::uint32_t cielo = en(400, 20);
    // Sky: blue exceeds red by more than 60.
    EXPECT_GT(int(cielo & 0xFF), int(cielo >> 16 & 0xFF) + 60) << std::hex << cielo;
    const std::uint32_t carretera = en(250, 560);
    // Road: red and blue within 16 of each other, which makes it grey, at a brightness near 90.
    EXPECT_NEAR(int(carretera >> 16 & 0xFF), int(carretera & 0xFF), 16) << std::hex << carretera;
    EXPECT_NEAR(int(brillo(carretera)), 90, 25) << std::hex << carretera;
    const std::uint32_t hierba = en(30, 330);
    // Grass: green exceeds red by more than 40.
    EXPECT_GT(int(hierba >> 8 & 0xFF), int(hierba >> 16 & 0xFF) + 40) << std::hex << hierba;
    // The road moves: the pictures differ from one another.
    EXPECT_NE(r.imagenes[40], r.imagenes[41]);
    // The chord sounds in the middle, and nothing is clipped.
    int pico = 0;
    // The interleaved samples of the second second, frames 44100 to 88199.
    for (std::size_t i = 2 * 44100; i < 2 * 88200; ++i)
        pico = std::max(pico, std::abs(int(r.sonido[i])));
    EXPECT_GT(pico, 4000);
    // The peak stays below 32000, short of the 16-bit ceiling of 32767.
    EXPECT_LT(pico, 32000);
}

} // namespace
