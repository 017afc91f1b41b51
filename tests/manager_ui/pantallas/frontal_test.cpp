// The front end's screens over the small career season: start, main menu, credits, new game, message box, load
// and save dialogs and the victory pages, each laid out by a small script of the controls it looks up.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>

#include "core/lista_cadenas.h"
#include "core/lista_partidas.h"
#include "core/tabla_textos.h"
#include "entorno_manager.h"
#include "manager_ui/pantallas/dlg_message_box.h"
#include "manager_ui/pantallas/dlg_partidas.h"
#include "manager_ui/pantallas/empezar_partida.h"
#include "manager_ui/pantallas/pantallas_simples.h"
#include "pantalla_prueba.h"
#include "platform/mensajes.h"
#include "season/equipo_temporada.h"
#include "season/temporada.h"
#include "rutas_pantallas.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A BOTON control with the given ID and a fixed size; the tests press buttons by this name.
std::string boton(const char* nombre)
{
    return std::string("[ .TIPO \"BOTON\" .PARAM [ .ID \"") + nombre + "\" .SIZE [ 40 20 ] .MODO 28 ] ]\n";
}

// A TEXTO control with an initial string. The message-box cases expect "first" and "second" to
// remain when no pair replaces them.
std::string etiqueta(const char* nombre, const char* cadena)
{
    return std::string("[ .TIPO \"TEXTO\" .PARAM [ .ID \"") + nombre + "\" .TEXTO [ .CADENA \"" + cadena + "\" ] ] ]\n";
}

// A 200-wide EDITBOX; escribirNombre sets its text directly.
std::string edit(const char* nombre)
{
    return std::string("[ .TIPO \"EDITBOX\" .PARAM [ .ID \"") + nombre + "\" .SIZE [ 200 20 ] ] ]\n";
}

class FrontalTest : public entorno_manager::EntornoManager {
protected:
    void SetUp() override
    {
        EntornoManager::SetUp();
        // These string-table texts are the exact values the tests compare against, such as "No
        // team", "Saved" and "Name too long".
        tmp.escribir("Strings.txt", "ERR1 Cannot start\nERR2 Name taken\nERR3 No team\nNPAR New career\n"
                                    "CPOK Loaded\nCPER Not loaded\nGPOK Saved\nGPER Not saved\n"
                                    "NLAR Name too long\nAPPN Rodalia\nQSAL Save first?\n");
        ASSERT_TRUE(CTablaTextos::cargar((tmp / "Strings.txt").c_str()));
        // Saved careers live under the temporary folder's savegame directory with the tch
        // extension, so a save named "first" appears as savegame/first.tch.
        ASSERT_TRUE(crearListaPartidas((tmp / "savegame/").c_str(), "tch"));
        // The start script's "Otro" button is one the screen does not act on, so the first test
        // can check that the route stays put.
        script(rutas::kInicio, ".CONTROLES [\n" + boton("OK") + boton("Otro") + "]");
        script(rutas::kMenuPrincipal, ".CONTROLES [\n" + boton("MainManager") + boton("MainBaseDatos") + boton("MainCreditos") +
                          boton("MainSalir") + "]");
        script(rutas::kCreditos, ".CONTROLES [\n" + boton("OK") + "]");
        script(rutas::kAgradece, ".CONTROLES [\n" + boton("OK") + "]");
        // Buttons named "0", "07", "12ab" and "ab" exercise team-id parsing; "1" and "2" pick
        // teams that the later tests use.
        script(rutas::kPartidaNueva, ".CONTROLES [\n" + etiqueta("Tip", "") + etiqueta("NombreEq", "none") + edit("EditNombre") +
                           boton("0") + boton("07") + boton("12ab") + boton("ab") + boton("1") + boton("2") +
                           boton("Continuar") + boton("Cargar") + boton("Abortar") + boton("InfoEquipo") + "]");
        script(rutas::kMensaje, ".CONTROLES [\n" + etiqueta("<Param1>", "first") + etiqueta("<Param2>", "second") +
                             boton("OK") + boton("Otro") + "]");
        // The load and save dialogs share one layout: a single-selection list "Ficheros", the name
        // box, OK and CANCELAR.
        const std::string partidas = ".CONTROLES [\n[ .TIPO \"MULTI_LISTA\" .PARAM [ .ID \"Ficheros\" "
                                     ".SIZE [ 200 100 ] .TIPOSEL \"UNAX\" .COLUMNAS [ [ .ANCHO 200 ] ] ] ]\n" +
                                     edit("EditNombre") + boton("OK") + boton("CANCELAR") + "]";
        script(rutas::kCargar, partidas);
        script(rutas::kGrabar, partidas);
        // VictoriaEtapa leaves by "Seguir" while VictoriaCarrera has only "Otro". The victory test
        // shows that both lead to the stage classification.
        script("scripts/manager/VictoriaEtapa.sb", ".CONTROLES [\n" + boton("Seguir") + "]");
        script("scripts/manager/VictoriaCarrera.sb", ".CONTROLES [\n" + boton("Otro") + "]");
    }
    // gp is reset first so the test's own manager and its PantallaPrueba screens are destroyed
    // while registro still exists. The window getter, save list and string table are then cleared
    // so nothing carries over into the next test.
    void TearDown() override
    {
        gp.reset();
        EntornoManager::TearDown();
        CPantallaMenuPpal::setVentanaJuego(nullptr);
        liberarListaPartidas();
        CTablaTextos::liberar();
    }
    // A manager the test built itself in gp takes the place of the module's own.
    CGestorPantallas* gestor() const override { return gp ? gp.get() : modo.getGestorPantallas(); }

