// The rider files: the jersey file dressing the line-up (team, personal and leaders' jerseys), the transitions read
// from "Destino", the levels of detail with their meshes and shared buffer, and the riders' first phases.
#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "carpeta_temporal.h"
#include "core/aleatorio.h"
#include "core/propiedades.h"
#include "core/script.h"
#include "core/sistema_ficheros.h"
#include "fichero_memoria.h"
#include "fixtures_ia.h"
#include "race_scene/riders/camisetas_ciclistas.h"
#include "race_scene/riders/ficheros_ciclistas.h"
#include "tests/engine/objetos3d_prueba.h"
#include "tools/autor_3d.h"

namespace {

// Two teams lined up in the order 20, 10 (riders 201, 202 then 101, 102, 103), with a stage, race kind and leaders.
class ContextoLideres : public CContextoPrueba {
public:
    // Team 20 is listed before team 10, so the line-up puts riders 201 and 202 at indices 0 and 1
    // and riders 101, 102 and 103 at 2 to 4; the tests below index the result that way.
    ContextoLideres()
        : CContextoPrueba({{20, "Veinte", {{201, "A", 1}, {202, "B", 1}}},
              {10, "Diez", {{101, "C", 0}, {102, "D", 1}, {103, "E", 3}}}})
    {
    }
    // Each leader getter answers only for place 0 and gives -1 for any other place, so one id per
    // classification is all the jersey code can find.
    int getEtapaActual() const override { return etapa; }
    int getTipoCarrera() const override { return tipo; }
    int getIdPuestoGeneral(int p) const override { return p == 0 ? general : -1; }
    int getIdPuestoMontana(int p) const override { return p == 0 ? montana : -1; }
    int getIdPuestoRegularidad(int p) const override { return p == 0 ? puntos : -1; }
    int getIdPuestoSprints(int p) const override { return p == 0 ? sprints : -1; }
    // By default it is stage 3 of race kind 2 (the "_GIRO" keys), with no leader in any
    // classification (-1).
    int etapa = 3;
    int tipo = 2;
    int general = -1, montana = -1, puntos = -1, sprints = -1;
};

// Parses the text through an in-memory file and the script reader, then fills a jersey table from
// the resulting node; any text, even malformed, yields a table.
CCamisetasCiclistas tabla(const std::string& texto)
{
    CFicheroMemoria f(texto);
    CCamisetasCiclistas t;
    t.leer(leerScript(&f));
    return t;
}

// Team 10 appears twice so the later entry can be shown to win, rider 999 is not in the race, and
// rider 201 has a head but no jersey; the special keys lack "LIDER_REGULARIDAD_VUELTA".
const std::string kCamisetas = R"(
.EQUIPOS [ [ .ID 10 .CAMISETA "diez_viejo.tga" ] [ .ID 20 .CAMISETA "veinte.tga" ] [ .ID 10 .CAMISETA "diez.tga" ] ]
.CORREDORES [ [ .ID 102 .CAMISETA "propia.tga" .CABEZA "cara102.tga" ] [ .ID 999 .CAMISETA "nadie.tga" ]
              [ .ID 201 .CABEZA "cara201.tga" ] ]
.ESPECIALES [ .LIDER_TOUR "amarillo.tga" .LIDER_MONTANA_TOUR "topos.tga" .LIDER_SPRINTS_TOUR "rojo.tga"
              .LIDER_REGULARIDAD_TOUR "verde.tga" .LIDER_GIRO "rosa.tga" .LIDER_MONTANA_GIRO "azul.tga"
              .LIDER_SPRINTS_GIRO "gris.tga" .LIDER_REGULARIDAD_GIRO "malva.tga" .LIDER_VUELTA "oro.tga"
              .LIDER_MONTANA_VUELTA "monte.tga" .LIDER_SPRINTS_VUELTA "sprint.tga" ]
)";

using Nombres = std::vector<std::string>;

