/*
 * Wraps the engine texture manager for rider textures: cargar registers a file and then creates
 * it, while liberar and activar pass through only when a manager exists.
 */
#include "race_scene/riders/texturas_ciclistas.h"

#include "engine/gestor_texturas.h"

namespace texturas_ciclistas {

int cargar(const std::string& nombre)
{
    CInterfazTexturas* gestor = getGestorTexturas();
    if (gestor == nullptr || nombre.empty())
        return -1;
    const int indice = gestor->cargarTextura(nullptr, nombre.c_str());
    if (indice == -1)
        return -1;
    // If creation fails the registration is released, so a -1 result leaves nothing held.
    if (!gestor->crearTextura(indice, true, true)) {
        gestor->liberarTextura(indice);
        return -1;
    }
    return indice;
}

void liberar(int indice)
{
    if (CInterfazTexturas* gestor = getGestorTexturas(); gestor != nullptr && indice >= 0)
        gestor->liberarTextura(indice);
}

void activar(int etapa, int indice)
{
    if (CInterfazTexturas* gestor = getGestorTexturas())
        gestor->usarTextura(etapa, indice);
}

} // namespace texturas_ciclistas
