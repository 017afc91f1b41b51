#pragma once
// The build's install folder mounted in the file layer as the game mounts it: "scripts/" and "gfx/" from there.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "core/sistema_ficheros.h"
#include "platform/reloj.h"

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

// The default season's files ("scripts/", "db/", "gfx/") mounted as the game mounts them, the clock's draws from a
// fixed seed so that a career goes the same way each run; undone by desmontarTemporada.
inline void montarTemporada(std::uint32_t semilla)
{
    CSistemaFicheros::cerrarTodo();
    CSistemaFicheros::activar();
    for (const char* raiz : {"scripts/", "db/", "gfx/"})
        CSistemaFicheros::agregarRaiz((std::filesystem::path(RODALIA_INSTALL_DIR) / raiz).string().c_str(), raiz);
    plataforma::fijarSemillaReloj(semilla);
}

inline void desmontarTemporada()
{
    plataforma::fijarSemillaReloj(std::nullopt);
    CSistemaFicheros::cerrarTodo();
}

} // namespace instalacion_prueba
