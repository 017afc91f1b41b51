// The race driver on a fixture course raced by the real race AI, over the recording layer: the start-up steps with
// their loading frames and stops, the frame's step time, the time factor, pause, the end and the hand-back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/sistema_grafico.h"
#include "frame/servicios_frame.h"
#include "race_ai/spine/estado_carrera.h"
#include "race_ai/spine/resultado_etapa.h"
#include "race_scene/course/recorrido_ia.h"
#include "race_scene/hud/panel_equipo.h"
#include "race_scene/hud/panel_equipo_ids.h"
#include "race_scene/hud/panel_tiempo.h"
#include "race_scene/riders/gestor_ciclistas3d.h"
#include "race_scene/riders/raton_carrera.h"
#include "race_scene/sound/eventos_sonido.h"
#include "race_scene/sound/musica_carrera.h"
#include "sesion_carrera_prueba.h"

namespace {

using namespace sesion_prueba;

class SesionCarreraTest : public EntornoSesion {
protected:
    int tiempoIA() const { return motorIA().getTiempoTotal(); }
    // A camera moved far off, which only a reset onto its subject brings back.
    static void apartarCamara()
    {
        CGestorCamaras::getInstancia()->getCamaraActual()->setPosicion(CVector3D(-1e6f, 0, 0));
    }
    static bool camaraApartada() { return CGestorCamaras::getInstancia()->getCamaraActual()->getPosicion().x == -1e6f; }
    // One frame of 40 ms; the tracking camera shown after it, checked to have a subject and no value that is not a
    // number (a failure names the frame). Null when the check fails.
    CCamaraSeguimiento* pasoConCamara(int frame)
    {
        sesion->update(40);
        CGestorCamaras* g = CGestorCamaras::getInstancia();
        CCamaraSeguimiento* c = g->getSeguimiento(g->getActual());
        if (c == nullptr || c->getControlador() == nullptr) {
            ADD_FAILURE() << "frame " << frame << ": the camera has no subject";
            return nullptr;
        }
        const CVector3D p = c->getPosicion(), o = *c->getObjetivo();
        const bool finitos = std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z) && std::isfinite(o.x) &&
                             std::isfinite(o.y) && std::isfinite(o.z);
        EXPECT_TRUE(finitos) << frame;
        return finitos ? c : nullptr;
    }
};

TEST_F(SesionCarreraTest, NothingRunsBeforeStartUpNorAfterTheEnd)
{
    CSesionCarrera s(false, false);
    EXPECT_FALSE(s.getActiva());
    EXPECT_EQ(s.getFactorTiempo(), 1);
    const std::uint32_t antes = plataforma::tiempoMs();
    s.update(0); // would sleep 10 ms
    s.doblarVelocidad();
    s.setVelocidad(64);
    EXPECT_EQ(plataforma::tiempoMs(), antes);
    EXPECT_EQ(s.getFactorTiempo(), 1);
    EXPECT_EQ(s.getResultado(), nullptr);

    ASSERT_TRUE(arrancar());
    sesion->salir();
    EXPECT_TRUE(sesion->getTerminada());
    EXPECT_TRUE(sesion->getAbortada());
    EXPECT_FALSE(sesion->getActiva());
    // Quit: the AI's stage result all the same; the caller completes the stage.
    ASSERT_NE(sesion->getResultado(), nullptr);
    EXPECT_EQ(sesion->getResultado(), motorIA().getResultado());
    const int t = tiempoIA();
    sesion->update(100);
    EXPECT_EQ(tiempoIA(), t);
}

// The menu music stops while the race is built and comes back when it is torn down.
TEST_F(SesionCarreraTest, TheMenuMusicStopsForTheRace)
{
    struct Musica : CServicioMusica {
        void update() override {}
    };
    serviciosFrame().crearMusica = [] { return std::make_unique<Musica>(); };
    getGestorEntrada()->crearMusica();
    ASSERT_NE(getGestorEntrada()->getMusica(), nullptr);
    ASSERT_TRUE(arrancar());
    EXPECT_EQ(getGestorEntrada()->getMusica(), nullptr);
    sesion->finalizar();
    EXPECT_NE(getGestorEntrada()->getMusica(), nullptr);
    serviciosFrame().crearMusica = nullptr;
}

