// Stages of a race resolved as a headless season resolves them, by the stage-result simulator and by the race AI on
// the course of the stage's route events: each result goes to the race's standings, one seed gives one result, and a
// race that cannot start is an error with no result.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include <gtest/gtest.h>

#include "core/fichero.h"
#include "core/script.h"
#include "core/sistema_ficheros.h"
#include "race_ai/spine/resultado_etapa.h"
#include "result_sim/modo_resultado.h"
#include "season/carrera.h"
#include "tools/runner/campo_etapa.h"
#include "tools/runner/etapa_carrera.h"
#include "tools/runner/resolutor_etapa.h"
#include "tools/runner_3d/carrera_3d.h"
#include "contenido_ciclistas_prueba.h"
#include "recorrido_recto.h"

namespace {
const std::string kCarrera = RODALIA_FUENTES "/tests/tools/carrera/vuelta_corta.sb";

// The simulator's tuning through the file layer, from the install folder.
class ResolutorEtapa : public ::testing::Test {
protected:
    ResolutorEtapa()
    {
        CSistemaFicheros::cerrarTodo();
        CSistemaFicheros::activar();
        CSistemaFicheros::agregarRaiz(RODALIA_INSTALL_DIR "/scripts/", "scripts/");
    }
    ~ResolutorEtapa() override { CSistemaFicheros::cerrarTodo(); }
};

std::unique_ptr<CCarrera> leerCarrera()
{
    CFicheroDisco f;
    EXPECT_TRUE(f.abrir(kCarrera.c_str(), true, false));
    return std::make_unique<CCarrera>(leerScript(&f), nullptr);
}

TOpcionesResolucion opciones(Resolutor r, int semilla)
{
    TOpcionesResolucion o;
    o.resolutor = r;
    o.semilla = semilla;
    o.carpeta = RODALIA_INSTALL_DIR;
    o.invariantes = true;
    return o;
}

} // namespace

// The whole short race, each stage resolved and handed to the race's standings: the overall classification holds
// the field after the last stage whichever resolver raced it (the free day goes to the simulator either way).
TEST_F(ResolutorEtapa, CadaResolutorLlenaLaClasificacionDeLaCarrera)
{
    for (Resolutor resolutor : {Resolutor::SIMULADOR, Resolutor::IA}) {
        SCOPED_TRACE(static_cast<int>(resolutor));
        std::unique_ptr<CCarrera> carrera = leerCarrera();
        ASSERT_EQ(carrera->numEtapas(), 4);
        for (int n = 1; n <= carrera->numEtapas(); ++n) {
            SCOPED_TRACE(n);
            TEtapaCarrera e;
            std::string error;
            ASSERT_TRUE(leerFicheroCarrera(kCarrera, n, e, error)) << error;
            const CContextoEtapaCarrera contexto(e, CContextoCampo::generar(9, 4, 5), -1);
            int llegados = 0;
            ASSERT_TRUE(resolverEtapa(contexto, e.etapa, opciones(resolutor, 100 + n),
                [&](const CResultadoEtapa& r) {
                    llegados = static_cast<int>(ordenLlegada(r).size());
                    carrera->terminarEtapa(&r);
                },
                error))
                << error;
            EXPECT_GT(llegados, 0);
        }
        EXPECT_EQ(carrera->getClasificaciones()->numIndGeneral(), 20);
        EXPECT_GT(carrera->getClasificaciones()->numMontanaGeneral(), 0);
    }
}

// One seed gives one stage, whatever was resolved before it; another seed another.
TEST_F(ResolutorEtapa, UnaSemillaUnResultado)
{
    TEtapaCarrera e;
    std::string error;
    ASSERT_TRUE(leerFicheroCarrera(kCarrera, 1, e, error)) << error;
    const CContextoEtapaCarrera contexto(e, CContextoCampo::generar(4, 6, 5), -1);
    for (Resolutor resolutor : {Resolutor::SIMULADOR, Resolutor::IA}) {
        SCOPED_TRACE(static_cast<int>(resolutor));
        auto orden = [&](int semilla) {
            std::vector<int> ids;
            EXPECT_TRUE(resolverEtapa(contexto, e.etapa, opciones(resolutor, semilla),
                [&](const CResultadoEtapa& r) { ids = ordenLlegada(r); }, error))
                << error;
            return ids;
        };
        const std::vector<int> primera = orden(5);
        ASSERT_EQ(primera.size(), 30u);
        getAleatorioSimulador().normal(); // a value left pending by something else
        EXPECT_EQ(orden(6).size(), 30u);
        EXPECT_EQ(orden(5), primera);
    }
}

TEST_F(ResolutorEtapa, UnaCarreraQueNoEmpiezaEsUnErrorSinResultado)
{
    TEtapaCarrera e;
    std::string error;
    ASSERT_TRUE(leerFicheroCarrera(kCarrera, 2, e, error)) << error;
    const CContextoEtapaCarrera contexto(e, CContextoCampo::generar(4, 2, 3), -1);
    TOpcionesResolucion o = opciones(Resolutor::IA, 1);
    o.ajustes = "scripts/no_hay.ini";
    bool llamado = false;
    EXPECT_FALSE(resolverEtapa(contexto, e.etapa, o, [&](const CResultadoEtapa&) { llamado = true; }, error));
    // Why, in English, naming the file.
    EXPECT_EQ(error, "the race AI could not start the stage: scripts/no_hay.ini: the race AI's tuning file is missing, "
                     "too big or holds no key");
    EXPECT_FALSE(llamado);
}

