// The cost of one race AI step: the calibration's flat 180-km and mountain 160-km stages with a full field (20 teams
// of 9, and 22 teams of 9) raced from start to finish, each 100-ms step timed on its own. Every race is run three times (the runs are
// identical step by step) and each step counts with its cheapest run, so that what the machine does meanwhile
// (preemption, interrupts, another process's cache traffic) drops out. Reports the mean, the 99.9th percentile and
// the worst step in microseconds, both on the wall clock and in the thread's own CPU time, and the heap allocations
// made inside steps (from the first step on).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "core/informe_error.h"
#include "platform/reloj.h"
#include "race_ai/spine/estado_carrera.h"
#include "race_ai/spine/motor_ia.h"
#include "tools/runner/campo_etapa.h"
#include "tools/runner/etapa_generada.h"

namespace {
// Counted only while a step runs; the benchmark is single-threaded, the atomics are for safety.
std::atomic<bool> contando{false};
std::atomic<std::int64_t> asignaciones{0};
std::atomic<std::int64_t> bytesAsignados{0};

void* asignar(std::size_t n)
{
    if (contando.load(std::memory_order_relaxed)) {
        asignaciones.fetch_add(1, std::memory_order_relaxed);
        bytesAsignados.fetch_add(static_cast<std::int64_t>(n), std::memory_order_relaxed);
    }
    if (void* p = std::malloc(n == 0 ? 1 : n))
        return p;
    throw std::bad_alloc();
}

void* asignarAlineado(std::size_t n, std::align_val_t a)
{
    if (contando.load(std::memory_order_relaxed)) {
        asignaciones.fetch_add(1, std::memory_order_relaxed);
        bytesAsignados.fetch_add(static_cast<std::int64_t>(n), std::memory_order_relaxed);
    }
    const auto alineacion = static_cast<std::size_t>(a);
    const std::size_t tam = (std::max<std::size_t>(n, 1) + alineacion - 1) / alineacion * alineacion;
    if (void* p = std::aligned_alloc(alineacion, tam))
        return p;
    throw std::bad_alloc();
}
} // namespace

