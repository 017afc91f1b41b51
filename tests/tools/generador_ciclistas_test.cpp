// The default 3D riders: the legs follow the pedals of the crank track over every frame of every animation, the
// loops close, the install folder holds every file the rider scripts name, in the limits the race scene needs, and
// the generator gives the same bytes on every run and reports teams that would look alike.
#include "tools/generador_ciclistas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "../engine/objetos3d_prueba.h"
#include "carpeta_temporal.h"
#include "instalacion_prueba.h"
#include "core/fichero.h"
#include "core/propiedades.h"
#include "core/script.h"
#include "core/sistema_ficheros.h"
#include "engine/geometria_lod.h"
#include "engine/imagen.h"
#include "engine/modelo_animado3d.h"
#include "engine/nodo_geometria.h"
#include "race_scene/riders/biblioteca_animaciones.h"
#include "season/base_datos_juego.h"
#include "season/fichero_base_datos.h"
#include "season/registros_bd.h"
#include "tools/colores_equipo.h"

namespace prueba_ciclistas {

using namespace ciclista3d;

using instalacion_prueba::kInstalacion;
using instalacion_prueba::montarInstalacion;

// Returns the angle at vertice between the rays to a and b, in degrees. The cosine is clamped to
// [-1, 1] because rounding in the dot product of two unit vectors can step just outside that
// range, where acos returns NaN.
float grados(const CVector3D& a, const CVector3D& vertice, const CVector3D& b)
{
    CVector3D u = a - vertice, v = b - vertice;
    u.normalizar();
    v.normalizar();
    return float(std::acos(std::clamp(double(productoEscalar(u, v)), -1.0, 1.0)) * 180.0 / 3.14159265358979323846);
}

float distancia(const CVector3D& a, const CVector3D& b)
{
    return (a - b).modulo();
}

// Mounts the install folder before each test and closes every mounted file system after it, so no
// test sees another test's mounts.
class CiclistasDefecto : public ::testing::Test {
protected:
    void SetUp() override { montarInstalacion(); }
    void TearDown() override { CSistemaFicheros::cerrarTodo(); }
};

// The installed animations as the race scene's library loads them (on the recorder device).
class BibliotecaDefecto : public objetos3d_prueba::DispositivoGrabado {
protected:
    // The order matters: the device is set up first, then the install is mounted, then the 3D
    // resource table is emptied so nothing loaded by an earlier test is reused, and only then does
    // the library load from the rider script.
    void SetUp() override
    {
        DispositivoGrabado::SetUp();
        montarInstalacion();
        liberarTablaRecursos3D();
        CFicheroDisco f;
        ASSERT_TRUE(f.abrir((kInstalacion + "scripts/ciclistas.ini").c_str(), true, false));
        CFicheroPropiedades p(&f);
        ASSERT_TRUE(CBibliotecaAnimaciones::getInstancia().cargar(p))
            << CBibliotecaAnimaciones::getInstancia().getError();
    }
    // Teardown runs in reverse: the library, then the resources, then the file systems, and last
    // the device they were loaded on.
    void TearDown() override
    {
        CBibliotecaAnimaciones::getInstancia().liberar();
        liberarTablaRecursos3D();
        CSistemaFicheros::cerrarTodo();
        DispositivoGrabado::TearDown();
    }
};

TEST_F(BibliotecaDefecto, CadaPieSigueSuPedalYLasRodillasDoblanSinEstirarseDelTodo)
{
    const auto& animaciones = animacionesCiclista();
    // At least eleven animations are expected.
    ASSERT_GE(animaciones.size(), 11u);
    // The library must hold exactly as many animations as the generator defines, so index i names
    // the same animation on both sides.
    ASSERT_EQ(CBibliotecaAnimaciones::getInstancia().numAnimaciones(), int(animaciones.size()));
    for (std::size_t i = 0; i < animaciones.size(); ++i) {
        const DefinicionAnimacion& a = animaciones[i];
        SCOPED_TRACE(a.nombre);
        EXPECT_GE(a.fotogramas, 24);
        EXPECT_LE(a.fotogramas, 32);
        // The pedals as the installed file's crank track places them.
        const CObjeto3D* bielas = CBibliotecaAnimaciones::getInstancia().getAnimacion(int(i)).bielas.get();
        ASSERT_NE(bielas, nullptr);
        // The crank track has one key per frame, so frame k reads key k below.
        ASSERT_EQ(bielas->getNumClaves(), std::uint32_t(a.fotogramas));
        // The wheels turn about their axles, where their tracks put them.
        const CAnimacionCiclista& entrada = CBibliotecaAnimaciones::getInstancia().getAnimacion(int(i));
        for (std::uint32_t k = 0; k < entrada.ruedaDelantera->getNumClaves(); ++k) {
            // Every key of each wheel keeps its axle in one place, (0, 34, 53) in front and (0,
            // 34, -52) behind. Only the rotation may change from key to key.
            EXPECT_EQ(entrada.ruedaDelantera->getPista()->getMatrizClave(k).getTraslacion(), CVector3D(0, 34, 53));
            EXPECT_EQ(entrada.ruedaTrasera->getPista()->getMatrizClave(k).getTraslacion(), CVector3D(0, 34, -52));
        }
        for (int k = 0; k < a.fotogramas; ++k) {
            SCOPED_TRACE("frame " + std::to_string(k));
            const PoseCiclista p = poseCiclista(a, k);
            for (int lado = 0; lado < 2; ++lado) {
                CVector3D pedal;
                // The pedal's rest point for this side is carried by this frame's crank key into
                // the pose's space. The foot must then lie within 2 units of it.
                transformarPunto(kPedalCero[lado], pedal, bielas->getPista()->getMatrizClave(std::uint32_t(k)));
                EXPECT_LE(distancia(p.pie[std::size_t(lado)], pedal), 2.0f) << "side " << lado;
                // The knee angle is measured between the thigh and the shin. The range 30 to 170
                // degrees means the leg bends but never locks straight.
                const float rodilla =
                    grados(p.cadera[std::size_t(lado)], p.rodilla[std::size_t(lado)], p.tobillo[std::size_t(lado)]);
                EXPECT_GE(rodilla, 30.0f) << "side " << lado;
                EXPECT_LE(rodilla, 170.0f) << "side " << lado;
                // The bones keep their lengths: the knee was solved, not stretched.
                EXPECT_NEAR(distancia(p.cadera[std::size_t(lado)], p.rodilla[std::size_t(lado)]), kMuslo, 0.05f);
                EXPECT_NEAR(distancia(p.rodilla[std::size_t(lado)], p.tobillo[std::size_t(lado)]), kTibia, 0.05f);
                // The knee goes forward of the line from hip to ankle, as a rider's does.
                const CVector3D medio = (p.cadera[std::size_t(lado)] + p.tobillo[std::size_t(lado)]) * 0.5f;
                // Larger z counts as forward here, the same sense the standing test uses for the
                // pelvis.
                EXPECT_GT(p.rodilla[std::size_t(lado)].z, medio.z) << "side " << lado;
            }
        }
    }
}

// Loop closure: in every animation that is not a transition, the step from the last frame back to
// the first may be no larger than the largest step between neighbouring frames. The 1e-3 allows
// for rounding.
TEST(PedaleoCiclista, ElPasoDelUltimoFotogramaAlPrimeroNoEsMayorQueNingunOtro)
{
    for (const DefinicionAnimacion& a : animacionesCiclista()) {
        if (a.transicion)
            continue;
        SCOPED_TRACE(a.nombre);
        std::vector<MallaCuerpo> f;
        for (int k = 0; k < a.fotogramas; ++k)
            f.push_back(mallaCuerpo(poseCiclista(a, k)));
        // The largest movement of any vertex from one frame to the next.
        const auto paso = [&](const MallaCuerpo& x, const MallaCuerpo& y) {
            float m = 0.0f;
            for (std::size_t v = 0; v < x.posiciones.size(); ++v)
                m = std::max(m, distancia(x.posiciones[v], y.posiciones[v]));
            return m;
        };
        float mayor = 0.0f;
        for (int k = 0; k + 1 < a.fotogramas; ++k)
            mayor = std::max(mayor, paso(f[std::size_t(k)], f[std::size_t(k + 1)]));
        EXPECT_LE(paso(f.back(), f.front()), mayor + 1e-3f);
        // For pedalling animations the legs must move more than a unit between some frames, since
        // a motionless animation would pass the closure check trivially.
        if (a.pedalea) {
            EXPECT_GT(mayor, 1.0f) << "the legs move";
        }
    }
}

TEST(PedaleoCiclista, LosCambiosDePosicionEmpiezanYAcabanComoLasAnimacionesQueUnen)
{
    // Standing up ends in the standing pose, sitting down in the seated one, at the same crank angle.
    const auto& a = animacionesCiclista();
    // The distance between poses is the largest gap over four sample points: pelvis, head, one
    // hand and one knee.
    const auto maxDiferencia = [](const PoseCiclista& x, const PoseCiclista& y) {
        return std::max({distancia(x.pelvis, y.pelvis), distancia(x.cabeza, y.cabeza), distancia(x.mano[0], y.mano[0]),
            distancia(x.rodilla[0], y.rodilla[0])});
    };
    // Returns animation otra stretched to the frame count of animation i, so that equal frame
    // indices fall at the same crank angle in both.
    const auto como = [&](int i, int otra) {
        DefinicionAnimacion d = a[std::size_t(otra)];
        d.fotogramas = a[std::size_t(i)].fotogramas;
        return d;
    };
    // Animations 8 and 9 are the two transitions, standing up and sitting down. Animation 8 must
    // start like 1 and end like 6, and animation 9 must start like 6 and end like 1. Each check
    // uses the last frame index of the transition.
    const int n8 = a[8].fotogramas - 1, n9 = a[9].fotogramas - 1;
    EXPECT_LT(maxDiferencia(poseCiclista(a[8], 0), poseCiclista(como(8, 1), 0)), 0.01f);
    EXPECT_LT(maxDiferencia(poseCiclista(a[8], n8), poseCiclista(como(8, 6), n8)), 0.01f);
    EXPECT_LT(maxDiferencia(poseCiclista(a[9], 0), poseCiclista(como(9, 6), 0)), 0.01f);
    EXPECT_LT(maxDiferencia(poseCiclista(a[9], n9), poseCiclista(como(9, 1), n9)), 0.01f);
    // Standing, the hips leave the saddle and come forward over the cranks.
    EXPECT_GT(poseCiclista(a[6], 0).pelvis.z, poseCiclista(a[1], 0).pelvis.z + 15.0f);
}

TEST(CuerpoCiclista, DosNivelesSobreLosMismosVertices)
{
    const MallaCuerpo m = mallaCuerpo(poseCiclista(animacionesCiclista()[0], 0));
    EXPECT_GE(m.posiciones.size(), 400u);
    EXPECT_LE(m.posiciones.size(), 800u);
    ASSERT_EQ(m.coordenadas.size(), m.posiciones.size());
    ASSERT_EQ(m.colores.size(), m.posiciones.size());
    // indices[0] is the fine level and indices[1] the coarse one, and both index the same vertex
    // array.
    ASSERT_FALSE(m.indices[1].empty());
    EXPECT_LT(m.indices[1].size() * 3, m.indices[0].size()) << "the coarse level has under a third of the triangles";
    for (const auto& ind : m.indices) {
        EXPECT_EQ(ind.size() % 3, 0u);
        // The indices are 16-bit, and each must point inside the vertex array.
        for (std::uint16_t i : ind)
            ASSERT_LT(i, m.posiciones.size());
    }
    // The rider fits the picking boxes and the view sphere of a rider model: centre (0, 80, 0), radius 90.
    for (const CVector3D& p : m.posiciones) {
        EXPECT_LE(distancia(p, CVector3D(0, 80, 0)), 90.0f);
        // Besides the sphere, every vertex must lie within 87.5 units of the origin along z.
        EXPECT_LE(std::fabs(p.z), 87.5f);
    }
}

TEST_F(CiclistasDefecto, LosNivelesDeLaBicicletaTienenSusCincoMallasEnUnFormato)
{
    CFicheroDisco f;
    ASSERT_TRUE(f.abrir((kInstalacion + "scripts/ciclistas.ini").c_str(), true, false));
    CFicheroPropiedades p(&f);
    ASSERT_FALSE(p.hayError());
    CNodoPropiedades* lods = p.getRaiz()->getHijo("Definiciones")->getHijo("LODs");
    ASSERT_NE(lods, nullptr);
    const std::string carpeta = lods->getTexto("Path");
    ASSERT_GE(lods->getNumHijos(), 5);
    // The vector is sized once before the loop, so it never reallocates and the addresses handed
    // to lod stay valid. It is also declared before lod, so lod is destroyed first.
    std::vector<CNodoGeometria> niveles(std::size_t(lods->getNumHijos()));
    CGeometriaLOD lod;
    std::uint32_t vertices = 0;
    float anterior = 0.0f;
    for (int n = 0; n < lods->getNumHijos(); ++n) {
        CNodoPropiedades* nivel = lods->hijos()[std::size_t(n)];
        SCOPED_TRACE(nivel->getNombre());
        ASSERT_TRUE(nivel->tieneClave("GeomEstatica"));
        ASSERT_TRUE(nivel->tieneClave("Dist"));
        // Distances must rise from one level to the next. Starting anterior at 0 only requires the
        // first distance to be positive.
        EXPECT_GT(nivel->getReal("Dist"), anterior);
        anterior = nivel->getReal("Dist");
        CNodoGeometria& nodo = niveles[std::size_t(n)];
        ASSERT_TRUE(nodo.cargar(carpeta.c_str(), nivel->getTexto("GeomEstatica"), false));
        // Each of the five named parts must resolve to an index below getNumMallas, which the test
        // takes to mean it is a mesh rather than some other node.
        for (const char* nombre : {"Cabeza", "cuadro", "RuedaDel", "RuedaTras", "Bielas"}) {
            const int i = nodo.buscar(nombre);
            ASSERT_GE(i, 0) << nombre;
            ASSERT_LT(i, nodo.getNumMallas()) << nombre << " is a mesh";
        }
        const CMalla3D& cuadro = *nodo.getMalla(nodo.buscar("cuadro"));
        EXPECT_EQ(cuadro.getNumPartes(), 2u) << "part 0 with the body, part 1 with the wheels";
        for (int i = 0; i < nodo.getNumMallas(); ++i)
            vertices += nodo.getMalla(i)->getGeometria()->getNumVertices();
        lod.agregarNivel(&nodo);
    }
    // Full detail to about 15 m, the last level from about 120 m.
    EXPECT_NEAR(lods->hijos()[0]->getReal("Dist"), 1500.0f, 300.0f);
    // The second-to-last level must be near 12000, which the comment above calls about 120 m, so
    // the units are centimetres (1500 is about 15 m).
    EXPECT_NEAR(lods->hijos()[std::size_t(lods->getNumHijos() - 2)]->getReal("Dist"), 12000.0f, 2000.0f);
    EXPECT_TRUE(lod.formatosIguales());
    // All levels together must stay within 65535 vertices, the largest count a 16-bit index can
    // hold.
    EXPECT_LE(vertices, 65535u);
}

TEST_F(CiclistasDefecto, ElFicheroDeCiclistasTieneCadaClaveYUnCaminoEntreCadaPar)
{
    CFicheroDisco f;
    ASSERT_TRUE(f.abrir((kInstalacion + "scripts/ciclistas.ini").c_str(), true, false));
    CFicheroPropiedades p(&f);
    ASSERT_FALSE(p.hayError());
    CNodoPropiedades* def = p.getRaiz()->getHijo("Definiciones");
    ASSERT_NE(def, nullptr);
    for (const char* clave :
        {"Antialias", "TexturaSombra", "NumSombras", "FPS", "Ancho", "Alto", "Altura", "PosX", "PosY", "PosZ"})
        EXPECT_TRUE(def->tieneClave(clave)) << clave;
    EXPECT_FALSE(def->getBool("Antialias"));
    CNodoPropiedades* anim = def->getHijo("Animaciones");
    ASSERT_NE(anim, nullptr);
    ASSERT_TRUE(anim->tieneClave("Path"));
    ASSERT_TRUE(anim->tieneClave("LODsCiclista"));
    const int n = anim->getNumHijos();
    ASSERT_GE(n, 11);
    CGrafoTransiciones grafo;
    // The graph has one node per animation, and each child of an animation adds an edge to the
    // animation named by its Destino.
    ASSERT_TRUE(grafo.crear(n));
    for (int i = 0; i < n; ++i) {
        CNodoPropiedades* a = anim->hijos()[std::size_t(i)];
        SCOPED_TRACE(a->getNombre());
        for (const char* clave : {"Anim", "Velocidad", "MaxVelocidad", "MinVelocidad", "Transicion"})
            EXPECT_TRUE(a->tieneClave(clave)) << clave;
        EXPECT_LT(a->getReal("MinVelocidad"), a->getReal("Velocidad"));
        EXPECT_LT(a->getReal("Velocidad"), a->getReal("MaxVelocidad"));
        for (CNodoPropiedades* d : a->hijos()) {
            ASSERT_TRUE(d->tieneClave("Destino"));
            EXPECT_TRUE(grafo.setTransicion(i, d->getEntero("Destino")));
        }
        // The changes of position are the two that do not loop.
        EXPECT_EQ(a->getBool("Transicion"), i == 8 || i == 9);
    }
    // calcular runs once, after every edge is set. getCamino then answers for each ordered pair.
    grafo.calcular();
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            if (i == j)
                continue;
            std::deque<int> camino;
            EXPECT_TRUE(grafo.getCamino(i, j, camino)) << i << " to " << j;
            // An empty path leaves nothing more to check, and back() on an empty deque is not
            // allowed.
            if (camino.empty())
                continue;
            EXPECT_EQ(camino.back(), j);
            // Seated to standing goes through standing up; standing to seated through sitting down.
            const bool dePie = i == 6 || i == 7, aDePie = j == 6 || j == 7;
            // From a seated animation to a standing one (6 or 7), the path must pass through 8
            // unless it starts at 8. In the other direction it must pass through 9 unless it ends
            // at 9.
            if (!dePie && aDePie && i != 8) {
                EXPECT_NE(std::find(camino.begin(), camino.end(), 8), camino.end()) << i << " to " << j;
            }
            if (dePie && !aDePie && j != 9) {
                EXPECT_NE(std::find(camino.begin(), camino.end(), 9), camino.end()) << i << " to " << j;
            }
        }
}

