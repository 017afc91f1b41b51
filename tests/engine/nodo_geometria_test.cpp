// Geometry nodes: the file's bytes, loads that append, materials that register their textures, lookups by name,
// counted holders that outlive the node, copies of nodes, unknown records and every truncation of a file.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "carpeta_temporal.h"
#include "core/sistema_ficheros.h"
#include "engine/gestor_texturas.h"
#include "engine/nodo_geometria.h"
#include "engine/textura.h"
#include "imagenes_prueba.h"
#include "objetos3d_prueba.h"

namespace {

using objetos3d_prueba::Bytes;
using objetos3d_prueba::mallaCuadrada;

// Node file bytes through the writer.
std::string ficheroNodo(const std::vector<const CObjeto3D*>& objetos, const std::vector<CMaterial3D>& materiales)
{
    CFlujoBytes f;
    EXPECT_TRUE(guardarFicheroGeometria(f, objetos, materiales));
    return f.bytes();
}

CMaterial3D materialNodo(std::int32_t indice, const char* textura)
{
    CMaterial3D m;
    m.indice = indice;
    m.textura = textura;
    return m;
}

// A model record of one frame (the square with colours) under a track of one key; no parts, so no material.
std::string modeloNodo(const char* nombre)
{
    CModeloAnimado3D m;
    m.setNombre(nombre);
    auto* a = new CAnimacionVertices();
    const std::unique_ptr<CGeometriaMalla> cuadrado(objetos3d_prueba::cuadrado(false, true));
    a->agregarFotograma(*cuadrado);
    m.setAnimacion(a);
    auto* pista = new CPistaAnimacion();
    pista->crear(1);
    m.setPista(pista);
    CFlujoBytes f;
    EXPECT_TRUE(m.guardar(f));
    return f.bytes();
}

// Objects of three kinds in one file: a mesh "Rueda" (material 1), a model "rueda", a plain object "Poste", with
// materials 1 -> rojo.tga and 2 -> falta.tga (no such file).
std::string ficheroMixto()
{
    CMalla3D malla = mallaCuadrada("Rueda", false, true, 1);
    CObjeto3D poste;
    poste.setNombre("Poste");
    CFlujoBytes f;
    escribirId(f, ID_NODO_GEOMETRIA);
    f.escribirInt(0);
    f.escribirInt(3);
    malla.guardar(f);
    const std::string modelo = modeloNodo("rueda");
    f.escribir(modelo.data(), 1, modelo.size());
    poste.guardar(f);
    f.escribirInt(2);
    materialNodo(1, "rojo.tga").guardar(f);
    materialNodo(2, "falta.tga").guardar(f);
    return f.bytes();
}

// The file layer rooted in a temporary folder with one texture under "tex/", a search folder of the texture
// manager, and the device on the recorder.
class NodoGeometriaTest : public objetos3d_prueba::DispositivoGrabado {
protected:
    void SetUp() override
    {
        DispositivoGrabado::SetUp();
        CSistemaFicheros::cerrarTodo();
        ASSERT_TRUE(CSistemaFicheros::activar());
        ASSERT_TRUE(CSistemaFicheros::agregarRaiz(tmp.ruta().c_str(), "./"));
        const std::uint32_t rojo[4] = {0xFFFF0000, 0xFFFF0000, 0xFFFF0000, 0xFFFF0000};
        tmp.escribir("tex/rojo.tga", imagenes_prueba::tga(2, 2, 32, 0x28, imagenes_prueba::palabras(rojo, 4, 4)));
        getGestorTexturas()->agregarRuta("./tex/");
        // The model of the mixed file is in the model table.
        CRecursoModelo3D rueda;
        rueda.setNombre("Rueda");
        getTablaRecursos3D()->agregar(rueda);
    }
    void TearDown() override
    {
        liberarTablaRecursos3D();
        CSistemaFicheros::cerrarTodo();
        DispositivoGrabado::TearDown();
    }
    CarpetaTemporal tmp;
};

TEST(FicheroGeometria, TheBytesOfASmallNodeFile)
{
    CObjeto3D a;
    a.setNombre("a");
    const std::string b = ficheroNodo({&a}, {materialNodo(0, "t.tga")});
    Bytes esperado;
    esperado.id(1398).u32(0).u32(1);
    esperado.id(4610).u32(256 + 12 + 8).texto("a").ceros(254).ceros(12).id(0);
    esperado.u32(1);
    esperado.id(404898).u32(4 + 6 + 1 + 12).u32(0).texto("t.tga").texto("").f32(1).f32(1).f32(1);
    EXPECT_EQ(b, esperado.str());
    EXPECT_EQ(b.size(), 343u);
}

TEST_F(NodoGeometriaTest, AFileOfEveryKindLoadsWithItsTextures)
{
    tmp.escribir("geo/mixto.geo", ficheroMixto());
    CNodoGeometria nodo;
    ASSERT_TRUE(nodo.cargar("./geo/", "mixto.geo", true));
    EXPECT_EQ(nodo.getNumMallas(), 1);
    EXPECT_EQ(nodo.getNumModelos(), 1);
    EXPECT_EQ(nodo.getNumObjetos(), 1);
    // Meshes first, then models, then plain objects, without regard to case.
    EXPECT_EQ(nodo.buscar("RUEDA"), 0);
    EXPECT_EQ(nodo.buscar("poste"), 0);
    EXPECT_EQ(nodo.buscar("nada"), -1);
    // Material 1's texture was registered by name through the search folder and created.
    const int textura = nodo.getMalla(0)->getTexturaParte(0);
    ASSERT_GE(textura, 0);
    char nombre[kMaxNombreTextura + 1];
    ASSERT_TRUE(getGestorTexturas()->getNombreTextura(textura, nombre));
    EXPECT_EQ(std::string(nombre), "./tex/rojo.tga");
    EXPECT_NE(getGestorTexturas()->getTextura(textura)->getSuperficie(), -1);
    // The model names no material here: -1.
    EXPECT_EQ(nodo.getModeloAnimado(0)->getTextura(), -1);
    EXPECT_TRUE(nodo.prepararMallas());
}

TEST_F(NodoGeometriaTest, PartFiveOneSixtyCases)
{
    // A wrong file id: false, nothing loaded.
    std::string mal = ficheroMixto();
    mal[0] = 0x77;
    tmp.escribir("mal.geo", mal);
    CNodoGeometria vacio;
    EXPECT_FALSE(vacio.cargar("./", "mal.geo", false));
    EXPECT_EQ(vacio.getNumMallas() + vacio.getNumModelos() + vacio.getNumObjetos(), 0);
    EXPECT_FALSE(vacio.cargar("./", "missing.geo", false));
    // A full name of 259 characters loads; of 260 it is refused.
    const std::string carpeta = std::string(200, 'c') + "/";
    tmp.escribir(carpeta + std::string(56, 'f'), Bytes().id(1398).u32(0).u32(0).u32(0).str());
    tmp.escribir(carpeta + std::string(57, 'f'), Bytes().id(1398).u32(0).u32(0).u32(0).str());
    EXPECT_TRUE(vacio.cargar(("./" + carpeta).c_str(), std::string(56, 'f').c_str(), false));
    EXPECT_FALSE(vacio.cargar(("./" + carpeta).c_str(), std::string(57, 'f').c_str(), false));
    // N = 0 and M = 0.
    Bytes nada;
    nada.id(1398).u32(0).u32(0).u32(0);
    tmp.escribir("nada.geo", nada.str());
    EXPECT_TRUE(vacio.cargar("./", "nada.geo", false));

    // Two loads append; only the second load's objects take the second file's materials.
    CMalla3D primera = mallaCuadrada("uno", false, true, 1);
    CMalla3D segunda = mallaCuadrada("dos", false, true, 1);
    tmp.escribir("uno.geo", ficheroNodo({&primera}, {materialNodo(1, "falta.tga")}));
    tmp.escribir("dos.geo", ficheroNodo({&segunda}, {materialNodo(1, "rojo.tga")}));
    CNodoGeometria nodo;
    ASSERT_TRUE(nodo.cargar("./", "uno.geo", false));
    ASSERT_TRUE(nodo.cargar("./", "dos.geo", false));
    ASSERT_EQ(nodo.getNumMallas(), 2);
    EXPECT_EQ(nodo.getMalla(0)->getTexturaParte(0), -1);
    const int roja = nodo.getMalla(1)->getTexturaParte(0);
    ASSERT_GE(roja, 0);
    // Registered, not created: these loads did not ask for the textures.
    EXPECT_EQ(getGestorTexturas()->getTextura(roja)->getSuperficie(), -1);
    EXPECT_EQ(nodo.buscar("dos"), 1);

    // A holder taken out outlives the node.
    CPtrContado<CMalla3D> fuera;
    {
        CNodoGeometria efimero;
        ASSERT_TRUE(efimero.cargar("./", "uno.geo", false));
        fuera = efimero.getMalla(0);
        EXPECT_EQ(fuera.getCuenta(), 2);
    }
    EXPECT_EQ(fuera.getCuenta(), 1);
    EXPECT_TRUE(fuera->tieneNombre("UNO"));
}

TEST_F(NodoGeometriaTest, AnUnknownRecordIsSkippedByItsLengthAndFailsTheLoad)
{
    CObjeto3D antes, despues;
    antes.setNombre("antes");
    despues.setNombre("despues");
    CFlujoBytes f;
    escribirId(f, ID_NODO_GEOMETRIA);
    f.escribirInt(0);
    f.escribirInt(3);
    antes.guardar(f);
    Bytes raro;
    raro.id(12345).u32(20).bytes(std::string(20, '\x02'));
    f.escribir(raro.str().data(), 1, raro.size());
    despues.guardar(f);
    f.escribirInt(0);
    tmp.escribir("raro.geo", f.bytes());
    CNodoGeometria nodo;
    EXPECT_FALSE(nodo.cargar("./", "raro.geo", false));
    ASSERT_EQ(nodo.getNumObjetos(), 2);
    EXPECT_TRUE(nodo.getObjeto(1)->tieneNombre("despues"));
}

TEST_F(NodoGeometriaTest, EveryTruncationOfAFileFails)
{
    const std::string b = ficheroMixto();
    for (std::size_t n = 0; n < b.size(); ++n) {
        CFlujoBytes f(b.substr(0, n));
        CNodoGeometria nodo;
        EXPECT_FALSE(nodo.cargar(&f, false)) << n;
    }
    CFlujoBytes entero(b);
    CNodoGeometria nodo;
    EXPECT_TRUE(nodo.cargar(&entero, false));
}

TEST(NodoGeometria, CopiesShareObjectsAndCopyChildren)
{
    CNodoGeometria hijo;
    CFlujoBytes f(ficheroNodo({}, {}));
    CMalla3D malla = mallaCuadrada("m", false, true);
    CFlujoBytes conMalla(ficheroNodo({&malla}, {}));
    ASSERT_TRUE(hijo.cargar(&conMalla, false));
    CNodoGeometria padre;
    padre.getHijos().push_back(hijo);
    EXPECT_EQ(hijo.getMalla(0).getCuenta(), 3); // hijo, padre's child, and this holder
    {
        CNodoGeometria copia(padre);
        EXPECT_EQ(hijo.getMalla(0).getCuenta(), 4);
        EXPECT_NE(&copia.getHijos()[0], &padre.getHijos()[0]);
        EXPECT_EQ(copia.getHijos()[0].getMalla(0).get(), hijo.getMalla(0).get());
        copia = *&copia; // self-assignment on purpose
        EXPECT_EQ(hijo.getMalla(0).getCuenta(), 4);
        copia = CNodoGeometria();
        EXPECT_EQ(hijo.getMalla(0).getCuenta(), 3);
    }
    std::vector<CNivelLOD> niveles(3);
    niveles[0].Dist = 5000;
    niveles[1].Dist = 100;
    niveles[2].Dist = 1500;
    niveles[2].nodo = padre;
    ordenarNiveles(niveles);
    EXPECT_FLOAT_EQ(niveles[0].Dist, 100);
    EXPECT_FLOAT_EQ(niveles[1].Dist, 1500);
    EXPECT_EQ(niveles[1].nodo.getHijos().size(), 1u);
    EXPECT_FLOAT_EQ(niveles[2].Dist, 5000);
}

TEST(NodoGeometria, ABoxAgainstAPlane)
{
    CCaja caja; // the unit cube
    EXPECT_EQ(clasificarCajaPlano(caja, CPlano({2, 0, 0}, {1, 0, 0})), 0);
    EXPECT_EQ(clasificarCajaPlano(caja, CPlano({-0.5f, 0, 0}, {1, 0, 0})), 1);
    EXPECT_EQ(clasificarCajaPlano(caja, CPlano({0, 0, 0}, {0, 1, 0})), 2);
}

} // namespace
