#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include <gtest/gtest.h>

#include "ejecucion_herramienta.h"

#include "carpeta_temporal.h"
#include "race_ai/road/group_manager.h"
#include "race_ai/road/grupo.h"
#include "race_ai/spine/estado_carrera.h"
#include "race_ai/spine/motor_ia.h"
#include "race_ai/spine/tipos_carrera.h"
#include "tools/runner/campo_etapa.h"
#include "tools/runner/corredor_etapa.h"
#include "tools/runner/etapa_generada.h"
#include "tools/runner/invariantes.h"
#include "tools/runner/principal_etapa.h"

namespace {
TEjecucion ejecutar(const std::vector<std::string>& args)
{
    return ejecutarHerramienta(ejecutarEtapa, args);
}

TOpcionesEtapa opciones(int semilla)
{
    TOpcionesEtapa o;
    o.semilla = semilla;
    o.carpeta = RODALIA_INSTALL_DIR;
    o.ajustes = "scripts/ia+.ini";
    o.maxPasos = 20000;
    o.invariantes = true;
    return o;
}

// Every rider arrived or abandoned, each classification's times never decrease by place, no invariant broken.
void comprobarEtapaCompleta(const TInformeEtapa& r)
{
    ASSERT_TRUE(r.iniciada);
    EXPECT_EQ(r.violacion, "");
    EXPECT_TRUE(r.terminada);
    EXPECT_EQ(r.llegados + r.abandonos, r.campo);
    ASSERT_FALSE(r.metas.empty());
    EXPECT_EQ(r.metas.back().tipo, EV_MFIN);
    EXPECT_EQ(static_cast<int>(r.metas.back().llegadas.size()), r.llegados);
    for (const TMetaInforme& m : r.metas)
        for (size_t p = 1; p < m.llegadas.size(); ++p) {
            EXPECT_EQ(m.llegadas[p].puesto, static_cast<int>(p));
            EXPECT_LE(m.llegadas[p - 1].tiempo, m.llegadas[p].tiempo) << "checkpoint " << m.indice << " place " << p;
            EXPECT_GE(m.llegadas[p].diferencia, 0);
        }
    // The commentary as it was posted: oldest first, none taken twice.
    for (size_t i = 1; i < r.mensajes.size(); ++i) {
        const TMensajeInforme &antes = r.mensajes[i - 1], &ahora = r.mensajes[i];
        EXPECT_LE(antes.tiempo, ahora.tiempo) << i;
        EXPECT_FALSE(antes.tiempo == ahora.tiempo && antes.tipo == ahora.tipo && antes.texto == ahora.texto)
            << i << ": " << ahora.texto;
    }
}
} // namespace

TEST(RunnerEtapa, MismaSemillaMismaSalidaOtraSemillaOtraCarrera)
{
    const std::vector<std::string> base = {"--km", "2", "--teams", "4", "--riders", "5", "--profile", "hilly"};
    auto con = [&](std::vector<std::string> extra) {
        std::vector<std::string> a = base;
        a.insert(a.end(), extra.begin(), extra.end());
        return ejecutar(a);
    };
    for (auto [formato, terminada] : {std::pair{"text", " FINISHED\n"}, {"json", "\"finished\":true"}}) {
        const TEjecucion a = con({"--seed", "7", "--format", formato});
        ASSERT_EQ(a.codigo, SALIDA_BIEN) << a.errores;
        EXPECT_NE(a.salida.find(terminada), std::string::npos);
        EXPECT_EQ(a.salida, con({"--seed", "7", "--format", formato}).salida);
        EXPECT_NE(a.salida, con({"--seed", "8", "--format", formato}).salida);
    }
    // The step cost and the count of groups without riders only on request.
    const std::string sinPedir = con({"--seed", "7"}).salida;
    EXPECT_EQ(sinPedir.find("MEAN STEP COST"), std::string::npos);
    EXPECT_EQ(sinPedir.find("EMPTY GROUPS"), std::string::npos);
    const std::string pedidos = con({"--seed", "7", "--timing", "--empty-groups"}).salida;
    EXPECT_NE(pedidos.find("\nMEAN STEP COST"), std::string::npos);
    EXPECT_NE(pedidos.find("\nEMPTY GROUPS STEPS "), std::string::npos);
    EXPECT_NE(con({"--seed", "7", "--empty-groups", "--format", "json"}).salida.find("\"empty_groups\":{\"steps\":"),
        std::string::npos);
}