    // The module, its first frame on the start screen, then the screen at ruta.
    void empezarEn(const char* ruta)
    {
        // init starts on the start screen. The frame enters it, and only then can irA move
        // elsewhere.
        ASSERT_TRUE(modo.init());
        frame();
        if (std::string(ruta) != rutas::kInicio) {
            gestor()->irA(ruta);
            frame();
        }
        ASSERT_EQ(rutaActual(), ruta);
    }
    // A button press on the current screen, delivered and followed by what it asks for.
    void pulsar(const char* nombre)
    {
        // Three frames let whatever the press requested, such as a navigation or a dialog opening
        // or closing, be carried out before the test checks routes or dialogs.
        ASSERT_TRUE(enviar(nombre, TC_BOTON, EV_BOTON_PULSADO)) << nombre;
        frame(3);
    }
    void escribirNombre(const char* nombre)
    {
        // The cast is null when the control is missing or is not an edit box, and the assert stops
        // the test there.
        auto* e = dynamic_cast<Edit*>(control("EditNombre", TC_EDITBOX));
        ASSERT_NE(e, nullptr);
        e->setTexto(nombre);
    }
    CPantallaEmpezarPartida* nueva() const
    {
        // The new-game screen is fetched from the manager's registry entry; dynamic_cast gives
        // null if that entry holds another kind of screen.
        return dynamic_cast<CPantallaEmpezarPartida*>(gestor()->getRegistro(27).pantalla.get());
    }
    CTemporada* carrera() const { return modo.getTemporada(); }
    // Every file under the temporary folder.
    std::set<std::string> ficheros() const
    {
        std::set<std::string> todos;
        // Every regular file under the whole temporary folder is collected, not just savegame.
        // This lets a name like "../x" be caught even though it would resolve to tmp/x.tch.
        for (const auto& e : std::filesystem::recursive_directory_iterator(tmp.ruta()))
            if (e.is_regular_file())
                todos.insert(e.path().string());
        return todos;
    }

    // What the test's own screens were told; it outlives them.
    std::vector<std::string> registro;
    // Null except in tests that build a manager by hand.
    std::unique_ptr<CGestorPantallas> gp;
};

TEST_F(FrontalTest, InicioMenuCreditosYAgradecimientos)
{
    empezarEn(rutas::kInicio);
    // The start screen ignores an unknown button, so the route stays put.
    pulsar("Otro");
    EXPECT_EQ(rutaActual(), rutas::kInicio);
    // The script is read at every visit: its button named in another case each time.
    for (const char* ok : {"OK", "ok", "oK"}) {
        // The script is rewritten with "OK", "ok" and "oK" before each visit. The lookup of "OK"
        // still finds the control and the press still leads on, so button names match without
        // regard to case.
        script(rutas::kInicio, ".CONTROLES [\n" + boton(ok) + "]");
        gestor()->irA(rutas::kInicio);
        frame();
        ASSERT_STREQ(control("OK", TC_BOTON)->getNombre(), ok);
        pulsar(ok);
        EXPECT_EQ(rutaActual(), rutas::kMenuPrincipal) << ok;
    }
    pulsar("MainCreditos");
    EXPECT_EQ(rutaActual(), rutas::kCreditos);
    pulsar("OK");
    EXPECT_EQ(rutaActual(), rutas::kAgradece);
    pulsar("OK");
    EXPECT_EQ(rutaActual(), rutas::kMenuPrincipal);
    pulsar("MainBaseDatos");
    // The database button leads to BaseMain.sb, which has no script in this fixture; the test
    // returns to the main menu directly.
    EXPECT_EQ(rutaActual(), "scripts/manager/BaseMain.sb");
    gestor()->irA(rutas::kMenuPrincipal);
    frame();
    pulsar("MainManager");
    EXPECT_EQ(rutaActual(), rutas::kPartidaNueva);
}

