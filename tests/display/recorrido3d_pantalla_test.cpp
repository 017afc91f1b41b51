// A default 3D course drawn on OpenGL in a real window: a mountain stage's course read from the install folder as
// the race reads it, seen from a camera over the road: the sky at the top, the road and the ground below, and with
// objects on, an advert on the billboard before the finish; and the distant road smooth, its textures filtered.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <string>
#include <vector>

#include "pantalla_prueba.h"
#include "core/sistema_ficheros.h"
#include "engine/camara_base.h"
#include "engine/dispositivo_render.h"
#include "engine/estadisticas.h"
#include "engine/gestor_texturas.h"
#include "engine/sistema_grafico.h"
#include "engine/tabla_buffers.h"
#include "platform/capa_grafica.h"
#include "platform/ventana.h"
#include "race_ai/spine/tipos_carrera.h"
#include "race_scene/course/recorrido3d.h"
#include "race_scene/scenery/dibujo_recorrido.h"
#include "race_scene/scenery/recursos_motor.h"

namespace recorrido3d_pantalla {

const std::string kInstalacion = std::string(RODALIA_INSTALL_DIR) + "/";
// A mountain stage of the default season.
const char* const kCurso = "gfx/recorridos/carrera13_etapa05.bin";

plataforma::ResultadoMensaje procedimiento(plataforma::Ventana* v, unsigned m, plataforma::ParamW w, plataforma::ParamL l)
{
    return plataforma::procesarPorDefecto(v, m, w, l);
}

class Recorrido3DPantallaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CSistemaFicheros::cerrarTodo();
        ASSERT_TRUE(CSistemaFicheros::activar());
        for (const char* sub : {"scripts/", "gfx/"})
            ASSERT_TRUE(CSistemaFicheros::agregarRaiz((kInstalacion + sub).c_str(), sub));
        pantalla_prueba::abrirVentanaOpenGL(ventana, procedimiento);
        ASSERT_FALSE(HasFatalFailure());
        d = getDispositivoRender();
        pantalla_prueba::iniciarServicios3D("gfx/texturas/grandes/");
        ASSERT_FALSE(HasFatalFailure());
    }

    void TearDown() override { pantalla_prueba::cerrarServicios3D(ventana); }

    void dibujar(CRecorrido3D& r, CRecursosMotor& recursos, const CVector3D& desde, const CVector3D& hacia)
    {
        CCamaraBase camara;
        camara.setPosicion(desde);
        camara.setObjetivo(hacia);
        camara.setPlanoLejano(100000.0f);
        CDibujoRecorrido dibujo(r, recursos);
        d->limpiar(0, 0, 0);
        d->iniciarEscena();
        setCamara(&camara);
        dibujo.dibujarCielo(&camara);
        setCamara(&camara);
        dibujo.update(&camara);
        dibujo.dibujar(&camara);
        d->finalizarEscena();
        imagen.clear();
        ASSERT_TRUE(d->leerImagen(imagen));
    }

    std::uint32_t pixel(int x, int y) const { return imagen.at(std::size_t(y) * 800 + std::size_t(x)); }

    // Pixels of any advert's field colour.
    int pixelesAnuncio() const
    {
        int n = 0;
        for (std::uint32_t p : imagen)
            for (std::uint32_t c : {0xFFD02020u, 0xFF2050C0u, 0xFFF0C020u})
                n += pantalla_prueba::cercaRGB(p, c, 10) ? 1 : 0;
        return n;
    }

    plataforma::Ventana* ventana = nullptr;
    CDispositivoRender* d = nullptr;
    std::vector<std::uint32_t> imagen;
};

int r8(std::uint32_t c)
{
    return int(c >> 16 & 255);
}
int g8(std::uint32_t c)
{
    return int(c >> 8 & 255);
}
int b8(std::uint32_t c)
{
    return int(c & 255);
}

