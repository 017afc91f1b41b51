// The authoring library: meshes built part by part and written as geometry files that the engine loads back, and
// the meshes it refuses to build.
#include <gtest/gtest.h>

#include <string>

#include "carpeta_temporal.h"
#include "core/flujo.h"
#include "engine/nodo_geometria.h"
#include "tools/autor_3d.h"

namespace {

TEST(Autor3D, ABoxAndATrackedObjectReadBackAsWritten)
{
    CAutorMalla caja("Caja", CAutorMalla::Formato::Colores);
    caja.parte(4);
    caja.caja({-1, -2, -3}, {1, 2, 3}, {1, 0, 0});
    caja.parte(9);
    caja.cuadrilatero({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {0, 1, 0}, 2.0f);
    std::unique_ptr<CMalla3D> malla = caja.construir();
    ASSERT_NE(malla, nullptr) << caja.error();
    CAutorNodo nodo;
    nodo.agregar(std::move(malla));
    nodo.agregarObjeto("Cabeza", {0, 170, 0},
        crearPistaAutor(20, {{{0, 0, 0}, CCuaternion()}, {{0, 5, 0}, CCuaternion()}}, false));
    nodo.material(4, "roja.tga");
    nodo.material(9, "verde.tga");
    CFlujoBytes f;
    ASSERT_TRUE(nodo.escribir(f));
    f.setPosicion(0);
    CNodoGeometria leido;
    ASSERT_TRUE(leido.cargar(&f, false)); // no texture manager: the parts lose their materials
    ASSERT_EQ(leido.getNumMallas(), 1);
    const CPtrContado<CMalla3D> m = leido.getMalla(0);
    ASSERT_EQ(m->getNumPartes(), 2u);
    // Six faces of four vertices and two triangles, then the quad in its own run of vertices.
    EXPECT_EQ(m->getParte(0).numVertices, 24u);
    EXPECT_EQ(m->getParte(0).indices->size(), 36u);
    EXPECT_EQ(m->getParte(1).primerVertice, 24u);
    EXPECT_EQ(m->getParte(1).numVertices, 4u);
    EXPECT_EQ(*m->getParte(1).indices, (std::vector<std::uint16_t>{0, 2, 1, 1, 2, 3}));
    EXPECT_EQ(m->getCaja()->esquinas[0], CVector3D(-1, -2, -3));
    EXPECT_EQ(m->getCaja()->esquinas[7], CVector3D(1, 2, 3));
    EXPECT_FLOAT_EQ((*m->getGeometria()->getCoordenadas())[24 + 3].u, 2.0f);
    EXPECT_TRUE(m->tieneColores());
    EXPECT_FALSE(m->tieneNormales());
    ASSERT_EQ(leido.getNumObjetos(), 1);
    // Two keys at 20 a second: 100 ms (the loop flag is not part of the record).
    EXPECT_EQ(leido.getObjeto(0)->getNumClaves(), 2u);
    EXPECT_EQ(leido.getObjeto(0)->getDuracion(), 100);
}

TEST(Autor3D, TheFrontOfAQuadIsItsNormalsSide)
{
    CAutorMalla q("q", CAutorMalla::Formato::Normales);
    q.cuadrilatero({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {});
    std::unique_ptr<CMalla3D> m = q.construir();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ((*m->getGeometria()->getNormales())[0], CVector3D(0, 0, -1));
}

TEST(Autor3D, MeshesTheEngineWouldRefuseAreNotBuilt)
{
    CAutorMalla vacia("vacia", CAutorMalla::Formato::Colores);
    EXPECT_EQ(vacia.construir(), nullptr);
    CAutorMalla grande("grande", CAutorMalla::Formato::Colores);
    for (int i = 0; i < 65536; ++i)
        grande.vertice({float(i), 0, 0}, 0, 0, CColorVertice());
    grande.triangulo(0, 1, 2);
    EXPECT_EQ(grande.construir(), nullptr);
    EXPECT_NE(grande.error().find("65,535"), std::string::npos);
    CAutorMalla fuera("fuera", CAutorMalla::Formato::Colores);
    fuera.vertice({0, 0, 0}, 0, 0, CColorVertice());
    fuera.triangulo(0, 0, 1);
    EXPECT_EQ(fuera.construir(), nullptr);
}

TEST(Autor3D, AFileIsWrittenWholeOrNotAtAll)
{
    CarpetaTemporal tmp;
    const std::string ruta = tmp / "n.geo";
    CAutorNodo bueno;
    bueno.agregarObjeto("a", {0, 0, 0});
    ASSERT_TRUE(bueno.escribirFichero(ruta.c_str()));
    const std::string antes = tmp.leer("n.geo");
    CAutorNodo malo;
    malo.agregarObjeto("a", {0, 0, 0});
    malo.material(0, std::string(300, 'x').c_str());
    EXPECT_FALSE(malo.escribirFichero(ruta.c_str()));
    EXPECT_EQ(tmp.leer("n.geo"), antes);
}

} // namespace
