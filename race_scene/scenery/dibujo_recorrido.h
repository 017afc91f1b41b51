#pragma once
// The drawing side of a 3D course: each piece's meshes placed in the world (terrain parts and the main mesh turned
// by the piece's angle at its origin, objects at their own place and angles), the piece's bounding box and its
// visibility test, and the course's draw pass.
#include <vector>

#include "engine/camara_base.h"
#include "engine/malla3d.h"
#include "race_scene/course/recorrido3d.h"
#include "race_scene/scenery/recursos_motor.h"

// Draw order of a piece's objects, grouped by texture: meshes of more than one part first (in their order), then
// one-part meshes by ascending texture handle of their part.
void ordenarObjetos(std::vector<CMalla3D>& objetos);

class CDibujoRecorrido {
public:
    // The course and the resources it was read with; both must outlive this.
    CDibujoRecorrido(CRecorrido3D& recorrido, CRecursosMotor& recursos);

    // The piece's box against sides 2, 3, 4, 5 and 1 of the camera's view, taking per side the corner of greatest
    // projection on the side's (inward) normal: false when it lies below -d, the whole box behind that side.
    bool visible(int terreno, CCamaraBase* camara);
    // The course's visible set for the camera, with visible() as the test.
    void update(CCamaraBase* camara);
    // Lighting off; on the first call only, the course's textures made resident; then the visible pieces in order:
    // terrain parts, objects, main mesh, each unless outside the view.
    void dibujar(CCamaraBase* camara);
    void dibujarCielo(CCamaraBase* camara);

    const CVector3D& getCajaMin(int terreno) const { return piezas_[std::size_t(terreno)].cajaMin; }
    const CVector3D& getCajaMax(int terreno) const { return piezas_[std::size_t(terreno)].cajaMax; }
    // A piece's placed meshes, for the cameras' line of sight: objects (in draw order), terrain parts (in the
    // piece's part order) and the main mesh (null when the piece has none).
    std::vector<CMalla3D>& getObjetos(int terreno) { return piezas_[std::size_t(terreno)].objetos; }
    std::vector<CMalla3D>& getTerrenos(int terreno) { return piezas_[std::size_t(terreno)].terrenos; }
    CMalla3D* getPrincipal(int terreno)
    {
        PiezaDibujo& d = piezas_[std::size_t(terreno)];
        return d.conMalla ? &d.principal : nullptr;
    }
    int getNumPiezas() const { return static_cast<int>(piezas_.size()); }

private:
    struct PiezaDibujo {
        std::vector<CMalla3D> terrenos;
        std::vector<CMalla3D> objetos;
        CMalla3D principal;
        bool conMalla = false;
        CVector3D cajaMin, cajaMax;
    };
    CMalla3D colocar(const MallaPieza& m, const CVector3D& posicion, const CVector3D& angulos) const;

    CRecorrido3D& recorrido_;
    CRecursosMotor& recursos_;
    std::vector<PiezaDibujo> piezas_;
    bool prepararPendiente_ = true;
};
