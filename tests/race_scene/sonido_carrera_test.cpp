// The race's music player and its sound events over a counting sound system: the track cycle, the variants played
// in turn, the one waiting slot, the event list's load rules, missing files; and the menu music the frame scheduler
// drops while a race is built and makes again afterwards.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/sistema_ficheros.h"
#include "engine/fichero_wav.h"
#include "engine/sistema_sonido.h"
#include "frame/gestor_entrada.h"
#include "frame/servicios_frame.h"
#include "race_scene/sound/eventos_sonido.h"
#include "race_scene/sound/musica_carrera.h"

#include "carpeta_temporal.h"
#include "sonido_prueba.h"

namespace {

class SonidoCarrera : public ::testing::Test {
protected:
    void SetUp() override
    {
        CMusicaCarrera::reiniciarCiclo();
        CSistemaFicheros::cerrarTodo();
        ASSERT_TRUE(CSistemaFicheros::activar());
        tmp.crearCarpeta("scripts");
        ASSERT_TRUE(CSistemaFicheros::agregarRaiz((tmp / "scripts").c_str(), "scripts/"));
    }
    void TearDown() override { CSistemaFicheros::cerrarTodo(); }

    // Writes "scripts/messages.sb" and loads it into eventos.
    bool cargar(CEventosSonido& eventos, const std::string& texto)
    {
        tmp.escribir("scripts/messages.sb", texto);
        return eventos.cargar("scripts/messages.sb");
    }
    // Event 0 has three variants, 1 and 2 one each.
    bool cargarTres(CEventosSonido& eventos)
    {
        return cargar(eventos, ".Events 3 .EventsList [ [ a0.wav a1.wav a2.wav ] [ b.wav ] [ c.wav ] ]");
    }
    // The playing sound comes to its end.
    void terminar()
    {
        ASSERT_NE(sistema.ultimo(), nullptr);
        sistema.ultimo()->sonando = false;
    }

    CarpetaTemporal tmp;
    SistemaSonidoPrueba sistema;
};

TEST_F(SonidoCarrera, VariantsPlayInTurnAndEachSoundIsLetGoWhenItEnds)
{
    CEventosSonido eventos(true, &sistema);
    ASSERT_TRUE(cargarTres(eventos));
    EXPECT_EQ(eventos.getNumEventos(), 3);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(eventos.reproducir(0, CEventosSonido::kAhora), CEventosSonido::kSonando) << i;
        SonidoPrueba* s = sistema.ultimo();
        EXPECT_EQ(s->flags, kSonidoStream);
        EXPECT_EQ(s->volumen, 1.0f);
        EXPECT_TRUE(s->sonando);
        EXPECT_FALSE(s->bucle);
        eventos.actualizar();
        EXPECT_EQ(s->liberaciones, 0); // still playing
        terminar();
        eventos.actualizar();
        EXPECT_EQ(s->liberaciones, 1);
        EXPECT_EQ(eventos.getActual(), nullptr);
    }
    EXPECT_EQ(sistema.nombres(), (std::vector<std::string>{"a0.wav", "a1.wav", "a2.wav", "a0.wav"}));
}

TEST_F(SonidoCarrera, TwoRequestsDuringASoundKeepTheSecond)
{
    CEventosSonido eventos(true, &sistema);
    ASSERT_TRUE(cargarTres(eventos));
    ASSERT_EQ(eventos.reproducir(0, CEventosSonido::kAhora), CEventosSonido::kSonando);
    EXPECT_EQ(eventos.reproducir(1, CEventosSonido::kAhora), CEventosSonido::kEsperando);
    EXPECT_EQ(eventos.reproducir(2, CEventosSonido::kAhora), CEventosSonido::kEsperando);
    EXPECT_EQ(eventos.getPendiente(), 2);
    eventos.actualizar();
    EXPECT_EQ(sistema.sonidos.size(), 1u);
    terminar();
    eventos.actualizar(); // the ended sound goes
    eventos.actualizar(); // the waiting one plays
    EXPECT_EQ(sistema.nombres(), (std::vector<std::string>{"a0.wav", "c.wav"}));
    EXPECT_EQ(eventos.getPendiente(), -1);

    // Without the waiting slot a request during a sound is refused and nothing waits.
    SistemaSonidoPrueba otro;
    CEventosSonido sinCola(false, &otro);
    ASSERT_TRUE(cargarTres(sinCola));
    ASSERT_EQ(sinCola.reproducir(0, CEventosSonido::kAhora), CEventosSonido::kSonando);
    EXPECT_EQ(sinCola.reproducir(1, CEventosSonido::kEncolar), CEventosSonido::kRechazado);
    EXPECT_EQ(sinCola.getPendiente(), -1);
    otro.ultimo()->sonando = false;
    sinCola.actualizar();
    sinCola.actualizar();
    EXPECT_EQ(otro.sonidos.size(), 1u);
}

