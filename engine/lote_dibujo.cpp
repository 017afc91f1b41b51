/*
 * Gathers indexed triangle pieces into groups keyed by texture and vertex layout, so that dibujar
 * can issue few draw calls. iniciar clears the counts but keeps each group's tramos and their
 * vectors, so later frames reuse the storage. grupo finds or opens the group a piece belongs to.
 * agregar checks the piece, picks or opens a tramo that stays within 16-bit counts, copies and
 * transforms the vertices on the CPU relative to origen_, and rebases the indices. dibujar walks
 * groups and tramos in order under one world translation by origen_, then calls iniciar so the
 * next frame starts empty.
 */
#include "engine/lote_dibujo.h"

#include <cstddef>
#include <cstring>

#include "engine/dispositivo_render.h"
#include "engine/estadisticas.h"
#include "engine/gestor_texturas.h"

using plataforma::FormatoVertice;

namespace {

// Both counts of a draw are 16-bit.
constexpr unsigned kMaxVerticesTramo = 65535;
constexpr unsigned kMaxIndicesTramo = 65535;

} // namespace

// Only the first numGrupos_ groups and their first numTramos tramos are in use. Clearing the
// vectors keeps their capacity, so later agregar calls reuse the allocations instead of growing
// them again.
void CLoteDibujo::iniciar(const CVector3D& origen)
{
    origen_ = origen;
    for (std::size_t g = 0; g < numGrupos_; ++g) {
        for (Tramo& t : grupos_[g].tramos) {
            t.vertices.clear();
            t.indices.clear();
            t.numVertices = 0;
        }
        grupos_[g].numTramos = 0;
    }
    numGrupos_ = 0;
    // Resetting ultimo_ to 0 is harmless, because grupo only trusts it while it is below
    // numGrupos_.
    ultimo_ = 0;
    piezas_ = 0;
}

CLoteDibujo::Grupo& CLoteDibujo::grupo(std::int32_t textura, FormatoVertice formato)
{
    // Pieces come in runs of one texture: the last group is tried first.
    if (ultimo_ < numGrupos_ && grupos_[ultimo_].textura == textura && grupos_[ultimo_].formato == formato)
        return grupos_[ultimo_];
    // This is a linear search over the open groups. A match becomes ultimo_, so the following
    // pieces of the same texture and layout take the fast path above.
    for (std::size_t g = 0; g < numGrupos_; ++g)
        if (grupos_[g].textura == textura && grupos_[g].formato == formato) {
            ultimo_ = g;
            return grupos_[g];
        }
    // Slots past numGrupos_ are reused before the vector grows. A reused slot keeps its tramos
    // vector, whose entries iniciar has already emptied, and grupo rewrites its key and numTramos.
    if (numGrupos_ == grupos_.size())
        grupos_.emplace_back();
    Grupo& nuevo = grupos_[numGrupos_];
    nuevo.textura = textura;
    nuevo.formato = formato;
    nuevo.numTramos = 0;
    ultimo_ = numGrupos_++;
    return nuevo;
}

