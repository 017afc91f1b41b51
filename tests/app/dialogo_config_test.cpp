/*
 * Tests the video configuration dialog by running its template and procedure in a windowless
 * Dialogo over a ConfigVideoDialogo record. SetUp loads the strings the dialog shows, and TearDown
 * releases them and clears the answer variable. The table test opens the dialog over a saved
 * choice, plays a parsed answer, then compares both lists, their selections, the record and the
 * result. Other tests check the control captions and their widths, the mouse check box against the
 * record, the three ways to end, and mostrarDialogoConfig driven by the environment variable.
 */
#include "app/dialogo_config.h"

#include "carpeta_temporal.h"
#include "core/tabla_textos.h"
#include "platform/fuente_dialogo.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace plataforma;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

using Lista = std::vector<std::string>;

// Most rows use these two cards: index 0 with two devices and index 1 with three, so a wrong index
// shows up as a wrong list.
const std::vector<TarjetaDialogo> kDosTarjetas = {
    {"Card A", {"A one", "A two"}},
    {"Card B", {"B one", "B two", "B three"}},
};

class DialogoConfigTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The rows expect the title, labels, buttons, check box caption, the "Unknown" placeholder
        // and the no-card message from these entries.
        tmp.escribir("Strings.txt", "CCFG Configuration\nCSOV Video options\nCSTA Video card\nCSDE 3D device\n"
                                    "HARD Hardware mouse\nCSJU Play\nCSEX Exit\nCSUN Unknown\n"
                                    "CSNO No video card found\n");
        ASSERT_TRUE(CTablaTextos::cargar((tmp / "Strings.txt").c_str()));
    }
    void TearDown() override
    {
        CTablaTextos::liberar();
        // Clearing the variable keeps an answer from one test out of the next.
        unsetenv(kVariableRespuestaConfig);
    }

    // Reads a list control's entries in order, for whole-list comparison.
    static Lista entradas(const Dialogo& d, int id)
    {
        Lista l;
        for (int i = 0; i < d.numEntradas(id); ++i)
            l.push_back(d.getEntrada(id, i));
        return l;
    }

    CarpetaTemporal tmp;
};

