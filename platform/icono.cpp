/*
 * Draws the game icon procedurally, colouring each pixel by its distance and angle from the image
 * centre, and hands the pixels to SDL as a window icon. Only kIdIconoJuego has an image; any other
 * id yields an empty vector, which ponerIcono takes as nothing to do.
 */
#include "platform/icono.h"

#include <cmath>

#include <SDL.h>

namespace plataforma {

namespace {

// ARGB with alpha in the top byte; alpha 0 leaves everything outside the tyre see-through.
constexpr std::uint32_t kTransparente = 0x00000000;
constexpr std::uint32_t kNeumatico = 0xFF202020;
constexpr std::uint32_t kLlanta = 0xFFC8C8D0;
constexpr std::uint32_t kRadio = 0xFF9098A0;
constexpr std::uint32_t kBuje = 0xFFD02828;
constexpr int kNumRadios = 8;

} // namespace

std::vector<std::uint32_t> imagenIcono(int id)
{
    if (id != kIdIconoJuego)
        return {};
    std::vector<std::uint32_t> pixeles(std::size_t(kLadoIcono * kLadoIcono), kTransparente);
    // The centre 15.5 lies between pixels, so the drawing is symmetric about it.
    const double centro = (kLadoIcono - 1) / 2.0;
    const double pi = std::acos(-1.0);
    for (int y = 0; y < kLadoIcono; ++y) {
        for (int x = 0; x < kLadoIcono; ++x) {
            const double dx = x - centro;
            const double dy = y - centro;
            const double r = std::hypot(dx, dy);
            std::uint32_t color = kTransparente;
            // Bands from outside in: tyre over (13, 15.5], rim over (11.5, 13], hub within 3. The
            // hub is tested before the spokes, so spokes stop at the hub.
            if (r <= 15.5 && r > 13.0) {
                color = kNeumatico;
            } else if (r <= 13.0 && r > 11.5) {
                color = kLlanta;
            } else if (r <= 3.0) {
                color = kBuje;
            } else if (r <= 11.5) {
                // Distance to the nearest spoke, measured across it.
                const double angulo = std::atan2(dy, dx);
                const double paso = 2.0 * pi / kNumRadios;
                // remainder gives the offset from the nearest spoke's angle, within half of the
                // 45-degree step, and r·sin of it is the distance across that spoke. Example: r 10
                // at 2 degrees off gives 0.35, a spoke pixel.
                const double resto = std::remainder(angulo, paso);
                if (std::fabs(r * std::sin(resto)) < 0.7)
                    color = kRadio;
            }
            pixeles[std::size_t(y * kLadoIcono + x)] = color;
        }
    }
    return pixeles;
}

void ponerIcono(SDL_Window* ventana, int id)
{
    std::vector<std::uint32_t> pixeles = imagenIcono(id);
    if (ventana == nullptr || pixeles.empty())
        return;
    // The surface wraps the vector's memory without copying it, so it is freed here while the
    // vector still lives.
    SDL_Surface* superficie = SDL_CreateRGBSurfaceWithFormatFrom(
        pixeles.data(), kLadoIcono, kLadoIcono, 32, kLadoIcono * 4, SDL_PIXELFORMAT_ARGB8888);
    if (superficie == nullptr)
        return;
    SDL_SetWindowIcon(ventana, superficie);
    SDL_FreeSurface(superficie);
}

} // namespace plataforma
