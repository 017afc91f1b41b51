// The draw batch: pieces of many objects drawn in one call for each texture and layout, in the order the groups were
// first met; each piece under its own world matrix with the origin taken out and put back by the world transform;
// groups past the 16-bit counts split; pieces that would read past their vertices left out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/dispositivo_render.h"
#include "engine/estadisticas.h"
#include "engine/lote_dibujo.h"
#include "engine/tabla_buffers.h"
#include "engine/tarjetas_video.h"
#include "platform/capa_grabadora.h"

namespace {

using plataforma::FormatoVertice;

// The recorder that keeps each indexed draw of world-space vertices, with the world matrix and texture it had.
class CapaLote : public plataforma::CapaGrabadora {
public:
    struct Llamada {
        FormatoVertice formato;
        std::vector<VERTICE_NORMAL> normales;
        std::vector<VERTICE_COLOR> colores;
        std::vector<std::uint16_t> indices;
        float mundo[16];
    };
    void setTransformacion(plataforma::Transformacion tipo, const float m[16]) override
    {
        CapaGrabadora::setTransformacion(tipo, m);
        if (tipo == plataforma::Transformacion::Mundo)
            std::copy(m, m + 16, mundo_);
    }
    void dibujarIndexado(plataforma::Primitiva primitiva, FormatoVertice formato, const void* vertices,
        unsigned numVertices, const std::uint16_t* indices, unsigned numIndices) override
    {
        CapaGrabadora::dibujarIndexado(primitiva, formato, vertices, numVertices, indices, numIndices);
        Llamada l{formato, {}, {}, std::vector<std::uint16_t>(indices, indices + numIndices), {}};
        std::copy(mundo_, mundo_ + 16, l.mundo);
        if (formato == FormatoVertice::Normal) {
            const auto* v = static_cast<const VERTICE_NORMAL*>(vertices);
            l.normales.assign(v, v + numVertices);
        } else if (formato == FormatoVertice::Color) {
            const auto* v = static_cast<const VERTICE_COLOR*>(vertices);
            l.colores.assign(v, v + numVertices);
        }
        llamadas.push_back(std::move(l));
    }
    std::vector<Llamada> llamadas;

private:
    float mundo_[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
};

class LoteDibujoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto c = std::make_unique<CapaLote>();
        capa = c.get();
        ASSERT_TRUE(crearDispositivoRender(false, std::move(c)));
        static const CListaTarjetas lista(true);
        ASSERT_TRUE(getDispositivoRender()->iniciarPantallaCompleta(
            nullptr, lista.get(0), lista.get(0).dispositivos[0], CModoVideo(800, 600, 16)));
        crearTablaBuffers();
        crearEstadisticas();
        capa->vaciarRegistro();
    }
    void TearDown() override
    {
        liberarEstadisticas();
        liberarTablaBuffers();
        liberarDispositivoRender();
    }
    CapaLote* capa = nullptr;
};

// A triangle of three lit vertices, normals along +y.
const VERTICE_NORMAL kTrianguloNormal[3] = {
    {0, 0, 0, 0, 1, 0, 0, 0}, {10, 0, 0, 0, 1, 0, 1, 0}, {0, 0, 10, 0, 1, 0, 0, 1}};
const std::uint16_t kIndicesTriangulo[3] = {0, 1, 2};

CLoteDibujo::Pieza piezaNormal(int textura)
{
    CLoteDibujo::Pieza p;
    p.textura = textura;
    p.formato = FormatoVertice::Normal;
    p.vertices = kTrianguloNormal;
    p.numVertices = 3;
    p.indices = kIndicesTriangulo;
    p.numIndices = 3;
    return p;
}

