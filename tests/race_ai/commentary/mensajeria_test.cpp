#include "race_ai/commentary/mensajeria.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "asignaciones_prueba.h"
#include "carpeta_temporal.h"
#include "core/informe_error.h"
#include "fixtures_ia.h"
#include "race_ai/riders/ciclista.h"
#include "race_ai/formations/comportamiento.h"
#include "race_ai/spine/estado_carrera.h"
#include "race_ai/spine/evento_ia.h"
#include "race_ai/road/grupo.h"
#include "race_ai/spine/motor_ia.h"
#include "race_ai/referee/vigilante_etapa.h"

namespace {
const std::string kGroundMensajeria =
    "GROUND_TERMS:\n"
    "@GROUP\n%CYCLIST%;\nthe %SIZE% in %PLACE% position;\n"
    "@SIZE\n%1% lone rider;\n%10% group;\n%500% bunch;\n"
    "@PLACE\nfirst; second; third; th;\n"
    "@TIME\nsecond; seconds; minute; minutes; hour; hours;\n"
    "@REASON\nthe pace;\nthe wind;\n"
    "@CHECKPOINT\ncheckpoint; finish; start;\n"
    "MESSAGES:\n";

// The default commentary file as the install folder holds it.
std::string ficheroPorDefecto() {
    std::ifstream f(RODALIA_INSTALL_DIR "/scripts/mensajes.txt", std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// A commentary a player can read: no variable or function left, no "NULL", a capital first and a full stop last.
void esperarLegible(const std::string& texto) {
    EXPECT_EQ(texto.find('%'), std::string::npos) << texto;
    EXPECT_EQ(texto.find('#'), std::string::npos) << texto;
    EXPECT_EQ(texto.find("NULL"), std::string::npos) << texto;
    ASSERT_FALSE(texto.empty());
    EXPECT_TRUE(std::isupper(static_cast<unsigned char>(texto.front())) ||
                std::isdigit(static_cast<unsigned char>(texto.front())))
        << texto;
    EXPECT_NE(std::string(".!?").find(texto.back()), std::string::npos) << texto;
}

class MensajeriaTest : public ::testing::Test {
protected:
    void SetUp() override { CMotorIA::fijarSemillas(1234, 5678); }
    void TearDown() override {
        motor.liberar();
        CMotorIA::fijarSemillas(std::nullopt, std::nullopt);
    }
    // A race on the course with `mensajes` as its commentary file, started.
    void arrancar(const std::string& mensajes, const std::map<std::string, std::string>& cambios = {}) {
        escribirAjustes(carpeta, ajustesPrueba(cambios));
        carpeta.escribir("scripts/mensajes.txt", mensajes);
        ASSERT_TRUE(motor.iniciar(recorrido, contexto, "scripts/ia+.ini", carpeta.ruta()));
        motor.comenzarCarrera();
    }
    CEstadoCarrera& estado() { return *motor.getEstado(); }
    CMensajeria& mensajeria() { return *estado().getMensajeria(); }
    void pasos(int n) {
        for (int i = 0; i < n; ++i) motor.update(100);
    }

    CarpetaTemporal carpeta;
    CRecorridoPrueba recorrido{{2000, 2000, 2000, 2000}, {{SALIDA, 100}, {LLEGADA, 7900}}};
    CContextoPrueba contexto = contextoDosEquipos(8);
    CMotorIA motor;
};
}  // namespace

TEST_F(MensajeriaTest, ListaDeDiezMensajesSinElMasViejo) {
    arrancar(kGroundMensajeria + "@VIRTUAL_LIDER_GENERAL\n%CYCLIST1% leads %CYCLIST2% by %TIME%;\n");
    CMensajeria& m = mensajeria();
    EXPECT_FALSE(m.hayNuevos());
    for (int i = 1; i <= 11; ++i)
        EXPECT_TRUE(m.publicar(VIRTUAL_LIDER_GENERAL, estado().getCiclista(0), estado().getCiclista(1),
                               TArgMensaje::tiempo(i * 10)));
    EXPECT_TRUE(m.hayNuevos());
    EXPECT_FALSE(m.hayNuevos());
    ASSERT_EQ(m.numMensajes(), CMensajeria::MAX_MENSAJES);
    EXPECT_EQ(m.getMensaje(0)->texto, "Azul 0 leads Azul 1 by 11 seconds");
    EXPECT_EQ(m.getMensaje(9)->texto, "Azul 0 leads Azul 1 by 2 seconds");
    EXPECT_EQ(m.getMensaje(10), nullptr);
    EXPECT_EQ(m.getMensaje(-1), nullptr);
    const CMensaje& nuevo = *m.getMensaje(0);
    EXPECT_EQ(nuevo.tipo, VIRTUAL_LIDER_GENERAL);
    EXPECT_EQ(nuevo.tiempo, estado().getTick() * 100);
    EXPECT_EQ(nuevo.tipoSujeto(), SUJETO_CICLISTA);
    EXPECT_EQ(nuevo.idSujeto(), 0);
    ASSERT_NE(nuevo.variables.buscar("TIME"), nullptr);
    EXPECT_EQ(nuevo.variables.buscar("TIME")->valor, 110);

    // Round and round: always the last ten, newest first.
    for (int i = 12; i <= 37; ++i)
        m.publicar(VIRTUAL_LIDER_GENERAL, estado().getCiclista(0), estado().getCiclista(1), TArgMensaje::tiempo(i * 10));
    ASSERT_EQ(m.numMensajes(), CMensajeria::MAX_MENSAJES);
    for (int i = 0; i < CMensajeria::MAX_MENSAJES; ++i)
        EXPECT_EQ(m.getMensaje(i)->texto, "Azul 0 leads Azul 1 by " + std::to_string(37 - i) + " seconds") << i;
    // A post whose phrase cannot be built leaves the oldest message as it was.
    EXPECT_FALSE(m.publicar(VIRTUAL_LIDER_GENERAL, estado().getCiclista(0), estado().getCiclista(1)));
    EXPECT_EQ(m.numMensajes(), CMensajeria::MAX_MENSAJES);
    EXPECT_EQ(m.getMensaje(9)->texto, "Azul 0 leads Azul 1 by 28 seconds");
    EXPECT_EQ(m.getMensaje(0)->texto, "Azul 0 leads Azul 1 by 37 seconds");
}

TEST_F(MensajeriaTest, TextosLargosSalenEnteros) {
    // Words and phrases far longer than the room texts are given up front.
    const std::string palabra(100, 'b'), frase(600, 'x');
    std::string ground = kGroundMensajeria;
    ground.replace(ground.find("bunch"), 5, palabra);
    arrancar(ground + "@TERRAIN_GROUP_PLAIN\n" + frase + " %GROUP% " + frase + ";\n");
    CMensajeria& m = mensajeria();
    const std::string esperado = "X" + frase.substr(1) + " the " + palabra + " in first position " + frase;
    for (int i = 0; i < 2 * CMensajeria::MAX_MENSAJES; ++i) {
        ASSERT_TRUE(m.publicar(TERRAIN_GROUP_PLAIN, estado().getGroupManager().getGrupo(0)));
        EXPECT_EQ(m.getMensaje(0)->texto, esperado);
    }
}

TEST_F(MensajeriaTest, TiposDesactivadosAvisosYEquipoDelJugador) {
    arrancar(kGroundMensajeria + "@RETIREMENT\n%CYCLIST% abandons;\n@ORDER_ATTACK_FAIL\n%CYCLIST% fails in %GROUP%;\n");
    CMensajeria& m = mensajeria();
    // The engine silences the two control-of-group states.
    EXPECT_FALSE(m.habilitado(STATE_CONTROL_GROUP_GET_TO));
    EXPECT_FALSE(m.habilitado(STATE_CONTROL_GROUP_LEFT));

    // An alerted type raises the alert even when it has no phrase; a disabled one is dropped before.
    m.activarAviso(FALL);
    EXPECT_FALSE(m.publicar(FALL));
    EXPECT_TRUE(m.hayAviso());
    EXPECT_FALSE(m.hayAviso());
    EXPECT_FALSE(m.hayNuevos());
    m.activarAviso(RETIREMENT);
    m.desactivarTipo(RETIREMENT);
    EXPECT_FALSE(m.publicar(RETIREMENT, estado().getCiclista(0)));
    EXPECT_FALSE(m.hayAviso());
    m.desactivarAviso(FALL);
    m.publicar(FALL);
    EXPECT_FALSE(m.hayAviso());

    // Orders of another team's rider are dropped unless every rider is commented on.
    const CGrupo* g = estado().getGroupManager().getGrupo(0);
    EXPECT_FALSE(m.publicar(ORDER_ATTACK_FAIL, estado().getCiclista(8), g));
    EXPECT_TRUE(m.publicar(ORDER_ATTACK_FAIL, estado().getCiclista(0), g));
    EXPECT_EQ(m.getMensaje(0)->texto, "Azul 0 fails in the bunch in first position");
    m.todos = true;
    EXPECT_TRUE(m.publicar(ORDER_ATTACK_FAIL, estado().getCiclista(8), g));
    EXPECT_EQ(m.getMensaje(0)->texto, "Rojo 0 fails in the bunch in first position");

    CRegistroErrores errores;
    EXPECT_FALSE(m.publicar(static_cast<TipoMensaje>(70)));
    EXPECT_TRUE(errores.contiene("TIPO DE MENSAJE ABSURDO 70 EN MENSAJERIA"));
}

TEST_F(MensajeriaTest, PublicarPorNumeroDeCiclistaYArgumentosErroneos) {
    arrancar(kGroundMensajeria + "@RETIREMENT\n%CYCLIST% abandons;\n@COUNTER_CLOCK_START\n%CYCLIST% starts;\n"
                       "@STATE_TIRED_SUFFERING\n%CYCLIST% suffers in %GROUP%;\n");
    CMensajeria& m = mensajeria();
    // The rider's own group fills a group variable that follows the rider.
    m.publicar(STATE_TIRED_SUFFERING, 0);
    EXPECT_EQ(m.getMensaje(0)->texto, "Azul 0 suffers in the bunch in first position");
    const size_t antes = m.publicados.size();
    m.publicar(RETIREMENT, 2);
    ASSERT_EQ(m.publicados.size(), antes + 1);
    EXPECT_EQ(m.publicados.back().tipo, RETIREMENT);
    EXPECT_EQ(m.publicados.back().ciclista, 2);
    EXPECT_EQ(m.getMensaje(0)->texto, "Azul 2 abandons");
    EXPECT_EQ(m.getMensaje(0)->tipoSujeto(), SUJETO_POSICION);
    const CCiclista& c = *estado().getCiclista(2);
    EXPECT_EQ(m.getMensaje(0)->idSujeto(), estado().getTabla().puntoAbsoluto(c.gpos.segmento, c.gpos.desplazamiento));

    // A group where a rider is due leaves the variable unbound: the phrase cannot be built.
    CRegistroErrores errores;
    EXPECT_FALSE(m.publicar(COUNTER_CLOCK_START, estado().getGroupManager().getGrupo(0)));
    EXPECT_TRUE(errores.contiene("ARGUMENTO 0 DE TIPO ERRONEO EN MENSAJE COUNTER_CLOCK_START"));
}

TEST_F(MensajeriaTest, FicheroQueNoSeParseaSeInformaYSeConservaLoLeido) {
    const std::string texto = kGroundMensajeria + "@RETIREMENT\n%CYCLIST% abandons;\n@BOGUS\nx;\n";
    const int posicion = static_cast<int>(texto.find("@BOGUS") + 6);
    CRegistroErrores errores;
    arrancar(texto);
    EXPECT_TRUE(errores.contiene("ERROR DE PARSEO DEL FICHERO DE MENSAJES: UNKOWN_MESSAGE_TYPE POS " +
                                 std::to_string(posicion)));
    EXPECT_TRUE(mensajeria().publicar(RETIREMENT, estado().getCiclista(1)));
}

TEST_F(MensajeriaTest, EventosDelBus) {
    arrancar(kGroundMensajeria +
             "@GROUP_BREAK\n%GROUP1% split by %REASON%;\n"
             "@MULTIPLE_ATTACK_SUCCESS\n%GROUP2% away from %GROUP1%;\n"
             "@INDIVIDUAL_ATTACK_SUCCESS\n%CYCLIST% away from %GROUP%;\n"
             "@MULTIPLE_FALLBEHIND_SUCCESS\n%GROUP2% dropped by %GROUP1%;\n"
             "@INDIVIDUAL_FALLBEHIND_SUCCESS\n%CYCLIST% dropped by %GROUP%;\n"
             "@COUNTERCLOCK_CYCLIST_PASSES_CYCLIST\n%CYCLIST1% passes %CYCLIST2%;\n"
             "@GROUP_CONNECT_GROUP\n%GROUP1% joins %GROUP2%;\n"
             "@GROUP_GETS_TO_GROUP\n%GROUP1% catches %GROUP2%;\n"
             "@COUNTERCLOCK_CYCLIST_GETS_TO_CYCLIST\n%CYCLIST1% catches %CYCLIST2%;\n"
             "@INDIVIDUAL_ATTACK_START\n%CYCLIST% attacks %GROUP%;\n"
             "@MULTIPLE_ATTACK_START\n%CYCLIST1% and %CYCLIST2% attack %GROUP%;\n"
             "@INDIVIDUAL_FALLBEHIND_START\n%CYCLIST% drops from %GROUP%;\n"
             "@MULTIPLE_FALLBEHIND_START\n%CYCLIST1% and %CYCLIST2% drop from %GROUP%;\n");
    CMensajeria& m = mensajeria();
    CGroupManager& gm = estado().getGroupManager();
    CGrupo* bunch = gm.getGrupo(0);
    CGrupo* solo = gm.crearGrupo(3, 0, 36.0f, 10);
    bunch = gm.getGrupo(0) == solo ? gm.getGrupo(1) : gm.getGrupo(0);
    CCiclista* a = estado().getCiclista(0);
    CCiclista* b = estado().getCiclista(9);
    // Only the groups' rider counts matter to the commentary, not where they ride.
    solo->miembros.push_back(a);
    auto ultimo = [&] { return m.getMensaje(0) ? m.getMensaje(0)->texto : std::string(); };
    auto publicar = [](PEventoIA e) { busEventosIA().publicar(std::move(e)); };

    publicar(std::make_shared<CEventoSeparacion>(SEP_CORTE, bunch, solo));
    EXPECT_EQ(ultimo(), "The bunch in second position split by the wind");  // the word the event carries
    publicar(std::make_shared<CEventoSeparacion>(SEP_ATAQUE, bunch, solo));
    EXPECT_EQ(ultimo(), "Azul 0 away from the bunch in second position");
    // Riders dropped are left in the group that split, behind the new one that rides on.
    publicar(std::make_shared<CEventoSeparacion>(SEP_DESCOLGARSE, bunch, solo));
    EXPECT_EQ(ultimo(), "The bunch in second position dropped by Azul 0");
    publicar(std::make_shared<CEventoSeparacion>(SEP_DESCOLGARSE, solo, bunch));
    EXPECT_EQ(ultimo(), "Azul 0 dropped by the bunch in second position");
    publicar(std::make_shared<CEventoSeparacion>(SEP_REBASAR, bunch, solo));
    EXPECT_EQ(ultimo(), "Azul 0 passes " + bunch->miembros.front()->nombre);
    solo->miembros.push_back(b);
    publicar(std::make_shared<CEventoSeparacion>(SEP_ATAQUE, bunch, solo));
    EXPECT_EQ(ultimo(), "The group in first position away from the bunch in second position");
    publicar(std::make_shared<CEventoSeparacion>(SEP_DESCOLGARSE, bunch, solo));
    EXPECT_EQ(ultimo(), "The bunch in second position dropped by the group in first position");
    publicar(std::make_shared<CEventoFusion>(ANTES_FUS_GRUPOS, FUS_CONECTAR, bunch, solo));
    EXPECT_EQ(ultimo(), "The bunch in second position joins the group in first position");
    publicar(std::make_shared<CEventoFusion>(ANTES_FUS_GRUPOS, FUS_ALCANZAR, bunch, solo));
    EXPECT_EQ(ultimo(), "The bunch in second position catches the group in first position");
    publicar(std::make_shared<CEventoFusion>(ANTES_FUS_GRUPOS, FUS_DOBLAR, solo, bunch));
    EXPECT_EQ(ultimo(), "Azul 0 catches " + bunch->miembros.front()->nombre);
    const int n = m.numMensajes();
    publicar(std::make_shared<CEventoSeparacion>(SEP_OTRO, bunch, solo));
    publicar(std::make_shared<CEventoFusion>(ANTES_FUS_GRUPOS, FUS_OTRO, bunch, solo));
    EXPECT_EQ(m.numMensajes(), n);
    {
        CRegistroErrores errores;
        publicar(std::make_shared<CEventoSeparacion>(9, bunch, solo));
        publicar(std::make_shared<CEventoFusion>(ANTES_FUS_GRUPOS, 9, bunch, solo));
        EXPECT_TRUE(errores.contiene(
            "TIPO DE SEPARACION ABSURDA EN  CMensajeria::TMensajesEventuales::eventoSeparacionGrupos"));
        EXPECT_TRUE(errores.contiene("TIPO ABSURDO DE FUSION EN CMensajeria::TMensajesEventuales::eventoFusionGrupos"));
    }

    GComp uno(1, CP_ATACAR, solo), dos(2, CP_ATACAR, solo);
    uno.agregarMiembro(a);
    dos.agregarMiembro(a);
    dos.agregarMiembro(b);
    publicar(std::make_shared<CEventoComportamiento>(ATAQUE, solo, &uno));
    EXPECT_EQ(ultimo(), "Azul 0 attacks the group in first position");
    // Riders who are their whole group move away from nobody: no "Azul 0 and Rojo 1 attack Azul 0 and Rojo 1".
    const size_t antes = m.publicados.size();
    const std::string ultimoAntes = ultimo();
    for (int tipo : {ATAQUE, DESCUELGUE}) publicar(std::make_shared<CEventoComportamiento>(tipo, solo, &dos));
    solo->miembros.pop_back();
    for (int tipo : {ATAQUE, DESCUELGUE}) publicar(std::make_shared<CEventoComportamiento>(tipo, solo, &uno));
    EXPECT_EQ(m.publicados.size(), antes);
    EXPECT_EQ(ultimo(), ultimoAntes);
    solo->miembros.push_back(b);
    solo->miembros.push_back(estado().getCiclista(2));
    publicar(std::make_shared<CEventoComportamiento>(ATAQUE, solo, &dos));
    EXPECT_EQ(ultimo(), "Azul 0 and Rojo 1 attack the group in first position");
    publicar(std::make_shared<CEventoComportamiento>(DESCUELGUE, solo, &uno));
    EXPECT_EQ(ultimo(), "Azul 0 drops from the group in first position");
    publicar(std::make_shared<CEventoComportamiento>(DESCUELGUE, solo, &dos));
    EXPECT_EQ(ultimo(), "Azul 0 and Rojo 1 drop from the group in first position");
    solo->miembros.clear();
}

// A group is named by its place from the front of the race, as a commentator counts: a group nobody rides in is not
// counted, a group already home is. The second group over the finish line is not "the leading group", nor is the
// group behind an emptied one "the third".
TEST_F(MensajeriaTest, LugarDeUnGrupoConLosLlegadosYSinLosVacios) {
    arrancar("GROUND_TERMS:\n@GROUP\nthe %PLACE% %SIZE%;\n" + kGroundMensajeria.substr(kGroundMensajeria.find("@SIZE")) +
             "@TERRAIN_GROUP_PLAIN\n%GROUP% rides;\n@GROUP_ARRIVING_FINISH_FIRST\n%GROUP% wins;\n"
             "@GROUP_ARRIVING_FINISH_AFTER\n%GROUP% comes home;\n");
    CGroupManager& gm = estado().getGroupManager();
    CGrupo* bunch = gm.getGrupo(0);
    // The finish is at point 1900 of the last segment: rider 0 alone 25 m before it, a group nobody rides in, and
    // rider 1 alone 250 m before it.
    auto solo = [&](int punto, int numero) {
        CGrupo* g = gm.crearGrupo(3, punto, 40.0f, 40);
        CCiclista* c = estado().getCiclista(numero);
        EXPECT_TRUE(c->grupo->quitarCiclista(c) && g->agregarCiclista(c, 5, 6, estado().getTick()));
        return g;
    };
    solo(1850, 0);
    gm.crearGrupo(3, 1650, 40.0f, 40);
    CGrupo* segundo = solo(1400, 1);
    std::vector<std::string> textos;
    mensajeria().setOyente([&](const CMensaje& m) { textos.push_back(m.texto); });
    EXPECT_TRUE(mensajeria().publicar(TERRAIN_GROUP_PLAIN, segundo));
    EXPECT_TRUE(mensajeria().publicar(TERRAIN_GROUP_PLAIN, bunch));
    for (int i = 0; i < 2000 && textos.size() < 4; ++i) motor.update(100);
    EXPECT_EQ(textos, (std::vector<std::string>{"The second lone rider rides", "The third bunch rides",
                          "The first lone rider wins", "The second lone rider comes home"}));
    EXPECT_EQ(estado().getVigilante()->numGruposLlegados(), 2);
}

TEST_F(MensajeriaTest, ComentarioPeriodicoConEspera) {
    arrancar(kGroundMensajeria + "@TERRAIN_GROUP_PLAIN\n%GROUP% is on the flat;\n@HIGH_SPEED\n%GROUP% is fast;\n"
                       "@LOW_SPEED\n%GROUP% is slow;\n");
    CMensajeria& m = mensajeria();
    pasos(10);
    auto ocupados = [&] {
        std::vector<int> r;
        for (int i = 0; i < CMensajeria::NUM_GENERADORES; ++i)
            if (m.getSiguienteGenerador(i) > estado().getTick()) r.push_back(i);
        return r;
    };
    m.comentarioPeriodico();
    const std::vector<int> primero = ocupados();
    ASSERT_EQ(primero.size(), 1u);
    EXPECT_EQ(m.getSiguienteGenerador(primero[0]), estado().getTick() + CMensajeria::ESPERA_GENERADOR);
    ASSERT_GE(m.numMensajes(), 1);
    const std::string texto = m.getMensaje(0)->texto;
    // Every 100 ticks a new round: a generator that spoke is not heard again within 3000 ticks.
    for (int ronda = 0; ronda < 5; ++ronda) {
        pasos(100);
        const int antes = m.numMensajes();
        m.comentarioPeriodico();
        const std::vector<int> ahora = ocupados();
        EXPECT_TRUE(std::find(ahora.begin(), ahora.end(), primero[0]) != ahora.end());
        EXPECT_EQ(m.getSiguienteGenerador(primero[0]), estado().getTick() - 100 * (ronda + 1) +
                                                          CMensajeria::ESPERA_GENERADOR);
        if (m.numMensajes() > antes) {
            EXPECT_NE(m.getMensaje(0)->tipo, m.getMensaje(1)->tipo);
        }
    }
}

namespace {
// The arguments a message type is posted with, in its variables' order: its first and second rider (race numbers)
// and group, the first checkpoint, a reason, a time and the first team.
std::array<TArgMensaje, 5> argumentosDelTipo(CEstadoCarrera& e, int tipo, std::array<int, 2> ciclistas,
                                             std::array<const CGrupo*, 2> grupos) {
    std::array<TArgMensaje, 5> args{};
    size_t numCiclistas = 0, numGrupos = 0;
    for (int i = 0; i < 5; ++i) {
        const char* nombre = nullptr;
        int tipoValor = 0;
        if (!variableDeMensaje(tipo, i, nombre, tipoValor)) continue;
        TArgMensaje& a = args[static_cast<size_t>(i)];
        switch (tipoValor) {
            case VM_CICLISTA: a = e.getCiclista(ciclistas[std::min<size_t>(numCiclistas++, 1)]); break;
            case VM_GRUPO: a = grupos[std::min<size_t>(numGrupos++, 1)]; break;
            case VM_META: a = TArgMensaje::meta(0); break;
            case VM_MOTIVO: a = TArgMensaje::motivo(i % 2); break;
            case VM_TIEMPO: a = TArgMensaje::tiempo(600 + 125 * i); break;
            case VM_EQUIPO: a = e.getEquipo(0); break;
            default: break;
        }
    }
    return args;
}
}  // namespace

TEST_F(MensajeriaTest, CadaTipoConElFicheroPorDefecto) {
    arrancar(ficheroPorDefecto(), {{"mensajes_todos", "1"}});
    ASSERT_EQ(mensajeria().getFichero().getError(), FM_NINGUNO);
    for (int i = 0; i < 200 && estado().getVigilante()->getPasos(0).empty(); ++i) motor.update(100);
    // A commentary of its own so that the two silenced types can be heard too.
    CMensajeria m(carpeta.ruta(), "scripts/mensajes.txt", 0, true);
    // Two riders and two groups a gap apart, as the gap lines are told of: the first two riders each alone ahead of
    // the bunch, and a second group variable the leading one.
    const std::vector<CGrupo*> grupos = colocarGrupos(estado(), 50, {{{0}, 30}, {{1}, -1}});
    ASSERT_EQ(grupos.size(), 3u);
    const CGrupo* g = grupos[0];
    for (int tipo = 1; tipo < NUM_TIPOS_MENSAJE; ++tipo) {
        EXPECT_GE(m.getFichero().numFrases(tipo), tipo == MAIN_GROUP_HIGH_SPEED ? 1 : 2) << nombreTipoMensaje(tipo);
        const std::array<TArgMensaje, 5> args = argumentosDelTipo(estado(), tipo, {0, 1}, {g, grupos[2]});
        // Several posts: phrases are drawn in turn, and every one of them must read well.
        for (int vez = 0; vez < 6; ++vez) {
            EXPECT_TRUE(m.publicar(static_cast<TipoMensaje>(tipo), args[0], args[1], args[2], args[3], args[4]))
                << nombreTipoMensaje(tipo);
            esperarLegible(m.getMensaje(0)->texto);
        }
    }
}

namespace {
// Each sentence of a message opens with a capital (or a number), the first one and every one after ".", "!" or "?".
void esperarFrasesConMayuscula(const std::string& texto) {
    for (size_t i = 0; i < texto.size(); ++i) {
        const bool inicio =
            i == 0 || (i >= 2 && texto[i - 1] == ' ' && std::string(".!?").find(texto[i - 2]) != std::string::npos);
        if (!inicio) continue;
        const unsigned char c = static_cast<unsigned char>(texto[i]);
        EXPECT_TRUE(std::isupper(c) || std::isdigit(c)) << "at " << i << ": " << texto;
    }
}
}  // namespace

// Every type of the default file, told of a lone rider, of a group, and of a group with nobody left in it (as a
// race event may hand over the group a rider has just left): every sentence opens with a capital, a lone rider is
// his name and never "lone rider", and no phrase puts him where only several riders fit ("nobody in Corredor").
TEST_F(MensajeriaTest, CadaTipoDeUnCorredorSoloODeUnGrupoSeLeeBien) {
    arrancar(ficheroPorDefecto(), {{"mensajes_todos", "1"}});
    for (int i = 0; i < 200 && estado().getVigilante()->getPasos(0).empty(); ++i) motor.update(100);
    CMensajeria m(carpeta.ruta(), "scripts/mensajes.txt", 0, true);
    // From the rear: the bunch, rider 0 alone, the pair of riders 1 and 2, rider 3 alone, whose group is emptied.
    const std::vector<CGrupo*> g = colocarGrupos(estado(), 50, {{{0}, 30}, {{1, 2}, 40}, {{3}, 60}});
    ASSERT_EQ(g.size(), 4u);
    CGrupo *bunch = g[0], *solo = g[1], *pareja = g[2], *vacio = g[3];
    const std::string nombreSolo = estado().getCiclista(0)->nombre;
    const std::string nombreVacio = estado().getCiclista(3)->nombre;
    CCiclista* fuera = vacio->miembros.front();
    vacio->miembros.clear();
    // A lone rider where a name does not read: inside a group, at its front, head or back, splitting it.
    const std::vector<std::string> soloDeVarios = {" in ",      " front of ", " head of ",
                                                   " back of ", " split ",    " splits "};
    const struct {
        const char* caso;
        const CGrupo* grupo1;  // GROUP or GROUP1
        const CGrupo* grupo2;  // GROUP2
        int ciclista1;         // CYCLIST or CYCLIST1: the rider of the first group, as the state lines tell him
    } casos[] = {
        {"a lone rider, then a bunch", solo, bunch, 0},
        {"a bunch, then a lone rider", bunch, solo, 4},
        {"a pair, then a lone rider", pareja, solo, 1},
        {"a lone rider, then a pair", solo, pareja, 0},
        {"an empty group, then a bunch", vacio, bunch, 5},
        {"a bunch, then an empty group", bunch, vacio, 5},
    };
    for (const auto& c : casos) {
        for (int tipo = 1; tipo < NUM_TIPOS_MENSAJE; ++tipo) {
            const std::array<TArgMensaje, 5> args =
                argumentosDelTipo(estado(), tipo, {c.ciclista1, 6}, {c.grupo1, c.grupo2});
            for (int vez = 0; vez < 12; ++vez) {
                if (!m.publicar(static_cast<TipoMensaje>(tipo), args[0], args[1], args[2], args[3], args[4])) continue;
                const std::string texto = m.getMensaje(0)->texto;
                SCOPED_TRACE(std::string(c.caso) + ", " + nombreTipoMensaje(tipo));
                esperarLegible(texto);
                esperarFrasesConMayuscula(texto);
                EXPECT_EQ(texto.find("lone rider"), std::string::npos) << texto;
                EXPECT_EQ(texto.find(nombreVacio), std::string::npos) << texto;
                for (const std::string& antes : soloDeVarios)
                    EXPECT_EQ(texto.find(antes + nombreSolo), std::string::npos) << texto;
            }
        }
    }
    vacio->miembros.push_back(fuera);
}

namespace {
// The texts a message type gave in many posts of the same arguments, a number written "<km>" (the distance to the
// finish) so that a case can name it.
std::set<std::string> textosDe(CMensajeria& m, TipoMensaje tipo, TArgMensaje a, TArgMensaje b) {
    std::set<std::string> t;
    for (int vez = 0; vez < 60; ++vez) {
        if (!m.publicar(tipo, a, b)) {
            t.insert("<none>");
            continue;
        }
        std::string texto = m.getMensaje(0)->texto;
        const size_t km = texto.find(" km ");
        if (km != std::string::npos) {
            size_t i = km;
            while (i > 0 && std::isdigit(static_cast<unsigned char>(texto[i - 1]))) --i;
            texto.replace(i, km - i, "<km>");
        }
        t.insert(texto);
    }
    return t;
}
}  // namespace

// The default gap lines tell each of two on his own side. Four groups, from the rear: the bunch (the fourth group),
// 12.5 s behind Azul 0 alone, who is 5:41 behind the second pair (Azul 1, Rojo 1), 9 s behind Azul 3 alone at the
// front. A rider 5:41 behind a pair was told "has 00:05:41 on the leading pair".
TEST_F(MensajeriaTest, HuecosDelLadoDeCadaUnoConElFicheroPorDefecto) {
    arrancar(ficheroPorDefecto());
    const std::vector<CGrupo*> g = colocarGrupos(estado(), 125, {{{0}, 3410}, {{1, 9}, 90}, {{3}, -1}});
    ASSERT_EQ(g.size(), 4u);
    const CGrupo *bunch = g[0], *pareja = g[2];
    const CCiclista *azul0 = estado().getCiclista(0), *azul3 = estado().getCiclista(3);
    const struct {
        TipoMensaje tipo;
        TArgMensaje a, b;
        std::set<std::string> textos;  // every phrase that can be built, each drawn in turn
    } casos[] = {
        {TIME_DIFFERENCES_CYCLIST_GROUP, azul0, pareja,
         {"Azul 0 is 5:41 behind the second pair.", "The second pair has 5:41 on Azul 0.",
          "Azul 0 is chasing the second pair, 5:41 down."}},
        {TIME_DIFFERENCES_CYCLIST_GROUP, azul0, bunch,
         {"Azul 0 has 12 seconds on the fourth group.", "The gap from Azul 0 back to the fourth group is 12 seconds.",
          "Azul 0 still has 12 seconds in hand, <km> km from the line."}},
        {TIME_DIFFERENCES_CYCLIST_CYCLIST, azul3, azul0,
         {"Azul 3 leads Azul 0 by 5:50.", "The gap between Azul 3 and Azul 0 is 5:50."}},
        {TIME_DIFFERENCES_CYCLIST_CYCLIST, azul0, azul3,
         {"Azul 3 leads Azul 0 by 5:50.", "The gap between Azul 0 and Azul 3 is 5:50."}},
        {TIME_DIFFERENCES_GROUP_GROUP, pareja, bunch,
         {"The second pair is 5:53 ahead of the fourth group.",
          "The gap from the second pair back to the fourth group is 5:53.",
          "The fourth group trails the second pair by 5:53."}},
        {TIME_DIFFERENCES_GROUP_GROUP, bunch, pareja,
         {"The second pair is 5:53 ahead of the fourth group.",
          "The gap from the second pair back to the fourth group is 5:53.",
          "The fourth group trails the second pair by 5:53."}},
        {BREAKAWAY_ARRIVING_FINISH, pareja, bunch,
         {"The second pair nears the finish with the fourth group chasing, 5:53 back.",
          "Only <km> km to go: can the second pair hold off the fourth group?",
          "The second pair still holds off the fourth group as the line draws closer."}},
    };
    for (const auto& c : casos)
        EXPECT_EQ(textosDe(mensajeria(), c.tipo, c.a, c.b), c.textos)
            << nombreTipoMensaje(c.tipo) << " " << c.a.valor << " " << c.b.valor;
}

// The periodic commentary's lone rider behind the front group, as the player heard him: his gap is a deficit.
TEST_F(MensajeriaTest, ComentarioPeriodicoDeUnCiclistaTrasElGrupoDeCabeza) {
    // Only the gap lines of a lone rider and a group, as the default file writes them.
    const std::string fichero = ficheroPorDefecto();
    const size_t desde = fichero.find("@TIME_DIFFERENCES_CYCLIST_GROUP");
    ASSERT_NE(desde, std::string::npos);
    arrancar(kGroundMensajeria + fichero.substr(desde, fichero.find('@', desde + 1) - desde));
    ASSERT_EQ(colocarGrupos(estado(), 125, {{{0}, 3410}, {{1, 9}, -1}}).size(), 3u);
    CMensajeria& m = mensajeria();
    m.comentarioPeriodico();
    ASSERT_EQ(m.numMensajes(), 1);
    const std::set<std::string> esperados = {"Azul 0 is 5:41 behind the group in first position.",
                                             "The group in first position has 5:41 on Azul 0.",
                                             "Azul 0 is chasing the group in first position, 5:41 down."};
    EXPECT_TRUE(esperados.count(m.getMensaje(0)->texto)) << m.getMensaje(0)->texto;
}

TEST_F(MensajeriaTest, PublicarNoPideMemoriaTrasLaPrimeraVuelta) {
    EXIGIR_VIGILANCIA_ASIGNACIONES();
    recorrido = CRecorridoPrueba({2000, 2000, 2000, 2000}, {{SALIDA, 100}, {PUERTO_DE_PRIMERA, 5000}, {LLEGADA, 7900}});
    arrancar(ficheroPorDefecto(), {{"mensajes_todos", "1"}});
    for (int i = 0; i < 200 && estado().getVigilante()->getPasos(0).empty(); ++i) motor.update(100);
    CMensajeria& m = mensajeria();
    // Every type with its variables bound, lone riders and groups alike, so that every phrase can be drawn.
    CGroupManager& gm = estado().getGroupManager();
    CGrupo* solo = gm.crearGrupo(3, 0, 36.0f, 10);
    solo->miembros.push_back(estado().getCiclista(3));
    struct Post {
        TipoMensaje tipo;
        std::array<TArgMensaje, 5> args;
    };
    std::vector<Post> posts;
    for (const CGrupo* g : {gm.getGrupo(0), gm.getGrupo(1)})
        for (int tipo = 1; tipo < NUM_TIPOS_MENSAJE; ++tipo) {
            std::array<TArgMensaje, 5> args{};
            for (int i = 0; i < 5; ++i) {
                const char* nombre = nullptr;
                int tipoValor = 0;
                if (!variableDeMensaje(tipo, i, nombre, tipoValor)) continue;
                TArgMensaje& a = args[static_cast<size_t>(i)];
                switch (tipoValor) {
                    case VM_CICLISTA: a = estado().getCiclista(i); break;
                    case VM_GRUPO: a = g; break;
                    case VM_META: a = TArgMensaje::meta(i % 2); break;
                    case VM_MOTIVO: a = TArgMensaje::motivo(i % 2); break;
                    case VM_TIEMPO: a = TArgMensaje::tiempo(600 + 125 * i); break;
                    case VM_EQUIPO: a = estado().getEquipo(0); break;
                    default: break;
                }
            }
            posts.push_back({static_cast<TipoMensaje>(tipo), args});
        }
    auto ronda = [&] {
        int hechos = 0;
        for (int vez = 0; vez < 4; ++vez)
            for (const Post& p : posts)
                hechos += m.publicar(p.tipo, p.args[0], p.args[1], p.args[2], p.args[3], p.args[4]);
        return hechos;
    };
    const int primera = ronda();
    asignaciones_prueba::vigilar();
    const int segunda = ronda();
    asignaciones_prueba::terminar();
    EXPECT_EQ(asignaciones_prueba::pedidos, 0);
    EXPECT_EQ(segunda, primera);
    EXPECT_GT(segunda, 400);
    solo->miembros.clear();
}

TEST_F(MensajeriaTest, CarreraEnteraConComentarioLegible) {
    recorrido = CRecorridoPrueba({2000, 2000, 2000, 2000, 2000},
                                 {{SALIDA, 100},
                                  {KILOMETROS_10, 1500},
                                  {AVITUALLAMIENTO, 3000},
                                  {SPRINT_ESPECIAL, 4500},
                                  {PUERTO_DE_PRIMERA, 6500},
                                  {KILOMETRO_1, 8000},
                                  {LLEGADA, 9900}});
    recorrido.segmentos[3].pendiente = 4.0f;
    contexto = contextoDosEquipos(8);
    arrancar(ficheroPorDefecto(), {{"mensajes_todos", "1"}});
    CMensajeria& m = mensajeria();
    std::set<std::pair<int, std::string>> textos;
    std::set<int> tipos;
    for (int paso = 0; paso < 20000 && !estado().haTerminado(); ++paso) {
        motor.update(100);
        if (paso % 400 == 0) m.comentarioPeriodico();
        if (!m.hayNuevos()) continue;
        for (int i = 0; i < m.numMensajes(); ++i) {
            textos.insert({m.getMensaje(i)->tiempo, m.getMensaje(i)->texto});
            tipos.insert(m.getMensaje(i)->tipo);
        }
    }
    EXPECT_TRUE(estado().haTerminado());
    for (const auto& [tiempo, texto] : textos) esperarLegible(texto);
    for (int tipo : {KILOMETER_CHECKPOINT_PASS, FOOD_CHECKPOINT, POINTS_CHECKPOINT_FIRST, MOUNTAIN_CHECKPOINT_FIRST,
                     GROUP_ARRIVING_FINISH_FIRST, TERRAIN_GROUP_PLAIN})
        EXPECT_TRUE(tipos.count(tipo)) << nombreTipoMensaje(tipo);
    std::string todo;
    for (const auto& [tiempo, texto] : textos) todo += std::to_string(tiempo / 1000) + " s: " + texto + "\n";
    RecordProperty("comentario", todo);
}

namespace {
// A course of every kind of checkpoint, one after the other, a short way from the start.
CRecorridoPrueba recorridoDeMetas() {
    return CRecorridoPrueba({2000, 2000, 2000, 2000}, {{SALIDA, 100},
                                                       {KILOMETROS_5, 200},
                                                       {AVITUALLAMIENTO, 250},
                                                       {SPRINT_ESPECIAL, 300},
                                                       {PUERTO_DE_SEGUNDA, 350},
                                                       {PUNTO_DE_CRONOMETRAJE, 400},
                                                       {LLEGADA, 450}});
}

constexpr int SIN_MENSAJE = -1;  // nothing posted
// By checkpoint of that course: the type told to the group holding the first passage there, and to any other
// group, in a road stage and in a time trial.
struct TMensajesMeta {
    int meta;
    int primero;
    int despues;
    int primeroCrono;
    int despuesCrono;
};
constexpr TMensajesMeta kMensajesMeta[] = {
    {0, SIN_MENSAJE, SIN_MENSAJE, SIN_MENSAJE, SIN_MENSAJE},
    {1, KILOMETER_CHECKPOINT_PASS, KILOMETER_CHECKPOINT_PASS, KILOMETER_CHECKPOINT_PASS, KILOMETER_CHECKPOINT_PASS},
    {2, FOOD_CHECKPOINT, FOOD_CHECKPOINT, FOOD_CHECKPOINT, FOOD_CHECKPOINT},
    {3, POINTS_CHECKPOINT_FIRST, POINTS_CHECKPOINT_AFTER, POINTS_CHECKPOINT_FIRST, POINTS_CHECKPOINT_AFTER},
    {4, MOUNTAIN_CHECKPOINT_FIRST, MOUNTAIN_CHECKPOINT_AFTER, MOUNTAIN_CHECKPOINT_FIRST, MOUNTAIN_CHECKPOINT_AFTER},
    {5, SIN_MENSAJE, SIN_MENSAJE, COUNTER_CLOCK_CHECKPOINT_BEST_TIME, COUNTER_CLOCK_CHECKPOINT},
    {6, GROUP_ARRIVING_FINISH_FIRST, GROUP_ARRIVING_FINISH_AFTER, COUNTER_CLOCK_END_BEST_TIME, COUNTER_CLOCK_END},
};

int decimas(const TPaso& p) { return static_cast<int>(p.tiempo + 0.5); }

// The rider's passage at the checkpoint in tenths, -1 when he has not passed it.
int tiempoEn(const CVigilanteEtapa& v, int meta, const CCiclista* c) {
    for (const TPaso& p : v.getPasos(meta))
        if (p.ciclista == c->numero) return decimas(p);
    return -1;
}

// What the commentary told of one passage: its type, the time it gives (own time, or gap for the points and
// mountain lines) and the best time it compares with; the rider whose time it is must be the subject's.
void esperarPaso(CEstadoCarrera& e, const CMensaje& msg, int esperado, int meta, const CCiclista* sujeto) {
    const CVigilanteEtapa& v = *e.getVigilante();
    const CCiclista* mejor = e.getCiclista(v.getPasos(meta).front().ciclista);
    ASSERT_EQ(msg.tipo, esperado);
    esperarLegible(msg.texto);
    const bool hueco = esperado == POINTS_CHECKPOINT_AFTER || esperado == MOUNTAIN_CHECKPOINT_AFTER;
    if (const TValorMensaje* t = msg.variables.buscar("TIME")) {
        EXPECT_EQ(t->valor, hueco ? tiempoEn(v, meta, sujeto) - tiempoEn(v, meta, mejor) : tiempoEn(v, meta, sujeto))
            << msg.texto;
    }
    if (const TValorMensaje* t = msg.variables.buscar("BEST_TIME")) {
        EXPECT_EQ(t->valor, tiempoEn(v, meta, mejor)) << msg.texto;
    }
    for (const char* nombre : {"CYCLIST", "CYCLIST1"})
        if (const TValorMensaje* c = msg.variables.buscar(nombre)) {
            EXPECT_EQ(c->valor, sujeto->numero) << msg.texto;
        }
    // The first over the finish is named, whatever his group's words.
    if (esperado == GROUP_ARRIVING_FINISH_FIRST) {
        EXPECT_NE(msg.texto.find(mejor->nombre), std::string::npos) << msg.texto;
    }
}
}  // namespace

// The group that holds a checkpoint's first passage is first over it; any other group is told its own time and its
// gap to that first. The event's flag (the first crossing to close there, or one that changed the first passage)
// does not decide.
TEST_F(MensajeriaTest, PasosPorMetasSegunSuTipo) {
    recorrido = recorridoDeMetas();
    arrancar(ficheroPorDefecto(), {{"mensajes_todos", "1"}});
    const CVigilanteEtapa& v = *estado().getVigilante();
    // A rider of the bunch timed at every checkpoint and first at none; then he rides in a group of his own.
    auto segundo = [&]() -> CCiclista* {
        for (int n = 0; n < estado().numCiclistas(); ++n) {
            CCiclista* c = estado().getCiclista(n);
            bool valido = c->grupo != nullptr;
            for (const TMensajesMeta& k : kMensajesMeta)
                valido = valido && tiempoEn(v, k.meta, c) >= 0 && v.getPasos(k.meta).front().ciclista != n;
            if (valido) return c;
        }
        return nullptr;
    };
    for (int i = 0; i < 3000 && !segundo(); ++i) motor.update(100);
    CCiclista* otro = segundo();
    ASSERT_NE(otro, nullptr);
    CGrupo* suyo = estado().getGroupManager().crearGrupo(1, 10, 40.0f, 40);
    otro->grupo->quitarCiclista(otro);
    ASSERT_TRUE(suyo->agregarCiclista(otro, 6, 5, estado().getTick()));

    CMensajeria& m = mensajeria();
    for (const TMensajesMeta& c : kMensajesMeta) {
        SCOPED_TRACE(c.meta);
        const CCiclista* mejor = estado().getCiclista(v.getPasos(c.meta).front().ciclista);
        ASSERT_NE(mejor->grupo, nullptr);
        for (bool esPrimero : {true, false}) {
            // The flag says the opposite.
            const size_t antes = m.publicados.size();
            busEventosIA().publicar(std::make_shared<CEventoLlegada>(esPrimero ? mejor->grupo : suyo, c.meta, !esPrimero));
            const int esperado = esPrimero ? c.primero : c.despues;
            if (esperado == SIN_MENSAJE) {
                EXPECT_EQ(m.publicados.size(), antes);
                continue;
            }
            ASSERT_EQ(m.publicados.size(), antes + 1) << esPrimero;
            esperarPaso(estado(), *m.getMensaje(0), esperado, c.meta, esPrimero ? mejor : otro);
        }
    }
    // A group nobody of which was timed there has nothing to tell.
    CGrupo* vacio = estado().getGroupManager().crearGrupo(2, 5, 40.0f, 10);
    const size_t antes = m.publicados.size();
    busEventosIA().publicar(std::make_shared<CEventoLlegada>(vacio, 6, true));
    EXPECT_EQ(m.publicados.size(), antes);
}

// The default phrases against the race they tell: a lone rider first over a line is not named twice ("X wins the
// sprint at the head of X"), the first over the finish is named even at the head of a bunch, the sprinters' teams
// take charge only before a flat finish, and a rider or a pair catching a group is not "all together again".
TEST_F(MensajeriaTest, FrasesPorDefectoQueNoContradicenLaCarrera) {
    recorrido = recorridoDeMetas();
    arrancar(ficheroPorDefecto(), {{"mensajes_todos", "1"}});
    const CVigilanteEtapa& v = *estado().getVigilante();
    for (int i = 0; i < 3000 && v.getPasos(6).empty(); ++i) motor.update(100);
    ASSERT_FALSE(v.getPasos(6).empty());
    CGroupManager& gm = estado().getGroupManager();
    CGrupo* bunch = estado().getCiclista(v.getPasos(6).front().ciclista)->grupo;
    ASSERT_GT(bunch->numMiembros(), 2);
    CMensajeria& m = mensajeria();
    // Every phrase of the type that can be built here (a climb's name needs the stage's sections), drawn in turn.
    auto textos = [&](TipoMensaje tipo, TArgMensaje a, TArgMensaje b, TArgMensaje c = {}) {
        std::set<std::string> t;
        for (int vez = 0; vez < 60; ++vez) {
            EXPECT_TRUE(m.publicar(tipo, a, b, c)) << nombreTipoMensaje(tipo);
            t.insert(m.getMensaje(0)->texto);
        }
        EXPECT_EQ(static_cast<int>(t.size()), m.getFichero().numFrases(tipo) - (tipo == MOUNTAIN_CHECKPOINT_FIRST))
            << nombreTipoMensaje(tipo);
        return t;
    };
    auto veces = [](const std::string& texto, const std::string& nombre) {
        int n = 0;
        for (size_t i = texto.find(nombre); i != std::string::npos; i = texto.find(nombre, i + 1)) ++n;
        return n;
    };

    for (const std::string& t : textos(GROUP_ARRIVING_FINISH_FIRST, bunch, TArgMensaje::meta(6), TArgMensaje::tiempo(9)))
        EXPECT_EQ(veces(t, estado().getCiclista(v.getPasos(6).front().ciclista)->nombre), 1) << t;
    for (int meta : {3, 4}) {
        // Alone at the front, out of the bunch.
        CCiclista* primero = estado().getCiclista(v.getPasos(meta).front().ciclista);
        CGrupo* solo = gm.crearGrupo(1, 10, 40.0f, 10);
        primero->grupo->quitarCiclista(primero);
        ASSERT_TRUE(solo->agregarCiclista(primero, 6, 5, estado().getTick()));
        for (const std::string& t :
             textos(meta == 3 ? POINTS_CHECKPOINT_FIRST : MOUNTAIN_CHECKPOINT_FIRST, solo, TArgMensaje::meta(meta)))
            EXPECT_EQ(veces(t, primero->nombre), 1) << t;
        for (TipoMensaje tipo : {GROUP_GETS_TO_GROUP, GROUP_CONNECT_GROUP})
            for (const std::string& t : textos(tipo, solo, bunch))
                EXPECT_EQ(t.find("together"), std::string::npos) << t;
    }
    for (int meta : {3, 4})
        for (TipoMensaje tipo : {SPRINT_START, SPRINT_BEGIN_SPRINT})
            for (const std::string& t : textos(tipo, bunch, TArgMensaje::meta(meta)))
                EXPECT_EQ(t.find("sprinters"), std::string::npos) << t;
}

// The default phrases speak as a commentator does: a group is told by its place on the road ("the leading
// bunch", "the second group"), never "in first position", and a phrase does not say the checkpoint's own word
// again ("the sprint for the intermediate sprint").
TEST_F(MensajeriaTest, FrasesPorDefectoComoLasDiriaUnComentarista) {
    recorrido = recorridoDeMetas();
    arrancar(ficheroPorDefecto(), {{"mensajes_todos", "1"}});
    const CVigilanteEtapa& v = *estado().getVigilante();
    for (int i = 0; i < 3000 && v.getPasos(6).empty(); ++i) motor.update(100);
    ASSERT_FALSE(v.getPasos(6).empty());
    CGrupo* bunch = estado().getCiclista(v.getPasos(6).front().ciclista)->grupo;
    ASSERT_GT(bunch->numMiembros(), 2);
    CMensajeria& m = mensajeria();
    auto veces = [](const std::string& texto, const std::string& palabra) {
        int n = 0;
        for (size_t i = texto.find(palabra); i != std::string::npos; i = texto.find(palabra, i + 1)) ++n;
        return n;
    };
    const struct {
        TipoMensaje tipo;
        int meta;  // -1: no checkpoint
        const char* palabra;
        int maximo;  // times the word may be said
    } casos[] = {
        {SPRINT_BEGIN_SPRINT, 3, "sprint", 1},
        {SPRINT_START, 3, "sprint", 1},
        {POINTS_CHECKPOINT_FIRST, 3, "sprint", 1},
        {MOUNTAIN_CHECKPOINT_FIRST, 4, "climb", 1},
        {KILOMETER_CHECKPOINT_PASS, 1, "banner", 1},
        {KILOMETER_CHECKPOINT_PASS, 1, "position", 0},
        {TERRAIN_GROUP_PLAIN, -1, "position", 0},
        {TERRAIN_GROUP_PLAIN, -1, "flat roads", 0},
        {HIGH_SPEED, -1, "position", 0},
    };
    for (const auto& c : casos) {
        for (int vez = 0; vez < 30; ++vez) {
            const bool hecho = c.meta < 0 ? m.publicar(c.tipo, bunch) : m.publicar(c.tipo, bunch, TArgMensaje::meta(c.meta));
            if (!hecho) continue;  // a phrase that needs the stage's sections
            const std::string& t = m.getMensaje(0)->texto;
            EXPECT_LE(veces(t, c.palabra), c.maximo) << nombreTipoMensaje(c.tipo) << ": " << t;
        }
    }
}

namespace {
// Hears each passage after the commentary, checks what it told, and tells it the same passage again with the
// event's flag turned over: the answer must not change.
class CEscuchaPasos : public CEscuchaEventosIA {
public:
    CEscuchaPasos(CEstadoCarrera& e) : estado(e) { busEventosIA().suscribirTipo(this, LLEGADA_GRUPO); }
    ~CEscuchaPasos() override { busEventosIA().desuscribir(this); }
    void procesarEvento(const PEventoIA& evento) override {
        if (repitiendo) return;
        const auto& ev = static_cast<const CEventoLlegada&>(*evento);
        const CVigilanteEtapa& v = *estado.getVigilante();
        const TMensajesMeta* caso = nullptr;
        for (const TMensajesMeta& c : kMensajesMeta)
            if (c.meta == ev.meta) caso = &c;
        ASSERT_NE(caso, nullptr);
        // The group's first passage is its time; the checkpoint's first the best.
        const std::vector<TPaso>& pasos = v.getPasos(ev.meta);
        const CCiclista* sujeto = nullptr;
        for (const TPaso& p : pasos)
            if (const CCiclista* c = estado.getCiclista(p.ciclista); !sujeto && c->grupo == ev.grupo) sujeto = c;
        ASSERT_NE(sujeto, nullptr);
        const bool esPrimero = sujeto->numero == pasos.front().ciclista;
        const int esperado = esPrimero ? caso->primeroCrono : caso->despuesCrono;
        CMensajeria& m = *estado.getMensajeria();
        for (bool marca : {ev.marca, !ev.marca}) {
            if (marca != ev.marca) {
                repitiendo = true;
                busEventosIA().publicar(std::make_shared<CEventoLlegada>(ev.grupo, ev.meta, marca));
                repitiendo = false;
            }
            if (esperado == SIN_MENSAJE) continue;
            ASSERT_EQ(m.publicados.back().tipo, esperado);
            esperarPaso(estado, *m.getMensaje(0), esperado, ev.meta, sujeto);
        }
        vistos.insert({ev.meta, esPrimero});
        // Best times come in order, each better than the one before it.
        if (esPrimero) {
            auto [it, nuevo] = mejores.emplace(ev.meta, tiempoEn(v, ev.meta, sujeto));
            EXPECT_TRUE(nuevo || tiempoEn(v, ev.meta, sujeto) <= it->second) << ev.meta;
            it->second = tiempoEn(v, ev.meta, sujeto);
        }
        ++pasosOidos;
    }
    CEstadoCarrera& estado;
    bool repitiendo = false;
    int pasosOidos = 0;
    std::set<std::pair<int, bool>> vistos;  // (checkpoint, first)
    std::map<int, int> mejores;             // the last best time announced, by checkpoint
};
}  // namespace

// A time trial of sixteen starters told as it runs: the rider holding a checkpoint's best time sets a new best, in
// order; any other is told his own time and his real gap to that best, never "00:00:00 down".
TEST_F(MensajeriaTest, ContrarrelojMejoresTiemposEnOrdenYHuecosReales) {
    recorrido = recorridoDeMetas();
    contexto = contextoDosEquipos(8, 2);
    // Starters 5 s apart; fatigue draws make their times differ.
    arrancar(ficheroPorDefecto(), {{"mensajes_todos", "1"}, {"ve_int_aviso_crono", "10"}, {"ve_int_salida_crono", "50"}});
    CEscuchaPasos escucha(estado());
    for (int i = 0; i < 20000 && !estado().haTerminado(); ++i) motor.update(100);
    EXPECT_TRUE(estado().haTerminado());
    EXPECT_EQ(escucha.pasosOidos, 16 * 7);
    for (const TMensajesMeta& c : kMensajesMeta)
        for (bool esPrimero : {true, false})
            EXPECT_TRUE(escucha.vistos.count({c.meta, esPrimero})) << c.meta << " " << esPrimero;
}
