// The race cameras: their keys, a tracking camera's motion (snaps, heading, offset glide, speed bands and limits,
// mouse), the road arithmetic over a straight course, the line of sight and the segment masks.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "camaras_prueba.h"
#include "race_scene/cameras/linea_visible.h"

namespace {

using namespace camaras_prueba;

// One camera element of a cameras script.
CNodoScript elemento(const std::string& claves)
{
    const CNodoScript raiz = script(".Cameras [ [ " + claves + " ] ]");
    return raiz.getValor("Cameras").getElemento(0);
}

// Level offsets, a speed dead band of 0.2 km/h, acceleration 1 km/h per ms (36 / 36) and no turn rate or inertia
// (a key added after these is not read: the first of a name counts).
const std::string kClaves = ".ID 2 .OffsetPos [ 0 0 0 ] .OffsetTarget [ 0 0 0 ] .MinLimitMov [ -100 -50 -100 ] "
                            ".MaxLimitMov [ 100 50 100 ] .MinStrafe [ -60 -30 0 ] .MaxStrafe [ 60 30 0 ] "
                            ".Aceleracion 36 .MaxVel 150 .ToleranceVel 0.2 .Fov 45 .FarClipping 100000 "
                            ".bRotX 1 .bRotY 1";

struct Montaje {
    std::unique_ptr<CCamaraSeguimiento> camara;
    SujetoFalso* sujeto = nullptr;
};

Montaje montar(const std::string& claves = kClaves, int tipo = kControladorMeta)
{
    Montaje m;
    m.camara = std::make_unique<CCamaraSeguimiento>();
    m.camara->cargar(elemento(claves));
    auto s = std::make_unique<SujetoFalso>(tipo);
    m.sujeto = s.get();
    m.camara->setControlador(std::move(s));
    return m;
}

bool finito(const CVector3D& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

void esperarCerca(const CVector3D& a, const CVector3D& b, float tolerancia = 0.01f)
{
    EXPECT_NEAR(a.x, b.x, tolerancia);
    EXPECT_NEAR(a.y, b.y, tolerancia);
    EXPECT_NEAR(a.z, b.z, tolerancia);
}

TEST(CamarasCarrera, KeysAreReadWithTheirConversionsAndDefaults)
{
    Montaje m = montar(".ID 2 .Fov 45 .Aceleracion 36 .VelAngular [ 0 90 0 ] .MinJoinAngle [ 180 0 0 ] "
                       ".OffsetPos [ 1 2 ] .OffsetTarget [ 1 2 3 4 ] .MinStrafe 5 .LeftSlope 2 .RightSlope 3 "
                       ".Roll 90 .FarClipping 5000 .AllSegsValid 1");
    const CCamaraSeguimiento& c = *m.camara;
    EXPECT_NEAR(c.getCampoVision(), 0.785398f, 1e-6f);
    EXPECT_FLOAT_EQ(c.getAceleracion(), 1.0f);
    EXPECT_NEAR(c.getVelAngular().y, 1.5707963f, 1e-6f);
    EXPECT_NEAR(c.getMinAnguloUnion().x, 3.1415926f, 1e-6f);
    EXPECT_NEAR(c.getGiro(), 1.5707963f, 1e-6f);
    EXPECT_FLOAT_EQ(c.getPlanoLejano(), 5000.0f);
    // A vector of two or four entries, or a plain number, reads zero.
    EXPECT_EQ(c.getOffsetPosRef(), VECTOR_CERO);
    EXPECT_EQ(c.getOffsetObjetivo(), VECTOR_CERO);
    EXPECT_EQ(c.getPendienteIzq(), 2);
    EXPECT_EQ(c.getPendienteDer(), 3);
    EXPECT_TRUE(c.getSiempreValida());
    // A missing real reads 0: without MaxVel the camera cannot gain speed.
    EXPECT_FLOAT_EQ(c.getVelMax(), 0.0f);
    EXPECT_FLOAT_EQ(c.getToleranciaVel(), 0.0f);
    // Link (missing: 0) makes the first subject, a checkpoint.
    Montaje sinSujeto;
    sinSujeto.camara = std::make_unique<CCamaraSeguimiento>();
    sinSujeto.camara->cargar(elemento(".ID 2 .Link 2"));
    ASSERT_NE(sinSujeto.camara->getControlador(), nullptr);
    EXPECT_EQ(sinSujeto.camara->getControlador()->getTipo(), kControladorMeta);
    EXPECT_EQ(sinSujeto.camara->getControlador()->getValor(), 2);

    // A camera never loaded keeps the construction values.
    const CCamaraSeguimiento nueva;
    EXPECT_EQ(nueva.getTipo(), kCamaraSeguimiento);
    EXPECT_FLOAT_EQ(nueva.getVelMax(), 150.0f);
    EXPECT_FLOAT_EQ(nueva.getAceleracion(), 7.0f);
    EXPECT_EQ(nueva.getPendienteIzq(), 4);
    EXPECT_EQ(nueva.getPendienteDer(), 4);
    EXPECT_FLOAT_EQ(nueva.getCarrilLateral(), 6.0f);
    EXPECT_EQ(nueva.getSegmento(), -1);
    EXPECT_EQ(nueva.getControlador(), nullptr);
}

TEST(CamarasCarrera, AFixedCameraStaysWhereItsEntryOrTheLastCameraPutIt)
{
    CCamaraFija fija;
    ASSERT_TRUE(fija.cargar(elemento(".ID 1 .OffsetPos [ 0 500 0 ] .OffsetTarget [ 0 0 1000 ]")));
    for (int i = 0; i < 5; ++i) {
        fija.update(40, 1);
        fija.moverConRaton(false, true, 30.0f, 30.0f);
        fija.reiniciar(true);
    }
    EXPECT_EQ(fija.getPosicion(), CVector3D(0, 500, 0));
    EXPECT_EQ(*fija.getObjetivo(), CVector3D(0, 0, 1000));
    fija.desplazarOffset(CVector3D(1, 2, 3));
    EXPECT_EQ(fija.getOffset(), CVector3D(1, 2, 3));

    Montaje m = montar();
    m.camara->setPosicion(CVector3D(7, 8, 9));
    m.camara->setObjetivo(CVector3D(10, 11, 12));
    fija.copiarEstado(*m.camara);
    fija.update(40, 16);
    EXPECT_EQ(fija.getPosicion(), CVector3D(7, 8, 9));
    EXPECT_EQ(*fija.getObjetivo(), CVector3D(10, 11, 12));
}

TEST(CamarasCarrera, OnlyAFullMaskOrAMissingOneMakesASegmentValid)
{
    Montaje m = montar();
    m.camara->setMascaras({0xFFFF, 0x1FFE, 0x1FFF, 0x0000});
    const struct {
        int segmento;
        bool valida;
    } casos[] = {{0, true}, {1, false}, {2, false}, {3, false}, {-1, true}, {4, true}};
    for (const auto& c : casos)
        EXPECT_EQ(m.camara->esValidaEnSegmento(c.segmento), c.valida) << c.segmento;
    Montaje todas = montar(kClaves + " .AllSegsValid 1");
    todas.camara->setMascaras({0x1FFE, 0});
    EXPECT_TRUE(todas.camara->esValidaEnSegmento(0));
    EXPECT_TRUE(todas.camara->esValidaEnSegmento(1));
}

// 16 steps at once, or 640 ms or more, put the camera on its wanted place with the subject's speed.
TEST(CamaraSeguimiento, SnapsAtSixteenStepsOr640Ms)
{
    const struct {
        int dt, pasos;
        bool salto;
    } casos[] = {{10, 16, true}, {40, 16, true}, {640, 1, true}, {40, 15, false}, {639, 1, false}, {10, 1, false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(std::to_string(c.dt) + " ms x " + std::to_string(c.pasos));
        Montaje m = montar(".ID 2 .OffsetPos [ 0 300 -800 ] .OffsetTarget [ 0 100 0 ] .Aceleracion 36 .MaxVel 150");
        m.sujeto->ancla = CVector3D(100, 0, 5000);
        m.sujeto->angulos = CVector3D(0, 0.5f, 0);
        m.sujeto->velocidad = 40.0f;
        m.camara->setObjetivo(CVector3D(0, 0, 0));
        m.camara->setVelocidad(10.0f);
        m.camara->update(c.dt, c.pasos);
        if (c.salto) {
            // Heading 0.5: the offset (0, 300, -800) turns to (-800 sin 0.5, 300, -800 cos 0.5).
            esperarCerca(*m.camara->getObjetivo(), CVector3D(100, 100, 5000));
            esperarCerca(m.camara->getPosicion(), CVector3D(100 - 383.541f, 400, 5000 - 702.066f));
            EXPECT_FLOAT_EQ(m.camara->getVelocidad(), 40.0f);
            EXPECT_FLOAT_EQ(m.camara->getOrientacion().y, 0.5f);
        } else {
            EXPECT_GT(std::fabs(m.camara->getObjetivo()->z - 5000.0f), 1000.0f);
            EXPECT_LT(m.camara->getOrientacion().y, 0.5f);
        }
    }
}

// From +3.0 to -3.0 the short way is +0.283; the share closed per step is t x rate / |d| kept within 0.1 .. 0.9.
TEST(CamaraSeguimiento, TurnsTheShortWayAtABoundedRate)
{
    const struct {
        float gradosPorMs;
        float rumbo;
    } casos[] = {{0.0f, 3.0283185f}, {0.811271f, 3.1415927f}, {1000.0f, 3.2548743f}};
    for (const auto& c : casos) {
        Montaje m = montar(kClaves + " .VelAngular [ 0 " + std::to_string(c.gradosPorMs) + " 0 ]");
        m.camara->setOrientacion(CVector3D(0, 3.0f, 0));
        m.sujeto->angulos = CVector3D(0, -3.0f, 0);
        m.camara->update(10, 1);
        EXPECT_NEAR(m.camara->getOrientacion().y, c.rumbo, 1e-4f) << c.gradosPorMs;
    }
    Montaje quieto = montar();
    quieto.camara->setOrientacion(CVector3D(0, 3.0f, 0));
    quieto.sujeto->angulos = CVector3D(0, 3.0f, 0);
    quieto.camara->update(10, 1);
    EXPECT_FLOAT_EQ(quieto.camara->getOrientacion().y, 3.0f);
}

// Each offset closes t x inercia / |w - c| of its way, at least 10%, at most all; one at its aim stays.
TEST(CamaraSeguimiento, OffsetsGlideTowardTheirAim)
{
    const struct {
        float inercia;
        float z;
    } casos[] = {{0.0f, -790.0f}, {5.0f, -750.0f}, {100.0f, -700.0f}};
    for (const auto& c : casos) {
        Montaje m = montar(kClaves + " .Inercia " + std::to_string(c.inercia));
        m.camara->setOffsetsActuales(CVector3D(0, 300, -800), CVector3D(0, 100, 0));
        m.camara->setOffsetsDeseados(CVector3D(0, 300, -700), CVector3D(0, 100, 0));
        m.camara->update(10, 1);
        EXPECT_NEAR(m.camara->getOffsetPosActual().z, c.z, 1e-3f) << c.inercia;
        EXPECT_EQ(m.camara->getOffsetObjetivoActual(), CVector3D(0, 100, 0));
        EXPECT_TRUE(finito(m.camara->getPosicion()));
    }
}

// Inside 400 units the speed follows the subject's once the difference reaches the band's tolerance
// (0.2 x 7.5, 7.5, 5.9, 4.7, 3.7, 3.0); the move then keeps it.
TEST(CamaraSeguimiento, SpeedFollowsTheSubjectOutsideEachBandsDeadZone)
{
    const struct {
        float dist, factor;
    } bandas[] = {{20, 7.5f}, {45, 7.5f}, {90, 5.9f}, {150, 4.7f}, {250, 3.7f}, {350, 3.0f}};
    for (const auto& b : bandas)
        for (float parte : {1.05f, 0.95f, -1.05f, -0.95f}) {
            SCOPED_TRACE(std::to_string(b.dist) + " x " + std::to_string(parte));
            Montaje m = montar();
            const float base = 0.4f * b.dist, e = parte * 0.2f * b.factor;
            m.camara->setVelocidad(base);
            m.sujeto->velocidad = base + e;
            m.sujeto->ancla = CVector3D(0, 0, b.dist);
            m.camara->setObjetivo(CVector3D(0, 0, 0));
            m.camara->update(40, 1);
            EXPECT_NEAR(m.camara->getVelocidad(), std::fabs(parte) > 1.0f ? base + e : base, 1e-3f);
        }
}

// Beyond 400 units the camera gains ritmo x aceleracion (25 x 1 at 40 ms) whatever the speeds; the cap, the floor
// and both ends of the move's share; a step of 0 ms closes 5% and writes back a speed of 0.
TEST(CamaraSeguimiento, SpeedAndMoveLimits)
{
    const struct {
        const char* caso;
        int dt;
        float velocidad, sujeto, dist, esperada, avance;
    } casos[] = {
        {"500 ahead at equal speeds", 40, 50, 50, 500, 75, 83.3333f},
        {"capped at MaxVel", 40, 140, 200, 500, 150, 166.667f},
        {"floored at 0, share 0.05", 40, 5, 0, 30, 1.35f, 1.5f},
        {"share at most 1", 40, 100, 100, 20, 18, 20},
        {"0 ms", 0, 50, 80, 100, 0, 5},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        Montaje m = montar();
        m.camara->setVelocidad(c.velocidad);
        m.sujeto->velocidad = c.sujeto;
        m.sujeto->ancla = CVector3D(0, 0, c.dist);
        m.camara->setObjetivo(CVector3D(0, 0, 0));
        m.camara->update(c.dt, 1);
        EXPECT_NEAR(m.camara->getVelocidad(), c.esperada, 1e-3f);
        EXPECT_NEAR(m.camara->getObjetivo()->z, c.avance, 1e-3f);
    }
    // Already there: the target stays.
    Montaje m = montar();
    m.camara->setObjetivo(VECTOR_CERO);
    m.camara->setVelocidad(30);
    m.camara->update(40, 1);
    EXPECT_EQ(*m.camara->getObjetivo(), VECTOR_CERO);
    EXPECT_TRUE(finito(m.camara->getPosicion()));
    EXPECT_TRUE(std::isfinite(m.camara->getVelocidad()));
}

// The left button belongs to rider picking; with no button the larger of -2.7 dx and -2.7 dy (each within 40, ry on
// a tie, each only when allowed) moves the position offset in camera space, within MinLimitMov .. MaxLimitMov.
TEST(CamaraSeguimiento, MouseOrbitsWithinItsLimits)
{
    const struct {
        int rotX, rotY;
        float dx, dy;
        int veces;
        float x, y;
    } casos[] = {
        {1, 1, 10, 0, 1, -27, 0},
        {1, 1, 100, 0, 1, -40, 0},
        {1, 1, -5, 0, 1, 13.5f, 0},
        {1, 1, 10, 20, 1, 0, -40},
        {1, 1, 10, -10, 1, 0, 27},
        {0, 1, 100, 5, 1, 0, -13.5f},
        {1, 0, 10, 20, 1, -27, 0},
        {0, 0, 10, 20, 1, 0, 0},
        {1, 1, 100, 0, 10, -100, 0},
        {1, 1, 0, -100, 10, 0, 50},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::to_string(c.dx) + ", " + std::to_string(c.dy) + " x " + std::to_string(c.veces));
        Montaje m = montar(".ID 2 .OffsetPos [ 0 0 -800 ] .MinLimitMov [ -100 -50 -100 ] .MaxLimitMov [ 100 50 100 ] "
                           ".bRotX " + std::to_string(c.rotX) + " .bRotY " + std::to_string(c.rotY));
        m.sujeto->ancla = CVector3D(0, 0, 1000);
        m.camara->update(10, 16);
        for (int i = 0; i < c.veces; ++i)
            m.camara->moverConRaton(false, false, c.dx, c.dy);
        m.camara->moverConRaton(true, false, 100, 100);
        esperarCerca(m.camara->getOffsetPos(), CVector3D(c.x, c.y, -800), 1e-3f);
    }
}

// The right button moves the target offset (2 dx, 2 dy) within the strafe limits, or a group subject's place:
// carrilLateral within 2 .. 10 and avanceEnGrupo never below 0.
TEST(CamaraSeguimiento, RightButtonMovesTheTargetOrTheGroupPlaceWithinLimits)
{
    Montaje m = montar(".ID 2 .OffsetPos [ 0 0 -800 ] .MinStrafe [ -60 -30 0 ] .MaxStrafe [ 60 30 0 ]");
    m.sujeto->ancla = CVector3D(0, 0, 1000);
    m.camara->update(10, 16);
    m.camara->moverConRaton(false, true, 10, 0);
    esperarCerca(m.camara->getOffsetObjetivo(), CVector3D(20, 0, 0), 1e-3f);
    m.camara->moverConRaton(false, true, 100, -100);
    esperarCerca(m.camara->getOffsetObjetivo(), CVector3D(60, -30, 0), 1e-3f);
    m.camara->moverConRaton(false, true, -10, 0);
    esperarCerca(m.camara->getOffsetObjetivo(), CVector3D(40, -30, 0), 1e-3f);

    Montaje g = montar(".ID 2 .OffsetPos [ 0 300 -800 ]", kControladorGrupo);
    g.sujeto->ancla = CVector3D(0, 0, 1000);
    g.camara->update(10, 16);
    float minimo = 6, maximo = 6;
    for (float dx : {1000.0f, -1000.0f, 7.0f, -3.0f, 1000.0f, -1000.0f}) {
        g.camara->moverConRaton(false, true, dx, 0);
        const float c = g.camara->getCarrilLateral();
        EXPECT_GE(c, 2.0f);
        EXPECT_LE(c, 10.0f);
        minimo = std::min(minimo, c);
        maximo = std::max(maximo, c);
    }
    EXPECT_FLOAT_EQ(minimo, 2.0f);
    EXPECT_FLOAT_EQ(maximo, 10.0f);
    g.camara->moverConRaton(false, true, 0, 1000);
    EXPECT_GT(g.camara->getAvanceEnGrupo(), 0.0f);
    g.camara->moverConRaton(false, true, 0, -100000);
    EXPECT_FLOAT_EQ(g.camara->getAvanceEnGrupo(), 0.0f);
}

// A subject riding at 40 km/h: after 2 s in 40-ms frames the target stays within 3000 units of where it should be.
TEST(CamaraSeguimiento, TheTargetKeepsUpWithAMovingSubject)
{
    Montaje m = montar(".ID 2 .OffsetPos [ 0 300 -800 ] .OffsetTarget [ 0 100 0 ] .Aceleracion 7 .MaxVel 150 "
                       ".ToleranceVel 2 .Inercia 1 .VelAngular [ 0 0.1 0 ]");
    m.sujeto->velocidad = 40.0f;
    m.camara->setObjetivo(CVector3D(0, 100, 0));
    for (int t = 40; t <= 4000; t += 40) {
        m.sujeto->ancla = CVector3D(0, 0, 40.0f / 36.0f * float(t));
        m.camara->update(40, 1);
        const CVector3D d = *m.camara->getObjetivo() - (m.sujeto->ancla + CVector3D(0, 100, 0));
        if (t >= 2000) {
            EXPECT_LT(d.modulo(), 3000.0f) << t;
        }
    }
}

TEST(CamaraSeguimiento, NoNumberGoesBadOverALongRunWithJumps)
{
    Montaje m = montar(".ID 2 .OffsetPos [ 0 300 -800 ] .OffsetTarget [ 0 100 0 ] .Aceleracion 7 .MaxVel 150 "
                       ".ToleranceVel 2 .Inercia 1 .VelAngular [ 0 0.1 0 ] .bRotX 1 .bRotY 1 "
                       ".MinLimitMov [ -100 -50 -100 ] .MaxLimitMov [ 100 50 100 ]");
    std::mt19937 azar(7);
    std::uniform_real_distribution<float> lugar(-200000, 200000), angulo(-10, 10), rapidez(0, 1000);
    const int dts[] = {0, 1, 16, 40, 700};
    const int pasos[] = {1, 1, 3, 16};
    for (int i = 0; i < 20000; ++i) {
        if (i % 97 == 0)
            m.sujeto->ancla = CVector3D(lugar(azar), lugar(azar) / 100, lugar(azar));
        m.sujeto->angulos = CVector3D(0, i % 13 == 0 ? angulo(azar) : m.sujeto->angulos.y, 0);
        m.sujeto->velocidad = i % 31 == 0 ? rapidez(azar) : m.sujeto->velocidad;
        m.camara->update(dts[azar() % 5], pasos[azar() % 4]);
        if (i % 50 == 0)
            m.camara->moverConRaton(false, i % 100 == 0, angulo(azar), angulo(azar));
        ASSERT_TRUE(finito(m.camara->getPosicion())) << i;
        ASSERT_TRUE(finito(*m.camara->getObjetivo())) << i;
        ASSERT_TRUE(std::isfinite(m.camara->getVelocidad())) << i;
    }
}

class CarreteraCamaras : public ::testing::Test {
protected:
    CursoCamaras curso;
    const CRecorrido3D& r = curso.recorrido;
};

TEST_F(CarreteraCamaras, PointsAreBlendedFromTheFourGridPointsAround)
{
    const struct {
        PosicionCarretera p;
        CVector3D esperado;
    } casos[] = {
        {lugar(0, 10, 6, 0.5f, 0.5f), CVector3D(325, 0, 525)},
        {lugar(0, 10, 12, 0.0f, 0.7f), CVector3D(600, 0, 500)}, // row 12 blends with itself
        {lugar(0, 999, 6, 0.5f, 0.0f), CVector3D(300, 0, 49975)}, // into the next segment's point 0
        {lugar(1, 999, 6, 0.5f, 0.0f), CVector3D(300, 0, 99950)}, // the course's last point is its own next
        {lugar(5, 0, 6), VECTOR_CERO},
    };
    for (const auto& c : casos)
        esperarCerca(puntoMundo(r, c.p), c.esperado);
}

TEST(CarreteraCamarasRumbo, HeadingsAreBlendedTheShortWay)
{
    CursoCamaras curso({}, [](int k) { return k % 2 == 0 ? 3.1f : -3.1f; });
    // Between 3.1 and -3.1 the short way is 0.0832 across pi.
    EXPECT_NEAR(angulosMundo(curso.recorrido, lugar(0, 10, 6, 0.5f)).y, 3.1416f, 1e-3f);
    EXPECT_NEAR(angulosMundo(curso.recorrido, lugar(0, 10, 6, 0.25f)).y, 3.1208f, 1e-3f);
}

TEST_F(CarreteraCamaras, PointsAdvanceAcrossSegmentsAndStopAtTheEnd)
{
    const struct {
        PosicionCarretera desde;
        int n;
        PosicionCarretera hasta;
    } casos[] = {
        {lugar(0, 10, 6), 5, lugar(0, 15, 6)},
        {lugar(0, 990, 6), 20, lugar(1, 10, 6)},
        {lugar(0, 999, 6), 1, lugar(1, 0, 6)},
        {lugar(1, 990, 3, 0.2f, 0.4f), 9, lugar(1, 999, 3, 0.2f, 0.4f)},
        {lugar(1, 990, 6), 10, lugar(1, 999, 6, 0.99f)},
        {lugar(0, 0, 6), 5000, lugar(1, 999, 6, 0.99f)},
        {lugar(0, 7, 6), 0, lugar(0, 7, 6)},
    };
    for (const auto& c : casos) {
        const PosicionCarretera p = avanzarPuntos(r, c.desde, c.n);
        EXPECT_EQ(p.segmento, c.hasta.segmento) << c.n;
        EXPECT_EQ(p.punto, c.hasta.punto) << c.n;
        EXPECT_EQ(p.carril, c.hasta.carril) << c.n;
        EXPECT_FLOAT_EQ(p.fraccionPunto, c.hasta.fraccionPunto) << c.n;
        EXPECT_FLOAT_EQ(p.fraccionCarril, c.hasta.fraccionCarril) << c.n;
    }
    EXPECT_EQ(distanciaEnPuntos(r, lugar(1, 10), lugar(0, 990)), 20);
    EXPECT_EQ(distanciaEnPuntos(r, lugar(0, 990), lugar(1, 10)), -20);
    EXPECT_EQ(distanciaEnPuntos(r, lugar(0, 5), lugar(0, 15)), -10);
}

// A wall 40 wide from x 200, as long as the road: a line across it is blocked, one beside it is not, and the same
// wall named as a lamp is looked through. The bank on the left (slope 3) hides the road from a camera that
// allows 2.
TEST(LineaVisible, SolidObjectsAndSteepBanksHideTheRoad)
{
    {
        CursoCamaras curso({{3, CVector3D(200, 0, 0)}});
        EXPECT_FALSE(lineaVisible(CVector3D(100, 100, 0), CVector3D(400, 100, 0), 0, 4, 4));
        EXPECT_FALSE(lineaVisible(CVector3D(100, 100, 30000), CVector3D(400, 100, 60000), 1, 4, 4));
        EXPECT_TRUE(lineaVisible(CVector3D(100, 100, 0), CVector3D(100, 100, 5000), 0, 4, 4));
        EXPECT_TRUE(lineaVisible(CVector3D(100, 600, 0), CVector3D(400, 600, 0), 0, 4, 4)); // over it
        EXPECT_FALSE(lineaVisible(CVector3D(100, 600, 0), CVector3D(400, 600, 0), -1, 4, 4));
        EXPECT_FALSE(lineaVisible(CVector3D(100, 600, 0), CVector3D(400, 600, 0), 0, 2, 4));
        EXPECT_TRUE(lineaVisible(CVector3D(100, 600, 0), CVector3D(400, 600, 0), 0, 3, 0));
    }
    CursoCamaras farola({{2, CVector3D(200, 0, 0)}});
    EXPECT_TRUE(lineaVisible(CVector3D(100, 100, 0), CVector3D(400, 100, 0), 0, 4, 4));
}

// A camera 400 behind its target at the target's height: a wall at x 0..40 hides row 0 over every segment (0x1FFE);
// the wall moved off the road hides nothing; a camera that allows no bank sees no row at all.
TEST(LineaVisible, SegmentMasksSayWhichRowsACameraSees)
{
    const std::string claves = ".ID 2 .OffsetPos [ 0 0 -400 ] .OffsetTarget [ 0 100 0 ] .Link 0 .RightSlope 4";
    const struct {
        const char* caso;
        CVector3D muro;
        std::string extra;
        std::uint16_t mascara;
    } casos[] = {
        {"wall over row 0", CVector3D(0, 0, 0), " .LeftSlope 4", 0x1FFE},
        {"wall off the road", CVector3D(-200, 0, 0), " .LeftSlope 3", 0xFFFF},
        {"bank too steep", CVector3D(-200, 0, 0), " .LeftSlope 2", 0x0000},
        {"always valid", CVector3D(0, 0, 0), " .AllSegsValid 1", 0xFFFF},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        CursoCamaras curso({{3, c.muro}});
        CCamaraSeguimiento camara;
        camara.cargar(elemento(claves + c.extra));
        ASSERT_TRUE(camara.calcularSegmentosValidos(4));
        EXPECT_EQ(camara.getMascaras(), (std::vector<std::uint16_t>{c.mascara, c.mascara}));
    }
    CCamaraSeguimiento sinSujeto;
    EXPECT_FALSE(sinSujeto.calcularSegmentosValidos(4));
}

} // namespace
