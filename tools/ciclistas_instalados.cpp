/*
 * Loads an install folder's rider definitions, that is the animation library and the bicycle's
 * geometry levels with their switch distances, and dresses 3D riders with them. It also gives the
 * positions of a straight flat road for them to stand on. cargarCiclistasInstalados must succeed
 * first: prepararCiclista hands every level it filled to a rider, then sets animation 0 and the
 * jersey.
 */
#include "tools/ciclistas_instalados.h"

#include "core/fichero.h"
#include "core/propiedades.h"
#include "engine/geometria_lod.h"
#include "race_scene/riders/biblioteca_animaciones.h"

bool CRejillaRecta::getPosicion(const PuntoCarretera& p, CVector3D& posicion) const
{
    // A segment counts as ten points, so point 10 of segment 0 and point 0 of segment 1 share a
    // place; lane 2, point 3 of segment 1 with x0 0 gives x 100, z 100 * (3 + 10) = 1300.
    posicion = CVector3D(x0_ + 50.0f * float(p.carril), 0.0f, 100.0f * float(p.punto + 10 * p.segmento));
    return true;
}

bool CRejillaRecta::getOrientacion(const PuntoCarretera&, CVector3D& angulos) const
{
    // Every point has zero angles, since the road never turns.
    angulos = CVector3D();
    return true;
}

PuntoCarretera CRejillaRecta::siguiente(const PuntoCarretera& p) const
{
    PuntoCarretera r = p;
    // Only punto advances; lane and segment are carried over unchanged.
    ++r.punto;
    return r;
}

bool cargarCiclistasInstalados(const std::string& instalacion, CNivelesCiclista& niveles, std::string& error)
{
    const std::string ruta = instalacion + "scripts/ciclistas.ini";
    CFicheroDisco f;
    if (!f.abrir(ruta.c_str(), true, false)) {
        error = "cannot read " + ruta;
        return false;
    }
    CFicheroPropiedades p(&f);
    // The library is a single shared instance loaded from the same properties as the levels; on
    // failure its own message becomes error.
    if (!CBibliotecaAnimaciones::getInstancia().cargar(p)) {
        error = CBibliotecaAnimaciones::getInstancia().getError();
        return false;
    }
    CNodoPropiedades* definiciones = p.getRaiz()->getHijo("Definiciones");
    CNodoPropiedades* lods = definiciones != nullptr ? definiciones->getHijo("LODs") : nullptr;
    if (lods == nullptr || !lods->tieneClave("Path")) {
        error = ruta + ": no levels";
        return false;
    }
    // The nodes are sized before any loads, because lod keeps pointers into this vector; resizing
    // niveles.nodos afterwards would leave those pointers dangling.
    niveles.nodos.assign(std::size_t(lods->getNumHijos()), CNodoGeometria());
    niveles.distancias.clear();
    CGeometriaLOD lod;
    for (int n = 0; n < lods->getNumHijos(); ++n) {
        CNodoPropiedades* s = lods->hijos()[std::size_t(n)];
        const char* fichero = s->getTexto("GeomEstatica");
        // Each child of LODs names its file under GeomEstatica, loaded from the shared Path; a
        // missing key or failed load stops everything and names the level's index.
        if (fichero == nullptr || !niveles.nodos[std::size_t(n)].cargar(lods->getTexto("Path"), fichero, true)) {
            error = ruta + ": level " + std::to_string(n) + " does not load";
            return false;
        }
        niveles.distancias.push_back(s->getReal("Dist"));
        lod.agregarNivel(&niveles.nodos[std::size_t(n)]);
    }
    // lod is local, so its only lasting effect here is the shared buffer for all levels.
    if (!lod.crearBuffers()) {
        error = "the bicycle's levels do not fit one device buffer";
        return false;
    }
    return true;
}

bool prepararCiclista(
    CCiclista3D& ciclista, const CNivelesCiclista& niveles, const char* camiseta, std::uint32_t& estadoAleatorio)
{
    // Stops at the first level the rider refuses, leaving the levels already added in place.
    for (std::size_t n = 0; n < niveles.nodos.size(); ++n)
        if (!ciclista.agregarNivel(niveles.nodos[n], niveles.distancias[n]))
            return false;
    ciclista.setAnimacion(0, estadoAleatorio);
    return ciclista.setCamiseta(camiseta);
}
