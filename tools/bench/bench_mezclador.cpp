// The mixer's cost per second of sound: eight buffers of the formats the game plays (mono and stereo, 8 and 16 bit,
// 11,025 to 44,100 Hz, some resampled, with volume and pan) mixed into one second of 44,100-Hz stereo output.
#include "platform/mezclador.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

void BM_OchoBuffersUnSegundo(benchmark::State& estado)
{
    mezclador::abrir(true);
    const mezclador::FormatoBuffer formatos[] = {{2, 16, 22050}, {2, 16, 44100}, {1, 16, 22050}, {1, 8, 11025},
                                                 {2, 8, 22050},  {1, 16, 44100}, {2, 16, 22050}, {1, 16, 11025}};
    const unsigned controles = mezclador::kControlFrecuencia | mezclador::kControlPan | mezclador::kControlVolumen;
    int n = 0;
    for (const auto& f : formatos) {
        mezclador::Buffer* b = mezclador::crearBuffer(f, f.alineacion() * f.frecuencia * 3, controles);
        void* p = nullptr;
        unsigned bytes = 0;
        mezclador::bloquear(b, 0, mezclador::tamano(b), &p, &bytes, nullptr, nullptr);
        for (unsigned i = 0; i < bytes; ++i)
            static_cast<unsigned char*>(p)[i] = static_cast<unsigned char>(i * 37 + n);
        mezclador::desbloquear(b);
        mezclador::setVolumen(b, -300 * n);
        mezclador::setPan(b, 1200 * (n - 4));
        if (n % 3 == 1)
            mezclador::setFrecuencia(b, f.frecuencia * 9 / 10);
        mezclador::reproducir(b, true);
        ++n;
    }
    std::vector<int16_t> salida(2 * mezclador::kFrecuenciaSalida);
    for (auto _ : estado) {
        // One second, in the 1,024-frame blocks the audio thread asks for.
        const unsigned segundo = mezclador::kFrecuenciaSalida;
        for (unsigned hecho = 0; hecho < segundo; hecho += 1024) {
            const unsigned frames = std::min(1024u, segundo - hecho);
            mezclador::mezclar(salida.data() + 2 * hecho, frames);
        }
        benchmark::DoNotOptimize(salida.data());
    }
    mezclador::cerrar();
}
BENCHMARK(BM_OchoBuffersUnSegundo)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
