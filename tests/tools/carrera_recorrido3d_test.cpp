// The race AI on the default 3D courses: a flat, a mountain and a time-trial stage of the default season raced on
// the course its stage names, read by the headless runners' stage source without the engine, with every invariant
// checked after every step (one seed gives one race); that reading gives the road the race scene reads, and a course
// that does not read is refused by name.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>

#include "carpeta_temporal.h"
#include "ejecucion_herramienta.h"

#include "core/sistema_ficheros.h"
#include "race_ai/spine/tipos_carrera.h"
#include "race_scene/course/recorrido3d.h"
#include "race_scene/course/recorrido_ia.h"
#include "race_scene/scenery/recursos_motor.h"
#include "tools/runner/campo_etapa.h"
#include "tools/runner/corredor_etapa.h"
#include "tools/runner/etapa_carrera.h"
#include "tools/runner/fuente_etapa.h"
#include "tools/runner/informe_etapa.h"
#include "tools/runner/principal_etapa.h"
#include "tools/runner/resolutor_etapa.h"

namespace prueba_carrera_3d {

const std::string kInstalacion = std::string(RODALIA_INSTALL_DIR) + "/";

std::string correr(const TEtapaCarrera& e, int semilla)
{
    CEtapaDeCarrera fuente(e, CContextoCampo::generar(5, 2, 3), -1);
    std::string error;
    EXPECT_TRUE(fuente.cargarRecorrido(RODALIA_INSTALL_DIR, error)) << error;
    EXPECT_NE(fuente.carretera().recorrido3D(), nullptr);
    TOpcionesEtapa o;
    o.semilla = semilla;
    o.carpeta = RODALIA_INSTALL_DIR;
    o.ajustes = "scripts/ia+.ini";
    o.maxPasos = pasosMaximos(perfilDeTipoEtapa(e.etapa.getTipo()), (e.etapa.getLongitud() + 999) / 1000, 6);
    o.invariantes = true;
    const TInformeEtapa informe = correrEtapa(fuente, o);
    EXPECT_TRUE(informe.iniciada);
    EXPECT_EQ(informe.violacion, "") << "step " << informe.pasoViolacion;
    EXPECT_TRUE(informe.terminada);
    EXPECT_EQ(informe.llegados + informe.abandonos, informe.campo);
    EXPECT_GT(informe.llegados, 0);
    // The classified checkpoints are the stage's climbs and sprints, then the finish.
    std::vector<int> tipos, esperados;
    for (const TMetaInforme& m : informe.metas)
        tipos.push_back(m.tipo);
    for (int i = 0; i < e.etapa.numTramos(); ++i)
        if (e.etapa.getTramo(i)->getTipo() != EV_NULL)
            esperados.push_back(e.etapa.getTramo(i)->getTipo());
    EXPECT_EQ(tipos, esperados);
    std::ostringstream texto;
    escribirTexto(informe, texto, false);
    return texto.str();
}

TEST(CarreraRecorrido3D, LaIACorreEtapasDeLaTemporadaEnSusRecorridos)
{
    // The shortest flat and mountain stages and a time trial.
    const struct {
        const char* carrera;
        int etapa;
    } casos[] = {{"carrera13.sb", 21}, {"carrera13.sb", 5}, {"carrera11.sb", 1}};
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.carrera) + " stage " + std::to_string(c.etapa));
        TEtapaCarrera e;
        std::string error;
        ASSERT_TRUE(leerFicheroCarrera(kInstalacion + "scripts/competicion/" + c.carrera, c.etapa, e, error)) << error;
        const std::string una = correr(e, 7);
        EXPECT_EQ(una, correr(e, 7));
    }
}

