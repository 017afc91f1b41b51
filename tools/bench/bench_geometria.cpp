// The load time of a geometry file of about 1 MB: 12 lit meshes of 2,000 vertices and 3,822 triangles each (a
// course's worth of pieces), written by the authoring library into a temporary folder and read back through the
// file layer as the race scene reads its geometry; then the same with each mesh's device buffer built, on the
// recording graphics layer (no display). Meaningful in a Release build:
//   build-rel/tools/bench/bench_geometria
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include <stdlib.h>
#include <unistd.h>

#include "core/sistema_ficheros.h"
#include "engine/dispositivo_render.h"
#include "engine/estadisticas.h"
#include "engine/nodo_geometria.h"
#include "engine/tabla_buffers.h"
#include "platform/capa_grabadora.h"
#include "tools/autor_3d.h"

namespace {

constexpr int kMallas = 12;
constexpr int kLado = 40; // a grid of 40 x 50 vertices: 2,000, and 39 x 49 x 2 = 3,822 triangles

struct FicheroGeometria {
    std::string carpeta;
    long bytes = 0;
};

const FicheroGeometria& fichero()
{
    static const FicheroGeometria f = [] {
        FicheroGeometria r;
        char plantilla[] = "/tmp/rodalia_bench_geo_XXXXXX";
        r.carpeta = std::string(mkdtemp(plantilla)) + "/";
        CAutorNodo nodo;
        for (int m = 0; m < kMallas; ++m) {
            CAutorMalla malla("pieza" + std::to_string(m), CAutorMalla::Formato::Normales);
            malla.parte(m % 4);
            for (int j = 0; j < 50; ++j)
                for (int i = 0; i < kLado; ++i) {
                    const float x = float(i) * 100.0f, z = float(j) * 100.0f;
                    malla.vertice({x, 50.0f * std::sin(x * 0.01f + float(m)), z}, float(i) / kLado, float(j) / 50.0f,
                        CVector3D(0, 1, 0));
                }
            for (int j = 0; j + 1 < 50; ++j)
                for (int i = 0; i + 1 < kLado; ++i) {
                    const int a = j * kLado + i;
                    malla.triangulo(a, a + kLado, a + 1);
                    malla.triangulo(a + 1, a + kLado, a + kLado + 1);
                }
            nodo.agregar(malla.construir());
        }
        for (int t = 0; t < 4; ++t)
            nodo.material(t, ("textura" + std::to_string(t) + ".tga").c_str());
        const std::string ruta = r.carpeta + "pieza.geo";
        if (!nodo.escribirFichero(ruta.c_str()))
            std::abort();
        std::FILE* f = std::fopen(ruta.c_str(), "rb");
        std::fseek(f, 0, SEEK_END);
        r.bytes = std::ftell(f);
        std::fclose(f);
        CSistemaFicheros::activar();
        CSistemaFicheros::agregarRaiz(r.carpeta.c_str(), "./");
        return r;
    }();
    return f;
}

void BM_CargarGeometria1MB(benchmark::State& state)
{
    const FicheroGeometria& f = fichero();
    for (auto _ : state) {
        CNodoGeometria nodo;
        if (!nodo.cargar("./", "pieza.geo", false) || nodo.getNumMallas() != kMallas)
            state.SkipWithError("the file did not load");
        benchmark::DoNotOptimize(nodo);
    }
    state.counters["file_bytes"] = double(f.bytes);
    state.SetBytesProcessed(std::int64_t(state.iterations()) * f.bytes);
}

void BM_CargarYPrepararGeometria1MB(benchmark::State& state)
{
    const FicheroGeometria& f = fichero();
    crearDispositivoRender(false, std::make_unique<plataforma::CapaGrabadora>());
    const CListaTarjetas lista(true);
    if (!getDispositivoRender()->iniciarPantallaCompleta(
            nullptr, lista.get(0), lista.get(0).dispositivos[0], CModoVideo(800, 600, 32))) {
        state.SkipWithError("the recording device did not start");
        liberarDispositivoRender();
        return;
    }
    for (auto _ : state) {
        crearTablaBuffers();
        CNodoGeometria nodo;
        if (!nodo.cargar("./", "pieza.geo", false) || !nodo.prepararMallas())
            state.SkipWithError("the file did not load");
        liberarTablaBuffers();
    }
    liberarDispositivoRender();
    state.counters["file_bytes"] = double(f.bytes);
    state.SetBytesProcessed(std::int64_t(state.iterations()) * f.bytes);
}

} // namespace

BENCHMARK(BM_CargarGeometria1MB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CargarYPrepararGeometria1MB)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
