// Start-up and shutdown over a recording engine: each failure of start-up with its message, owner, exit code,
// teardown and "setup.ini", the whole run to the message loop and back, and a second entry while running.
#include "servicios_falsos.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "app/inicio.h"
#include "app/motor_inicio.h"
#include "app/rutas_datos.h"
#include "carpeta_temporal.h"
#include "core/informe_error.h"
#include "core/lista_partidas.h"
#include "core/sistema_ficheros.h"
#include "core/tabla_textos.h"
#include "manager_ui/gestor_pantallas.h"
#include "manager_ui/modo_manager.h"
#include "engine/sistema_grafico.h"
#include "platform/mensaje.h"
#include "platform/registro.h"
#include "platform/respuesta_dialogo.h"

namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// A string table written to Strings.txt, one key and text per line. The messages the failure cases
// expect (for example "No card") are these texts, so editing a text here means editing those
// expectations too.
const char* const kTextos = "APPN Rodalia\nREGI No install\nWIND No window\nTARJ No card\nDISP No device\n"
                            "MODV No mode\nCFGE No engine\nINIM No manager\nCSUN Unknown\nCSNO None\n";

// What shutdown asks of the engine, in order, whatever start-up made.
const Registro kDesmontaje = {"terminar manager", "destruir gestor", "liberar graficos", "liberar entrada",
    "destruir video", "destruir sonido", "destruir audio cd"};

// The services the fake engine puts into serviciosFrame: input and graphics when a display mode is
// set, and video when the player is made.
struct ServiciosPrueba {
    CServicioEntrada* entrada;
    CServicioGraficos* graficos;
    CServicioVideo* video;
};

// One card with one 3D device and the game's mode, named like the real ones; any step can be made to fail.
class MotorFalso : public CMotorInicio {
public:
    // Every query answers one card, one device and one mode. Every step appends its name to the
    // shared log, and the step whose key is in falla fails.
    MotorFalso(Registro& r, ServiciosPrueba s) : registro(r), servicios(s) {}

