/*
 * Tests CGestorSucesos, which loads a script of timed blocks ("EN TIEMPO n HACER: ... FIN") and
 * eventual blocks ("EN EVENTO name HACER:"). Timed blocks are gathered into slots that
 * ejecutarTemporales plays one step per call. Eventual blocks subscribe to the global AI event bus
 * and run when an event of their type is published. GestorSucesosTest builds managers straight
 * from a CInitFile and clears the shared bus around each test. SucesosEnCarreraTest starts a whole
 * engine with the same settings and reads each action's result back from the log text.
 */
#include "race_ai/referee/gestor_sucesos.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "carpeta_temporal.h"
#include "core/informe_error.h"
#include "fixtures_ia.h"
#include "race_ai/spine/bus_eventos_ia.h"
#include "race_ai/spine/estado_carrera.h"
#include "race_ai/spine/evento_ia.h"
#include "race_ai/formations/gcomp.h"
#include "race_ai/formations/gcomp_escapados.h"
#include "race_ai/formations/icomp_escapado.h"
#include "race_ai/road/grupo.h"
#include "race_ai/spine/init_file.h"
#include "race_ai/spine/motor_ia.h"
#include "race_ai/spine/tipos_carrera.h"

namespace {
// Relative to the temporary folder; the same path is written and also named in sc_file.
constexpr const char* GUION = "scripts/sucesos.txt";

class GestorSucesosTest : public ::testing::Test {
protected:
    // The bus is global, so listeners left by another test could otherwise fire here.
    void SetUp() override { busEventosIA().limpiar(); }
    void TearDown() override { busEventosIA().limpiar(); }

    // A manager over a script of this text (none written when null).
    std::unique_ptr<CGestorSucesos> cargar(const char* texto, const char* activo = "1")
    {
        if (texto)
            carpeta.escribir(GUION, texto);
        fichero = std::make_unique<CInitFile>(
            std::map<std::string, std::string>{{"sc_enabled", activo}, {"sc_file", GUION}});
        return std::make_unique<CGestorSucesos>(fichero.get(), carpeta.ruta());
    }

    CarpetaTemporal carpeta;
    std::unique_ptr<CInitFile> fichero;
};
} // namespace

// Each case lists the expected slots as (time, number of events). A failed load keeps the slots it
// built before the error.
TEST_F(GestorSucesosTest, HuecosTemporalesSeFunden)
{
    struct TCaso {
        const char* guion;
        bool cargado;
        std::vector<std::pair<int, int>> slots; // (time, events)
    };
    const TCaso casos[] = {
        // An empty block makes no slot; a later, earlier time still makes one.
        {"EN TIEMPO 5 HACER: FIN\nEN TIEMPO 3 HACER:\n SPRINT\nFIN", true, {{3, 1}}},
        // The same time twice: one slot; an earlier time after it joins the last slot.
        {"EN TIEMPO 10 HACER:\nSPRINT\nFIN\nEN TIEMPO 10 HACER:\nNOLOG PELOTON\nFIN\nEN TIEMPO 4 HACER: CORTE 0 1\nFIN\n"
         "EN TIEMPO 12 HACER: X\nFIN",
            true, {{10, 3}, {12, 1}}},
        // A time of 0 before any slot has none to join.
        {"EN TIEMPO 0 HACER:\nSPRINT\nFIN\nEN TIEMPO 2 HACER:\nSPRINT\nFIN", true, {{2, 1}}},
        // Comments, blanks and "##", after which anything goes.
        {"// guion\n\n  EN TIEMPO 1 HACER:\nSPRINT\nFIN // fin\n## EN TIEMPO 9 basura", true, {{1, 1}}},
        // Comments only between blocks.
        {"EN TIEMPO 1 HACER:\n// no\nSPRINT\nFIN", false, {}},
        {"", true, {}},
        // Syntax errors abort the load, keeping what was read.
        {"EMPIEZA TIEMPO 1 HACER: FIN", false, {}},
        {"EN TIEMPO 1 HACER:\nSPRINT\nFIN\nEN RATO 2 HACER: FIN", false, {{1, 1}}},
        {"EN TIEMPO x HACER: FIN", false, {}},
        {"EN TIEMPO 1 HAZ: FIN", false, {}},
        {"EN TIEMPO 1 HACER:\nSPRINT 1 2\n", false, {{1, 1}}},
        {"EN TIEMPO 1 HACER:\nNOLOG\n", false, {}},
    };
    for (const TCaso& c : casos) {
        SCOPED_TRACE(c.guion);
        auto g = cargar(c.guion);
        EXPECT_EQ(g->estaCargado(), c.cargado);
        ASSERT_EQ(g->numSlots(), static_cast<int>(c.slots.size()));
        for (int i = 0; i < g->numSlots(); ++i) {
            EXPECT_EQ(g->getTiempoSlot(i), c.slots[static_cast<size_t>(i)].first);
            EXPECT_EQ(g->numSucesosSlot(i), c.slots[static_cast<size_t>(i)].second);
        }
        // After a successful load, both the clock and the slot index start at 0.
        if (c.cargado) {
            EXPECT_EQ(g->getReloj(), 0);
            EXPECT_EQ(g->getIndice(), 0);
        }
    }
}

