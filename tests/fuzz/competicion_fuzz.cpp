// The competition scripts on any script tree: the points, training, prize-money, morale, travel and units tables and
// a race with its stages read whatever the tree holds, and everything they answer afterwards stays in bounds. The
// race then runs two stages whose results come from its own route events.
#include "core/fecha.h"
#include "core/script.h"
#include "race_ai/spine/resultado_etapa.h"
#include "season/carrera.h"
#include "season/copa_mundo.h"
#include "season/dinero_por_ganar.h"
#include "season/entrenamiento.h"
#include "season/localizacion.h"
#include "season/moral.h"
#include "season/puntuaciones.h"
#include "season/viaje.h"
#include "season/viajes.h"

#include "tests/common/fichero_memoria.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

// A stage result built from a stage: one checkpoint per route event, passed by riders in an order that depends on
// the event, with times from its metres.
class ResultadoDeEtapa : public CResultadoEtapa {
public:
    ResultadoDeEtapa(const CEtapa& etapa, int desfase)
    {
        for (int t = 0; t < etapa.numTramos(); ++t) {
            const CEventoRecorrido* e = etapa.getTramo(t);
            metas_.push_back(e->getTipo());
            const int n = (e->getInicio() & 7) + desfase;
            std::vector<CLlegadaMeta> llegadas;
            for (int j = 0; j < n; ++j) {
                const int corredor = (j * 5 + e->getFin() + desfase) & 15;
                llegadas.push_back({j, corredor, corredor % 4, e->getFin() + j * 1000});
            }
            llegadas_.push_back(llegadas);
        }
    }
    int getEnergia(int) const override { return -1; }
    int getForma(int) const override { return -1; }
    bool haTerminado(int) const override { return true; }
    int getRol(int) const override { return 1; }
    int numMetas() const override { return static_cast<int>(metas_.size()); }
    int numLlegadas(int m) const override { return m >= 0 && m < numMetas() ? static_cast<int>(llegadas_[m].size()) : -1; }
    int getTipoMeta(int m) const override { return m >= 0 && m < numMetas() ? metas_[m] : 0; }
    CLlegadaMeta getLlegada(int p, int m) const override
    {
        if (p < 0 || p >= numLlegadas(m))
            return {};
        return llegadas_[m][p];
    }

private:
    std::vector<int> metas_;
    std::vector<std::vector<CLlegadaMeta>> llegadas_;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano)
{
    CFicheroMemoria f(datos, tamano);
    const CNodoScript raiz = leerScript(&f);
    long long suma = 0;

    const CPuntuaciones puntos(raiz);
    for (int tipo = 0; tipo <= 9; ++tipo)
        for (int puesto = -1; puesto < 4; ++puesto)
            suma += puntos.getPuntos(tipo, puesto);

    CEntrenamiento entrenamiento(raiz);
    const int dias[] = {0, 1, 2, 3, 4, 5, entrenamiento.semanaPredefinida[0]};
    for (int edad : {0, 22, 27, 31})
        suma += static_cast<long long>(entrenamiento.getSubida(edad, dias, 7) + entrenamiento.getEnergia(edad, dias, 7));
    entrenamiento.avanzarTemporada();

    const CDineroPorGanar dinero(raiz);
    const CMoral moral(raiz);
    const CViajes viajes(raiz);
    CViaje viaje(21, &viajes);
    suma += 0LL + dinero.getEtapa(3) + moral.ganarEtapa + viaje.getCosteTotal() + viaje.getEnergiaHotel();

    CLocalizacion localizacion;
    localizacion.leer(raiz);
    char texto[64];
    for (int importe : {0, 1234, -5, INT32_MIN, INT32_MAX}) {
        localizacion.dineroATexto(importe, texto, sizeof texto, true);
        localizacion.dineroAbreviadoATexto(importe, texto, sizeof texto);
        localizacion.distanciaATexto(importe, texto, sizeof texto, true);
    }

    CCarrera carrera(raiz, &puntos);
    CCopaMundo copa(&puntos);
    for (int i = 0; i < carrera.numEtapas() && i < 3; ++i) {
        const CEtapa* etapa = carrera.getEtapaEnFecha(carrera.getFechaEtapa(i));
        if (etapa != carrera.getEtapa(i) || carrera.getNumeroEtapaEnFecha(carrera.getFechaEtapa(i)) != i + 1)
            __builtin_trap();
        suma += 0LL + etapa->getDificultad() + etapa->getLongitud() / 1000 + etapa->numAvituallamientos();
        const ResultadoDeEtapa resultado(*etapa, i);
        carrera.terminarEtapa(&resultado);
    }
    copa.sumarCarrera(&carrera);
    CFicheroMemoria guardado;
    carrera.guardar(guardado);
    copa.guardar(guardado);
    guardado.posicion = 0;
    CCarrera otra(raiz, &puntos);
    CCopaMundo otraCopa(&puntos);
    // A saved race reads back unless its dates left the years a saved date may have.
    const bool usable = CFecha::esAnioUsable(carrera.getFechaInicio()->getAnio()) &&
                        CFecha::esAnioUsable(carrera.getFechaFin()->getAnio()) && carrera.getFechaFin()->getDia() >= 1;
    if (usable && (!otra.cargar(guardado) || !otraCopa.cargar(guardado)))
        __builtin_trap();
    carrera.avanzarTemporada();
    return suma == 1 ? 1 : 0;
}