TEST_F(LoteDibujoTest, PiecesOfOneTextureAndLayoutShareACallInTheOrderTheyCame)
{
    // 180 pieces over three textures in turn, and a vertex-coloured piece of the first texture.
    CLoteDibujo lote;
    lote.iniciar(CVector3D(100000, 0, 200000));
    for (int i = 0; i < 180; ++i) {
        CMatriz m;
        m.setTraslacion(100000.0f + float(i), 0.0f, 200000.0f);
        ASSERT_TRUE(lote.agregar(piezaNormal(7 + i % 3), m));
    }
    const VERTICE_COLOR coloreado[3] = {{0, 0, 0, 0xFF0000FFu, 0, 0}, {1, 0, 0, 0xFF00FF00u, 1, 0}, {0, 1, 0, 0xFFFF0000u, 0, 1}};
    CLoteDibujo::Pieza p = piezaNormal(7);
    p.formato = FormatoVertice::Color;
    p.vertices = coloreado;
    ASSERT_TRUE(lote.agregar(p, CMatriz()));
    EXPECT_EQ(lote.getNumPiezas(), 181u);
    EXPECT_EQ(lote.getNumLlamadas(), 4u);
    getEstadisticas()->llamadas = 0;
    lote.dibujar();
    EXPECT_TRUE(lote.vacio());
    ASSERT_EQ(capa->llamadas.size(), 4u);
    EXPECT_EQ(getEstadisticas()->llamadas, 4u);
    // Textures 7, 8, 9 as first met, then the coloured one.
    for (int g = 0; g < 3; ++g) {
        const CapaLote::Llamada& l = capa->llamadas[std::size_t(g)];
        ASSERT_EQ(l.formato, FormatoVertice::Normal);
        ASSERT_EQ(l.normales.size(), 180u);
        ASSERT_EQ(l.indices.size(), 180u);
        // The origin is put back by the world transform; pieces g, g + 3 ... in order, 1 apart in x.
        EXPECT_EQ(l.mundo[12], 100000.0f);
        EXPECT_EQ(l.mundo[14], 200000.0f);
        for (int k = 0; k < 60; ++k) {
            const float x = float(g + 3 * k);
            EXPECT_EQ(l.normales[std::size_t(3 * k)].x, x) << g << " " << k;
            EXPECT_EQ(l.normales[std::size_t(3 * k + 1)].x, x + 10.0f) << g << " " << k;
            EXPECT_EQ(l.normales[std::size_t(3 * k + 2)].z, 10.0f) << g << " " << k;
            EXPECT_EQ(l.normales[std::size_t(3 * k + 1)].u, 1.0f);
            EXPECT_EQ(l.indices[std::size_t(3 * k + 2)], 3 * k + 2);
        }
    }
    const CapaLote::Llamada& c = capa->llamadas[3];
    EXPECT_EQ(c.formato, FormatoVertice::Color);
    ASSERT_EQ(c.colores.size(), 3u);
    EXPECT_EQ(c.colores[1].color, 0xFF00FF00u);
    // Less the origin, with no translation of its own.
    EXPECT_EQ(c.colores[1].x, 1.0f - 100000.0f);
    EXPECT_EQ(c.colores[2].z, -200000.0f);
}

TEST_F(LoteDibujoTest, AWorldMatrixTurnsPositionsAndNormalsAlike)
{
    // A quarter turn about y (x goes to -z) and a move: a point (10, 0, 0) lands at (5, 2, -7), the normal stays up.
    // A lean about z and a move: the normal turns as a point the same distance up turns about the matrix's origin.
    struct Caso {
        CMatriz m;
        CVector3D punto, normal;
    };
    Caso y, z;
    y.m.setRotacionY(float(M_PI / 2));
    y.m.setTraslacion(5, 2, 3);
    y.punto = {5, 2, -7};
    y.normal = {0, 1, 0};
    z.m.setRotacion(0, 0, 0.5f);
    transformarPunto(CVector3D(0, 1, 0), z.normal, z.m);
    z.m.setTraslacion(-40, 0, 7);
    transformarPunto(CVector3D(10, 0, 0), z.punto, z.m);
    ASSERT_GT(std::fabs(z.normal.x), 0.4f);
    for (const Caso* k : {&y, &z}) {
        capa->llamadas.clear();
        CLoteDibujo lote;
        lote.iniciar(CVector3D(1, 1, 1));
        ASSERT_TRUE(lote.agregar(piezaNormal(-1), k->m));
        lote.dibujar();
        ASSERT_EQ(capa->llamadas.size(), 1u);
        const VERTICE_NORMAL& v = capa->llamadas[0].normales[1];
        EXPECT_NEAR(v.x + 1, k->punto.x, 1e-4f);
        EXPECT_NEAR(v.y + 1, k->punto.y, 1e-4f);
        EXPECT_NEAR(v.z + 1, k->punto.z, 1e-4f);
        EXPECT_NEAR(v.nx, k->normal.x, 1e-6f);
        EXPECT_NEAR(v.ny, k->normal.y, 1e-6f);
        EXPECT_NEAR(v.nz, k->normal.z, 1e-6f);
    }
}