TEST_F(GestorSucesosTest, SinGuionOApagado)
{
    auto g = cargar(nullptr);
    // sc_enabled is "1" but the file is absent: the load counts as done, with no slots.
    EXPECT_TRUE(g->estaCargado()); // a missing script loads nothing, silently
    EXPECT_EQ(g->numSlots(), 0);

    auto h = cargar("EN EVENTO ATAQUE HACER:\nPELOTON 1\nFIN", "0");
    // Disabled, the manager reads nothing, so no eventual action is counted and no listener is
    // placed on the bus.
    EXPECT_FALSE(h->estaCargado());
    EXPECT_EQ(h->numEventuales(ATAQUE), 0);
    EXPECT_EQ(busEventosIA().numEscuchas(ATAQUE, 0), 0);
}

TEST_F(GestorSucesosTest, EventualesSeSuscribenPorTipo)
{
    // Unknown names map to 0.
    EXPECT_EQ(tipoEventoSuceso("FUS_GRUPOS"), 3);
    EXPECT_EQ(tipoEventoSuceso("ANTES_FUS_GRUPOS"), 4);
    EXPECT_EQ(tipoEventoSuceso("GRUPOVACIO"), 11);
    EXPECT_EQ(tipoEventoSuceso("OTRO"), 0);
    {
        // The load aborts at the end, yet what it subscribed stays.
        auto g = cargar("EN EVENTO ATAQUE HACER:\nPELOTON 1\nESCAPADOS 4 0\nFIN\n"
                        "EN EVENTO GRUPOVACIO HACER: CORTE 0 0\nFIN\nEN EVENTO ATAQUE HACER: SPRINT 0\nFIN\nMAL");
        EXPECT_FALSE(g->estaCargado());
        EXPECT_EQ(g->numEventuales(ATAQUE), 3);
        EXPECT_EQ(g->numEventuales(GRUPO_VACIO), 1);
        EXPECT_EQ(busEventosIA().numEscuchas(ATAQUE, 0), 1);
        EXPECT_EQ(busEventosIA().numEscuchas(GRUPO_VACIO, 0), 1);
    }
    // Gone with the manager.
    EXPECT_EQ(busEventosIA().numEscuchas(ATAQUE, 0), 0);
}

