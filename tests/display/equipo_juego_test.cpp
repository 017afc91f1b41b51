// The team's pages in the real game under Xvfb on the default data, one new career driven by real clicks and keys: the
// calendar enters the first race; nine riders picked with Shift go into its line-up and "OK" confirms it; a leader is
// named; train and the third hotel give a total of their two costs; a training day gets a new workout; an offer is
// typed for another team's rider; and the days then run to the race's pre-stage screen, its first stage's standings and
// the race's and the stage's pages. The database browser, the credits and the acknowledgements are looked at from the
// main menu before the career starts. Every screen and dialog met on the way is photographed and checked as a player
// reads it (texts whole and inside their boxes, none over another, readable colours, dialogs inside their rectangles,
// headed lists); with RODALIA_SCREENS_DIR set the pictures are kept there (docs/screens/ holds them).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "juego_prueba.h"
#include "revision_prueba.h"

namespace {

using namespace juego_prueba;

constexpr const char* kDlgEntrenamientos = "scripts/manager/dlgEntrenamientos.sb";
constexpr const char* kFichajes = "scripts/manager/Fichajes.sb";
constexpr const char* kDlgOferta = "scripts/manager/dlgOferta.sb";
constexpr const char* kDlgFicha = "scripts/manager/dlgFichaCorredor.sb";
constexpr const char* kDlgGrabar = "scripts/manager/dlgGrabar.sb";
constexpr const char* kFinanzas = "scripts/manager/Finanzas.sb";
constexpr const char* kDlgInfoEquipo = "scripts/manager/dlgInfoEquipo.sb";

// The team list's rows are as tall as the other lists' (kFilaCorredor).
constexpr int kFilaEquipo = 12;

class EquipoJuego : public revision_prueba::RevisionPrueba {
protected:
    // The probe's object for a control, which writes each control with its name and kind first.
    std::string objeto(const std::string& nombre, const std::string& tipo) const
    {
        const std::string t = leerTexto(rutaSonda());
        const std::string clave = "{\"name\":\"" + nombre + "\",\"kind\":\"" + tipo + "\"";
        const std::size_t i = t.find(clave);
        if (i == std::string::npos)
            return "";
        const std::size_t fin = t.find("{\"name\":", i + 1);
        return t.substr(i, fin == std::string::npos ? std::string::npos : fin - i);
    }
    // A switch's state, which the common reader leaves out: 1 lit, 0 not, -1 no such switch.
    int encendido(const std::string& nombre) const
    {
        const std::string o = objeto(nombre, "SWITCH");
        if (o.find("\"on\":true") != std::string::npos)
            return 1;
        return o.find("\"on\":false") != std::string::npos ? 0 : -1;
    }
    ControlSonda lista(const char* nombre) const
    {
        const Sonda s = sonda();
        const ControlSonda* c = s.buscar(nombre, "MULTI_LISTA");
        return c != nullptr ? *c : ControlSonda();
    }
    std::vector<int> seleccionadas(const char* nombre) const { return lista(nombre).seleccionadas; }
    std::vector<std::vector<std::string>> filas(const char* nombre) const { return lista(nombre).filas; }
    // A double click on the shown list's row, in its name column; false when the list has no such row shown.
    bool dobleClicFila(const char* nombre, int fila, int columna)
    {
        const ControlSonda l = lista(nombre);
        for (const ControlSonda::Celda& c : l.celdas)
            if (c.fila == fila && c.columna == columna) {
                moverA((c.x0 + c.x1) / 2.0, (c.y0 + c.y1) / 2.0);
                shell("xdotool click --repeat 2 --delay 80 1");
                return esperarFrames(4);
            }
        return false;
    }
    // Opens a dialog by a button of the page and waits for it.
    void abrirDialogo(const char* boton, const char* dialogo)
    {
        ASSERT_TRUE(pulsar(boton)) << boton;
        for (int i = 0; i < 40 && (sonda().dialogos.empty() || !igualesSinMayusculas(sonda().dialogos.back(), dialogo));
             ++i)
            ASSERT_TRUE(esperarFrames(2));
        ASSERT_FALSE(sonda().dialogos.empty()) << boton;
        ASSERT_TRUE(igualesSinMayusculas(sonda().dialogos.back(), dialogo)) << sonda().dialogos.back();
    }
    void cerrarDialogo(const char* boton)
    {
        ASSERT_TRUE(pulsarEnDialogo(boton)) << boton;
        for (int i = 0; i < 40 && !sonda().dialogos.empty(); ++i)
            ASSERT_TRUE(esperarFrames(2));
        ASSERT_TRUE(sonda().dialogos.empty()) << boton;
    }