// One frame: (factor before, elapsed ms) -> (factor after, AI ms, ms slept, the HUD's sounds switched on).
TEST_F(SesionCarreraTest, AFrameStepsTheRaceByTheFactor)
{
    struct Caso {
        int factor;
        std::uint32_t ms;
        int factorDespues;
        int avanceIA;
        std::uint32_t dormido;
        bool sonidos;
    };
    const Caso casos[] = {
        {4, 0, 4, 40, 10, false},     // a 0-ms frame sleeps and counts 10
        {16, 250, 8, 80, 0, true},    // a long frame halves the factor and counts 10
        {1, 250, 1, 250, 0, false},   // at factor 1 it keeps its length
        {2, 201, 1, 10, 0, true},     // the first long length
        {32, 250, 16, 160, 0, false}, // still above 8: sounds stay off
        {8, 200, 8, 1600, 0, false},  // 200 ms is not long
    };
    for (const Caso& c : casos) {
        ASSERT_TRUE(arrancar()) << c.factor;
        sesion->setVelocidad(c.factor);
        hud.clear();
        const int t = tiempoIA();
        const std::uint32_t reloj = plataforma::tiempoMs();
        sesion->update(c.ms);
        EXPECT_EQ(sesion->getFactorTiempo(), c.factorDespues) << c.factor << " " << c.ms;
        EXPECT_EQ(tiempoIA() - t, c.avanceIA) << c.factor << " " << c.ms;
        EXPECT_EQ(plataforma::tiempoMs() - reloj, c.dormido) << c.factor << " " << c.ms;
        EXPECT_EQ(hud == std::vector<std::string>{"setSonidosActivos 1"}, c.sonidos) << c.factor << " " << c.ms;
        sesion->finalizar();
    }
}

TEST_F(SesionCarreraTest, DoublingClampsAtTheTopAndFastModePausesTheScene)
{
    struct Caso {
        int desde;
        int hasta;
        bool rapido;
        std::vector<std::string> llamadas;
    };
    const Caso casos[] = {
        {256, 512, true, {"activarModoRapido", "setSonidosActivos 0"}},
        {512, 512, true, {"activarModoRapido", "setSonidosActivos 0"}}, // 1024 clamped
        {16, 32, false, {"setSonidosActivos 0"}},
        {32, 64, true, {"activarModoRapido", "setSonidosActivos 0"}},
        {4, 8, false, {}},
    };
    for (const Caso& c : casos) {
        ASSERT_TRUE(arrancar()) << c.desde;
        sesion->setVelocidad(c.desde);
        const bool rapidoAntes = sesion->getModoRapido();
        hud.clear();
        sesion->doblarVelocidad();
        EXPECT_EQ(sesion->getFactorTiempo(), c.hasta) << c.desde;
        EXPECT_EQ(sesion->getModoRapido(), c.rapido) << c.desde;
        EXPECT_EQ(sesion->getPausada(), c.rapido) << c.desde;
        EXPECT_EQ(hud, c.llamadas) << c.desde << (rapidoAntes ? " (fast before)" : "");
        sesion->finalizar();
    }
}

TEST_F(SesionCarreraTest, SettingTheFactor)
{
    ASSERT_TRUE(arrancar());
    sesion->setVelocidad(4);
    sesion->setVelocidad(0);
    EXPECT_EQ(sesion->getFactorTiempo(), 4);

    hud.clear();
    sesion->setVelocidad(1000);
    EXPECT_EQ(sesion->getFactorTiempo(), 512);
    EXPECT_TRUE(sesion->getModoRapido());
    EXPECT_TRUE(sesion->getPausada());
    EXPECT_EQ(hud, (std::vector<std::string>{"activarModoRapido", "setSonidosActivos 0"}));

    // Between 2 and 32 fast mode stays, and so does the pause.
    sesion->setVelocidad(16);
    EXPECT_TRUE(sesion->getModoRapido());
    EXPECT_TRUE(sesion->getPausada());
    sesion->setVelocidad(4);
    EXPECT_TRUE(sesion->getModoRapido());
    EXPECT_TRUE(sesion->getInterfaz()->getSonidosActivos());

    apartarCamara();
    hud.clear();
    sesion->setVelocidad(1);
    EXPECT_FALSE(sesion->getModoRapido());
    EXPECT_FALSE(sesion->getPausada());
    EXPECT_EQ(hud, (std::vector<std::string>{"desactivarModoRapido", "setSonidosActivos 1"}));
    EXPECT_FALSE(camaraApartada()); // reset onto its subject

    // A long frame halves a factor in fast mode but leaves fast mode on.
    sesion->setVelocidad(64);
    sesion->update(300);
    EXPECT_EQ(sesion->getFactorTiempo(), 32);
    EXPECT_TRUE(sesion->getModoRapido());
    EXPECT_TRUE(sesion->getPausada());
}