// Nobody plays a headless race: unless told, no team is the player's, so every team rides by its role rules and is
// fed. A player's team (chosen by its place in the line-up) makes another race.
TEST(RunnerEtapa, SinEquipoDelJugadorSalvoQueSeElija)
{
    const std::vector<std::string> base = {"--km", "2", "--teams", "4", "--riders", "5", "--seed", "3"};
    auto con = [&](std::vector<std::string> extra) {
        std::vector<std::string> a = base;
        a.insert(a.end(), extra.begin(), extra.end());
        const TEjecucion r = ejecutar(a);
        EXPECT_EQ(r.codigo, SALIDA_BIEN) << r.errores;
        return r.salida;
    };
    const std::string porDefecto = con({});
    EXPECT_EQ(porDefecto, con({"--player", "-1"}));
    EXPECT_NE(porDefecto, con({"--player", "0"}));
}

// A whole field of 180 riders over a short stage of each kind, with the invariants checked after every step. The
// time trial's riders start a minute apart: 30 of them keep the test short.
TEST(RunnerEtapa, CientoOchentaCorredoresPorTipoDeEtapa)
{
    for (PerfilEtapa perfil : {PerfilEtapa::LLANO, PerfilEtapa::MONTANA, PerfilEtapa::CONTRARRELOJ}) {
        SCOPED_TRACE(nombrePerfil(perfil));
        const bool crono = perfil == PerfilEtapa::CONTRARRELOJ;
        const CEtapaGenerada etapa(perfil, 3, CContextoCampo::generar(3, crono ? 3 : 20, crono ? 10 : 9), 10);
        TOpcionesEtapa o = opciones(3);
        o.maxPasos = 40000;
        const TInformeEtapa r = correrEtapa(etapa, o);
        EXPECT_EQ(r.campo, crono ? 30 : 180);
        comprobarEtapaCompleta(r);
        EXPECT_EQ(static_cast<int>(r.ciclistas.size()), r.campo);
    }
}

// A race that cannot start names what it could not open on standard error and prints no report; one that the race AI
// refuses prints the report saying so and gives the reason on standard error.
TEST(RunnerEtapa, FicheroDeAjustesAusente)
{
    const std::vector<std::string> base = {"--km", "1", "--teams", "2", "--riders", "2"};
    auto con = [&](std::vector<std::string> extra) {
        std::vector<std::string> a = base;
        a.insert(a.end(), extra.begin(), extra.end());
        return ejecutar(a);
    };
    struct TCaso {
        std::vector<std::string> args;
        std::string error;
    };
    const TCaso casos[] = {
        {{"--tuning", "scripts/no.ini"}, "cannot read the tuning file " + std::string(RODALIA_INSTALL_DIR) +
                                             "/scripts/no.ini"},
        {{"--install-dir", "/no/such/install"}, "install folder not found: /no/such/install"},
        {{"--tuning", "scripts"}, "cannot read the tuning file " + std::string(RODALIA_INSTALL_DIR) + "/scripts"},
    };
    for (const TCaso& c : casos) {
        const TEjecucion r = con(c.args);
        EXPECT_EQ(r.codigo, SALIDA_INICIO) << c.args[1];
        EXPECT_EQ(r.errores, c.error + "\n");
        EXPECT_EQ(r.salida, "");
    }

    // A race the race AI refuses to start prints its report, with the race AI's own reports, and says why on standard
    // error in English, one line a reason naming the tuning file: a key set for the run, which wins over the file's,
    // out of its range; a key the tuning file lacks.
    CarpetaTemporal sinClave;
    std::ifstream f(std::string(RODALIA_INSTALL_DIR) + "/scripts/ia+.ini", std::ios::binary);
    std::string linea, ajustes;
    while (std::getline(f, linea))
        if (linea.rfind("ve_vel_ini_normal", 0) != 0)
            ajustes += linea + "\n";
    ASSERT_NE(ajustes.find("ve_pos_salida_normal"), std::string::npos);
    sinClave.escribir("scripts/ia+.ini", ajustes);
    const struct {
        std::vector<std::string> args;
        const char* informe;
        const char* razon;
    } arranques[] = {
        {{"--set", "buffer_ia_size=0"},
            "INIT-FILE ERROR: VALOR NO VALIDO (DEBE SER MAYOR QUE 0) EN IDENTIFICADOR buffer_ia_size",
            "scripts/ia+.ini: the race AI's tuning key buffer_ia_size takes a whole number above 0, not \"0\""},
        {{"--install-dir", sinClave.ruta()}, "INIT-FILE ERROR: SOLICITADO IDENTIFICADOR INEXISTENTE ve_vel_ini_normal",
            "scripts/ia+.ini: the race AI's tuning file has no key ve_vel_ini_normal"},
    };
    for (const auto& c : arranques) {
        SCOPED_TRACE(c.args[0]);
        const TEjecucion r = con(c.args);
        EXPECT_EQ(r.codigo, SALIDA_INICIO);
        EXPECT_EQ(r.salida, "THE RACE COULD NOT START\n" + std::string(c.informe) + "\n");
        EXPECT_EQ(r.errores, "the race could not start: " + std::string(c.razon) + "\n");
    }
}