// A property-file section of these "key = value" lines (each on its own line) and nested sections.
std::string seccion(const std::string& nombre, const std::vector<std::string>& pares, const std::string& hijos = "")
{
    // For example seccion("L", {"Dist = 1"}) gives "[L:s]\n{\nDist = 1\n}\n"; the nested sections
    // go after the pairs and before the closing brace.
    std::string s = "[" + nombre + ":s]\n{\n";
    for (const std::string& p : pares)
        s += p + "\n";
    return s + hijos + "}\n";
}

TEST(CamisetasCiclistas, LineUpInTheAiNumberingWithTeamAndPersonalJerseys)
{
    ContextoLideres c;
    // Stage 0 with a known general leader checks that no leader's jersey is added on that stage.
    c.etapa = 0;
    c.general = 101;
    const std::vector<CCiclistaAlineado> v = alinearCiclistas(c, tabla(kCamisetas));
    ASSERT_EQ(v.size(), 5u);
    const int ids[] = {201, 202, 101, 102, 103};
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_EQ(v[i].idCiclista, ids[i]) << i;
    EXPECT_EQ(v[0].idEquipo, 20);
    EXPECT_EQ(v[2].idEquipo, 10);
    // Team 10 listed twice: the later name. Rider 102's own jersey after it, and his head; rider 201's head only.
    EXPECT_EQ(v[0].camisetas, Nombres{"veinte.tga"});
    EXPECT_EQ(v[0].cabezas, Nombres{"cara201.tga"});
    EXPECT_EQ(v[2].camisetas, Nombres{"diez.tga"});
    EXPECT_EQ(v[3].camisetas, (Nombres{"diez.tga", "propia.tga"}));
    EXPECT_EQ(v[3].cabezas, Nombres{"cara102.tga"});
    EXPECT_TRUE(v[4].cabezas.empty());
    // Stage 0: no leader's jersey, though a general leader is known.
    EXPECT_EQ(v[2].camisetas, Nombres{"diez.tga"});
}

TEST(CamisetasCiclistas, WithoutTeamsOnlyPersonalJerseys)
{
    ContextoLideres c;
    // The table has no team list, so the riders get no team jersey, and only rider 103 gets
    // anything, from his personal entry.
    const std::vector<CCiclistaAlineado> v =
        alinearCiclistas(c, tabla(".CORREDORES [ [ .ID 103 .CAMISETA \"sola.tga\" ] ]"));
    ASSERT_EQ(v.size(), 5u);
    for (int i : {0, 1, 2, 3})
        EXPECT_TRUE(v[std::size_t(i)].camisetas.empty()) << i;
    EXPECT_EQ(v[4].camisetas, Nombres{"sola.tga"});
}

TEST(CamisetasCiclistas, LeadersJerseysByRaceKindGeneralWinsLast)
{
    struct Caso {
        int tipo;
        int general, montana, puntos, sprints;
        Nombres rider101; // after his team's jersey
        Nombres rider202;
    };
    const Caso casos[] = {
        // The general and mountain leader ends in the general leader's jersey: it comes last.
        {2, 101, 101, -1, -1, {"azul.tga", "rosa.tga"}, {}}, {2, 101, 101, -1, 202, {"azul.tga", "rosa.tga"}, {"gris.tga"}},
        {1, -1, 202, 101, 101, {"sprint.tga"}, {"monte.tga"}}, // no "LIDER_REGULARIDAD_VUELTA": nothing tried
        {0, 101, -1, 202, -1, {"amarillo.tga"}, {"verde.tga"}}, // kinds 0 and 3 take the tour's keys
        {3, 202, 101, -1, -1, {"topos.tga"}, {"amarillo.tga"}},
        {7, -1, -1, -1, 101, {"rojo.tga"}, {}},
        {2, 555, -1, -1, -1, {}, {}}, // a leader who is not in the race
    };
    // Each case starts from a fresh context. The expected jersey lists begin with the team jersey,
    // and the case's leader jerseys are appended after it.
    for (const Caso& k : casos) {
        ContextoLideres c;
        c.tipo = k.tipo;
        c.general = k.general;
        c.montana = k.montana;
        c.puntos = k.puntos;
        c.sprints = k.sprints;
        const std::vector<CCiclistaAlineado> v = alinearCiclistas(c, tabla(kCamisetas));
        Nombres r101 = {"diez.tga"};
        r101.insert(r101.end(), k.rider101.begin(), k.rider101.end());
        Nombres r202 = {"veinte.tga"};
        r202.insert(r202.end(), k.rider202.begin(), k.rider202.end());
        // Index 2 is rider 101 (team 10) and index 1 is rider 202 (team 20), following the line-up
        // order.
        EXPECT_EQ(v[2].camisetas, r101) << "kind " << k.tipo;
        EXPECT_EQ(v[1].camisetas, r202) << "kind " << k.tipo;
    }
}

