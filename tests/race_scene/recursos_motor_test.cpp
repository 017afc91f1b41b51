// Course resources through the engine, headless: geometry files give their mesh counts, a sky needs a mesh, and
// without a texture manager a texture reads as none.
#include <gtest/gtest.h>

#include "carpeta_temporal.h"
#include "core/sistema_ficheros.h"
#include "race_scene/course/recursos_motor.h"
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
    CSistemaFicheros::cerrarTodo();
}

} // namespace