// "MainSalir" sends WM_DESTROY to the game window at once and leaves the screen as it is.
std::vector<unsigned> g_mensajes;
// Globals are needed because both the window's message callback and the getter given to
// setVentanaJuego are capture-less functions.
plataforma::Ventana* g_ventana = nullptr;

plataforma::ResultadoMensaje registrarMensaje(plataforma::Ventana*, unsigned m, plataforma::ParamW, plataforma::ParamL)
{
    g_mensajes.push_back(m);
    return 0;
}

TEST_F(FrontalTest, SalirDestruyeLaVentanaDelJuego)
{
    empezarEn(rutas::kMenuPrincipal);
    // No getter is set, because TearDown resets it to nullptr, so the press has no window to
    // message.
    pulsar("MainSalir"); // no window: nothing happens
    EXPECT_EQ(rutaActual(), rutas::kMenuPrincipal);

    // The dummy video driver lets a real platform window be created without a display.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    g_ventana = plataforma::crearVentana("Rodalia", 800, 600, registrarMensaje);
    ASSERT_NE(g_ventana, nullptr);
    // The log is cleared after creation so only the messages the press sends are counted.
    g_mensajes.clear();
    CPantallaMenuPpal::setVentanaJuego([] { return g_ventana; });
    pulsar("MainSalir");
    // Exactly one message, WM_DESTROY, arrives and the route does not change.
    EXPECT_THAT(g_mensajes, ElementsAre(plataforma::WM_DESTROY));
    EXPECT_EQ(rutaActual(), rutas::kMenuPrincipal);
    // The window is destroyed here, and TearDown also clears the getter, so later tests never see
    // this pointer.
    plataforma::destruirVentana(g_ventana);
    g_ventana = nullptr;
}

TEST_F(FrontalTest, BotonesDeEquipo)
{
    empezarEn(rutas::kPartidaNueva);
    EXPECT_EQ(nueva()->getEquipoElegido(), -1);
    // Leading digits choose the team: "07" gives 7 and "12ab" gives 12. "ab" has no digits, so the
    // previous choice of 12 remains.
    struct Caso {
        const char* boton;
        int equipo;
    };
    // "ab" has no digits: the choice before it stays.
    for (const Caso& c : {Caso{"0", 0}, Caso{"07", 7}, Caso{"12ab", 12}, Caso{"ab", 12}}) {
        pulsar(c.boton);
        EXPECT_EQ(nueva()->getEquipoElegido(), c.equipo) << c.boton;
        EXPECT_EQ(texto("NombreEq", TC_TEXTO), "none") << "no season entry: texts untouched";
    }
    // Team 2 has a season entry, so its team name fills the label and its manager's name fills the
    // edit box.
    pulsar("2");
    const CParticipante* dos = carrera()->getParticipanteDeEquipo(2);
    ASSERT_NE(dos, nullptr);
    EXPECT_EQ(texto("NombreEq", TC_TEXTO), dos->getEquipo()->getNombre());
    EXPECT_EQ(texto("EditNombre", TC_EDITBOX), dos->getNombre());

    // The choice survives leaving and coming back.
    gestor()->irA(rutas::kMenuPrincipal);
    // The screen object stays in the registry, so the chosen team of 2 is still there after a
    // round trip through the main menu.
    frame();
    gestor()->irA(rutas::kPartidaNueva);
    frame();
    EXPECT_EQ(nueva()->getEquipoElegido(), 2);

    // idDeBoton on its own: "00" is refused while "0" and "07" are accepted. An empty name and an
    // eleven-digit number are also refused with -1.
    for (const auto& [nombre, id] : std::vector<std::pair<const char*, int>>{
             {"0", 0}, {"07", 7}, {"12ab", 12}, {"ab", -1}, {"00", -1}, {"", -1}, {"99999999999", -1}})
        EXPECT_EQ(CPantallaEmpezarPartida::idDeBoton(nombre), id) << nombre;
}