// Each bad argument stops the tool before any race with exit code 1 and one line naming the option and what it
// takes; a number out of its range says the range (a seed or a length past it would overflow the race's counters).
TEST(RunnerEtapa, ArgumentosErroneos)
{
    struct TCaso {
        std::vector<std::string> args;
        const char* error;
    };
    const TCaso casos[] = {
        {{"--km", "0"}, "--km takes a whole number from 1 to 1000, not \"0\""},
        {{"--km", "2000000"}, "--km takes a whole number from 1 to 1000, not \"2000000\""},
        {{"--seed", "0"}, "--seed takes a whole number from 1 to 1000000000, not \"0\""},
        {{"--seed", "2147483647"}, "--seed takes a whole number from 1 to 1000000000, not \"2147483647\""},
        {{"--teams", "x"}, "--teams takes a whole number from 1 to 50, not \"x\""},
        {{"--riders", "21"}, "--riders takes a whole number from 1 to 20, not \"21\""},
        {{"--player", "-2"}, "--player takes a whole number from -1 to 999, not \"-2\""},
        {{"--max-steps", "-1"}, "--max-steps takes a whole number from 0 to 100000000, not \"-1\""},
        {{"--profile", "luna"}, "--profile takes flat, hilly, mountain, time-trial or punchy, not \"luna\""},
        {{"--format", "xml"}, "--format takes text or json, not \"xml\""},
        {{"--seed"}, "--seed wants a value"},
        {{"--order", "5:1"}, "--order takes STEP:RIDER:ORDER or STEP:RIDER:ORDER:TARGET"},
        {{"--order", "x:1:2"}, "--order takes STEP:RIDER:ORDER or STEP:RIDER:ORDER:TARGET"},
        {{"--order", "-1:1:2"}, "--order takes STEP:RIDER:ORDER or STEP:RIDER:ORDER:TARGET"},
        {{"--nada"}, "unknown option \"--nada\""},
        {{"--semilla", "7"}, "unknown option \"--semilla\""},
        {{"--events", "/no/existe.txt"}, "cannot read /no/existe.txt"},
        {{"--field", "/no/existe.txt"}, "cannot read /no/existe.txt"},
        {{"--set", "=1"}, "--set takes KEY=VALUE, not \"=1\""},
        {{"--set", "log_enabled"}, "--set takes KEY=VALUE, not \"log_enabled\""},
    };
    for (const TCaso& c : casos) {
        const TEjecucion r = ejecutar(c.args);
        EXPECT_EQ(r.codigo, SALIDA_ARGUMENTOS) << c.args[0];
        EXPECT_EQ(r.errores.rfind(c.error, 0), 0u) << r.errores;
        EXPECT_EQ(r.errores.find('\n'), r.errores.size() - 1) << r.errores;
        EXPECT_TRUE(r.salida.empty()) << c.args[0];
    }
    const TEjecucion ayuda = ejecutar({"--help"});
    EXPECT_EQ(ayuda.codigo, SALIDA_BIEN);
    for (const char* opcion :
        {"--seed", "--profile", "--set", "--order", "--events", "--check-invariants", "--check-commentary"})
        EXPECT_NE(ayuda.salida.find(opcion), std::string::npos) << opcion;
}

