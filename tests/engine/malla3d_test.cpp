// Textured meshes over the recording graphics layer: validation, bounds, the buffer rule and what the buffer holds,
// sharing of geometry and buffers, shared buffers at an offset, and what a draw sends.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/camara_base.h"
#include "engine/malla3d.h"
#include "engine/tabla_buffers.h"
#include "objetos3d_prueba.h"

namespace {

using objetos3d_prueba::cuadrado;
using objetos3d_prueba::mallaCuadrada;
using Malla3dTest = objetos3d_prueba::DispositivoGrabado;

TEST(GeometriaMalla, ValidationRefusesIndicesAndRangesPastTheVertices)
{
    struct Caso {
        const char* que;
        std::uint32_t primerVertice, numVertices;
        std::uint16_t indice; // replaces the last index
        bool valida;
    };
    // The cases fail on an index of 4 against 4 vertices, on a range of 1 + 4 vertices against the
    // 4 that exist, and on index 3 against a part range of 3.
    const Caso casos[] = {
        {"the square", 0, 4, 3, true},
        {"an index equal to the vertex count", 0, 4, 4, false},
        {"a range past the vertices", 1, 4, 2, false},
        {"an index past the part's own range", 0, 3, 3, false},
    };
    for (const Caso& c : casos) {
        // cuadrado returns a geometry that the caller deletes at the end of each pass.
        CGeometriaMalla* g = cuadrado(false, true);
        CGeometriaMalla h;
        // h gets the square's positions, coordinates and colours but no normals.
        h.setVertices(*g->getPosiciones(), *g->getCoordenadas(), {}, *g->getColores());
        CParteMalla p = g->getParte(0);
        std::vector<std::uint16_t> indices = *p.indices;
        indices.back() = c.indice;
        p.indices = std::make_shared<std::vector<std::uint16_t>>(indices);
        p.primerVertice = c.primerVertice;
        p.numVertices = c.numVertices;
        h.agregarParte(p);
        EXPECT_EQ(h.validar(), c.valida) << c.que;
        delete g;
    }
    CGeometriaMalla sinPartes;
    sinPartes.setVertices({{0, 0, 0}}, {}, {}, {});
    // A geometry with vertices but no parts is invalid.
    EXPECT_FALSE(sinPartes.validar());
    // More vertices than one buffer holds.
    CGeometriaMalla grande;
    // Validation fails on the vertex count alone, since the part's indices 0, 1, 2 and its range
    // of 3 are in bounds.
    grande.setVertices(std::vector<CVector3D>(65536), {}, {}, {});
    CParteMalla p;
    p.numVertices = 3;
    p.indices = std::make_shared<std::vector<std::uint16_t>>(std::vector<std::uint16_t>{0, 1, 2});
    grande.agregarParte(p);
    EXPECT_FALSE(grande.validar());
}

TEST(GeometriaMalla, BoundsTextureReassignmentAndRanges)
{
    CGeometriaMalla uno;
    uno.setVertices({{3, 4, 0}}, {}, {}, {});
    // One vertex at (3, 4, 0) gives a radius of 5, its distance from the origin.
    EXPECT_FLOAT_EQ(uno.getEsfera().radio, 5.0f);
    EXPECT_EQ(uno.getCaja().esquinas[0], CVector3D(3, 4, 0));

    CGeometriaMalla g;
    g.setVertices({{-1, 2, 0}, {3, -4, 5}}, {}, {}, {});
    for (std::int32_t t : {5, 2, 5, 7}) {
        CParteMalla p;
        p.textura = t;
        p.inicio = 10;
        p.fin = 13;
        g.agregarParte(p);
    }
    // Corner 0 is the per-axis minimum (-1, -4, 0), and corner 5 takes the maximum x and z with
    // the minimum y.
    EXPECT_EQ(g.getCaja().esquinas[0], CVector3D(-1, -4, 0));
    EXPECT_EQ(g.getCaja().esquinas[5], CVector3D(3, -4, 5));
    // The radius is √50, the distance from the origin of (3, -4, 5), the farther vertex.
    EXPECT_FLOAT_EQ(g.getEsfera().radio, std::sqrt(50.0f));
    // Four parts, each spanning 13 - 10 = 3, give 12.
    EXPECT_EQ(g.getTotalRango(), 12u);
    // Every part with texture 5 now has 7, and the part with 2 is left as it was.
    g.reasignarTextura(5, 7);
    std::vector<std::int32_t> texturas;
    for (std::size_t i = 0; i < g.getNumPartes(); ++i)
        texturas.push_back(g.getParte(i).textura);
    EXPECT_EQ(texturas, (std::vector<std::int32_t>{7, 2, 7, 7}));
    g.setTexturaTodas(1);
    EXPECT_EQ(g.getParte(1).textura, 1);
}

TEST_F(Malla3dTest, TheBufferTakesNormalsFirstThenColours)
{
    // Normals: 32-byte vertices of position, normal and uv.
    CMalla3D n = mallaCuadrada("n", true, true);
    ASSERT_TRUE(n.prepararGeometria());
    EXPECT_EQ(formatoBuffer(n.getBuffer()), BUFFER_VERTICE_NORMAL);
    const auto* vn = static_cast<const VERTICE_NORMAL*>(bloquearBuffer(n.getBuffer(), BLOQUEO_SOLO_LECTURA));
    ASSERT_NE(vn, nullptr);
    EXPECT_FLOAT_EQ(vn[3].x, 1.0f);
    EXPECT_FLOAT_EQ(vn[3].nz, -1.0f);
    EXPECT_FLOAT_EQ(vn[0].v, 1.0f);
    desbloquearBuffer(n.getBuffer());
    // Once the buffer is written, the mesh no longer holds its geometry.
    EXPECT_EQ(n.getGeometria(), nullptr);

    // Colours: 24-byte vertices, 0xFFRRGGBB from each channel times 255, truncated.
    CMalla3D c = mallaCuadrada("c", false, true);
    ASSERT_TRUE(c.prepararGeometria());
    EXPECT_EQ(formatoBuffer(c.getBuffer()), BUFFER_VERTICE_COLOR);
    const auto* vc = static_cast<const VERTICE_COLOR*>(bloquearBuffer(c.getBuffer(), BLOQUEO_SOLO_LECTURA));
    ASSERT_NE(vc, nullptr);
    // Each channel is multiplied by 255 and truncated: 0.5 × 255 = 127.5 becomes 127, which is
    // 0x7F, and 0.2 × 255 = 51, which is 0x33.
    EXPECT_EQ(vc[0].color, 0xFFFF7F33u); // 1.0, 0.5, 0.2
    EXPECT_EQ(vc[1].color, 0xFF000000u);
    // 0.25 × 255 = 63.75 gives 0x3F, and 0.75 × 255 = 191.25 gives 0xBF.
    EXPECT_EQ(vc[3].color, 0xFF3FBFFFu); // 0.25, 0.75, 1.0
    EXPECT_FLOAT_EQ(vc[2].y, 1.0f);
    desbloquearBuffer(c.getBuffer());
    // Buffers are numbered in creation order, each one holding the square's four vertices.
    EXPECT_EQ(lineas("crearBuffer"), (std::vector<std::string>{"crearBuffer 0 Normal 4 soloEscritura",
                                         "crearBuffer 1 Color 4 soloEscritura"}));

    // Neither: no buffer, and the geometry stays.
    CMalla3D ninguno = mallaCuadrada("x", false, false);
    EXPECT_FALSE(ninguno.prepararGeometria());
    EXPECT_FALSE(ninguno.bufferListo());
    EXPECT_NE(ninguno.getGeometria(), nullptr);
    // Without normals or colours, the mesh cannot write into an existing buffer either.
    EXPECT_FALSE(ninguno.escribirEnBuffer(c.getBuffer(), 0));
}

TEST_F(Malla3dTest, CopiesBeforeTheBufferShareTheGeometryAndAfterShareTheBuffer)
{
    CMalla3D a = mallaCuadrada("a", true, false);
    {
        CMalla3D antes(a);
        // A copy made before the buffer shares one geometry, which is then counted twice.
        EXPECT_EQ(a.getCuentaGeometria(), 2);
        EXPECT_EQ(antes.getGeometria(), a.getGeometria());
        EXPECT_EQ(antes.getParte(0).indices.use_count(), 3); // a's, the copy's and the geometry's part
        ASSERT_TRUE(a.prepararGeometria());
        // The geometry lives on with the copy, which builds its own buffer.
        EXPECT_EQ(antes.getCuentaGeometria(), 1);
        EXPECT_FALSE(antes.bufferListo());
        ASSERT_TRUE(antes.prepararGeometria());
        EXPECT_NE(antes.getBuffer(), a.getBuffer());
    }
    CMalla3D despues;
    // Assigning after the buffer exists shares the buffer id instead of building a new one, so the
    // count stays at two: one for a and one for the inner copy.
    despues = a;
    EXPECT_TRUE(despues.bufferListo());
    EXPECT_EQ(despues.getBuffer(), a.getBuffer());
    EXPECT_EQ(despues.getGeometria(), nullptr);
    despues = *&despues; // self-assignment on purpose
    EXPECT_TRUE(despues.bufferListo());
    EXPECT_EQ(grabadora->numBuffers(), 2);
}

TEST_F(Malla3dTest, ASharedBufferAtAnOffset)
{
    const int b = crearBuffer(200, BUFFER_VERTICE_COLOR, true, BUFFER_SOLO_ESCRITURA);
    ASSERT_GE(b, 0);
    CMalla3D m = mallaCuadrada("m", false, true);
    // The square's four vertices go to slots 100 to 103 of the 200-slot buffer.
    ASSERT_TRUE(m.usarBufferCompartido(b, 100));
    EXPECT_EQ(m.getParte(0).primerVertice, 100u);
    EXPECT_EQ(m.getBuffer(), b);
    EXPECT_EQ(m.getGeometria(), nullptr);
    const auto* v = static_cast<const VERTICE_COLOR*>(bloquearBuffer(b, BLOQUEO_SOLO_LECTURA));
    EXPECT_FLOAT_EQ(v[103].x, 1.0f);
    EXPECT_EQ(v[100].color, 0xFFFF7F33u);
    // Slot 99, which lies before the offset, reads 0.
    EXPECT_FLOAT_EQ(v[99].x, 0.0f);
    desbloquearBuffer(b);
    // The offset's low 16 bits only.
    CMalla3D alta = mallaCuadrada("alta", false, true);
    // Only the low 16 bits of 0x10004 are kept, so the part starts at 4.
    ASSERT_TRUE(alta.usarBufferCompartido(b, 0x10000 + 4));
    EXPECT_EQ(alta.getParte(0).primerVertice, 4u);
    // Refused: past the buffer's end, another layout, and a geometry already written.
    CMalla3D fuera = mallaCuadrada("fuera", false, true);
    // 197 + 4 = 201 vertices would pass the buffer's 200, so the call is refused and the mesh
    // keeps its geometry and an offset of 0.
    EXPECT_FALSE(fuera.usarBufferCompartido(b, 197));
    EXPECT_EQ(fuera.getParte(0).primerVertice, 0u);
    EXPECT_NE(fuera.getGeometria(), nullptr);
    CMalla3D otra = mallaCuadrada("otra", true, false);
    // A normal-vertex mesh does not match the colour buffer.
    EXPECT_FALSE(otra.usarBufferCompartido(b, 0));
    // m has already written its geometry, so it has nothing left to place.
    EXPECT_FALSE(m.usarBufferCompartido(b, 0));
}

TEST_F(Malla3dTest, DrawingSetsTheWorldThenBindsAndDrawsEachPart)
{
    crearGestorTexturas(0);
    CMalla3D m = mallaCuadrada("m", false, true, 0);
    CGeometriaMalla* g = m.getGeometria();
    CParteMalla segunda = g->getParte(0);
    segunda.textura = -1;
    segunda.indices = std::make_shared<std::vector<std::uint16_t>>(std::vector<std::uint16_t>{0, 1, 2});
    g->agregarParte(segunda);
    // The mesh is given a copy of the geometry that holds both parts.
    m.setGeometria(new CGeometriaMalla(*g));
    m.setTexturaParte(0, -1);
    // Without a buffer nothing is drawn.
    m.dibujar();
    EXPECT_TRUE(grabadora->registro.empty());
    const int b = crearBuffer(300, BUFFER_VERTICE_COLOR, true, 0);
    ASSERT_TRUE(m.usarBufferCompartido(b, 100));
    m.setPosicion({1, 2, 3});
    grabadora->vaciarRegistro();
    m.dibujar();
    std::vector<std::string> dibujos;
    for (const std::string& l : grabadora->registro)
        if (l.rfind("setTransformacion", 0) == 0 || l.rfind("dibujarBuffer", 0) == 0)
            dibujos.push_back(l);
    // One world matrix comes first, with the position (1, 2, 3) in its translation row. Then each
    // part draws from vertex 100 over 4 vertices: 6 indices for the square and 3 for the added
    // triangle.
    EXPECT_EQ(dibujos, (std::vector<std::string>{"setTransformacion Mundo 1 0 0 0 0 1 0 0 0 0 1 0 1 2 3 1",
                           "dibujarBuffer 0 100 4 6", "dibujarBuffer 0 100 4 3"}));
    // 6 / 3 + 3 / 3 gives 3 triangles.
    EXPECT_EQ(getEstadisticas()->poligonos, 3u);
    // Seen or not through a camera.
    CCamaraBase camara;
    camara.setPosicion({0, 0, -100});
    camara.setObjetivo({0, 0, 0});
    grabadora->vaciarRegistro();
    // The camera at z = -100 facing the origin sees the mesh, so both parts draw; turned to face z
    // = -200, it draws neither.
    m.dibujarSiVisible(&camara);
    EXPECT_EQ(lineas("dibujarBuffer").size(), 2u);
    camara.setObjetivo({0, 0, -200});
    grabadora->vaciarRegistro();
    m.dibujarSiVisible(&camara);
    EXPECT_TRUE(lineas("dibujarBuffer").empty());
}

} // namespace
