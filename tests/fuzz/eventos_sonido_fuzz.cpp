// The race's sound-event list from any bytes: loaded from the script tree, then every event asked for in both modes
// with its sounds ending frame by frame. A list is either loaded whole or leaves nothing, and no request reads past
// the events or their variants.
#include "core/script.h"
#include "engine/sistema_sonido.h"
#include "race_scene/sound/eventos_sonido.h"

#include "tests/common/fichero_memoria.h"
#include "tests/common/sonido_prueba.h"
#include "tests/fuzz/fuzz_comun.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano)
{
    CFicheroMemoria f(std::string(reinterpret_cast<const char*>(datos), tamano));
    const CNodoScript arbol = leerScript(&f);
    // Sounds end on their first frame; names starting with 'x' cannot be opened.
    SistemaSonidoPrueba sistema;
    sistema.terminanAlActualizar = true;
    sistema.prefijoFalta = "x";
    CEventosSonido eventos(true, &sistema);
    const bool cargado = eventos.cargar(arbol);
    fuzz::exigir(cargado == eventos.getCargado(), "the answer is the state");
    fuzz::exigir(cargado == (eventos.getNumEventos() > 0), "loaded whole or not at all");
    const int n = eventos.getNumEventos();
    for (int e = -1; e <= n && e < 2000; ++e) {
        for (int modo : {CEventosSonido::kAhora, CEventosSonido::kEncolar, CEventosSonido::kAhora}) {
            const int r = eventos.reproducir(e, modo);
            fuzz::exigir(r >= 0 && r <= 3, "a known answer");
            fuzz::exigir((e >= 0 && e < n) || r == CEventosSonido::kRechazado, "no event out of range plays");
            eventos.actualizar();
        }
    }
    eventos.liberar();
    return 0;
}
