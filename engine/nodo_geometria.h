#pragma once
// A geometry node: what one geometry file holds, the meshes, animated models and plain objects it lists, in file
// order, with the textures of the file's materials attached. Objects are held through counted holders, so one taken
// out of a node outlives it. Copies of a node share its objects and copy its children.
//
// The file: the node's class id, an ignored int32, N object records (each a class id and the object's record), then
// M material records (each a class id and the material's record).
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/flujo.h"
#include "core/plano.h"
#include "core/ptr_contado.h"
#include "core/volumenes.h"
#include "engine/malla3d.h"
#include "engine/material3d.h"
#include "engine/modelo_animado3d.h"
#include "engine/objeto3d.h"

class CNodoGeometria {
public:
    CNodoGeometria() = default;
    CNodoGeometria(const CNodoGeometria&) = default;
    CNodoGeometria& operator=(const CNodoGeometria&) = default;
    virtual ~CNodoGeometria() = default;

    virtual CIdClase getTipo() const { return ID_NODO_GEOMETRIA; }

    // Reads carpeta + fichero (at most 259 characters) through the file layer and appends its objects; the
    // objects of this load get the textures of its materials, registered with the texture manager by file name
    // (and created at once when cargarTexturas). False for a missing file, a wrong file id, any record that does
    // not load (the objects that did stay) or an unreadable materials section.
    bool cargar(const char* carpeta, const char* fichero, bool cargarTexturas);
    // The same from a stream already open.
    bool cargar(CFlujo* flujo, bool cargarTexturas);

    // The index of the first mesh of that name (any case), failing that of the first model, then of the first plain
    // object; -1 for none.
    int buscar(const char* nombre) const;
    // A new holder of object i of the list (i below the list's size).
    CPtrContado<CMalla3D> getMalla(int i) const { return mallas_[std::size_t(i)]; }
    CPtrContado<CModeloAnimado3D> getModeloAnimado(int i) const { return modelos_[std::size_t(i)]; }
    CPtrContado<CObjeto3D> getObjeto(int i) const { return objetos_[std::size_t(i)]; }
    int getNumMallas() const { return int(mallas_.size()); }
    int getNumModelos() const { return int(modelos_.size()); }
    int getNumObjetos() const { return int(objetos_.size()); }
    // Builds every mesh's device buffer in order; false at the first that fails.
    bool prepararMallas();

    std::vector<CNodoGeometria>& getHijos() { return hijos_; }
    const std::vector<CNodoGeometria>& getHijos() const { return hijos_; }

private:
    bool cargarMateriales(CFlujo& flujo, std::map<std::int32_t, int>& texturas, bool cargarTexturas);
    void asignarMateriales(std::size_t numMallas, std::size_t numModelos, const std::map<std::int32_t, int>& texturas);

    std::vector<CPtrContado<CMalla3D>> mallas_;
    std::vector<CPtrContado<CModeloAnimado3D>> modelos_;
    std::vector<CNodoGeometria> hijos_;
    std::vector<CPtrContado<CObjeto3D>> objetos_;
};

// Where a box lies against a plane: 0 every corner behind, 1 every corner in front or on it, 2 on both sides.
int clasificarCajaPlano(const CCaja& caja, const CPlano& plano);

// Writes a geometry file: the objects (each writes its own class id and record) and the materials. False, with the
// stream's contents undefined, when an object or material cannot be written.
bool guardarFicheroGeometria(CFlujo& flujo, const std::vector<const CObjeto3D*>& objetos,
    const std::vector<CMaterial3D>& materiales);

// A level of detail of the riders: a node and the distance from which it is used.
struct CNivelLOD {
    CNodoGeometria nodo;
    float Dist = 0.0f;
};
// Ascending by distance (the order of equal distances is not kept).
void ordenarNiveles(std::vector<CNivelLOD>& niveles);