    int getNumTarjetas() override { return 1; }
    const char* getDescTarjeta(int) override { return "Card"; }
    int getNumDispositivos3D(int) override { return 1; }
    const char* getDescDispositivo3D(int, int) override { return "Device"; }
    int getNumModos(int) override { return 1; }
    // Only the text "Card" is found. buscar sets the index to 0 on a match and leaves it unchanged
    // otherwise.
    bool buscarTarjeta(int& indice, const char* texto) override
    {
        return buscar(indice, std::string(texto) == "Card");
    }
    bool buscarDispositivo3D(int& indice, int, const char* texto) override
    {
        return buscar(indice, std::string(texto) == "Device");
    }
    // Fails when falla is "modo" whatever the text is; otherwise only the game's own mode name
    // matches.
    bool buscarModo(int& indice, int, const char* texto) override
    {
        return buscar(indice, falla != "modo" && std::string(texto) == kModoJuego);
    }
    bool setModo(plataforma::Ventana* ventana, const CConfigVideo& config) override
    {
        // Logs the whole configuration, meaning window presence, card, device and mode indices,
        // the texture and font paths, the font and the fullscreen flag, so one line checks what
        // start-up chose.
        registro.push_back(std::string("set modo ") + (ventana != nullptr ? "ventana " : "sin ventana ") +
                           std::to_string(config.tarjeta) + " " + std::to_string(config.dispositivo3D) + " " +
                           std::to_string(config.modo) + " " + config.getRutaTexturas() + " " +
                           config.getRutaFuentes() + " " + config.getFuente() +
                           (config.pantallaCompleta ? " completa" : " en ventana"));
        if (falla == "modo grafico")
            return false;
        // The scheduler and its clients use these services, so they exist only between a
        // successful setModo and liberarSistemaGrafico.
        serviciosFrame().graficos = servicios.graficos;
        serviciosFrame().entrada = servicios.entrada;
        return true;
    }
    void liberarSistemaGrafico() override
    {
        registro.push_back("liberar graficos");
        serviciosFrame().graficos = nullptr;
        serviciosFrame().entrada = nullptr;
    }
    bool crearDispositivoEntrada(plataforma::Ventana*) override { return paso("crear entrada", "entrada"); }
    void liberarDispositivoEntrada() override { registro.push_back("liberar entrada"); }
    bool crearSistemaSonido(plataforma::Ventana*) override { return paso("crear sonido", "sonido"); }
    void destruirSistemaSonido() override { registro.push_back("destruir sonido"); }
    bool crearReproductorVideo(plataforma::Ventana*) override
    {
        if (!paso("crear video", "video"))
            return false;
        serviciosFrame().video = servicios.video;
        return true;
    }
    void destruirReproductorVideo() override
    {
        registro.push_back("destruir video");
        serviciosFrame().video = nullptr;
    }
    void destruirAudioCD() override { registro.push_back("destruir audio cd"); }
    // When the "gestor" step fails, the real scheduler is never created. The :: prefix calls the
    // global function, not this override.
    bool crearGestorEntrada() override { return paso("crear gestor", "gestor") && ::crearGestorEntrada(); }
    void destruirGestorEntrada() override
    {
        registro.push_back("destruir gestor");
        // The hook runs before the scheduler is destroyed, which is while the game still counts as
        // running; the re-entry test relies on that.
        if (alDestruirGestor)
            alDestruirGestor();
        ::destruirGestorEntrada();
    }
    bool iniciarManager() override
    {
        // The hook runs even when this step is set to fail, and before the result is returned;
        // tests use it to inspect state and to post the quit.
        const bool bien = paso("iniciar manager", "manager");
        if (alIniciarManager)
            alIniciarManager();
        return bien;
    }
    void terminarManager() override { registro.push_back("terminar manager"); }
    std::string motivoFalloManager() const override { return motivo; }
    void mensaje(plataforma::Ventana* propietario, const char* texto) override
    {
        // The prefix records whether the message had an owner window, which tells failures before
        // and after the window apart.
        registro.push_back(std::string("mensaje ") + (propietario != nullptr ? "ventana: " : "sin dueño: ") + texto);
    }

    Registro& registro;
    ServiciosPrueba servicios;
    // Key of the one step that fails; an empty string lets every step succeed.
    std::string falla;
    // Reason returned by motivoFalloManager; the failure case with a reason expects it on a second
    // line of the message.
    std::string motivo;
    std::function<void()> alDestruirGestor;
    std::function<void()> alIniciarManager;

private:
    static bool buscar(int& indice, bool encontrado)
    {
        if (encontrado)
            indice = 0;
        return encontrado;
    }
    // Logs the step name first, so a failed step still appears as the last start-up line before
    // the teardown.
    bool paso(const char* nombre, const char* clave)
    {
        registro.push_back(nombre);
        return falla != clave;
    }
};

