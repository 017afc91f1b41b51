/*
 * Tests of the sound system and the mixer it plays through: the float-to-Hz, volume and pan
 * conversions, the checks made on creation, reference-counted sounds and their copy buffers,
 * volume, pan and frequency heard on real samples, streams fed through a ring refilled by
 * actualizar, and a process exiting while the sound thread mixes. The fixture turns on manual
 * mixing before anything else, so output exists only when mezclar pulls frames. Waves are written
 * into a temporary folder mounted as "snd/", and each test reads them back through the engine's
 * file system.
 */
#include "engine/sistema_sonido.h"

#include "core/sistema_ficheros.h"
#include "platform/mezclador.h"

#include "carpeta_temporal.h"
#include "ondas_prueba.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>
#include <vector>

namespace {

// Every test mixes by hand: no sound card is needed.
class SistemaSonido : public ::testing::Test {
protected:
    void SetUp() override
    {
        usarMezclaManual(true);
        CSistemaFicheros::cerrarTodo();
        ASSERT_TRUE(CSistemaFicheros::activar());
        ASSERT_TRUE(CSistemaFicheros::agregarRaiz((tmp / "snd").c_str(), "snd/"));
        tmp.crearCarpeta("snd");
    }
    void TearDown() override
    {
        destruirSistemaSonido();
        CSistemaFicheros::cerrarTodo();
    }

    // Type 1, no window, cooperation 1, 44,100 Hz, format 4: a combination the creation test lists
    // as accepted.
    bool iniciar() { return crearSistemaSonido(1, nullptr, 1, 44100, 4); }

    // A stereo wave of `frames` frames at 44,100 Hz, frame i being (izq(i), der(i)).
    void onda(const std::string& nombre, unsigned frames, const std::function<int16_t(unsigned)>& izq,
              const std::function<int16_t(unsigned)>& der, uint32_t hz = 44100)
    {
        // A 16-bit stereo PCM wave written under the temporary "snd/" root, so crearSonido finds
        // it as "snd/" + nombre.
        tmp.escribir("snd/" + nombre, ondaWav(formatoPcm(2, 16, hz), datosEstereo(frames, izq, der)));
    }

    // Two samples per frame, interleaved: m[2k] is left and m[2k + 1] right of frame k.
    std::vector<int16_t> mezclar(unsigned frames)
    {
        std::vector<int16_t> salida(frames * 2u);
        EXPECT_TRUE(mezclador::mezclar(salida.data(), frames));
        return salida;
    }