// A 32-bit texture of power-of-two sides in each of the three size folders, halving from the largest.
void comprobarTextura(const std::string& nombre)
{
    SCOPED_TRACE(nombre);
    // lado holds the previous folder's width, and each later folder must be exactly half of it,
    // for example 256, then 128, then 64. Only the width is chained. The height is checked just
    // for being a power of two.
    int lado = 0;
    for (const char* sub : {"grandes", "medianas", "pequenas"}) {
        CImagen img;
        ASSERT_TRUE(img.cargar((kInstalacion + "gfx/texturas/" + sub + "/" + nombre).c_str())) << sub;
        EXPECT_EQ(img.getFormato().bits, 32u) << sub;
        const int w = img.getAncho(), h = img.getAlto();
        // w & (w - 1) is zero only when w is a power of two or zero, so w > 0 rules out zero.
        EXPECT_TRUE(w > 0 && (w & (w - 1)) == 0 && h > 0 && (h & (h - 1)) == 0) << sub << " " << w << "x" << h;
        if (lado != 0) {
            EXPECT_EQ(w * 2, lado) << sub;
        }
        lado = w;
    }
}

TEST_F(CiclistasDefecto, CadaEquipoCorredorYLiderTieneSuCamisetaYCadaCorredorSuCabeza)
{
    CFicheroBaseDatos bd;
    ASSERT_TRUE(bd.leer((kInstalacion + "db/db/dbase.cdb").c_str())) << bd.getError();
    CFicheroDisco f;
    ASSERT_TRUE(f.abrir((kInstalacion + "scripts/camisetas.ini").c_str(), true, false));
    const CNodoScript raiz = leerScript(&f);
    ASSERT_FALSE(raiz.esNulo());
    std::set<std::string> texturas;

    const CNodoScript equipos = raiz.getValor("EQUIPOS");
    std::set<int> idsEquipo;
    for (int i = 0; i < equipos.getNumElementos(); ++i) {
        idsEquipo.insert(equipos.getElemento(i).getValor("ID").getEntero());
        texturas.insert(equipos.getElemento(i).getValor("CAMISETA").getTexto());
    }
    std::set<int> esperados, corredoresEsperados;
    // Walks the teams through the base's own cursor. primerEquipo starts it, and the loop ends
    // when siguienteEquipo yields null.
    for (CEquipoBD* e = bd.getBaseDatos()->primerEquipo(); e; e = bd.getBaseDatos()->siguienteEquipo()) {
        esperados.insert(e->getId());
        corredoresEsperados.insert(e->idsCorredores().begin(), e->idsCorredores().end());
    }
    EXPECT_EQ(idsEquipo, esperados);
    // At this point texturas holds only team jerseys, so a set as large as the set of team ids
    // means no two teams share a jersey file.
    EXPECT_EQ(texturas.size(), esperados.size()) << "a jersey of its own for every team";

    const CNodoScript corredores = raiz.getValor("CORREDORES");
    std::set<int> idsCorredor;
    std::set<std::string> cabezas;
    for (int i = 0; i < corredores.getNumElementos(); ++i) {
        const CNodoScript c = corredores.getElemento(i);
        idsCorredor.insert(c.getValor("ID").getEntero());
        // Rider jerseys go into the same set, so the texture checks at the end cover them too.
        texturas.insert(c.getValor("CAMISETA").getTexto());
        cabezas.insert(c.getValor("CABEZA").getTexto());
    }
    EXPECT_EQ(idsCorredor, corredoresEsperados);
    EXPECT_GE(cabezas.size(), 3u);
    EXPECT_LE(cabezas.size(), 5u);

    const CNodoScript especiales = raiz.getValor("ESPECIALES");
    std::set<std::string> lideres;
    // This builds twelve keys, three races times four classifications, for example LIDER_TOUR and
    // LIDER_MONTANA_GIRO. Their values must collapse to four designs.
    for (const char* carrera : {"TOUR", "GIRO", "VUELTA"})
        for (const char* clasificacion : {"", "MONTANA_", "SPRINTS_", "REGULARIDAD_"}) {
            const std::string clave = std::string("LIDER_") + clasificacion + carrera;
            ASSERT_TRUE(especiales.tieneClave(clave.c_str())) << clave;
            lideres.insert(especiales.getValor(clave.c_str()).getTexto());
        }
    EXPECT_EQ(lideres.size(), 4u) << "four designs shared by the three races";
    texturas.insert(lideres.begin(), lideres.end());
    for (const std::string& t : texturas)
        comprobarTextura(t);
    for (const std::string& t : cabezas)
        comprobarTextura(t);
    // The four shadow textures must meet the same folder and size rules as the jerseys and heads.
    for (const char* t : {"sombra00.tga", "sombra01.tga", "sombra02.tga", "sombra03.tga"})
        comprobarTextura(t);
}

