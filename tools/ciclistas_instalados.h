#pragma once
// The default 3D riders of an install folder as the race scene reads them, for the window tests and the bench that
// draw them without a race: the animation library and the bicycle's levels, and a straight flat road to stand on.
#include <string>
#include <vector>

#include "engine/nodo_geometria.h"
#include "race_scene/riders/ciclista3d.h"

// A straight flat road along +z: lanes 50 units apart from x0, a point every 100 units (a metre), heading 0.
class CRejillaRecta : public CRejillaCiclistas {
public:
    explicit CRejillaRecta(float x0 = 0.0f) : x0_(x0) {}
    bool getPosicion(const PuntoCarretera& p, CVector3D& posicion) const override;
    bool getOrientacion(const PuntoCarretera& p, CVector3D& angulos) const override;
    PuntoCarretera siguiente(const PuntoCarretera& p) const override;

private:
    float x0_;
};

// The bicycle's levels, in the rider file's order, with their switch distances.
struct CNivelesCiclista {
    std::vector<CNodoGeometria> nodos;
    std::vector<float> distancias;
};

// From the install folder's "scripts/ciclistas.ini" (read at instalacion, its own path ending in '/'; the levels
// and textures through the file layer, with "gfx/" mounted): the animation library loaded, the levels loaded with
// their textures and one device buffer for them all. False with error saying why.
bool cargarCiclistasInstalados(const std::string& instalacion, CNivelesCiclista& niveles, std::string& error);
// A rider on those levels, in animation 0 at the first phase of the fixed sequence, in that jersey.
bool prepararCiclista(
    CCiclista3D& ciclista, const CNivelesCiclista& niveles, const char* camiseta, std::uint32_t& estadoAleatorio);
