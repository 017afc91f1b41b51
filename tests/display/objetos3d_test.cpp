// 3D geometry on OpenGL in a real window: a geometry file made by the authoring library (a textured, vertex-coloured
// box and a lit quad) is loaded, seen through a camera and read back pixel by pixel, drawn from its own buffers and
// again from shared buffers at an offset.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "carpeta_temporal.h"
#include "pantalla_prueba.h"
#include "core/sistema_ficheros.h"
#include "engine/camara_base.h"
#include "engine/dispositivo_render.h"
#include "engine/estadisticas.h"
#include "engine/gestor_texturas.h"
#include "engine/nodo_geometria.h"
#include "engine/sistema_grafico.h"
#include "engine/tabla_buffers.h"
#include "platform/capa_grafica.h"
#include "platform/ventana.h"
#include "tests/engine/imagenes_prueba.h"
#include "tools/autor_3d.h"

namespace {

plataforma::ResultadoMensaje procedimientoObjetos3D(
    plataforma::Ventana* v, unsigned m, plataforma::ParamW w, plataforma::ParamL l)
{
    return plataforma::procesarPorDefecto(v, m, w, l);
}

class Objetos3DPantallaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CSistemaFicheros::cerrarTodo();
        ASSERT_TRUE(CSistemaFicheros::activar());
        ASSERT_TRUE(CSistemaFicheros::agregarRaiz(tmp.ruta().c_str(), "./"));
        pantalla_prueba::abrirEscena3D(ventana, procedimientoObjetos3D, "./tex/");
        ASSERT_FALSE(HasFatalFailure());
        d = getDispositivoRender();
        escribirFichero();
        camara.setPosicion({0, 0, -1000});
        camara.setObjetivo({0, 0, 0});
    }

    void TearDown() override
    {
        pantalla_prueba::cerrarEscena3D(ventana);
    }

    // A cyan texture; a box of 200 about the origin in yellow vertices textured with it (yellow x cyan = green);
    // a quad of normals to its right, 100 x 200 at z = 0, facing the camera.
    void escribirFichero()
    {
        const std::uint32_t cian[4] = {0xFF00FFFF, 0xFF00FFFF, 0xFF00FFFF, 0xFF00FFFF};
        tmp.escribir("tex/cian.tga", imagenes_prueba::tga(2, 2, 32, 0x28, imagenes_prueba::palabras(cian, 4, 4)));
        CAutorMalla caja("Caja", CAutorMalla::Formato::Colores);
        caja.parte(1);
        caja.caja({-100, -100, -100}, {100, 100, 100}, {1, 1, 0});
        CAutorMalla cuadro("Cuadro", CAutorMalla::Formato::Normales);
        cuadro.parte(2);
        cuadro.cuadrilatero({150, -100, 0}, {250, -100, 0}, {150, 100, 0}, {250, 100, 0}, {});
        CAutorNodo nodo;
        std::unique_ptr<CMalla3D> m1 = caja.construir(), m2 = cuadro.construir();
        ASSERT_TRUE(m1 && m2);
        nodo.agregar(std::move(m1));
        nodo.agregar(std::move(m2));
        nodo.material(1, "cian.tga");
        nodo.material(2, "ninguna.tga");
        ASSERT_TRUE(nodo.escribirFichero((tmp / "escena.geo").c_str()));
    }

    void dibujar(CNodoGeometria& nodo)
    {
        d->limpiar(0, 0, 0);
        d->iniciarEscena();
        setCamara(&camara);
        for (int i = 0; i < nodo.getNumMallas(); ++i) {
            setIluminacion(nodo.getMalla(i)->tieneNormales());
            nodo.getMalla(i)->dibujarSiVisible(&camara);
        }
        d->finalizarEscena();
        imagen.clear();
        ASSERT_TRUE(d->leerImagen(imagen));
    }

    std::uint32_t pixel(int x, int y) const { return imagen.at(std::size_t(y) * 800 + std::size_t(x)); }

    // Where the projection puts them at 800 x 600 (m00 = 2.414, m11 = 3.297): the box's near face, 900 away,
    // spans x 293..507 and y 190..410; the quad, 1000 away, x 545..641 and y 168..432.
    void comprobarPixeles()
    {
        EXPECT_TRUE(pantalla_prueba::cercaRGB(pixel(400, 300), 0xFF00FF00, 8)) << "the box's centre";
        EXPECT_TRUE(pantalla_prueba::cercaRGB(pixel(300, 200), 0xFF00FF00, 8)) << "inside the box's corner";
        EXPECT_TRUE(pantalla_prueba::cercaRGB(pixel(285, 300), 0xFF000000, 0)) << "left of the box";
        EXPECT_TRUE(pantalla_prueba::cercaRGB(pixel(400, 182), 0xFF000000, 0)) << "above the box";
        // The lit quad, its material's texture missing: the white default material under the ambient light of 0.5
        // and the diffuse 0.7 at 45 degrees, 255 x (0.5 + 0.7 x 0.7071) = 254.
        EXPECT_TRUE(pantalla_prueba::cercaRGB(pixel(593, 300), 0xFFFEFEFE, 3)) << "the quad";
        EXPECT_TRUE(pantalla_prueba::cercaRGB(pixel(593, 160), 0xFF000000, 0)) << "above the quad";
        EXPECT_TRUE(pantalla_prueba::cercaRGB(pixel(655, 300), 0xFF000000, 0)) << "right of the quad";
        EXPECT_TRUE(pantalla_prueba::cercaRGB(pixel(530, 300), 0xFF000000, 0)) << "between the box and the quad";
    }

    CarpetaTemporal tmp;
    plataforma::Ventana* ventana = nullptr;
    CDispositivoRender* d = nullptr;
    CCamaraBase camara;
    std::vector<std::uint32_t> imagen;
};

TEST_F(Objetos3DPantallaTest, AGeneratedNodeLandsOnTheExpectedPixels)
{
    CNodoGeometria nodo;
    ASSERT_TRUE(nodo.cargar("./", "escena.geo", true));
    ASSERT_EQ(nodo.getNumMallas(), 2);
    ASSERT_TRUE(nodo.prepararMallas());
    dibujar(nodo);
    comprobarPixeles();
    // Moved left by 2000 it leaves the view and is not drawn at all.
    nodo.getMalla(0)->setPosicion({-2000, 0, 0});
    iniciarEstadisticasFrame();
    dibujar(nodo);
    EXPECT_EQ(getEstadisticas()->objetos, 1u);
    EXPECT_TRUE(pantalla_prueba::cercaRGB(pixel(400, 300), 0xFF000000, 0));
}

TEST_F(Objetos3DPantallaTest, DrawnFromSharedBuffersAtAnOffset)
{
    CNodoGeometria nodo;
    ASSERT_TRUE(nodo.cargar("./", "escena.geo", true));
    const int colores = crearBuffer(1000, BUFFER_VERTICE_COLOR, true, BUFFER_SOLO_ESCRITURA);
    const int normales = crearBuffer(1000, BUFFER_VERTICE_NORMAL, true, BUFFER_SOLO_ESCRITURA);
    ASSERT_TRUE(nodo.getMalla(0)->usarBufferCompartido(colores, 300));
    ASSERT_TRUE(nodo.getMalla(1)->usarBufferCompartido(normales, 777));
    EXPECT_EQ(nodo.getMalla(1)->getParte(0).primerVertice, 777u);
    dibujar(nodo);
    comprobarPixeles();
}

} // namespace
