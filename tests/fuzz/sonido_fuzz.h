#pragma once
// The sound system the sound harnesses play through: mixed by hand, reading "snd/" from the harness's folder, set
// up once for the process.
#include "core/sistema_ficheros.h"
#include "engine/sistema_sonido.h"
#include "platform/mezclador.h"

#include "fuzz_comun.h"

namespace fuzz {

inline bool sistemaSonido()
{
    static const bool listo = [] {
        usarMezclaManual(true);
        CSistemaFicheros::activar();
        CSistemaFicheros::agregarRaiz(carpeta().c_str(), "snd/");
        return crearSistemaSonido(1, nullptr, 1, 44100, 4);
    }();
    return listo;
}

} // namespace fuzz
