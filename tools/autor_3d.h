#pragma once
// Authoring of 3D geometry for the generators: meshes built vertex by vertex and part by part (each part with its
// material and its own run of vertices), tracks from their keys, and geometry files of meshes, plain objects and
// materials, all written through the engine's writers so that the game reads back exactly what was built.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/cuaternion.h"
#include "core/flujo.h"
#include "core/vector3d.h"
#include "engine/malla3d.h"
#include "engine/material3d.h"
#include "engine/modelo_animado3d.h"
#include "engine/objeto3d.h"
#include "engine/pista_animacion.h"

class CAutorMalla {
public:
    // What the vertices carry beside position and uv: normals (lit) or colours (unlit).
    enum class Formato { Normales, Colores };

    CAutorMalla(std::string nombre, Formato formato) : nombre_(std::move(nombre)), formato_(formato) {}

    // Starts a part of that material; the vertices and triangles that follow belong to it.
    void parte(std::int32_t material);
    // A vertex of the current part (a part of material 0 is started when none is): its index inside the part.
    int vertice(const CVector3D& posicion, float u, float v, const CVector3D& normal);
    int vertice(const CVector3D& posicion, float u, float v, const CColorVertice& color);
    // A triangle of three vertices of the current part, clockwise as seen from its front (the side drawn).
    void triangulo(int a, int b, int c);
    // A quad of four corners as seen from its front: bottom left, bottom right, top left, top right; uv from (0, 1)
    // at the bottom left to (1, 0) at the top right, scaled by repetir.
    void cuadrilatero(const CVector3D& bi, const CVector3D& bd, const CVector3D& ai, const CVector3D& ad,
        const CColorVertice& color, float repetir = 1.0f);
    // A box from minimo to maximo, every face seen from outside; normals outward in the normals format.
    void caja(const CVector3D& minimo, const CVector3D& maximo, const CColorVertice& color);

    std::size_t numVertices() const { return posiciones_.size(); }
    // The mesh, or null (with error() saying why) when it would not pass the engine's validation: no vertices or
    // triangles, more than 65,535 vertices, or a part of more than 65,535 indices.
    std::unique_ptr<CMalla3D> construir();
    const std::string& error() const { return error_; }

private:
    struct Parte {
        std::int32_t material = 0;
        std::uint32_t primerVertice = 0;
        std::vector<std::uint16_t> indices;
        std::size_t primerTriangulo = 0;
    };
    void asegurarParte();
    int agregar(const CVector3D& posicion, float u, float v, const CVector3D& normal, const CColorVertice& color);

    std::string nombre_;
    Formato formato_;
    std::vector<CVector3D> posiciones_;
    std::vector<CCoordTextura> coordenadas_;
    std::vector<CVector3D> normales_;
    std::vector<CColorVertice> colores_;
    std::vector<Parte> partes_;
    std::size_t triangulos_ = 0;
    bool desbordada_ = false;
    std::string error_;
};

// A track of keys at a rate; looping unless told otherwise.
struct CClaveAutor {
    CVector3D posicion;
    CCuaternion rotacion;
};
CPistaAnimacion* crearPistaAutor(float clavesPorSegundo, const std::vector<CClaveAutor>& claves, bool bucle = true);

// An animated body from its frames: meshes built by CAutorMalla, all of one vertex count and layout, played at
// fotogramasPorSegundo under a track of as many still keys at the same rate (the file keeps no loop flag). The parts of the
// first frame are the body's levels of detail (recursoModeloAutor) and the first part's material its texture. Null,
// with error saying why, when the frames do not agree.
std::unique_ptr<CModeloAnimado3D> crearModeloAnimadoAutor(const char* nombre, float fotogramasPorSegundo,
    std::vector<std::unique_ptr<CMalla3D>> fotogramas, std::string& error);
// The model table's record of such a body: its name and the parts of its first frame as levels.
CRecursoModelo3D recursoModeloAutor(const CModeloAnimado3D& modelo);
// Writes a model table file whole, or nothing.
bool escribirFicheroModelos(const char* ruta, const std::vector<CRecursoModelo3D>& recursos);

// A geometry file: objects in the order added (meshes, plain objects) and materials.
class CAutorNodo {
public:
    void agregar(std::unique_ptr<CObjeto3D> objeto) { objetos_.push_back(std::move(objeto)); }
    // A plain object with a name, a position and an optional track (taken).
    void agregarObjeto(const char* nombre, const CVector3D& posicion, CPistaAnimacion* pista = nullptr);
    void material(std::int32_t indice, const char* textura, float rojo = 1, float verde = 1, float azul = 1);

    // False when an object or a material cannot be written (a name or path too long, a mesh without geometry).
    bool escribir(CFlujo& flujo) const;
    // Writes the whole file, or nothing: the bytes are built first and the file written only when all of them are.
    bool escribirFichero(const char* ruta) const;

private:
    std::vector<std::unique_ptr<CObjeto3D>> objetos_;
    std::vector<CMaterial3D> materiales_;
};