TEST_F(CiclistasDefecto, LaCamisetaDeUnEquipoLlevaSusColoresEnElTorso)
{
    // The jersey atlas's torso region, where the body's torso vertices point, in the team's first colour.
    CFicheroDisco f;
    ASSERT_TRUE(f.abrir((kInstalacion + "scripts/camisetas.ini").c_str(), true, false));
    const CNodoScript e = leerScript(&f).getValor("EQUIPOS").getElemento(0);
    std::uint32_t principal = 0, secundario = 0;
    // Returns the team's colour pair for its id. Only the first colour is checked on the jersey.
    coloresEquipo(e.getValor("ID").getEntero(), principal, secundario);
    CImagen img;
    ASSERT_TRUE(img.cargar((kInstalacion + "gfx/texturas/grandes/" + e.getValor("CAMISETA").getTexto()).c_str()));
    const MallaCuerpo m = mallaCuerpo(poseCiclista(animacionesCiclista()[0], 0));
    // Vertex 0 starts the torso's lowest ring.
    const int x = int(m.coordenadas[0].u * float(img.getAncho())), y = int(m.coordenadas[0].v * float(img.getAlto()));
    // Pixels are 4 bytes each, and rows lie getPitch() bytes apart.
    const unsigned char* p = img.getPixeles() + y * img.getPitch() + x * 4;
    // The bytes are assembled with p[0] lowest, giving 0xAARRGGBB with the alpha forced to opaque,
    // the form the expected colour is compared in.
    const std::uint32_t color =
        std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | 0xFF000000u;
    EXPECT_EQ(color, principal);
}

