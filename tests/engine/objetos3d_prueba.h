#pragma once
// Shared by the 3D object tests: small geometries built by hand, bytes written through the writers, and the render
// device on the recorder with the buffer table, statistics and texture manager.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/flujo.h"
#include "engine/dispositivo_render.h"
#include "engine/estadisticas.h"
#include "engine/gestor_texturas.h"
#include "engine/malla3d.h"
#include "engine/tabla_buffers.h"
#include "platform/capa_grabadora.h"

namespace objetos3d_prueba {

// A unit square in z = 0, corners (0,0) (1,0) (0,1) (1,1), two triangles in one part of material `material`; with
// normals (0,0,-1) and/or colours as asked, uv always.
inline CGeometriaMalla* cuadrado(bool normales, bool colores, std::int32_t material = 0)
{
    auto* g = new CGeometriaMalla();
    std::vector<CVector3D> pos = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
    std::vector<CCoordTextura> uv = {{0, 1}, {1, 1}, {0, 0}, {1, 0}};
    std::vector<CVector3D> nor;
    std::vector<CColorVertice> col;
    if (normales)
        nor.assign(4, CVector3D(0, 0, -1));
    if (colores)
        col = {{1.0f, 0.5f, 0.2f}, {0, 0, 0}, {1, 1, 1}, {0.25f, 0.75f, 1.0f}};
    g->setVertices(pos, uv, nor, col);
    CParteMalla parte;
    parte.textura = material;
    parte.numVertices = 4;
    parte.fin = 2;
    parte.indices = std::make_shared<std::vector<std::uint16_t>>(std::vector<std::uint16_t>{0, 2, 1, 1, 2, 3});
    g->agregarParte(parte);
    return g;
}

// A mesh over that square.
inline CMalla3D mallaCuadrada(const char* nombre, bool normales, bool colores, std::int32_t material = 0)
{
    CMalla3D m;
    m.setNombre(nombre);
    m.setGeometria(cuadrado(normales, colores, material));
    return m;
}

// Little-endian bytes, for files written out by hand.
class Bytes {
public:
    Bytes& u32(std::uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            s_ += char(v >> (8 * i));
        return *this;
    }
    Bytes& u16(std::uint16_t v)
    {
        s_ += char(v);
        s_ += char(v >> 8);
        return *this;
    }
    Bytes& f32(float f)
    {
        std::uint32_t u;
        std::memcpy(&u, &f, 4);
        return u32(u);
    }
    Bytes& id(std::uint32_t a) { return u32(a).u32(0); }
    Bytes& texto(const std::string& t)
    {
        s_ += t;
        s_ += '\0';
        return *this;
    }
    Bytes& ceros(std::size_t n)
    {
        s_.append(n, '\0');
        return *this;
    }
    Bytes& bytes(const std::string& b)
    {
        s_ += b;
        return *this;
    }
    const std::string& str() const { return s_; }
    std::size_t size() const { return s_.size(); }

private:
    std::string s_;
};

// The render device started on the recorder at 800 x 600, with the buffer table, statistics and texture manager.
class DispositivoGrabado : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto capa = std::make_unique<plataforma::CapaGrabadora>();
        grabadora = capa.get();
        ASSERT_TRUE(crearDispositivoRender(false, std::move(capa)));
        static const CListaTarjetas lista(true);
        ASSERT_TRUE(getDispositivoRender()->iniciarPantallaCompleta(
            nullptr, lista.get(0), lista.get(0).dispositivos[0], CModoVideo(800, 600, 16)));
        crearTablaBuffers();
        crearEstadisticas();
        crearGestorTexturas(0);
        grabadora->vaciarRegistro();
    }
    void TearDown() override
    {
        liberarGestorTexturas();
        liberarEstadisticas();
        liberarTablaBuffers();
        liberarDispositivoRender();
    }
    // The recorder's lines that start with the prefix.
    std::vector<std::string> lineas(const std::string& prefijo) const
    {
        std::vector<std::string> r;
        for (const std::string& l : grabadora->registro)
            if (l.rfind(prefijo, 0) == 0)
                r.push_back(l);
        return r;
    }

    plataforma::CapaGrabadora* grabadora = nullptr;
};

} // namespace objetos3d_prueba
