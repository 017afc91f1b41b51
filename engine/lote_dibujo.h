#pragma once
// Many small draws that share the render states, gathered into few. Each piece (an indexed triangle list with its
// texture and world matrix) is taken to world space on the CPU and appended to the group of its texture and vertex
// layout; dibujar then draws each group in one indexed call (a group past 65,535 vertices or indices in as many
// calls as those 16-bit counts need), the groups in the order they were first met and a group's pieces in the order they came. On the software
// renderer a draw call costs far more than the few vertices of a rider's part: a bunch of riders drawn part by
// part spent most of its frame setting up calls.
#include <cstdint>
#include <vector>

#include "core/matriz.h"
#include "core/vector3d.h"
#include "platform/capa_grafica.h"

class CLoteDibujo {
public:
    // One piece: numVertices vertices in a layout (Color or Normal), indices counting from the first of them.
    // With posiciones, those positions stand for the vertices' own (the rest of each vertex is still read).
    struct Pieza {
        std::int32_t textura = -1;
        plataforma::FormatoVertice formato = plataforma::FormatoVertice::Normal;
        const void* vertices = nullptr;
        unsigned numVertices = 0;
        const CVector3D* posiciones = nullptr;
        const std::uint16_t* indices = nullptr;
        unsigned numIndices = 0;
    };

    // Empties the batch; its vertices are kept less origen (the camera's position, say), so that points far out on
    // a long course keep the precision a float has near the camera. The storage stays for the next frame.
    void iniciar(const CVector3D& origen);
    // The piece under the world matrix. False, and nothing kept, for a piece of no vertices or indices, more than
    // 65,535 vertices or indices, an index count that is not whole triangles, an index past its vertices, or a layout other
    // than Color or Normal.
    bool agregar(const Pieza& pieza, const CMatriz& mundo);
    // Each group: its texture on stage 0 and its draws, under a world transform that puts the origin back. The
    // render states are the caller's, as the pieces' own draws would have had them. The batch is emptied.
    void dibujar();

    bool vacio() const { return numGrupos_ == 0; }
    // Pieces kept since iniciar, and the draw calls dibujar makes of them.
    unsigned getNumPiezas() const { return piezas_; }
    unsigned getNumLlamadas() const;

private:
    // A run of one group that one draw call takes: at most 65,535 vertices.
    struct Tramo {
        std::vector<std::byte> vertices;
        std::vector<std::uint16_t> indices;
        unsigned numVertices = 0;
    };
    struct Grupo {
        std::int32_t textura = -1;
        plataforma::FormatoVertice formato = plataforma::FormatoVertice::Normal;
        std::vector<Tramo> tramos;
        std::size_t numTramos = 0;
    };
    Grupo& grupo(std::int32_t textura, plataforma::FormatoVertice formato);

    CVector3D origen_;
    std::vector<Grupo> grupos_;
    std::size_t numGrupos_ = 0;
    std::size_t ultimo_ = 0;
    unsigned piezas_ = 0;
};