// What the runner was given and the race would pass over by itself is refused before the race, naming the file and
// line, the key or the order: a script that does not read, a tuning key the race does not have or a value of the
// wrong kind, an order to nobody or of no kind.
TEST(RunnerEtapa, EntradaQueLaCarreraNoUsariaEsUnError)
{
    CarpetaTemporal carpeta;
    std::mt19937 azar(24);
    std::string bytes(600, '\0');
    for (char& b : bytes)
        b = static_cast<char>(azar());
    carpeta.escribir("azar.txt", bytes);
    carpeta.escribir("sintaxis.txt", "// a timed block\nEN TIEMPO 30 HACER:\nATACAR 0 3 4\nFIN\nEN TIEMPO treinta HACER:\n");
    carpeta.escribir("evento.txt", "EN EVENTO LLEGADA HACER:\nSPRINT 0\nFIN\n\nEN EVENTO META HACER:\nSPRINT 0\nFIN\n");
    carpeta.escribir("corto.txt", "EN TIEMPO 30 HACER:\nCORTE 0 8\n");
    const std::string basura = carpeta / "azar.txt", sintaxis = carpeta / "sintaxis.txt",
                      evento = carpeta / "evento.txt", corto = carpeta / "corto.txt";
    struct TCaso {
        std::vector<std::string> args;
        std::string error;
    };
    const TCaso casos[] = {
        {{"--events", sintaxis}, "events script " + sintaxis + ", line 5: expected a whole number of AI steps"},
        {{"--events", basura}, "events script " + basura + ", line "},
        {{"--events", evento}, "events script " + evento + ", line 5: no AI event is called \"META\""},
        {{"--events", corto}, "events script " + corto + ", line 2: the script ends early"},
        {{"--events", carpeta.ruta()}, carpeta.ruta() + " is a folder, not a file"},
        {{"--groups", carpeta.ruta()}, carpeta.ruta() + " is a folder, not a file"},
        {{"--set", "log_enabld=1"}, "--set log_enabld=1: the race AI has no tuning key \"log_enabld\""},
        {{"--set", "buffer_ia_size=grande"}, "--set buffer_ia_size=grande: buffer_ia_size takes a whole number (1 to 100)"},
        {{"--set", "fc_energia_base=1,5"}, "--set fc_energia_base=1,5: fc_energia_base takes a number (0 to 10)"},
        {{"--set", "sc_file= "}, "--set sc_file= : sc_file takes a text that is not empty"},
        {{"--set", "sc_file=a//b"}, "--set sc_file=a//b: a value is one line without \"//\""},
        {{"--order", "300:40:1"}, "--order 300:40:1: rider 40 is not in the race (race numbers 0 to 3)"},
        {{"--order", "300:1:3:4"}, "--order 300:1:3:4: target 4 is not in the race (race numbers 0 to 3)"},
        {{"--order", "300:1:15"}, "--order 300:1:15: no order has code 15 (1 to 14"},
        {{"--order", "300:1:0"}, "--order 300:1:0: no order has code 0 (1 to 14"},
        {{"--order", "300:1:1"}, "--order 300:1:1: rider 1 is not in the player's team"},
        {{"--player", "1", "--order", "300:1:1"}, "--order 300:1:1: rider 1 is not in the player's team"},
        {{"--set", "order_all=1", "--profile", "time-trial", "--order", "0:1:5"},
            "--order 0:1:5: a time trial takes only order 9 (pace) without a target"},
        {{"--player", "2"}, "--player 2: the field has 2 teams (0 to 1, or -1 for none)"},
    };
    for (const TCaso& c : casos) {
        std::vector<std::string> a = {"--km", "1", "--teams", "2", "--riders", "2"};
        a.insert(a.end(), c.args.begin(), c.args.end());
        const TEjecucion r = ejecutar(a);
        EXPECT_EQ(r.codigo, SALIDA_ARGUMENTOS) << c.error;
        EXPECT_EQ(r.errores.rfind(c.error, 0), 0u) << r.errores;
        EXPECT_TRUE(r.salida.empty()) << c.error;
    }

    // The same orders are taken from the player's team, or from anyone with order_all.
    for (const std::vector<std::string>& a : std::vector<std::vector<std::string>>{
             {"--player", "0", "--order", "300:1:1"}, {"--set", "order_all=1", "--order", "300:3:3:0"}}) {
        std::vector<std::string> args = {"--km", "1", "--teams", "2", "--riders", "2"};
        args.insert(args.end(), a.begin(), a.end());
        const TEjecucion r = ejecutar(args);
        EXPECT_EQ(r.codigo, SALIDA_BIEN) << r.errores;
        EXPECT_EQ(r.errores, "");
    }
}

