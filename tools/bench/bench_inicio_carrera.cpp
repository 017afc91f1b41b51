// A career's start on game databases of 2,000 to 128,000 riders in teams of 25: the database read, the riders
// placed in their teams and the season's entries made. A modded database of any size must start in time linear in
// its records, so each size should cost about four times the one before.
#include <benchmark/benchmark.h>

#include "core/informe_error.h"
#include "core/sistema_ficheros.h"
#include "season/fichero_base_datos.h"
#include "season/parametros_fichajes.h"
#include "season/temporada.h"

#include "base_datos_prueba.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kPorEquipo = 25;

// The database of n riders in a temporary folder, mounted as "db/" beside the default scripts (their sources).
class Carpeta {
public:
    explicit Carpeta(int n)
        : raiz_(std::filesystem::temp_directory_path() / ("bench_inicio_" + std::to_string(getpid())))
    {
        std::string error;
        const std::vector<unsigned char> bytes = componerBaseDatosPrueba(
            std::vector<int>(static_cast<std::size_t>(n / kPorEquipo), kPorEquipo), 0,
            std::vector<int>(static_cast<std::size_t>(n / kPorEquipo), 3000000), error);
        std::filesystem::create_directories(raiz_ / "db");
        std::ofstream(raiz_ / "db/dbase.cdb", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        CSistemaFicheros::cerrarTodo();
        CSistemaFicheros::activar();
        CSistemaFicheros::agregarRaiz(RODALIA_DATOS "/scripts/", "scripts/");
        CSistemaFicheros::agregarRaiz((raiz_.string() + "/").c_str(), "db/");
    }
    ~Carpeta()
    {
        CSistemaFicheros::cerrarTodo();
        std::filesystem::remove_all(raiz_);
    }

private:
    std::filesystem::path raiz_;
};

void BM_InicioCarrera(benchmark::State& estado)
{
    const Carpeta carpeta(static_cast<int>(estado.range(0)));
    CRegistroErrores informes;
    for (auto _ : estado) {
        CTemporada t;
        const bool bien = t.cargar();
        benchmark::DoNotOptimize(bien);
        if (!bien)
            estado.SkipWithError(t.getError().c_str());
        liberarParametrosFichajes();
    }
    estado.SetComplexityN(estado.range(0));
}
BENCHMARK(BM_InicioCarrera)->Arg(2000)->Arg(8000)->Arg(32000)->Arg(128000)->Unit(benchmark::kMillisecond)->Complexity();

// The database read alone, for comparison.
void BM_LecturaBaseDatos(benchmark::State& estado)
{
    const Carpeta carpeta(static_cast<int>(estado.range(0)));
    for (auto _ : estado) {
        CFicheroBaseDatos raiz;
        benchmark::DoNotOptimize(raiz.leer(CTemporada::kRutaBaseDatos));
    }
    estado.SetComplexityN(estado.range(0));
}
BENCHMARK(BM_LecturaBaseDatos)->Arg(2000)->Arg(8000)->Arg(32000)->Arg(128000)->Unit(benchmark::kMillisecond)->Complexity();

} // namespace

BENCHMARK_MAIN();
