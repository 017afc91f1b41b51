// The cost of the manager screens' tables: a five-column list filled with 600 rows (each cell's text set, as the
// screens fill rankings) and one frame of it drawn, over the recording graphics layer with the default install
// folder's font. Headless:
//   build/tools/bench/bench_multilista
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

#include "core/sistema_ficheros.h"
#include "engine/dispositivo_entrada.h"
#include "engine/dispositivo_render.h"
#include "engine/gestor_fuentes.h"
#include "engine/gestor_texturas.h"
#include "engine/tarjetas_video.h"
#include "gui/gestor_controles.h"
#include "gui/lista_texto.h"
#include "gui/multi_lista.h"
#include "platform/capa_grabadora.h"

namespace {

constexpr int kFilas = 600;
constexpr int kColumnas = 5;

// Mounts the install folder as "./" before the texture path and font path are added, since both
// are given relative to that root; the device starts in an 800 x 600, 32-bit mode on the recording
// layer, so nothing needs a display.
CGestorControles* crearEntorno()
{
    CSistemaFicheros::activar();
    CSistemaFicheros::agregarRaiz(RODALIA_INSTALL_DIR, "./");
    crearDispositivoRender(false, std::make_unique<plataforma::CapaGrabadora>());
    const CListaTarjetas lista(true);
    getDispositivoRender()->iniciarPantallaCompleta(
        nullptr, lista.get(0), lista.get(0).dispositivos[0], CModoVideo(800, 600, 32));
    crearGestorTexturas(0);
    getGestorTexturas()->agregarRuta("./");
    crearDispositivoEntrada(kEntradaMensajes, nullptr);
    CGestorFuentes::crear();
    CGestorFuentes::agregarRuta("./gfx/fonts/");
    // Never destroyed: it serves every benchmark.
    return new CGestorControles();
}

CGestorControles* preparar()
{
    // A function-local static, so the environment is built on the first call only and both
    // benchmarks share the same manager.
    static CGestorControles* gui = crearEntorno();
    return gui;
}

Multilista* crearLista(CGestorControles* gui, int grupo)
{
    CParamMultiLista p;
    p.id = gui->nuevoIdControl();
    p.x = 20;
    p.y = 100;
    p.ancho = 760;
    p.alto = 400;
    p.efAct = EFECTO_REC_LISO;
    p.efSel = EFECTO_REC_LISO;
    for (int c = 0; c < kColumnas; ++c)
        p.columnas.push_back({c * 150, 150, 3, "Ocr10.dat", 0xFFFFFFFF});
    p.desplazador.tieneFondo = false;
    p.desplazador.tieneBarra = false;
    return crearMultilistaParam(p, gui->buscarGrupo(grupo), nullptr);
}

void llenar(Multilista* m)
{
    // The longest text, "Rider 599, 4", has 12 characters and fits easily; snprintf would truncate
    // anything longer.
    char texto[32];
    // Each row is inserted and its five cells set at once, so one fill makes 600 insertions and
    // 3,000 text calls.
    for (int r = 0; r < kFilas; ++r) {
        m->insertarFila(-1);
        for (int c = 0; c < kColumnas; ++c) {
            std::snprintf(texto, sizeof texto, "Rider %d, %d", r, c);
            m->setTexto(texto, c, -1, r);
        }
    }
}

void BM_LlenarYDibujar(benchmark::State& estado)
{
    CGestorControles* gui = preparar();
    for (auto _ : estado) {
        const int grupo = gui->crearGrupo(0);
        gui->mostrarGrupo(grupo);
        Multilista* m = crearLista(gui, grupo);
        llenar(m);
        gui->dibujar();
        // Destroying the group is left out of the timing, yet it still runs each iteration, so
        // every iteration starts from a new group and lists do not pile up.
        estado.PauseTiming();
        gui->destruirGrupo(grupo);
        estado.ResumeTiming();
    }
}
BENCHMARK(BM_LlenarYDibujar)->Unit(benchmark::kMillisecond);

void BM_UnFrame(benchmark::State& estado)
{
    CGestorControles* gui = preparar();
    // The list is built and filled once, outside the loop, so only the drawing of the full 600-row
    // list is timed.
    const int grupo = gui->crearGrupo(0);
    gui->mostrarGrupo(grupo);
    llenar(crearLista(gui, grupo));
    for (auto _ : estado)
        gui->dibujar();
    // Removing the group leaves the shared manager without this list for any later benchmark.
    gui->destruirGrupo(grupo);
}
BENCHMARK(BM_UnFrame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
