// The transition graph's routes and the level-of-detail set's shared buffer.
#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "engine/geometria_lod.h"
#include "objetos3d_prueba.h"

namespace {

// Runs getCamino into a fresh queue and returns that queue, storing the success flag through hay
// when one is given; on a failed lookup the returned queue is empty.
std::deque<int> caminoLod(const CGrafoTransiciones& g, int desde, int hasta, bool* hay = nullptr)
{
    std::deque<int> c;
    const bool r = g.getCamino(desde, hasta, c);
    if (hay != nullptr)
        *hay = r;
    return c;
}

TEST(GrafoTransiciones, RoutesThroughTheDeclaredTransitions)
{
    CGrafoTransiciones g;
    ASSERT_TRUE(g.crear(3));
    // A new graph fills each entry between two different animations with 0xFEFEFEFE and each
    // diagonal entry with -1, before any transition is declared.
    EXPECT_EQ(g.getEntrada(0, 1), std::int32_t(0xFEFEFEFE));
    EXPECT_EQ(g.getEntrada(1, 1), -1);
    EXPECT_TRUE(g.setTransicion(0, 1));
    EXPECT_TRUE(g.setTransicion(1, 2));
    // Index 3 is out of range for three animations and -1 is below it, so both are refused.
    EXPECT_FALSE(g.setTransicion(0, 3));
    EXPECT_FALSE(g.setTransicion(-1, 0));
    bool hay = true;
    caminoLod(g, 0, 2, &hay);
    EXPECT_FALSE(hay); // before calcular
    g.calcular();
    // The route leaves out the start and ends with the target, so 0 to 2 goes through 1.
    EXPECT_EQ(caminoLod(g, 0, 2, &hay), (std::deque<int>{1, 2}));
    EXPECT_TRUE(hay);
    EXPECT_EQ(caminoLod(g, 0, 1), (std::deque<int>{1}));
    EXPECT_TRUE(caminoLod(g, 2, 0, &hay).empty());
    EXPECT_FALSE(hay);
    // A route from an animation to itself exists but holds no steps.
    EXPECT_TRUE(caminoLod(g, 1, 1, &hay).empty());
    EXPECT_TRUE(hay);
    caminoLod(g, -1, 2, &hay);
    EXPECT_FALSE(hay);
    caminoLod(g, 0, 3, &hay);
    EXPECT_FALSE(hay);
    // Declared after calcular: counts from the next calcular on.
    EXPECT_TRUE(g.setTransicion(2, 0));
    caminoLod(g, 2, 1, &hay);
    EXPECT_FALSE(hay);
    g.calcular();
    // After the second calcular, 2 reaches 1 through the new transition to 0.
    EXPECT_EQ(caminoLod(g, 2, 1), (std::deque<int>{0, 1}));
    // The route is appended to what the queue holds.
    std::deque<int> cola = {9};
    EXPECT_TRUE(g.getCamino(1, 0, cola));
    EXPECT_EQ(cola, (std::deque<int>{9, 2, 0}));
}

TEST(GrafoTransiciones, AmongEqualRoutesTheLowestIntermediateWins)
{
    CGrafoTransiciones g;
    ASSERT_TRUE(g.crear(5));
    for (auto [a, b] : {std::pair{0, 2}, {0, 1}, {2, 3}, {1, 3}, {3, 4}})
        g.setTransicion(a, b);
    g.calcular();
    // Both 0-1-3-4 and 0-2-3-4 take three steps, and 1 is lower than 2, so the first route wins.
    EXPECT_EQ(caminoLod(g, 0, 4), (std::deque<int>{1, 3, 4}));
    // The lowest next step decides, even when the other route's animations are lower further on: 0-1-5-4 over
    // 0-2-3-4. From 2 on, the route is 2's own.
    ASSERT_TRUE(g.crear(6));
    for (auto [a, b] : {std::pair{0, 2}, {2, 3}, {3, 4}, {0, 1}, {1, 5}, {5, 4}, {2, 5}})
        g.setTransicion(a, b);
    g.calcular();
    EXPECT_EQ(caminoLod(g, 0, 4), (std::deque<int>{1, 5, 4}));
    EXPECT_EQ(caminoLod(g, 2, 4), (std::deque<int>{3, 4}));
    // getEntrada gives the next step of the stored route, here 3 on the way from 2 to 4.
    EXPECT_EQ(g.getEntrada(2, 4), 3);
    EXPECT_EQ(g.getEntrada(4, 0), CGrafoTransiciones::kSinCamino);
    // A negative count is refused and leaves the graph with no animations.
    EXPECT_FALSE(g.crear(-1));
    EXPECT_EQ(g.getNumAnimaciones(), 0);
}

// A mesh of n vertices with colours (or normals) and one part over them.
CMalla3D* mallaLod(std::uint32_t n, bool normales)
{
    // Normals and colours are exclusive: with normales the colour list is empty, otherwise the
    // normal list is.
    auto* g = new CGeometriaMalla();
    g->setVertices(std::vector<CVector3D>(n), std::vector<CCoordTextura>(n),
        normales ? std::vector<CVector3D>(n) : std::vector<CVector3D>(),
        normales ? std::vector<CColorVertice>() : std::vector<CColorVertice>(n));
    CParteMalla p;
    p.numVertices = n;
    // Every mesh gets the same three indices 0, 1, 2, whatever n is.
    p.indices = std::make_shared<std::vector<std::uint16_t>>(std::vector<std::uint16_t>{0, 1, 2});
    g->agregarParte(p);
    auto* m = new CMalla3D();
    m->setGeometria(g);
    return m;
}

// A node of meshes built in memory (written and read back through the file format).
CNodoGeometria nodoLod(const std::vector<std::uint32_t>& vertices, bool normales)
{
    // mallas owns the built meshes until the return, while the node keeps only what it read back
    // from the stream.
    std::vector<std::unique_ptr<CMalla3D>> mallas;
    std::vector<const CObjeto3D*> objetos;
    for (std::uint32_t n : vertices) {
        mallas.emplace_back(mallaLod(n, normales));
        objetos.push_back(mallas.back().get());
    }
    CFlujoBytes f;
    EXPECT_TRUE(guardarFicheroGeometria(f, objetos, {}));
    // The stream is rewound so cargar reads from the start of what was just written.
    f.setPosicion(0);
    CNodoGeometria nodo;
    EXPECT_TRUE(nodo.cargar(&f, false));
    return nodo;
}

using GeometriaLodTest = objetos3d_prueba::DispositivoGrabado;

TEST_F(GeometriaLodTest, OneBufferForEveryLevelAtRunningOffsets)
{
    CNodoGeometria cerca = nodoLod({10, 20}, false);
    CNodoGeometria lejos = nodoLod({5}, false);
    CGeometriaLOD lod;
    lod.agregarNivel(&cerca);
    lod.agregarNivel(&lejos);
    ASSERT_TRUE(lod.crearBuffers());
    // One colour buffer of 35 vertices, 10 + 20 + 5, holds all three meshes of both levels.
    EXPECT_EQ(lineas("crearBuffer"), (std::vector<std::string>{"crearBuffer 0 Color 35 soloEscritura"}));
    // Each mesh's first vertex is the running sum of the vertices before it: 0, then 10, then 10 +
    // 20 = 30.
    EXPECT_EQ(cerca.getMalla(0)->getParte(0).primerVertice, 0u);
    EXPECT_EQ(cerca.getMalla(1)->getParte(0).primerVertice, 10u);
    EXPECT_EQ(lejos.getMalla(0)->getParte(0).primerVertice, 30u);
    EXPECT_EQ(lejos.getMalla(0)->getBuffer(), lod.getBuffer());
    EXPECT_EQ(lineas("optimizarBuffer").size(), 1u);
}

TEST_F(GeometriaLodTest, SixtyFiveThousandFiveHundredAndThirtyFiveVerticesAtMost)
{
    struct Caso {
        std::uint32_t segundo;
        bool hecho;
    };
    // 65000 + 535 = 65535 vertices fit one buffer, while 65000 + 536 = 65536 do not.
    for (const Caso c : {Caso{535, true}, Caso{536, false}}) {
        CNodoGeometria a = nodoLod({65000}, true);
        CNodoGeometria b = nodoLod({c.segundo}, true);
        CGeometriaLOD lod;
        lod.agregarNivel(&a);
        lod.agregarNivel(&b);
        EXPECT_EQ(lod.crearBuffers(), c.hecho) << c.segundo;
    }
    // Across the two cases only one buffer is counted.
    EXPECT_EQ(grabadora->numBuffers(), 1);
}

TEST_F(GeometriaLodTest, LevelsOfDifferentFormatsAreRefused)
{
    CNodoGeometria colores = nodoLod({4}, false);
    CNodoGeometria normales = nodoLod({4}, true);
    CGeometriaLOD lod;
    lod.agregarNivel(&colores);
    lod.agregarNivel(&normales);
    // A colour level and a normal level do not match, so no buffer is built.
    EXPECT_FALSE(lod.formatosIguales());
    EXPECT_FALSE(lod.crearBuffers());
    CGeometriaLOD vacio;
    // With no levels the formats count as equal, yet crearBuffers still fails.
    EXPECT_TRUE(vacio.formatosIguales());
    EXPECT_FALSE(vacio.crearBuffers());
}

} // namespace