    CarpetaTemporal tmp;
};

// Frequency maps linearly from 100 Hz at 0 to 100,000 at 1, so 0.5 gives 100 + 0.5 * 99,900 =
// 50,050. Volume maps from -10,000 to 0 and pan from -10,000 to 10,000. Values outside 0..1 are
// not clamped: -1 gives -99,800 Hz and -20,000. Back, 22,050 Hz is (22,050 - 100) / 99,900 ≈
// 0.21972.
TEST(ConversionesSonido, EnAmbosSentidos)
{
    struct Caso {
        float valor;
        long hz, volumen, pan;
    } casos[] = {{0.0f, 100, -10000, 0}, {1.0f, 100000, 0, 10000}, {0.5f, 50050, -5000, 5000}, {-1.0f, -99800, -20000, -10000}};
    for (const Caso& c : casos) {
        EXPECT_EQ(frecuenciaAHz(c.valor), c.hz) << c.valor;
        EXPECT_EQ(volumenACentesimas(c.valor), c.volumen) << c.valor;
        EXPECT_EQ(panACentesimas(c.valor), c.pan) << c.valor;
    }
    EXPECT_NEAR(hzAFrecuencia(100000), 1.0f, 1e-4f);
    EXPECT_NEAR(hzAFrecuencia(22050), 0.21972f, 1e-4f);
    EXPECT_FLOAT_EQ(centesimasAVolumen(-10000), 0.0f);
    EXPECT_FLOAT_EQ(centesimasAVolumen(-2500), 0.75f);
    EXPECT_FLOAT_EQ(centesimasAPan(-10000), -1.0f);
}

// Cooperation must be 1 to 4, the rate one of 11,025, 22,050 or 44,100, and the format 1 to 4. A
// refused creation still leaves a system object, but no mixer is open and it cannot create sounds.
// Destroying it closes the mixer in every case.
TEST_F(SistemaSonido, IniciarRechazaCooperacionFrecuenciaYFormatoSinDejarSalida)
{
    struct Caso {
        int cooperacion, frecuencia, formato;
        bool bien;
    } casos[] = {{1, 44100, 4, true}, {4, 11025, 1, true}, {2, 22050, 3, true}, {0, 44100, 4, false},
                 {5, 44100, 4, false}, {1, 48000, 4, false}, {1, 44100, 5, false}, {1, 44100, 0, false}};
    for (const Caso& c : casos) {
        EXPECT_EQ(crearSistemaSonido(1, nullptr, c.cooperacion, c.frecuencia, c.formato), c.bien)
            << c.cooperacion << " " << c.frecuencia << " " << c.formato;
        EXPECT_EQ(mezclador::abierto(), c.bien);
        ASSERT_NE(getSistemaSonido(), nullptr);
        onda("a.wav", 10, [](unsigned) { return int16_t(1); }, [](unsigned) { return int16_t(1); });
        EXPECT_EQ(getSistemaSonido()->crearSonido("snd/a.wav", 0) != nullptr, c.bien);
        destruirSistemaSonido();
        EXPECT_EQ(getSistemaSonido(), nullptr);
        EXPECT_FALSE(mezclador::abierto());
    }
}

// Only type 1 is accepted. A second creation fails and the first system stays in place.
TEST_F(SistemaSonido, UnSoloSistemaYSoloDeTipoUno)
{
    EXPECT_FALSE(crearSistemaSonido(2, nullptr, 1, 44100, 4));
    EXPECT_EQ(getSistemaSonido(), nullptr);
    ASSERT_TRUE(iniciar());
    CSistemaSonido* primero = getSistemaSonido();
    EXPECT_FALSE(iniciar());
    EXPECT_EQ(getSistemaSonido(), primero);
}

// A file holding only "RIFF" and a missing stream both fail without listing anything.
TEST_F(SistemaSonido, CrearSonidoFallaSinDejarNadaYLiberarLoQuitaDeLaLista)
{
    ASSERT_TRUE(iniciar());
    CSistemaSonido& sistema = *getSistemaSonido();
    tmp.escribir("snd/roto.wav", "RIFF");
    EXPECT_EQ(sistema.crearSonido("snd/roto.wav", 0), nullptr);
    EXPECT_EQ(sistema.crearSonido("snd/no_hay.wav", kSonidoStream), nullptr);
    EXPECT_EQ(sistema.numSonidos(), 0);
    onda("a.wav", 100, [](unsigned) { return int16_t(1); }, [](unsigned) { return int16_t(1); });
    // "A.WAV" opens a.wav: this lookup ignores case.
    CSonido* s = sistema.crearSonido("snd/A.WAV", 0);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(sistema.numSonidos(), 1);
    // The count starts at 1. The sound leaves the system's list only when liberar brings it to 0.
    EXPECT_EQ(s->agregarRef(), 2);
    EXPECT_EQ(s->liberar(), 1);
    EXPECT_EQ(sistema.numSonidos(), 1);
    EXPECT_EQ(s->liberar(), 0);
    EXPECT_EQ(sistema.numSonidos(), 0);
}

// reproducirCopia answers the index of the buffer it used, taking the first one not playing and
// never buffer 0.
TEST_F(SistemaSonido, ReproducirCopiaOcupaLaPrimeraEntradaLibre)
{
    ASSERT_TRUE(iniciar());
    onda("a.wav", 1000, [](unsigned) { return int16_t(1); }, [](unsigned) { return int16_t(1); });
    CSonido* s = getSistemaSonido()->crearSonido("snd/a.wav", 0);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->reproducirCopia(false), 1);
    EXPECT_EQ(s->reproducirCopia(false), 2);
    EXPECT_EQ(s->reproducirCopia(true), 3);
    EXPECT_TRUE(s->estaSonando(2));
    EXPECT_FALSE(s->estaSonando(0));
    // Rewinding a copy stops it and frees its slot. numCopias still counts all four buffers, 0 to
    // 3, while only 0 and 3 are active.
    s->rebobinar(2);
    s->rebobinar(1);
    EXPECT_EQ(s->numCopias(), 4);
    EXPECT_EQ(s->numCopiasActivas(), 2);
    EXPECT_FALSE(s->estaSonando(2));
    // Slots 1 and 2 are reused before a new buffer 4 is added.
    EXPECT_EQ(s->reproducirCopia(false), 1);
    EXPECT_EQ(s->reproducirCopia(false), 2);
    EXPECT_EQ(s->reproducirCopia(false), 4);
    // Buffer 0 rewinds in place.
    s->reproducir(false, 0);
    mezclar(300);
    // 300 frames of 16-bit stereo are 4 bytes each: 1,200 bytes.
    EXPECT_EQ(s->getPosicion(0), 300u * 4);
    // Rewinding buffer 0 stops it and zeroes its position but keeps it counted, so five buffers (0
    // to 4) stay active.
    s->rebobinar(0);
    EXPECT_FALSE(s->estaSonando(0));
    EXPECT_EQ(s->getPosicion(0), 0u);
    EXPECT_EQ(s->numCopiasActivas(), 5);
    // Non-looping copies end by themselves; the looping one plays on.
    mezclar(1000);
    EXPECT_TRUE(s->algunoSonando());
    EXPECT_TRUE(s->estaSonando(3));
    s->parar(3);
    EXPECT_FALSE(s->algunoSonando());
}