class InicioTest : public ShellPrueba {
protected:
    // The dummy SDL drivers let a window open without a display, and the registry file points at
    // the temporary install folder. The install folder gets the text table and an install.ini
    // whose pathCD the whole run checks. The working folder becomes the current directory, so a
    // setup.ini written relative to it would show up there. Finally start-up is routed to the fake
    // engine.
    void SetUp() override
    {
        ShellPrueba::SetUp();
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv(plataforma::kVariableSinMensajes, "1", 1);
        setenv(plataforma::kVariableRegistro, (tmp / "registry.ini").c_str(), 1);
        // A comma-separated script of dialog actions. This default toggles the mouse, so a
        // confirmed dialog saves HardwareMouse=0.
        setenv(plataforma::kVariableRespuestaConfig, "open-cards,open-devices,toggle-mouse,ok", 1);
        unsetenv(plataforma::kVariableEnVentana);
        unsetenv(plataforma::kVariableSiempreActiva);
        tmp.escribir("registry.ini", registroBueno());
        instalacion.escribir("Strings.txt", kTextos);
        instalacion.escribir("scripts/install.ini", "[INSTALACION]\npathCD=/media/cdrom/\ngfx=1\n");
        // setup.ini written anywhere but the install folder would show here.
        trabajo.crearCarpeta("x");
        // getcwd returns its buffer on success; the folder is saved so TearDown can go back to it.
        ASSERT_EQ(getcwd(cwdAnterior, sizeof cwdAnterior), cwdAnterior);
        ASSERT_EQ(chdir(trabajo.ruta().c_str()), 0);
        setMotorInicio(&motor);
    }
    void TearDown() override
    {
        setMotorInicio(nullptr);
        ASSERT_EQ(chdir(cwdAnterior), 0);
        // Closing files and freeing the text table make the next test load Strings.txt again
        // instead of reusing this one's.
        CSistemaFicheros::cerrarTodo();
        CTablaTextos::liberar();
        ShellPrueba::TearDown();
    }

    // The steps of start-up and shutdown logged since the last call, without the scheduler's own calls on the
    // input service and the window's paint.
    Registro pasos()
    {
        Registro r = tomar();
        // rfind(prefix, 0) == 0 is a starts-with test. The trailing space in "entrada " keeps
        // "crear entrada" and "liberar entrada", which do not start with that prefix.
        std::erase_if(r, [](const std::string& l) {
            for (const char* propio : {"cursores", "crear cliente", "eliminar cliente", "entrada ", "repintar"})
                if (l.rfind(propio, 0) == 0)
                    return true;
            return false;
        });
        return r;
    }
    std::string registroBueno() const
    {
        // instalacion.ruta() ends in a separator, which the test without the last separator strips
        // on purpose.
        return "[HKEY_LOCAL_MACHINE/Software/Brasvent/PCRodalia]\nszDirInstall=" + instalacion.ruta() + "\n";
    }
    // The command line holds a quoted argument with a space. The return value is the run's exit
    // code: 0 after a normal quit, -1 on failure or re-entry.
    int ejecutar() { return WinMain(nullptr, nullptr, "rodalia -x \"two words\"", 1); }
    bool haySetup(const CarpetaTemporal& carpeta) const
    {
        return std::filesystem::exists(carpeta / "setup.ini");
    }

    CarpetaTemporal tmp;
    CarpetaTemporal instalacion;
    CarpetaTemporal trabajo;
    // Filled by getcwd in SetUp and used by TearDown's chdir.
    char cwdAnterior[4096] = {};
    // Built with the fixture's fake services, which setModo and crearReproductorVideo install.
    MotorFalso motor{registro, {&entrada, &graficos, &video}};
};