TEST_F(SonidoCarrera, AQueuedRequestNeverPlaysInTheSameCall)
{
    CEventosSonido eventos(true, &sistema);
    ASSERT_TRUE(cargarTres(eventos));
    EXPECT_EQ(eventos.reproducir(1, CEventosSonido::kEncolar), CEventosSonido::kEsperando);
    EXPECT_EQ(eventos.reproducir(2, CEventosSonido::kEncolar), CEventosSonido::kEsperando);
    EXPECT_TRUE(sistema.intentos.empty());
    EXPECT_EQ(eventos.getPendiente(), 2);
    // Playing now while one waits: the waiting one plays and the new one takes its place.
    EXPECT_EQ(eventos.reproducir(0, CEventosSonido::kAhora), CEventosSonido::kEsperando);
    EXPECT_EQ(sistema.nombres(), (std::vector<std::string>{"c.wav"}));
    EXPECT_EQ(eventos.getPendiente(), 0);
    terminar();
    eventos.actualizar();
    eventos.actualizar();
    EXPECT_EQ(sistema.nombres(), (std::vector<std::string>{"c.wav", "a0.wav"}));
}

TEST_F(SonidoCarrera, NothingPlaysOrWaitsWithSoundsOffOrOutOfRange)
{
    CEventosSonido eventos(true, &sistema);
    ASSERT_TRUE(cargarTres(eventos));
    ASSERT_EQ(eventos.reproducir(1, CEventosSonido::kEncolar), CEventosSonido::kEsperando);
    eventos.setActivo(false);
    for (int modo : {CEventosSonido::kAhora, CEventosSonido::kEncolar})
        EXPECT_EQ(eventos.reproducir(0, modo), CEventosSonido::kRechazado);
    EXPECT_EQ(eventos.getPendiente(), 1);
    eventos.actualizar();
    EXPECT_TRUE(sistema.intentos.empty());
    eventos.setActivo(true);
    for (int e : {-1, 3, 1000})
        EXPECT_EQ(eventos.reproducir(e, CEventosSonido::kAhora), CEventosSonido::kRechazado) << e;
    EXPECT_TRUE(sistema.intentos.empty());
}