// Volume 0.8 is -2,000 hundredths: -20 dB, so 16,384 / 10 ≈ 1,638. At 0.9, -10 dB gives 16,384 /
// √10 ≈ 5,181. Pan 0.5 is 5,000, which lowers the left by 50 dB to about 52. Pan -0.25 lowers the
// right by 25 dB to about 921.
TEST_F(SistemaSonido, VolumenYPanSobreUnaSenalConstante)
{
    ASSERT_TRUE(iniciar());
    onda("c.wav", 100, [](unsigned) { return int16_t(16384); }, [](unsigned) { return int16_t(16384); });
    CSonido* s = getSistemaSonido()->crearSonido("snd/c.wav", kSonidoVolumen | kSonidoPan);
    ASSERT_NE(s, nullptr);
    struct Caso {
        float volumen, pan;
        int izq, der;
    } casos[] = {
        {1.0f, 0.0f, 16384, 16384}, {0.0f, 0.0f, 0, 0},         // -10,000 is silence
        {0.8f, 0.0f, 1638, 1638},   {0.9f, 0.0f, 5181, 5181},   // -20 dB and -10 dB
        {1.0f, 0.5f, 52, 16384},    {1.0f, -0.25f, 16384, 921}, // pan lowers the other side
        {1.0f, 1.0f, 0, 16384},     {1.0f, -1.0f, 16384, 0},
    };
    for (const Caso& c : casos) {
        s->setVolumen(c.volumen);
        s->setPan(c.pan);
        s->reproducir(true);
        const std::vector<int16_t> m = mezclar(10);
        EXPECT_NEAR(m[0], c.izq, 1) << c.volumen << " " << c.pan;
        EXPECT_NEAR(m[1], c.der, 1) << c.volumen << " " << c.pan;
        // Frame 9 must equal frame 0, so the level holds across the block instead of ramping.
        EXPECT_EQ(m[18], m[0]);
        EXPECT_EQ(m[19], m[1]);
    }
    // The master volume goes to buffer 0 of every sound.
    getSistemaSonido()->setVolumen(0.8f);
    EXPECT_FLOAT_EQ(getSistemaSonido()->getVolumen(), 0.8f);
    EXPECT_NEAR(s->getVolumen(), 0.8f, 1e-4f);
}