void* operator new(std::size_t n)
{
    return asignar(n);
}
void* operator new[](std::size_t n)
{
    return asignar(n);
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept
{
    try {
        return asignar(n);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept
{
    try {
        return asignar(n);
    } catch (...) {
        return nullptr;
    }
}
void* operator new(std::size_t n, std::align_val_t a)
{
    return asignarAlineado(n, a);
}
void* operator new[](std::size_t n, std::align_val_t a)
{
    return asignarAlineado(n, a);
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete[](void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept
{
    std::free(p);
}

namespace {
constexpr const char* AJUSTES = "scripts/ia+.ini";
constexpr int SEMILLA = 1; // the calibration's first seed
constexpr int POR_EQUIPO = 9;
constexpr int MARGEN_PASOS = 36000;

double usCpuHilo()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

double percentil(std::vector<double> v, double p)
{
    if (v.empty())
        return 0.0;
    const auto k = static_cast<size_t>(p * static_cast<double>(v.size() - 1));
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(k), v.end());
    return v[k];
}

// With RODALIA_BENCH_DEAREST=N, the N dearest steps (their cheapest run) go to standard error: the worst step alone
// hides the next ones, which an aim on the worst step needs too.
void escribirMasCaros(const std::string& etapa, const std::vector<double>& muro)
{
    const char* valor = std::getenv("RODALIA_BENCH_DEAREST");
    if (!valor)
        return;
    const long pedidos = std::clamp(std::strtol(valor, nullptr, 10), 0L, 1000L);
    std::vector<size_t> pasos(muro.size());
    for (size_t k = 0; k < pasos.size(); ++k)
        pasos[k] = k;
    const auto n = static_cast<std::ptrdiff_t>(std::min(static_cast<size_t>(pedidos), pasos.size()));
    std::partial_sort(pasos.begin(), pasos.begin() + n, pasos.end(),
        [&](size_t a, size_t b) { return muro[a] > muro[b]; });
    std::fprintf(stderr, "%s, the dearest steps (us):", etapa.c_str());
    for (std::ptrdiff_t k = 0; k < n; ++k)
        std::fprintf(stderr, " %zu %.1f%s", pasos[static_cast<size_t>(k)], muro[pasos[static_cast<size_t>(k)]],
            k + 1 < n ? "," : "");
    std::fprintf(stderr, "\n");
}

void pasoIA(benchmark::State& state, PerfilEtapa perfil, int km, int equipos)
{
    CRegistroErrores registro; // the engine's reports stay out of the figures
    const CEtapaGenerada etapa(perfil, km, CContextoCampo::generar(SEMILLA, equipos, POR_EQUIPO), -1);
    const int maxPasos = km * 1000 * 2 + MARGEN_PASOS; // twice a 36-km/h bunch's steps, and a margin
    std::vector<double> muro, cpu;                     // every step's cost over the runs so far, in microseconds
    muro.reserve(static_cast<size_t>(maxPasos));
    cpu.reserve(muro.capacity());
    std::int64_t pasosContados = 0, pasosConAsignacion = 0;
    bool terminada = true;
    bool primera = true;
    asignaciones = 0;
    bytesAsignados = 0;

    for (auto _ : state) {
        plataforma::fijarSemillaReloj(SEMILLA);
        CMotorIA::fijarSemillas(SEMILLA, SEMILLA + 1);
        CMotorIA motor;
        if (!motor.iniciar(etapa.recorrido(), etapa.contexto(), AJUSTES, RODALIA_INSTALL_DIR) ||
            !motor.comenzarCarrera()) {
            state.SkipWithError("the race did not start");
            break;
        }
        CEstadoCarrera& estado = *motor.getEstado();
        double carreraUs = 0.0;
        size_t n = 0;
        while (n < static_cast<size_t>(maxPasos) && !estado.haTerminado()) {
            const std::int64_t antes = asignaciones.load(std::memory_order_relaxed);
            const double c0 = usCpuHilo();
            const auto t0 = std::chrono::steady_clock::now();
            contando.store(true, std::memory_order_relaxed);
            motor.update(CMotorIA::MS_PASO);
            contando.store(false, std::memory_order_relaxed);
            const auto t1 = std::chrono::steady_clock::now();
            const double c1 = usCpuHilo();
            const double us = std::chrono::duration<double, std::micro>(t1 - t0).count();
            if (primera || n >= muro.size()) {
                muro.push_back(us);
                cpu.push_back(c1 - c0);
            } else {
                muro[n] = std::min(muro[n], us);
                cpu[n] = std::min(cpu[n], c1 - c0);
            }
            carreraUs += us;
            ++pasosContados;
            pasosConAsignacion += asignaciones.load(std::memory_order_relaxed) != antes ? 1 : 0;
            ++n;
        }
        terminada = terminada && estado.haTerminado();
        primera = false;
        motor.liberar();
        state.SetIterationTime(carreraUs / 1e6);
    }
    CMotorIA::fijarSemillas(std::nullopt, std::nullopt);
    plataforma::fijarSemillaReloj(std::nullopt);

    escribirMasCaros(std::string(perfil == PerfilEtapa::LLANO ? "flat " : "mountain ") + std::to_string(km) + " km, " +
                         std::to_string(equipos * POR_EQUIPO) + " riders",
        muro);
    const auto pasos = static_cast<double>(muro.size());
    const auto peor = std::max_element(cpu.begin(), cpu.end());
    const auto iteraciones = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    double totalUs = 0.0;
    for (double us : muro)
        totalUs += us;
    state.counters["riders"] = equipos * POR_EQUIPO;
    state.counters["steps"] = pasos;
    state.counters["us_mean"] = pasos > 0 ? totalUs / pasos : 0.0;
    state.counters["us_p999"] = percentil(muro, 0.999);
    state.counters["us_worst"] = muro.empty() ? 0.0 : *std::max_element(muro.begin(), muro.end());
    state.counters["worst_step"] = peor == cpu.end() ? -1.0 : static_cast<double>(peor - cpu.begin()); // by CPU time
    state.counters["cpu_p999"] = percentil(cpu, 0.999);
    state.counters["cpu_worst"] = peor == cpu.end() ? 0.0 : *peor;
    const auto asignadas = static_cast<double>(asignaciones.load()) / iteraciones;
    state.counters["allocs"] = asignadas;
    state.counters["allocs_step"] =
        pasosContados > 0 ? asignadas * iteraciones / static_cast<double>(pasosContados) : 0.0;
    state.counters["steps_alloc"] =
        static_cast<double>(pasosConAsignacion) / iteraciones; // steps that allocated at all
    state.counters["bytes_alloc"] = static_cast<double>(bytesAsignados.load()) / iteraciones;
    state.counters["finished"] = terminada ? 1 : 0;
}

void pasoIALlano180(benchmark::State& state)
{
    pasoIA(state, PerfilEtapa::LLANO, 180, 20);
}
void pasoIAMontana160(benchmark::State& state)
{
    pasoIA(state, PerfilEtapa::MONTANA, 160, 20);
}
void pasoIALlano180x198(benchmark::State& state)
{
    pasoIA(state, PerfilEtapa::LLANO, 180, 22);
}
void pasoIAMontana160x198(benchmark::State& state)
{
    pasoIA(state, PerfilEtapa::MONTANA, 160, 22);
}

constexpr int CARRERAS = 3; // the runs each step's cheapest is taken from
BENCHMARK(pasoIALlano180)
    ->Name("ai_step/flat_180km")
    ->UseManualTime()
    ->Iterations(CARRERAS)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(pasoIAMontana160)
    ->Name("ai_step/mountain_160km")
    ->UseManualTime()
    ->Iterations(CARRERAS)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(pasoIALlano180x198)
    ->Name("ai_step/flat_180km_198_riders")
    ->UseManualTime()
    ->Iterations(CARRERAS)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(pasoIAMontana160x198)
    ->Name("ai_step/mountain_160km_198_riders")
    ->UseManualTime()
    ->Iterations(CARRERAS)
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
