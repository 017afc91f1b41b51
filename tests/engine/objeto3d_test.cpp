// 3D objects and their tracks: the track's matrix at a time, the world matrix and when it is worked out again, the
// counted sharing of tracks, and the view test against a camera.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <utility>

#include "engine/camara_base.h"
#include "engine/objeto3d.h"
#include "engine/pista_animacion.h"

namespace {

// n keys at (10 i, 0, 0), rotations the identity but key 2, a quarter turn about y.
CPistaAnimacion* pistaObjeto3d(std::uint32_t n, bool bucle)
{
    auto* p = new CPistaAnimacion();
    p->crear(n);
    for (std::uint32_t i = 0; i < n; ++i)
        p->setClave(i, {10.0f * float(i), 0, 0},
            i == 2 ? CCuaternion(0, std::sqrt(0.5f), 0, std::sqrt(0.5f)) : CCuaternion());
    p->setBucle(bucle);
    return p;
}

TEST(PistaAnimacion, TheMatrixAtATimeFollowsTheKeys)
{
    struct Caso {
        const char* que;
        std::uint32_t claves;
        bool bucle;
        std::uint32_t ms;
        float x;        // expected translation x
        float cosenoY;  // expected m00: cosine of the turn about y
    };
    const float c45 = std::cos(3.14159265f / 4);
    const Caso casos[] = {
        // 1000 ms at 30 keys a second is key 30, key 0 of ten, at the very start of its interval.
        {"key 30 of a ten-key loop", 10, true, 1000, 0.0f, 1.0f},
        // 50 ms is f = 1.5: halfway from key 1 to key 2, half the quarter turn.
        {"halfway between keys 1 and 2", 10, true, 50, 15.0f, c45},
        // Four keys, 120 ms is f = 3.6: past the last key's start.
        {"the last key of a track that does not loop", 4, false, 120, 30.0f, 1.0f},
        {"the last key of a loop blends towards key 0", 4, true, 120, 12.0f, 1.0f},
        {"one key", 1, true, 777, 0.0f, 1.0f},
    };
    for (const Caso& c : casos) {
        CPistaAnimacion* p = pistaObjeto3d(c.claves, c.bucle);
        CMatriz m;
        p->getMatriz(m, c.ms);
        EXPECT_NEAR(m.m[3][0], c.x, 1e-3) << c.que;
        EXPECT_NEAR(m.m[0][0], c.cosenoY, 1e-4) << c.que;
        EXPECT_FLOAT_EQ(m.m[3][3], 1.0f) << c.que;
        delete p;
    }
}

TEST(Objeto3D, ANewObjectHasTheUnitBoxAndTheIdentity)
{
    CObjeto3D o;
    EXPECT_EQ(o.getCaja()->esquinas[0], CVector3D(-0.5f, -0.5f, -0.5f));
    EXPECT_EQ(o.getCaja()->esquinas[1], CVector3D(-0.5f, -0.5f, 0.5f));
    EXPECT_EQ(o.getCaja()->esquinas[6], CVector3D(0.5f, 0.5f, -0.5f));
    EXPECT_EQ(*o.getMatrizMundo(), CMatriz());
    EXPECT_EQ(o.getCuentaPista(), 1);
    EXPECT_EQ(o.getDuracion(), 0);
    EXPECT_TRUE(o.getComprobarVista());
}

TEST(Objeto3D, TheWorldMatrixPlacesThenAnimatesThenAppliesTheLocalMatrix)
{
    CObjeto3D o;
    o.setPosicion({1, 2, 3});
    auto* p = new CPistaAnimacion();
    p->crear(1);
    p->setClave(0, {0, 100, 0}, CCuaternion());
    o.setPista(p);
    o.setOrientacionLocal(0, 3.14159265f / 2, 0);
    o.setTraslacionLocal({10, 0, 0});
    // The origin: placed at (1, 2, 3), moved by the key to (1, 102, 3), turned a quarter about y by the local
    // matrix (x' = z, z' = -x) to (3, 102, -1), then moved by its translation.
    const CVector3D t = o.getMatrizMundo()->getTraslacion();
    EXPECT_NEAR(t.x, 13.0f, 1e-4);
    EXPECT_NEAR(t.y, 102.0f, 1e-4);
    EXPECT_NEAR(t.z, -1.0f, 1e-4);
}

TEST(Objeto3D, EverySetterMakesTheWorldMatrixBeWorkedOutAgain)
{
    CObjeto3D o;
    const float local[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const std::pair<const char*, std::function<void()>> setters[] = {
        {"setTiempo with the same value", [&] { o.setTiempo(o.getTiempo()); }},
        {"setPosicion", [&] { o.setPosicion({1, 0, 0}); }},
        {"setRotacion", [&] { o.setRotacion(0, 1, 0); }},
        {"rotar", [&] { o.rotar(0, 0, 0); }},
        {"setMatrizLocal", [&] { o.setMatrizLocal(local); }},
        {"setTraslacionLocal", [&] { o.setTraslacionLocal({0, 0, 0}); }},
        {"setOrientacionLocal", [&] { o.setOrientacionLocal(0, 0, 0); }},
        {"setOrientacionLocalVector", [&] { o.setOrientacionLocalVector({0, 0, 0}); }},
    };
    for (const auto& [que, setter] : setters) {
        o.getMatrizMundo();
        ASSERT_TRUE(o.mundoValido()) << que;
        setter();
        EXPECT_FALSE(o.mundoValido()) << que;
    }
    // The new time shows in the world matrix.
    o = CObjeto3D();
    o.setPista(pistaObjeto3d(10, true));
    EXPECT_FLOAT_EQ(o.getMatrizMundo()->m[3][0], 0.0f);
    o.setTiempo(100); // f = 3
    EXPECT_NEAR(o.getMatrizMundo()->m[3][0], 30.0f, 1e-3);
}

TEST(Objeto3D, TracksAreCountedOncePerHolderAndDeletedOnce)
{
    CObjeto3D a;
    a.setPista(pistaObjeto3d(3, true));
    const CPistaAnimacion* pista = a.getPista();
    {
        CObjeto3D b(a);
        EXPECT_EQ(b.getPista(), pista);
        EXPECT_EQ(a.getCuentaPista(), 2);
        CObjeto3D c;
        c.compartirAnimacion(b);
        EXPECT_EQ(a.getCuentaPista(), 3);
        c.compartirAnimacion(a); // the same counter: nothing
        EXPECT_EQ(a.getCuentaPista(), 3);
        c = *&c; // self-assignment on purpose
        EXPECT_EQ(a.getCuentaPista(), 3);
        // Releasing one holder leaves the others' track and gives it a fresh counter.
        c.liberarAnimacion();
        EXPECT_EQ(c.getPista(), nullptr);
        EXPECT_EQ(c.getCuentaPista(), 1);
        EXPECT_EQ(a.getCuentaPista(), 2);
        EXPECT_EQ(b.getNumClaves(), 3u);
    }
    EXPECT_EQ(a.getCuentaPista(), 1);
    EXPECT_EQ(a.getPista(), pista);
    // Copies keep the name, time and view flag; the track is shared.
    a.setNombre("Bielas");
    a.setTiempo(40);
    a.setComprobarVista(false);
    CObjeto3D d;
    d = a;
    EXPECT_TRUE(d.tieneNombre("BIELAS"));
    EXPECT_EQ(d.getTiempo(), 40u);
    EXPECT_FALSE(d.getComprobarVista());
    EXPECT_EQ(a.getCuentaPista(), 2);
    // The duration: 3 keys at 30 a second.
    EXPECT_EQ(d.getDuracion(), 100);
}

// A camera at the origin looking down +z: plane 2, the left side, has the normal (cos 22.5, 0, sin 22.5).
class VistaObjeto3dTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        camara.setPosicion({0, 0, 0});
        camara.setObjetivo({0, 0, 1000});
    }
    CCamaraBase camara;
};