TEST_F(FrontalTest, ContinuarSinEquipoYConNombreUsado)
{
    empezarEn(rutas::kPartidaNueva);
    // A name with no team chosen produces the cannot-start and no-team message pair.
    escribirNombre("Typed by the player");
    pulsar("Continuar");
    ASSERT_THAT(dialogos(), ElementsAre(rutas::kMensaje));
    EXPECT_EQ(texto("<Param1>", TC_TEXTO), "Cannot start");
    EXPECT_EQ(texto("<Param2>", TC_TEXTO), "No team");
    pulsar("OK");
    EXPECT_THAT(dialogos(), IsEmpty());
    EXPECT_EQ(rutaActual(), rutas::kPartidaNueva);
    EXPECT_EQ(texto("EditNombre", TC_EDITBOX), "Typed by the player") << "the screen was not entered again";

    // Another team's manager name is taken.
    const std::string otro = carrera()->getParticipanteDeEquipo(1)->getNombre();
    // Team 1's manager name reused with team 2 gives "Name taken", and no player is created.
    ASSERT_FALSE(otro.empty());
    pulsar("2");
    escribirNombre(otro.c_str());
    pulsar("Continuar");
    ASSERT_THAT(dialogos(), ElementsAre(rutas::kMensaje));
    EXPECT_EQ(texto("<Param2>", TC_TEXTO), "Name taken");
    pulsar("OK");
    EXPECT_EQ(rutaActual(), rutas::kPartidaNueva);
    EXPECT_FALSE(carrera()->getParticipanteJugador()->esJugador());

    // A name no one uses succeeds. The route moves to the manager menu and the player is team 2
    // with that name.
    escribirNombre("Ana Brel");
    pulsar("Continuar");
    EXPECT_EQ(rutaActual(), rutas::kMenuManager);
    const CParticipante* jugador = carrera()->getParticipanteJugador();
    EXPECT_TRUE(jugador->esJugador());
    EXPECT_EQ(jugador->getEquipo()->getId(), 2);
    EXPECT_STREQ(jugador->getNombre(), "Ana Brel");
}

TEST_F(FrontalTest, AbortarReiniciaLaCarreraYVuelveAlMenu)
{
    empezarEn(rutas::kPartidaNueva);
    pulsar("1");
    pulsar("Continuar");
    ASSERT_TRUE(carrera()->getParticipanteJugador()->esJugador());
    gestor()->irA(rutas::kPartidaNueva);
    frame();
    // Abortar on the new-game screen after a career began resets the career, so the participant is
    // no longer a player.
    pulsar("Abortar");
    EXPECT_EQ(rutaActual(), rutas::kMenuPrincipal);
    EXPECT_FALSE(carrera()->getParticipanteJugador()->esJugador());
}

