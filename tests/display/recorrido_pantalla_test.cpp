// A fixture course drawn in a real window and read back: seen from above its road, looking along it, the sky fills
// the top of the picture and the road the bottom.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "carpeta_temporal.h"
#include "pantalla_prueba.h"
#include "engine/camara_base.h"
#include "engine/dispositivo_render.h"
#include "engine/estadisticas.h"
#include "engine/gestor_texturas.h"
#include "engine/sistema_grafico.h"
#include "engine/tabla_buffers.h"
#include "platform/capa_grafica.h"
#include "platform/ventana.h"
#include "race_scene/scenery/dibujo_recorrido.h"
#include "tests/engine/imagenes_prueba.h"
#include "tests/race_scene/recorrido_prueba.h"
#include "tools/autor_3d.h"

namespace {

using namespace recorrido_prueba;

plataforma::ResultadoMensaje procedimientoRecorrido(
    plataforma::Ventana* v, unsigned m, plataforma::ParamW w, plataforma::ParamL l)
{
    return plataforma::procesarPorDefecto(v, m, w, l);
}

constexpr std::uint32_t kColorCielo = 0xFF3060F0;
constexpr std::uint32_t kColorCarretera = 0xFFC03020;

// A quad drawn from both sides (the sky is seen from inside, the road from above).
void cuadro(CAutorMalla& m, const CVector3D& bi, const CVector3D& bd, const CVector3D& ai, const CVector3D& ad)
{
    m.cuadrilatero(bi, bd, ai, ad, CColorVertice{});
    m.cuadrilatero(bd, bi, ad, ai, CColorVertice{});
}

// n meshes of one part each, textured with `textura`, under gfx/geometria/.
void geometria(const CarpetaTemporal& tmp, const std::string& nombre, const char* textura,
    const std::function<void(CAutorMalla&)>& construir, int n = 1)
{
    CAutorNodo nodo;
    for (int i = 0; i < n; ++i) {
        CAutorMalla m(nombre + std::to_string(i), CAutorMalla::Formato::Colores);
        m.parte(0);
        construir(m);
        nodo.agregar(m.construir());
    }
    nodo.material(0, textura);
    ASSERT_TRUE(nodo.escribirFichero((tmp / ("gfx/geometria/" + nombre + ".geo")).c_str()));
}

class RecorridoPantallaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        escribirMundo(tmp);
        pantalla_prueba::abrirVentanaOpenGL(ventana, procedimientoRecorrido);
        ASSERT_FALSE(HasFatalFailure());
        d = getDispositivoRender();
        pantalla_prueba::iniciarServicios3D("gfx/tex/");
        ASSERT_FALSE(HasFatalFailure());
        auto textura = [this](const char* nombre, std::uint32_t color) {
            const std::uint32_t p[4] = {color, color, color, color};
            tmp.escribir(std::string("gfx/tex/") + nombre,
                imagenes_prueba::tga(2, 2, 32, 0x28, imagenes_prueba::palabras(p, 4, 4)));
        };
        textura("asfalto.tga", kColorCarretera);
        textura("hierba.tga", kColorCarretera);
        textura("cartel.tga", 0xFF00FF00);
        textura("anuncio1.tga", 0xFF00FF00);
        textura("azul.tga", kColorCielo);
        // Each road piece is one flat square over its whole cell.
        const float m = 10000.0f;
        for (const char* g : {"recta", "curva"})
            geometria(tmp, g, "asfalto.tga", [m](CAutorMalla& a) {
                cuadro(a, CVector3D(-m, 0, -m), CVector3D(m, 0, -m), CVector3D(-m, 0, m), CVector3D(m, 0, m));
            });
        // Terrain parts and objects (the lamp and the billboard of two meshes): small boxes under the road, out of
        // sight.
        for (const char* g : {"prado", "bosque", "poste", "farola", "valla"})
            geometria(
                tmp, g, "cartel.tga",
                [](CAutorMalla& a) { a.caja(CVector3D(-10, -500, -10), CVector3D(10, -400, 10), CColorVertice{}); },
                g[0] == 'f' || g[0] == 'v' ? 2 : 1);
        // The sky: a box of 200000 about the camera, its faces seen from inside.
        const float s = 100000.0f;
        geometria(tmp, "cielo", "azul.tga", [s](CAutorMalla& a) {
            for (float y : {-s, s})
                cuadro(a, CVector3D(-s, y, -s), CVector3D(s, y, -s), CVector3D(-s, y, s), CVector3D(s, y, s));
            for (float x : {-s, s})
                cuadro(a, CVector3D(x, -s, -s), CVector3D(x, -s, s), CVector3D(x, s, -s), CVector3D(x, s, s));
            for (float z : {-s, s})
                cuadro(a, CVector3D(-s, -s, z), CVector3D(s, -s, z), CVector3D(-s, s, z), CVector3D(s, s, z));
        });
        ListaTexturas::reiniciarPublicidad();
    }

    void TearDown() override { pantalla_prueba::cerrarServicios3D(ventana); }

    std::uint32_t pixel(int x, int y) const { return imagen.at(std::size_t(y) * 800 + std::size_t(x)); }

    CarpetaTemporal tmp;
    plataforma::Ventana* ventana = nullptr;
    CDispositivoRender* d = nullptr;
    std::vector<std::uint32_t> imagen;
};

TEST_F(RecorridoPantallaTest, FromAboveTheRoadTheSkyIsAtTheTopAndTheRoadBelow)
{
    CRecursosMotor recursos;
    CRecorrido3D recorrido;
    CFlujoBytes f(binarioPrueba());
    ASSERT_TRUE(recorrido.leerBinario(f, true, recursos)) << recorrido.getError();
    ASSERT_TRUE(recorrido.tieneCielo());
    CDibujoRecorrido dibujo(recorrido, recursos);
    // 2200 above piece 0's road (its cell centred on (40000, 60000), height 800), near its south edge, looking north
    // along the pieces at (2, 3) and (2, 4) and a little down: the view's upper half rises above the horizon, its
    // bottom edge (about 21 degrees down) meets the road some 5700 ahead.
    CCamaraBase camara;
    camara.setPosicion(CVector3D(40000.0f, 3000.0f, 51000.0f));
    camara.setObjetivo(CVector3D(40000.0f, 800.0f, 80000.0f));
    dibujo.update(&camara);
    EXPECT_EQ(recorrido.getTerrenoActual(), 0);

    d->limpiar(0, 0, 0);
    d->iniciarEscena();
    setCamara(&camara);
    dibujo.dibujarCielo(&camara);
    dibujo.dibujar(&camara);
    d->finalizarEscena();
    ASSERT_TRUE(d->leerImagen(imagen));
    for (int x : {100, 400, 700}) {
        SCOPED_TRACE(x);
        for (int y : {10, 100, 250})
            EXPECT_TRUE(pantalla_prueba::cercaRGB(pixel(x, y), kColorCielo, 8)) << "sky at row " << y;
        for (int y : {450, 590})
            EXPECT_TRUE(pantalla_prueba::cercaRGB(pixel(x, y), kColorCarretera, 8)) << "road at row " << y;
    }
    recorrido.liberar(recursos);
}

} // namespace
