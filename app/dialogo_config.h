#pragma once
// The configuration dialog at start-up: the player chooses the video card, its 3D device and whether the system
// draws the mouse cursor. The record is filled from the graphics layer's lists and "setup.ini", edited by the
// dialog and read back by start-up.
#include <span>
#include <string>
#include <vector>

#include "platform/dialogo.h"
#include "platform/respuesta_dialogo.h"

struct TarjetaDialogo {
    std::string descripcion;
    std::vector<std::string> dispositivos; // descriptions of its 3D devices
};

struct ConfigVideoDialogo {
    std::vector<TarjetaDialogo> tarjetas;
    std::string descTarjeta;
    std::string descDispositivo;
    unsigned char ratonHardware = 1;
};

// Control ids of the dialog.
constexpr int kIdListaTarjetas = 1001;
constexpr int kIdEtiquetaTarjetas = 1002;
constexpr int kIdListaDispositivos = 1005;
constexpr int kIdEtiquetaDispositivos = 1006;
constexpr int kIdGrupoVideo = 1008;
constexpr int kIdRatonHardware = 1012;

// The dialog's layout, in dialog units.
const plataforma::PlantillaDialogo& plantillaDialogoConfig();
// The words of RODALIA_CONFIG_ANSWER: "open-cards", "open-devices", "pick-card N", "pick-device N",
// "toggle-mouse", "ok", "cancel".
std::span<const plataforma::PalabraAccion> palabrasDialogoConfig();

// The dialog's procedure; WM_INITDIALOG's parameter is the ConfigVideoDialogo, held until the next one.
plataforma::ResultadoMensaje procesarDialogoConfig(
    plataforma::Dialogo& dialogo, unsigned mensaje, plataforma::ParamW wParam, plataforma::ParamL lParam);

// Runs the dialog over the record; true when the player confirmed it. The owner window is unused: at start-up
// there is none yet.
bool mostrarDialogoConfig(plataforma::Ventana* propietario, ConfigVideoDialogo* config);
