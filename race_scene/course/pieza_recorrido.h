#pragma once
// One placed terrain piece of a course: its cell, height and rotation, its stretch of road (the shared road grid),
// the meshes laid on it (main mesh, terrain parts, objects) by geometry handle and mesh index with their textures,
// the course segments that lie on it and its neighbours.
#include <vector>

#include "core/vector3d.h"
#include "race_scene/course/ficheros_carretera.h"

struct MallaPieza {
    int geometria = -1;
    int malla = 0;
    std::vector<int> texturas;
    CVector3D posicion; // objects: relative to the piece's origin
    CVector3D rotacion; // objects: radians
};

class CPiezaRecorrido {
public:
    void setRejilla(int rejillaX, int rejillaY, int altura);
    void setAngulo(float grados);
    void setInvertida(bool invertida) { rejilla_.invertida = invertida; }
    // The meshes take texture i on part i; `partes` is the mesh's part count. A list longer than that is cut to it
    // and the result is false (the mesh is placed all the same).
    bool setCarretera(const RejillaCarretera& rejilla, int geometria, std::vector<int> texturas, int partes);
    bool agregarTerreno(int geometria, std::vector<int> texturas, int pendiente, int partes);
    bool agregarObjeto(int geometria, int malla, std::vector<int> texturas, const CVector3D& posicion,
        const CVector3D& rotacion, int partes);
    void agregarMarca(int segmento) { marcas_.push_back(segmento); }
    void setValores(const std::vector<int>& valores) { valores_ = valores; }
    // When the piece carries road: its first global point is the counter, which moves on by its points along.
    void numerarPuntos(int& contador);

    int getRejillaX() const { return rejillaX_; }
    int getRejillaY() const { return rejillaY_; }
    int getAltura() const { return altura_; }
    const CVector3D& getOrigen() const { return origen_; }
    float getAngulo() const { return angulo_; }
    bool conRejilla() const { return conRejilla_; }
    bool conMalla() const { return conMalla_; }
    bool esInvertida() const { return rejilla_.invertida; }
    const RejillaCarretera& getRejilla() const { return rejilla_; }
    int getPrimerPunto() const { return rejilla_.primerPunto; }
    const MallaPieza& getMallaPrincipal() const { return principal_; }
    const std::vector<MallaPieza>& getTerrenos() const { return terrenos_; }
    const std::vector<int>& getPendientes() const { return pendientes_; }
    const std::vector<MallaPieza>& getObjetos() const { return objetos_; }
    const std::vector<int>& getMarcas() const { return marcas_; }
    const std::vector<int>& getValores() const { return valores_; }
    // Each texture handle the piece's meshes use (not -1), with its number of uses, in first-use order: main mesh,
    // terrain parts, objects.
    std::vector<std::pair<int, int>> contarTexturas() const;

    // Grid index of (row, point): row x columnas + point, or (filas - row) x columnas - point - 1 when inverted.
    int indiceRejilla(int fila, int punto) const;
    // The grid point turned about the vertical by the piece's angle and moved to its origin; the origin for a
    // point outside the grid.
    CVector3D puntoRejilla(int fila, int punto) const;
    // The grid angles at the same index; (-ax, ay + pi, -az) when inverted; the piece's angle added to y.
    CVector3D angulosPunto(int fila, int punto) const;

private:
    int rejillaX_ = 0;
    int rejillaY_ = 0;
    int altura_ = 0;
    CVector3D origen_;
    float angulo_ = 0.0f;
    float coseno_ = 1.0f;
    float seno_ = 0.0f;
    bool conRejilla_ = false;
    bool conMalla_ = false;
    RejillaCarretera rejilla_;
    MallaPieza principal_;
    std::vector<MallaPieza> terrenos_;
    std::vector<int> pendientes_;
    std::vector<MallaPieza> objetos_;
    std::vector<int> marcas_;
    std::vector<int> valores_;
};