TEST_F(InicioTest, EachStartUpFailureShowsItsMessageEndsWithMinusOneAndTearsEverythingDown)
{
    struct Caso {
        const char* nombre;
        const char* falla;     // the engine step that fails
        const char* respuesta; // the dialog's answer (null: the fixture's)
        const char* mensaje;   // the message, with its owner; null: none
        const char* ultimoPaso; // the last start-up step logged before the teardown; null: none
        bool escribeSetup;
        const char* motivo = ""; // why the manager module did not start, as it says
    };
    // The first two cases fail inside the dialog, before any engine step, so no start-up line
    // precedes the teardown, yet setup.ini is still written. A cancelled dialog writes nothing and
    // shows nothing.
    const Caso casos[] = {
        {"card not found", "", "ok", "mensaje ventana: No card", nullptr, true},
        {"3D device not found", "", "open-cards,ok", "mensaje ventana: No device", nullptr, true},
        {"display mode not found", "modo", nullptr, "mensaje ventana: No mode", nullptr, true},
        {"graphics engine start failed", "modo grafico", nullptr, "mensaje ventana: No engine", "set modo", true},
        {"input device not ready", "entrada", nullptr,
         "mensaje sin dueño: JUEGO:INIT: Error inicializando el driver de entrada", "crear entrada", true},
        {"video player not created", "video", nullptr, nullptr, "crear video", true},
        {"frame scheduler not ready", "gestor", nullptr,
         "mensaje sin dueño: JUEGO:INIT: Error inicializar el interfaz", "crear gestor", true},
        {"manager module failed", "manager", nullptr, "mensaje ventana: No manager", "iniciar manager", true},
        {"manager module refused the database", "manager", nullptr,
         "mensaje ventana: No manager\nthe game database cannot start a career", "iniciar manager", true,
         "the game database cannot start a career"},
        {"dialog cancelled", "", "open-cards,cancel", nullptr, nullptr, false},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // Removed first, so escribeSetup checks what this run wrote.
        std::filesystem::remove(instalacion / "setup.ini");
        motor.falla = caso.falla;
        motor.motivo = caso.motivo;
        if (caso.respuesta != nullptr)
            setenv(plataforma::kVariableRespuestaConfig, caso.respuesta, 1);
        else
            setenv(plataforma::kVariableRespuestaConfig, "open-cards,open-devices,ok", 1);
        tomar();
        EXPECT_EQ(ejecutar(), -1);
        Registro r = pasos();
        // The teardown closes the log, whatever was made.
        ASSERT_GE(r.size(), kDesmontaje.size());
        // The last seven lines must be the teardown. For example, nine logged lines leave two: the
        // message, then the last start-up step.
        const Registro desmontaje(r.end() - std::ptrdiff_t(kDesmontaje.size()), r.end());
        EXPECT_EQ(desmontaje, kDesmontaje);
        r.resize(r.size() - kDesmontaje.size());
        if (caso.mensaje != nullptr) {
            ASSERT_FALSE(r.empty());
            EXPECT_EQ(r.back(), caso.mensaje);
            r.pop_back();
        }
        if (caso.ultimoPaso != nullptr) {
            ASSERT_FALSE(r.empty());
            // A prefix check, since the "set modo" line goes on with the whole configuration.
            EXPECT_EQ(r.back().rfind(caso.ultimoPaso, 0), 0u) << r.back();
        } else {
            EXPECT_THAT(r, IsEmpty());
        }
        // Whatever failed, the run leaves nothing behind: no window, no scheduler, no game list,
        // no active file layer, and not running.
        EXPECT_EQ(haySetup(instalacion), caso.escribeSetup);
        EXPECT_FALSE(haySetup(trabajo));
        EXPECT_FALSE(enEjecucion());
        EXPECT_EQ(getVentana(), nullptr);
        EXPECT_FALSE(estadoShell().juegoIniciado);
        EXPECT_EQ(getGestorEntrada(), nullptr);
        EXPECT_EQ(getListaPartidas(), nullptr);
        EXPECT_FALSE(CSistemaFicheros::activo());
    }
}

// A registry value without its last separator names the same folder: the texts load from it and "setup.ini" goes
// into it, not beside it.
TEST_F(InicioTest, AnInstallFolderWithoutItsLastSeparatorIsTheSameFolder)
{
    std::string sinBarra = instalacion.ruta();
    // Drops the trailing separator, so the registry names the same folder without it.
    sinBarra.pop_back();
    tmp.escribir("registry.ini", "[HKEY_LOCAL_MACHINE/Software/Brasvent/PCRodalia]\nszDirInstall=" + sinBarra + "\n");
    motor.falla = "";
    setenv(plataforma::kVariableRespuestaConfig, "ok", 1);
    tomar();
    EXPECT_EQ(ejecutar(), -1);
    const Registro r = pasos();
    EXPECT_THAT(r, Contains("mensaje ventana: No card"));
    EXPECT_TRUE(haySetup(instalacion));
    // Joining the stripped path and the file name directly would give a file beside the folder,
    // whose name starts with the folder's name.
    EXPECT_FALSE(std::filesystem::exists(sinBarra + "setup.ini"));
}