// The example files of docs/examples race together as the README and docs/stage-runner.md show them: the break of
// the groups file, the script's attack at its step and its cut left out of the report.
TEST(RunnerEtapa, EjemplosDeLaDocumentacion)
{
    const std::filesystem::path ejemplos = std::filesystem::path(RODALIA_FUENTES "/docs/examples");
    const TEjecucion r = ejecutar({"--field", (ejemplos / "field.txt").string(), "--groups",
        (ejemplos / "groups.txt").string(), "--events", (ejemplos / "events.txt").string(), "--km", "5", "--player",
        "0", "--order", "300:0:1", "--check-invariants", "--check-commentary"});
    ASSERT_EQ(r.codigo, SALIDA_BIEN) << r.errores;
    EXPECT_EQ(r.errores, "");
    EXPECT_NE(r.salida.find("FIELD 12 ARRIVED 12 ABANDONED 0 RACING 0\n"), std::string::npos) << r.salida;
    // The commentary read against the race, the report's last section: nothing it says is contradicted.
    const size_t comentario = r.salida.find("\nCOMMENTARY READ ");
    ASSERT_NE(comentario, std::string::npos) << r.salida;
    EXPECT_GT(std::atoi(r.salida.c_str() + comentario + 17), 0);
    EXPECT_NE(r.salida.find(" CONTRADICTED 0 UNREAD 0\n", comentario), std::string::npos)
        << r.salida.substr(comentario);
    EXPECT_NE(r.salida.find("<PRUEBA COMPORTAMIENTO ATACAR : 600>\nCREACION DE ATAQUE\nTODO BIEN\n"), std::string::npos);
    EXPECT_EQ(r.salida.find("<CORTE"), std::string::npos);
}

// When every rider abandons, the race ran (exit code 0) and standard error says that nobody finished.
TEST(RunnerEtapa, TodosAbandonanLoDiceEnErrores)
{
    const TEjecucion r = ejecutar({"--km", "1", "--teams", "1", "--riders", "2", "--set", "order_all=1", "--order",
        "0:0:14", "--order", "0:1:14"});
    EXPECT_EQ(r.codigo, SALIDA_BIEN);
    EXPECT_NE(r.salida.find("FIELD 2 ARRIVED 0 ABANDONED 2 RACING 0\n"), std::string::npos) << r.salida;
    EXPECT_EQ(r.errores, "nobody finished: all 2 riders abandoned the stage\n");
    EXPECT_EQ(ejecutar({"--km", "1", "--teams", "1", "--riders", "2"}).errores, "");
}

TEST(RunnerEtapa, CampoDesdeFichero)
{
    CarpetaTemporal carpeta;
    carpeta.escribir("campo.txt",
        "// two teams\n"
        "EQUIPO Azul Celeste\n"
        "0 70 70 60 65 55 60 99 50 50 90 50 Ana Uno\n"
        "1 60 60 60 60 60 60 95 40 40 80 40 Bea Dos\n"
        "EQUIPO Rojo\n"
        "3 50 75 60 60 85 70 97 40 40 80 40 Carla Tres\n");
    const TEjecucion r = ejecutar({"--field", carpeta / "campo.txt", "--km", "1", "--check-invariants", "--format",
        "json", "--check-commentary"});
    ASSERT_EQ(r.codigo, SALIDA_BIEN) << r.errores;
    EXPECT_NE(r.salida.find("\"field\":3,"), std::string::npos);
    EXPECT_NE(r.salida.find(",\"contradicted\":[],\"unread\":[]}"), std::string::npos) << r.salida;
    // The role is the team rules' business (a team without a leader makes one): not checked here.
    EXPECT_NE(r.salida.find("\"name\":\"Carla Tres\",\"team\":\"Rojo\",\"role\":"), std::string::npos);

    struct TCaso {
        const char* texto;
        const char* error;
    };
    const TCaso casos[] = {
        {"0 70 70 60 65 55 60 99 50 50 90 50 Ana\n", "line 1: a rider before any EQUIPO line"},
        {"EQUIPO A\n0 70 70 60 65 55 60 99 50 50 90\n", "line 2: expected 12 whole numbers and a name"},
        {"EQUIPO A\n0 70 70 60 65 55 60 99 50 50 90 50\n", "line 2: expected 12 whole numbers and a name"},
        {"EQUIPO A\n\n7 70 70 60 65 55 60 99 50 50 90 50 X\n", "line 3: a role outside 0-5"},
        {"EQUIPO A\n0 70 170 60 65 55 60 99 50 50 90 50 X\n", "line 2: a rating outside 0-99"},
        {"EQUIPO A\n// nadie\n", "no rider in the file"},
    };
    for (const TCaso& c : casos) {
        std::vector<TEquipoCampo> equipos;
        std::string error;
        EXPECT_FALSE(CContextoCampo::leer(c.texto, equipos, error)) << c.texto;
        EXPECT_EQ(error, c.error);
    }
}