TEST_F(GestorSucesosTest, TemporalesPorPasoConSuBloque)
{
    auto g = cargar("EN TIEMPO 2 HACER:\nSPRINT\nNOLOG X\nFIN\nEN TIEMPO 4 HACER:\nESCAPADOS 7\nFIN");
    CRegistroErrores registro;
    // Each call advances the clock by one step. The first call reaches step 1, which has no slot,
    // so nothing is logged.
    g->ejecutarTemporales();
    EXPECT_TRUE(registro.textos().empty());
    g->ejecutarTemporales();
    ASSERT_EQ(registro.textos().size(), 1u);
    // The timed block header carries its time after " : ". "NOLOG X" ran in the same slot but
    // wrote no block.
    EXPECT_EQ(registro.textos()[0], "<PRUEBA COMPORTAMIENTO SPRINT : 2>\nNADA\n<~PRUEBA COMPORTAMIENTO SPRINT>");
    EXPECT_EQ(g->getIndice(), 1);
    // Steps 3 and 4: only step 4 has a slot.
    g->ejecutarTemporales();
    g->ejecutarTemporales();
    ASSERT_EQ(registro.textos().size(), 2u);
    EXPECT_EQ(registro.textos()[1], "<ESCAPADOS : 4>\nCAN'T HAPPEN EN CSUCESOTESCAPADOS\n<~ESCAPADOS>");
    // A call past the last slot logs nothing more.
    g->ejecutarTemporales();
    EXPECT_EQ(registro.textos().size(), 2u);
}

TEST_F(GestorSucesosTest, EventualesUnaVezOSiempre)
{
    // The event carries a default-built group, with no race running.
    auto g = cargar("EN EVENTO GRUPOVACIO HACER:\nPELOTON 0 77\nNOLOG PELOTON 1 78\nCORTE 99 0\nFIN");
    CRegistroErrores registro;
    CGrupo grupo;
    for (int i = 0; i < 2; ++i)
        busEventosIA().publicar(std::make_shared<CEventoGrupo>(GRUPO_VACIO, &grupo));
    const std::string peloton = "<PRUEBA EVENTUAL DE CAMBIO A PELOTON 0>\n" + std::string(ERROR_PELOTON) +
        "\n<PRUEBA EVENTUAL DE CAMBIO A PELOTON>";
    const std::string corte = "<CORTE 0>\n" + std::string(ERROR_CORTE_EVENTUAL) + "\n<CORTE>";
    // The first publication logs the first PELOTON and the CORTE; the NOLOG action writes nothing.
    // The second publication logs only the first PELOTON again.
    EXPECT_EQ(registro.textos(), (std::vector<std::string>{peloton, corte, peloton}));
    // Of the three actions, one is left after the two publications.
    EXPECT_EQ(g->numEventuales(GRUPO_VACIO), 1);
}

// Actions on a running race: the engine runs the timed events at their steps.
class SucesosEnCarreraTest : public ::testing::Test {
protected:
    // Fixed seeds for every race in this fixture; TearDown clears them after freeing the engine.
    void SetUp() override { CMotorIA::fijarSemillas(11, 12); }
    void TearDown() override
    {
        motor.liberar();
        CMotorIA::fijarSemillas(std::nullopt, std::nullopt);
    }
    // Writes the script, enables it in the settings and starts the race, so timed blocks count
    // steps from here.
    void arrancar(const std::string& guion)
    {
        carpeta.escribir(GUION, guion);
        escribirAjustes(carpeta, ajustesPrueba({{"sc_enabled", "1"}, {"sc_file", GUION}}));
        ASSERT_TRUE(motor.iniciar(recorrido, contexto, "scripts/ia+.ini", carpeta.ruta()));
        motor.comenzarCarrera();
    }
    // The results of the blocks of the event of that name ("<NAME : 5>" timed, "<NAME 5>" eventual).
    std::vector<std::string> resultados(const CRegistroErrores& r, const std::string& nombre) const
    {
        std::vector<std::string> v;
        for (const std::string& t : r.textos()) {
            const size_t fin = t.find('\n');
            if (t.empty() || t[0] != '<' || fin == std::string::npos)
                continue;
            std::string cabecera = t.substr(1, fin - 2);
            cabecera.erase(cabecera.find_last_not_of("0123456789") + 1);
            if (cabecera == nombre + " : " || cabecera == nombre + " ")
                v.push_back(t.substr(fin + 1, t.rfind("\n<") - fin - 1));
        }
        return v;
    }
    CEstadoCarrera& estado() { return *motor.getEstado(); }
    // Each update is one step of 100; a block at time T runs on the T-th step after arrancar.
    void pasos(int n)
    {
        for (int i = 0; i < n; ++i)
            motor.update(100);
    }

