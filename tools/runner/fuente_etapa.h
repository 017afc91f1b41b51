#pragma once
// Where a headless stage takes its course and its race context from. Generated stages implement it today; a stage
// of the install folder (a real course and career context) is one more implementation.
#include <string>

class CInterfazContextoCarrera;
class CInterfazRecorrido;

// The terrain a generated course is built for. EXPLOSIVO: flat but for a short steep climb near the finish.
enum class PerfilEtapa : int { LLANO = 0, ONDULADO, MONTANA, CONTRARRELOJ, EXPLOSIVO };

// "flat", "hilly", "mountain", "time-trial", "punchy"; false for any other name.
bool perfilDeNombre(const std::string& nombre, PerfilEtapa& perfil);
const char* nombrePerfil(PerfilEtapa perfil);

class CFuenteEtapa {
public:
    virtual ~CFuenteEtapa() = default;
    virtual const CInterfazRecorrido& recorrido() const = 0;
    virtual const CInterfazContextoCarrera& contexto() const = 0;
};
