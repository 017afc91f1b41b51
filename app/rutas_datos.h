#pragma once
// Where the game's data folders are: each under the install folder, or under the disc path when
// "scripts/install.ini" says so, and the install folder itself as "./".
#include <string>
#include <vector>

#include "core/sistema_ficheros.h"

// The install folder as the registry gives it (ending in a separator; used as a prefix as it is) and the disc
// path read from "scripts/install.ini"; both empty until start-up sets them.
const std::string& getDirectorioInstalacion();
const std::string& getRutaCD();
void setDirectorioInstalacion(std::string carpeta);
void setRutaCD(std::string ruta);

inline constexpr const char* kFicheroInstalacion = "scripts/install.ini";
inline constexpr const char* kSeccionInstalacion = "INSTALACION";
inline constexpr const char* kClaveRutaCD = "pathCD";
// The data folders, in the order their roots are registered.
inline constexpr const char* kCarpetasDatos[] = {"gfx", "snd", "scripts", "db", "texturas", "competicion"};

// The search roots in registration order: for each data folder, the install folder when its flag in
// "scripts/install.ini" is 1 or missing and the disc path otherwise ("0", "2" and "abc" alike), then the install
// folder as "./".
std::vector<RaizBusqueda> raicesDatos(const std::string& dirInstalacion, const std::string& rutaCD);

// Switches the file layer on and registers the roots; false when the layer does not switch on.
bool prepararRutasDatos();