// The stage after one that every rider abandoned has nobody in it: either resolver hands over a result without
// arrivals at once (the race AI used to ride on to its step cap, which stopped the season).
TEST_F(ResolutorEtapa, UnaEtapaSinNadieDaUnResultadoVacio)
{
    TEtapaCarrera e;
    std::string error;
    ASSERT_TRUE(leerFicheroCarrera(kCarrera, 2, e, error)) << error;
    const CContextoEtapaCarrera contexto(e, {}, -1);
    ASSERT_EQ(contexto.numCiclistas(), 0);
    for (Resolutor resolutor : {Resolutor::SIMULADOR, Resolutor::IA}) {
        SCOPED_TRACE(static_cast<int>(resolutor));
        int llamadas = 0;
        std::vector<int> ids{-1};
        EXPECT_TRUE(resolverEtapa(contexto, e.etapa, opciones(resolutor, 3),
            [&](const CResultadoEtapa& r) {
                ++llamadas;
                ids = ordenLlegada(r);
            },
            error))
            << error;
        EXPECT_EQ(llamadas, 1);
        EXPECT_TRUE(ids.empty());
    }
}

// The race driver races a stage on its 3D course, headless at 512 as the season runner does: the stage ends by
// itself with every rider arrived or out, and one seed gives one result. A stage without a course file goes to the
// simulator as in the game; a course that does not load is an error with no result.
TEST_F(ResolutorEtapa, ElConductorCorreLaEtapaEnSuRecorrido3D)
{
    CarpetaTemporal tmp;
    sesion_prueba::escribirRecorridoRecto(tmp);
    contenido_ciclistas::escribirCiclistas(tmp);
    // The race's GUI script and the simulator's tuning beside the course's tables.
    tmp.crearCarpeta("scripts/controles");
    for (const char* f : {"scripts/controles/recursos.dat", "scripts/ModoResultado.ini"})
        std::filesystem::copy_file(std::string(RODALIA_INSTALL_DIR "/") + f, tmp / f);
    CSistemaFicheros::agregarRaiz(tmp.ruta().c_str(), "./");
    std::string script;
    {
        std::ifstream f(kCarrera);
        script.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    }
    auto conRecorrido = [&](const std::string& fichero) {
        std::string s = script;
        const std::string llano = ".TIPO LLANO";
        s.replace(s.find(llano), llano.size(), llano + " .SIMULADOR \"" + fichero + "\"");
        tmp.escribir("vuelta.sb", s);
        TEtapaCarrera e;
        std::string error;
        EXPECT_TRUE(leerFicheroCarrera(tmp / "vuelta.sb", 1, e, error)) << error;
        return e;
    };
    const TEtapaCarrera e = conRecorrido("pistas/recta.bin");
    const CContextoEtapaCarrera contexto(e, CContextoCampo::generar(4, 3, 5), -1);
    std::string error;
    // A program that does not link the race driver refuses to race through it.
    setCorrerCarrera3D(nullptr);
    EXPECT_FALSE(resolverEtapa(contexto, e.etapa, opciones(Resolutor::CONDUCTOR, 5),
        [](const CResultadoEtapa&) { ADD_FAILURE() << "no race, no result"; }, error));
    EXPECT_EQ(error, "this program cannot race through the race driver");
    enlazarCarrera3D();
    auto orden = [&](int semilla) {
        std::vector<int> ids;
        int fuera = 0;
        EXPECT_TRUE(resolverEtapa(contexto, e.etapa, opciones(Resolutor::CONDUCTOR, semilla),
            [&](const CResultadoEtapa& r) {
                ids = ordenLlegada(r);
                for (int i = 0; i < contexto.numCiclistas(); ++i)
                    fuera += r.haTerminado(contexto.getIdCiclista(i)) ? 0 : 1;
            },
            error))
            << error;
        EXPECT_EQ(static_cast<int>(ids.size()) + fuera, contexto.numCiclistas());
        return ids;
    };
    const std::vector<int> primera = orden(5);
    EXPECT_FALSE(primera.empty());
    EXPECT_EQ(orden(5), primera);

    // No course file: the simulator's result for that seed.
    TEtapaCarrera sin;
    ASSERT_TRUE(leerFicheroCarrera(kCarrera, 1, sin, error)) << error;
    const CContextoEtapaCarrera contextoSin(sin, CContextoCampo::generar(4, 3, 5), -1);
    std::vector<int> simulada, conductor;
    ASSERT_TRUE(resolverEtapa(contextoSin, sin.etapa, opciones(Resolutor::SIMULADOR, 7),
        [&](const CResultadoEtapa& r) { simulada = ordenLlegada(r); }, error));
    ASSERT_TRUE(resolverEtapa(contextoSin, sin.etapa, opciones(Resolutor::CONDUCTOR, 7),
        [&](const CResultadoEtapa& r) { conductor = ordenLlegada(r); }, error));
    EXPECT_EQ(conductor, simulada);

    const TEtapaCarrera falta = conRecorrido("pistas/falta.bin");
    const CContextoEtapaCarrera contextoFalta(falta, CContextoCampo::generar(4, 3, 5), -1);
    bool llamado = false;
    EXPECT_FALSE(resolverEtapa(contextoFalta, falta.etapa, opciones(Resolutor::CONDUCTOR, 1),
        [&](const CResultadoEtapa&) { llamado = true; }, error));
    EXPECT_EQ(error.rfind("the race driver could not start the stage", 0), 0u) << error;
    EXPECT_NE(error.find("pistas/falta.bin"), std::string::npos) << error;
    // The player's reason, not the driver's own report of the step that failed.
    EXPECT_EQ(error.find("SESION CARRERA"), std::string::npos) << error;
    EXPECT_FALSE(llamado);
}
