// The cost of the riders' bodies in one 800 x 600 frame on OpenGL: 180 bodies of one shared model, each blended from
// its two frames into the shared vertex buffer and drawn before the next, against the same draws without the
// writes and against orphaning writes (whole vertices into a fresh store), for bodies of a few hundred vertices.
// It needs a display:
//   xvfb-run -a build-rel/tools/bench/bench_ciclistas
// (LIBGL_ALWAYS_SOFTWARE=1 for Mesa's software renderer on a machine with a graphics driver).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/camara_base.h"
#include "engine/dispositivo_render.h"
#include "engine/estadisticas.h"
#include "engine/gestor_texturas.h"
#include "engine/modelo_animado3d.h"
#include "engine/sistema_grafico.h"
#include "engine/tabla_buffers.h"
#include "platform/capa_diferida.h"
#include "platform/ventana.h"
#include "tools/autor_3d.h"

namespace {

constexpr int kCiclistas = 180;

plataforma::ResultadoMensaje procedimiento(
    plataforma::Ventana* v, unsigned m, plataforma::ParamW w, plataforma::ParamL l)
{
    return plataforma::procesarPorDefecto(v, m, w, l);
}

// Frame k of a body: a tube of `anillos` rings of 12 vertices, 180 units tall, swaying with k.
std::unique_ptr<CMalla3D> fotograma(int k, int anillos)
{
    CAutorMalla m("cuerpo", CAutorMalla::Formato::Colores);
    const CColorVertice color{0.8f, 0.1f, 0.1f};
    for (int a = 0; a < anillos; ++a)
        for (int i = 0; i < 12; ++i) {
            const float angulo = float(i) * 6.2831853f / 12.0f;
            const float y = 180.0f * float(a) / float(anillos - 1);
            m.vertice({20.0f * std::cos(angulo) + float(k) * 0.02f * y, y, 20.0f * std::sin(angulo)}, 0, 0, color);
        }
    for (int a = 0; a + 1 < anillos; ++a)
        for (int i = 0; i < 12; ++i) {
            const int p = a * 12 + i, q = a * 12 + (i + 1) % 12;
            m.triangulo(p, p + 12, q);
            m.triangulo(q, p + 12, q + 12);
        }
    return m.construir();
}

struct Escena {
    plataforma::Ventana* ventana = nullptr;
    std::vector<CModeloAnimado3D> cuerpos;
    CCamaraBase camara;
};

bool crearEscena(Escena& e, int anillos, std::string& error)
{
    // Every frame drawn and shown at once, unpaced: the benchmark measures the drawing.
    setenv(plataforma::kVariableSinLimite, "1", 1);
    e.ventana = plataforma::crearVentana("Rodalia riders benchmark", 800, 600, procedimiento);
    if (e.ventana == nullptr) {
        error = "no display: run it under xvfb-run -a";
        return false;
    }
    plataforma::mostrarVentana(e.ventana, true);
    static const CListaTarjetas tarjetas(true);
    crearDispositivoRender(false);
    if (!getDispositivoRender()->iniciarVentana(e.ventana, tarjetas.get(0), tarjetas.get(0).dispositivos[0],
            plataforma::rectanguloClientePantalla(e.ventana))) {
        error = "the render device did not start";
        return false;
    }
    crearTablaBuffers();
    crearEstadisticas();
    crearGestorTexturas(0);
    setEstadoInicial();
    setIluminacion(false);
    std::vector<std::unique_ptr<CMalla3D>> frames;
    for (int k = 0; k < 8; ++k)
        frames.push_back(fotograma(k, anillos));
    auto autor = crearModeloAnimadoAutor("Cuerpo", 30.0f, std::move(frames), error);
    if (autor == nullptr)
        return false;
    getTablaRecursos3D()->agregar(recursoModeloAutor(*autor));
    CFlujoBytes bytes;
    autor->guardar(bytes);
    bytes.setPosicion(CPosicionFlujo(8));
    CModeloAnimado3D modelo;
    if (!modelo.cargar(&bytes)) {
        error = "the body does not load";
        return false;
    }
    // A bunch of 12 abreast and 15 deep, 100 units apart, every rider at his own phase.
    e.cuerpos.resize(kCiclistas);
    for (int i = 0; i < kCiclistas; ++i) {
        CModeloAnimado3D& c = e.cuerpos[std::size_t(i)];
        c = modelo;
        c.setPosicion(CVector3D(float(i % 12) * 100.0f - 550.0f, 0.0f, float(i / 12) * 100.0f));
        c.setTiempo(std::uint32_t(i * 37));
    }
    e.camara.setPosicion(CVector3D(0, 900, -1200));
    e.camara.setObjetivo(CVector3D(0, 0, 700));
    return true;
}

void liberarEscena(Escena& e)
{
    e.cuerpos.clear();
    liberarTablaRecursos3D();
    liberarGestorTexturas();
    liberarEstadisticas();
    liberarTablaBuffers();
    liberarDispositivoRender();
    if (e.ventana != nullptr)
        plataforma::destruirVentana(e.ventana);
}

// range(0): rings of 12 vertices of the body; range(1): 0 draws only, 1 draws as the bodies do (the blended positions
// written into the buffer's range before each draw), 2 writes the range's whole vertices into a fresh store instead.
void BM_Cuerpos180(benchmark::State& state)
{
    Escena e;
    std::string error;
    if (!crearEscena(e, int(state.range(0)), error)) {
        state.SkipWithError(error.c_str());
        liberarEscena(e);
        return;
    }
    const int modo = int(state.range(1));
    // The first frame's vertices as the buffer holds them, for the orphaning writes.
    std::vector<VERTICE_COLOR> plantilla(std::size_t(verticesBuffer(e.cuerpos[0].getBuffer())));
    escribirVerticesGeometria(*e.cuerpos[0].getAnimacion()->getFotograma(0), BUFFER_VERTICE_COLOR, plantilla.data());
    CDispositivoRender* d = getDispositivoRender();
    const CParteMalla& nivel = *getTablaRecursos3D()->getRecurso(e.cuerpos[0].getRecurso())->getLOD(0);
    for (auto _ : state) {
        iniciarFrame();
        setCamara(&e.camara);
        for (CModeloAnimado3D& c : e.cuerpos) {
            c.setTiempo(c.getTiempo() + 16);
            if (modo == 1) {
                c.dibujarAnimado();
            } else if (modo == 2) {
                // Orphaning: the level's whole vertices (the first frame's, then the blended positions) into a fresh
                // store, so that no write waits for the draws before it.
                d->setTransformacion(TRANSFORMACION_MUNDO, c.getMatrizMundo());
                int i = 0, j = 0;
                float u = 0;
                c.getFotogramas(i, j, u);
                const std::vector<CVector3D>& pi = *c.getAnimacion()->getPosiciones(i);
                const std::vector<CVector3D>& pj = *c.getAnimacion()->getPosiciones(j);
                auto* v = static_cast<VERTICE_COLOR*>(bloquearBuffer(c.getBuffer(),
                    BLOQUEO_SOLO_ESCRITURA | BLOQUEO_DESCARTAR, int(nivel.primerVertice), int(nivel.numVertices)));
                std::memcpy(v, plantilla.data() + nivel.primerVertice, nivel.numVertices * sizeof(VERTICE_COLOR));
                for (std::uint32_t k = 0; k < nivel.numVertices; ++k) {
                    const CVector3D p = pi[nivel.primerVertice + k] * (1.0f - u) + pj[nivel.primerVertice + k] * u;
                    v[k].x = p.x;
                    v[k].y = p.y;
                    v[k].z = p.z;
                }
                desbloquearBuffer(c.getBuffer());
                dibujarBuffer(c.getBuffer(), int(nivel.primerVertice), int(nivel.numVertices), nivel.datosIndices(),
                    int(nivel.indices->size()));
            } else {
                d->setTransformacion(TRANSFORMACION_MUNDO, c.getMatrizMundo());
                dibujarBuffer(c.getBuffer(), int(nivel.primerVertice), int(nivel.numVertices), nivel.datosIndices(),
                    int(nivel.indices->size()));
            }
        }
        finalizarFrame();
    }
    state.counters["vertices_per_body"] = double(nivel.numVertices);
    state.counters["triangles_per_body"] = double(nivel.indices->size() / 3);
    liberarEscena(e);
}
BENCHMARK(BM_Cuerpos180)
    ->ArgsProduct({{10, 25}, {0, 1, 2}})
    ->ArgNames({"rings", "mode"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();