    CarpetaTemporal carpeta;
    // Long enough that no finish sprint is under way while a script plays.
    CRecorridoPrueba recorrido{{2000, 2000, 2000, 2000, 2000, 2000}, {{SALIDA, 20}, {LLEGADA, 11800}}};
    CContextoPrueba contexto = contextoDosEquipos(4);
    CMotorIA motor;
};

// Every action of one block runs at step 1, and each out-of-range call logs its action's error
// instead of acting.
TEST_F(SucesosEnCarreraTest, ParametrosFueraDeRangoDanElErrorDeLaAccion)
{
    CRegistroErrores registro;
    arrancar("EN TIEMPO 1 HACER:\n"
             "CORTE 5 0\nCORTE 0 -1\nCORTE 0 100000\nCORTE -1 0\nCORTE 0\n"
             "ATACAR 9 1\nATACAR 0 1 99\nATACAR 0 -5\n"
             "CAMBIO_VELOCIDAD 3 40.0\nCAMBIO_VELOCIDAD 0\nCAMBIO_VELOCIDAD 0 -4\n"
             "ESCAPADOS\nESCAPADOS 1 2 8\nESCAPADOS 2 -1\nESCAPADOS 3 1\nESCAPADOS 9\n"
             "RETRASARSE 0 1 2147483647\n"
             "FIN\n");
    pasos(1);
    // Five CORTE lines, five errors, including the one given a single argument.
    EXPECT_EQ(resultados(registro, "CORTE"), std::vector<std::string>(5, ERROR_CORTE_TEMPORAL));
    const std::string ataque = RESULTADO_ATAQUE;
    EXPECT_EQ(resultados(registro, "PRUEBA COMPORTAMIENTO ATACAR"),
        (std::vector<std::string>{ataque + ERROR_GRUPO_NO_EXISTENTE, ataque + ERROR_CICLISTA_NO_EXISTENTE,
            ataque + ERROR_CICLISTA_NO_EXISTENTE}));
    EXPECT_EQ(resultados(registro, "CAMBIO DE VELOCIDAD DE GRUPO EN TIEMPO T"),
        std::vector<std::string>(3, ERROR_VELOCIDAD));
    // No mode, or extra riders for mode 1, gives ERROR_ESCAPADOS. Modes 2 and 3 with no breakaway
    // formed give ERROR_SIN_ESCAPADOS. Mode 9 gives ERROR_MODO_ESCAPADOS.
    EXPECT_EQ(resultados(registro, "ESCAPADOS"),
        (std::vector<std::string>{ERROR_ESCAPADOS, ERROR_ESCAPADOS, ERROR_SIN_ESCAPADOS, ERROR_SIN_ESCAPADOS,
            ERROR_MODO_ESCAPADOS}));
    EXPECT_EQ(resultados(registro, "SUCESO T RETRASARSE"), std::vector<std::string>{ERROR_RETRASARSE});
    // Nothing was changed by a refused action.
    for (int n = 0; n < estado().numCiclistas(); ++n)
        EXPECT_NE(estado().getCompManager().getTipo(estado().getCiclista(n)), CP_ATACAR);
    EXPECT_EQ(estado().getGroupManager().getGrupo(0)->nav.modo, NORMAL);
}