TEST_F(Recorrido3DPantallaTest, CieloArribaCarreteraAbajoYUnAnuncioEnElCartel)
{
    CRecursosMotor recursos;
    CRecorrido3D r;
    ASSERT_TRUE(r.cargar((kInstalacion + kCurso).c_str(), true, recursos)) << r.getError();
    ASSERT_TRUE(r.tieneCielo());

    // Six metres over the road ten metres behind the start, looking forty metres down the road.
    PuntoCarretera salida;
    ASSERT_TRUE(r.getPosicionMeta(salida, 0));
    salida.carril = 6;
    CVector3D p, a;
    ASSERT_TRUE(r.getPosicionPunto(salida, p));
    ASSERT_TRUE(r.getOrientacionPunto(salida, a));
    const CVector3D dir(std::sin(a.y), 0.0f, std::cos(a.y));
    dibujar(r, recursos, CVector3D(p.x - dir.x * 1000, p.y + 600, p.z - dir.z * 1000),
        CVector3D(p.x + dir.x * 4000, p.y, p.z + dir.z * 4000));
    // Below, either side of the centre line.
    const std::uint32_t arriba = pixel(400, 8), abajo = pixel(300, 590);
    // The sky: pale blue near the horizon.
    EXPECT_GT(b8(arriba), 180) << std::hex << arriba;
    EXPECT_GT(b8(arriba), r8(arriba) + 30) << std::hex << arriba;
    // Below: asphalt, a verge or grass, not the sky and not the cleared black.
    EXPECT_LT(b8(abajo), 160) << std::hex << abajo;
    EXPECT_GT(r8(abajo) + g8(abajo) + b8(abajo), 90) << std::hex << abajo;
    // The verges keep the gravel texture their mesh's material names.
    int grava = 0;
    for (std::uint32_t px : imagen)
        grava += pantalla_prueba::cercaRGB(px, 0xFF96876A, 30) ? 1 : 0;
    EXPECT_GT(grava, 100);

    // The billboard before the finish: of the objects showing an advert (in their second part), the one nearest
    // the finish.
    PuntoCarretera llegada;
    ASSERT_TRUE(r.getPosicionMeta(llegada, int(r.getMetas().size()) - 1));
    llegada.carril = 6;
    CVector3D f;
    ASSERT_TRUE(r.getPosicionPunto(llegada, f));
    CVector3D cartel;
    float cerca = 1e30f;
    for (int t = 0; t < r.getNumTerrenos(); ++t)
        for (const MallaPieza& m : r.getTerreno(t).getObjetos()) {
            const CVector3D o = r.getTerreno(t).getOrigen();
            const CVector3D c(o.x + m.posicion.x, o.y + m.posicion.y, o.z + m.posicion.z);
            const float dist = std::hypot(c.x - f.x, c.z - f.z);
            if (m.texturas.size() == 2 && dist < cerca) {
                cerca = dist;
                cartel = c;
            }
        }
    ASSERT_LT(cerca, 12000.0f);
    const CVector3D camara(cartel.x + (f.x - cartel.x) * 0.3f, cartel.y + 400, cartel.z + (f.z - cartel.z) * 0.3f);
    const CVector3D objetivo(cartel.x, cartel.y + 270, cartel.z);
    dibujar(r, recursos, camara, objetivo);
    EXPECT_GT(pixelesAnuncio(), 200);
    r.liberar(recursos);

    // Without objects the same view shows no advert.
    CRecursosMotor sin;
    CRecorrido3D s;
    ASSERT_TRUE(s.cargar((kInstalacion + kCurso).c_str(), false, sin)) << s.getError();
    dibujar(s, sin, camara, objetivo);
    EXPECT_EQ(pixelesAnuncio(), 0);
    s.liberar(sin);
}

// Asphalt: grey, neither the white paint nor the black of nothing drawn.
bool asfalto(std::uint32_t c)
{
    const int luz = (r8(c) + g8(c) + b8(c)) / 3;
    return std::abs(r8(c) - g8(c)) < 14 && std::abs(g8(c) - b8(c)) < 14 && luz > 20 && luz < 170;
}

// The road 40 to 330 m ahead of a camera at a rider's eye height, looking level down the first straight of a flat
// stage from the right-hand lane: mipmapped and filtered, each pixel there is an even blend of many of the asphalt's
// texels, so that neighbouring pixels differ by a step or two of brightness; one texel picked per pixel makes a
// speckle of the texture's darkest and lightest (a mean square step of 75 to 270 there, against 1 filtered).
TEST_F(Recorrido3DPantallaTest, LaCarreteraLejanaSeVeLisa)
{
    CRecursosMotor recursos;
    CRecorrido3D r;
    ASSERT_TRUE(r.cargar((kInstalacion + "gfx/recorridos/carrera13_etapa13.bin").c_str(), false, recursos))
        << r.getError();
    PuntoCarretera salida;
    ASSERT_TRUE(r.getPosicionMeta(salida, 0));
    salida.carril = 3;
    CVector3D p, a;
    ASSERT_TRUE(r.getPosicionPunto(salida, p));
    ASSERT_TRUE(r.getOrientacionPunto(salida, a));
    const CVector3D dir(std::sin(a.y), 0.0f, std::cos(a.y));
    dibujar(r, recursos, CVector3D(p.x, p.y + 170, p.z),
        CVector3D(p.x + dir.x * 100000, p.y + 170, p.z + dir.z * 100000));
    r.liberar(recursos);
    // The horizon is the middle row; 1.7 m below the eye, row 305 lies 330 m ahead and row 344 some 40 m.
    double suma = 0;
    int pares = 0;
    for (int y = 305; y < 345; ++y)
        for (int x = 0; x + 1 < 800; ++x) {
            const std::uint32_t c = pixel(x, y), d = pixel(x + 1, y);
            if (!asfalto(c) || !asfalto(d))
                continue;
            const double paso = (r8(c) + g8(c) + b8(c) - r8(d) - g8(d) - b8(d)) / 3.0;
            suma += paso * paso;
            ++pares;
        }
    ASSERT_GT(pares, 2000) << "the road is not where the camera looks";
    EXPECT_LT(suma / pares, 10.0) << "the distant road is not filtered: mean square step " << suma / pares;
}

} // namespace recorrido3d_pantalla
