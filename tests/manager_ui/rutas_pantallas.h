#pragma once
// The manager screens' scripts, by the names the tests give them.
namespace rutas {
inline constexpr const char* kAgradece = "scripts/manager/Agradece.sb";
inline constexpr const char* kCargar = "scripts/manager/dlgCargar.sb";
inline constexpr const char* kComunes = "scripts/manager/CommonControls.sb";
inline constexpr const char* kConfigSimulador = "scripts/manager/ConfigSimulador.sb";
inline constexpr const char* kCreditos = "scripts/manager/Creditos.sb";
inline constexpr const char* kDefControles = "scripts/manager/DefControles.sb";
inline constexpr const char* kEntrenamiento = "scripts/manager/Entrenamiento.sb";
inline constexpr const char* kEntrenamientos = "scripts/manager/dlgEntrenamientos.sb";
inline constexpr const char* kEstrategia = "scripts/manager/Estrategia.sb";
inline constexpr const char* kFichaCorredor = "scripts/manager/dlgFichaCorredor.sb";
inline constexpr const char* kFichajes = "scripts/manager/Fichajes.sb";
inline constexpr const char* kFinanzas = "scripts/manager/Finanzas.sb";
inline constexpr const char* kGrabar = "scripts/manager/dlgGrabar.sb";
inline constexpr const char* kIndEtapa = "scripts/manager/IndEtapa.sb";
inline constexpr const char* kIndGeneral = "scripts/manager/IndGeneral.sb";
inline constexpr const char* kInfoCarrera = "scripts/manager/InfoCarrera.sb";
inline constexpr const char* kInfoEquipo = "scripts/manager/dlgInfoEquipo.sb";
inline constexpr const char* kInfoEtapa = "scripts/manager/InfoEtapa.sb";
inline constexpr const char* kInicio = "scripts/manager/Inicio.sb";
inline constexpr const char* kListaCarreras = "scripts/manager/ListaCarreras.sb";
inline constexpr const char* kMensaje = "scripts/manager/dlgMessageBox.sb";
inline constexpr const char* kMenuManager = "scripts/manager/MenuManager.sb";
inline constexpr const char* kMenuPrincipal = "scripts/manager/menuppal.sb";
inline constexpr const char* kOferta = "scripts/manager/dlgOferta.sb";
inline constexpr const char* kPartidaNueva = "scripts/manager/empezarPartida.sb";
inline constexpr const char* kPreEtapa = "scripts/manager/PreEtapa.sb";
inline constexpr const char* kSimulador = "scripts/manager/Simulador.sb";
inline constexpr const char* kSonidos = "scripts/manager/Sonidos.sb";
inline constexpr const char* kSubEquipos = "scripts/manager/Sub-Equipos.sb";
inline constexpr const char* kViajes = "scripts/manager/Viajes.sb";
inline constexpr const char* kVictoriaCarrera = "scripts/manager/VictoriaCarrera.sb";
inline constexpr const char* kVictoriaEtapa = "scripts/manager/VictoriaEtapa.sb";
} // namespace rutas
