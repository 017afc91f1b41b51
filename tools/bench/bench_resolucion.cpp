// The cost of resolving one stage as a headless season does, with the stage-result simulator: a 190-km flat stage
// (two intermediate sprints and a fourth-category climb), a 175-km mountain stage (three categorised climbs and a
// summit finish) and a 40-km time trial, each with a full field (20 teams of 9), from the race script's stage to the
// result handed over. The simulator reloads its tuning file every stage, as in the game, so the file read is
// counted. Then a whole season of the default data played by the headless season runner with the simulator, the
// career's days and operations included.
#include <benchmark/benchmark.h>

#include <sstream>
#include <string>

#include "core/informe_error.h"
#include "core/sistema_ficheros.h"
#include "race_ai/spine/resultado_etapa.h"
#include "tools/runner/campo_etapa.h"
#include "tools/runner/etapa_carrera.h"
#include "tools/runner/principal_temporada.h"
#include "tools/runner/resolutor_etapa.h"

namespace {
std::string tramo(const char* evento, double desde, double hasta, int altura1, int altura2)
{
    return "[ .NOMBRE x .EVENTO " + std::string(evento) + " .KILOMETRO [ " + std::to_string(desde) + " " +
           std::to_string(hasta) + " ] .ALTURA [ " + std::to_string(altura1) + " " + std::to_string(altura2) + " ] ]";
}

std::string carrera()
{
    const std::string llana = tramo("NULL", 0, 0, 50, 50) + tramo("MVOL", 60, 60, 60, 60) +
                              tramo("PRT4", 95, 98, 100, 220) + tramo("MVOL", 140, 140, 60, 60) +
                              tramo("MFIN", 190, 190, 40, 40);
    const std::string montana = tramo("NULL", 0, 0, 300, 300) + tramo("PRT2", 35, 45, 400, 900) +
                                tramo("NULL", 45, 55, 900, 400) + tramo("PRT1", 90, 104, 500, 1480) +
                                tramo("NULL", 104, 118, 1480, 500) + tramo("PRTE", 160, 175, 600, 1800) +
                                tramo("MFIN", 175, 175, 1800, 1800);
    const std::string crono = tramo("NULL", 0, 38, 100, 120) + tramo("MFIN", 38, 40, 120, 125);
    return ".CARRERA [ .NOMBRE Banco .ETAPAS [ [ .TIPO LLANO .TRAMOS [ " + llana + " ] ] [ .TIPO MONTANA .TRAMOS [ " +
           montana + " ] ] [ .TIPO CRNO .TRAMOS [ " + crono + " ] ] ] ]";
}

void BM_SimuladorEtapa(benchmark::State& state)
{
    CSistemaFicheros::cerrarTodo();
    CSistemaFicheros::activar();
    CSistemaFicheros::agregarRaiz(RODALIA_INSTALL_DIR "/scripts/", "scripts/");
    CRegistroErrores silencio;
    TEtapaCarrera e;
    std::string error;
    if (!leerEtapaCarrera(carrera(), static_cast<int>(state.range(0)), e, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    const CContextoEtapaCarrera contexto(e, CContextoCampo::generar(1, 20, 9), -1);
    TOpcionesResolucion o;
    int semilla = 1;
    int llegados = 0;
    for (auto _ : state) {
        o.semilla = semilla++;
        resolverEtapa(contexto, e.etapa, o, [&](const CResultadoEtapa& r) { llegados = r.numMetas(); }, error);
        benchmark::DoNotOptimize(llegados);
    }
    CSistemaFicheros::cerrarTodo();
}
void BM_TemporadaSimulador(benchmark::State& state)
{
    int semilla = 1;
    for (auto _ : state) {
        std::ostringstream salida, errores;
        if (ejecutarTemporada({"--seed", std::to_string(semilla++)}, salida, errores) != 0) {
            state.SkipWithError(errores.str().c_str());
            return;
        }
    }
}
} // namespace

BENCHMARK(BM_TemporadaSimulador)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SimuladorEtapa)->Arg(1)->Arg(2)->Arg(3)->ArgName("stage")->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