// The headless runners read a default stage's course without the engine; the race scene reads it through the engine.
// Both readings give the race AI one road: the same segments and checkpoints.
TEST(CarreteraEtapa, LeeSinMotorLaCarreteraQueLeeLaEscena)
{
    for (const auto& [carrera, etapa] : {std::pair{"carrera13.sb", 21}, {"carrera13.sb", 5}, {"carrera11.sb", 1}}) {
        SCOPED_TRACE(std::string(carrera) + " stage " + std::to_string(etapa));
        TEtapaCarrera e;
        std::string error;
        ASSERT_TRUE(leerFicheroCarrera(kInstalacion + "scripts/competicion/" + carrera, etapa, e, error)) << error;
        CCarreteraEtapa carretera(e.etapa);
        ASSERT_TRUE(carretera.cargar(e.etapa, RODALIA_INSTALL_DIR, error)) << error;
        ASSERT_NE(carretera.recorrido3D(), nullptr);
        EXPECT_FALSE(CSistemaFicheros::activo()); // the layer it set up for the reading is closed

        CSistemaFicheros::activar();
        CSistemaFicheros::agregarRaiz((kInstalacion + "scripts/").c_str(), "scripts/");
        CSistemaFicheros::agregarRaiz((kInstalacion + "gfx/").c_str(), "gfx/");
        CRecursosMotor recursos;
        CRecorrido3D escena;
        ASSERT_TRUE(escena.cargar(e.etapa.textoSimulador().c_str(), false, recursos)) << escena.getError();
        CSistemaFicheros::cerrarTodo();
        const CRecorridoIA vista(escena);
        const CInterfazRecorrido& leida = carretera.recorrido();
        ASSERT_EQ(leida.getNumSegmentos(), vista.getNumSegmentos());
        ASSERT_GT(leida.getNumSegmentos(), 0);
        for (int i = 0; i < vista.getNumSegmentos(); ++i) {
            const TSegmentoRecorrido a = leida.getSegmento(i), b = vista.getSegmento(i);
            ASSERT_EQ(a.numPuntos, b.numPuntos) << i;
            ASSERT_EQ(a.angulo, b.angulo) << i;
            ASSERT_EQ(a.pendiente, b.pendiente) << i;
            ASSERT_EQ(a.primerPunto, b.primerPunto) << i;
            ASSERT_EQ(a.terreno, b.terreno) << i;
        }
        EXPECT_EQ(leida.getOrientacionInicial(), vista.getOrientacionInicial());
        ASSERT_EQ(leida.getMetas().size(), vista.getMetas().size());
        for (std::size_t k = 0; k < vista.getMetas().size(); ++k) {
            EXPECT_EQ(leida.getMetas()[k].tipo, vista.getMetas()[k].tipo) << k;
            EXPECT_EQ(leida.getMetas()[k].puntoGlobal, vista.getMetas()[k].puntoGlobal) << k;
        }
        escena.liberar(recursos);
    }
}

// A stage without a course rides its route events' road; a stage whose course does not read is refused, naming it,
// by the stage source, the stage runner (exit 2) and the season's resolver.
TEST(CarreteraEtapa, SinRecorridoLaDeLosTramosYUnRecorridoQueNoSeLeeSeRechaza)
{
    const std::string tramos = "[ .NOMBRE A .EVENTO NULL .KILOMETRO [ 0 3 ] .ALTURA [ 10 10 ] ] "
                               "[ .NOMBRE B .EVENTO MFIN .KILOMETRO [ 3 3 ] .ALTURA [ 10 10 ] ]";
    const auto script = [&](const std::string& extra) {
        return ".CARRERA [ .ID 1 .NOMBRE P .CLASE 3 .FECHA_INICIO [ 1 3 2002 ] .ETAPAS [ [ .TIPO LLANO " + extra +
            " .ORIGEN A .DESTINO B .TRAMOS [ " + tramos + " ] ] ] ]";
    };
    std::string error;
    TEtapaCarrera sin, falta;
    ASSERT_TRUE(leerEtapaCarrera(script(""), 1, sin, error)) << error;
    ASSERT_TRUE(leerEtapaCarrera(script(".SIMULADOR \"gfx/recorridos/falta.bin\""), 1, falta, error)) << error;

    CCarreteraEtapa deTramos(sin.etapa);
    EXPECT_TRUE(deTramos.cargar(sin.etapa, RODALIA_INSTALL_DIR, error));
    EXPECT_EQ(deTramos.recorrido3D(), nullptr);
    // 10 m before the start, 3 km and 200 m after the finish, in 500-m segments.
    EXPECT_EQ(deTramos.recorrido().getNumSegmentos(), 7);

    CCarreteraEtapa rota(falta.etapa);
    error.clear();
    EXPECT_FALSE(rota.cargar(falta.etapa, RODALIA_INSTALL_DIR, error));
    EXPECT_NE(error.find("gfx/recorridos/falta.bin"), std::string::npos) << error;
    EXPECT_EQ(rota.recorrido3D(), nullptr);
    EXPECT_EQ(rota.recorrido().getNumSegmentos(), 7);
    EXPECT_FALSE(CSistemaFicheros::activo());

    CarpetaTemporal tmp;
    tmp.escribir("falta.sb", script(".SIMULADOR \"gfx/recorridos/falta.bin\""));
    const TEjecucion r = ejecutarHerramienta(
        ejecutarEtapa, {"--race", tmp / "falta.sb", "--teams", "2", "--riders", "2"});
    EXPECT_EQ(r.codigo, SALIDA_INICIO);
    EXPECT_NE(r.errores.find("gfx/recorridos/falta.bin"), std::string::npos) << r.errores;
    EXPECT_EQ(r.salida, "");

    TOpcionesResolucion o;
    o.resolutor = Resolutor::IA;
    o.carpeta = RODALIA_INSTALL_DIR;
    const CContextoEtapaCarrera contexto(falta, CContextoCampo::generar(1, 2, 2), -1);
    bool terminada = false;
    error.clear();
    EXPECT_FALSE(resolverEtapa(contexto, falta.etapa, o, [&](const CResultadoEtapa&) { terminada = true; }, error));
    EXPECT_FALSE(terminada);
    EXPECT_NE(error.find("gfx/recorridos/falta.bin"), std::string::npos) << error;
}

} // namespace