TEST_F(InicioTest, FailuresBeforeTheEngineShowTheirMessageWithNoOwnerAndWriteNoSetup)
{
    // A saved choice with the mouse off. The fixture's dialog script toggles it, so any confirmed
    // dialog changes this file.
    instalacion.escribir("setup.ini", "[Video]\nTarjetaVideoDesc=Card\nTarjetaVideoDevice=Device\nHardwareMouse=0\n");
    const std::string antes = instalacion.leer("setup.ini");
    struct Caso {
        const char* nombre;
        std::function<void()> preparar;
        const char* mensaje;
        bool escribeSetup;
    };
    // Before the texts are loaded the game says in its own words what to do, not the code's placeholder.
    const std::string sinRegistro = "mensaje sin dueño: Rodalia's install folder is not recorded, or is gone: run "
                                    "./play.sh from the game's sources, or record the folder with tools/registrar "
                                    "FOLDER (build/tools/registrar).";
    const Caso casos[] = {
        {"registry value missing", [&] { tmp.escribir("registry.ini", ""); }, sinRegistro.c_str(), false},
        {"install folder absent",
         [&] {
             // Names a folder under tmp that was never created.
             tmp.escribir("registry.ini",
                 "[HKEY_LOCAL_MACHINE/Software/Brasvent/PCRodalia]\nszDirInstall=" + tmp.ruta() + "nowhere/\n");
         },
         sinRegistro.c_str(), false},
        {"window not created", [] { setenv("SDL_VIDEODRIVER", "no-such-driver", 1); }, "mensaje sin dueño: No window",
         true},
        {"file layer not switched on", [] { CSistemaFicheros::activar(); }, nullptr, true},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // Each case starts from a working registry, driver and saved setup before its own change.
        tmp.escribir("registry.ini", registroBueno());
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        instalacion.escribir("setup.ini", antes);
        caso.preparar();
        tomar();
        EXPECT_EQ(ejecutar(), -1);
        Registro r = pasos();
        ASSERT_GE(r.size(), kDesmontaje.size());
        EXPECT_EQ(Registro(r.end() - std::ptrdiff_t(kDesmontaje.size()), r.end()), kDesmontaje);
        r.resize(r.size() - kDesmontaje.size());
        if (caso.mensaje != nullptr)
            EXPECT_THAT(r, ElementsAre(caso.mensaje));
        else
            EXPECT_THAT(r, IsEmpty());
        // Written back only after a confirmed dialog; never into the working directory.
        if (caso.escribeSetup)
            EXPECT_NE(instalacion.leer("setup.ini"), antes);
        else
            EXPECT_EQ(instalacion.leer("setup.ini"), antes);
        EXPECT_FALSE(haySetup(trabajo));
        // Closes what the failed run left open before the next case starts.
        CSistemaFicheros::cerrarTodo();
    }
}

TEST_F(InicioTest, AWholeRunStartsEverythingInOrderAndShutsDownWritingTheChoice)
{
    bool gestorConGui = false;
    // Records whether the scheduler already exists when the manager starts, then posts a quit so
    // the message loop ends at once.
    motor.alIniciarManager = [&] {
        gestorConGui = getGestorEntrada() != nullptr;
        // The player closes the window at once.
        plataforma::publicarSalida(0);
    };
    EXPECT_EQ(ejecutar(), 0);
    EXPECT_TRUE(gestorConGui);
    // Card, device and mode all resolve to index 0. The run is fullscreen because the windowed
    // variable is unset.
    Registro esperado = {"set modo ventana 0 0 0 gfx/texturas/grandes/ gfx/fonts/ OCR20.dat completa",
        "crear entrada", "crear sonido", "crear video", "crear gestor", "iniciar manager"};
    esperado.insert(esperado.end(), kDesmontaje.begin(), kDesmontaje.end());
    EXPECT_EQ(pasos(), esperado);
    // The fixture's dialog toggles the hardware mouse off, which saves HardwareMouse=0 next to the
    // chosen card and device.
    EXPECT_EQ(instalacion.leer("setup.ini"),
        "[Video]\nTarjetaVideoDesc=Card\nTarjetaVideoDevice=Device\nHardwareMouse=0\n");
    EXPECT_FALSE(haySetup(trabajo));
    EXPECT_EQ(getDirectorioInstalacion(), instalacion.ruta());
    // Taken from pathCD in the install folder's install.ini.
    EXPECT_EQ(getRutaCD(), "/media/cdrom/");
    EXPECT_FALSE(enEjecucion());
}

