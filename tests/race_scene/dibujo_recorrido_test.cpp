// The course's draw pass on the recording device: lighting off, the course's textures made resident on the first
// pass only, visible pieces drawn in order with hidden neighbours skipped, and pieces that straddle a side of the
// view kept.
#include <gtest/gtest.h>

#include <algorithm>

#include "race_scene/scenery/dibujo_recorrido.h"
#include "recorrido_prueba.h"
#include "tests/engine/imagenes_prueba.h"
#include "tests/engine/objetos3d_prueba.h"
#include "tools/autor_3d.h"

namespace {

using namespace recorrido_prueba;

// A geometry file of n meshes, each a box with its own material (for its texture slot), under gfx/geometria/.
void geometriaDibujo(const CarpetaTemporal& tmp, const std::string& nombre, int n, const CVector3D& a,
    const CVector3D& b)
{
    CAutorNodo nodo;
    for (int i = 0; i < n; ++i) {
        CAutorMalla m(nombre + std::to_string(i), CAutorMalla::Formato::Colores);
        m.parte(i);
        m.caja(a, b, CColorVertice{});
        nodo.agregar(m.construir());
    }
    ASSERT_TRUE(nodo.escribirFichero((tmp / ("gfx/geometria/" + nombre + ".geo")).c_str()));
}

class DibujoRecorridoTest : public objetos3d_prueba::DispositivoGrabado {
protected:
    void SetUp() override
    {
        DispositivoGrabado::SetUp();
        escribirMundo(tmp);
        const CVector3D suelo0(-10000, -100, -10000), suelo1(10000, 0, 10000);
        for (const char* g : {"recta", "curva", "prado", "bosque"})
            geometriaDibujo(tmp, g, 1, suelo0, suelo1);
        geometriaDibujo(tmp, "poste", 1, CVector3D(0, 0, 0), CVector3D(10, 300, 10));
        geometriaDibujo(tmp, "farola", 2, CVector3D(0, 0, 0), CVector3D(10, 500, 10));
        geometriaDibujo(tmp, "valla", 2, CVector3D(0, 0, 0), CVector3D(300, 200, 10));
        const std::uint32_t gris[4] = {0xFF808080, 0xFF808080, 0xFF808080, 0xFF808080};
        for (const char* t : {"asfalto.tga", "hierba.tga", "cartel.tga", "anuncio1.tga"})
            tmp.escribir(std::string("gfx/tex/") + t, imagenes_prueba::tga(2, 2, 32, 0x28, imagenes_prueba::palabras(gris, 4, 4)));
        getGestorTexturas()->agregarRuta("gfx/tex/");
        ListaTexturas::reiniciarPublicidad();
        CFlujoBytes f(binarioPrueba());
        ASSERT_TRUE(recorrido.leerBinario(f, true, recursos)) << recorrido.getError();
    }
    void TearDown() override
    {
        CSistemaFicheros::cerrarTodo();
        DispositivoGrabado::TearDown();
    }
    CarpetaTemporal tmp;
    CRecursosMotor recursos;
    CRecorrido3D recorrido;
};

TEST_F(DibujoRecorridoTest, LightingOffTexturesOnceVisiblePiecesInOrder)
{
    CDibujoRecorrido dibujo(recorrido, recursos);
    // At the east edge of piece 2's cell (centred on (60000, 80000)) looking west: pieces 1 and 0 lie ahead.
    CCamaraBase camara;
    camara.setPosicion(CVector3D(69000.0f, 3000.0f, 80000.0f));
    camara.setObjetivo(CVector3D(40000.0f, 0.0f, 80000.0f));
    dibujo.update(&camara);
    EXPECT_EQ(recorrido.getTerrenosVisibles(), (std::vector<int>{2, 1, 0}));
    EXPECT_EQ(recorrido.getSegmentosVisibles(), (std::vector<int>{4, 2, 3, 0, 1}));

    grabadora->vaciarRegistro();
    dibujo.dibujar(&camara);
    ASSERT_FALSE(grabadora->registro.empty());
    EXPECT_EQ(grabadora->registro.front(), "setEstado Iluminacion 0");
    const std::size_t creadas = lineas("crearTextura").size();
    EXPECT_EQ(creadas, recorrido.getTexturasUsadas().size()); // asfalto, hierba, cartel, the advert
    // Drawn piece by piece in visible order: the world transforms move from piece 2's origin to piece 1's and on
    // to piece 0's.
    std::vector<std::string> origenes;
    for (const std::string& l : lineas("setTransformacion Mundo")) {
        std::size_t corte = l.size();
        for (int k = 0; k < 4; ++k)
            corte = l.rfind(' ', corte - 1);
        const std::string t = l.substr(corte + 1); // the translation and w
        if (origenes.empty() || origenes.back() != t)
            origenes.push_back(t);
    }
    ASSERT_GE(origenes.size(), 3u);
    EXPECT_EQ(origenes[0], "60000 0 80000 1");
    EXPECT_EQ(origenes[1], "40000 0 80000 1");
    EXPECT_EQ(origenes[2], "40000 800 60000 1");
    const std::size_t dibujos = lineas("dibujarBuffer").size();
    EXPECT_GE(dibujos, 9u); // two terrain parts and a main mesh a piece, and what of piece 0's objects is in view

    grabadora->vaciarRegistro();
    dibujo.dibujar(&camara);
    EXPECT_TRUE(lineas("crearTextura").empty());
    EXPECT_EQ(lineas("dibujarBuffer").size(), dibujos);
    EXPECT_EQ(grabadora->registro.front(), "setEstado Iluminacion 0");

    // Standing on piece 0 looking north: piece 1 ahead straddles the sides of the view and is kept; piece 2 beside it
    // too; the south is behind.
    camara.setPosicion(CVector3D(40000.0f, 3000.0f, 60000.0f));
    camara.setObjetivo(CVector3D(40000.0f, 0.0f, 70000.0f));
    dibujo.update(&camara);
    EXPECT_EQ(recorrido.getTerrenoActual(), 0);
    EXPECT_EQ(recorrido.getTerrenosVisibles(), (std::vector<int>{0, 1, 2}));
    // Looking south from piece 0: both neighbours lie behind.
    camara.setObjetivo(CVector3D(40000.0f, 0.0f, 50000.0f));
    dibujo.update(&camara);
    EXPECT_EQ(recorrido.getTerrenosVisibles(), (std::vector<int>{0}));
}

// The road and the grass are seen far off: every texture the course names is asked for with mipmaps and filtering,
// as the geometry's materials are, so the device gets the whole chain (a 2 x 2 image: 2 x 2 and 1 x 1).
TEST_F(DibujoRecorridoTest, CourseTexturesAreMadeMipmappedAndFiltered)
{
    CDibujoRecorrido dibujo(recorrido, recursos);
    CCamaraBase camara;
    camara.setPosicion(CVector3D(69000.0f, 3000.0f, 80000.0f));
    camara.setObjetivo(CVector3D(40000.0f, 0.0f, 80000.0f));
    dibujo.update(&camara);
    grabadora->vaciarRegistro();
    dibujo.dibujar(&camara);
    ASSERT_GE(recorrido.getTexturasUsadas().size(), 3u);
    for (const CRecorrido3D::TexturaUsada& u : recorrido.getTexturasUsadas()) {
        EXPECT_TRUE(u.marca) << "texture " << u.textura;
        auto* t = dynamic_cast<CTextureDX7*>(getGestorTexturas()->getTextura(u.textura));
        ASSERT_NE(t, nullptr) << "texture " << u.textura;
        EXPECT_NE(t->getSuperficie(), -1) << t->getNombre();
        EXPECT_TRUE(t->mipmaps()) << t->getNombre();
        EXPECT_TRUE(t->filtro()) << t->getNombre();
    }
    EXPECT_EQ(lineas("crearTextura"),
        std::vector<std::string>(recorrido.getTexturasUsadas().size(), "crearTextura 2x2 2"));
}

TEST(OrdenarObjetos, MeshesOfSeveralPartsFirstThenByTexture)
{
    // (parts, texture of part 0) in the piece's order; the expected order by index.
    const std::pair<int, int> mallas[] = {{1, 7}, {2, 9}, {1, 3}, {1, -1}, {2, 1}, {1, 3}};
    std::vector<CMalla3D> objetos;
    for (std::size_t i = 0; i < std::size(mallas); ++i) {
        CAutorMalla m("m" + std::to_string(i), CAutorMalla::Formato::Colores);
        for (int p = 0; p < mallas[i].first; ++p) {
            m.parte(p);
            m.caja(CVector3D(0, 0, 0), CVector3D(1, 1, 1), CColorVertice{});
        }
        std::unique_ptr<CMalla3D> hecha = m.construir();
        ASSERT_TRUE(hecha);
        hecha->setTexturaParte(0, mallas[i].second);
        objetos.push_back(*hecha);
    }
    ordenarObjetos(objetos);
    std::vector<std::string> orden;
    for (const CMalla3D& o : objetos)
        orden.push_back(o.getNombre());
    EXPECT_EQ(orden, (std::vector<std::string>{"m1", "m4", "m3", "m2", "m5", "m0"}));
}

} // namespace
