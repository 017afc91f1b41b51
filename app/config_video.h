#pragma once
// The display settings kept in "setup.ini" in the install folder, section "Video".
#include <string>

#include "app/dialogo_config.h"

inline constexpr const char* kFicheroSetup = "setup.ini";
inline constexpr const char* kSeccionVideo = "Video";
inline constexpr const char* kClaveTarjeta = "TarjetaVideoDesc";
inline constexpr const char* kClaveDispositivo = "TarjetaVideoDevice";
inline constexpr const char* kClaveRaton = "HardwareMouse";

// Reads the saved choice into the record: a missing or empty description gives the "Unknown" text and a missing
// "HardwareMouse" gives 1; any of them missing answers true (the dialog must be shown).
bool leerConfigVideo(const std::string& dirInstalacion, ConfigVideoDialogo& config);

// Writes the choice back, only when the player confirmed the dialog in this run and the install folder is known:
// a start-up that failed earlier (no install folder from the registry) or a cancelled dialog leaves "setup.ini"
// as it was, wherever the working directory is. True when the file was written.
bool escribirConfigVideo(bool confirmado, const std::string& dirInstalacion, const std::string& descTarjeta,
    const std::string& descDispositivo, bool ratonHardware);
