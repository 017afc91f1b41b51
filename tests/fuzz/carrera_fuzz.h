#pragma once
// A short race for the race AI's readers: two small teams on a 4-km course with a sprint, a feed zone and the
// finish, the tuning of the tests with some changes, and files of the input's choosing written under a scratch
// install folder. The seeds are fixed, so one input is one race; after every step the AI's invariants are checked.
#include "race_ai/spine/estado_carrera.h"
#include "race_ai/spine/motor_ia.h"
#include "race_ai/spine/tipos_carrera.h"
#include "tools/runner/invariantes.h"

#include "fixtures_ia.h"
#include "tests/fuzz/fuzz_comun.h"

#include <map>
#include <string>
#include <sys/stat.h>

namespace fuzz {

// ajustes: the whole tuning file's text; ficheros: (path under the install folder, bytes). True when the race
// started; a broken invariant stops the run as a finding.
inline bool correrCarrera(const std::string& ajustes, const std::map<std::string, std::string>& ficheros,
    const CInterfazContextoCarrera& contexto, int pasos)
{
    ::mkdir((carpeta() + "scripts").c_str(), 0755);
    escribir("scripts/ia+.ini", ajustes);
    for (const auto& [ruta, bytes] : ficheros)
        escribir(ruta, bytes);
    static const CRecorridoPrueba recorrido({1000, 1000, 1000, 1000},
        {{SALIDA, 20}, {SPRINT_ESPECIAL, 1500}, {AVITUALLAMIENTO, 2000}, {LLEGADA, 3800}});
    CMotorIA::fijarSemillas(1234, 5678);
    CMotorIA motor;
    const bool empezada = motor.iniciar(recorrido, contexto, "scripts/ia+.ini", carpeta()) && motor.comenzarCarrera();
    for (int paso = 0; empezada && paso < pasos; ++paso) {
        motor.update(CMotorIA::MS_PASO);
        const std::string roto = comprobarInvariantes(*motor.getEstado(), contexto.numCiclistas());
        if (!roto.empty()) {
            std::fprintf(stderr, "INVARIANT BROKEN AT STEP %d: %s\n", paso + 1, roto.c_str());
            std::abort();
        }
    }
    motor.liberar();
    return empezada;
}

// The tests' tuning with changes, as a file's text.
inline std::string textoAjustes(const std::map<std::string, std::string>& cambios)
{
    std::string texto;
    for (const auto& [clave, valor] : ajustesPrueba(cambios))
        texto += clave + " = " + valor + "\n";
    return texto;
}

} // namespace fuzz
