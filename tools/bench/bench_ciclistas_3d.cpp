// 180 riders of the default content (install folder) on a straight flat road, seen from a chase camera 10 m behind
// the last row and 4 m up, 600 frames each at 800 x 600 in a window, presented. Every frame each rider is updated
// (his clock, view test, level of detail) and drawn in the race scene's passes: bodies and heads, then bicycles.
//   - Peloton: 13 abreast, 14 rows 2 m apart (one bunch, 26 m long);
//   - Fila: 13 abreast, 14 rows 15 m apart (a field strung out over 200 m).
// The counters give the median, mean and 90th-percentile frame in milliseconds and the triangles drawn a rider.
//   LP_NUM_THREADS=2 LIBGL_ALWAYS_SOFTWARE=1 taskset -c 2,3 xvfb-run -a build-rel/tools/bench/bench_ciclistas_3d
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/fichero.h"
#include "core/propiedades.h"
#include "core/sistema_ficheros.h"
#include "engine/camara_base.h"
#include "engine/dispositivo_render.h"
#include "engine/estadisticas.h"
#include "engine/geometria_lod.h"
#include "engine/lote_dibujo.h"
#include "engine/gestor_texturas.h"
#include "engine/modelo_animado3d.h"
#include "engine/nodo_geometria.h"
#include "engine/sistema_grafico.h"
#include "engine/tabla_buffers.h"
#include "platform/ventana.h"
#include "ventana_bench.h"
#include "race_scene/riders/biblioteca_animaciones.h"
#include "race_scene/riders/ciclista3d.h"
#include "tools/ciclistas_instalados.h"

namespace {

constexpr int kFrames = 600;
constexpr int kCarriles = 13;
constexpr int kCiclistas = 180;

class Entorno {
public:
    bool iniciar(std::string& error)
    {
        d = ventana_bench::abrir("Rodalia riders", ventana_, error);
        if (d == nullptr)
            return false;
        CSistemaFicheros::activar();
        for (const char* sub : {"scripts/", "gfx/"})
            CSistemaFicheros::agregarRaiz((std::string(RODALIA_INSTALL_DIR "/") + sub).c_str(), sub);
        crearTablaBuffers();
        crearEstadisticas();
        crearGestorTexturas(0);
        getGestorTexturas()->agregarRuta("gfx/texturas/grandes/");
        setEstadoInicial();
        if (!cargarCiclistasInstalados(RODALIA_INSTALL_DIR "/", niveles_, error))
            return false;
        std::uint32_t estado = 1234567;
        for (int i = 0; i < kCiclistas; ++i) {
            auto c = std::make_unique<CCiclista3D>();
            if (!prepararCiclista(
                    *c, niveles_, ("maillot_equipo" + std::to_string(i / 10 + 1) + ".tga").c_str(), estado)) {
                error = "a rider without his levels or jersey";
                return false;
            }
            ciclistas.push_back(std::move(c));
        }
        return true;
    }
    ~Entorno()
    {
        ciclistas.clear();
        niveles_.nodos.clear();
        CBibliotecaAnimaciones::getInstancia().liberar();
        liberarTablaRecursos3D();
        liberarGestorTexturas();
        liberarEstadisticas();
        liberarTablaBuffers();
        ventana_bench::cerrar(ventana_);
        CSistemaFicheros::cerrarTodo();
    }

    CDispositivoRender* d = nullptr;
    std::vector<std::unique_ptr<CCiclista3D>> ciclistas;

private:
    plataforma::Ventana* ventana_ = nullptr;
    CNivelesCiclista niveles_;
};

void medir(benchmark::State& state, int separacion)
{
    Entorno e;
    std::string error;
    if (!e.iniciar(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    CCamaraBase camara;
    camara.setPosicion({0, 400, -1000});
    camara.setObjetivo({0, 100, 1000});
    CRejillaRecta rejilla(-300.0f);
    std::vector<double> ms;
    double triangulos = 0;
    CLoteDibujo lote;
    for (auto _ : state) {
        const auto inicio = std::chrono::steady_clock::now();
        for (int i = 0; i < kCiclistas; ++i) {
            TPosicionDisplay p;
            p.carril = i % kCarriles;
            p.desplazamiento = (i / kCarriles) * separacion;
            e.ciclistas[std::size_t(i)]->actualizar(camara, p, 0.0f, 33, rejilla);
        }
        e.d->limpiar(90, 140, 200);
        e.d->iniciarEscena();
        setCamara(&camara);
        setIluminacion(false);
        iniciarEstadisticasFrame();
        lote.iniciar(camara.getPosicion());
        for (auto& c : e.ciclistas)
            c->dibujarCuerpo(lote);
        lote.dibujar();
        for (auto& c : e.ciclistas)
            c->dibujarCabeza(lote);
        lote.dibujar();
        for (auto& c : e.ciclistas)
            c->dibujarBicicleta(lote);
        lote.dibujar();
        triangulos = double(getEstadisticas()->poligonos);
        e.d->finalizarEscena();
        e.d->presentar();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - inicio).count());
    }
    if (ms.empty())
        return;
    std::vector<double> orden = ms;
    std::sort(orden.begin(), orden.end());
    double suma = 0;
    for (double t : ms)
        suma += t;
    state.counters["median_ms"] = orden[orden.size() / 2];
    state.counters["mean_ms"] = suma / double(ms.size());
    state.counters["p90_ms"] = orden[orden.size() * 9 / 10];
    state.counters["triangles_a_rider"] = triangulos / kCiclistas;
}

void BM_Peloton(benchmark::State& state)
{
    medir(state, 2);
}
BENCHMARK(BM_Peloton)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(kFrames);

void BM_Fila(benchmark::State& state)
{
    medir(state, 15);
}
BENCHMARK(BM_Fila)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(kFrames);

} // namespace

BENCHMARK_MAIN();
