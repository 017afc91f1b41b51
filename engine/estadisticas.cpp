/*
 * Keeps a single process-wide statistics record, created on demand and null until then, so every
 * counting call does nothing without it. Each frame the caller clears the per-frame counters, the
 * draw code bumps them, and dibujarEstadisticas folds the frame into the rate accumulators,
 * refreshes the rates once more than the interval has passed, then writes six lines through the
 * installed text writer.
 */
#include "engine/estadisticas.h"

#include <cstdio>
#include <memory>

#include "engine/escritor_texto.h"
#include "platform/reloj.h"

namespace {

std::unique_ptr<CEstadisticas> g_estadisticas;

// Rate window: rates refresh only once strictly more than this has passed since the last refresh.
constexpr std::uint32_t kIntervaloMs = 500;
constexpr int kFuenteEstadisticas = 0;
constexpr float kSaltoLinea = 20.0f;

} // namespace

void crearEstadisticas()
{
    // A second call keeps the existing counters and rate timing.
    if (g_estadisticas != nullptr)
        return;
    g_estadisticas = std::make_unique<CEstadisticas>();
    g_estadisticas->ultimaActualizacion = plataforma::tiempoMs();
}

void liberarEstadisticas()
{
    g_estadisticas.reset();
}

CEstadisticas* getEstadisticas()
{
    return g_estadisticas.get();
}

void iniciarEstadisticasFrame()
{
    if (CEstadisticas* e = g_estadisticas.get()) {
        e->objetos = 0;
        e->vertices = 0;
        e->poligonos = 0;
        e->texturas = 0;
        e->llamadas = 0;
    }
}

void contarTextura()
{
    if (g_estadisticas != nullptr)
        ++g_estadisticas->texturas;
}

void contarObjeto(std::uint32_t vertices, std::uint32_t poligonos)
{
    if (CEstadisticas* e = g_estadisticas.get()) {
        ++e->objetos;
        e->vertices += vertices;
        e->poligonos += poligonos;
    }
}

void contarLlamada()
{
    if (g_estadisticas != nullptr)
        ++g_estadisticas->llamadas;
}

void dibujarEstadisticas()
{
    CEstadisticas* e = g_estadisticas.get();
    if (e == nullptr)
        return;
    const std::uint32_t ahora = plataforma::tiempoMs();
    ++e->frames;
    e->poligonosAcumulados += e->poligonos;
    // Unsigned, so that the clock wrapping at 2^32 still gives the time that passed.
    const std::uint32_t transcurrido = ahora - e->ultimaActualizacion;
    if (transcurrido > kIntervaloMs) {
        // Frames over elapsed milliseconds, scaled to seconds: 30 frames in 510 ms gives 30 * 1000
        // / 510, about 58.8 FPS.
        e->framesPorSegundo = float(double(e->frames) * 1000.0 / transcurrido);
        e->poligonosPorSegundo = float(double(e->poligonosAcumulados) * 1000.0 / transcurrido);
        e->frames = 0;
        e->poligonosAcumulados = 0;
        e->ultimaActualizacion = ahora;
    }
    // Counting and rates run even while hidden, so the figures are current the moment the overlay
    // is shown.
    if (!e->visible)
        return;
    char lineas[6][64];
    std::snprintf(lineas[0], sizeof lineas[0], "FPS %.3f", double(e->framesPorSegundo));
    std::snprintf(lineas[1], sizeof lineas[1], "PPS %.0f", double(e->poligonosPorSegundo));
    std::snprintf(lineas[2], sizeof lineas[2], "Objs %u", e->objetos);
    std::snprintf(lineas[3], sizeof lineas[3], "Verts %u", e->vertices);
    std::snprintf(lineas[4], sizeof lineas[4], "Polys %u", e->poligonos);
    std::snprintf(lineas[5], sizeof lineas[5], "Texturas %u", e->texturas);
    for (int i = 0; i < 6; ++i)
        escribirConFuente(kFuenteEstadisticas, 0.0f, kSaltoLinea * float(i), std::nullopt, lineas[i]);
}