// The message box over a screen of the test's own, which sees the result.
TEST_F(FrontalTest, MessageBoxLlenaLosParesYCierraConOk)
{
    // A hand-built manager with no module: the test screen sits at a path of its own, the real
    // message box at kMensaje.
    gp = std::make_unique<CGestorPantallas>(nullptr);
    ASSERT_TRUE(gp->inicializar(nullptr, nullptr, nullptr));
    auto base = std::make_unique<PantallaPrueba>("base", registro);
    PantallaPrueba& abridor = *base;
    gp->registrarPantalla(std::move(base), "scripts/manager/base.sb");
    gp->registrarPantalla(std::make_unique<CDlgMessageBox>(), rutas::kMensaje);
    frame();

    struct Caso {
        std::vector<const char*> textos;
        const char* param1;
        const char* param2;
    };
    // Each list alternates a tag and its text, and tags match without regard to case. A tag with
    // no text after it, such as "<PARAM2>", changes nothing. A text that is not a tag, such as
    // "Nothing", is skipped together with its value.
    const Caso casos[] = {
        {{"<Param1>", "One", "<Param2>", "Two"}, "One", "Two"},
        {{"<param1>", "Lower", "<PARAM2>"}, "Lower", "second"}, // three texts fill one pair
        {{"Nothing", "x", "<Param2>", "Only two"}, "first", "Only two"},
        {{}, "first", "second"},
    };
    for (const Caso& c : casos) {
        auto lista = std::make_unique<CListaCadenas>();
        std::vector<const char*> textos = c.textos;
        // asignarLista reads a null-terminated array, hence the trailing nullptr.
        textos.push_back(nullptr);
        lista->asignarLista(textos.data());
        // The context 7 comes back unchanged with result 0 in the opener's onResultadoDialogo.
        abridor.navegador()->abrirDialogo(rutas::kMensaje, CValorPantalla::registro(std::move(lista)), 7);
        frame();
        ASSERT_THAT(dialogos(), ElementsAre(rutas::kMensaje));
        EXPECT_EQ(texto("<Param1>", TC_TEXTO), c.param1);
        EXPECT_EQ(texto("<Param2>", TC_TEXTO), c.param2);
        pulsar("Otro");
        EXPECT_THAT(dialogos(), ElementsAre(rutas::kMensaje)) << "only OK closes it";
        // The log is cleared after "Otro" so only the closing call is checked.
        registro.clear();
        pulsar("OK");
        EXPECT_THAT(dialogos(), IsEmpty());
        EXPECT_THAT(registro, ElementsAre("base:onResultadoDialogo(0,7)"));
    }
    // No list at all: the script's texts.
    abridor.navegador()->abrirDialogo(rutas::kMensaje, CValorPantalla(), 0);
    // No value at all behaves like an empty list, so the script's own texts stay.
    frame();
    EXPECT_EQ(texto("<Param1>", TC_TEXTO), "first");
}

TEST_F(FrontalTest, VictoriaLlevaALaClasificacionDeEtapaConLaMismaCarrera)
{
    gp = std::make_unique<CGestorPantallas>(nullptr);
    ASSERT_TRUE(gp->inicializar(nullptr, nullptr, nullptr));
    gp->registrarPantalla(std::make_unique<PantallaPrueba>("inicio", registro), rutas::kInicio);
    gp->registrarPantalla(std::make_unique<PantallaPrueba>("ind", registro), rutas::kIndEtapa);
    gp->registrarPantalla(std::make_unique<CPantallaVictoriaEtapa>(), "scripts/manager/VictoriaEtapa.sb");
    gp->registrarPantalla(std::make_unique<CPantallaVictoriaCarrera>(), "scripts/manager/VictoriaCarrera.sb");
    frame();
    struct Caso {
        const char* pantalla;
        const char* boton;
        int carrera;
    };
    for (const Caso& c : {Caso{"scripts/manager/VictoriaEtapa.sb", "Seguir", 4},
             Caso{"scripts/manager/VictoriaCarrera.sb", "Otro", 11}}) {
        // The race id, 4 or 11, is passed on so the stage classification is entered as "race 4" or
        // "race 11".
        gp->irA(c.pantalla, CValorPantalla::carrera(c.carrera));
        frame();
        registro.clear();
        pulsar(c.boton);
        EXPECT_EQ(rutaActual(), rutas::kIndEtapa);
        EXPECT_THAT(registro, ElementsAre("ind:onEntrar(race " + std::to_string(c.carrera) + ")")) << c.pantalla;
    }
}