TEST(ColoresCiclistas, DosEquiposDeUnaCarreraConLosMismosColoresSeAvisan)
{
    // Teams 1 and 25 draw the same pair; 1 and 2 do not.
    std::uint32_t a1, b1, a2, b2;
    coloresEquipo(1, a1, b1);
    coloresEquipo(25, a2, b2);
    ASSERT_EQ(a1, a2);
    ASSERT_EQ(b1, b2);
    // Only the Vuelta has both 1 and 25, so there is exactly one warning, naming the pair and the
    // race. The Giro's 1 and 2 have different colours.
    const auto lineas = equiposMismosColores({{"Vuelta", {1, 2, 25}}, {"Giro", {1, 2}}});
    ASSERT_EQ(lineas.size(), 1u);
    EXPECT_EQ(lineas[0], "1 and 25 (Vuelta)");
    // Eighteen teams, ids 1 to 18, in one race draw no repeated pair.
    EXPECT_TRUE(
        equiposMismosColores({{"Tour", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18}}}).empty());
}

// Maps each regular file under raiz to its whole content, read as binary. The key is the path with
// raiz's characters cut off the front, and the test below appends that key to kInstalacion.
std::map<std::string, std::string> leerArbol(const std::string& raiz)
{
    std::map<std::string, std::string> r;
    for (const auto& e : std::filesystem::recursive_directory_iterator(raiz))
        if (e.is_regular_file()) {
            std::ifstream f(e.path(), std::ios::binary);
            r[e.path().string().substr(raiz.size())] =
                std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
        }
    return r;
}

