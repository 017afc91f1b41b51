// What a frame costs on the software renderer, 600 frames of each scene at 800 x 600 in a window, presented:
//   - Vacio: the empty frame (clear, begin, end, present);
//   - Hud: a HUD-like screen of 40 textured quads and 800 glyphs (40 strings of 20) in the default font;
//   - Carrera: 50,000 lit triangles from 25 vertex buffers, then that HUD over them.
// Each frame is timed on its own; the counters give the median, the mean, the 10th and 90th percentiles in
// milliseconds, the frames a second at the median and the last frame's pixels that are not black. Mesa's llvmpipe
// takes its rasteriser threads from LP_NUM_THREADS, read once when the driver starts, so run it once for each count,
// pinned to the cores it may use:
//   LP_NUM_THREADS=2 LIBGL_ALWAYS_SOFTWARE=1 taskset -c 2,3 xvfb-run -a build-rel/tools/bench/bench_coste_frame
// The manager's main page as the game shows it is timed by bench_pagina_manager beside this file.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/sistema_ficheros.h"
#include "engine/dispositivo_render.h"
#include "engine/estadisticas.h"
#include "engine/fuente.h"
#include "engine/gestor_fuentes.h"
#include "engine/gestor_texturas.h"
#include "engine/tabla_buffers.h"
#include "platform/ventana.h"
#include "escena_3d.h"
#include "ventana_bench.h"

namespace {

constexpr int kFrames = 600;
constexpr int kQuadsHud = 40;
constexpr int kTextosHud = 40;
constexpr int kLetrasTexto = 20;

// The window, the device on OpenGL, the texture and font managers over the install folder.
class Entorno {
public:
    bool iniciar(std::string& error)
    {
        d = ventana_bench::abrir("Rodalia frame cost", ventana_, error);
        if (d == nullptr)
            return false;
        CSistemaFicheros::activar();
        CSistemaFicheros::agregarRaiz(RODALIA_INSTALL_DIR "/", "./");
        crearTablaBuffers();
        crearEstadisticas();
        crearGestorTexturas(0);
        CInterfazTexturas* g = getGestorTexturas();
        piel_ = g->cargarTextura(nullptr, "./gfx/controles/piel.tga");
        if (piel_ < 0 || !g->crearTextura(piel_, false, false)) {
            error = "no gfx/controles/piel.tga in " RODALIA_INSTALL_DIR;
            return false;
        }
        CGestorFuentes::crear();
        CGestorFuentes::agregarRuta("./gfx/fonts/");
        const int f = CGestorFuentes::cargarFuente("ocr12.dat");
        fuente_ = CGestorFuentes::getFuente(f);
        if (fuente_ == nullptr) {
            error = "no gfx/fonts/ocr12.dat in " RODALIA_INSTALL_DIR;
            return false;
        }
        return true;
    }
    ~Entorno()
    {
        CGestorFuentes::liberar();
        liberarGestorTexturas();
        liberarEstadisticas();
        liberarTablaBuffers();
        ventana_bench::cerrar(ventana_);
        CSistemaFicheros::cerrarTodo();
    }

    // The HUD: textured quads blended over the image, then the strings.
    void dibujarHud()
    {
        d->setEstado(ER_ZBUFFER, 0);
        d->setEstado(ER_ILUMINACION, 0);
        d->setEstado(ER_MEZCLA, 1);
        d->setEstado(ER_MEZCLA_ORIGEN, 5);
        d->setEstado(ER_MEZCLA_DESTINO, 8);
        getGestorTexturas()->usarTextura(0, piel_);
        for (int q = 0; q < kQuadsHud; ++q) {
            const float x = float((q % 8) * 96 + 8);
            const float y = float((q / 8) * 112 + 8);
            const VERTICE_TL v[4] = {
                {x, y, 0, 1, 0xFFFFFFFF, 0, 0.125f},
                {x + 80, y, 0, 1, 0xFFFFFFFF, 0.25f, 0.125f},
                {x, y + 32, 0, 1, 0xFFFFFFFF, 0, 0.1875f},
                {x + 80, y + 32, 0, 1, 0xFFFFFFFF, 0.25f, 0.1875f},
            };
            d->dibujarTiraTL(v, 4);
        }
        d->setEstado(ER_MEZCLA, 0);
        for (int t = 0; t < kTextosHud; ++t)
            fuente_->escribir(float((t % 4) * 200 + 4), float((t / 4) * 56 + 44), textos_[std::size_t(t)].c_str());
    }

