#pragma once
// The build's install folder mounted in the file layer as the game mounts it: "scripts/" and "gfx/" from there.
#include <string>

#include "core/sistema_ficheros.h"

namespace instalacion_prueba {

inline const std::string kInstalacion = std::string(RODALIA_INSTALL_DIR) + "/";

inline void montarInstalacion()
{
    CSistemaFicheros::cerrarTodo();
    CSistemaFicheros::activar();
    CSistemaFicheros::agregarRaiz("/", "/");
    for (const char* sub : {"scripts/", "gfx/"})
        CSistemaFicheros::agregarRaiz((kInstalacion + sub).c_str(), sub);
}

} // namespace instalacion_prueba