// Four steps cover the speed change at 3 but not the attack at 5; one more step reaches it. Three
// more steps reach 8.
TEST_F(SucesosEnCarreraTest, AtaqueVelocidadYCorteASuTiempo)
{
    CRegistroErrores registro;
    arrancar("EN TIEMPO 3 HACER:\nCAMBIO_VELOCIDAD 0 40.0\nFIN\n"
             "EN TIEMPO 5 HACER:\nATACAR 0 1 2\nFIN\n"
             "EN TIEMPO 8 HACER:\nNOLOG RETRASARSE 0 6\nFIN\n");
    CCompManager& comp = estado().getCompManager();
    CCiclista* uno = estado().getCiclista(1);
    // Rider 1 is given propio 0, so ATACAR can switch it. Rider 2 is left with propio 1.
    uno->propio = 0;
    estado().getCiclista(2)->propio = 1; // keeps its own behaviour
    pasos(4);
    EXPECT_EQ(resultados(registro, "CAMBIO DE VELOCIDAD DE GRUPO EN TIEMPO T"),
        std::vector<std::string>{"GRUPO 0 VELOCIDAD OBJETIVO FIJADA EN 40.00"});
    EXPECT_EQ(estado().getGroupManager().getGrupo(0)->nav.modo, RITMO_FIJADO);
    EXPECT_NE(comp.getTipo(uno), CP_ATACAR);
    pasos(1);
    EXPECT_EQ(resultados(registro, "PRUEBA COMPORTAMIENTO ATACAR"),
        std::vector<std::string>{std::string(RESULTADO_ATAQUE) + RESULTADO_ATAQUE_BIEN});
    EXPECT_EQ(comp.getTipo(uno), CP_ATACAR);
    EXPECT_NE(comp.getTipo(estado().getCiclista(2)), CP_ATACAR);
    pasos(3);
    EXPECT_EQ(comp.getTipo(estado().getCiclista(6)), CP_RETRASARSE);
    EXPECT_TRUE(resultados(registro, "SUCESO T RETRASARSE").empty()); // NOLOG: it ran without its block
}

TEST_F(SucesosEnCarreraTest, CorteDelGrupo)
{
    CRegistroErrores registro;
    arrancar("EN TIEMPO 2 HACER:\nCORTE 0 4\nFIN\n");
    pasos(2);
    EXPECT_EQ(resultados(registro, "CORTE"), std::vector<std::string>{RESULTADO_TODO_BIEN});
}

// Step 1 forms the breakaway of riders 1 and 2, and its "ESCAPADOS" result has an empty body. At
// step 2, modes 2 and 3 on a member succeed. "ESCAPADOS 2 5" fails because rider 5 is not in the
// breakaway.
TEST_F(SucesosEnCarreraTest, EscapadosPorModo)
{
    CRegistroErrores registro;
    arrancar("EN TIEMPO 1 HACER:\nESCAPADOS 1 1 2\nFIN\n"
             "EN TIEMPO 2 HACER:\nESCAPADOS 2 1\nESCAPADOS 3 2\nESCAPADOS 2 5\nFIN\n");
    pasos(1);
    CCompManager& comp = estado().getCompManager();
    EXPECT_EQ(comp.getTipo(estado().getCiclista(1)), CP_ESCAPADOS);
    EXPECT_EQ(comp.getTipo(estado().getCiclista(2)), CP_ESCAPADOS);
    pasos(1);
    EXPECT_EQ(resultados(registro, "ESCAPADOS"),
        (std::vector<std::string>{"", RESULTADO_POSICION_ESCAPADOS, RESULTADO_POSICION_ESCAPADOS, ERROR_SIN_ESCAPADOS}));
}

// Once the breakaway has its relay going, a rider sent to the pack leaves the relay and comes back to it.
TEST_F(SucesosEnCarreraTest, EscapadoAlPaqueteYAlRelevo)
{
    arrancar("EN TIEMPO 1 HACER:\nESCAPADOS 1 1 2 3\nFIN\n"
             "EN TIEMPO 40 HACER:\nESCAPADOS 3 2\nFIN\n"
             "EN TIEMPO 41 HACER:\nESCAPADOS 2 2\nFIN\n");
    // Reports whether rider n's breakaway behaviour lists it in the relay, in the pack, or in
    // neither. It gives "SIN ESCAPADA" when rider n's behaviour is not a breakaway one.
    auto relevo = [&](int n) {
        auto* m = dynamic_cast<ICompEscapados*>(estado().getCiclista(n)->cerebro.getComportamiento());
        const auto* g = m ? dynamic_cast<GCompEscapados*>(m->comportamiento) : nullptr;
        if (!g)
            return std::string("SIN ESCAPADA");
        const auto& r = g->getRelevo();
        const auto& p = g->getPaquete();
        return std::string(std::find(r.begin(), r.end(), m) != r.end() ? "RELEVO"
                : std::find(p.begin(), p.end(), m) != p.end()         ? "PAQUETE"
                                                                        : "OTRO");
    };
    // Thirty-nine steps stop just before the block at 40, which sends rider 2 to the pack; the
    // block at 41 returns it.
    pasos(39);
    ASSERT_EQ(relevo(2), "RELEVO");
    pasos(1);
    EXPECT_EQ(relevo(2), "PAQUETE");
    pasos(1);
    EXPECT_EQ(relevo(2), "RELEVO");
}