TEST(CamisetasCiclistas, SuffixOfEachRaceKind)
{
    // Only kinds 2 and 1 have their own suffix; every other value, including negative and large
    // ones, falls back to "_TOUR", which is why kind 7 in the case above reads
    // "LIDER_SPRINTS_TOUR".
    EXPECT_STREQ(CCamisetasCiclistas::sufijoCarrera(2), "_GIRO");
    EXPECT_STREQ(CCamisetasCiclistas::sufijoCarrera(1), "_VUELTA");
    for (int t : {0, 3, -1, 99})
        EXPECT_STREQ(CCamisetasCiclistas::sufijoCarrera(t), "_TOUR") << t;
}

TEST(CamisetasCiclistas, AnyBytesGiveATableAndALineUp)
{
    ContextoLideres c;
    c.general = 101;
    // The last input is built with an explicit length of 3 so the leading NUL byte is kept in the
    // string. Whatever the parser makes of each input, the line-up still holds all five riders and
    // never names an empty jersey.
    for (const std::string& t : {std::string(""), std::string("[[[["), std::string(".EQUIPOS 5 .CORREDORES \"x\""),
             std::string(".EQUIPOS [ [ .ID ] 7 ] .ESPECIALES [ .LIDER_GIRO ]"), std::string("\0\xff\x01", 3)}) {
        const std::vector<CCiclistaAlineado> v = alinearCiclistas(c, tabla(t));
        EXPECT_EQ(v.size(), 5u);
        for (const CCiclistaAlineado& a : v)
            for (const std::string& n : a.camisetas)
                EXPECT_FALSE(n.empty());
    }
}

// The phases the riders start at: the minimal-standard generator from 1234567, one step per rider in creation
// order, modulo the body animation's duration.
TEST(FasesCiclistas, FirstThreePhasesFromTheFixedSeed)
{
    // 1234567 x 48271 mod (2^31 - 1) = 1611725188; x 48271 again: 548986432; then 175855092.
    CSemillaAleatoria s(1234567);
    const std::int32_t estados[] = {1611725188, 548986432, 175855092};
    const int duracion = 1000;
    // With a duration of 1000 the three starting phases are 188, 432 and 92, the last three digits
    // of each state.
    for (std::int32_t e : estados) {
        const std::int32_t v = s.siguiente();
        EXPECT_EQ(v, e);
        EXPECT_EQ(v % duracion, e % 1000);
    }
}

TEST(TransicionesCiclistas, DestinoMarksDirectTransitionsOutOfRangeIgnored)
{
    // With three animations, Llano (0) points at 1 and at 9, which is out of range, and Cansado
    // (1) points at 2. Subida (2) points at -1, and the section without a "Destino" key adds
    // nothing.
    CFicheroMemoria f("[Definiciones:d]\n{\n[Animaciones:a]\n{\nPath = x/\n" +
        seccion("Llano", {"Anim = a.geo"}, seccion("T", {"Destino = 1"}) + seccion("U", {"Destino = 9"}) +
                                               seccion("V", {"Otra = 2"})) +
        seccion("Cansado", {"Anim = b.geo"}, seccion("T", {"Destino = 2"})) +
        seccion("Subida", {"Anim = c.geo"}, seccion("T", {"Destino = -1"})) + "}\n}\n");
    CFicheroPropiedades p(&f);
    CGrafoTransiciones g;
    ASSERT_TRUE(ficheros_ciclistas::cargarTransiciones(p, 3, g));
    std::deque<int> camino;
    // The path runs 0 to 1 to 2 and excludes the starting animation. Nothing leads back from 2,
    // because its -1 was dropped, so the reverse search fails and leaves the path empty.
    ASSERT_TRUE(g.getCamino(0, 2, camino));
    EXPECT_EQ(camino, (std::deque<int>{1, 2}));
    camino.clear();
    EXPECT_FALSE(g.getCamino(2, 0, camino));
    EXPECT_TRUE(camino.empty());
}

