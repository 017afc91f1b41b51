#pragma once
// What the screens that end a stage share: the stage resolved at once by the stage-result simulator, and the screen
// the player goes to after a stage.
class CCarrera;
class CInterfazContextoCarrera;
class CNavegadorPantallas;
class CResultadoEtapa;
class CTemporada;

namespace etapa_manager {
constexpr const char* kRutaMenuManager = "scripts/manager/MenuManager.sb";
constexpr const char* kRutaVictoriaCarrera = "scripts/manager/VictoriaCarrera.sb";
constexpr const char* kRutaVictoriaEtapa = "scripts/manager/VictoriaEtapa.sb";
constexpr const char* kRutaIndEtapa = "scripts/manager/indEtapa.sb";
} // namespace etapa_manager

// The simulator's result over the context (a new context over the career when null) goes to the career. False,
// reported and with the career untouched, when no result could be made.
bool resolverEtapaConSimulador(CTemporada* carrera, const CInterfazContextoCarrera* contexto);

// Applies a stage result: false, reported and with the career untouched, for a null one.
bool aplicarResultadoEtapa(CTemporada* carrera, const CResultadoEtapa* resultado);

// The screen after a stage of carreraEtapa (the race current when it was raced; ultimaEtapa tested before the result
// was applied): the main page when the season is over, a victory page when the player's team holds the overall
// lead after the last stage or won the stage, else the stage standings.
const char* rutaTrasEtapa(const CTemporada* carrera, const CCarrera* carreraEtapa, bool ultimaEtapa);

// Sends the player on after a stage of carreraEtapa: by rutaTrasEtapa when the result reached the career (aplicado),
// else to the main page. The three result screens get the race as their parameter.
void irTrasEtapa(CNavegadorPantallas* navegador, const CTemporada* carrera, const CCarrera* carreraEtapa,
    bool ultimaEtapa, bool aplicado);