TEST(RunnerEtapa, RecorridoSegunElPerfil)
{
    for (PerfilEtapa perfil : {PerfilEtapa::LLANO, PerfilEtapa::ONDULADO, PerfilEtapa::MONTANA,
             PerfilEtapa::CONTRARRELOJ}) {
        SCOPED_TRACE(nombrePerfil(perfil));
        for (int km : {1, 25, 180}) {
            const CRecorridoGenerado r(perfil, km);
            int puntos = 0, subida = 0;
            for (int s = 0; s < r.getNumSegmentos(); ++s) {
                puntos += r.getSegmento(s).numPuntos;
                subida += r.getSegmento(s).pendiente > 0.0f ? r.getSegmento(s).numPuntos : 0;
            }
            EXPECT_EQ(puntos, km * CRecorridoGenerado::PUNTOS_KM + CRecorridoGenerado::PUNTOS_TRAS_META);
            const auto& metas = r.getMetas();
            ASSERT_GE(metas.size(), 2u);
            EXPECT_EQ(metas.front().tipo, SALIDA);
            EXPECT_EQ(metas.back().tipo, LLEGADA);
            EXPECT_EQ(metas.back().puntoGlobal, r.getPuntoLlegada());
            for (size_t i = 1; i < metas.size(); ++i)
                EXPECT_LT(metas[i - 1].puntoGlobal, metas[i].puntoGlobal);
            const bool conPuertos = perfil == PerfilEtapa::ONDULADO || perfil == PerfilEtapa::MONTANA;
            EXPECT_EQ(subida > 0, conPuertos);
            int cimas = 0;
            for (const TMetaRecorrido& m : metas)
                cimas += m.tipo >= PUERTO_CATEGORIA_ESPECIAL && m.tipo <= PUERTO_DE_CUARTA;
            EXPECT_EQ(cimas > 0, conPuertos);
        }
    }
}

// The checker itself: a race that starts clean, then one planted fault of each kind.
// A 10-km flat race of eight riders, started on fixed seeds, for the tests that plant faults in its state.
class CarreraPlantada : public testing::Test {
protected:
    void SetUp() override
    {
        CMotorIA::fijarSemillas(1, 2);
        ASSERT_TRUE(motor.iniciar(etapa.recorrido(), etapa.contexto(), "scripts/ia+.ini", RODALIA_INSTALL_DIR));
        motor.comenzarCarrera();
    }
    void TearDown() override
    {
        motor.liberar();
        CMotorIA::fijarSemillas(std::nullopt, std::nullopt);
    }

    CarpetaTemporal carpeta;
    const CEtapaGenerada etapa{PerfilEtapa::LLANO, 1, CContextoCampo::generar(5, 2, 4), 10};
    CMotorIA motor;
};