// Every click lands on rider 5.
class BuscadorUnico : public CBuscadorCiclistas {
public:
    void buscarCiclistas(std::vector<int>& lista, CCamaraBase*, int, int) override { lista.push_back(5); }
};

TEST_F(SesionCarreraTest, ClicksSelectRidersOnlyWhileTheSceneRuns)
{
    BuscadorUnico buscador;
    CRatonCarrera::setBuscador(&buscador);
    ASSERT_TRUE(arrancar());
    ASSERT_TRUE(CRatonCarrera::existe());
    auto clic = [this] {
        for (const bool boton : {true, false}) {
            raton(300, 200, boton);
            sesion->update(20);
            getDispositivoEntrada()->terminarPasadaRaton();
        }
    };
    sesion->setPausa(true);
    clic();
    EXPECT_EQ(CRatonCarrera::getInstancia()->numSeleccionados(), 0);
    sesion->setPausa(false);
    clic();
    EXPECT_EQ(CRatonCarrera::getInstancia()->getSeleccion(), std::vector<int>{5});
    sesion->finalizar();
    EXPECT_FALSE(CRatonCarrera::existe());
    CRatonCarrera::setBuscador(nullptr);
}

TEST_F(SesionCarreraTest, UnpausingResetsTheCameraOnlyWhenPaused)
{
    ASSERT_TRUE(arrancar());
    apartarCamara();
    sesion->setPausa(false);
    EXPECT_TRUE(camaraApartada());
    sesion->setPausa(true);
    sesion->setPausa(true);
    EXPECT_TRUE(camaraApartada());
    // While paused the AI runs and the scene is neither moved nor drawn.
    const int t = tiempoIA();
    for (int i = 0; i < 20; ++i)
        sesion->update(100);
    EXPECT_EQ(tiempoIA() - t, 2000);
    EXPECT_TRUE(camaraApartada());
    // The view keeps the last picture, dimmed to half, rather than going black: the frozen scene is drawn once
    // more and read back, then each frame only that picture is copied.
    const auto cuenta = [&](const std::string& prefijo) {
        return std::count_if(grabadora->registro.begin(), grabadora->registro.end(),
            [&](const std::string& l) { return l.rfind(prefijo, 0) == 0; });
    };
    const int ancho = getDispositivoRender()->getAncho(), alto = getDispositivoRender()->getAlto();
    grabadora->imagen.assign(std::size_t(ancho) * std::size_t(alto), 0xFF80C0FEu);
    grabadora->vaciarRegistro();
    sesion->dibujarCielo();
    sesion->dibujarEscena();
    EXPECT_EQ(cuenta("leerImagen"), 1);
    for (int frame = 0; frame < 3; ++frame) {
        grabadora->vaciarRegistro();
        sesion->dibujarCielo();
        sesion->dibujarEscena();
        EXPECT_EQ(cuenta("dibujarBuffer"), 0) << frame;
        EXPECT_EQ(cuenta("leerImagen"), 0) << frame;
        EXPECT_EQ(cuenta("copiarPixeles 0 0 " + std::to_string(ancho) + "x" + std::to_string(alto)), 1) << frame;
    }
    std::vector<std::uint32_t> guardada;
    for (int i = 0; i < 4096; ++i)
        if (grabadora->pixelesImagen2D(i).size() == std::size_t(ancho) * std::size_t(alto))
            guardada = grabadora->pixelesImagen2D(i);
    ASSERT_FALSE(guardada.empty());
    EXPECT_EQ(guardada.front(), 0xFF40607Fu);
    EXPECT_EQ(guardada.back(), 0xFF40607Fu);
    EXPECT_TRUE(camaraApartada());
    sesion->setPausa(false);
    EXPECT_FALSE(camaraApartada());
    EXPECT_EQ(grabadora->numImagenes2D(), 0);
    grabadora->vaciarRegistro();
    sesion->dibujarCielo();
    sesion->dibujarEscena();
    EXPECT_GT(cuenta("dibujarBuffer"), 0);
    EXPECT_EQ(cuenta("copiarPixeles"), 0);
}