TEST_F(FrontalTest, GrabarYCargarRestauranFechaEquipoYDinero)
{
    empezarEn(rutas::kPartidaNueva);
    pulsar("2");
    escribirNombre("Ana Brel");
    pulsar("Continuar");
    ASSERT_EQ(rutaActual(), rutas::kMenuManager);
    // Five days move the date away from the start. The date and balance are captured so the load
    // can be checked against them.
    for (int i = 0; i < 5; ++i)
        carrera()->avanzarDia();
    const CFecha fecha = carrera()->getFecha();
    const int saldo = carrera()->getParticipanteJugador()->getSaldo();

    gestor()->abrirDialogo(rutas::kGrabar, 0, 0);
    frame();
    // With no saves yet the list is empty and the name box starts with the "New career" text.
    EXPECT_EQ(filas("Ficheros"), 0);
    EXPECT_EQ(texto("EditNombre", TC_EDITBOX), "New career") << "NPAR without saved careers";
    escribirNombre("first");
    pulsar("OK");
    // A successful save stacks the message box over the save dialog. The first text is the
    // application name and the second is "Saved".
    ASSERT_THAT(dialogos(), ElementsAre(rutas::kGrabar, rutas::kMensaje));
    EXPECT_EQ(texto("<Param1>", TC_TEXTO), "Rodalia");
    EXPECT_EQ(texto("<Param2>", TC_TEXTO), "Saved");
    pulsar("OK");
    EXPECT_THAT(dialogos(), IsEmpty());
    EXPECT_EQ(rutaActual(), rutas::kMenuManager);
    EXPECT_TRUE(std::filesystem::exists(tmp / "savegame/first.tch"));

    // Back to a fresh career, then the load from the new-game screen.
    carrera()->reiniciar();
    // An empty second.tch is added so the load list shows two names without the extension, and the
    // box starts with the first row.
    ASSERT_FALSE(carrera()->getParticipanteJugador()->esJugador());
    tmp.escribir("savegame/second.tch", "");
    gestor()->irA(rutas::kPartidaNueva);
    frame();
    pulsar("Cargar");
    ASSERT_THAT(dialogos(), ElementsAre(rutas::kCargar));
    ASSERT_EQ(filas("Ficheros"), 2);
    EXPECT_EQ(celda("Ficheros", 0, 0), "first");
    EXPECT_EQ(celda("Ficheros", 1, 0), "second");
    EXPECT_EQ(texto("EditNombre", TC_EDITBOX), "first");
    // Clicking row 1 copies its name into the box. The name typed afterwards wins, so the load
    // uses the box rather than the selection.
    ASSERT_TRUE(enviar("Ficheros", TC_MULTI_LISTA, EV_MULTILISTA_PULSADA, 1));
    frame();
    EXPECT_EQ(texto("EditNombre", TC_EDITBOX), "second");
    escribirNombre("first");
    pulsar("OK");
    ASSERT_THAT(dialogos(), ElementsAre(rutas::kCargar, rutas::kMensaje));
    EXPECT_EQ(texto("<Param1>", TC_TEXTO), "Rodalia");
    EXPECT_EQ(texto("<Param2>", TC_TEXTO), "Loaded");
    pulsar("OK");
    // Two extra frames let the closing dialog hand its result back and the resulting navigation
    // run.
    frame(2);
    EXPECT_THAT(dialogos(), IsEmpty());
    EXPECT_EQ(rutaActual(), rutas::kMenuManager);
    const CParticipante* jugador = carrera()->getParticipanteJugador();
    EXPECT_TRUE(jugador->esJugador());
    EXPECT_EQ(jugador->getEquipo()->getId(), 2);
    EXPECT_STREQ(jugador->getNombre(), "Ana Brel");
    // The loaded career restores the date, team, name and balance from before the reset.
    EXPECT_EQ(carrera()->getFecha(), fecha);
    EXPECT_EQ(jugador->getSaldo(), saldo);
}