// Only the volume flag is given to con, so pan and frequency setters are ignored on it. sin
// ignores all three.
TEST_F(SistemaSonido, UnControlQueFaltaIgnoraSuSetter)
{
    ASSERT_TRUE(iniciar());
    onda("c.wav", 100, [](unsigned) { return int16_t(16384); }, [](unsigned) { return int16_t(16384); });
    getSistemaSonido()->setVolumen(0.9f);
    CSonido* sin = getSistemaSonido()->crearSonido("snd/c.wav", kSonidoStream);
    CSonido* con = getSistemaSonido()->crearSonido("snd/c.wav", kSonidoStream | kSonidoVolumen);
    ASSERT_TRUE(sin && con);
    EXPECT_NEAR(con->getVolumen(), 0.9f, 1e-4f); // the master volume is taken at creation
    EXPECT_FLOAT_EQ(sin->getVolumen(), 1.0f);
    for (CSonido* s : {sin, con}) {
        s->setVolumen(0.5f);
        s->setPan(-1.0f);
        s->setFrecuencia(0.0f);
    }
    EXPECT_FLOAT_EQ(sin->getVolumen(), 1.0f);
    EXPECT_NEAR(con->getVolumen(), 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(con->getPan(), 0.0f);
    EXPECT_NEAR(con->getFrecuencia(), hzAFrecuencia(44100), 1e-6f);
    // Out-of-range indices do nothing and answer 0.
    EXPECT_FLOAT_EQ(con->getVolumen(7), 0.0f);
    con->setVolumen(0.1f, -1);
    EXPECT_FALSE(con->estaSonando(3));
}

// At 44,100 Hz the 441 frames sound for 441 output frames. At 22,050 Hz each source frame lasts
// two, so 882.
TEST_F(SistemaSonido, MediaFrecuenciaSuenaElDoble)
{
    ASSERT_TRUE(iniciar());
    onda("c.wav", 441, [](unsigned) { return int16_t(8000); }, [](unsigned) { return int16_t(8000); });
    CSonido* s = getSistemaSonido()->crearSonido("snd/c.wav", kSonidoFrecuencia);
    ASSERT_NE(s, nullptr);
    // Counts the leading frames still at 8,000. Every later frame must be silent, and the sound
    // must have stopped by itself.
    auto sonados = [&] {
        s->reproducir(false);
        const std::vector<int16_t> m = mezclar(2000);
        unsigned n = 0;
        while (n < 2000 && m[2 * n] == 8000)
            ++n;
        for (unsigned i = n; i < 2000; ++i)
            EXPECT_EQ(m[2 * i], 0);
        EXPECT_FALSE(s->estaSonando());
        return n;
    };
    EXPECT_EQ(sonados(), 441u);
    // This inverts the frequency mapping for 22,050 Hz, plus a small margin for rounding. The
    // assertion below checks that the conversion lands there.
    s->setFrecuencia((22050.0f - 100.0f) / 99900.0f + 1e-6f);
    ASSERT_NEAR(s->getFrecuencia(), hzAFrecuencia(22050), 1e-6f);
    EXPECT_EQ(sonados(), 882u);
}

// Frame i of a test stream: left and right say which stream and where, so any mix-up of data shows.
int16_t muestra(unsigned i, int stream) { return static_cast<int16_t>(stream * 10000 + i % 9973 + 1); }

TEST_F(SistemaSonido, UnStreamSinBucleSeParaTrasSusDatosYUnoEnBucleNunca)
{
    ASSERT_TRUE(iniciar());
    // The right channel carries the negated left, so swapped or misplaced channels fail too.
    const unsigned frames = 330000; // 7.5 s: more than the 6-s ring
    onda("largo.wav", frames, [](unsigned i) { return muestra(i, 1); }, [](unsigned i) { return int16_t(-muestra(i, 1)); });
    CSonido* s = getSistemaSonido()->crearSonido("snd/largo.wav", kSonidoStream);
    ASSERT_NE(s, nullptr);
    for (bool bucle : {false, true}) {
        SCOPED_TRACE(bucle);
        s->reproducir(bucle);
        unsigned i = 0, paradoEn = 0;
        // Blocks of 2,205 frames (0.05 s) with actualizar after each one, as a game loop would
        // refill the ring. Twice the file length plus 50,000 frames shows the loop's wrap or the
        // one-shot's silence.
        const unsigned paso = 2205;
        while (i < 2 * frames + 50000) {
            const std::vector<int16_t> m = mezclar(paso);
            for (unsigned k = 0; k < paso; ++k, ++i) {
                const bool datos = bucle || i < frames;
                const int16_t esperado = datos ? muestra(i % frames, 1) : 0;
                ASSERT_EQ(m[2 * k], esperado) << i;
                ASSERT_EQ(m[2 * k + 1], -esperado) << i;
            }
            getSistemaSonido()->actualizar();
            if (!s->estaSonando() && paradoEn == 0)
                paradoEn = i;
        }
        // The looping pass must still be playing after all that output.
        if (bucle) {
            EXPECT_TRUE(s->estaSonando());
        } else {
            // Stopped once its data was heard, within one block of the ring.
            EXPECT_GE(paradoEn, frames);
            EXPECT_LE(paradoEn, frames + 16537 + paso);
        }
        s->parar();
    }
}

TEST_F(SistemaSonido, DosStreamsALaVezGuardanCadaUnoSusDatos)
{
    ASSERT_TRUE(iniciar());
    // Lengths of 50,000 and 70,001 make the two wraps fall at different frames, so one stream's
    // data written into the other's ring would show.
    const unsigned fa = 50000, fb = 70001;
    onda("a.wav", fa, [](unsigned i) { return muestra(i, 1); }, [](unsigned) { return int16_t(0); });
    onda("b.wav", fb, [](unsigned) { return int16_t(0); }, [](unsigned i) { return muestra(i, 2); }, 44100);
    CSonido* a = getSistemaSonido()->crearSonido("snd/a.wav", kSonidoStream);
    CSonido* b = getSistemaSonido()->crearSonido("snd/b.wav", kSonidoStream);
    ASSERT_TRUE(a && b);
    a->reproducir(true);
    b->reproducir(true);
    unsigned i = 0;
    while (i < 600000) {
        const std::vector<int16_t> m = mezclar(4410);
        for (unsigned k = 0; k < 4410; ++k, ++i) {
            ASSERT_EQ(m[2 * k], muestra(i % fa, 1)) << i;
            ASSERT_EQ(m[2 * k + 1], muestra(i % fb, 2)) << i;
        }
        getSistemaSonido()->actualizar();
    }
}

// One byte per frame, mono, at 11,025 Hz: each source frame covers four output frames.
TEST_F(SistemaSonido, StreamsDeOchoBitsSeRellenanConSilencio128)
{
    ASSERT_TRUE(iniciar());
    tmp.escribir("snd/ocho.wav", ondaWav(formatoPcm(1, 8, 11025), std::string(100, '\xC0')));
    CSonido* s = getSistemaSonido()->crearSonido("snd/ocho.wav", kSonidoStream);
    ASSERT_NE(s, nullptr);
    s->reproducir(false);
    // 100 frames at 11,025 Hz are 400 output frames; after them the padding is silence, not a full-scale step.
    const std::vector<int16_t> m = mezclar(1000);
    EXPECT_EQ(m[0], 16384);
    // Frame 396 is still data and frame 404 already padding, on either side of the 400-frame
    // boundary.
    EXPECT_EQ(m[2 * 396], 16384);
    EXPECT_EQ(m[2 * 404], 0);
    EXPECT_EQ(m[2 * 999], 0);
}

// A looped stream shorter than a block (one to three frames) fills its ring from one reading of the file, copied in
// whole passes: it once read and rewound the file for every few bytes, 1.25 s for a ring of one-frame passes. Here the
// file is rewritten with other samples while it plays; what is heard stays the first reading, over several rings.
TEST_F(SistemaSonido, UnStreamCortoEnBucleSeLeeUnaVez)
{
    // Each pass rewrites the file after playback starts. Output must keep the first samples for
    // the whole fourteen seconds.
    ASSERT_TRUE(iniciar());
    for (unsigned frames : {1u, 3u}) {
        SCOPED_TRACE(frames);
        const std::string nombre = "corto" + std::to_string(frames) + ".wav";
        onda(nombre, frames, [](unsigned i) { return muestra(i, 1); }, [](unsigned i) { return muestra(i, 2); });
        CSonido* s = getSistemaSonido()->crearSonido(("snd/" + nombre).c_str(), kSonidoStream);
        ASSERT_NE(s, nullptr);
        s->reproducir(true);
        onda(nombre, frames, [](unsigned) { return int16_t(7); }, [](unsigned) { return int16_t(7); });
        unsigned i = 0;
        // Fourteen seconds: the 6-s ring written again more than twice.
        while (i < 14 * 44100) {
            const std::vector<int16_t> m = mezclar(2205);
            for (unsigned k = 0; k < 2205; ++k, ++i) {
                ASSERT_EQ(m[2 * k], muestra(i % frames, 1)) << i;
                ASSERT_EQ(m[2 * k + 1], muestra(i % frames, 2)) << i;
            }
            getSistemaSonido()->actualizar();
        }
        EXPECT_TRUE(s->estaSonando());
        s->parar();
        // The reference is dropped so each pass's sound is freed before the next.
        s->liberar();
    }
}

// A process ended by exit() with the sound card's thread still mixing, as Xlib ends the game when the display goes:
// the thread goes on mixing while the static objects are torn down. The pause, registered before the mixer's state
// is made, runs after anything of the mixer's own would have been destroyed.
void pausaAlSalirDelMezclador()
{
    // The 300-ms sleep keeps the exit path running while the sound thread goes on mixing over the
    // torn-down state.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
}

// The threadsafe death-test style runs the child in a freshly started process, so no other thread
// of the test is copied into it. The test passes only if the child exits with 0. A crash while the
// mixer thread runs during teardown fails it, and so does the code 3 given when the mixer cannot
// open.
TEST(MezcladorAlSalir, ElHiloDeSonidoMezclaSinFallarMientrasElProcesoTermina)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            std::atexit(pausaAlSalirDelMezclador);
            if (!mezclador::abrir(false))
                std::_Exit(3);
            mezclador::Buffer* b = mezclador::crearBuffer(mezclador::FormatoBuffer{2, 16, 44100}, 4096, 0);
            mezclador::reproducir(b, true);
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