TEST_F(SonidoCarrera, ABrokenEventListLeavesThePlayerEmpty)
{
    struct Caso {
        const char* nombre;
        const char* texto; // null: no file at all
    } casos[] = {
        {"missing file", nullptr},
        {"unbalanced", ".Events 1 .EventsList [ [ a.wav ]"},
        {"empty", ""},
        {"only a comment", "# nothing here\n"},
        {"no Events", ".EventsList [ [ a.wav ] ]"},
        {"zero Events", ".Events 0 .EventsList [ ]"},
        {"Events not a number", ".Events many .EventsList [ [ a.wav ] ]"},
        {"negative Events", ".Events -2 .EventsList [ [ a.wav ] ]"},
        {"no EventsList", ".Events 1"},
        {"too few", ".Events 2 .EventsList [ [ a.wav ] ]"},
        {"too many", ".Events 1 .EventsList [ [ a.wav ] [ b.wav ] ]"},
        {"huge count", ".Events 2147483647 .EventsList [ [ a.wav ] ]"},
        {"empty variants", ".Events 2 .EventsList [ [ a.wav ] [ ] ]"},
        {"text, not a list", ".Events 1 .EventsList [ a.wav ]"},
        {"list is a text", ".Events 1 .EventsList a.wav"},
        {"inside brackets", "[ .Events 1 .EventsList [ [ a.wav ] ] ]"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        std::remove((tmp / "scripts/messages.sb").c_str());
        CEventosSonido eventos(true, &sistema);
        const bool cargado = c.texto ? cargar(eventos, c.texto) : eventos.cargar("scripts/messages.sb");
        EXPECT_FALSE(cargado);
        EXPECT_FALSE(eventos.getCargado());
        EXPECT_EQ(eventos.getNumEventos(), 0);
        EXPECT_EQ(eventos.reproducir(0, CEventosSonido::kAhora), CEventosSonido::kRechazado);
        EXPECT_EQ(eventos.reproducir(0, CEventosSonido::kEncolar), CEventosSonido::kRechazado);
    }
    EXPECT_TRUE(sistema.intentos.empty());

    // Loaded once, a second load is refused and keeps the first list.
    CEventosSonido eventos(true, &sistema);
    ASSERT_TRUE(cargarTres(eventos));
    EXPECT_FALSE(cargar(eventos, ".Events 1 .EventsList [ [ z.wav ] ]"));
    EXPECT_EQ(eventos.getNumEventos(), 3);
    // Released, it forgets its events and refuses every request.
    eventos.liberar();
    EXPECT_EQ(eventos.reproducir(0, CEventosSonido::kAhora), CEventosSonido::kRechazado);
}

TEST_F(SonidoCarrera, AMissingSoundFailsThatRequestOnly)
{
    sistema.faltan = {"a1.wav"};
    CEventosSonido eventos(true, &sistema);
    ASSERT_TRUE(cargarTres(eventos));
    EXPECT_EQ(eventos.reproducir(0, CEventosSonido::kAhora), CEventosSonido::kSonando);
    terminar();
    eventos.actualizar();
    // The missing variant is tried again next time: a failure does not move the turn on.
    EXPECT_EQ(eventos.reproducir(0, CEventosSonido::kAhora), CEventosSonido::kFallo);
    EXPECT_EQ(eventos.reproducir(0, CEventosSonido::kAhora), CEventosSonido::kFallo);
    EXPECT_EQ(eventos.reproducir(1, CEventosSonido::kAhora), CEventosSonido::kSonando);
    EXPECT_EQ(sistema.intentos, (std::vector<std::string>{"a0.wav", "a1.wav", "a1.wav", "b.wav"}));
}

TEST_F(SonidoCarrera, SuccessivePlayersTakeTracksTwoToFiveThenOneAndLoopThem)
{
    std::vector<std::string> pistas;
    for (int i = 0; i < 6; ++i) {
        CMusicaCarrera musica(&sistema);
        musica.update(); // picks and creates the track
        SonidoPrueba* s = sistema.ultimo();
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->flags, 12u);
        EXPECT_FLOAT_EQ(s->volumen, 0.9f);
        EXPECT_EQ(s->reproducciones, 0);
        musica.update(); // starts it, looped, and feeds it
        EXPECT_EQ(s->reproducciones, 1);
        EXPECT_TRUE(s->bucle);
        EXPECT_EQ(s->actualizaciones, 1);
        musica.update();
        EXPECT_EQ(s->reproducciones, 1);
        pistas.push_back(musica.getFichero());
        musica.liberar();
        EXPECT_EQ(s->paradas, 1);
        EXPECT_EQ(s->liberaciones, 1);
    }
    EXPECT_EQ(pistas, (std::vector<std::string>{"snd\\musica2.WAV", "snd\\musica3.WAV", "snd\\musica4.WAV",
                          "snd\\musica5.WAV", "snd\\musica1.WAV", "snd\\musica2.WAV"}));
}

TEST_F(SonidoCarrera, MusicOffPicksNoTrackAndAMissingTrackIsNotTriedAgain)
{
    {
        CMusicaCarrera musica(&sistema);
        musica.setActiva(false);
        musica.update();
        EXPECT_EQ(musica.getFichero(), nullptr);
    }
    EXPECT_TRUE(sistema.intentos.empty());

    sistema.faltan = {"snd\\musica2.WAV"};
    CMusicaCarrera musica(&sistema);
    for (int i = 0; i < 3; ++i)
        musica.update();
    EXPECT_EQ(sistema.intentos, (std::vector<std::string>{"snd\\musica2.WAV"}));
    EXPECT_EQ(musica.getSonido(), nullptr);
    // The cycle moved on all the same.
    CMusicaCarrera siguiente(&sistema);
    siguiente.update();
    EXPECT_STREQ(siguiente.getFichero(), "snd\\musica3.WAV");
}