// "Quit career" on the main page asks first when the career changed since it was begun, saved or loaded: Cancel
// stays, Quit leaves without writing, Save writes the career under the typed name and then leaves (a save cancelled
// stays); a career with nothing new leaves at once.
TEST_F(FrontalTest, AbandonarConCambiosSinGuardarPreguntaAntes)
{
    // A minimal manager page with only Abortar, and the save-first dialog with its two texts and
    // three answers.
    script(rutas::kMenuManager, ".CONTROLES [\n" + boton("Abortar") + "]");
    script(CDlgGrabarAntes::kRuta, ".CONTROLES [\n" + etiqueta("<Param1>", "") + etiqueta("<Param2>", "") +
                                       boton("Grabar") + boton("Salir") + boton("Cancelar") + "]");
    empezarEn(rutas::kPartidaNueva);
    // Returns a career on the manager page. If a quit has left the main menu, it begins a new one
    // with team 2 and the same name.
    const auto enPaginaManager = [this] {
        if (rutaActual() == rutas::kMenuManager)
            return;
        gestor()->irA(rutas::kPartidaNueva);
        frame();
        pulsar("2");
        escribirNombre("Ana Brel");
        pulsar("Continuar");
        ASSERT_EQ(rutaActual(), rutas::kMenuManager);
    };
    ASSERT_NO_FATAL_FAILURE(enPaginaManager());
    pulsar("Abortar");
    EXPECT_THAT(dialogos(), IsEmpty()) << "a career just begun has nothing to lose";
    EXPECT_EQ(rutaActual(), rutas::kMenuPrincipal);

    // The cases are: Cancel stays; Save then CANCELAR stays; Quit leaves without a file; Save then
    // OK with "kept" leaves and writes kept.tch.
    const struct {
        const char* respuesta;
        // The save dialog's button after Save, and the name typed before it.
        const char* enGrabar;
        const char* nombre;
        bool sale;
    } casos[] = {
        {"Cancelar", nullptr, nullptr, false},
        {"Grabar", "CANCELAR", nullptr, false},
        {"Salir", nullptr, nullptr, true},
        {"Grabar", "OK", "kept", true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.respuesta) + " " + (c.enGrabar ? c.enGrabar : ""));
        ASSERT_NO_FATAL_FAILURE(enPaginaManager());
        // Advancing a day gives the career unsaved changes, so Abortar now asks first.
        carrera()->avanzarDia();
        const CFecha fecha = carrera()->getFecha();
        pulsar("Abortar");
        ASSERT_THAT(dialogos(), ElementsAre(CDlgGrabarAntes::kRuta));
        EXPECT_EQ(texto("<Param1>", TC_TEXTO), "Rodalia");
        EXPECT_EQ(texto("<Param2>", TC_TEXTO), "Save first?");
        pulsar(c.respuesta);
        if (c.enGrabar != nullptr) {
            ASSERT_THAT(dialogos(), ElementsAre(rutas::kGrabar));
            if (c.nombre != nullptr)
                escribirNombre(c.nombre);
            pulsar(c.enGrabar);
            // Two dialogs means the save succeeded and its message is still up; a cancelled save
            // closes without one.
            if (dialogos().size() == 2) {
                EXPECT_EQ(texto("<Param2>", TC_TEXTO), "Saved");
                pulsar("OK");
            }
            frame(2);
        }
        EXPECT_THAT(dialogos(), IsEmpty());
        EXPECT_EQ(rutaActual(), c.sale ? rutas::kMenuPrincipal : rutas::kMenuManager);
        if (c.sale) {
            EXPECT_FALSE(carrera()->getParticipanteJugador()->esJugador()) << "the career started again";
        } else {
            // A case that stays leaves the date untouched and keeps the unsaved-changes flag set.
            EXPECT_EQ(carrera()->getFecha(), fecha);
            EXPECT_TRUE(carrera()->hayCambiosSinGuardar());
        }
        std::set<std::string> guardadas;
        for (const auto& e : std::filesystem::directory_iterator(tmp / "savegame"))
            guardadas.insert(e.path().filename().string());
        // The set of saved files is read afresh each round; only the last case ever writes a file,
        // kept.tch.
        EXPECT_EQ(guardadas, c.nombre != nullptr ? std::set<std::string>{"kept.tch"} : std::set<std::string>{});
    }
    // The career saved on the way out is the one that was quit.
    ASSERT_NO_FATAL_FAILURE(enPaginaManager());
    // Loading kept.tch brings back the manager's name and a date past the start, so the save held
    // the career that was quit and not the restarted one.
    ASSERT_EQ(carrera()->cargarPartida((tmp / "savegame/kept.tch").c_str()), 0);
    EXPECT_STREQ(carrera()->getParticipanteJugador()->getNombre(), "Ana Brel");
    EXPECT_FALSE(carrera()->getFecha() == carrera()->getFechaInicio());
}

// A load that fails, or a cancel, closes the dialog with 0: the new-game screen stays and the career is as it was.
TEST_F(FrontalTest, CargaFallidaOCanceladaSeQuedaEnPartidaNueva)
{
    // Each name here fails differently: unrelated content, a file cut to half a real save, a file
    // that does not exist, a parent-path name and an empty name. Every one must give "Not loaded"
    // and leave the reset career unchanged.
    tmp.escribir("savegame/foreign.tch", "not a saved career at all");
    empezarEn(rutas::kPartidaNueva);
    // A career saved after a few days, cut short.
    for (int i = 0; i < 3; ++i)
        carrera()->avanzarDia();
    ASSERT_EQ(carrera()->guardarPartida((tmp / "savegame/full.tch").c_str()), 0);
    const std::string entera = tmp.leer("savegame/full.tch");
    // Keeping only the first half of a genuine save gives a file that starts correctly but ends
    // early.
    tmp.escribir("savegame/cut.tch", entera.substr(0, entera.size() / 2));
    carrera()->reiniciar();
    const CFecha fecha = carrera()->getFecha();
    for (const char* nombre : {"foreign", "cut", "missing", "../x", ""}) {
        pulsar("Cargar");
        ASSERT_THAT(dialogos(), ElementsAre(rutas::kCargar));
        escribirNombre(nombre);
        pulsar("OK");
        ASSERT_THAT(dialogos(), ElementsAre(rutas::kCargar, rutas::kMensaje)) << nombre;
        EXPECT_EQ(texto("<Param2>", TC_TEXTO), "Not loaded") << nombre;
        pulsar("OK");
        // The extra frames let the failed load's zero result reach the new-game screen and confirm
        // that nothing navigates away.
        frame(3);
        EXPECT_THAT(dialogos(), IsEmpty());
        EXPECT_EQ(rutaActual(), rutas::kPartidaNueva) << nombre;
        EXPECT_FALSE(carrera()->getParticipanteJugador()->esJugador());
        EXPECT_EQ(carrera()->getFecha(), fecha);
    }
    pulsar("Cargar");
    // Cancel closes the load dialog with no message, and the route stays on the new-game screen.
    pulsar("CANCELAR");
    frame(3);
    EXPECT_THAT(dialogos(), IsEmpty());
    EXPECT_EQ(rutaActual(), rutas::kPartidaNueva);
}

