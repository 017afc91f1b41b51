// The time of one 800 x 600 frame drawn by the render device on OpenGL: 50,000 lit triangles from vertex buffers
// (25 objects of 2,000, as the 3D objects draw them) and 2,000 blended screen-space quads (as the GUI draws its text
// and pictures), cleared, begun, ended and presented into a window. It needs a display:
//   xvfb-run -a build/tools/bench/bench_render
// (LIBGL_ALWAYS_SOFTWARE=1 for Mesa's software renderer on a machine with a graphics driver).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "core/matriz.h"
#include "engine/dispositivo_render.h"
#include "engine/estadisticas.h"
#include "engine/tabla_buffers.h"
#include "platform/ventana.h"
#include "escena_3d.h"
#include "ventana_bench.h"

namespace {

constexpr int kQuads2D = 2000;

void BM_Frame800x600(benchmark::State& state)
{
    plataforma::Ventana* ventana = nullptr;
    std::string error;
    CDispositivoRender* d = ventana_bench::abrir("Rodalia render benchmark", ventana, error);
    if (d == nullptr) {
        state.SkipWithError(error.c_str());
        ventana_bench::cerrar(ventana);
        return;
    }
    crearTablaBuffers();
    crearEstadisticas();
    escena_3d::Escena escena = escena_3d::crear(*d);

    std::vector<VERTICE_TL> quads(std::size_t(kQuads2D) * 4);
    for (int q = 0; q < kQuads2D; ++q) {
        const float x = float((q * 37) % 784);
        const float y = float((q * 53) % 584);
        const std::uint32_t color = 0x80000000u | (std::uint32_t(q) * 2654435761u >> 8);
        VERTICE_TL* v = &quads[std::size_t(q) * 4];
        v[0] = {x, y, 0, 1, color, 0, 0};
        v[1] = {x + 16, y, 0, 1, color, 1, 0};
        v[2] = {x + 16, y + 16, 0, 1, color, 1, 1};
        v[3] = {x, y + 16, 0, 1, color, 0, 1};
    }

    int poligonos = 0;
    for (auto _ : state) {
        d->limpiar(0, 0, 0);
        d->iniciarEscena();
        iniciarEstadisticasFrame();
        poligonos = escena_3d::dibujar(*d, escena);
        // The GUI: blended quads without depth.
        d->setEstado(ER_ZBUFFER, 0);
        d->setEstado(ER_MEZCLA, 1);
        d->setEstado(ER_MEZCLA_ORIGEN, 5);
        d->setEstado(ER_MEZCLA_DESTINO, 8);
        for (int q = 0; q < kQuads2D; ++q)
            d->dibujarAbanicoTL(&quads[std::size_t(q) * 4], 4);
        d->setEstado(ER_MEZCLA, 0);
        dibujarEstadisticas();
        d->finalizarEscena();
        d->presentar();
    }
    state.counters["lit_triangles"] = poligonos;
    state.counters["quads_2d"] = kQuads2D;

    liberarEstadisticas();
    liberarTablaBuffers();
    ventana_bench::cerrar(ventana);
}
BENCHMARK(BM_Frame800x600)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

} // namespace

BENCHMARK_MAIN();
