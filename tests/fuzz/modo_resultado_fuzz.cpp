// The stage-result simulator's tuning file from any bytes: a file is taken only when every value is usable, and
// whatever is taken (or the built-in values instead) resolves a flat stage, a mountain stage and a time trial with
// every checkpoint ranking each rider still racing once, in order of time, and never hanging on a redraw.
#include "core/informe_error.h"
#include "race_ai/spine/resultado_etapa.h"
#include "result_sim/modo_resultado.h"
#include "result_sim/parametros_modo_resultado.h"

#include "tests/common/fichero_memoria.h"
#include "tests/fuzz/fuzz_comun.h"
#include "tests/result_sim/contexto_falso.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

namespace {

void comprobarEtapa(const std::string& etapa, const std::vector<CiclistaFalso>& campo)
{
    CContextoFalso contexto(etapa, campo);
    CModoResultado modo(&contexto);
    const CResultadoEtapa* r = modo.simular();
    fuzz::exigir(r != nullptr, "a result");
    int corriendo = 0;
    for (const CCiclistaSimulado& c : modo.getCiclistas())
        corriendo += !c.retirado;
    for (int m = 0; m < r->numMetas(); ++m) {
        std::set<int> vistos;
        int anterior = 0;
        for (int p = 0; p < r->numLlegadas(m); ++p) {
            const CLlegadaMeta l = r->getLlegada(p, m);
            fuzz::exigir(vistos.insert(l.idCiclista).second, "a rider once per checkpoint");
            fuzz::exigir(l.tiempo >= anterior, "times in order of passage");
            anterior = l.tiempo;
        }
        fuzz::exigir(r->numLlegadas(m) == 0 || r->numLlegadas(m) >= corriendo, "every rider still racing ranked");
    }
    for (const CiclistaFalso& c : campo) {
        fuzz::exigir(r->getEnergia(c.id) >= -1, "energy answered");
        const int rol = r->getRol(c.id);
        fuzz::exigir(rol >= 0 && rol <= 5, "a role of the context's coding");
    }
}

// A complete file whose every value comes from the input: most such files pass the checks with values far from the
// shipped ones (huge spreads, group counts, weights), which the simulator must ride through as well.
std::string ficheroCompleto(FuzzedDataProvider& fdp)
{
    std::string texto, bloque;
    for (const std::string& clave : clavesModoResultado()) {
        const std::string b = clave.substr(0, clave.find('.'));
        if (b != bloque) {
            if (!bloque.empty())
                texto += "]\n";
            texto += "." + b + " [\n";
            bloque = b;
        }
        char valor[64];
        if (fdp.ConsumeBool())
            std::snprintf(valor, sizeof valor, "%d", fdp.ConsumeIntegral<int>());
        else
            std::snprintf(valor, sizeof valor, "%.9g", fdp.ConsumeFloatingPoint<double>());
        texto += "." + clave.substr(clave.find('.') + 1) + " " + valor + "\n";
    }
    return texto + "]\n";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano)
{
    CRegistroErrores errores;
    // The first byte chooses: the bytes as the file, or a complete file of values drawn from the rest.
    std::string bytes;
    if (tamano > 0 && datos[0] == 'V') {
        FuzzedDataProvider fdp(datos + 1, tamano - 1);
        bytes = ficheroCompleto(fdp);
    } else {
        bytes.assign(reinterpret_cast<const char*>(datos), tamano);
    }

    CFicheroMemoria f(bytes);
    const CNodoScript raiz = leerScript(&f);
    CParametrosModoResultado leidos;
    std::vector<std::string> fallos;
    if (leerParametrosModoResultado(raiz, leidos, fallos)) {
        for (float v : leidos.velocidades)
            fuzz::exigir(std::isfinite(v) && v > 0.0f, "speeds of a taken file above 0");
    } else {
        fuzz::exigir(!fallos.empty(), "a refused file says why");
    }

    fuzz::escribir("ModoResultado.ini", bytes);
    CapaFicheros capa(fuzz::carpeta());
    const bool tomado = CargarModoResultado();
    fuzz::exigir(tomado == fallos.empty() || raiz.esNulo(), "the file layer reads what the tree reader reads");

    const std::vector<CiclistaFalso> campo = campoGenerado(static_cast<int>(tamano) + 1, 2);
    comprobarEtapa(etapaLlanaGenerada(3), campo);
    comprobarEtapa(etapaMontanaGenerada(4), campo);
    comprobarEtapa(etapaCronoGenerada(12), campo);
    return 0;
}
