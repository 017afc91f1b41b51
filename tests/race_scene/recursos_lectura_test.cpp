// Course resources for a reading nothing draws: a geometry file gives the count of its meshes without the engine,
// a file that is cut, is not a geometry file or holds a record a geometry node does not take gives none, the sky is
// there when its file is, and no texture loads.
#include <gtest/gtest.h>

#include <climits>

#include "carpeta_temporal.h"
#include "core/sistema_ficheros.h"
#include "race_scene/course/recursos_lectura.h"
#include "tools/autor_3d.h"

namespace {

// A geometry file of n box meshes, then a plain object.
std::string geometria(int n)
{
    CAutorNodo nodo;
    for (int i = 0; i < n; ++i) {
        CAutorMalla m("caja" + std::to_string(i), CAutorMalla::Formato::Colores);
        m.caja(CVector3D(0, 0, 0), CVector3D(1, 1, 1), CColorVertice{});
        nodo.agregar(m.construir());
    }
    nodo.agregarObjeto("marca", CVector3D());
    CarpetaTemporal tmp;
    EXPECT_TRUE(nodo.escribirFichero((tmp / "g.geo").c_str()));
    return tmp.leer("g.geo");
}

int contar(const std::string& bytes)
{
    CFlujoBytes flujo(bytes);
    return CRecursosLectura::contarMallas(flujo);
}

TEST(RecursosLectura, CuentaLasMallasDeUnFicheroDeGeometria)
{
    EXPECT_EQ(contar(geometria(2)), 2);
    EXPECT_EQ(contar(geometria(0)), 0);
    EXPECT_EQ(contar(""), -1);
}

TEST(RecursosLectura, UnFicheroCortadoOAjenoNoDaMallas)
{
    const std::string g = geometria(2);
    // The node's header and each record's id and length are read; the materials at the end are not (nothing
    // is drawn), so every cut up to the last record's end, and only those, gives none.
    CFlujoBytes sinMateriales(g);
    ASSERT_EQ(CRecursosLectura::contarMallas(sinMateriales), 2);
    const int fin = sinMateriales.getPosicion().valor();
    ASSERT_LT(fin, int(g.size()));
    for (int n = 0; n < fin; ++n)
        EXPECT_EQ(contar(g.substr(0, std::size_t(n))), -1) << "cut to " << n << " bytes";
    EXPECT_EQ(contar(g.substr(0, std::size_t(fin))), 2);

    // Not a geometry node: its class id changed.
    std::string ajeno = g;
    ajeno[0] = char(ajeno[0] + 1);
    EXPECT_EQ(contar(ajeno), -1);
    // The first record made a material, a kind a node's object list does not take.
    std::string material = g;
    const unsigned char id[4] = {0xA2, 0x2D, 0x06, 0x00}; // 404898, little-endian
    for (int k = 0; k < 4; ++k)
        material[std::size_t(16 + k)] = char(id[k]);
    EXPECT_EQ(contar(material), -1);
    // A record count the file cannot hold.
    std::string muchos = g;
    muchos[15] = char(0x10);
    EXPECT_EQ(contar(muchos), -1);
}

TEST(RecursosLectura, GeometriasCielosYTexturasPorLaCapaDeFicheros)
{
    CarpetaTemporal tmp;
    tmp.escribir("gfx/geometria/farola.geo", geometria(2));
    tmp.escribir("gfx/geometria/cielo.geo", geometria(1));
    tmp.escribir("gfx/geometria/roto.geo", geometria(1).substr(0, 20));
    CSistemaFicheros::cerrarTodo();
    CSistemaFicheros::activar();
    CSistemaFicheros::agregarRaiz((tmp / "gfx/").c_str(), "gfx/");
    CRecursosLectura r;
    const int g = r.cargarGeometria("farola.geo");
    ASSERT_GE(g, 0);
    EXPECT_EQ(r.numMallas(g), 2);
    EXPECT_EQ(r.cargarGeometria("roto.geo"), -1);
    EXPECT_EQ(r.cargarGeometria("falta.geo"), -1);
    EXPECT_EQ(r.numMallas(g + 1), 0);
    EXPECT_EQ(r.numMallas(-1), 0);
    // A mesh's parts are not read: any texture list is kept; none for a mesh that does not exist.
    EXPECT_EQ(r.numPartes(g, 1), INT_MAX);
    EXPECT_EQ(r.numPartes(g, 2), 0);
    EXPECT_TRUE(r.cargarCielo("cielo"));
    EXPECT_FALSE(r.cargarCielo("falta"));
    EXPECT_FALSE(r.cargarCielo(std::string(252, 'c')));
    EXPECT_EQ(r.cargarTextura("asfalto.tga"), -1);
    CSistemaFicheros::cerrarTodo();
}

} // namespace
