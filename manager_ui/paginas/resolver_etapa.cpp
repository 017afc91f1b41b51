/*
 * Hands a finished stage result to the career, resolves a stage with the stage-result simulator,
 * and picks the screen shown after a stage. The simulator path builds a race context when none is
 * given, runs CModoResultado, and passes its result through aplicarResultadoEtapa. irTrasEtapa
 * then sends the player to the career menu when nothing was applied; otherwise rutaTrasEtapa
 * chooses between the race-win, stage-win and stage-standings screens.
 */
#include "manager_ui/paginas/resolver_etapa.h"

#include <memory>

#include "core/informe_error.h"
#include "manager_ui/pantalla.h"
#include "race_ai/spine/resultado_etapa.h"
#include "result_sim/modo_resultado.h"
#include "season/carrera.h"
#include "season/clasificaciones.h"
#include "season/contexto_carrera.h"
#include "season/equipo_temporada.h"
#include "season/participante.h"
#include "season/temporada.h"

bool aplicarResultadoEtapa(CTemporada* carrera, const CResultadoEtapa* resultado)
{
    // False means the stage stayed open: either there was no career or there was no result.
    if (carrera == nullptr)
        return false;
    if (resultado == nullptr) {
        // A null result would close the stage with nobody's times in the standings.
        reportarError("The stage result could not be made; the stage was not applied");
        return false;
    }
    carrera->terminarEtapa(resultado);
    return true;
}

bool resolverEtapaConSimulador(CTemporada* carrera, const CInterfazContextoCarrera* contexto)
{
    if (carrera == nullptr)
        return false;
    // A context built here lives only for this call.
    std::unique_ptr<CContextoCarrera> propio;
    if (contexto == nullptr) {
        propio = std::make_unique<CContextoCarrera>(carrera);
        contexto = propio.get();
    }
    // The result belongs to the simulator: the career takes what it keeps before the simulator goes.
    CModoResultado modo(contexto, "nada", "nada");
    return aplicarResultadoEtapa(carrera, modo.simular());
}

const char* rutaTrasEtapa(const CTemporada* carrera, const CCarrera* carreraEtapa, bool ultimaEtapa)
{
    using namespace etapa_manager;
    // The manager menu whenever there is no career or race, or the season is over.
    if (carrera == nullptr || carrera->esFinTemporada() || carreraEtapa == nullptr)
        return kRutaMenuManager;
    const CParticipante* jugador = carrera->getParticipanteJugador();
    const CEquipoTemporada* equipo = jugador != nullptr ? jugador->getEquipo() : nullptr;
    const CClasificaciones* c = carreraEtapa->getClasificaciones();
    // An empty standings list counts as someone else's.
    const auto esNuestro = [&](const CEntradaClasificacion* e) {
        return equipo != nullptr && e != nullptr && equipo->tieneCorredor(e->idCorredor);
    };
    // The race-win screen only on the last stage, when a rider of the player's team leads the
    // general standings. Otherwise the stage-win screen when one of them won the stage, or else
    // the stage standings.
    if (ultimaEtapa && esNuestro(c->getIndGeneral(0)))
        return kRutaVictoriaCarrera;
    if (esNuestro(c->getIndEtapa(0)))
        return kRutaVictoriaEtapa;
    return kRutaIndEtapa;
}

void irTrasEtapa(CNavegadorPantallas* navegador, const CTemporada* carrera, const CCarrera* carreraEtapa,
    bool ultimaEtapa, bool aplicado)
{
    if (navegador == nullptr)
        return;
    // An unapplied result always leads to the menu. The menu route goes with parameter 0, and
    // every other route carries the race id.
    const char* ruta = aplicado ? rutaTrasEtapa(carrera, carreraEtapa, ultimaEtapa) : etapa_manager::kRutaMenuManager;
    if (ruta == etapa_manager::kRutaMenuManager || carreraEtapa == nullptr)
        navegador->irA(ruta, 0);
    else
        navegador->irA(ruta, CValorPantalla::carrera(carreraEtapa->getId()));
}