TEST_F(SesionCarreraTest, TheCameraSegmentFileIsTheCourseNameUpToItsLastPoint)
{
    struct Caso {
        const char* recorrido;
        const char* segmentos; // null: no name, start-up stops
    };
    const Caso casos[] = {
        {"pistas/etapa01.DAT", "pistas/etapa01.seg"},
        {"pistas/etapa01.bin", "pistas/etapa01.seg"},
        {"pistas/a.b.bin", "pistas/a.b.seg"},
        {"pistas.v2/etapa01", "pistas.seg"}, // the last point wherever it stands
        {"pistas/etapa01", nullptr},
        {"", nullptr},
    };
    for (const Caso& c : casos) {
        std::string s = "x";
        EXPECT_EQ(CSesionCarrera::nombreSegmentos(c.recorrido, s), c.segmentos != nullptr) << c.recorrido;
        if (c.segmentos != nullptr) {
            EXPECT_EQ(s, c.segmentos) << c.recorrido;
        }
    }
    // A long name is no trouble.
    std::string largo(600, 'n'), s;
    ASSERT_TRUE(CSesionCarrera::nombreSegmentos("pistas/" + largo + ".bin", s));
    EXPECT_EQ(s, "pistas/" + largo + ".seg");

    ASSERT_TRUE(arrancar());
    EXPECT_EQ(CGestorCamaras::getInstancia()->getFicheroSegmentos(), "pistas/recta.seg");
}

// The cameras script is part of the race: without it the start stops at step 11 and undoes what it built.
TEST_F(SesionCarreraTest, ARaceWithoutItsCamerasScriptDoesNotStart)
{
    const std::string camaras = tmp.leer("scripts/cameras.sb");
    std::filesystem::remove(tmp / "scripts/cameras.sb");
    CRegistroErrores errores;
    EXPECT_FALSE(arrancar());
    EXPECT_TRUE(errores.contiene("PASO 11"));
    EXPECT_EQ(sesion->motivoFallo(), "scripts/cameras.sb: no cameras (the file is missing or empty)");
    sesion->finalizar();
    EXPECT_EQ(CGestorCamaras::getInstancia(), nullptr);
    EXPECT_EQ(entornoCamaras().recorrido, nullptr);
    tmp.escribir("scripts/cameras.sb", camaras);
    EXPECT_TRUE(arrancar());
}

// Start-up inside the caller's frame, as the simulator screen runs it: each loading text on a black frame of its
// own, presented before the next step, in order; then the HUD gets the option flags and announces the race.
TEST_F(SesionCarreraTest, StartUpShowsEachLoadingTextOnItsOwnFrame)
{
    iniciarFrame();
    grabadora->vaciarRegistro();
    grabadora->dibujos.clear();
    ASSERT_TRUE(arrancar("pistas/recta.bin", false));
    finalizarFrame();
    EXPECT_TRUE(sesion->getActiva());
    // The wishes go to the players themselves: commentary off here, music on.
    EXPECT_EQ(hud, (std::vector<std::string>{"anunciarCarrera"}));
    ASSERT_NE(sesion->getInterfaz()->getEventos(), nullptr);
    EXPECT_FALSE(sesion->getInterfaz()->getEventos()->getActivo());
    ASSERT_NE(sesion->getInterfaz()->getMusica(), nullptr);
    EXPECT_TRUE(sesion->getInterfaz()->getMusica()->getActiva());

    // The frames the recorder saw: from each iniciarEscena to its presentar, the draws of screen text in it.
    std::vector<int> textos; // vertices of screen text per presented frame
    int abiertos = 0, enFrame = 0;
    for (const std::string& l : grabadora->registro) {
        if (l == "iniciarEscena") {
            ++abiertos;
            enFrame = 0;
        } else if (l.rfind("dibujarIndexado", 0) == 0 && l.find(" TL ") != std::string::npos) {
            enFrame += std::stoi(l.substr(l.rfind(' ', l.rfind(' ') - 1) + 1));
        } else if (l == "presentar") {
            textos.push_back(enFrame);
        }
    }
    // The caller's frame is ended before the first text and begun again after each: 3 text frames, 4 of the caller.
    EXPECT_EQ(textos, (std::vector<int>{0, 4, 0, 8, 0, 12, 0}));
    EXPECT_EQ(abiertos, 6);
    // Each text at (800 / 2 - 75, 600 / 2): its first glyph's left edge after a 1-pixel bearing.
    ASSERT_EQ(grabadora->dibujos.size(), 3u);
    for (const entorno_gui::Dibujo& d : grabadora->dibujos) {
        float x = 1e9f, y = 1e9f;
        for (const auto& v : d.vertices) {
            x = std::min(x, v.x);
            y = std::min(y, v.y);
        }
        EXPECT_NEAR(x, 326.0f, 1.0f);
        EXPECT_NEAR(y, 300.0f, 1.0f);
    }
}

