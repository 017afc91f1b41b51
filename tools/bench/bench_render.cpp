// The time of one 800 x 600 frame drawn by the render device on OpenGL: 50,000 lit triangles from vertex buffers
// (25 objects of 2,000, as the 3D objects draw them) and 2,000 blended screen-space quads (as the GUI draws its text
// and pictures), cleared, begun, ended and presented into a window. It needs a display:
//   xvfb-run -a build/tools/bench/bench_render
// (LIBGL_ALWAYS_SOFTWARE=1 for Mesa's software renderer on a machine with a graphics driver).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "core/matriz.h"
#include "engine/dispositivo_render.h"
#include "engine/estadisticas.h"
#include "engine/tabla_buffers.h"
#include "platform/ventana.h"

namespace {

constexpr int kObjetos = 25;
constexpr int kColumnas = 50; // quads of an object's grid: 50 x 20 quads, 2,000 triangles
constexpr int kFilas = 20;
constexpr int kQuads2D = 2000;

plataforma::ResultadoMensaje procedimiento(
    plataforma::Ventana* v, unsigned m, plataforma::ParamW w, plataforma::ParamL l)
{
    return plataforma::procesarPorDefecto(v, m, w, l);
}

// A gently waved grid one unit wide lying in x and z, its normals up.
int crearMalla(std::vector<std::uint16_t>& indices)
{
    const int numVertices = (kColumnas + 1) * (kFilas + 1);
    const int b = crearBuffer(numVertices, BUFFER_VERTICE_NORMAL, true, BUFFER_SOLO_ESCRITURA);
    auto* v = static_cast<VERTICE_NORMAL*>(bloquearBuffer(b, BLOQUEO_SOLO_ESCRITURA));
    if (v == nullptr)
        return -1;
    for (int f = 0; f <= kFilas; ++f)
        for (int c = 0; c <= kColumnas; ++c) {
            const float x = float(c) / kColumnas - 0.5f;
            const float z = float(f) / kFilas - 0.5f;
            const float ny = 1.0f;
            const float nx = 0.2f * std::sin(float(c));
            v[f * (kColumnas + 1) + c] = {x, 0.02f * std::sin(float(c + f)), z, nx, ny, 0, 0, 0};
        }
    desbloquearBuffer(b);
    indices.clear();
    for (int f = 0; f < kFilas; ++f)
        for (int c = 0; c < kColumnas; ++c) {
            const auto i = std::uint16_t(f * (kColumnas + 1) + c);
            const auto abajo = std::uint16_t(i + kColumnas + 1);
            for (std::uint16_t k :
                {i, abajo, std::uint16_t(i + 1), std::uint16_t(i + 1), abajo, std::uint16_t(abajo + 1)})
                indices.push_back(k);
        }
    return b;
}

void BM_Frame800x600(benchmark::State& state)
{
    plataforma::Ventana* ventana = plataforma::crearVentana("Rodalia render benchmark", 800, 600, procedimiento);
    if (ventana == nullptr) {
        state.SkipWithError("no display: run it under xvfb-run -a");
        return;
    }
    plataforma::mostrarVentana(ventana, true);
    const CListaTarjetas tarjetas(true);
    crearDispositivoRender(false);
    CDispositivoRender* d = getDispositivoRender();
    if (!d->iniciarVentana(ventana, tarjetas.get(0), tarjetas.get(0).dispositivos[0],
            plataforma::rectanguloClientePantalla(ventana))) {
        state.SkipWithError("the render device did not start");
        liberarDispositivoRender();
        plataforma::destruirVentana(ventana);
        return;
    }
    crearTablaBuffers();
    crearEstadisticas();
    std::vector<std::uint16_t> indices;
    const int malla = crearMalla(indices);

    // The game's default state and light.
    d->setEstado(ER_ZBUFFER, 1);
    d->setEstado(ER_ILUMINACION, 1);
    d->setEstado(ER_CARAS, 3);
    d->setLuz(0, -0.7071068f, 0.7071068f, 0.5f, 0.5f, 0.5f, 0.7f, 0.7f, 0.7f, 0, 0, 0);
    CMatriz vista; // looking down at 45 degrees from (0, 4, -4)
    vista.m[1][1] = 0.7071068f;
    vista.m[1][2] = -0.7071068f;
    vista.m[2][1] = 0.7071068f;
    vista.m[2][2] = 0.7071068f;
    vista.m[3][2] = 5.656854f;
    CMatriz proyeccion; // 60 degrees, 4:3, near 1, far 100
    proyeccion.m[0][0] = 1.299038f;
    proyeccion.m[1][1] = 1.732051f;
    proyeccion.m[2][2] = 100.0f / 99.0f;
    proyeccion.m[2][3] = 1.0f;
    proyeccion.m[3][2] = -100.0f / 99.0f;
    proyeccion.m[3][3] = 0.0f;
    std::vector<CMatriz> mundos(kObjetos);
    for (int i = 0; i < kObjetos; ++i)
        mundos[std::size_t(i)].setTraslacion(float(i % 5) - 2.0f, 0, float(i / 5) - 2.0f);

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
        d->setEstado(ER_ZBUFFER, 1);
        d->setEstado(ER_ILUMINACION, 1);
        d->setTransformacion(TRANSFORMACION_VISTA, &vista);
        d->setTransformacion(TRANSFORMACION_PROYECCION, &proyeccion);
        poligonos = 0;
        for (const CMatriz& mundo : mundos) {
            d->setTransformacion(TRANSFORMACION_MUNDO, &mundo);
            poligonos += dibujarBuffer(malla, 0, (kColumnas + 1) * (kFilas + 1), indices.data(), int(indices.size()));
        }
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
    liberarDispositivoRender();
    plataforma::destruirVentana(ventana);
}
BENCHMARK(BM_Frame800x600)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

} // namespace

BENCHMARK_MAIN();