// The scheduler's music: dropped (stopped and released) while a race is built, the race's own player takes the
// next track, and the menus' new player the one after.
TEST_F(SonidoCarrera, TheMenuMusicStopsForARaceAndTheNextTrackFollows)
{
    serviciosFrame().crearMusica = [this]() -> std::unique_ptr<CServicioMusica> {
        return std::make_unique<CMusicaCarrera>(&sistema);
    };
    ASSERT_TRUE(crearGestorEntrada());
    CGestorEntrada* g = getGestorEntrada();
    ASSERT_NE(g->getMusica(), nullptr);
    g->getMusica()->update();
    g->getMusica()->update();
    SonidoPrueba* menu = sistema.ultimo();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->nombre, "snd\\musica2.WAV");
    EXPECT_TRUE(menu->sonando);

    g->destruirMusica();
    EXPECT_FALSE(menu->sonando);
    EXPECT_EQ(menu->liberaciones, 1);
    {
        CMusicaCarrera carrera(&sistema);
        carrera.update();
        EXPECT_STREQ(carrera.getFichero(), "snd\\musica3.WAV");
    }
    g->crearMusica();
    ASSERT_NE(g->getMusica(), nullptr);
    g->getMusica()->update();
    EXPECT_EQ(sistema.ultimo()->nombre, "snd\\musica4.WAV");
    destruirGestorEntrada();
    serviciosFrame().crearMusica = nullptr;
}

// Over the real mixer stepped by hand: a missing wave file gives 0 for its request and a missing track leaves the
// music silent, with no sound left behind.
TEST_F(SonidoCarrera, OnTheMixerAMissingWaveFailsAndAMissingTrackIsSilent)
{
    usarMezclaManual(true);
    ASSERT_TRUE(crearSistemaSonido(1, nullptr, 1, 44100, 4));
    CEventosSonido eventos(true);
    ASSERT_TRUE(cargar(eventos, ".Events 1 .EventsList [ [ scripts/none.wav ] ]"));
    EXPECT_EQ(eventos.reproducir(0, CEventosSonido::kAhora), CEventosSonido::kFallo);
    EXPECT_EQ(getSistemaSonido()->numSonidos(), 0);
    CMusicaCarrera musica;
    musica.update();
    musica.update();
    EXPECT_EQ(musica.getSonido(), nullptr);
    EXPECT_EQ(getSistemaSonido()->numSonidos(), 0);
    eventos.liberar();
    destruirSistemaSonido();
}

// The default event list: 109 events of one to three variants, every variant a wave file the build wrote.
TEST(SonidoCarreraDefecto, EveryEventOfTheDefaultListHasItsWaves)
{
    const std::string instalacion = std::string(RODALIA_INSTALL_DIR) + "/";
    CSistemaFicheros::cerrarTodo();
    ASSERT_TRUE(CSistemaFicheros::activar());
    ASSERT_TRUE(CSistemaFicheros::agregarRaiz((instalacion + "scripts/").c_str(), "scripts/"));
    SistemaSonidoPrueba sistema;
    CEventosSonido eventos(false, &sistema);
    ASSERT_TRUE(eventos.cargar("scripts/messages.sb"));
    ASSERT_EQ(eventos.getNumEventos(), 109);
    std::set<std::string> ficheros;
    for (int e = 0; e < 109; ++e) {
        std::set<std::string> variantes;
        // Four requests walk every variant of an event of up to three.
        for (int i = 0; i < 4; ++i) {
            ASSERT_EQ(eventos.reproducir(e, CEventosSonido::kAhora), CEventosSonido::kSonando) << e;
            variantes.insert(sistema.ultimo()->nombre);
            sistema.ultimo()->sonando = false;
            eventos.actualizar();
        }
        EXPECT_GE(variantes.size(), 1u) << e;
        EXPECT_LE(variantes.size(), 3u) << e;
        ficheros.insert(variantes.begin(), variantes.end());
    }
    for (const std::string& f : ficheros) {
        SCOPED_TRACE(f);
        CFicheroWav wav;
        std::vector<uint8_t> datos;
        unsigned n = 0;
        ASSERT_EQ(wav.leerTodo((instalacion + f).c_str(), datos, &n), kWavBien);
        const double segundos = datos.size() / 4.0 / wav.formato()->muestrasPorSegundo;
        EXPECT_GT(segundos, 0.3);
        EXPECT_LT(segundos, 2.0);
    }
    CSistemaFicheros::cerrarTodo();
}

} // namespace