// Each row opens the dialog over a record and plays an answer, then reads the lists, the record and the result.
TEST_F(DialogoConfigTest, PreselectsRefillsAndEndsAsThePlayerDoes)
{
    // Each row lists the expected entries and selected index of both lists, then the descriptions
    // left in the record.
    struct Caso {
        const char* nombre;
        std::vector<TarjetaDialogo> tarjetas;
        const char* tarjeta; // saved choice
        const char* dispositivo;
        const char* respuesta;
        int resultado;
        Lista listaTarjetas;
        int selTarjeta;
        Lista listaDispositivos;
        int selDispositivo;
        const char* descTarjeta;
        const char* descDispositivo;
    };
    const Lista tarjetas = {"Card A", "Card B"};
    const Lista dispositivosB = {"B one", "B two", "B three"};
    // A saved card found by exact, case-sensitive match is preselected with its device list. A
    // saved device not on that card leaves only "Unknown" in the device list. With two cards of
    // the same description the first wins at index 0, so "second", which belongs to the other
    // card, stays unknown. Rows whose answer ends without ok or cancel expect IDCANCEL.
    const Caso casos[] = {
        {"saved card and device found", kDosTarjetas, "Card B", "B two", "ok", IDOK, tarjetas, 1, dispositivosB, 1,
         "Card B", "B two"},
        {"saved card found, device unknown", kDosTarjetas, "Card B", "B nine", "ok", IDOK, tarjetas, 1, {"Unknown"},
         0, "Card B", "Unknown"},
        {"device of another card is unknown", kDosTarjetas, "Card A", "B one", "ok", IDOK, tarjetas, 0, {"Unknown"},
         0, "Card A", "Unknown"},
        {"card matches exactly, case counts", kDosTarjetas, "card b", "B two", "ok", IDOK, {"Unknown"}, 0,
         {"Unknown"}, 0, "Unknown", "Unknown"},
        {"unknown card", kDosTarjetas, "Card Z", "B two", "ok", IDOK, {"Unknown"}, 0, {"Unknown"}, 0, "Unknown",
         "Unknown"},
        {"no cards", {}, "Card A", "A one", "open-cards,open-devices,ok", IDOK, {"No video card found"}, 0,
         {"Unknown"}, 0, "Unknown", "Unknown"},
        {"first card of a repeated description wins", {{"Card A", {"first"}}, {"Card A", {"second"}}}, "Card A",
         "second", "ok", IDOK, {"Card A", "Card A"}, 0, {"Unknown"}, 0, "Card A", "Unknown"},
        {"opening the unknown card list lists the cards and takes the first", kDosTarjetas, "Card Z", "",
         "open-cards", IDCANCEL, tarjetas, 0, {"Unknown"}, 0, "Card A", "Unknown"},
        {"opening the card list of a found card changes nothing", kDosTarjetas, "Card B", "B two", "open-cards",
         IDCANCEL, tarjetas, 1, dispositivosB, 1, "Card B", "B two"},
        {"opening the unknown device list lists the selected card's devices", kDosTarjetas, "Card B", "B nine",
         "open-devices", IDCANCEL, tarjetas, 1, dispositivosB, 0, "Card B", "B one"},
        {"the device list stays unknown while the card list is", kDosTarjetas, "Card Z", "", "open-devices",
         IDCANCEL, {"Unknown"}, 0, {"Unknown"}, 0, "Unknown", "Unknown"},
        {"opening both lists of a first run", kDosTarjetas, "", "", "open-cards,open-devices,ok", IDOK, tarjetas,
         0, {"A one", "A two"}, 0, "Card A", "A one"},
        {"opening a found device list changes nothing", kDosTarjetas, "Card B", "B three", "open-devices",
         IDCANCEL, tarjetas, 1, dispositivosB, 2, "Card B", "B three"},
        {"an entry beginning with the unknown text in any case counts as the placeholder",
         {{"UNKNOWN vendor", {"U one", "U two"}}, {"Card B", {"B one"}}}, "Card B", "B one",
         "open-cards,open-devices", IDCANCEL, {"UNKNOWN vendor", "Card B"}, 0, {"B one"}, 0, "UNKNOWN vendor",
         "B one"},
        {"choosing another card lists its devices and takes the first", kDosTarjetas, "Card A", "A two",
         "pick-card 1", IDCANCEL, tarjetas, 1, dispositivosB, 0, "Card B", "B one"},
        {"choosing a card then a device", kDosTarjetas, "", "", "open-cards,pick-card 1,open-devices,pick-device 2,ok",
         IDOK, tarjetas, 1, dispositivosB, 2, "Card B", "B three"},
        {"a card without devices shows the placeholder", {{"Card A", {"A one"}}, {"Card N", {}}}, "Card A", "A one",
         "pick-card 1,open-devices", IDCANCEL, {"Card A", "Card N"}, 1, {"Unknown"}, 0, "Card N", "Unknown"},
        {"choosing the selected entry again changes nothing", kDosTarjetas, "Card B", "B three",
         "pick-card 1,ok", IDOK, tarjetas, 1, dispositivosB, 2, "Card B", "B three"},
        {"cancel", kDosTarjetas, "Card B", "B two", "pick-device 0,cancel,ok", IDCANCEL, tarjetas, 1, dispositivosB,
         0, "Card B", "B one"},
        {"an answer that runs out closes the dialog", kDosTarjetas, "Card B", "B two", "toggle-mouse", IDCANCEL,
         tarjetas, 1, dispositivosB, 1, "Card B", "B two"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // The saved card and device are the text the dialog tries to match, and a mouse value of 1
        // starts with the box checked.
        ConfigVideoDialogo config{caso.tarjetas, caso.tarjeta, caso.dispositivo, 1};
        Dialogo d(plantillaDialogoConfig(), procesarDialogoConfig);
        // The dialog's start-up handling is expected to return 1.
        EXPECT_EQ(d.iniciar(reinterpret_cast<ParamL>(&config)), 1);
        std::string error;
        // Each comma-separated word is parsed against the dialog's own vocabulary. A bad answer
        // yields nothing and fills error.
        const auto acciones = leerRespuesta(caso.respuesta, palabrasDialogoConfig(), error);
        ASSERT_TRUE(acciones) << error;
        // The actions are played in order, and the dialog's result is returned, IDCANCEL when the
        // answer runs out.
        EXPECT_EQ(ejecutarRespuesta(d, *acciones, error), caso.resultado);
        EXPECT_EQ(entradas(d, kIdListaTarjetas), caso.listaTarjetas);
        EXPECT_EQ(d.getSeleccion(kIdListaTarjetas), caso.selTarjeta);
        EXPECT_EQ(entradas(d, kIdListaDispositivos), caso.listaDispositivos);
        EXPECT_EQ(d.getSeleccion(kIdListaDispositivos), caso.selDispositivo);
        EXPECT_EQ(config.descTarjeta, caso.descTarjeta);
        EXPECT_EQ(config.descDispositivo, caso.descDispositivo);
    }
}

TEST_F(DialogoConfigTest, ControlsShowTheirTextsAndTheBoxFollowsTheRecord)
{
    ConfigVideoDialogo config{kDosTarjetas, "Card A", "A one", 1};
    Dialogo d(plantillaDialogoConfig(), procesarDialogoConfig);
    d.iniciar(reinterpret_cast<ParamL>(&config));
    EXPECT_EQ(d.getTitulo(), "Configuration");
    const std::pair<int, const char*> textos[] = {{kIdGrupoVideo, "Video options"},
        {kIdEtiquetaTarjetas, "Video card"}, {kIdEtiquetaDispositivos, "3D device"}, {IDOK, "Play"},
        {IDCANCEL, "Exit"}, {kIdRatonHardware, "Hardware mouse"}};
    for (auto [id, texto] : textos)
        EXPECT_EQ(d.getTextoControl(id), texto) << id;
    // Each caption fits its control in the dialog's font: 6 pixels to 4 units across, a check box's caption starting
    // 17 pixels in, past its box ("Hardware mous" was cut).
    for (const PlantillaControl& c : plantillaDialogoConfig().controles)
        if (c.clase == ClaseControl::Casilla || c.clase == ClaseControl::Etiqueta) {
            // For example, a control 100 units wide allows 150 pixels, which leaves a check box
            // caption 133 pixels after its 17-pixel box.
            EXPECT_LE(anchoTextoDialogo(d.getTextoControl(c.id)) + (c.clase == ClaseControl::Casilla ? 17 : 0),
                c.ancho * 6 / 4)
                << d.getTextoControl(c.id);
        }

    // The box starts checked because the record holds 1, and each press flips the record between 0
    // and 1.
    EXPECT_TRUE(d.casillaMarcada(kIdRatonHardware));
    d.pulsarCasilla(kIdRatonHardware);
    EXPECT_EQ(config.ratonHardware, 0);
    d.pulsarCasilla(kIdRatonHardware);
    EXPECT_EQ(config.ratonHardware, 1);

    // A record holding 0 starts unchecked, and one press sets it to 1.
    ConfigVideoDialogo sinRaton{kDosTarjetas, "Card A", "A one", 0};
    Dialogo d2(plantillaDialogoConfig(), procesarDialogoConfig);
    d2.iniciar(reinterpret_cast<ParamL>(&sinRaton));
    EXPECT_FALSE(d2.casillaMarcada(kIdRatonHardware));
    d2.pulsarCasilla(kIdRatonHardware);
    EXPECT_EQ(sinRaton.ratonHardware, 1);
}

TEST_F(DialogoConfigTest, EndsWithOkCancelOrClose)
{
    struct Caso {
        const char* nombre;
        void (*hacer)(Dialogo&);
        int resultado;
    };
    const Caso casos[] = {
        {"ok", [](Dialogo& d) { d.pulsarBoton(IDOK); }, IDOK},
        {"cancel", [](Dialogo& d) { d.pulsarBoton(IDCANCEL); }, IDCANCEL},
        {"close", [](Dialogo& d) { d.cerrar(); }, IDCANCEL},
    };
    for (const Caso& caso : casos) {
        ConfigVideoDialogo config{kDosTarjetas, "Card A", "A one", 1};
        Dialogo d(plantillaDialogoConfig(), procesarDialogoConfig);
        d.iniciar(reinterpret_cast<ParamL>(&config));
        EXPECT_FALSE(d.terminado());
        caso.hacer(d);
        EXPECT_TRUE(d.terminado()) << caso.nombre;
        EXPECT_EQ(d.getResultado(), caso.resultado) << caso.nombre;
        // Nothing reaches the procedure once the dialog has ended.
        d.pulsarCasilla(kIdRatonHardware);
        // Still 1 in every case, because the press after the end did not toggle the record.
        EXPECT_EQ(config.ratonHardware, 1) << caso.nombre;
    }
}

// The answer variable runs the dialog without a window; its result says whether the settings stand.
TEST_F(DialogoConfigTest, AnswerVariableConfirmsOrCancels)
{
    struct Caso {
        const char* respuesta;
        bool confirmado;
        const char* descDispositivo;
        unsigned char raton;
    };
    // The rows cover four things. Spaces around words are tolerated. A toggle flips the starting 1
    // to 0. A run that stops or is cancelled leaves the preselected "Unknown". An answer that
    // fails to parse, such as a trailing comma, leaves the record's empty device untouched.
    const Caso casos[] = {
        {"open-cards,open-devices,toggle-mouse,ok", true, "A one", 0},
        {" open-cards , pick-card 1 , ok ", true, "B one", 1},
        {"cancel", false, "Unknown", 1},
        {"open-cards,pick-card 2,ok", false, "Unknown", 1}, // no third card: the run stops
        {"open-cards,launch", false, "", 1},                // unknown word: nothing runs
        {"ok,", false, "", 1},
    };
    for (const Caso& caso : casos) {
        // The last argument replaces the value from the previous row.
        setenv(kVariableRespuestaConfig, caso.respuesta, 1);
        ConfigVideoDialogo config{kDosTarjetas, "", "", 1};
        // There is no parent window here, and the return says whether the player confirmed.
        EXPECT_EQ(mostrarDialogoConfig(nullptr, &config), caso.confirmado) << caso.respuesta;
        EXPECT_EQ(config.descDispositivo, caso.descDispositivo) << caso.respuesta;
        EXPECT_EQ(config.ratonHardware, caso.raton) << caso.respuesta;
    }
}

} // namespace