TEST_F(VistaObjeto3dTest, ASphereBehindPlane2IsOutsideWithoutTestingTheBox)
{
    CObjeto3D o;
    o.setPosicion({-5000, 0, 100});
    const float esfera[4] = {0, 0, 0, 10};
    o.setEsfera(esfera);
    // A box so large that it would straddle every plane.
    float caja[24];
    for (int i = 0; i < 8; ++i) {
        caja[3 * i] = (i & 4) ? 1e6f : -1e6f;
        caja[3 * i + 1] = (i & 2) ? 1e6f : -1e6f;
        caja[3 * i + 2] = (i & 1) ? 1e6f : -1e6f;
    }
    o.setCaja(caja);
    EXPECT_EQ(o.clasificarEnVista(&camara), 32);
    o.setComprobarVista(false);
    EXPECT_EQ(o.clasificarEnVista(&camara), 0);
}

TEST_F(VistaObjeto3dTest, TheAnswerIsTheBitsBothTheSphereAndTheBoxStraddle)
{
    struct Caso {
        const char* que;
        CVector3D posicion;
        float radio, lado;
        int resultado;
    };
    const Caso casos[] = {
        {"well inside", {0, 0, 5000}, 10, 1, 0},
        // On plane 2: -2071 cos 22.5 + 5000 sin 22.5 is about 0.
        {"across the left plane", {-2071, 0, 5000}, 100, 200, 2},
        // 250 inside the left plane: the sphere of 300 straddles, the small box does not.
        {"only the sphere across", {-1800, 0, 5000}, 300, 1, 0},
        {"behind the camera", {0, 0, -5000}, 10, 1, 32},
    };
    for (const Caso& c : casos) {
        CObjeto3D o;
        o.setPosicion(c.posicion);
        const float esfera[4] = {0, 0, 0, c.radio};
        o.setEsfera(esfera);
        float caja[24];
        for (int i = 0; i < 8; ++i)
            for (int e = 0; e < 3; ++e)
                caja[3 * i + e] = (i & (4 >> e)) ? c.lado / 2 : -c.lado / 2;
        o.setCaja(caja);
        EXPECT_EQ(o.clasificarEnVista(&camara), c.resultado) << c.que;
    }
}

} // namespace
