/*
 * Compares comprobarGuionSucesos, which checks a script text before a race, with what
 * CGestorSucesos does when it loads the same text. The checker returns true only when it finds
 * nothing; otherwise it sets a 1-based line and a message. Each case also states whether the
 * loader still reads the text, which separates faults of form from faults of sense.
 */
#include "race_ai/referee/guion_sucesos.h"

#include <map>
#include <memory>

#include <gtest/gtest.h>

#include "carpeta_temporal.h"
#include "race_ai/referee/gestor_sucesos.h"
#include "race_ai/spine/bus_eventos_ia.h"
#include "race_ai/spine/init_file.h"

namespace {
using namespace std::string_literals;

// A script checked before a race, and the same text loaded as a race loads it: what stops the loader is a fault of
// form at its line; the faults of sense load, yet would leave actions unrun or run them at another step.
TEST(GuionSucesos, ComprobarNombraLaLineaComoLaCargaLaLeeria)
{
    struct TCaso {
        std::string guion;
        int linea; // 0: sound
        const char* error;
        bool cargaLoLee;
    };
    const TCaso casos[] = {
        {"", 0, "", true},
        {"  \n\n", 0, "", true},
        {"// a comment\r\nEN TIEMPO 30 HACER:\r\nATACAR 0 3 4\r\nNOLOG CORTE 0 8\r\nFIN\r\n"
         "EN EVENTO LLEGADA HACER:\r\nSPRINT 0\r\nFIN\r\n",
            0, "", true},
        {"EN TIEMPO 5 HACER: FIN\nEN TIEMPO 3 HACER:\nSPRINT\nFIN\nEN TIEMPO 3 HACER: PELOTON\nFIN", 0, "", true},
        {"EN TIEMPO 1 HACER:\nSPRINT\nFIN\n## anything \x01\xff", 0, "", true},
        {"EN TIEMPO 1 HACER:\nFIN\n##\n\0EN"s, 0, "", true},
        {"HOLA", 1, "expected \"EN\"", false},
        {"\n\n  EN DIA 3 HACER:\nFIN", 3, "expected \"TIEMPO\" or \"EVENTO\"", false},
        {"EN TIEMPO 1 HACER:\nSPRINT\nFIN\n\nEN TIEMPO x HACER: FIN", 5, "expected a whole number of AI steps", false},
        {"EN TIEMPO 1 HAZ: FIN", 1, "expected \"HACER:\"", false},
        {"EN EVENTO 7 HACER: FIN", 1, "expected an event name", false},
        {"EN TIEMPO 1 HACER:\n// no comments inside\nFIN", 2, "expected an action name or \"FIN\"", false},
        {"EN TIEMPO 1 HACER:\nSPRINT 1 2\n\n", 2, "the script ends early: expected an action name or \"FIN\"", false},
        {"EN TIEMPO", 1, "the script ends early: expected a whole number of AI steps", false},
        {"EN EVENTO LLEGADA HACER:\nFIN\nEN EVENTO META HACER:\nSPRINT\nFIN", 3, "no AI event is called \"META\"", true},
        {"EN EVENTO NULO HACER:\nFIN", 1, "no AI event is called \"NULO\"", true},
        {"EN TIEMPO 0 HACER:\nSPRINT\nFIN", 1, "time 0: its actions would never run", true},
        {"EN TIEMPO 60 HACER:\nSPRINT\nFIN\nEN TIEMPO 30 HACER:\nCORTE 0 1\nFIN", 4,
            "time 30 after a block at 60: its actions would run at 60", true},
        {"EN TIEMPO 1 HACER:\nFIN\n\0EN"s, 3, "a NUL byte", true},
    };
    for (const TCaso& c : casos) {
        SCOPED_TRACE(c.guion);
        // Starts at -1 so the case proves the call writes 0 on a sound script.
        int linea = -1;
        std::string error;
        EXPECT_EQ(comprobarGuionSucesos(c.guion, linea, error), c.linea == 0);
        EXPECT_EQ(linea, c.linea);
        // rfind from position 0 checks that the message starts with the expected text; an empty
        // expectation always passes.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;

        CarpetaTemporal carpeta;
        carpeta.escribir("guion.txt", c.guion);
        const CInitFile fichero(std::map<std::string, std::string>{{"sc_enabled", "1"}, {"sc_file", "guion.txt"}});
        EXPECT_EQ(CGestorSucesos(&fichero, carpeta.ruta()).estaCargado(), c.cargaLoLee);
        // Clears the global bus between cases, since each manager built above subscribes its
        // EVENTO blocks.
        busEventosIA().limpiar();
    }
}
} // namespace
