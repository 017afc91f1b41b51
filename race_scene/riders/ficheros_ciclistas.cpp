/*
 * Reads the rider property file's animation transitions and bicycle levels of detail.
 * seccionAnimaciones finds "Definiciones"/"Animaciones", and cargarTransiciones walks its child
 * sections in file order, so the nth animation section is graph node n. cargarLODs loads each
 * level's geometry and checks it with mallaQueFalta. Only after every level is read does it build
 * a buffer shared by all of them, and then it sorts the levels. Both loaders clear the property
 * file's error state.
 */
#include "race_scene/riders/ficheros_ciclistas.h"

#include <string_view>

#include "core/propiedades.h"

namespace ficheros_ciclistas {

namespace {

// The first of the five meshes the level lacks, or that is unusable; null when it holds them all.
const char* mallaQueFalta(const CNodoGeometria& nodo)
{
    for (const char* nombre : kMallasNivel) {
        // The index is checked against the mesh count and the mesh's own name, so a model or
        // object found under that name counts as missing.
        const int i = nodo.buscar(nombre);
        // buscar falls back on models and plain objects: only a mesh will do.
        if (i < 0 || i >= nodo.getNumMallas() || !nodo.getMalla(i)->tieneNombre(nombre))
            return nombre;
        // The name is compared by content through string_view, not by pointer. A frame with 1 part
        // fails when kPartesCuadro is 2.
        if (std::string_view(nombre) == "cuadro" && nodo.getMalla(i)->getNumPartes() < kPartesCuadro)
            return nombre;
    }
    return nullptr;
}

} // namespace

const CNodoPropiedades* seccionAnimaciones(CFicheroPropiedades& propiedades)
{
    const CNodoPropiedades* def = propiedades.getRaiz()->getHijo("Definiciones");
    return def != nullptr ? def->getHijo("Animaciones") : nullptr;
}

bool cargarTransiciones(CFicheroPropiedades& propiedades, int numAnimaciones, CGrafoTransiciones& grafo)
{
    const CNodoPropiedades* animaciones = seccionAnimaciones(propiedades);
    // crear runs only once the section has been found. The graph is sized by the caller's
    // animation count, not by the number of sections.
    if (animaciones == nullptr || !grafo.crear(numAnimaciones))
        return false;
    // i counts every child section, including those with no transitions, so node indices stay
    // aligned with animation order.
    int i = 0;
    for (const CNodoPropiedades* animacion : animaciones->hijos()) {
        for (const CNodoPropiedades* t : animacion->hijos())
            if (t->tieneClave("Destino"))
                grafo.setTransicion(i, t->getEntero("Destino"));
        ++i;
    }
    // Clears whatever error state the reads left, so later lookups on the same file start clean.
    propiedades.limpiarError();
    // Runs after every direct transition is set, because the routes depend on the whole set.
    grafo.calcular();
    return true;
}

bool cargarLODs(CFicheroPropiedades& propiedades, std::vector<CNivelLOD>& niveles, std::string& error)
{
    propiedades.limpiarError();
    const CNodoPropiedades* def = propiedades.getRaiz()->getHijo("Definiciones");
    const CNodoPropiedades* lods = def != nullptr ? def->getHijo("LODs") : nullptr;
    if (lods == nullptr || !lods->tieneClave("Path")) {
        error = "the rider file has no \"LODs\" section with a \"Path\"";
        return false;
    }
    const std::string carpeta = lods->getTexto("Path");
    for (const CNodoPropiedades* nivel : lods->hijos()) {
        const std::string seccion = nivel->getNombre();
        if (!nivel->tieneClave("GeomEstatica") || !nivel->tieneClave("Dist")) {
            error = "level \"" + seccion + "\" lacks \"GeomEstatica\" or \"Dist\"";
            return false;
        }
        const std::string fichero = nivel->getTexto("GeomEstatica");
        float dist = 0.0f;
        // Cleared before each "Dist" read, so a failure reflects only this level's value.
        propiedades.limpiarError();
        if (!nivel->getReal("Dist", &dist)) {
            error = "level \"" + seccion + "\": \"Dist\" is not a number";
            return false;
        }
        if (fichero.size() > kMaxNombreGeometria) {
            error = "level \"" + seccion + "\": the geometry file name is too long";
            return false;
        }
        CNivelLOD lod;
        lod.Dist = dist;
        // carpeta and fichero are passed separately and joined only in the message.
        if (!lod.nodo.cargar(carpeta.c_str(), fichero.c_str(), true)) {
            error = "level geometry " + carpeta + fichero + " does not load";
            return false;
        }
        if (const char* falta = mallaQueFalta(lod.nodo)) {
            error = "level geometry " + carpeta + fichero + " lacks a usable mesh \"" + falta + "\"";
            return false;
        }
        // A level is kept only after passing every check. A failure further on leaves the earlier
        // levels in niveles.
        niveles.push_back(std::move(lod));
    }
    // The pointers go into niveles only after the last push_back, because a reallocation would
    // move the nodes they point at.
    CGeometriaLOD geometria;
    for (CNivelLOD& n : niveles)
        geometria.agregarNivel(&n.nodo);
    if (!geometria.crearBuffers()) {
        // The message tells an empty level list apart from a buffer that failed on real levels.
        error = niveles.empty() ? "the rider file lists no level" : "the levels' shared buffer cannot be made";
        return false;
    }
    // The sort runs last, after the local geometria that held pointers into niveles has done its
    // work.
    ordenarNiveles(niveles);
    return true;
}

} // namespace ficheros_ciclistas
