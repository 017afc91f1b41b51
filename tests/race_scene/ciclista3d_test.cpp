// The 3D rider: levels of detail from the bicycle geometries, jerseys and heads, the placing on the road grid (lane
// 12, headings across pi), speed and wheels, the level by distance, the view test and the draw passes by level, a
// bunch of riders drawn in a few calls whatever its size, the animation applied at once or at a loop's start, and
// the picking boxes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../engine/imagenes_prueba.h"
#include "ciclistas_prueba.h"
#include "engine/camara_base.h"
#include "engine/gestor_texturas.h"
#include "engine/lote_dibujo.h"
#include "race_scene/course/recorrido3d.h"
#include "race_scene/riders/ciclista3d.h"
#include "recorrido_prueba.h"

namespace {

using ciclistas_prueba::CiclistasTest;

// A road grid of 13 lanes 50 apart in x and points 100 apart in z, ten points a segment; headings by lane and point.
class RejillaPrueba : public CRejillaCiclistas {
public:
    std::function<float(int carril, int punto)> rumbo = [](int, int) { return 0.0f; };

    bool getPosicion(const PuntoCarretera& p, CVector3D& posicion) const override
    {
        if (p.segmento < 0 || p.segmento > 5)
            return false;
        posicion = CVector3D(50.0f * float(p.carril), 0.0f, 100.0f * float(p.punto + 10 * p.segmento));
        return true;
    }
    bool getOrientacion(const PuntoCarretera& p, CVector3D& angulos) const override
    {
        if (p.segmento < 0 || p.segmento > 5)
            return false;
        angulos = CVector3D(0.01f * float(p.carril), rumbo(p.carril, p.punto + 10 * p.segmento), 0.0f);
        return true;
    }
    PuntoCarretera siguiente(const PuntoCarretera& p) const override
    {
        PuntoCarretera r = p;
        if (++r.punto == 10) {
            r.punto = 0;
            ++r.segmento;
        }
        return r;
    }
};

TPosicionDisplay enCarretera(int carril, int punto, float t, float s, int segmento = 0)
{
    TPosicionDisplay d;
    d.segmento = segmento;
    d.carril = carril;
    d.desplazamiento = punto;
    d.fraccionDesplazamiento = t;
    d.fraccionCarril = s;
    return d;
}

TEST(Ciclista3D, PlacedByTheBilinearBlendOfFourGridPoints)
{
    RejillaPrueba rejilla;
    struct Caso {
        const char* que;
        TPosicionDisplay d;
        CVector3D posicion;
    };
    const Caso casos[] = {
        {"a grid point", enCarretera(3, 2, 0, 0), {150, 0, 200}},
        {"a quarter along, halfway across", enCarretera(3, 2, 0.25f, 0.5f), {175, 0, 225}},
        {"the last point of a segment blends into the next", enCarretera(0, 9, 0.5f, 0, 1), {0, 0, 1950}},
        // Lane 12 has no lane beyond: it blends with itself across the road.
        {"lane 12", enCarretera(12, 0, 0, 0.5f), {600, 0, 0}},
        {"lane 11", enCarretera(11, 0, 0, 0.5f), {575, 0, 0}},
    };
    for (const Caso& c : casos) {
        CCiclista3D ciclista;
        ASSERT_TRUE(ciclista.colocar(c.d, rejilla)) << c.que;
        EXPECT_EQ(ciclista.getPosicion(), c.posicion) << c.que;
        EXPECT_EQ(ciclista.getEsfera().centro, c.posicion + CVector3D(0, 80, 0)) << c.que;
    }
    // Off the course: nothing changes.
    CCiclista3D fuera;
    EXPECT_FALSE(fuera.colocar(enCarretera(0, 0, 0, 0, 9), rejilla));
    EXPECT_EQ(fuera.getPosicion(), CVector3D());
}

TEST(Ciclista3D, PlacedOnACourseAcrossASegmentsEnd)
{
    CarpetaTemporal tmp;
    recorrido_prueba::escribirMundo(tmp);
    recorrido_prueba::RecursosPrueba recursos;
    CRecorrido3D recorrido;
    CFlujoBytes f(recorrido_prueba::binarioPrueba());
    ASSERT_TRUE(recorrido.leerBinario(f, false, recursos)) << recorrido.getError();
    ASSERT_GE(recorrido.getNumSegmentos(), 2);
    // Lane 12, halfway along from the first segment's last point to the second segment's first, halfway across.
    const int ultimo = recorrido.getSegmento(0)->numPuntos - 1;
    CVector3D a, b;
    ASSERT_TRUE(recorrido.getPosicionPunto({12, ultimo, 0}, a));
    ASSERT_TRUE(recorrido.getPosicionPunto({12, 0, 1}, b));
    CCiclista3D ciclista;
    ASSERT_TRUE(ciclista.colocar(enCarretera(12, ultimo, 0.5f, 0.5f), CRejillaRecorrido(recorrido)));
    const CVector3D medio = (a + b) * 0.5f;
    EXPECT_NEAR(ciclista.getPosicion().x, medio.x, 1e-2f);
    EXPECT_NEAR(ciclista.getPosicion().y, medio.y, 1e-2f);
    EXPECT_NEAR(ciclista.getPosicion().z, medio.z, 1e-2f);
    EXPECT_FALSE(ciclista.colocar(enCarretera(0, 0, 0, 0, recorrido.getNumSegmentos()), CRejillaRecorrido(recorrido)));
    recorrido.liberar(recursos);
    CSistemaFicheros::cerrarTodo();
}

TEST(Ciclista3D, HeadingsAlongTheRoadBlendTheShortWayRound)
{
    RejillaPrueba rejilla;
    // Along the road from 3.1 to -3.1: through pi, not through 0.
    rejilla.rumbo = [](int, int punto) { return punto == 0 ? 3.1f : -3.1f; };
    CCiclista3D ciclista;
    ASSERT_TRUE(ciclista.colocar(enCarretera(0, 0, 0.5f, 0), rejilla));
    EXPECT_NEAR(ciclista.getOrientacion().y, 3.1f + 0.5f * (6.2831853f - 6.2f), 1e-5f);
    // Across the road the difference is taken as it stands: from lane 0 at 3.1 to lane 1 at -3.1, halfway is 0.
    rejilla.rumbo = [](int carril, int) { return carril == 0 ? 3.1f : -3.1f; };
    ASSERT_TRUE(ciclista.colocar(enCarretera(0, 0, 0, 0.5f), rejilla));
    EXPECT_NEAR(ciclista.getOrientacion().y, 0.0f, 1e-6f);
    EXPECT_NEAR(ciclista.getOrientacion().x, 0.005f, 1e-6f);
    EXPECT_FLOAT_EQ(diferenciaAngulo(-6.2f), 6.2831853f - 6.2f);
    EXPECT_FLOAT_EQ(diferenciaAngulo(3.0f), 3.0f);
}

TEST(Ciclista3D, PickingTestsTheSphereThenTheBicycleThenTheRider)
{
    // At the origin, heading 0, in view: sphere (0, 80, 0) r 90, bicycle box centred at y 50 with half-extents
    // 7, 50, 87.5, rider box centred at y 120 with 15, 30, 45.
    CCiclista3D ciclista;
    RejillaPrueba rejilla;
    ASSERT_TRUE(ciclista.colocar(enCarretera(0, 0, 0, 0), rejilla));
    struct Caso {
        const char* que;
        CVector3D desde, hacia;
        bool acierta;
    };
    const Caso casos[] = {
        {"through the bicycle", {-1000, 50, 0}, {1000, 50, 0}, true},
        {"through the bicycle box's end, outside the sphere", {-1000, 2, 85}, {1000, 2, 85}, false},
        {"beside the bicycle, through the rider", {12, 140, -1000}, {12, 140, 1000}, true},
        {"beside both boxes, through the sphere", {12, 20, -1000}, {12, 20, 1000}, false},
        {"away from everything", {-1000, 500, 0}, {1000, 500, 0}, false},
    };
    for (const Caso& c : casos) {
        CRayo rayo;
        rayo.setPuntos(c.desde, c.hacia);
        EXPECT_EQ(ciclista.intersecta(rayo), c.acierta) << c.que;
    }
}

// A companion that counts what the rider asks of it.
struct AcompananteContado : CAcompananteCiclista {
    int seguidos = 0, sombras = 0, marcadores = 0;
    std::uint32_t tiempo = 0;
    void seguir(unsigned, std::uint32_t t, const CMatriz&) override
    {
        ++seguidos;
        tiempo = t;
    }
    void dibujarSombra(CLoteDibujo&) override { ++sombras; }
    void dibujarMarcador(const CVector3D&, CCamaraBase*) override { ++marcadores; }
};

// Riders on two animations of the library (the second may not loop back), levels from "nivel.geo" at the given
// distances, a camera looking at the origin from 2000 back.
class Ciclista3DTest : public CiclistasTest {
protected:
    void SetUp() override
    {
        CiclistasTest::SetUp();
        ciclistas_prueba::escribirTablaModelos(tmp);
        ciclistas_prueba::escribirAnimacion(tmp, "a.geo");
        ciclistas_prueba::escribirAnimacion(tmp, "b.geo");
        ciclistas_prueba::escribirNivelBici(tmp, "nivel.geo");
        ciclistas_prueba::escribirNivelBici(tmp, "sincabeza.geo", "CABEZA");
        ASSERT_TRUE(getTablaRecursos3D()->cargar("./ciclistas/", "lods.bin"));
        for (const char* f : {"a.geo", "b.geo"}) {
            CAnimacionCiclista a;
            std::string error;
            ASSERT_TRUE(a.cargar("./ciclistas/", f, error)) << error;
            CBibliotecaAnimaciones::getInstancia().agregar(a, CVelocidadAnimacion());
        }
        ASSERT_TRUE(nivel.cargar("./ciclistas/", "nivel.geo", false));
        ASSERT_TRUE(nivel.prepararMallas());
        const std::uint32_t blanco[4] = {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
        tmp.escribir("tex/camiseta.tga", imagenes_prueba::tga(2, 2, 32, 0x28, imagenes_prueba::palabras(blanco, 4, 4)));
        getGestorTexturas()->agregarRuta("./tex/");
        camara.setPosicion(CVector3D(0, 100, -2000));
        camara.setObjetivo(CVector3D(0, 80, 0));
    }
    // A rider with levels at those distances, animation 0 at its first phase, standing at the origin.
    std::unique_ptr<CCiclista3D> ciclista(std::initializer_list<float> distancias)
    {
        auto c = std::make_unique<CCiclista3D>();
        for (float d : distancias)
            EXPECT_TRUE(c->agregarNivel(nivel, d));
        std::uint32_t estado = 1234567;
        c->setAnimacion(0, estado);
        return c;
    }
    CNodoGeometria nivel;
    CCamaraBase camara;
    RejillaPrueba rejilla;
};

TEST_F(Ciclista3DTest, LevelsJerseysAndHeads)
{
    auto c = ciclista({1000, 3000, 6000});
    ASSERT_EQ(c->getNumNiveles(), 3);
    EXPECT_FLOAT_EQ(c->getNivel(1).distancia2, 9.0e6f);
    // Shared with the level's geometry, the engine's own view test off.
    EXPECT_EQ(c->getNivel(0).cuadro.getBuffer(), nivel.getMalla(nivel.buscar("cuadro"))->getBuffer());
    EXPECT_FALSE(c->getNivel(0).bielas.getComprobarVista());
    // A level lacking a mesh is refused.
    CNodoGeometria incompleto;
    ASSERT_TRUE(incompleto.cargar("./ciclistas/", "sincabeza.geo", false));
    EXPECT_FALSE(c->agregarNivel(incompleto, 9000));
    EXPECT_EQ(c->getNumNiveles(), 3);

    const int antes = c->getNivel(2).cuadro.getTexturaParte(0);
    ASSERT_TRUE(c->setCamiseta("camiseta.tga"));
    const int camiseta = c->getNivel(0).cuadro.getTexturaParte(0);
    ASSERT_GE(camiseta, 0);
    EXPECT_EQ(c->getNivel(1).cuadro.getTexturaParte(0), camiseta);
    // The last level and the frame's second part keep theirs; the body wears it.
    EXPECT_EQ(c->getNivel(2).cuadro.getTexturaParte(0), antes);
    EXPECT_NE(c->getNivel(0).cuadro.getTexturaParte(1), camiseta);
    EXPECT_EQ(c->getCuerpo().getTextura(), camiseta);
    // The jersey stays when the body takes another animation's model.
    c->fijarAnimacion(1);
    EXPECT_EQ(c->getCuerpo().getTextura(), camiseta);
    // A head: the head's part 0 of the same levels; the body keeps the jersey.
    ASSERT_TRUE(c->setCabeza("camiseta.tga"));
    EXPECT_EQ(c->getNivel(0).cabeza.getTexturaParte(0), camiseta);
    EXPECT_EQ(c->getCuerpo().getTextura(), camiseta);
    // A texture that cannot be had changes nothing.
    EXPECT_FALSE(c->setCamiseta("falta.tga"));
    EXPECT_EQ(c->getNivel(0).cuadro.getTexturaParte(0), camiseta);
}

TEST_F(Ciclista3DTest, ACameraAtASwitchDistanceTakesTheNextLevel)
{
    auto c = ciclista({1000, 3000, 6000});
    struct Caso {
        float distancia;
        int nivel, nivelCuerpo;
    };
    // The body has two levels: deeper levels draw its last.
    const Caso casos[] = {{0, 0, 0}, {999, 0, 0}, {1000, 1, 1}, {2999, 1, 1}, {3000, 2, 1}, {50000, 2, 1}};
    for (const Caso& k : casos) {
        CCamaraBase cerca;
        cerca.setPosicion(CVector3D(0, 0, -k.distancia));
        c->elegirLOD(cerca);
        EXPECT_EQ(c->getNivelActual(), k.nivel) << k.distancia;
        EXPECT_EQ(c->getCuerpo().getLOD(), k.nivelCuerpo) << k.distancia;
    }
}

TEST_F(Ciclista3DTest, SpeedWheelsAndTheFirstFrame)
{
    auto c = ciclista({5000});
    auto* acompanante = new AcompananteContado();
    c->setAcompanante(std::unique_ptr<CAcompananteCiclista>(acompanante));
    // The first phase of the sequence over a loop of 200 ms.
    EXPECT_EQ(c->getReproductor().getTiempo(), 188u);
    // The first placement starts still; standing still stays still and the wheels do not turn.
    for (int i = 0; i < 3; ++i) {
        c->actualizar(camara, enCarretera(0, 0, 0, 0), 0.0f, 40, rejilla);
        EXPECT_EQ(c->getVelocidad(), 0.0f) << i;
        EXPECT_EQ(c->getNivel(0).ruedaTrasera.getAngulos().x, 0.0f);
        EXPECT_EQ(c->getNivel(0).ruedaDelantera.getAngulos().x, 0.0f);
    }
    ASSERT_TRUE(c->esVisible());
    EXPECT_EQ(acompanante->seguidos, 3);
    // 100 units in 50 ms: 2 units a ms (72 km/h); the wheels turn 0.66 a frame, whatever the frame's length.
    c->actualizar(camara, enCarretera(0, 1, 0, 0), 0.0f, 50, rejilla);
    EXPECT_FLOAT_EQ(c->getVelocidad(), 2.0f);
    EXPECT_FLOAT_EQ(c->getVelocidadKmh(), 72.0f);
    EXPECT_FLOAT_EQ(c->getNivel(0).ruedaTrasera.getAngulos().x, 0.66f);
    EXPECT_FLOAT_EQ(c->getNivel(0).ruedaDelantera.getAngulos().x, 0.66f);
    // The body, the parts and the companion show the rider's time.
    EXPECT_EQ(c->getCuerpo().getTiempo(), c->getReproductor().getTiempo());
    EXPECT_EQ(c->getNivel(0).bielas.getTiempo(), c->getReproductor().getTiempo());
    EXPECT_EQ(acompanante->tiempo, c->getReproductor().getTiempo());
    // A frame of 0 ms changes nothing.
    const CVector3D donde = c->getPosicion();
    const std::uint32_t tiempo = c->getReproductor().getTiempo();
    c->actualizar(camara, enCarretera(0, 5, 0, 0), 0.0f, 0, rejilla);
    EXPECT_EQ(c->getPosicion(), donde);
    EXPECT_EQ(c->getReproductor().getTiempo(), tiempo);
    EXPECT_FLOAT_EQ(c->getVelocidad(), 2.0f);
}

TEST_F(Ciclista3DTest, TheLeanTurnsTheFrameAndEverythingOnIt)
{
    auto c = ciclista({5000});
    c->actualizar(camara, enCarretera(0, 0, 0, 0), 0.5f, 40, rejilla);
    // Lean about z, negative: a point 100 up on the frame moves to +x (sin 0.5 x 100).
    CVector3D arriba;
    transformarPunto(CVector3D(0, 100, 0), arriba, c->getMatrizCuadro());
    EXPECT_NEAR(arriba.x, 100.0f * std::sin(0.5f), 1e-3f);
    EXPECT_NEAR(arriba.y, 100.0f * std::cos(0.5f), 1e-3f);
    EXPECT_EQ(c->getCuerpo().getMatrizLocal(), c->getMatrizCuadro());
}

TEST_F(Ciclista3DTest, DrawPassesByLevelAndView)
{
    // Five levels; the camera far away picks the fifth (level 4). The nearest camera stands clear of the near plane.
    auto c = ciclista({400, 500, 600, 700, 800});
    c->setAcompanante(std::make_unique<AcompananteContado>());
    auto* acompanante = static_cast<AcompananteContado*>(c->getAcompanante());
    // The parts a pass puts into its batch; nothing is drawn until the batch is.
    CLoteDibujo lote;
    const auto dibujos = [&](const std::function<void()>& pase) {
        grabadora->vaciarRegistro();
        lote.iniciar(camara.getPosicion());
        pase();
        EXPECT_TRUE(lineas("dibujar").empty());
        return std::size_t(lote.getNumPiezas());
    };
    struct Caso {
        float distancia;
        std::size_t cuerpo, cabeza, bici;
    };
    // Level 0: frame part 0 and body; head; cranks, two wheels, frame part 1. Level 1: no cranks. Level 4: body
    // only, the head still drawn by its pass, and the whole frame as part 0.
    const Caso casos[] = {{350, 2, 1, 4}, {450, 2, 1, 3}, {2000, 1, 1, 1}};
    for (const Caso& k : casos) {
        camara.setPosicion(CVector3D(0, 0, -k.distancia));
        c->actualizar(camara, enCarretera(0, 0, 0, 0), 0.0f, 40, rejilla);
        ASSERT_TRUE(c->esVisible()) << k.distancia;
        EXPECT_EQ(dibujos([&] { c->dibujarCuerpo(lote); }), k.cuerpo) << k.distancia;
        EXPECT_EQ(dibujos([&] { c->dibujarCabeza(lote); }), k.cabeza) << k.distancia;
        EXPECT_EQ(dibujos([&] { c->dibujarBicicleta(lote); }), k.bici) << k.distancia;
    }
    c->dibujarSombra(lote);
    c->dibujarMarcador(&camara);
    EXPECT_EQ(acompanante->sombras, 1);
    EXPECT_EQ(acompanante->marcadores, 1);
    // Looking away: out of view, nothing drawn but the marker; no ray picks him.
    camara.setObjetivo(CVector3D(0, 0, -5000));
    c->actualizar(camara, enCarretera(0, 0, 0, 0), 0.0f, 40, rejilla);
    EXPECT_FALSE(c->esVisible());
    EXPECT_EQ(dibujos([&] {
        c->dibujarCuerpo(lote);
        c->dibujarCabeza(lote);
        c->dibujarBicicleta(lote);
        c->dibujarSombra(lote);
    }),
        0u);
    EXPECT_EQ(acompanante->sombras, 1);
    c->dibujarMarcador(&camara);
    EXPECT_EQ(acompanante->marcadores, 2);
    CRayo rayo;
    rayo.setPuntos({-1000, 50, 0}, {1000, 50, 0});
    EXPECT_FALSE(c->intersecta(rayo));
}

// A bunch in the three passes: two jerseys and three heads in turn over the riders. Each pass draws one call for
// each texture it uses, however many riders stand in view, and every rider's triangles are in them.
TEST_F(Ciclista3DTest, ABunchSharingTexturesIsDrawnInAFewCallsWhateverItsSize)
{
    const std::uint32_t blanco[4] = {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
    for (const char* f : {"a.tga", "b.tga", "c1.tga", "c2.tga", "c3.tga"})
        tmp.escribir(std::string("tex/") + f, imagenes_prueba::tga(2, 2, 32, 0x28, imagenes_prueba::palabras(blanco, 4, 4)));
    const char* camisetas[] = {"a.tga", "b.tga"};
    const char* cabezas[] = {"c1.tga", "c2.tga", "c3.tga"};
    // Calls and triangles of each pass (body, head, bicycle) for the first n riders of 13 abreast, rows 100 apart.
    struct Pases {
        unsigned llamadas[3] = {0, 0, 0};
        unsigned long triangulos[3] = {0, 0, 0};
    };
    const auto dibujar = [&](int n) -> Pases {
        std::vector<std::unique_ptr<CCiclista3D>> bunch;
        for (int i = 0; i < n; ++i) {
            // Jerseys and heads go on every level but the last: all of them stand within the first.
            bunch.push_back(ciclista({5000, 9000}));
            EXPECT_TRUE(bunch.back()->setCamiseta(camisetas[i % 2]));
            EXPECT_TRUE(bunch.back()->setCabeza(cabezas[i % 3]));
            bunch.back()->actualizar(camara, enCarretera(i % 13, i / 13, 0, 0), 0.0f, 40, rejilla);
            EXPECT_TRUE(bunch.back()->esVisible()) << i;
        }
        Pases p;
        CLoteDibujo lote;
        const std::function<void(CCiclista3D&)> pases[] = {[&](CCiclista3D& c) { c.dibujarCuerpo(lote); },
            [&](CCiclista3D& c) { c.dibujarCabeza(lote); }, [&](CCiclista3D& c) { c.dibujarBicicleta(lote); }};
        for (int k = 0; k < 3; ++k) {
            lote.iniciar(camara.getPosicion());
            for (auto& c : bunch)
                pases[k](*c);
            grabadora->vaciarRegistro();
            lote.dibujar();
            EXPECT_TRUE(lineas("dibujarBuffer").empty());
            for (const std::string& l : lineas("dibujarIndexado Triangulos")) {
                unsigned v = 0, i = 0;
                EXPECT_EQ(std::sscanf(l.c_str(), "dibujarIndexado Triangulos %*s %u %u", &v, &i), 2) << l;
                ++p.llamadas[k];
                p.triangulos[k] += i / 3;
            }
        }
        return p;
    };
    const Pases uno = dibujar(1), seis = dibujar(6), muchos = dibujar(180);
    // The bodies and the jerseyed frame part: one call a jersey; the heads: one a head.
    EXPECT_EQ(seis.llamadas[0], 2u);
    EXPECT_EQ(seis.llamadas[1], 3u);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(muchos.llamadas[k], seis.llamadas[k]) << k;
        EXPECT_LE(muchos.llamadas[k], 3u) << k;
        EXPECT_EQ(muchos.triangulos[k], 180 * uno.triangulos[k]) << k;
        EXPECT_GT(uno.triangulos[k], 0u) << k;
    }
}

// The near plane stands 200 in front of the camera; the rider's sphere (radius 90, 80 above his feet) reaching
// nearer than that would be cut open on the screen: he is hidden, in front of the camera or with the camera inside
// him, and shown again once the camera stands off.
TEST_F(Ciclista3DTest, ARiderNearerThanTheNearPlaneIsHidden)
{
    auto c = ciclista({5000});
    const struct {
        CVector3D posicion, objetivo;
        bool visible;
    } casos[] = {
        {{0, 80, -300}, {0, 80, 0}, true},   // 300 - 90 = 210: clear
        {{0, 80, -280}, {0, 80, 0}, false},  // 190
        {{0, 80, -100}, {0, 80, 0}, false},  // 10
        {{0, 80, 0}, {0, 80, 1000}, false},  // inside him
        {{0, 80, 30}, {0, 80, 1000}, false}, // inside him, looking ahead out of his chest
        {{0, 380, -1500}, {0, 80, 0}, true},
    };
    for (const auto& k : casos) {
        CCamaraBase vista;
        vista.setPosicion(k.posicion);
        vista.setObjetivo(k.objetivo);
        c->actualizar(vista, enCarretera(0, 0, 0, 0), 0.0f, 40, rejilla);
        EXPECT_EQ(c->esVisible(), k.visible) << k.posicion.z;
    }
}

TEST_F(Ciclista3DTest, AnimationsApplyAtOnceOrAtALoopsStart)
{
    auto c = ciclista({5000});
    const CBibliotecaAnimaciones& b = CBibliotecaAnimaciones::getInstancia();
    EXPECT_EQ(c->getCuerpo().getAnimacion(), b.getAnimacion(0).cuerpo->getAnimacion());
    EXPECT_FALSE(c->getCuerpo().getComprobarVista());
    // At once: the body and the parts of every level show animation 1.
    c->fijarAnimacion(1);
    EXPECT_EQ(c->getReproductor().getActual(), 1);
    EXPECT_EQ(c->getCuerpo().getAnimacion(), b.getAnimacion(1).cuerpo->getAnimacion());
    EXPECT_EQ(c->getNivel(0).ruedaTrasera.getPista(), b.getAnimacion(1).ruedaTrasera->getPista());
    EXPECT_EQ(c->getNivel(0).cabeza.getPista(), b.getAnimacion(1).cabeza->getPista());
    EXPECT_FALSE(c->getCuerpo().getComprobarVista());
    // A choice with a route queues it; it starts at the first key after a loop of 200 ms.
    CGrafoTransiciones grafo;
    grafo.crear(2);
    grafo.setTransicion(1, 0);
    grafo.calcular();
    CInstantaneaCiclista llano;
    llano.velocidadGrupo = 50;
    llano.esfuerzo = 2;
    EXPECT_EQ(c->elegirAnimacion(llano, TUmbralesEstado(), grafo), CReproductorAnimacion::Eleccion::Ruta);
    EXPECT_EQ(c->getCuerpo().getAnimacion(), b.getAnimacion(1).cuerpo->getAnimacion());
    // One point (100 units) every 60 ms, 60 km/h: twice the own rate after a still first frame, so 12, 132, then
    // 252 -> 52, in key 0 of the second loop: taken.
    c->actualizar(camara, enCarretera(0, 0, 0, 0), 0.0f, 60, rejilla);
    EXPECT_EQ(c->getReproductor().getTiempo(), 12u);
    c->actualizar(camara, enCarretera(0, 1, 0, 0), 0.0f, 60, rejilla);
    EXPECT_EQ(c->getReproductor().getTiempo(), 132u);
    EXPECT_EQ(c->getReproductor().getActual(), 1);
    c->actualizar(camara, enCarretera(0, 2, 0, 0), 0.0f, 60, rejilla);
    EXPECT_EQ(c->getReproductor().getActual(), 0);
    EXPECT_EQ(c->getCuerpo().getAnimacion(), b.getAnimacion(0).cuerpo->getAnimacion());
    EXPECT_EQ(c->getNivel(0).bielas.getPista(), b.getAnimacion(0).bielas->getPista());
    // Without a route (none from 0 to 1), at once.
    CInstantaneaCiclista lento = llano;
    lento.velocidadGrupo = 20;
    EXPECT_EQ(c->elegirAnimacion(lento, TUmbralesEstado(), grafo), CReproductorAnimacion::Eleccion::Fijada);
    EXPECT_EQ(c->getCuerpo().getAnimacion(), b.getAnimacion(1).cuerpo->getAnimacion());
    // Targets the library lacks (downhill is 10) are not asked for.
    CInstantaneaCiclista bajada = llano;
    bajada.pendiente = -3;
    EXPECT_EQ(c->elegirAnimacion(bajada, TUmbralesEstado(), grafo), CReproductorAnimacion::Eleccion::Igual);
    EXPECT_EQ(c->getReproductor().getActual(), 1);
}

} // namespace