TEST(TransicionesCiclistas, NoDestinoNoTransitionsAndNoSectionFails)
{
    CFicheroMemoria f("[Definiciones:d]\n{\n[Animaciones:a]\n{\n" + seccion("A", {"Anim = a"}) + seccion("B", {"Anim = b"}) +
        "}\n}\n");
    CFicheroPropiedades p(&f);
    CGrafoTransiciones g;
    // Animations without "Destino" still load, but with no edges, so even 0 to 1 has no path.
    ASSERT_TRUE(ficheros_ciclistas::cargarTransiciones(p, 2, g));
    std::deque<int> camino;
    EXPECT_FALSE(g.getCamino(0, 1, camino));
    // An empty file, a file with no "Animaciones" section and a file with no "Definiciones"
    // section all make the load fail.
    for (const char* t : {"", "[Definiciones:d]\n{\n}\n", "[Animaciones:a]\n{\n}\n"}) {
        CFicheroMemoria m(t);
        CFicheroPropiedades q(&m);
        CGrafoTransiciones h;
        EXPECT_FALSE(ficheros_ciclistas::cargarTransiciones(q, 2, h)) << t;
    }
}

// Level geometry files written by the authoring library: the five meshes (the frame of two parts), or fewer.
class NivelesTest : public objetos3d_prueba::DispositivoGrabado {
protected:
    void SetUp() override
    {
        DispositivoGrabado::SetUp();
        // The temporary folder's "gfx/" is mounted as the "gfx/" root, so the level paths resolve
        // to the files that nivel writes.
        CSistemaFicheros::activar();
        tmp.crearCarpeta("gfx/bicis");
        CSistemaFicheros::agregarRaiz((tmp / "gfx/").c_str(), "gfx/");
        // Both bici0 ("CUADRO", capitalised names) and bici1 (all lower case) are expected to
        // load, so mesh names are matched regardless of case. The last two files lack "Bielas" or
        // have a one-part frame.
        nivel("bici0.geo", {"Cabeza", "CUADRO", "RuedaDel", "RuedaTras", "Bielas"});
        nivel("bici1.geo", {"cabeza", "cuadro", "ruedadel", "ruedatras", "bielas"});
        nivel("sinbielas.geo", {"Cabeza", "cuadro", "RuedaDel", "RuedaTras"});
        nivel("cuadrosolo.geo", {"Cabeza", "cuadro", "RuedaDel", "RuedaTras", "Bielas"}, 1);
    }
    void TearDown() override
    {
        CSistemaFicheros::cerrarTodo();
        DispositivoGrabado::TearDown();
    }
    // Every mesh gets one box per part, stacked by part index in y. Only a mesh named "cuadro" or
    // "CUADRO" takes partesCuadro parts; every other mesh takes one.
    void nivel(const std::string& fichero, const std::vector<std::string>& mallas, int partesCuadro = 2)
    {
        CAutorNodo nodo;
        for (const std::string& m : mallas) {
            CAutorMalla a(m, CAutorMalla::Formato::Normales);
            const bool cuadro = m == "cuadro" || m == "CUADRO";
            for (int p = 0; p < (cuadro ? partesCuadro : 1); ++p) {
                a.parte(p);
                a.caja(CVector3D(0, float(p), 0), CVector3D(10, float(p) + 10, 10), CColorVertice{});
            }
            nodo.agregar(a.construir());
        }
        ASSERT_TRUE(nodo.escribirFichero((tmp / ("gfx/bicis/" + fichero)).c_str()));
    }
    bool cargar(const std::string& lods, std::vector<CNivelLOD>& niveles, std::string& error)
    {
        // Wraps the level text in the "Definiciones" and "LODs" sections that the loader looks up.
        CFicheroMemoria f("[Definiciones:d]\n{\n  [LODs:l]\n  {\n" + lods + "  }\n}\n");
        CFicheroPropiedades p(&f);
        return ficheros_ciclistas::cargarLODs(p, niveles, error);
    }
    CarpetaTemporal tmp;
};