TEST_F(LoteDibujoTest, AGroupPastTheSixteenBitCountsSplits)
{
    // 30,000 vertices a piece: two fit in a call of 65,535, the third starts the next. Indices: a piece of 30,000
    // indices over 3 vertices, three to a call of at most 65,535.
    std::vector<VERTICE_NORMAL> muchos(30000, kTrianguloNormal[0]);
    std::vector<std::uint16_t> pocos = {0, 1, 2};
    std::vector<std::uint16_t> largos(30000);
    for (std::size_t i = 0; i < largos.size(); ++i)
        largos[i] = std::uint16_t(i % 3);
    struct Caso {
        const VERTICE_NORMAL* vertices;
        unsigned numVertices;
        const std::vector<std::uint16_t>* indices;
        int piezas;
        std::vector<unsigned> verticesPorLlamada;
    };
    const Caso casos[] = {{muchos.data(), 30000, &pocos, 5, {60000, 60000, 30000}},
        {kTrianguloNormal, 3, &largos, 5, {6, 6, 3}}};
    for (const Caso& k : casos) {
        capa->llamadas.clear();
        CLoteDibujo lote;
        lote.iniciar(CVector3D());
        for (int i = 0; i < k.piezas; ++i) {
            CLoteDibujo::Pieza p = piezaNormal(3);
            p.vertices = k.vertices;
            p.numVertices = k.numVertices;
            p.indices = k.indices->data();
            p.numIndices = unsigned(k.indices->size());
            ASSERT_TRUE(lote.agregar(p, CMatriz()));
        }
        EXPECT_EQ(lote.getNumLlamadas(), k.verticesPorLlamada.size());
        lote.dibujar();
        ASSERT_EQ(capa->llamadas.size(), k.verticesPorLlamada.size());
        for (std::size_t c = 0; c < capa->llamadas.size(); ++c) {
            EXPECT_EQ(capa->llamadas[c].normales.size(), k.verticesPorLlamada[c]) << c;
            EXPECT_LE(capa->llamadas[c].indices.size(), 65535u) << c;
            // The second piece of a call counts its indices from its own first vertex.
            if (k.verticesPorLlamada[c] > k.numVertices) {
                EXPECT_EQ(capa->llamadas[c].indices[k.indices->size() + 1], k.numVertices + 1) << c;
            }
        }
    }
}

TEST_F(LoteDibujoTest, PiecesThatWouldReadPastTheirVerticesAreLeftOut)
{
    const std::uint16_t fuera[3] = {0, 1, 3};
    const std::uint16_t dos[2] = {0, 1};
    struct Caso {
        const char* que;
        CLoteDibujo::Pieza p;
    };
    std::vector<Caso> casos;
    casos.push_back({"an index past the vertices", piezaNormal(1)});
    casos.back().p.indices = fuera;
    casos.push_back({"indices not whole triangles", piezaNormal(1)});
    casos.back().p.indices = dos;
    casos.back().p.numIndices = 2;
    casos.push_back({"no vertices", piezaNormal(1)});
    casos.back().p.vertices = nullptr;
    casos.push_back({"no indices", piezaNormal(1)});
    casos.back().p.numIndices = 0;
    casos.push_back({"screen-space vertices", piezaNormal(1)});
    casos.back().p.formato = FormatoVertice::TL;
    for (const Caso& k : casos) {
        CLoteDibujo lote;
        lote.iniciar(CVector3D());
        EXPECT_FALSE(lote.agregar(k.p, CMatriz())) << k.que;
        EXPECT_TRUE(lote.vacio()) << k.que;
        capa->vaciarRegistro();
        lote.dibujar();
        EXPECT_TRUE(capa->registro.empty()) << k.que;
    }
}

} // namespace