// What the game hands to the error hook while it runs (a refused course, a sky that does not load) goes to standard
// error, a line each, in UTF-8; when the run ends the hook that was there before is back.
TEST_F(InicioTest, ReportsGoToStandardErrorWhileTheGameRuns)
{
    std::vector<std::string> antes;
    // Reports made before or after the run go to this hook. The previous hook comes back in the
    // return value and is restored at the end.
    const GanchoError previo = instalarGanchoError([&](std::string_view t) { antes.emplace_back(t); });
    motor.alIniciarManager = [] {
        reportarError("SESION CARRERA: FALLA EL PASO 3: NO SE PUEDE CARGAR EL RECORRIDO gfx/a.bin: cut short");
        // The single byte \xF1 in the report must reach standard error as the two-byte UTF-8
        // sequence checked below.
        reportarErrorFormato("CIELO \"%s\" NO CARGADO", "Cielo Espa\xF1" "a");
        plataforma::publicarSalida(0);
    };
    testing::internal::CaptureStderr();
    EXPECT_EQ(ejecutar(), 0);
    const std::string errores = testing::internal::GetCapturedStderr();
    EXPECT_NE(errores.find("SESION CARRERA: FALLA EL PASO 3: NO SE PUEDE CARGAR EL RECORRIDO gfx/a.bin: cut short\n"),
        std::string::npos)
        << errores;
    EXPECT_NE(errores.find("CIELO \"Cielo Espa\xC3\xB1" "a\" NO CARGADO\n"), std::string::npos) << errores;
    // While the run lasts, reports bypass the hook installed before it.
    EXPECT_THAT(antes, IsEmpty());
    reportarError("AFTER THE RUN");
    EXPECT_THAT(antes, ElementsAre("AFTER THE RUN"));
    instalarGanchoError(previo);
}

TEST_F(InicioTest, TheSoftwareCursorIsDrawnOnlyWithoutTheHardwareMouseAndWindowedOnRequest)
{
    // Without toggle-mouse the dialog keeps the hardware mouse on and saves HardwareMouse=1. With
    // the toggle it saves 0, and only then must the scheduler draw the cursor.
    for (const bool ratonHardware : {true, false}) {
        SCOPED_TRACE(ratonHardware);
        setenv(plataforma::kVariableRespuestaConfig,
            ratonHardware ? "open-cards,open-devices,ok" : "open-cards,open-devices,toggle-mouse,ok", 1);
        // Asks for a window, so the first logged step must end in "en ventana" instead of
        // "completa".
        setenv(plataforma::kVariableEnVentana, "1", 1);
        bool cursor = !ratonHardware;
        motor.alIniciarManager = [&] {
            cursor = getGestorEntrada()->getDibujarCursor();
            plataforma::publicarSalida(0);
        };
        tomar();
        EXPECT_EQ(ejecutar(), 0);
        EXPECT_EQ(cursor, !ratonHardware);
        // The raw log's first entry, since setModo is the first engine call of the run.
        EXPECT_EQ(tomar().front(), "set modo ventana 0 0 0 gfx/texturas/grandes/ gfx/fonts/ OCR20.dat en ventana");
        EXPECT_NE(instalacion.leer("setup.ini").find(ratonHardware ? "HardwareMouse=1" : "HardwareMouse=0"),
            std::string::npos);
    }
}