TEST_F(NivelesTest, LevelsSortedByDistanceInOneBuffer)
{
    std::vector<CNivelLOD> niveles;
    std::string error;
    // The far level is listed first, so the ascending order checked below comes from sorting by
    // "Dist", not from file order. "1500.5" also shows that the distance is read as a float.
    ASSERT_TRUE(cargar("Path = gfx/bicis/\n" + seccion("Lejos", {"GeomEstatica = bici1.geo", "Dist = 9000"}) +
                           seccion("Cerca", {"GeomEstatica = bici0.geo", "Dist = 1500.5"}),
        niveles, error))
        << error;
    ASSERT_EQ(niveles.size(), 2u);
    EXPECT_EQ(niveles[0].Dist, 1500.5f);
    EXPECT_EQ(niveles[1].Dist, 9000.0f);
    // One device buffer shared by every mesh of both levels.
    EXPECT_EQ(lineas("crearBuffer").size(), 1u);
    // The buffer id is taken from the first mesh and compared against every mesh of both levels.
    const int buffer = niveles[0].nodo.getMalla(0)->getBuffer();
    EXPECT_GE(buffer, 0);
    for (const CNivelLOD& n : niveles)
        for (int i = 0; i < n.nodo.getNumMallas(); ++i)
            EXPECT_EQ(n.nodo.getMalla(i)->getBuffer(), buffer);
}

TEST_F(NivelesTest, RefusalsSayWhatIsWrong)
{
    struct Caso {
        std::string lods;
        std::string enError;
    };
    const std::string ruta = "Path = gfx/bicis/\n";
    // The cases are a missing "Path" (named in quotes), a section missing "GeomEstatica" or "Dist"
    // (the section "L" is named), a non-numeric distance, a missing file (the full folder path is
    // given), a 256-character name, and a "Path" with no level section at all.
    const Caso casos[] = {
        {seccion("L", {"GeomEstatica = bici0.geo", "Dist = 1"}), "\"Path\""},
        {ruta + seccion("L", {"Dist = 1"}), "\"L\""},
        {ruta + seccion("L", {"GeomEstatica = bici0.geo"}), "\"L\""},
        {ruta + seccion("L", {"GeomEstatica = bici0.geo", "Dist = lejos"}), "not a number"},
        {ruta + seccion("L", {"GeomEstatica = falta.geo", "Dist = 1"}), "gfx/bicis/falta.geo"},
        {ruta + seccion("L", {"GeomEstatica = " + std::string(256, 'a'), "Dist = 1"}), "too long"},
        // A level without its cranks, and one whose frame has a single part, name the file and the mesh.
        {ruta + seccion("L", {"GeomEstatica = sinbielas.geo", "Dist = 1"}),
            "sinbielas.geo lacks a usable mesh \"Bielas\""},
        {ruta + seccion("L", {"GeomEstatica = cuadrosolo.geo", "Dist = 1"}),
            "cuadrosolo.geo lacks a usable mesh \"cuadro\""},
        {ruta, "no level"},
    };
    // Each refusal must return false and leave an error containing the expected piece of text.
    for (const Caso& c : casos) {
        std::vector<CNivelLOD> niveles;
        std::string error;
        EXPECT_FALSE(cargar(c.lods, niveles, error)) << c.lods;
        EXPECT_NE(error.find(c.enError), std::string::npos) << error;
    }
}

} // namespace