TEST(GeneradorCiclistas, DosEjecucionesEscribenLosMismosBytes)
{
    // Starts from a clean file system with "/" mapped to itself, so the generator can write to the
    // absolute temporary paths.
    CSistemaFicheros::cerrarTodo();
    CSistemaFicheros::activar();
    CSistemaFicheros::agregarRaiz("/", "/");
    CFicheroBaseDatos bd;
    ASSERT_TRUE(bd.leer((kInstalacion + "db/db/dbase.cdb").c_str())) << bd.getError();
    CarpetaTemporal a, b;
    ResumenCiclistas ra, rb;
    std::string error;
    ASSERT_TRUE(generarCiclistas(*bd.getBaseDatos(), a.ruta(), ra, error)) << error;
    ASSERT_TRUE(generarCiclistas(*bd.getBaseDatos(), b.ruta(), rb, error)) << error;
    // Every handle is closed before the trees are read back with the standard library.
    CSistemaFicheros::cerrarTodo();
    const auto x = leerArbol(a.ruta()), y = leerArbol(b.ruta());
    EXPECT_GT(x.size(), 50u);
    // Using EXPECT_TRUE on == rather than EXPECT_EQ keeps a failure from printing both whole
    // trees.
    EXPECT_TRUE(x == y);
    // And the same as the build put in the install folder.
    for (const auto& [nombre, bytes] : x) {
        std::ifstream f(kInstalacion + nombre, std::ios::binary);
        ASSERT_TRUE(f) << nombre;
        EXPECT_TRUE(std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()) == bytes)
            << nombre;
    }
    // In the installed database, no race has two teams with matching colours.
    EXPECT_TRUE(ra.mismosColores.empty());
}

} // namespace prueba_ciclistas