TEST_F(InicioTest, ASecondEntryWhileRunningOnlyShutsDownAndAnswersMinusOne)
{
    motor.alIniciarManager = [] { plataforma::publicarSalida(0); };
    int segunda = 0;
    int entradas = 0;
    // Shutdown reaches the scheduler while the game still counts as running.
    motor.alDestruirGestor = [&] {
        if (entradas++ == 0)
            segunda = ejecutar();
    };
    EXPECT_EQ(ejecutar(), 0);
    EXPECT_EQ(segunda, -1);
    EXPECT_EQ(entradas, 2);
    EXPECT_FALSE(enEjecucion());
    EXPECT_EQ(getVentana(), nullptr);
    EXPECT_TRUE(haySetup(instalacion));
}

TEST_F(InicioTest, TheDialogListsEveryCardAndDevice)
{
    // configurarVideo reads setup.ini from the install folder, so the folder is set directly,
    // without a run.
    setDirectorioInstalacion(instalacion.ruta());
    setenv(plataforma::kVariableRespuestaConfig, "ok", 1);
    ConfigVideoDialogo config;
    EXPECT_TRUE(configurarVideo(config, true));
    ASSERT_EQ(config.tarjetas.size(), 1u);
    EXPECT_EQ(config.tarjetas[0].descripcion, "Card");
    EXPECT_THAT(config.tarjetas[0].dispositivos, ElementsAre("Device"));
    // With every saved choice there and forzar unset no dialog runs (a cancel would answer false).
    instalacion.escribir("setup.ini", "[Video]\nTarjetaVideoDesc=Card\nTarjetaVideoDevice=Device\nHardwareMouse=1\n");
    setenv(plataforma::kVariableRespuestaConfig, "cancel", 1);
    // The second argument forces the dialog: forced, the cancel gives false. A setup.ini without
    // HardwareMouse is incomplete, so the dialog runs even unforced and the cancel again gives
    // false.
    EXPECT_TRUE(configurarVideo(config, false));
    EXPECT_FALSE(configurarVideo(config, true));
    instalacion.escribir("setup.ini", "[Video]\nTarjetaVideoDesc=Card\nTarjetaVideoDevice=Device\n");
    EXPECT_FALSE(configurarVideo(config, false));
}

} // namespace

namespace {

// The game's own engine behind start-up: the frame scheduler it makes runs the GUI system, and shutdown takes the
// GUI system away with the scheduler.
TEST_F(ShellPrueba, TheGamesSchedulerComesWithTheGuiSystem)
{
    // With no fake set, motorInicio() answers the game's own engine.
    setMotorInicio(nullptr);
    CMotorInicio& motor = motorInicio();
    ASSERT_TRUE(motor.crearGestorEntrada());
    ASSERT_NE(getGestorEntrada(), nullptr);
    EXPECT_NE(getGestorEntrada()->getGestorControles(), nullptr);
    // crearGui is set only while that scheduler exists, and its destruction clears it again.
    EXPECT_TRUE(serviciosFrame().crearGui);
    motor.destruirGestorEntrada();
    EXPECT_EQ(getGestorEntrada(), nullptr);
    EXPECT_FALSE(serviciosFrame().crearGui);
}

} // namespace

namespace {

// Without the season's data the career does not load: the manager module does not start (and start-up says so)
// and leaves no screen behind.
TEST_F(ShellPrueba, TheManagerModuleNeedsTheSeasonData)
{
    // No season data is written in this fixture, so init fails. It leaves no screen manager and no
    // registered task, and shutdown still runs after the failed init.
    CModoManager manager;
    ASSERT_TRUE(crearGestorEntrada());
    EXPECT_FALSE(manager.init());
    EXPECT_EQ(manager.getGestorPantallas(), nullptr);
    EXPECT_THAT(getGestorEntrada()->getTareas(), IsEmpty());
    manager.shutdown();
}

} // namespace
