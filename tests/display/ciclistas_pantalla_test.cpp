// The default 3D rider on OpenGL in a real window: the install folder's animations, bicycle levels and a team's
// jersey, drawn through the rider model's passes and read back. Close up the rider's back shows his team's first
// colour, two instants of his pedalling differ in the legs, and from far away fewer triangles are drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "pantalla_prueba.h"
#include "core/fichero.h"
#include "core/propiedades.h"
#include "core/script.h"
#include "core/sistema_ficheros.h"
#include "engine/camara_base.h"
#include "engine/dispositivo_render.h"
#include "engine/lote_dibujo.h"
#include "engine/estadisticas.h"
#include "engine/geometria_lod.h"
#include "engine/gestor_texturas.h"
#include "engine/modelo_animado3d.h"
#include "engine/nodo_geometria.h"
#include "engine/sistema_grafico.h"
#include "engine/tabla_buffers.h"
#include "platform/ventana.h"
#include "race_scene/riders/biblioteca_animaciones.h"
#include "race_scene/riders/ciclista3d.h"
#include "tools/ciclistas_instalados.h"

namespace {

const std::string kInstalacionCiclistas = std::string(RODALIA_INSTALL_DIR) + "/";

plataforma::ResultadoMensaje procedimientoCiclistas(
    plataforma::Ventana* v, unsigned m, plataforma::ParamW w, plataforma::ParamL l)
{
    return plataforma::procesarPorDefecto(v, m, w, l);
}

class CiclistasPantallaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CSistemaFicheros::cerrarTodo();
        ASSERT_TRUE(CSistemaFicheros::activar());
        for (const char* sub : {"scripts/", "gfx/"})
            ASSERT_TRUE(CSistemaFicheros::agregarRaiz((kInstalacionCiclistas + sub).c_str(), sub));
        pantalla_prueba::abrirVentanaOpenGL(ventana, procedimientoCiclistas);
        ASSERT_FALSE(HasFatalFailure());
        d = getDispositivoRender();
        pantalla_prueba::iniciarServicios3D("gfx/texturas/grandes/");
        ASSERT_FALSE(HasFatalFailure());
        liberarTablaRecursos3D();

        std::string error;
        ASSERT_TRUE(cargarCiclistasInstalados(kInstalacionCiclistas, niveles, error)) << error;

        // Team 1's jersey, as the jersey file gives it.
        CFicheroDisco fc;
        ASSERT_TRUE(fc.abrir((kInstalacionCiclistas + "scripts/camisetas.ini").c_str(), true, false));
        const CNodoScript equipo = leerScript(&fc).getValor("EQUIPOS").getElemento(0);
        ASSERT_EQ(equipo.getValor("ID").getEntero(), 1);
        camiseta = equipo.getValor("CAMISETA").getTexto();

        std::uint32_t estado = 1234567;
        ASSERT_TRUE(prepararCiclista(ciclista, niveles, camiseta.c_str(), estado));
    }

    void TearDown() override
    {
        CBibliotecaAnimaciones::getInstancia().liberar();
        liberarTablaRecursos3D();
        pantalla_prueba::cerrarServicios3D(ventana);
    }

    // The rider standing at the road's origin, his clock moved on by dt, seen from the camera.
    void dibujar(unsigned dt)
    {
        TPosicionDisplay pos;
        ciclista.actualizar(camara, pos, 0.0f, dt, rejilla);
        d->limpiar(0, 0, 0);
        d->iniciarEscena();
        setCamara(&camara);
        setIluminacion(false);
        iniciarEstadisticasFrame();
        // Pass by pass, as the rider-model manager draws them.
        CLoteDibujo lote;
        lote.iniciar(camara.getPosicion());
        ciclista.dibujarCuerpo(lote);
        lote.dibujar();
        ciclista.dibujarCabeza(lote);
        lote.dibujar();
        ciclista.dibujarBicicleta(lote);
        lote.dibujar();
        d->finalizarEscena();
        imagen.clear();
        ASSERT_TRUE(d->leerImagen(imagen));
    }

    // Where a world point lands on the 800 x 600 screen.
    void proyectar(const CVector3D& p, int& x, int& y)
    {
        CMatriz vp;
        camara.getMatrizVista().multiplicar(camara.getMatrizProyeccion(), vp);
        const float cx = p.x * vp.m[0][0] + p.y * vp.m[1][0] + p.z * vp.m[2][0] + vp.m[3][0];
        const float cy = p.x * vp.m[0][1] + p.y * vp.m[1][1] + p.z * vp.m[2][1] + vp.m[3][1];
        const float cw = p.x * vp.m[0][3] + p.y * vp.m[1][3] + p.z * vp.m[2][3] + vp.m[3][3];
        x = int((cx / cw + 1.0f) * 0.5f * 800.0f);
        y = int((1.0f - cy / cw) * 0.5f * 600.0f);
    }

    std::uint32_t pixel(int x, int y) const { return imagen.at(std::size_t(y) * 800 + std::size_t(x)); }

    plataforma::Ventana* ventana = nullptr;
    CDispositivoRender* d = nullptr;
    CNivelesCiclista niveles;
    std::string camiseta;
    CCiclista3D ciclista;
    CCamaraBase camara;
    CRejillaRecta rejilla;
    std::vector<std::uint32_t> imagen;
};