// Each stop returns false at its step, says which through the error hook and why in English for the player, naming
// the file, and leaves what was built for finalizar, which takes it all away, the race display's groups too. The next
// race in the same process then answers the player as if none had failed: one set of controls in each group, ">>"
// doubles the factor, the clock moves, the pause switch pauses and the next camera is shown.
TEST_F(SesionCarreraTest, EachStopFailsTheStartAndTheNextRaceStartsAsIfNoneHadFailed)
{
    struct Caso {
        const char* nombre;
        std::function<void(EntornoSesion&)> preparar;
        const char* fichero;
        const char* paso;
        const char* motivo;
    };
    usarInterfazInstalada();
    CRecorridoPrueba otro({2000}, {{SALIDA, 10}, {LLEGADA, 1500}});
    const CContextoPrueba otroContexto = contextoDosEquipos(1);
    const std::string camaras = tmp.leer("scripts/cameras.sb");
    // The install folder's tuning file without one key, in a folder of its own.
    std::string sinClave;
    {
        std::ifstream f(std::string(RODALIA_INSTALL_DIR) + "/scripts/ia+.ini", std::ios::binary);
        for (std::string linea; std::getline(f, linea);)
            if (linea.rfind("ve_vel_ini_normal", 0) != 0)
                sinClave += linea + "\n";
    }
    const Caso casos[] = {
        {"no GUI script", [](EntornoSesion&) { CSistemaFicheros::cerrarTodo(); }, "pistas/recta.bin", "PASO 1",
            "scripts/controles/recursos.dat does not load"},
        {"no course", nullptr, "pistas/falta.bin", "PASO 3", "pistas/falta.bin does not open"},
        {"not a course", nullptr, "pistas/recta.map", "PASO 3", "pistas/recta.map: not a course file (.bin or .dat)"},
        {"a course of two bytes", [this](EntornoSesion&) { tmp.escribir("pistas/rota.bin", "XX"); }, "pistas/rota.bin",
            "PASO 3", "pistas/rota.bin: course file cut short"},
        {"AI already started",
            [&](EntornoSesion&) {
                ASSERT_TRUE(motorIA().iniciar(otro, otroContexto, "scripts/ia+.ini", RODALIA_INSTALL_DIR));
            },
            "pistas/recta.bin", "PASO 5", "the race AI is already running a race"},
        {"a tuning file without a key",
            [&](EntornoSesion&) {
                tmp.escribir("ajustes/scripts/ia+.ini", sinClave);
                carpetaInstalacion = tmp / "ajustes";
            },
            "pistas/recta.bin", "PASO 5", "scripts/ia+.ini: the race AI's tuning file has no key ve_vel_ini_normal"},
        {"no rider file", [this](EntornoSesion&) { std::filesystem::remove(tmp / "scripts/ciclistas.ini"); },
            "pistas/recta.bin", "PASO 8", "scripts/ciclistas.ini is missing"},
        {"no jersey file", [this](EntornoSesion&) { std::filesystem::remove(tmp / "scripts/camisetas.ini"); },
            "pistas/recta.bin", "PASO 9", "scripts/camisetas.ini does not open"},
        {"a rider file of ten animations",
            [this](EntornoSesion&) {
                contenido_ciclistas::OpcionesCiclistas diez;
                diez.numAnimaciones = 10;
                contenido_ciclistas::escribirCiclistas(tmp, diez);
            },
            "pistas/recta.bin", "PASO 10",
            "scripts/ciclistas.ini: the rider file lists 10 animations; the riders need 11 (flat, climbing seated and "
            "standing, changes of position and downhill)"},
        {"a side camera that sees nothing",
            [&](EntornoSesion&) {
                std::string otras = camaras;
                otras.replace(otras.rfind(".FarClipping 400000"), 19, ".FarClipping -5");
                tmp.escribir("scripts/cameras.sb", otras);
            },
            "pistas/recta.bin", "PASO 11",
            "scripts/cameras.sb: camera 2: \"FarClipping\" -5 is not beyond the near plane 200"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        if (c.preparar)
            c.preparar(*this);
        CRegistroErrores errores;
        EXPECT_FALSE(arrancar(c.fichero));
        EXPECT_TRUE(errores.contiene(c.paso));
        EXPECT_EQ(sesion->motivoFallo(), c.motivo);
        EXPECT_FALSE(sesion->getActiva());
        sesion->finalizar();
        EXPECT_EQ(getRecorridoCarrera(), nullptr);
        EXPECT_EQ(CGestorCamaras::getInstancia(), nullptr);
        EXPECT_FALSE(motorIA().inicializado());
        EXPECT_FALSE(CGestorCiclistas3D::existe());
        EXPECT_FALSE(CRatonCarrera::existe());
        for (int grupo : CInterfazCarrera::gruposInterfaz())
            EXPECT_EQ(CGestorControles::instancia()->buscarGrupo(grupo), nullptr) << grupo;
        // The file layer back for the cases that took it away.
        CSistemaFicheros::cerrarTodo();
        CSistemaFicheros::activar();
        CSistemaFicheros::agregarRaiz((tmp / "scripts/").c_str(), "scripts/");
        CSistemaFicheros::agregarRaiz((tmp / "gfx/").c_str(), "gfx/");
        CSistemaFicheros::agregarRaiz((tmp / "pistas/").c_str(), "pistas/");
        CSistemaFicheros::agregarRaiz(tmp.ruta().c_str(), "./");
        contenido_ciclistas::escribirCiclistas(tmp);
        tmp.escribir("scripts/cameras.sb", camaras);
        carpetaInstalacion = RODALIA_INSTALL_DIR;

        ASSERT_TRUE(arrancar()) << "the next race";
        EXPECT_EQ(controlesRepetidos(), "");
        correr = true;
        frame();
        ASSERT_NO_FATAL_FAILURE(pulsarControl(CPanelTiempo::kGrupo, CPanelTiempo::kDoblarVelocidad));
        EXPECT_EQ(sesion->getFactorTiempo(), 2);
        EXPECT_EQ(textoControl(CPanelTiempo::kGrupo, CPanelTiempo::kFactor), "x2");
        // 200 ms at x1 and while the click went, then 15 frames of 40 ms at x2.
        frame(15);
        EXPECT_EQ(textoControl(CPanelTiempo::kGrupo, CPanelTiempo::kReloj), "0:00:01");
        ASSERT_NO_FATAL_FAILURE(pulsarControl(CPanelTiempo::kGrupo, CPanelTiempo::kPausa));
        EXPECT_TRUE(sesion->getPausada());
        ASSERT_NO_FATAL_FAILURE(pulsarControl(CPanelTiempo::kGrupo, CPanelTiempo::kPausa));
        EXPECT_FALSE(sesion->getPausada());
        const int camara = CGestorCamaras::getInstancia()->getActual();
        ASSERT_NO_FATAL_FAILURE(pulsarControl(CPanelEquipo::kGrupo, panel_equipo::ID_CAMARA_SIGUIENTE));
        EXPECT_NE(CGestorCamaras::getInstancia()->getActual(), camara);
        correr = false;
        sesion->finalizar();
    }
}

// A course without a start and a finish, on which a race would never end, stops the start at the course, as any
// course that does not read.
TEST_F(SesionCarreraTest, ACourseWithoutCheckpointsStopsTheStartAtTheCourse)
{
    RecorridoFichero r = recorridoRecto();
    r.metas.clear();
    tmp.escribir("pistas/sin_metas.bin", recorrido_prueba::binarioPrueba(r));
    CRegistroErrores errores;
    EXPECT_FALSE(arrancar("pistas/sin_metas.bin"));
    EXPECT_TRUE(errores.contiene("PASO 3: NO SE PUEDE CARGAR EL RECORRIDO pistas/sin_metas.bin: a course needs two "
                                 "checkpoints or more"));
    EXPECT_FALSE(sesion->getActiva());
    sesion->finalizar();
    EXPECT_FALSE(motorIA().inicializado());
}

// The race display's script is read afresh by the second start: its groups hold one set of controls.
TEST_F(SesionCarreraTest, TheCourseSurvivesAFailedStartAndIsReused)
{
    usarInterfazInstalada();
    CRecorridoPrueba otro({2000}, {{SALIDA, 10}, {LLEGADA, 1500}});
    const CContextoPrueba otroContexto = contextoDosEquipos(1);
    ASSERT_TRUE(motorIA().iniciar(otro, otroContexto, "scripts/ia+.ini", RODALIA_INSTALL_DIR));
    EXPECT_FALSE(arrancar());
    const CRecorridoCarrera* recorrido = getRecorridoCarrera();
    ASSERT_NE(recorrido, nullptr);
    EXPECT_TRUE(recorrido->cargado());
    motorIA().liberar();
    EXPECT_TRUE(sesion->iniciar(RODALIA_INSTALL_DIR, contexto.get(), true, true));
    EXPECT_EQ(getRecorridoCarrera(), recorrido);
    EXPECT_EQ(controlesRepetidos(), "");
    // A driver dropped without finalizar still tears its race down.
    sesion.reset();
    EXPECT_EQ(getRecorridoCarrera(), nullptr);
    EXPECT_FALSE(motorIA().inicializado());
}

// The camera stand-in follows the AI's camera record from behind and above, and the scene pass draws sky and road
// through it.
TEST_F(SesionCarreraTest, TheSceneIsDrawnThroughTheCameraOverTheRace)
{
    ASSERT_TRUE(arrancar());
    sesion->update(100);
    const CCamaraBase* camara = CGestorCamaras::getInstancia()->getCamaraActual();
    const CVector3D& p = camara->getPosicion();
    const CVector3D& o = *camara->getObjetivo();
    EXPECT_GT(p.y, o.y);
    EXPECT_LT(p.z, o.z); // the road runs along +z
    grabadora->vaciarRegistro();
    sesion->dibujarCielo();
    sesion->dibujarEscena();
    EXPECT_GT(std::count_if(grabadora->registro.begin(), grabadora->registro.end(),
                  [](const std::string& l) { return l.rfind("dibujarBuffer", 0) == 0; }),
        1);
}

// A whole race with the factor changed every few frames from 1 to 32: every frame the current camera has a subject,
// stands within 50 m of it and holds no bad number; the race opens on the start, follows a group when the player
// asks, and ends on the last checkpoint.
TEST_F(SesionCarreraTest, TheCameraKeepsItsSubjectThroughAWholeRaceAtAnyFactor)
{
    ASSERT_TRUE(arrancar());
    CGestorCamaras* g = CGestorCamaras::getInstancia();
    ASSERT_EQ(g->getSeguimiento(g->getActual())->getControlador()->getTipo(), kControladorMeta);
    ASSERT_EQ(g->getSeguimiento(g->getActual())->getControlador()->getValor(), 0);
    // The player turns to the groups: the leading one is followed.
    sesion->getInterfaz()->setModoSeguimiento(SEGUIR_GRUPO);
    ASSERT_EQ(g->getSeguimiento(g->getActual())->getControlador()->getTipo(), kControladorGrupo);
    const int factores[] = {1, 2, 4, 8, 15, 16, 32, 3};
    int frames = 0;
    while (!sesion->getTerminada() && frames < 20000) {
        sesion->setVelocidad(factores[(frames / 7) % 8]);
        CCamaraSeguimiento* c = pasoConCamara(++frames);
        ASSERT_NE(c, nullptr) << frames;
        CVector3D ancla, angulos;
        float avance = c->getAvanceEnGrupo(), lateral = c->getCarrilLateral();
        c->getControlador()->getPosicion(ancla, angulos, avance, lateral);
        ASSERT_LT((*c->getObjetivo() - ancla).modulo(), 5000.0f) << frames << " factor " << sesion->getFactorTiempo();
    }
    ASSERT_TRUE(sesion->getTerminada());
    const CControladorCamara* final = g->getSeguimiento(g->getActual())->getControlador();
    EXPECT_EQ(final->getTipo(), kControladorMeta);
    EXPECT_EQ(final->getValor(), 1);
}

// A default stage of the install folder, with its cameras, segment file and riders: at every factor from 1 to 32 the
// shown camera keeps a subject and never reaches a value that is not a number.
TEST_F(SesionCarreraTest, TheCameraKeepsItsSubjectOnADefaultStage)
{
    const auto copiar = std::filesystem::copy_options::overwrite_existing;
    for (const char* f : {"scripts/cameras.sb", "scripts/ciclistas.ini", "scripts/camisetas.ini",
             "scripts/piezas/piezas.bin", "scripts/piezas/texturas.bin", "scripts/piezas/publicidad.sb"})
        std::filesystem::copy_file(std::string(RODALIA_INSTALL_DIR "/") + f, tmp / f, copiar);
    ASSERT_TRUE(CSistemaFicheros::agregarRaiz(RODALIA_INSTALL_DIR "/gfx/", "gfx/"));
    ASSERT_TRUE(arrancar("gfx/recorridos/carrera01_etapa01.bin"));
    const int factores[] = {1, 2, 4, 8, 16, 32, 3, 15};
    int frames = 0;
    while (!sesion->getTerminada() && frames < 6000) {
        sesion->setVelocidad(factores[(frames / 50) % 8]);
        ASSERT_NE(pasoConCamara(++frames), nullptr) << frames;
    }
    EXPECT_GT(frames, 1000);
    // A rider followed goes at the speed his model shows, in km/h.
    ASSERT_TRUE(CGestorCiclistas3D::existe());
    CCiclista3D* modelo = CGestorCiclistas3D::getInstancia()->getCiclista(0);
    ASSERT_NE(modelo, nullptr);
    CControladorCiclista ciclista(0);
    EXPECT_GT(modelo->getVelocidadKmh(), 10.0f);
    EXPECT_FLOAT_EQ(ciclista.getVelocidad(), modelo->getVelocidadKmh());
}

// A whole race at 512 in frames of 100 ms ends by itself with every rider arrived or out, with the stage result of
// the race AI alone on the same course and seeds.
TEST_F(SesionCarreraTest, AWholeRaceEndsByItselfWithTheResultOfTheAIAlone)
{
    ASSERT_TRUE(arrancar());
    sesion->setVelocidad(512);
    int frames = 0;
    while (!sesion->getTerminada() && frames < 2000) {
        sesion->update(100);
        ++frames;
    }
    ASSERT_TRUE(sesion->getTerminada());
    EXPECT_FALSE(sesion->getAbortada());
    const CResultadoEtapa* r = sesion->getResultado();
    ASSERT_NE(r, nullptr);
    auto resumen = [&](const CResultadoEtapa& res) {
        std::string s;
        for (int m = 0; m < res.numMetas(); ++m) {
            s += "meta " + std::to_string(res.getTipoMeta(m)) + ":";
            for (int i = 0; i < res.numLlegadas(m); ++i) {
                const CLlegadaMeta l = res.getLlegada(i, m);
                s += " " + std::to_string(l.idCiclista) + "@" + std::to_string(l.tiempo);
            }
            s += "\n";
        }
        for (int i = 0; i < contexto->numCiclistas(); ++i) {
            const int id = contexto->getIdCiclista(i);
            s += std::to_string(id) + (res.haTerminado(id) ? " in " : " out ") + std::to_string(res.getEnergia(id)) +
                 "\n";
        }
        return s;
    };
    const std::string conEscena = resumen(*r);
    int llegados = 0;
    for (int m = 0; m < r->numMetas(); ++m)
        if (r->getTipoMeta(m) == EV_MFIN)
            llegados = r->numLlegadas(m);
    int fuera = 0;
    for (int i = 0; i < contexto->numCiclistas(); ++i)
        fuera += r->haTerminado(contexto->getIdCiclista(i)) ? 0 : 1;
    EXPECT_EQ(llegados + fuera, contexto->numCiclistas());
    EXPECT_GT(llegados, 0);
    sesion->finalizar();

    // The AI alone, 100 ms a step.
    CSistemaFicheros::agregarRaiz(tmp.ruta().c_str(), "./");
    CRecorrido3D recorrido;
    recorrido_prueba::RecursosPrueba recursos;
    recursos.mallas["recta.geo"] = 1;
    ASSERT_TRUE(recorrido.cargar("pistas/recta.bin", true, recursos)) << recorrido.getError();
    const CRecorridoIA sola(recorrido);
    CMotorIA motor;
    ASSERT_TRUE(motor.iniciar(sola, *contexto, "scripts/ia+.ini", RODALIA_INSTALL_DIR));
    motor.comenzarCarrera();
    for (int paso = 0; paso < 200000 && !motor.getEstado()->haTerminado(); ++paso)
        motor.update(CMotorIA::MS_PASO);
    ASSERT_TRUE(motor.getEstado()->haTerminado());
    EXPECT_EQ(resumen(*motor.getResultado()), conEscena);
    motor.liberar();
}

} // namespace