    static long cifras(const std::string& texto)
    {
        std::string d;
        for (char c : texto)
            if (c >= '0' && c <= '9')
                d += c;
        return d.empty() ? -1 : std::atol(d.c_str());
    }
};

TEST_F(EquipoJuego, LineUpLeaderTravelTrainingAndOfferThenTheDaysRunToTheFirstRacesPreStage)
{
    // The start screen, the main menu, the new-career screen and the main page of the new career.
    ASSERT_TRUE(arrancarHastaInicio()) << errores();
    revisar("start");
    ASSERT_NO_FATAL_FAILURE(pulsarConEfecto("OK"));
    ASSERT_TRUE(igualesSinMayusculas(sonda().actual, kMenu)) << sonda().actual;
    revisar("main-menu");

    // The database browser: its main page, then a team's, a rider's and a director's page, each back to the main
    // page, and back to the menu.
    ASSERT_NO_FATAL_FAILURE(ir("MainBaseDatos", kBaseMain));
    revisar("database", nullptr, {"CORREDORES", "DIRECTORES"});
    const struct {
        const char* boton;
        const char* ruta;
        const char* foto;
        std::vector<std::string> listas;
    } registros[] = {{"InfoEquipo", kBaseEquipo, "database-team", {}},
        {"InfoCorredor", kBaseCorredor, "database-rider", {"TRAYECTORIA"}},
        {"InfoDirector", kBaseDirector, "database-director", {}}};
    for (const auto& r : registros) {
        ASSERT_NO_FATAL_FAILURE(ir(r.boton, r.ruta));
        revisar(r.foto, nullptr, r.listas);
        ASSERT_NO_FATAL_FAILURE(ir("Equipos", kBaseMain));
    }
    ASSERT_NO_FATAL_FAILURE(ir("Main", kMenu));
    // The credits and the acknowledgements.
    ASSERT_NO_FATAL_FAILURE(ir("MainCreditos", kCreditos));
    revisar("credits");
    ASSERT_NO_FATAL_FAILURE(ir("OK", kAgradece));
    revisar("acknowledgements");
    ASSERT_NO_FATAL_FAILURE(ir("OK", kMenu));

    ASSERT_NO_FATAL_FAILURE(ir("MainManager", kPartidaNueva));
    ASSERT_TRUE(pulsar("1"));
    ASSERT_TRUE(esperarFrames(3));
    const Imagen partidaNueva = revisar("new-career");
    ASSERT_NO_FATAL_FAILURE(abrirDialogo("InfoEquipo", kDlgInfoEquipo));
    revisar("team-card", &partidaNueva, {"CORREDORES"});
    ASSERT_NO_FATAL_FAILURE(cerrarDialogo("OK"));
    ASSERT_NO_FATAL_FAILURE(ir("Continuar", kMenuManager));
    const Imagen principal = revisar("main-page", nullptr, {"CORREDORES"});

    // The rider card, and the save and load dialogs, over the main page.
    ASSERT_TRUE(dobleClicFila("CORREDORES", 0, 1));
    for (int i = 0; i < 40 && sonda().dialogos.empty(); ++i)
        ASSERT_TRUE(esperarFrames(2));
    ASSERT_EQ(sonda().dialogos, std::vector<std::string>{kDlgFicha});
    revisar("rider-card", &principal);
    ASSERT_NO_FATAL_FAILURE(cerrarDialogo("ok"));
    ASSERT_NO_FATAL_FAILURE(abrirDialogo("Grabar", kDlgGrabar));
    revisar("save", &principal);
    ASSERT_NO_FATAL_FAILURE(cerrarDialogo("CANCELAR"));
    ASSERT_NO_FATAL_FAILURE(abrirDialogo("Cargar", kDlgCargar));
    revisar("load", &principal);
    ASSERT_NO_FATAL_FAILURE(cerrarDialogo("CANCELAR"));

    // The calendar's first race is entered.
    ASSERT_NO_FATAL_FAILURE(ir("Carreras", kListaCarreras));
    const std::vector<std::vector<std::string>> calendario = filas("CARRERAS");
    ASSERT_FALSE(calendario.empty());
    ASSERT_GE(calendario[0].size(), 3u);
    const std::string carrera = calendario[0][2];
    ASSERT_TRUE(elegirFila("CARRERAS", 0, kFilaCarrera)) << "the next race may already be the selected row";
    ASSERT_TRUE(pulsar("Inscribir"));
    ASSERT_TRUE(esperarFrames(3));
    ASSERT_TRUE(sonda().dialogos.empty());
    ASSERT_EQ(filas("CARR_ELEGIDAS").size(), 1u);
    revisar("races", nullptr, {"CARRERAS", "CARR_ELEGIDAS"});

    // Nine riders: the first by a click, eight more with Shift held; "Inscribir" copies them, "OK" enters them.
    ASSERT_NO_FATAL_FAILURE(ir("Sub-Equipos", kSubEquipos));
    ASSERT_TRUE(elegirFila("Carreras", 0, kFilaCarrera));
    ASSERT_GE(filas("Corredores").size(), 9u);
    ASSERT_TRUE(elegirFila("Corredores", 0, kFilaCorredor));
    shell("xdotool keydown Shift_L");
    esperarFrames(2);
    for (int f = 1; f < 9; ++f)
        ASSERT_TRUE(pulsarFila("Corredores", f, kFilaCorredor));
    shell("xdotool keyup Shift_L");

    esperarFrames(2);
    ASSERT_EQ(seleccionadas("Corredores"), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    ASSERT_TRUE(pulsar("Inscribir"));
    ASSERT_TRUE(esperarFrames(3));
    EXPECT_TRUE(sonda().dialogos.empty()) << texto("<Param2>");
    ASSERT_EQ(filas("Subequipo").size(), 9u);
    const Imagen subequipos = revisar("sub-teams", nullptr, {"Corredores", "Carreras", "Subequipo"});
    ASSERT_TRUE(pulsar("OK"));
    ASSERT_TRUE(esperarFrames(3));
    {
        const Sonda s = sonda();
        ASSERT_EQ(s.dialogos, std::vector<std::string>{kMensaje});
        EXPECT_EQ(texto("<Param1>"), "Line-up");
        EXPECT_EQ(texto("<Param2>"), "The line-up has been entered.");
    }
    const Imagen mensaje = revisar("message", &subequipos);
    {
        // The box's message is drawn: light letters inside its text's rectangle.
        const Sonda s = sonda();
        const ControlSonda* cuerpo = ultimo(s, "<Param2>", "TEXTO");
        ASSERT_NE(cuerpo, nullptr);
        int claros = 0;
        for (int y = cuerpo->y; y < cuerpo->y + cuerpo->alto && y < mensaje.alto; ++y)
            for (int x = cuerpo->x; x < cuerpo->x + cuerpo->ancho && x < mensaje.ancho; ++x)
                claros += claro(mensaje.en(x, y)) ? 1 : 0;
        EXPECT_GT(claros, 100) << "the message box shows no text";
    }
    ASSERT_TRUE(pulsarEnDialogo("OK"));
    ASSERT_TRUE(esperarFrames(3));
    ASSERT_TRUE(sonda().dialogos.empty());

    // The second rider of the line-up is named leader: the switch stays lit and the list shows the role.
    ASSERT_NO_FATAL_FAILURE(ir("Estrategia", kEstrategia));
    ASSERT_TRUE(elegirFila("CARR_ELEGIDAS", 0, kFilaCarrera));
    ASSERT_EQ(filas("CORREDORES").size(), 9u);
    ASSERT_TRUE(elegirFila("CORREDORES", 1, kFilaCorredor));
    ASSERT_TRUE(pulsar("Lider", "SWITCH"));
    ASSERT_TRUE(esperarFrames(3));
    EXPECT_EQ(encendido("Lider"), 1);
    EXPECT_EQ(encendido("Gregario"), 0);
    {
        const auto l = filas("CORREDORES");
        ASSERT_EQ(l.size(), 9u);
        ASSERT_GT(l[1].size(), 16u);
        EXPECT_EQ(l[1][16], "Leader");
    }
    // The riders keep the roles they came with: the others holding a role the race allows once become domestiques,
    // so that the line-up is valid on race day.
    for (int f = 0; f < 9; ++f) {
        const std::string rol = filas("CORREDORES").at(std::size_t(f)).at(16);
        if (f == 1 || (rol != "Leader" && rol != "Sprinter" && rol != "Climber" && rol != "Intermediate sprints"))
            continue;
        // Clicked even when shown selected: the refilled list shows its first row selected while the page still
        // holds the rider it had.
        ASSERT_TRUE(pulsarFila("CORREDORES", f, kFilaCorredor));
        ASSERT_EQ(seleccionadas("CORREDORES"), std::vector<int>{f});
        ASSERT_TRUE(pulsar("Gregario", "SWITCH"));
        ASSERT_TRUE(esperarFrames(3));
        EXPECT_EQ(filas("CORREDORES").at(std::size_t(f)).at(16), "Domestique") << "was " << rol;
    }
    EXPECT_EQ(filas("CORREDORES").at(1).at(16), "Leader");
    revisar("strategy", nullptr, {"CARR_ELEGIDAS", "CORREDORES"});

    // Train and the third hotel: the total is their two costs.
    ASSERT_NO_FATAL_FAILURE(ir("Viajes", kViajes));
    ASSERT_TRUE(elegirFila("carr_elegidas", 0, kFilaCarrera));
    ASSERT_TRUE(pulsar("Tren", "SWITCH"));
    ASSERT_TRUE(esperarFrames(3));
    ASSERT_TRUE(pulsar("Hotel3", "SWITCH"));
    ASSERT_TRUE(esperarFrames(3));
    EXPECT_EQ(encendido("Tren"), 1);
    EXPECT_EQ(encendido("Bus"), 0);
    EXPECT_EQ(encendido("Avion"), 0);
    EXPECT_EQ(encendido("Hotel3"), 1);
    for (const char* h : {"Hotel1", "Hotel2", "Hotel4", "Hotel5"})
        EXPECT_EQ(encendido(h), 0) << h;
    const long tren = cifras(texto("Tren", "SWITCH"));
    const long hotel = cifras(texto("Hotel3", "SWITCH"));
    ASSERT_GT(tren, 0) << texto("Tren", "SWITCH");
    ASSERT_GT(hotel, 0) << texto("Hotel3", "SWITCH");
    EXPECT_EQ(cifras(texto("Total")), tren + hotel)
        << texto("Total") << " = " << texto("Tren", "SWITCH") << " + " << texto("Hotel3", "SWITCH");
    revisar("travel", nullptr, {"carr_elegidas"});

    // The first rider's Monday becomes the climbing workout: its day picture changes on the screen.
    ASSERT_NO_FATAL_FAILURE(ir("Entrenamiento", kEntrenamiento));
    ASSERT_TRUE(elegirFila("CORREDORES", 0, kFilaCorredor));
    const Sonda entrenamiento = sonda();
    const ControlSonda* lunes = entrenamiento.buscar("Lunes", "PICTURE");
    ASSERT_NE(lunes, nullptr);
    const Imagen antes = revisar("training", nullptr, {"CORREDORES"});
    ASSERT_TRUE(pulsar("B_Lunes"));
    ASSERT_TRUE(esperarFrames(3));
    ASSERT_EQ(sonda().dialogos, std::vector<std::string>{kDlgEntrenamientos});
    // Whatever the day held, the climbing switch is lit after the click unless it was lit already.
    const int subidaAntes = encendido("s_sub");
    ASSERT_GE(subidaAntes, 0);
    const char* elegido = subidaAntes == 1 ? "s_pot" : "s_sub";
    ASSERT_TRUE(pulsarEnDialogo(elegido, "SWITCH"));
    ASSERT_TRUE(esperarFrames(3));
    EXPECT_EQ(encendido(elegido), 1);
    revisar("workout", &antes);
    ASSERT_TRUE(pulsarEnDialogo("OK"));
    ASSERT_TRUE(esperarFrames(3));
    ASSERT_TRUE(sonda().dialogos.empty());
    moverA(4, 4);
    Imagen despues;
    ASSERT_TRUE(captura(numCaptura++, despues)) << errores();
    EXPECT_NE(recorte(antes, *lunes), recorte(despues, *lunes)) << "Monday's picture did not change";

    // An offer typed for the first rider of another team: the dialog takes the typed amount and closes on "OK".
    ASSERT_NO_FATAL_FAILURE(ir("Fichajes", kFichajes));
    const std::string nuestro = texto("NomEq");
    const auto equipos = filas("Equipos");
    int otro = -1;
    for (std::size_t f = 0; f < equipos.size() && otro == -1; ++f)
        if (std::find(equipos[f].begin(), equipos[f].end(), nuestro) == equipos[f].end())
            otro = int(f);
    ASSERT_GE(otro, 0) << nuestro;
    ASSERT_TRUE(pulsarFila("Equipos", otro, kFilaEquipo));
    ASSERT_EQ(seleccionadas("Equipos"), std::vector<int>{otro});
    ASSERT_FALSE(filas("CorrFich").empty());
    ASSERT_TRUE(elegirFila("CorrFich", 0, kFilaCorredor));
    const Imagen fichajes = revisar("transfers", nullptr, {"Venta", "CorrFich"});
    ASSERT_TRUE(pulsar("OF_FICHA"));
    ASSERT_TRUE(esperarFrames(3));
    ASSERT_EQ(sonda().dialogos, std::vector<std::string>{kDlgOferta}) << texto("<Param2>");
    revisar("offer", &fichajes);
    ASSERT_TRUE(pulsarEnDialogo("VOFERT", "EDITBOX"));
    // A key down and up between two frames can go unseen: each Backspace is held over frames of its own.
    for (int i = 0; i < 6 && !texto("VOFERT", "EDITBOX").empty(); ++i) {
        shell("xdotool keydown BackSpace");
        esperarFrames(2);
        shell("xdotool keyup BackSpace");
        esperarFrames(2);
    }
    ASSERT_EQ(texto("VOFERT", "EDITBOX"), "");
    shell("xdotool type --delay 80 25");
    // The box takes typed characters at its own tick, which a slow machine's frames may not have reached yet.
    for (int i = 0; i < 40 && texto("VOFERT", "EDITBOX") != "25"; ++i)
        ASSERT_TRUE(esperarFrames(3));
    EXPECT_EQ(texto("VOFERT", "EDITBOX"), "25");
    const std::string fichado = texto("NOMBRE");
    ASSERT_TRUE(pulsarEnDialogo("OK"));
    ASSERT_TRUE(esperarFrames(3));
    // A box over the transfers page says the offer was made, and for whom.
    ASSERT_EQ(sonda().dialogos, std::vector<std::string>{kMensaje});
    EXPECT_NE(texto("<Param2>").find(fichado), std::string::npos) << texto("<Param2>");
    revisar("offer-made", &fichajes);
    ASSERT_NO_FATAL_FAILURE(cerrarDialogo("OK"));
    ASSERT_TRUE(igualesSinMayusculas(sonda().actual, kFichajes)) << sonda().actual;

    ASSERT_NO_FATAL_FAILURE(ir("Finanzas", kFinanzas));
    revisar("finances");

    // The days run to the race's first day, where "Continuar" leads to its pre-stage screen.
    ASSERT_NO_FATAL_FAILURE(ir("Menu Manager", kMenuManager));
    bool preEtapa = false;
    std::string ultimoDia;
    for (int i = 0; i < 60 && !preEtapa; ++i) {
        ultimoDia = texto("Fecha");
        ASSERT_NO_FATAL_FAILURE(pulsarConEfecto("Continuar"));
        preEtapa = igualesSinMayusculas(sonda().actual, kPreEtapa);
        if (!preEtapa) {
            ASSERT_TRUE(igualesSinMayusculas(sonda().actual, kMenuManager))
                << sonda().actual << " " << texto("<Param1>") << ": " << texto("<Param2>") << " on " << ultimoDia << "\n"
                << errores();
            ASSERT_TRUE(sonda().dialogos.empty()) << texto("<Param2>");
        }
    }
    ASSERT_TRUE(preEtapa) << "no pre-stage screen within 60 presses";
    EXPECT_EQ(texto("Carrera"), carrera);
    EXPECT_EQ(texto("Etapa"), "1");
    EXPECT_EQ(ultimoDia, calendario[0][0]) << "the pre-stage screen comes on the race's first day";
    revisar("pre-stage", nullptr, {"SubEquipo"});
    {
        // The whole line-up shows, its last rider's row too.
        const ControlSonda l = lista("SubEquipo");
        EXPECT_EQ(l.filas.size(), 9u);
        int ultima = -1;
        for (const ControlSonda::Celda& c : l.celdas)
            ultima = std::max(ultima, c.fila);
        EXPECT_EQ(ultima, 8) << "rows shown of the line-up";
    }
    // The stage has a 3D course: its race options.
    ASSERT_NO_FATAL_FAILURE(ir("ConfigSim", kConfigSim));
    revisar("race-options");
    ASSERT_NO_FATAL_FAILURE(ir("Atras", kPreEtapa));

    // The stage is run: its standings come next, after a victory screen if one of the team's riders won.
    ASSERT_NO_FATAL_FAILURE(pulsarConEfecto("Continuar", 300));
    for (int i = 0; i < 10 && !igualesSinMayusculas(sonda().actual, kIndEtapa); ++i) {
        if (!sonda().dialogos.empty()) {
            ASSERT_TRUE(pulsarEnDialogo("OK"));
            esperarFrames(3);
            continue;
        }
        const std::string pantalla = fs::path(sonda().actual).stem().string();
        revisar(pantalla == "VictoriaEtapa" ? "stage-victory" : pantalla == "VictoriaCarrera" ? "race-victory" : pantalla);
        ASSERT_NO_FATAL_FAILURE(pulsarConEfecto("Continuar", 300));
    }
    ASSERT_TRUE(igualesSinMayusculas(sonda().actual, kIndEtapa)) << sonda().actual;
    revisar("stage-result", nullptr, {"Clasif"});

    // The race's page from the calendar, and its first stage's page.
    ASSERT_NO_FATAL_FAILURE(ir("Carreras", kListaCarreras));
    ASSERT_TRUE(elegirFila("CARRERAS", 0, kFilaCarrera));
    ASSERT_NO_FATAL_FAILURE(ir("Info", kInfoCarrera));
    EXPECT_EQ(texto("Carrera"), carrera);
    revisar("race-info", nullptr, {"ListaEtapas"});
    ASSERT_TRUE(elegirFila("ListaEtapas", 0, kFilaCarrera));
    ASSERT_NO_FATAL_FAILURE(ir("InfoEtapa", kInfoEtapa));
    EXPECT_EQ(texto("Etapa"), "1");
    revisar("stage-info", nullptr, {"ListaTramos"});
}

} // namespace
