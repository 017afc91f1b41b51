// The sky dome on the recording device: mesh 0 of its file, drawn at the camera with lighting and depth off through
// a camera whose far plane is 300000, depth and the race camera restored after.
#include <gtest/gtest.h>

#include "carpeta_temporal.h"
#include "core/sistema_ficheros.h"
#include "race_scene/scenery/recursos_motor.h"
#include "tests/engine/objetos3d_prueba.h"
#include "tools/autor_3d.h"

namespace {

class CieloTest : public objetos3d_prueba::DispositivoGrabado {
protected:
    void SetUp() override
    {
        DispositivoGrabado::SetUp();
        tmp.crearCarpeta("gfx/geometria");
        CAutorNodo nodo;
        for (int i = 0; i < 2; ++i) {
            CAutorMalla m(i == 0 ? "boveda" : "otra", CAutorMalla::Formato::Colores);
            m.caja(CVector3D(-1000, -1000, -1000), CVector3D(1000, 1000, 1000), CColorVertice{});
            nodo.agregar(m.construir());
        }
        ASSERT_TRUE(nodo.escribirFichero((tmp / "gfx/geometria/cielo.geo").c_str()));
        CAutorNodo vacio;
        vacio.agregarObjeto("nada", CVector3D());
        ASSERT_TRUE(vacio.escribirFichero((tmp / "gfx/geometria/vacio.geo").c_str()));
        CSistemaFicheros::cerrarTodo();
        CSistemaFicheros::activar();
        CSistemaFicheros::agregarRaiz((tmp / "gfx/").c_str(), "gfx/");
    }
    void TearDown() override
    {
        CSistemaFicheros::cerrarTodo();
        DispositivoGrabado::TearDown();
    }
    // The 16 numbers of the recorder's setTransformacion lines of that kind.
    std::vector<std::string> transformaciones(const char* tipo) const
    {
        return lineas(std::string("setTransformacion ") + tipo);
    }
    CarpetaTemporal tmp;
};

TEST_F(CieloTest, TheSkyIsDrawnAtTheCameraWithLightingAndDepthOff)
{
    CRecursosMotor recursos;
    ASSERT_FALSE(recursos.cargarCielo("vacio")); // no mesh: the course has no sky
    ASSERT_FALSE(recursos.cargarCielo("falta"));
    ASSERT_TRUE(recursos.cargarCielo("cielo"));
    CCielo* cielo = recursos.getCielo();
    ASSERT_NE(cielo, nullptr);
    EXPECT_STREQ(cielo->getNombre(), "boveda");

    CCamaraBase camara;
    camara.setPosicion(CVector3D(50000.0f, 2000.0f, 70000.0f));
    camara.setObjetivo(CVector3D(50000.0f, 2000.0f, 80000.0f));
    grabadora->vaciarRegistro();
    cielo->dibujar(&camara);

    // Far 300000, near 200: f / (f - n) = 1.000667 and -n f / (f - n) = -200.133; the race camera's far plane of
    // 1000000 gives 1.0002 and -200.04.
    const std::vector<std::string> esperado = {
        "setEstado Iluminacion 0",
        "setEstado PruebaProfundidad 0",
        "setTransformacion Vista 1 0 0 0 0 1 0 0 0 0 1 0 -50000 -2000 -70000 1",
        "setTransformacion Proyeccion 2.41421 0 0 0 0 3.29656 0 0 0 0 1.00067 1 0 0 -200.133 0",
        "setTransformacion Mundo 1 0 0 0 0 1 0 0 0 0 1 0 50000 2000 70000 1",
    };
    ASSERT_GE(grabadora->registro.size(), esperado.size());
    for (std::size_t i = 0; i < esperado.size(); ++i)
        EXPECT_EQ(grabadora->registro[i], esperado[i]);
    EXPECT_EQ(lineas("dibujarBuffer").size(), 1u);
    EXPECT_EQ(lineas("setEstado PruebaProfundidad 1").size(), 1u);
    EXPECT_TRUE(lineas("setEstado Iluminacion 1").empty()); // lighting is left off
    EXPECT_EQ(grabadora->registro.back(),
        "setTransformacion Proyeccion 2.41421 0 0 0 0 3.29656 0 0 0 0 1.0002 1 0 0 -200.04 0");
    EXPECT_FLOAT_EQ(camara.getPlanoLejano(), 1000000.0f); // the race camera is untouched

    // Wherever the camera goes, the sky goes with it.
    camara.setPosicion(CVector3D(-900000.0f, 0.0f, 5.0f));
    grabadora->vaciarRegistro();
    cielo->dibujar(&camara);
    EXPECT_EQ(lineas("setTransformacion Mundo"),
        std::vector<std::string>{"setTransformacion Mundo 1 0 0 0 0 1 0 0 0 0 1 0 -900000 0 5 1"});
}

} // namespace