TEST_F(CarreraPlantada, InvariantesDetectanFallos)
{
    motor.update(1000);
    CEstadoCarrera& e = *motor.getEstado();
    EXPECT_EQ(comprobarInvariantes(e, 8), "");
    EXPECT_EQ(comprobarInvariantes(e, 9), "RIDERS IN THE RACE 8, FIELD 9");

    CCiclista& c = *e.getCiclista(3);
    const float cansancio = c.cansancio;
    c.cansancio = c.energia + 1.0f;
    EXPECT_NE(comprobarInvariantes(e, 8).find("RIDER 3: FATIGUE"), std::string::npos);
    c.cansancio = cansancio;

    CEstadoFisico& f = c.getEstadoFisico();
    const float objetivo = f.esfuerzoObjetivo;
    f.esfuerzoObjetivo = f.esfuerzoMaximo + 1.0f;
    EXPECT_NE(comprobarInvariantes(e, 8).find("ABOVE ITS CEILING"), std::string::npos);
    f.esfuerzoObjetivo = objetivo;

    const int fila = c.fila;
    c.fila += 1;
    EXPECT_NE(comprobarInvariantes(e, 8).find("DOES NOT HOLD HIS CELL"), std::string::npos);
    c.fila = fila;
    EXPECT_EQ(comprobarInvariantes(e, 8), "");

    // A group without riders is allowed only while it waits to be removed at the end of the next step.
    CGroupManager& gm = e.getGroupManager();
    const TPosicionTramo delante = e.getTabla().mover(gm.getGrupo(0)->POS, 600);
    CGrupo* vacio = gm.crearGrupo(delante.segmento, delante.desplazamiento, 40.0f, 10);
    EXPECT_EQ(comprobarInvariantes(e, 8), "GROUP 1 (NORM) HAS NO RIDER AND IS NOT TO BE REMOVED");
    gm.programarEliminacion(vacio);
    EXPECT_EQ(comprobarInvariantes(e, 8), "");
    motor.update(CMotorIA::MS_PASO);
    EXPECT_EQ(gm.numGrupos(), 1);
    EXPECT_EQ(comprobarInvariantes(e, 8), "");
}

// The empty groups' count, after each step: the steps that left one in the list, the most at once, and the most steps
// in a row one stayed.
TEST_F(CarreraPlantada, CuentaLosGruposVacios)
{
    CEstadoCarrera& e = *motor.getEstado();
    CGroupManager& gm = e.getGroupManager();
    const TPosicionTramo cabeza = gm.getGrupo(0)->POS;
    auto vacio = [&](int delante) {
        const TPosicionTramo p = e.getTabla().mover(cabeza, delante);
        return gm.crearGrupo(p.segmento, p.desplazamiento, 40.0f, 10);
    };
    struct Paso {
        std::vector<int> nuevos; // empty groups made before the step, this many points ahead of the bunch's head
        bool quitar;             // every empty group removed in the step
        TGruposVacios cifras;    // after it
    };
    const Paso pasos[] = {
        {{}, false, {0, 0, 0}},
        {{600}, false, {1, 1, 1}},
        {{}, false, {2, 1, 2}},
        {{800, 1000}, false, {3, 3, 3}},
        {{}, true, {3, 3, 3}},
        {{1200}, false, {4, 3, 3}},
    };
    CContadorGruposVacios contador;
    std::vector<CGrupo*> vacios;
    for (size_t i = 0; i < std::size(pasos); ++i) {
        SCOPED_TRACE(i);
        for (int d : pasos[i].nuevos)
            vacios.push_back(vacio(d));
        if (pasos[i].quitar) {
            for (CGrupo* g : vacios)
                gm.programarEliminacion(g);
            vacios.clear();
        }
        motor.update(CMotorIA::MS_PASO);
        contador.observar(e);
        EXPECT_EQ(contador.cifras().pasos, pasos[i].cifras.pasos);
        EXPECT_EQ(contador.cifras().maximo, pasos[i].cifras.maximo);
        EXPECT_EQ(contador.cifras().masLargo, pasos[i].cifras.masLargo);
    }
}

