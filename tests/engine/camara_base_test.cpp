// The camera base at 800 x 600: defaults, the lazily worked-out view, projection and planes, picking rays, and the
// facade handing view and projection to the device.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/camara_base.h"
#include "engine/sistema_grafico.h"
#include "objetos3d_prueba.h"

namespace {

CVector3D aVistaCamara(CCamaraBase& c, const CVector3D& p)
{
    CVector3D r;
    transformarPunto(p, r, c.getMatrizVista());
    return r;
}

void esperarVectorCamara(const CVector3D& a, const CVector3D& b, float tolerancia, const char* que)
{
    EXPECT_NEAR(a.x, b.x, tolerancia) << que;
    EXPECT_NEAR(a.y, b.y, tolerancia) << que;
    EXPECT_NEAR(a.z, b.z, tolerancia) << que;
}

using CamaraBaseTest = objetos3d_prueba::DispositivoGrabado;

TEST_F(CamaraBaseTest, TheDefaultCameraLooksDownTowardsItsTarget)
{
    CCamaraBase c;
    EXPECT_TRUE(c.vistaSucia() && c.proyeccionSucia() && c.frustumSucio());
    EXPECT_EQ(c.getPosicion(), CVector3D(-20000, 520, -30000));
    EXPECT_EQ(*c.getObjetivo(), CVector3D(-20000, 0, -28000));
    // The position goes to the origin, the target straight ahead at its distance, sqrt(520² + 2000²).
    esperarVectorCamara(aVistaCamara(c, c.getPosicion()), {0, 0, 0}, 1e-2f, "position");
    esperarVectorCamara(aVistaCamara(c, *c.getObjetivo()), {0, 0, 2066.4946f}, 1e-2f, "target");
    // Right is +x: a point 100 to the world's +x is 100 to the right.
    esperarVectorCamara(aVistaCamara(c, c.getPosicion() + CVector3D(100, 0, 0)), {100, 0, 0}, 1e-2f, "right");
    EXPECT_FALSE(c.vistaSucia());
    // The camera matrix undoes the view.
    CVector3D atras;
    transformarPunto({0, 0, 2066.4946f}, atras, c.getMatrizCamara());
    esperarVectorCamara(atras, *c.getObjetivo(), 0.05f, "camera matrix");
}

TEST_F(CamaraBaseTest, DegenerateDirectionsStillGiveAView)
{
    CCamaraBase c;
    c.setPosicion({5, 5, 5});
    c.setObjetivo({5, 5, 5});
    // Forward (1, 0, 0): right = (0, 1, 0) x (1, 0, 0) = (0, 0, -1).
    esperarVectorCamara(aVistaCamara(c, {105, 5, 5}), {0, 0, 100}, 1e-3f, "forward");
    esperarVectorCamara(aVistaCamara(c, {5, 5, -95}), {100, 0, 0}, 1e-3f, "right");
    // Straight down.
    c.setPosicion({0, 1000, 0});
    c.setObjetivo({0, 0, 0});
    const CMatriz& v = c.getMatrizVista();
    for (const auto& fila : v.m)
        for (float x : fila)
            EXPECT_TRUE(std::isfinite(x));
    EXPECT_GT(std::fabs(v.determinante()), 0.5f);
    // The tilted axis (1, -1, 0.1) normalised: the origin lies ahead at 1000 / sqrt(2.01).
    EXPECT_NEAR(aVistaCamara(c, {0, 0, 0}).z, 1000.0f / std::sqrt(2.01f), 0.05f);
}

TEST_F(CamaraBaseTest, TheProjectionAt800x600)
{
    CCamaraBase c;
    const CMatriz& p = c.getMatrizProyeccion();
    EXPECT_NEAR(p.m[0][0], 2.4142136f, 1e-5);
    // As the Part gives it: 1 / tan(0.75 x fov / 2), not the vertical field of view's.
    EXPECT_NEAR(p.m[1][1], 3.2965583f, 1e-4);
    EXPECT_NEAR(p.m[2][2], 1.0002f, 1e-6);
    EXPECT_FLOAT_EQ(p.m[2][3], 1.0f);
    EXPECT_NEAR(p.m[3][2], -200.04001f, 1e-3);
    EXPECT_FLOAT_EQ(p.m[3][3], 0.0f);
    EXPECT_FLOAT_EQ(p.m[0][1], 0.0f);
    // A field of view of pi or more leaves it as it was, and the flag set.
    CCamaraBase d;
    d.setCampoVision(3.14159266f);
    EXPECT_EQ(d.getMatrizProyeccion(), CMatriz());
    EXPECT_TRUE(d.proyeccionSucia());
    c.setPlanoLejano(1000);
    EXPECT_NEAR(c.getMatrizProyeccion().m[2][2], 1000.0f / 800.0f, 1e-6);
    // A far plane at or before the near one (200) keeps the last good matrix: no division by zero, no depth
    // turned over.
    for (const float lejano : {0.0f, 200.0f, 150.0f}) {
        c.setPlanoLejano(lejano);
        EXPECT_NEAR(c.getMatrizProyeccion().m[2][2], 1000.0f / 800.0f, 1e-6) << lejano;
        EXPECT_NEAR(c.getMatrizProyeccion().m[3][2], -1000.0f / 800.0f * 200.0f, 1e-3) << lejano;
    }
}

TEST_F(CamaraBaseTest, PlanesFollowThePositionAndPlane0NeverChanges)
{
    CCamaraBase c;
    c.setPosicion({0, 0, 0});
    c.setObjetivo({0, 0, 10});
    const float b = 45 * 0.017453292f / 2;
    const float a = std::atan(std::tan(b) * 600 / 800);
    EXPECT_NEAR(c.getPlano(2, true).normal.x, std::cos(b), 1e-6);
    EXPECT_NEAR(c.getPlano(3, true).normal.x, -std::cos(b), 1e-6);
    EXPECT_NEAR(c.getPlano(4, true).normal.y, -std::cos(a), 1e-6);
    EXPECT_NEAR(c.getPlano(5, true).normal.z, std::sin(a), 1e-6);
    c.setPosicion({100, 200, 300});
    c.setObjetivo({100, 200, 1300});
    EXPECT_TRUE(c.frustumSucio());
    for (int i = 1; i < 6; ++i)
        EXPECT_NEAR(c.getPlano(i, false).distancia({100, 200, 300}), 0.0f, 1e-2) << i;
    EXPECT_NEAR(c.getPlano(1, false).distancia({100, 200, 400}), 100.0f, 1e-3);
    for (bool camara : {false, true}) {
        const CPlano& cero = c.getPlano(0, camara);
        EXPECT_EQ(cero.punto, CVector3D(0, 0, 0));
        EXPECT_EQ(cero.normal, CVector3D(1, 0, 0));
        EXPECT_FLOAT_EQ(cero.d, 0.0f);
    }
}

TEST_F(CamaraBaseTest, PickingRaysGoThroughThePixels)
{
    CCamaraBase c;
    c.setPosicion({10, 20, 30});
    c.setObjetivo({10, 20, 1030});
    CRayo r;
    // The centre pixel looks straight ahead.
    c.getRayo(r, 400, 300);
    esperarVectorCamara(r.origen, {10, 20, 30}, 1e-3f, "origin");
    esperarVectorCamara(r.direccion, {0, 0, 1}, 1e-6f, "centre");
    // The top-left corner at a depth of 400 / tan(22.5): x -400, y +300.
    c.getRayo(r, 0, 0);
    const float d = 400.0f / std::tan(45 * 0.017453292f / 2);
    const float n = std::sqrt(400.0f * 400 + 300 * 300 + d * d);
    esperarVectorCamara(r.direccion, {-400 / n, 300 / n, d / n}, 1e-5f, "corner");
    // Without a valid field of view the depth is W / 2.
    c.setCampoVision(4.0f);
    c.getRayo(r, 0, 0);
    const float m = std::sqrt(400.0f * 400 + 300 * 300 + 400 * 400);
    esperarVectorCamara(r.direccion, {-400 / m, 300 / m, 400 / m}, 1e-5f, "wide");
}

// A point along the pick ray of a pixel is seen at that pixel; behind the camera or off the screen it is not seen.
TEST_F(CamaraBaseTest, APointIsProjectedOntoThePixelWhoseRayMeetsIt)
{
    CCamaraBase c;
    c.setPosicion({10, 20, 30});
    c.setObjetivo({200, 70, 930});
    for (const auto& [px, py] : {std::pair{400, 300}, std::pair{0, 0}, std::pair{799, 599}, std::pair{123, 456}}) {
        CRayo r;
        c.getRayo(r, px, py);
        int x = -1, y = -1;
        ASSERT_TRUE(c.proyectar(r.origen + r.direccion * 5000.0f, x, y)) << px << "," << py;
        EXPECT_NEAR(x, px, 1) << px << "," << py;
        EXPECT_NEAR(y, py, 1) << px << "," << py;
    }
    int x = 0, y = 0;
    EXPECT_FALSE(c.proyectar({10 - 190, 20 - 50, 30 - 900}, x, y)); // behind
    EXPECT_FALSE(c.proyectar({10 + 5000, 20, 30}, x, y));           // far to the side
}

TEST_F(CamaraBaseTest, TheFacadeHandsViewAndProjectionToTheDevice)
{
    CCamaraBase c;
    c.setPosicion({0, 0, -10});
    c.setObjetivo({0, 0, 0});
    setCamara(&c);
    const std::vector<std::string> l = lineas("setTransformacion");
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[0], "setTransformacion Vista 1 0 0 0 0 1 0 0 0 0 1 0 0 0 10 1");
    EXPECT_EQ(l[1].rfind("setTransformacion Proyeccion 2.41421 0 0 0 0 3.29656 0 0 0 0 1.0002 1 0 0 -200.04 0", 0), 0u)
        << l[1];
    setCamara(nullptr);
    EXPECT_EQ(lineas("setTransformacion").size(), 2u);
}

} // namespace
