#pragma once
// The manager's ".sb" scripts read by logical path through the file layer, and the control-style script
// "scripts/manager/DefControles.sb" that the screen builds read their style defaults from.
#include <string>

#include "core/script.h"

// The tree of the script at that path. A missing file or one whose brackets do not balance is reported through
// the error hook with its path and gives the null tree, which answers every lookup with nothing.
CNodoScript leerScriptManager(const char* ruta);

class CFicheroScript {
public:
    // False for a null path (the script is then not loaded). Otherwise the script is read and kept, and the file
    // counts as loaded even when it is missing or malformed: its tree is then empty.
    bool cargar(const char* ruta);
    // Reads the file again when it was loaded, so edits show at the next screen build.
    void recargar();
    // The value of a root key, for the control styles: false when the key is null or the root lacks it.
    bool getSeccion(const char* clave, CNodoScript& seccion) const;
    // "FONT" under the root's "PARAMETROS"; null when absent.
    const char* getFuente() const;

    bool estaCargado() const { return cargado_; }
    void setCargado(bool cargado) { cargado_ = cargado; }
    const std::string& getRuta() const { return ruta_; }
    const CNodoScript& getArbol() const { return arbol_; }

private:
    std::string ruta_;
    CNodoScript arbol_;
    bool cargado_ = false;
};
