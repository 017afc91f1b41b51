#pragma once
// The registry: a profile file whose sections are key paths under their root and whose keys are the values, e.g.
//   [HKEY_LOCAL_MACHINE/Software/Brasvent/PCRodalia]
//   szDirInstall=/home/ana/rodalia/
// The file is the one named by RODALIA_REGISTRY, else rodalia/registry.ini in the user's configuration folder
// ($XDG_CONFIG_HOME, else ~/.config). Key names match without regard to case; '\' and '/' both separate them.
#include <optional>
#include <string>
#include <string_view>

namespace plataforma {

inline constexpr const char* kVariableRegistro = "RODALIA_REGISTRY";

enum class RaizRegistro { ClasesRaiz, UsuarioActual, MaquinaLocal, Usuarios };

// An open key: its full path from the root, "HKEY_LOCAL_MACHINE/Software". Closing one takes nothing.
struct ClaveRegistro {
    std::string ruta;
};

// The path of the registry file; empty when there is none to use (no variable and no home folder).
std::string rutaFicheroRegistro();

// A root key is always open.
ClaveRegistro claveRaiz(RaizRegistro raiz);

// Opens one subkey (a single name, no separator) of an open key: false when the name is empty or holds a
// separator, or when no key of that path exists in the file (a key exists when it or a key below it is there).
bool abrirSubclave(const ClaveRegistro& padre, std::string_view nombre, ClaveRegistro& clave);

// The text of a value of the key; nullopt when the key or the value is missing.
std::optional<std::string> leerValorRegistro(const ClaveRegistro& clave, std::string_view nombre);

// Writes a value, creating the key (the run command records the install folder this way).
bool escribirValorRegistro(const ClaveRegistro& clave, std::string_view nombre, std::string_view valor);

} // namespace plataforma
