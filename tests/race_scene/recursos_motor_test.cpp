// Course resources through the engine, headless: geometry files give their mesh counts, a sky needs a mesh, and
// without a texture manager a texture reads as none.
#include <gtest/gtest.h>

#include "carpeta_temporal.h"
#include "core/sistema_ficheros.h"
#include "engine/gestor_texturas.h"
#include "race_scene/scenery/recursos_motor.h"
#include "tools/autor_3d.h"

namespace {

// A geometry file of n box meshes under tmp/gfx/geometria/.
void escribirGeometriaMotor(const CarpetaTemporal& tmp, const std::string& nombre, int n)
{
    tmp.crearCarpeta("gfx/geometria");
    CAutorNodo nodo;
    for (int i = 0; i < n; ++i) {
        CAutorMalla m("caja" + std::to_string(i), CAutorMalla::Formato::Colores);
        m.caja(CVector3D(0, 0, 0), CVector3D(1, 1, 1), CColorVertice{});
        nodo.agregar(m.construir());
    }
    if (n == 0)
        nodo.agregarObjeto("vacio", CVector3D());
    ASSERT_TRUE(nodo.escribirFichero((tmp / ("gfx/geometria/" + nombre)).c_str()));
}

TEST(RecursosMotor, GeometriesSkiesAndTexturesWithoutADevice)
{
    CarpetaTemporal tmp;
    escribirGeometriaMotor(tmp, "farola.geo", 2);
    escribirGeometriaMotor(tmp, "cielo.geo", 1);
    escribirGeometriaMotor(tmp, "nada.geo", 0);
    CSistemaFicheros::cerrarTodo();
    CSistemaFicheros::activar();
    CSistemaFicheros::agregarRaiz((tmp / "gfx/").c_str(), "gfx/");
    CRecursosMotor r;
    const int g = r.cargarGeometria("farola.geo");
    ASSERT_GE(g, 0);
    EXPECT_EQ(r.numMallas(g), 2);
    EXPECT_EQ(r.cargarGeometria("falta.geo"), -1);
    EXPECT_TRUE(r.cargarCielo("cielo"));
    ASSERT_NE(r.getCielo(), nullptr);
    EXPECT_FALSE(r.cargarCielo("nada")); // no mesh to draw
    EXPECT_EQ(r.getCielo(), nullptr);
    EXPECT_FALSE(r.cargarCielo("falta"));
    EXPECT_EQ(r.cargarTextura("asfalto.tga"), -1);
    r.liberarTextura(3); // nothing to give back to
    // Parts of a mesh (one each here); none for a mesh or geometry that does not exist.
    const int partes[][3] = {{g, 0, 1}, {g, 1, 1}, {g, 2, 0}, {g, -1, 0}, {g + 5, 0, 0}, {-1, 0, 0}};
    for (const auto& c : partes)
        EXPECT_EQ(r.numPartes(c[0], c[1]), c[2]) << c[0] << " " << c[1];
    CSistemaFicheros::cerrarTodo();
}

// With a texture manager each load takes a reference and each give-back returns one.
TEST(RecursosMotor, TexturesAreTakenAndGivenBackThroughTheManager)
{
    CarpetaTemporal tmp;
    tmp.escribir("gfx/tex/asfalto.tga", "not read until the texture is made");
    CSistemaFicheros::cerrarTodo();
    CSistemaFicheros::activar();
    CSistemaFicheros::agregarRaiz((tmp / "gfx/").c_str(), "gfx/");
    ASSERT_TRUE(crearGestorTexturas(0));
    getGestorTexturas()->agregarRuta("gfx/tex/");
    CRecursosMotor r;
    const int t = r.cargarTextura("asfalto.tga");
    ASSERT_GE(t, 0);
    EXPECT_EQ(r.cargarTextura("asfalto.tga"), t);
    EXPECT_EQ(r.cargarTextura("falta.tga"), -1);
    r.liberarTextura(t);
    r.liberarTextura(-1);
    // One reference is left of the two taken: the manager's own give-back now ends it.
    EXPECT_EQ(getGestorTexturas()->liberarTextura(t), 0);
    liberarGestorTexturas();
    CSistemaFicheros::cerrarTodo();
}

} // namespace
