#include "gui/fuente_interfaz.h"

#include "engine/gestor_fuentes.h"

int indiceFuenteInterfaz(const std::string& nombre)
{
    // Loaded on first use from the font table's folders; a name no file has gives -1, and no text is drawn.
    if (!CGestorFuentes::existe() || nombre.empty())
        return -1;
    return CGestorFuentes::cargarFuente(nombre.c_str());
}
