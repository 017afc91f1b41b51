#pragma once
// Small rider content written by the tests: a body of two frames at 10 frames a second (200 ms a loop) with two
// levels in the model table, animation files holding it and the five bike objects, bicycle level geometries with
// the five meshes, and the rider file that names them; the render device on the recorder with the file layer
// rooted in a temporary folder.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../engine/objetos3d_prueba.h"
#include "carpeta_temporal.h"
#include "core/sistema_ficheros.h"
#include "engine/nodo_geometria.h"
#include "race_scene/riders/biblioteca_animaciones.h"
#include "tools/autor_3d.h"

namespace ciclistas_prueba {

// Frame k of the body: a red triangle (level 0) and a smaller one (level 1), moved up by k.
inline std::unique_ptr<CMalla3D> fotogramaCuerpo(int k)
{
    CAutorMalla m("cuerpo", CAutorMalla::Formato::Colores);
    const CColorVertice rojo{1, 0, 0};
    const float y = float(k);
    m.parte(0);
    const int a = m.vertice({-20, 80 + y, 0}, 0, 0, rojo), b = m.vertice({20, 80 + y, 0}, 1, 0, rojo),
              c = m.vertice({0, 160 + y, 0}, 0, 1, rojo);
    m.triangulo(a, c, b);
    m.parte(0);
    const int d = m.vertice({-10, 100 + y, 0}, 0, 0, rojo), e = m.vertice({10, 100 + y, 0}, 1, 0, rojo),
              f = m.vertice({0, 140 + y, 0}, 0, 1, rojo);
    m.triangulo(d, f, e);
    return m.construir();
}

inline std::unique_ptr<CModeloAnimado3D> cuerpoPrueba(int frames = 2)
{
    std::vector<std::unique_ptr<CMalla3D>> f;
    for (int k = 0; k < frames; ++k)
        f.push_back(fotogramaCuerpo(k));
    std::string error;
    auto m = crearModeloAnimadoAutor("Cuerpo", 10.0f, std::move(f), error);
    EXPECT_NE(m, nullptr) << error;
    return m;
}

// An animation file: the body, then the five objects (each with a track of two keys at 10 a second) but the one
// named in falta.
inline void escribirAnimacion(const CarpetaTemporal& tmp, const std::string& fichero, const std::string& falta = "")
{
    CAutorNodo nodo;
    nodo.agregar(cuerpoPrueba());
    for (const char* nombre : {"cabeza", "BIELAS", "Cuadro", "RuedaDel", "ruedatras"}) {
        if (falta == nombre)
            continue;
        nodo.agregarObjeto(nombre, CVector3D(), crearPistaAutor(10.0f, std::vector<CClaveAutor>(2)));
    }
    ASSERT_TRUE(nodo.escribirFichero((tmp / ("ciclistas/" + fichero)).c_str()));
}

inline void escribirTablaModelos(const CarpetaTemporal& tmp)
{
    ASSERT_TRUE(escribirFicheroModelos((tmp / "ciclistas/lods.bin").c_str(), {recursoModeloAutor(*cuerpoPrueba())}));
}

// A bicycle level: the five meshes (the frame of two parts), small boxes, but the one named in falta.
inline void escribirNivelBici(const CarpetaTemporal& tmp, const std::string& fichero, const std::string& falta = "")
{
    CAutorNodo nodo;
    for (const char* nombre : {"CABEZA", "cuadro", "RuedaDel", "RuedaTras", "bielas"}) {
        if (falta == nombre)
            continue;
        CAutorMalla m(nombre, CAutorMalla::Formato::Colores);
        m.caja({-5, 0, -5}, {5, 10, 5}, CColorVertice{0, 0, 1});
        if (std::string(nombre) == "cuadro") {
            m.parte(1);
            m.caja({-5, 20, -5}, {5, 30, 5}, CColorVertice{0, 1, 0});
        }
        nodo.agregar(m.construir());
    }
    ASSERT_TRUE(nodo.escribirFichero((tmp / ("ciclistas/" + fichero)).c_str()));
}

// The device on the recorder, the file layer on a temporary folder with "ciclistas/" made, a texture "roja.tga".
class CiclistasTest : public objetos3d_prueba::DispositivoGrabado {
protected:
    void SetUp() override
    {
        DispositivoGrabado::SetUp();
        CSistemaFicheros::cerrarTodo();
        ASSERT_TRUE(CSistemaFicheros::activar());
        ASSERT_TRUE(CSistemaFicheros::agregarRaiz(tmp.ruta().c_str(), "./"));
        tmp.escribir("ciclistas/.hecha", "");
        liberarTablaRecursos3D();
        CBibliotecaAnimaciones::getInstancia().liberar();
    }
    void TearDown() override
    {
        CBibliotecaAnimaciones::getInstancia().liberar();
        liberarTablaRecursos3D();
        CSistemaFicheros::cerrarTodo();
        DispositivoGrabado::TearDown();
    }
    CarpetaTemporal tmp;
};

} // namespace ciclistas_prueba