TEST(RunnerEtapa, GuionAtacaYCortaASuTiempo)
{
    CarpetaTemporal carpeta;
    carpeta.escribir("guion.txt",
        "// an attack, then a cut of the bunch\n"
        "EN TIEMPO 30 HACER:\nATACAR 0 3 4\nFIN\n"
        "EN TIEMPO 60 HACER:\nCORTE 0 8\nNOLOG CORTE 0 -1\nFIN\n"
        "EN EVENTO LLEGADA HACER:\nSPRINT 0\nFIN\n##\n");
    const std::vector<std::string> args = {"--km", "1", "--teams", "3", "--riders", "4", "--check-invariants",
        "--events", carpeta / "guion.txt"};
    const TEjecucion r = ejecutar(args);
    ASSERT_EQ(r.codigo, SALIDA_BIEN) << r.errores << r.salida;
    const size_t ataque = r.salida.find(
        "<PRUEBA COMPORTAMIENTO ATACAR : 30>\nCREACION DE ATAQUE\nTODO BIEN\n\n<~PRUEBA COMPORTAMIENTO ATACAR>\n");
    const size_t corte = r.salida.find("<CORTE : 60>\nTODO BIEN\n<~CORTE>\n");
    EXPECT_NE(ataque, std::string::npos);
    EXPECT_NE(corte, std::string::npos);
    EXPECT_LT(ataque, corte);
    EXPECT_EQ(r.salida.find("<CORTE : 60>\nPARAMETROS"), std::string::npos); // NOLOG
    // The one-shot eventual event fired at the first arrival only.
    const std::string eventual = "<PRUEBA EVENTUAL ";
    const size_t primero = r.salida.find(eventual);
    ASSERT_NE(primero, std::string::npos);
    EXPECT_EQ(r.salida.find(eventual, primero + 1), std::string::npos);
    EXPECT_EQ(r.salida, ejecutar(args).salida);
}

// A race from a groups file: three riders 240 m up the road keep their lead to the line.
TEST(RunnerEtapa, SalidaDesdeFicheroDeGrupos)
{
    CarpetaTemporal carpeta;
    carpeta.escribir("grupos.txt",
        "GRUPO 0 120 38.5 30 : COMPORTAMIENTO 2 0 ACTORES 0 0 0 | 1 2 0 | 2 4 0 @\n"
        "GRUPO 0 600 40.0 30 : COMPORTAMIENTO 5 0 ACTORES 3 0 0 | 4 2 0 | 5 4 0 @ ##\n");
    const TEjecucion r = ejecutar({"--km", "1", "--teams", "2", "--riders", "3", "--check-invariants", "--groups",
        carpeta / "grupos.txt", "--format", "json"});
    ASSERT_EQ(r.codigo, SALIDA_BIEN) << r.errores << r.salida;
    const size_t meta = r.salida.find("\"kind\":\"FINISH\"");
    ASSERT_NE(meta, std::string::npos);
    for (int id : {1003, 1004, 1005}) {
        const size_t p = r.salida.find("\"id\":" + std::to_string(id) + ",", meta);
        ASSERT_NE(p, std::string::npos);
        EXPECT_LT(p, r.salida.find("\"id\":1000,", meta)) << id;
    }
    EXPECT_EQ(r.salida.find("\"gap_ms\":0}", r.salida.find("\"id\":1000,", meta)), std::string::npos);

    // A bad groups file stops the race before its start.
    carpeta.escribir("malo.txt", "GRUPO 0 120 38.5 30 : COMPORTAMIENTO 2 0 ACTORES 99 0 0 @ ##\n");
    const TEjecucion malo = ejecutar({"--km", "1", "--teams", "2", "--riders", "3", "--groups",
        carpeta / "malo.txt"});
    EXPECT_EQ(malo.codigo, SALIDA_INICIO);
    EXPECT_NE(malo.salida.find("FICHERO DE GRUPOS: CICLISTA ABSURDO 99"), std::string::npos);
}

// A time trial whose riders start three seconds apart: they catch and pass one another all the way, merging and
// splitting, and to the finish the groups keep their riders' road order, every rider its place in its grid, and
// nothing goes to the error hook.
TEST(RunnerEtapa, ContrarrelojApretadaSinInvariantesRotos)
{
    const TEjecucion r = ejecutar({"--profile", "time-trial", "--km", "3", "--seed", "3", "--set",
        "ve_int_salida_crono=30", "--set", "ve_int_aviso_crono=20", "--check-invariants", "--max-steps", "40000"});
    ASSERT_EQ(r.codigo, SALIDA_BIEN) << r.errores;
    EXPECT_EQ(r.salida.find("INVARIANT BROKEN"), std::string::npos) << r.salida.substr(0, 300);
    EXPECT_NE(r.salida.find(" FINISHED\n"), std::string::npos);
    EXPECT_NE(r.salida.find("REPORTS 0\n"), std::string::npos);
}
