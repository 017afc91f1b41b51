#pragma once
// Start-up and shutdown: the install folder from the registry, the localised texts, the configuration dialog, the
// game window, the data roots, the engine and the manager module; then the message loop, and everything torn down
// in a fixed order with the display settings written back.
#include <string>

#include "app/dialogo_config.h"
#include "platform/ventana.h"

// The registry key and value that hold the install folder (ending in a separator, used as a prefix as it is).
inline constexpr const char* kClaveInstalacion = "Software/Brasvent/PCRodalia";
inline constexpr const char* kValorInstalacion = "szDirInstall";
inline constexpr const char* kCarpetaPartidas = "savegame/";
inline constexpr const char* kExtensionPartidas = "tch";
inline constexpr int kAnchoPantalla = 800;
inline constexpr int kAltoPantalla = 600;
inline constexpr const char* kErrorEntrada = "JUEGO:INIT: Error inicializando el driver de entrada";
inline constexpr const char* kErrorInterfaz = "JUEGO:INIT: Error inicializar el interfaz";

// The whole run: 0 after the message loop ends, -1 after any start-up failure (each failure first shows its own
// message where it has one). A second entry while the game runs only shuts it down and answers -1.
int WinMain(void* instancia, void* instanciaPrevia, const char* lineaComandos, int mostrar);

// Fills the record with the graphics facade's cards and the saved choice of "setup.ini", then shows the dialog
// when forzar is set or a saved choice is missing. True when the settings stand.
bool configurarVideo(ConfigVideoDialogo& config, bool forzar);
// Graphics, input, sound, video, frame scheduler, saved careers and manager module; false at the first step that
// fails, its message shown.
bool iniciarJuego();
// Takes down what iniciarJuego made, in order; safe for what was never made.
void terminarJuego();
// terminarJuego, the file layer, the registry keys, the command line, the texts and the window, then the display
// settings written back when the player confirmed them in this run. Safe at any point of start-up.
void cerrarAplicacion();

plataforma::Ventana* getVentana();
void* getInstancia();
// The chosen card, 3D device and hardware-mouse flag.
void getConfigVideo(const std::string*& tarjeta, const std::string*& dispositivo, const unsigned char*& ratonHardware);
// The message loop runs.
bool enEjecucion();
