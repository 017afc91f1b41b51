#pragma once
// A straight fixture course of two pieces, "pistas/recta.bin" (4000 road points, start at point 50, finish at point
// 3500), with its tables, road file and ground, road and sky geometries, written under a temporary folder.
#include <gtest/gtest.h>

#include <string>

#include "race_ai/spine/tipos_carrera.h"
#include "recorrido_prueba.h"
#include "tools/autor_3d.h"

namespace sesion_prueba {

// Grey road, green ground, blue sky.
inline const CColorVertice kColorCarretera{0.5f, 0.5f, 0.5f};
inline const CColorVertice kColorPrado{0.2f, 0.6f, 0.2f};
inline const CColorVertice kColorCielo{0.3f, 0.5f, 0.9f};

// One box of one colour; seen from inside too when asked (the sky around the camera). The mesh takes the file's
// name unless given another.
inline void geometriaCaja(const CarpetaTemporal& tmp, const std::string& nombre, const CVector3D& a, const CVector3D& b,
    const CColorVertice& color, bool porDentro = false, const std::string& malla = {})
{
    CAutorNodo nodo;
    CAutorMalla m(malla.empty() ? nombre : malla, CAutorMalla::Formato::Colores);
    m.caja(a, b, color);
    // Mirrored in x, its faces turn inward.
    if (porDentro)
        m.caja(CVector3D(b.x, a.y, a.z), CVector3D(a.x, b.y, b.z), color);
    nodo.agregar(m.construir());
    ASSERT_TRUE(nodo.escribirFichero((tmp / ("gfx/geometria/" + nombre + ".geo")).c_str()));
}

// Two pieces of one straight road of two 1000-point segments; points 50 units apart along z, rows 50 apart in x.
inline RecorridoFichero recorridoRecto()
{
    RecorridoFichero r;
    r.cielo = "cielo";
    RecorridoFichero::Pieza p;
    p.carretera = 7;
    p.partes[0] = {1, {}};
    p.partes[1] = {2, {}};
    RecorridoFichero::Pieza q = p;
    q.z = 1;
    r.piezas = {p, q};
    r.metas = {{SALIDA, 0, 50}, {LLEGADA, 1, 1500}};
    return r;
}

// The race's cameras: a chase camera (current), a fixed camera over the start and a side camera.
inline const char* const kCamarasRecto = R"(.Cameras [
  [ .ID 2 .OffsetPos [ 0 300 -800 ] .OffsetTarget [ 0 100 0 ] .VelAngular [ 0 0.1 0 ] .Aceleracion 7 .MaxVel 150
    .ToleranceVel 2 .Inercia 1 .Fov 60 .FarClipping 400000 .bRotX 1 .bRotY 1 .MinLimitMov [ -300 -200 -300 ]
    .MaxLimitMov [ 300 200 300 ] .LeftSlope 4 .RightSlope 4 .Link 0 ]
  [ .ID 1 .OffsetPos [ 300 500 0 ] .OffsetTarget [ 300 0 3000 ] .Fov 60 ]
  [ .ID 2 .OffsetPos [ -700 200 0 ] .OffsetTarget [ 0 100 0 ] .VelAngular [ 0 0.1 0 ] .Aceleracion 7 .MaxVel 150
    .ToleranceVel 2 .Inercia 1 .Fov 60 .FarClipping 400000 .LeftSlope 4 .RightSlope 4 .Link 0 ]
]
.DefaultCamera 0
)";

inline void escribirRecorridoRecto(const CarpetaTemporal& tmp)
{
    recorrido_prueba::escribirMundo(tmp);
    tmp.escribir("gfx/geometria/recta.map", recorrido_prueba::bytesDe([](CFlujo& f) {
        escribirFicheroCarretera(f, {{1000, 0.0f, 0.0f}, {1000, 0.0f, 0.0f}},
            recorrido_prueba::rejillaPrueba(2000, [](int fila, int k) { return CVector3D(50.0f * fila, 0.0f, 50.0f * k); }));
    }));
    geometriaCaja(tmp, "recta", CVector3D(0, 0, -20000), CVector3D(600, 10, 100000), kColorCarretera);
    geometriaCaja(tmp, "prado", CVector3D(-20000, -10, -20000), CVector3D(0, 0, 100000), kColorPrado);
    geometriaCaja(tmp, "bosque", CVector3D(600, -10, -20000), CVector3D(20000, 0, 100000), kColorPrado);
    geometriaCaja(tmp, "cielo", CVector3D(-1000, -1000, -1000), CVector3D(1000, 1000, 1000), kColorCielo, true);
    tmp.escribir("pistas/recta.bin", recorrido_prueba::binarioPrueba(recorridoRecto()));
    tmp.escribir("scripts/cameras.sb", kCamarasRecto);
}

} // namespace sesion_prueba