// Names the saved-career list refuses never become paths: nothing is written anywhere.
TEST_F(FrontalTest, GrabarConNombreRechazadoNoEscribeNada)
{
    empezarEn(rutas::kPartidaNueva);
    pulsar("1");
    pulsar("Continuar");
    ASSERT_EQ(rutaActual(), rutas::kMenuManager);
    const std::set<std::string> antes = ficheros();
    // Refused names: a parent path, an empty name, a leading dot, both kinds of separator and a
    // drive-style colon. Each must give "Not saved".
    for (const char* nombre : {"../x", "", ".hidden", "a/b", "a\\b", "c:x"}) {
        gestor()->abrirDialogo(rutas::kGrabar, 0, 0);
        frame();
        escribirNombre(nombre);
        pulsar("OK");
        ASSERT_THAT(dialogos(), ElementsAre(rutas::kGrabar, rutas::kMensaje)) << nombre;
        EXPECT_EQ(texto("<Param2>", TC_TEXTO), "Not saved") << nombre;
        pulsar("OK");
        EXPECT_EQ(rutaActual(), rutas::kMenuManager);
        EXPECT_THAT(dialogos(), IsEmpty());
    }
    // Savegame/../x.tch would be tmp/x.tch, so checking for that file confirms the parent path
    // never reached the file system.
    EXPECT_EQ(ficheros(), antes);
    EXPECT_FALSE(std::filesystem::exists(tmp / "x.tch"));
    // Cancel leaves for the main page too.
    gestor()->abrirDialogo(rutas::kGrabar, 0, 0);
    frame();
    pulsar("CANCELAR");
    EXPECT_EQ(rutaActual(), rutas::kMenuManager);
    EXPECT_THAT(dialogos(), IsEmpty());
}

// The longest name the file system takes is saved; a longer one, which the box still takes, is refused as too
// long (not for its characters) and nothing is written.
TEST_F(FrontalTest, GrabarNombresLargos)
{
    empezarEn(rutas::kPartidaNueva);
    pulsar("1");
    pulsar("Continuar");
    ASSERT_EQ(rutaActual(), rutas::kMenuManager);
    // 251 letters plus ".tch" make 255 characters, which is saved. 252 and 255 letters are refused
    // as "Name too long".
    const struct {
        std::size_t largo;
        const char* mensaje;
    } casos[] = {{251, "Saved"}, {252, "Name too long"}, {255, "Name too long"}};
    for (const auto& caso : casos) {
        const std::set<std::string> antes = ficheros();
        const std::string nombre(caso.largo, 'n');
        gestor()->abrirDialogo(rutas::kGrabar, 0, 0);
        frame();
        escribirNombre(nombre.c_str());
        pulsar("OK");
        ASSERT_THAT(dialogos(), ElementsAre(rutas::kGrabar, rutas::kMensaje)) << caso.largo;
        EXPECT_EQ(texto("<Param2>", TC_TEXTO), caso.mensaje) << caso.largo;
        pulsar("OK");
        EXPECT_THAT(dialogos(), IsEmpty());
        // The file count grows by one only for the 251-letter name; a refused name writes nothing.
        EXPECT_EQ(ficheros().size(), antes.size() + (caso.largo <= 251 ? 1 : 0)) << caso.largo;
    }
}

} // namespace