TEST_F(CiclistasPantallaTest, DeCercaLaEspaldaLlevaElColorDeSuEquipoYLasPiernasSeMueven)
{
    // The chase camera's view, 4.5 m behind and above.
    camara.setPosicion({0, 250, -450});
    camara.setObjetivo({0, 110, 0});
    dibujar(1);
    ASSERT_TRUE(ciclista.esVisible());
    EXPECT_EQ(ciclista.getNivelActual(), 0);
    // The middle of his back, between hips (0, 100, -27) and neck (0, 143, 24), 10 cm out from the spine. Team 1's
    // jersey is red (0xE63946), the jersey atlas's colour under white vertices.
    int x = 0, y = 0;
    proyectar({0, 128, -8}, x, y);
    EXPECT_TRUE(pantalla_prueba::cercaRGB(pixel(x, y), 0xFFE63946, 24)) << x << ", " << y;
    const std::vector<std::uint32_t> antes = imagen;

    // A quarter of a turn later (a rider standing still plays at his animation's slowest rate: 6 / 40 of 1000 ms is
    // 150 ms, 5 of the 24 frames of a 667-ms turn), the legs and cranks stand elsewhere; the back hardly moves.
    dibujar(1000);
    int xs = 0, ys = 0;
    proyectar({0, 95, 0}, xs, ys); // the saddle's height: the legs lie below it on screen
    int distintosPiernas = 0, distintosArriba = 0;
    for (int j = 0; j < 600; ++j)
        for (int i = 0; i < 800; ++i)
            if (!pantalla_prueba::cercaRGB(
                    imagen[std::size_t(j) * 800 + std::size_t(i)], antes[std::size_t(j) * 800 + std::size_t(i)], 8))
                ++(j > ys ? distintosPiernas : distintosArriba);
    EXPECT_GT(distintosPiernas, 300);
    EXPECT_GT(distintosPiernas, distintosArriba);
}

TEST_F(CiclistasPantallaTest, DeLejosSeDibujanMenosTriangulos)
{
    std::vector<std::uint32_t> poligonos;
    // Behind him, 2.5 m up, at one distance inside each level's range (the middle of it; twice the last switch for
    // the farthest level), taken from the rider file's own switch distances.
    ASSERT_GE(niveles.distancias.size(), 5u);
    std::vector<float> alcances;
    for (std::size_t i = 0; i < niveles.distancias.size(); ++i) {
        const float desde = i == 0 ? 0.0f : niveles.distancias[i - 1];
        const float hasta = i + 1 < niveles.distancias.size() ? niveles.distancias[i] : desde * 2.0f;
        alcances.push_back((desde + hasta) / 2.0f);
    }
    for (float alcance : alcances) {
        ASSERT_GT(alcance, 250.0f);
        const float lejos = std::sqrt(alcance * alcance - 250.0f * 250.0f);
        camara.setPosicion({0, 250, -lejos});
        camara.setObjetivo({0, 110, 0});
        dibujar(1);
        ASSERT_TRUE(ciclista.esVisible()) << alcance;
        poligonos.push_back(getEstadisticas()->poligonos);
    }
    EXPECT_EQ(ciclista.getNivelActual(), int(niveles.nodos.size()) - 1);
    for (std::size_t i = 1; i < poligonos.size(); ++i)
        EXPECT_LT(poligonos[i], poligonos[i - 1]) << "level " << i;
    // The farthest rider costs the coarse body and a few dozen triangles of bike.
    EXPECT_LE(poligonos.back(), 200u);
}

} // namespace