bool CLoteDibujo::agregar(const Pieza& p, const CMatriz& m)
{
    // Every check rejects before any state changes, so a false return leaves the batch as it was.
    // For example, 6 vertices with 9 indices pass, but 8 indices fail the whole-triangle test.
    if (p.vertices == nullptr || p.indices == nullptr || p.numVertices == 0 || p.numVertices > kMaxVerticesTramo ||
        p.numIndices == 0 || p.numIndices > kMaxIndicesTramo || p.numIndices % 3 != 0 ||
        (p.formato != FormatoVertice::Color && p.formato != FormatoVertice::Normal))
        return false;
    // Indices are checked against the piece's own vertex count, so after they are offset by base
    // each one lands on a vertex of this piece in the tramo.
    for (unsigned i = 0; i < p.numIndices; ++i)
        if (p.indices[i] >= p.numVertices)
            return false;
    Grupo& g = grupo(p.textura, p.formato);
    // A new tramo is opened when the group has none or when the piece would push the last tramo
    // past 65,535 vertices or indices. For example, a tramo at 65,000 vertices plus a piece of 600
    // gives 65,600, so the piece starts a fresh tramo with base 0. A piece within the limits
    // checked above fits an empty tramo.
    if (g.numTramos == 0 || g.tramos[g.numTramos - 1].numVertices + p.numVertices > kMaxVerticesTramo ||
        g.tramos[g.numTramos - 1].indices.size() + p.numIndices > kMaxIndicesTramo) {
        if (g.numTramos == g.tramos.size())
            g.tramos.emplace_back();
        ++g.numTramos;
    }
    Tramo& t = g.tramos[g.numTramos - 1];
    // paso is the byte size of one vertex in this layout. The position is the first three floats
    // of each vertex, as the reads and writes at destino show.
    const std::size_t paso = plataforma::tamanoVertice(p.formato);
    const unsigned base = t.numVertices;
    const std::size_t desde = t.vertices.size();
    t.vertices.resize(desde + paso * p.numVertices);
    std::memcpy(t.vertices.data() + desde, p.vertices, paso * p.numVertices);
    // The translation less the origin once, in the matrix: the vertices' own offsets stay small.
    const float tx = m.m[3][0] - origen_.x, ty = m.m[3][1] - origen_.y, tz = m.m[3][2] - origen_.z;
    // The matrix is applied to a row vector: x, y and z come from rows 0 to 2, and the translation
    // comes from row 3.
    for (unsigned v = 0; v < p.numVertices; ++v) {
        std::byte* destino = t.vertices.data() + desde + paso * v;
        CVector3D q;
        // When posiciones is given, it replaces only the position. The normal, colour and texture
        // coordinates still come from the bytes copied out of p.vertices.
        if (p.posiciones != nullptr)
            q = p.posiciones[v];
        else
            std::memcpy(&q, destino, sizeof q);
        const float xyz[3] = {m.m[0][0] * q.x + m.m[1][0] * q.y + m.m[2][0] * q.z + tx,
            m.m[0][1] * q.x + m.m[1][1] * q.y + m.m[2][1] * q.z + ty,
            m.m[0][2] * q.x + m.m[1][2] * q.y + m.m[2][2] * q.z + tz};
        std::memcpy(destino, xyz, sizeof xyz);
        if (p.formato == FormatoVertice::Normal) {
            // Turned as the world matrix turns it; the lighting sees the same normal as under that matrix.
            float n[3];
            std::memcpy(n, destino + offsetof(plataforma::VerticeNormal, nx), sizeof n);
            const float giro[3] = {m.m[0][0] * n[0] + m.m[1][0] * n[1] + m.m[2][0] * n[2],
                m.m[0][1] * n[0] + m.m[1][1] * n[1] + m.m[2][1] * n[2],
                m.m[0][2] * n[0] + m.m[1][2] * n[1] + m.m[2][2] * n[2]};
            std::memcpy(destino + offsetof(plataforma::VerticeNormal, nx), giro, sizeof giro);
        }
    }
    t.indices.reserve(t.indices.size() + p.numIndices);
    for (unsigned i = 0; i < p.numIndices; ++i)
        t.indices.push_back(std::uint16_t(base + p.indices[i]));
    t.numVertices += p.numVertices;
    ++piezas_;
    return true;
}

unsigned CLoteDibujo::getNumLlamadas() const
{
    // This counts one draw per tramo in use, the same count the loop in dibujar makes. For
    // example, groups with 1 and 2 tramos give 3.
    unsigned n = 0;
    for (std::size_t g = 0; g < numGrupos_; ++g)
        n += unsigned(grupos_[g].numTramos);
    return n;
}

void CLoteDibujo::dibujar()
{
    CDispositivoRender* d = getDispositivoRender();
    if (d != nullptr && numGrupos_ > 0) {
        CMatriz mundo;
        // The vertices were stored less origen_, so a single world translation by origen_ puts
        // them back in place.
        mundo.setTraslacionVector(origen_);
        d->setTransformacion(TRANSFORMACION_MUNDO, &mundo);
        CInterfazTexturas* texturas = getGestorTexturas();
        for (std::size_t i = 0; i < numGrupos_; ++i) {
            const Grupo& g = grupos_[i];
            // Without a texture manager, stage 0 keeps whatever texture it had, and the draws
            // still go ahead.
            if (texturas != nullptr)
                texturas->usarTextura(0, g.textura);
            for (std::size_t k = 0; k < g.numTramos; ++k) {
                const Tramo& t = g.tramos[k];
                const int ni = int(t.indices.size());
                if (g.formato == FormatoVertice::Normal)
                    d->dibujarTriangulosIndexados(reinterpret_cast<const VERTICE_NORMAL*>(t.vertices.data()),
                        int(t.numVertices), t.indices.data(), ni);
                else
                    d->dibujarTriangulosIndexadosColor(reinterpret_cast<const VERTICE_COLOR*>(t.vertices.data()),
                        int(t.numVertices), t.indices.data(), ni);
                // The statistics take each tramo's vertices and its triangles, which are the
                // indices divided by three.
                contarObjeto(t.numVertices, std::uint32_t(ni / 3));
            }
        }
    }
    // The batch is reset even when nothing was drawn (no device or no groups), so pieces never
    // carry into the next frame. origen_ is kept.
    iniciar(origen_);
}