    CDispositivoRender* d = nullptr;

private:
    plataforma::Ventana* ventana_ = nullptr;
    int piel_ = -1;
    const CFont* fuente_ = nullptr;
    std::vector<std::string> textos_ = [] {
        std::vector<std::string> t;
        for (int i = 0; i < kTextosHud; ++i) {
            char s[64];
            std::snprintf(s, sizeof s, "Rider %02d  +%02d:%02d.%02d", i, i % 60, (i * 7) % 60, (i * 13) % 100);
            t.emplace_back(s, kLetrasTexto);
        }
        return t;
    }();
};

// Times each frame drawn by dibujar, cleared before and presented after.
template <typename F>
void medir(benchmark::State& state, Entorno& e, F dibujar)
{
    std::vector<double> ms;
    ms.reserve(kFrames);
    for (auto _ : state) {
        const auto inicio = std::chrono::steady_clock::now();
        e.d->limpiar(0, 0, 0);
        e.d->iniciarEscena();
        dibujar();
        e.d->finalizarEscena();
        e.d->presentar();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - inicio).count());
    }
    if (ms.empty())
        return;
    // What the last frame drew, as a check that the scene is there: its pixels that are not black.
    std::vector<std::uint32_t> imagen;
    double tinta = 0;
    if (e.d->leerImagen(imagen))
        for (std::uint32_t p : imagen)
            tinta += (p & 0xFFFFFF) != 0 ? 1 : 0;
    state.counters["ink_pixels"] = tinta;
    std::vector<double> orden = ms;
    std::sort(orden.begin(), orden.end());
    const double mediana = orden[orden.size() / 2];
    double suma = 0;
    for (double t : ms)
        suma += t;
    state.counters["median_ms"] = mediana;
    state.counters["mean_ms"] = suma / double(ms.size());
    state.counters["p90_ms"] = orden[orden.size() * 9 / 10];
    // The fastest tenth is the frame's own cost with the least of the machine's other work in it.
    state.counters["p10_ms"] = orden[orden.size() / 10];
    state.counters["fps_at_median"] = 1000.0 / mediana;
    const char* hilos = std::getenv("LP_NUM_THREADS");
    state.SetLabel(std::string("LP_NUM_THREADS=") + (hilos != nullptr ? hilos : "default"));
}

// The surroundings started, or the benchmark skipped with the reason.
bool iniciar(benchmark::State& state, Entorno& e)
{
    std::string error;
    if (e.iniciar(error))
        return true;
    state.SkipWithError(error.c_str());
    return false;
}

void BM_Vacio(benchmark::State& state)
{
    Entorno e;
    if (!iniciar(state, e))
        return;
    medir(state, e, [] {});
}
BENCHMARK(BM_Vacio)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(kFrames);

void BM_Hud(benchmark::State& state)
{
    Entorno e;
    if (!iniciar(state, e))
        return;
    medir(state, e, [&] { e.dibujarHud(); });
}
BENCHMARK(BM_Hud)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(kFrames);

void BM_Carrera(benchmark::State& state)
{
    Entorno e;
    if (!iniciar(state, e))
        return;
    CDispositivoRender* d = e.d;
    escena_3d::Escena escena = escena_3d::crear(*d);
    int poligonos = 0;
    medir(state, e, [&] {
        getGestorTexturas()->usarTextura(0, -1);
        poligonos = escena_3d::dibujar(*d, escena);
        d->setEstado(ER_CARAS, 1);
        e.dibujarHud();
    });
    state.counters["lit_triangles"] = poligonos;
}
BENCHMARK(BM_Carrera)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(kFrames);

} // namespace

BENCHMARK_MAIN();
