#pragma once
// The 3D scene of the render benchmarks: 25 gently waved grids of 2,000 triangles each (as the 3D objects draw
// them, from one vertex buffer), laid out five by five and seen from above at 45 degrees through a 60-degree
// perspective, under the game's default light.
#include <cmath>
#include <cstdint>
#include <vector>

#include "core/matriz.h"
#include "engine/dispositivo_render.h"
#include "engine/tabla_buffers.h"

namespace escena_3d {

constexpr int kObjetos = 25;
constexpr int kColumnas = 50; // quads of an object's grid: 50 x 20 quads, 2,000 triangles
constexpr int kFilas = 20;
constexpr int kVertices = (kColumnas + 1) * (kFilas + 1);

struct Escena {
    int malla = -1; // the grid's buffer in the device-object table
    std::vector<std::uint16_t> indices;
    CMatriz vista;
    CMatriz proyeccion;
    std::vector<CMatriz> mundos;
};

// A grid one unit wide lying in x and z, its normals up; -1 when the buffer cannot be made.
inline int crearMalla(std::vector<std::uint16_t>& indices)
{
    const int b = crearBuffer(kVertices, BUFFER_VERTICE_NORMAL, true, BUFFER_SOLO_ESCRITURA);
    auto* v = static_cast<VERTICE_NORMAL*>(bloquearBuffer(b, BLOQUEO_SOLO_ESCRITURA));
    if (v == nullptr)
        return -1;
    for (int f = 0; f <= kFilas; ++f)
        for (int c = 0; c <= kColumnas; ++c) {
            const float x = float(c) / kColumnas - 0.5f;
            const float z = float(f) / kFilas - 0.5f;
            v[f * (kColumnas + 1) + c] = {x, 0.02f * std::sin(float(c + f)), z, 0.2f * std::sin(float(c)), 1, 0, 0, 0};
        }
    desbloquearBuffer(b);
    indices.clear();
    for (int f = 0; f < kFilas; ++f)
        for (int c = 0; c < kColumnas; ++c) {
            const auto i = std::uint16_t(f * (kColumnas + 1) + c);
            const auto abajo = std::uint16_t(i + kColumnas + 1);
            for (std::uint16_t k :
                {i, abajo, std::uint16_t(i + 1), std::uint16_t(i + 1), abajo, std::uint16_t(abajo + 1)})
                indices.push_back(k);
        }
    return b;
}

// The grid, the camera and the objects' places; the device's light set as the game sets it.
inline Escena crear(CDispositivoRender& d)
{
    Escena e;
    e.malla = crearMalla(e.indices);
    d.setLuz(0, -0.7071068f, 0.7071068f, 0.5f, 0.5f, 0.5f, 0.7f, 0.7f, 0.7f, 0, 0, 0);
    // Looking down at 45 degrees from (0, 4, -4).
    e.vista.m[1][1] = 0.7071068f;
    e.vista.m[1][2] = -0.7071068f;
    e.vista.m[2][1] = 0.7071068f;
    e.vista.m[2][2] = 0.7071068f;
    e.vista.m[3][2] = 5.656854f;
    // 60 degrees, 4:3, near 1, far 100.
    e.proyeccion.m[0][0] = 1.299038f;
    e.proyeccion.m[1][1] = 1.732051f;
    e.proyeccion.m[2][2] = 100.0f / 99.0f;
    e.proyeccion.m[2][3] = 1.0f;
    e.proyeccion.m[3][2] = -100.0f / 99.0f;
    e.proyeccion.m[3][3] = 0.0f;
    e.mundos.resize(kObjetos);
    for (int i = 0; i < kObjetos; ++i)
        e.mundos[std::size_t(i)].setTraslacion(float(i % 5) - 2.0f, 0, float(i / 5) - 2.0f);
    return e;
}

// Lit, depth-tested, counter-clockwise faces culled; the lit triangles drawn.
inline int dibujar(CDispositivoRender& d, Escena& e)
{
    d.setEstado(ER_ZBUFFER, 1);
    d.setEstado(ER_ILUMINACION, 1);
    d.setEstado(ER_CARAS, 3);
    d.setTransformacion(TRANSFORMACION_VISTA, &e.vista);
    d.setTransformacion(TRANSFORMACION_PROYECCION, &e.proyeccion);
    int poligonos = 0;
    for (const CMatriz& mundo : e.mundos) {
        d.setTransformacion(TRANSFORMACION_MUNDO, &mundo);
        poligonos += dibujarBuffer(e.malla, 0, kVertices, e.indices.data(), int(e.indices.size()));
    }
    return poligonos;
}

} // namespace escena_3d