// Eventual actions fire when their AI event is posted, here an empty-group notice nobody else acts on.
TEST_F(SucesosEnCarreraTest, EventualesSobreLaCarrera)
{
    CRegistroErrores registro;
    arrancar("EN TIEMPO 1 HACER:\nATACAR 0 3 4\nFIN\n"
             "EN EVENTO GRUPOVACIO HACER:\n"
             "ESCAPADA GRUPO(0) ATACANTES(1 2)\nESCAPADA ATACANTES(1 99)\nESCAPADOS 4 0\nPELOTON 1 7\nFIN\n");
    // Riders 1..4 get propio 0 so the eventual actions can change them.
    for (int n : {1, 2, 3, 4})
        estado().getCiclista(n)->propio = 0;
    pasos(1);
    CCompManager& comp = estado().getCompManager();
    ASSERT_EQ(comp.getTipo(estado().getCiclista(3)), CP_ATACAR);
    auto publicar = [&] {
        busEventosIA().publicar(std::make_shared<CEventoGrupo>(GRUPO_VACIO, estado().getGroupManager().getGrupo(0)));
    };
    // Publishing is enough: the eventual blocks run inside publicar, with no engine step between.
    publicar();
    for (int n : {1, 2, 3, 4})
        EXPECT_EQ(comp.getTipo(estado().getCiclista(n)), CP_ESCAPADOS) << n;
    EXPECT_EQ(resultados(registro, "PRUEBA EVENTUAL DE CAMBIO A ESCAPADA"),
        (std::vector<std::string>{RESULTADO_TODO_BIEN, ERROR_ESCAPADA}));
    EXPECT_EQ(resultados(registro, "PRUEBA EVENTUAL DE CAMBIO A PELOTON"), std::vector<std::string>{ERROR_PELOTON});
    publicar();
    EXPECT_EQ(resultados(registro, "ESCAPADOS"), (std::vector<std::string>{"", ""})); // not a one-shot
    EXPECT_EQ(resultados(registro, "PRUEBA EVENTUAL DE CAMBIO A ESCAPADA").size(), 2u);
}

// Only the riders of group 0 with propio 0 are expected to end as CP_PELOTON.
TEST_F(SucesosEnCarreraTest, EventualesDePeloton)
{
    CRegistroErrores registro;
    arrancar("EN TIEMPO 1 HACER:\nESCAPADOS 1 1 2\nFIN\n"
             "EN EVENTO GRUPOVACIO HACER:\nSPRINT 0\nSPRINT 9\nPELOTON 1\nFIN\n");
    pasos(1);
    busEventosIA().publicar(std::make_shared<CEventoGrupo>(GRUPO_VACIO, estado().getGroupManager().getGrupo(0)));
    // "PRUEBA EVENTUAL" collects only headers of exactly that name plus a number. These are the
    // two SPRINT lines: 0 succeeds and 9 fails.
    EXPECT_EQ(resultados(registro, "PRUEBA EVENTUAL"), (std::vector<std::string>{RESULTADO_ANIADIDOS, ERROR_ANIADIR}));
    EXPECT_EQ(resultados(registro, "PRUEBA EVENTUAL DE CAMBIO A PELOTON"), std::vector<std::string>{RESULTADO_TODO_BIEN});
    const CGrupo& g = *estado().getGroupManager().getGrupo(0);
    for (const CCiclista* c : g.miembros) {
        if (c->propio == 0) {
            EXPECT_EQ(estado().getCompManager().getTipo(c), CP_PELOTON) << c->numero;
        }
    }
}
