#pragma once
// The sky of a 3D course: one mesh, mesh 0 of the sky's geometry file, drawn around the camera so that it never
// comes nearer, with lighting and depth off.
#include "engine/camara_base.h"
#include "engine/malla3d.h"

class CCielo : public CMalla3D {
public:
    // Loads the geometry file (its textures created), builds its meshes' device buffers and keeps mesh 0; false
    // when the file does not load or holds no mesh.
    using CMalla3D::cargar;
    bool cargar(const char* carpeta, const char* fichero);
    // Lighting and depth off; drawn centred on the camera through a copy of it whose far plane is 300000 (when it
    // lies inside the camera's view); depth on again and the camera handed back. Lighting is left off.
    void dibujar(CCamaraBase* camara);

    static constexpr float kPlanoLejano = 300000.0f;
};
