// The rider's shadow and selection marker on the recording device: the shadow's keys, frames and blended draw, the
// files it refuses, and the marker's spin, bob and draw.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "asignaciones_prueba.h"
#include "carpeta_temporal.h"
#include "core/propiedades.h"
#include "core/sistema_ficheros.h"
#include "fichero_memoria.h"
#include "race_scene/riders/marcador_seleccion.h"
#include "race_scene/riders/sombras_ciclista.h"
#include "tests/engine/imagenes_prueba.h"
#include "tests/engine/objetos3d_prueba.h"

namespace {

// The nine shadow keys with these values; a key named in `sin` is left out.
std::string definiciones(const std::string& numSombras, const std::string& fps, const std::string& sin = "")
{
    // The keys are written in this order. Ancho 60 and Alto 200 become the half extents 30 and 100
    // checked below, Altura 2 is the quad's height, and PosX, PosY and PosZ give the offset from
    // the bicycle.
    const std::vector<std::pair<std::string, std::string>> claves = {{"TexturaSombra", "sombra"},
        {"NumSombras", numSombras}, {"FPS", fps}, {"Ancho", "60"}, {"Alto", "200"}, {"Altura", "2"}, {"PosX", "0"},
        {"PosY", "1"}, {"PosZ", "-10"}};
    // Each kept key becomes a line "  key = value" inside the def block. For example,
    // definiciones("3", "10", "FPS") writes eight lines with no FPS line.
    std::string s = "[Definiciones:def]\n{\n";
    for (const auto& [k, v] : claves)
        if (k != sin)
            s += "  " + k + " = " + v + "\n";
    return s + "}\n";
}

// Each test gets three 2x2 images on disk, sombra00 to sombra02, reachable through the gfx/ root
// and the texture manager's shadow path.
class SombrasTest : public objetos3d_prueba::DispositivoGrabado {
protected:
    void SetUp() override
    {
        DispositivoGrabado::SetUp();
        // All four texels of each image use the same colour word.
        const std::uint32_t gris[4] = {0x80404040, 0x80404040, 0x80404040, 0x80404040};
        // Only frames 00 to 02 exist, so any count above three finds no file for its fourth frame.
        for (int i = 0; i < 3; ++i)
            tmp.escribir("gfx/sombras/sombra0" + std::to_string(i) + ".tga",
                imagenes_prueba::tga(2, 2, 32, 0x28, imagenes_prueba::palabras(gris, 4, 4)));
        // The file system is activated and its root added before the texture manager is given the
        // path. TearDown closes every root, so the next test starts without them.
        CSistemaFicheros::activar();
        CSistemaFicheros::agregarRaiz((tmp / "gfx/").c_str(), "gfx/");
        getGestorTexturas()->agregarRuta("gfx/sombras/");
    }
    void TearDown() override
    {
        CSistemaFicheros::cerrarTodo();
        DispositivoGrabado::TearDown();
    }
    // The memory file and the properties reader both end when this returns, so everything the
    // shadow needs must be read inside its own cargar.
    bool cargar(CSombras& s, const std::string& texto)
    {
        CFicheroMemoria f(texto);
        CFicheroPropiedades p(&f);
        return s.cargar(p);
    }
    CarpetaTemporal tmp;
};

TEST_F(SombrasTest, LoadsTheQuadTexturesAndBounds)
{
    CSombras s;
    ASSERT_TRUE(cargar(s, definiciones("3", "10")));
    EXPECT_EQ(s.getNumTexturas(), 3);
    ASSERT_EQ(s.getTexturas().size(), 3u);
    EXPECT_EQ(s.getFps(), 10.0f);
    // One texture is created per frame.
    EXPECT_EQ(lineas("crearTextura").size(), 3u);
    // W 60, H 200, Y 2: the five strip corners with their uv, all facing up.
    const float esperado[5][5] = {
        {-30, -100, 1, 0}, {-30, 100, 0, 0}, {30, 100, 0, 1}, {30, -100, 1, 1}, {-30, -100, 1, 0}};
    // Five vertices draw a strip that closes by repeating its first corner.
    ASSERT_EQ(s.getVertices().size(), 5u);
    for (int i = 0; i < 5; ++i) {
        const VERTICE_NORMAL& v = s.getVertices()[std::size_t(i)];
        EXPECT_EQ(v.x, esperado[i][0]) << i;
        EXPECT_EQ(v.y, 2.0f) << i;
        EXPECT_EQ(v.z, esperado[i][1]) << i;
        EXPECT_EQ(v.nx, 0.0f);
        EXPECT_EQ(v.ny, 1.0f);
        EXPECT_EQ(v.nz, 0.0f);
        EXPECT_EQ(v.u, esperado[i][2]) << i;
        EXPECT_EQ(v.v, esperado[i][3]) << i;
    }
    // The offset from the bicycle; a sphere round the quad at its height, and the cube round that sphere.
    EXPECT_EQ(s.getPosicion().y, 1.0f);
    EXPECT_EQ(s.getPosicion().z, -10.0f);
    // With half extents 30 and 100, the radius is sqrt(900 + 10000) = sqrt(10900), about 104.4.
    const float radio = std::sqrt(30.0f * 30.0f + 100.0f * 100.0f);
    EXPECT_FLOAT_EQ(s.getEsfera()->radio, radio);
    EXPECT_EQ(s.getEsfera()->centro.y, 2.0f);
    EXPECT_FLOAT_EQ(s.getCaja()->esquinas[7].y, 2.0f + radio);
    EXPECT_FLOAT_EQ(s.getCaja()->esquinas[0].x, -radio);
}

TEST_F(SombrasTest, FrameFollowsTheAnimationTime)
{
    // 10 frames a second over three textures: 100 ms a frame, wrapping after 300.
    struct Caso {
        const char* num;
        const char* fps;
        std::uint32_t ms;
        int fotograma;
    };
    // Each case traces as time / 100 ms mod three. 250 gives 2; 350 gives 3 mod 3 = 0; 4000000000
    // gives 40000000 mod 3 = 1. A single texture, or an FPS of 0, keeps frame 0 at any time.
    const Caso casos[] = {{"3", "10", 0, 0}, {"3", "10", 99, 0}, {"3", "10", 250, 2}, {"3", "10", 350, 0},
        {"3", "10", 4000000000u, 1}, {"1", "10", 250, 0}, {"1", "10", 12345, 0}, {"3", "0", 250, 0},
        {"3", "0", 99999, 0}};
    for (const Caso& c : casos) {
        CSombras s;
        ASSERT_TRUE(cargar(s, definiciones(c.num, c.fps)));
        s.setTiempo(c.ms);
        EXPECT_EQ(s.getFotograma(), c.fotograma) << c.num << " " << c.fps << " " << c.ms;
    }
}

TEST_F(SombrasTest, DrawsBlendedWithItsFrameAndWorldMatrix)
{
    CSombras s;
    ASSERT_TRUE(cargar(s, definiciones("3", "10")));
    // 150 ms at 100 ms a frame selects frame 1.
    s.setTiempo(150);
    const CMatriz* m = s.getMatrizMundo();
    grabadora->vaciarRegistro();
    s.dibujar();
    std::vector<std::string> r;
    // Only material, state and draw lines are kept, so any other recorded call leaves the
    // comparison alone.
    for (const std::string& l : grabadora->registro)
        if (l.rfind("setEstado ", 0) == 0 || l.rfind("dibujar", 0) == 0 || l.rfind("setMaterial", 0) == 0)
            r.push_back(l);
    // The material's diffuse alpha is 0.5. Both blend factors are set before blending is switched
    // on, and blending is switched off again after the five-vertex strip.
    EXPECT_EQ(r, (std::vector<std::string>{"setMaterial dif 1 0 0 0.5 amb 1 1 1 1 esp 0 0 0 0 emi 0 0 0 0 pot 0",
                     "setEstado FactorOrigen 5", "setEstado FactorDestino 8", "setEstado Mezcla 1",
                     "dibujar Tira Normal 5", "setEstado Mezcla 0"}));
    // The world matrix is the shadow's own: its offset (0, 1, -10) as translation.
    const std::vector<std::string> t = lineas("setTransformacion Mundo");
    ASSERT_EQ(t.size(), 1u);
    // The translation sits in the matrix's last row, which is why m[3][2] holds PosZ.
    EXPECT_NE(t[0].find(" 0 1 -10 1"), std::string::npos) << t[0];
    EXPECT_EQ(m->m[3][2], -10.0f);
    // Frame 1 of three is bound: the second texture made.
    EXPECT_EQ(lineas("usarTextura").size(), 1u);
}

// The cases are zero and negative counts, a negative FPS, four frames with three files, and a
// wrong section name. A failed load must leave dibujar drawing nothing.
TEST_F(SombrasTest, RefusesWhatWouldIndexOutsideItsTextures)
{
    const std::vector<std::string> malos = {definiciones("0", "10"), definiciones("-2", "10"),
        definiciones("3", "-1"), definiciones("4", "10"), // a fourth frame without its file
        "[Otra:def]\n{\n}\n"};
    for (const std::string& t : malos) {
        CSombras s;
        EXPECT_FALSE(cargar(s, t)) << t;
        grabadora->vaciarRegistro();
        s.dibujar();
        EXPECT_TRUE(lineas("dibujar").empty()) << t;
    }
    for (const char* clave :
        {"TexturaSombra", "NumSombras", "FPS", "Ancho", "Alto", "Altura", "PosX", "PosY", "PosZ"}) {
        CSombras s;
        EXPECT_FALSE(cargar(s, definiciones("3", "10", clave))) << clave;
    }
}

TEST_F(SombrasTest, AHugeCountFailsAtTheFirstMissingFrameWithoutReservingForIt)
{
    // Three frames on disk; a count of two billion would be 8 GB of texture indices reserved up front.
    EXIGIR_VIGILANCIA_ASIGNACIONES();
    asignaciones_prueba::vigilar();
    CSombras s;
    // Two billion still fits in an int, so the count parses. Only the file lookup can stop the
    // load.
    const bool cargada = cargar(s, definiciones("2000000000", "10"));
    const std::size_t mayor = asignaciones_prueba::terminar();
    EXPECT_FALSE(cargada);
    // The largest single allocation must stay under 1 MiB (1 << 20). The three existing frames are
    // created before the fourth is found missing.
    EXPECT_LT(mayor, std::size_t(1) << 20);
    EXPECT_EQ(lineas("crearTextura").size(), 3u);
}

TEST_F(SombrasTest, CopiesShareTexturesAndQuadOrHaveNone)
{
    CSombras cargada;
    ASSERT_TRUE(cargar(cargada, definiciones("2", "5")));
    CSombras copia;
    // The copy holds the same texture list, not new textures, since crearTextura is not recorded
    // again.
    copia = cargada;
    EXPECT_EQ(copia.getTexturas(), cargada.getTexturas());
    EXPECT_EQ(copia.getVertices().size(), 5u);
    EXPECT_EQ(copia.getFps(), 5.0f);
    EXPECT_EQ(copia.getPosicion().z, -10.0f);
    // A copy of a shadow that never loaded has nothing to draw.
    copia = CSombras();
    EXPECT_FALSE(copia.tieneVertices());
    EXPECT_TRUE(copia.getTexturas().empty());
    grabadora->vaciarRegistro();
    copia.dibujar();
    EXPECT_TRUE(lineas("dibujar").empty());
}

using MarcadorTest = objetos3d_prueba::DispositivoGrabado;

TEST_F(MarcadorTest, TwoYellowBladesTipsDown)
{
    CMarcadorSeleccion m;
    // There are two triangles: one in the x-y plane and one in the z-y plane. Each is 50 wide at y
    // 200 and meets the tip at (0, 160, 0). The sixth vertex's colour differs from the other five.
    const float esperado[6][3] = {{-25, 200, 0}, {25, 200, 0}, {0, 160, 0}, {0, 200, -25}, {0, 200, 25}, {0, 160, 0}};
    for (int i = 0; i < 6; ++i) {
        const VERTICE_COLOR& v = m.getVertices()[std::size_t(i)];
        EXPECT_EQ(v.x, esperado[i][0]);
        EXPECT_EQ(v.y, esperado[i][1]);
        EXPECT_EQ(v.z, esperado[i][2]);
        EXPECT_EQ(v.color, i == 5 ? 0xFFFFFFFFu : 0xFFFFFF00u) << i;
        EXPECT_EQ(v.u, 0.0f);
        EXPECT_EQ(v.v, 0.0f);
    }
}

TEST_F(MarcadorTest, SpinsARadianEvery300MsAndBobs)
{
    CMarcadorSeleccion m;
    EXPECT_EQ(m.getAngulo(), 0.0f);
    EXPECT_FLOAT_EQ(m.getAltura(), 30.0f); // cos 0 = 1: at the top
    // 300 ms gives 1 radian, so kRadianesPorMs is 1/300. The height is (cos(2.5 x angle) + 1) x
    // 15, which ranges from 0 to 30.
    m.avanzar(300.0f);
    EXPECT_NEAR(m.getAngulo(), 1.0f, 1e-6f);
    EXPECT_NEAR(m.getAltura(), (std::cos(2.5f) + 1.0f) * 15.0f, 1e-4f);
    // At 2.5 x angle = pi the marker is at the bottom: 0 above the rider.
    CMarcadorSeleccion abajo;
    // Dividing the angle by the rate gives the time. pi / 2.5 radians takes about 377 ms, and
    // cos(pi) = -1 puts the height at 0.
    abajo.avanzar(float(M_PI / 2.5 / CMarcadorSeleccion::kRadianesPorMs));
    EXPECT_NEAR(abajo.getAltura(), 0.0f, 1e-3f);
}

TEST_F(MarcadorTest, DrawsUnlitTwoSidedAtTheRiderRaisedByTheBob)
{
    CMarcadorSeleccion m;
    // pi/2 radians takes about 471 ms.
    m.avanzar(float(M_PI / 2 / CMarcadorSeleccion::kRadianesPorMs)); // a quarter turn: x maps onto z
    grabadora->vaciarRegistro();
    m.dibujar(CVector3D(100.0f, 5.0f, -40.0f), nullptr);
    std::vector<std::string> r;
    for (const std::string& l : grabadora->registro)
        if (l.rfind("setEstado ", 0) == 0 || l.rfind("dibujar", 0) == 0 || l.rfind("usarTextura", 0) == 0)
            r.push_back(l);
    // Lighting goes off and the face mode is set for the draw with texture stage 0 unbound. The
    // face mode is reset to 3 afterwards.
    EXPECT_EQ(r, (std::vector<std::string>{"setEstado Iluminacion 0", "setEstado Caras 1", "usarTextura 0 -1",
                     "dibujar Triangulos Color 6", "setEstado Caras 3"}));
    const std::vector<std::string> t = lineas("setTransformacion Mundo");
    ASSERT_EQ(t.size(), 1u);
    float v[16];
    // All 16 matrix values must parse, or the test stops here.
    ASSERT_EQ(std::sscanf(t[0].c_str(), "setTransformacion Mundo %g %g %g %g %g %g %g %g %g %g %g %g %g %g %g %g", &v[0],
                  &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7], &v[8], &v[9], &v[10], &v[11], &v[12], &v[13],
                  &v[14], &v[15]),
        16);
    // Angle pi/2: bob (cos(1.25 pi) + 1) x 15.
    EXPECT_NEAR(v[0], 0.0f, 1e-5f);
    // After a quarter turn the x axis has no x component and a unit z component. Only the size is
    // checked, so either turning direction passes.
    EXPECT_NEAR(std::fabs(v[2]), 1.0f, 1e-5f);
    // The translation row is the rider's position. y adds the bob: cos(1.25 pi) = -0.707, so
    // (0.293) x 15 = 4.39, giving 9.39.
    EXPECT_EQ(v[12], 100.0f);
    EXPECT_NEAR(v[13], 5.0f + (std::cos(1.25f * float(M_PI)) + 1.0f) * 15.0f, 1e-4f);
    EXPECT_EQ(v[14], -40.0f);
}

} // namespace
