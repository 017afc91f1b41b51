// The cost of one race AI step: a flat stage with a full field (20 teams of 9) raced from start to finish, each
// 100-ms step timed on its own. Reports the mean and the worst step in microseconds.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <optional>

#include "core/informe_error.h"
#include "platform/reloj.h"
#include "race_ai/estado_carrera.h"
#include "race_ai/motor_ia.h"
#include "tools/runner/campo_etapa.h"
#include "tools/runner/etapa_generada.h"

namespace {

constexpr const char* AJUSTES = "scripts/ia+.ini";
constexpr int SEMILLA = 7;
constexpr int KM = 20;
constexpr int EQUIPOS = 20;
constexpr int POR_EQUIPO = 9;
constexpr int MAX_PASOS = KM * 1000 * 2 + 6000; // twice a 36-km/h bunch's steps, and a margin

void pasoIALlano180(benchmark::State& state)
{
    CRegistroErrores registro; // the engine's reports stay out of the figures
    const CEtapaGenerada etapa(PerfilEtapa::LLANO, KM, CContextoCampo::generar(SEMILLA, EQUIPOS, POR_EQUIPO), -1);
    double totalUs = 0.0, peorUs = 0.0;
    int pasoPeor = -1;
    std::int64_t pasos = 0;
    bool terminada = true;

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
        int n = 0;
        while (n < MAX_PASOS && !estado.haTerminado()) {
            const auto t0 = std::chrono::steady_clock::now();
            motor.update(CMotorIA::MS_PASO);
            const double us =
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
            carreraUs += us;
            if (us > peorUs) {
                peorUs = us;
                pasoPeor = n;
            }
            ++n;
        }
        terminada = terminada && estado.haTerminado();
        motor.liberar();
        totalUs += carreraUs;
        pasos += n;
        state.SetIterationTime(carreraUs / 1e6);
    }
    CMotorIA::fijarSemillas(std::nullopt, std::nullopt);
    plataforma::fijarSemillaReloj(std::nullopt);

    state.counters["ciclistas"] = EQUIPOS * POR_EQUIPO;
    state.counters["pasos"] = static_cast<double>(pasos);
    state.counters["us_medio_paso"] = pasos > 0 ? totalUs / static_cast<double>(pasos) : 0.0;
    state.counters["us_peor_paso"] = peorUs;
    state.counters["paso_peor"] = pasoPeor; // the step of the race it came at
    state.counters["terminada"] = terminada ? 1 : 0;
}

BENCHMARK(pasoIALlano180)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
