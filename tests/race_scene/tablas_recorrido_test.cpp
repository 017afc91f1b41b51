// The course's shared tables and road files refuse what they cannot hold (names past their slots, ids past the
// largest, counts past the bytes, malformed grid records), and the road model's grid, camera cell, visible set and
// road points.
#include <gtest/gtest.h>

#include <string>

#include "recorrido_prueba.h"

namespace {

using namespace recorrido_prueba;

// Wraps the raw bytes in a stream so each case can hand the catalogue a plain string; the result
// is whatever the catalogue's own read returns.
bool leerCatalogoTablas(const std::string& bytes, CCatalogoPiezas& c)
{
    CFlujoBytes f(bytes);
    return c.leer(f);
}

// Id 7 appears twice in the map table, and the checks on it show that the first entry is kept and
// "otra" is dropped.
TEST(TablasRecorrido, TheCatalogueTakesNamesOf31AndItsFirstEntryPerId)
{
    CCatalogoPiezas c;
    ASSERT_TRUE(leerCatalogoTablas(bytesDe([](CFlujo& f) {
        CCatalogoPiezas::escribir(f, {{7, std::string(31, 'r')}, {7, "otra"}}, {{1, "prado", 3}}, {{2, "valla"}});
    }),
        c));
    EXPECT_EQ(c.getNombreMapa(7), "gfx/geometria/" + std::string(31, 'r') + ".map");
    EXPECT_EQ(c.getNombreGeoTerreno(7), std::string(31, 'r') + ".geo");
    // An id the catalogue never read gives an empty name rather than a failure.
    EXPECT_EQ(c.getNombreMapa(8), "");
    EXPECT_EQ(c.getValorPieza(1), 3);
    // Id 2 is only in the object table, so its piece value falls back to 0.
    EXPECT_EQ(c.getValorPieza(2), 0);
    EXPECT_FALSE(c.esPublicidad(2));
    ASSERT_TRUE(c.setEspacios({"valla", "Valla2"}));
    EXPECT_TRUE(c.esPublicidad(2));
    // This list replaces the earlier one, so the flag set by "valla" is gone, and a name that
    // differs only in case does not match.
    ASSERT_TRUE(c.setEspacios({"VALLA"})); // exact names only
    EXPECT_FALSE(c.esPublicidad(2));
    // A 32-character advertising name is refused, one past the 31 the catalogue accepts for its
    // own names.
    EXPECT_FALSE(c.setEspacios({std::string(32, 'v')}));
}

TEST(TablasRecorrido, RefusalsOfTheCatalogueAndTheTextureTable)
{
    struct Caso {
        const char* nombre;
        std::string bytes;
    };
    // Each case must fail, leave an error text, and leave the catalogue without the id 7 that a
    // successful read would define.
    const Caso catalogos[] = {
        {"a name of 32", bytesDe([](CFlujo& f) { CCatalogoPiezas::escribir(f, {{7, std::string(32, 'r')}}, {}, {}); })},
        {"a count past the bytes", bytesDe([](CFlujo& f) { f.escribirInt(1000); })},
        {"a negative count", bytesDe([](CFlujo& f) { f.escribirInt(-1); })},
        {"a name without its NUL", bytesDe([](CFlujo& f) {
             // Written field by field instead of with escribir, so that the name can break the
             // format that escribir would keep.
             f.escribirInt(1);
             f.escribirInt(7);
             f.escribirInt(1);
             f.escribirChar('a');
             f.escribirChar('b');
             f.escribirInt(0);
             f.escribirInt(0);
         })},
        {"no object table", bytesDe([](CFlujo& f) { CCatalogoPiezas::escribir(f, {}, {}, {}); }).substr(0, 8)},
    };
    for (const Caso& c : catalogos) {
        CCatalogoPiezas catalogo;
        EXPECT_FALSE(leerCatalogoTablas(c.bytes, catalogo)) << c.nombre;
        EXPECT_FALSE(catalogo.error().empty()) << c.nombre;
        EXPECT_EQ(catalogo.getNombreMapa(7), "") << c.nombre;
    }
    const Caso tablas[] = {
        {"a name of 128", bytesDe([](CFlujo& f) { ListaTexturas::escribir(f, 3, {{0, std::string(128, 't')}}); })},
        {"an id past the largest", bytesDe([](CFlujo& f) { ListaTexturas::escribir(f, 3, {{4, "a.tga"}}); })},
        {"a negative id", bytesDe([](CFlujo& f) { ListaTexturas::escribir(f, 3, {{-1, "a.tga"}}); })},
        {"a count past the bytes", bytesDe([](CFlujo& f) {
             f.escribirInt(100000000);
             f.escribirInt(3);
         })},
        {"cut short", bytesDe([](CFlujo& f) { ListaTexturas::escribir(f, 3, {{0, "a.tga"}}); }).substr(0, 12)},
    };
    // A refused table must also reset getMaxId to -1, so nothing from a partial read stays behind.
    for (const Caso& c : tablas) {
        ListaTexturas t;
        CFlujoBytes f(c.bytes);
        EXPECT_FALSE(t.leer(f)) << c.nombre;
        EXPECT_EQ(t.getMaxId(), -1) << c.nombre;
    }
    // 127 characters and the largest id, 3, are the limits that are still accepted; ids below it
    // that were never named give a null pointer.
    ListaTexturas t;
    CFlujoBytes f(bytesDe([](CFlujo& f) { ListaTexturas::escribir(f, 3, {{3, std::string(127, 't')}}); }));
    ASSERT_TRUE(t.leer(f));
    EXPECT_EQ(t.getNombre(3)->size(), 127u);
    EXPECT_EQ(t.getNombre(2), nullptr);
    EXPECT_FALSE(t.setPublicidad({std::string(128, 'a')}));
}

TEST(TablasRecorrido, TextureIdsFlagTheStepWithoutStoppingIt)
{
    ListaTexturas t;
    CFlujoBytes tabla(bytesDe([](CFlujo& f) { ListaTexturas::escribir(f, 3, {{0, "a.tga"}, {1, "b.tga"}}); }));
    ASSERT_TRUE(t.leer(tabla));
    // Only "a.tga" loads (as 5). Ids 0 and 1 name "a.tga" and "b.tga", so id 1 resolves but fails
    // to load.
    const ListaTexturas::Cargador cargar = [](const std::string& n) { return n == "a.tga" ? 5 : -1; };
    struct Caso {
        std::vector<int> ids;
        std::vector<int> texturas;
        bool ok;
    };
    // Id -1 gives -1 and still succeeds; an unnamed, missing or failed id gives -1 and false, and
    // the rest of the ids are still read, as the last case shows with 5.
    const Caso casos[] = {{{0, -1}, {5, -1}, true}, {{4}, {-1}, false}, {{2}, {-1}, false}, {{1}, {-1}, false},
        {{-7, 0}, {-1, 5}, false}};
    for (const Caso& c : casos) {
        CFlujoBytes f(bytesDe([&c](CFlujo& f) {
            for (int id : c.ids)
                f.escribirInt(id);
        }));
        std::vector<int> leidas;
        EXPECT_EQ(t.leerTexturas(f, int(c.ids.size()), leidas, cargar), c.ok);
        EXPECT_EQ(leidas, c.texturas);
    }
}

TEST(TablasRecorrido, RoadFilesRefuseMalformedBlocksAndGrids)
{
    // Grid records: S, N, rows, points a row.
    const int rejillas[][4] = {{12 + 24 * 26, 26, 13, 2}, {12 + 24 * 24, 24, 12, 2}, {12 + 24 * 13, 13, 13, 1},
        {12 + 24 * 26, 27, 13, 2}, {12 + 24 * 26 - 1, 26, 13, 2}, {12 + 24 * 26 + 8, 26, 13, 2}};
    // Only the first passes. The second and third agree in size and count yet are refused, so
    // consistency alone is not enough; the fourth's N is not rows times points, and the fifth and
    // sixth give S one byte short and eight bytes long.
    const bool validas[] = {true, false, false, false, false, false};
    for (std::size_t i = 0; i < std::size(rejillas); ++i) {
        CFlujoBytes f(bytesDe([&](CFlujo& f) {
            for (int v : rejillas[i])
                f.escribirInt(v);
            // Six floats per point, 24 bytes, so S is 12 bytes of counts plus 24 N; for N = 26
            // that is 636.
            for (int k = 0; k < rejillas[i][1] * 6; ++k)
                f.escribirFloat(1.0f);
            // A trailing int after the record, so a correct reader stops at 4 + 636 = 640 instead
            // of at the end of the stream.
            f.escribirInt(77);
        }));
        RejillaCarretera r;
        std::string error;
        EXPECT_EQ(r.leer(f, error), validas[i]) << i << " " << error;
        if (validas[i]) {
            EXPECT_EQ(f.getPosicion().valor(), 4 + 12 + 24 * 26); // at the record's end
            EXPECT_EQ(r.numPuntos, 26);
        }
    }
    const std::string bueno = mapaCurva();
    std::string malId = bueno;
    malId[0] = 1;
    std::string muchos = bueno;
    muchos[12] = 9; // nine segments in a block of one
    std::string ceroPuntos = bueno;
    ceroPuntos[16] = 0;
    // Two segments whose points add up past any index (found by the harness).
    std::string desbordado = bytesDe([](CFlujo& f) {
        escribirBloqueSegmentos(f, {{1482184792, 0.0f, 0.0f}, {1482184792, 0.0f, 0.0f}});
    });
    std::string demasiados = bytesDe([](CFlujo& f) {
        // One segment already holds the maximum number of points, so one more point in total is
        // one too many.
        escribirBloqueSegmentos(f, {{kMaxPuntosCarretera, 0.0f, 0.0f}, {1, 0.0f, 0.0f}});
    });
    // Every variant is refused, leaves no half-read segments and gives a reason.
    for (const std::string* b : {&malId, &muchos, &ceroPuntos, &desbordado, &demasiados}) {
        CFlujoBytes f(*b);
        std::vector<SegmentoFichero> s;
        std::string error;
        EXPECT_FALSE(leerBloqueSegmentos(f, s, error));
        EXPECT_TRUE(s.empty());
        EXPECT_FALSE(error.empty());
    }
}

TEST(TablasRecorrido, SlopesUnderOnePercentAreFlat)
{
    EXPECT_EQ(pendienteDeAngulo(0.5f * kUnGrado), 0.0f); // 100 tan(0.5 deg) = 0.87
    // 100 tan(1 degree) is about 1.7455, which passes the 1 percent floor; the sign follows the
    // angle.
    EXPECT_NEAR(pendienteDeAngulo(kUnGrado), 1.7455f, 1e-4);
    EXPECT_NEAR(pendienteDeAngulo(-kUnGrado), -1.7455f, 1e-4);
}

TEST(TablasRecorrido, PiecesPlaceTheirGridPoints)
{
    CPiezaRecorrido p;
    // Columns and rows are 20000 units apart and height steps 800 apart: 2, 3, 1 give (40000, 800,
    // 60000).
    p.setRejilla(2, 3, 1);
    EXPECT_FLOAT_EQ(p.getOrigen().x, 40000.0f);
    EXPECT_FLOAT_EQ(p.getOrigen().y, 800.0f);
    EXPECT_FLOAT_EQ(p.getOrigen().z, 60000.0f);
    p.setInvertida(true);
    p.setCarretera(rejillaPrueba(10), 0, {}, 1);
    // Inverted, the grid is read from the end: (0, 0) maps to 13 × 10 − 1 = 129 and (12, 9) maps
    // to 0.
    EXPECT_EQ(p.indiceRejilla(0, 0), 129); // 13 x 10: the last stored point
    EXPECT_EQ(p.indiceRejilla(12, 9), 0);
    // Stored point 129 is row 12, point 9: (12, 0, 9).
    const CVector3D a = p.puntoRejilla(0, 0);
    EXPECT_FLOAT_EQ(a.x, 40012.0f);
    EXPECT_FLOAT_EQ(a.z, 60009.0f);
    const CVector3D ang = p.angulosPunto(0, 0);
    EXPECT_NEAR(ang.x, -0.12f, 1e-6);
    // The inverted point's heading comes out half a turn on, 0.1 + π.
    EXPECT_NEAR(ang.y, 0.1f + 3.1415927f, 1e-6);
    EXPECT_NEAR(ang.z, -0.009f, 1e-6);
    CPiezaRecorrido q;
    q.setAngulo(90.9f); // 90 degrees: (x, z) -> (z, -x)
    q.setCarretera(rejillaPrueba(10), 0, {}, 1);
    const CVector3D b = q.puntoRejilla(1, 2);
    // Point (1, 2) is local (1, 0, 2); turned by 90 degrees it becomes (2, 0, −1) from an origin
    // of zero.
    EXPECT_NEAR(b.x, 2.0f, 1e-4);
    EXPECT_NEAR(b.z, -1.0f, 1e-4);
}

// A mesh takes one texture per part: a longer list is cut to the parts and reported, the mesh placed all the same.
TEST(TablasRecorrido, ATextureListLongerThanTheMeshsPartsIsFalse)
{
    struct Caso {
        std::vector<int> texturas;
        int partes;
        bool resultado;
        std::vector<int> quedan;
    };
    // Fewer textures than parts, including none, is accepted; more textures than parts, or any
    // texture with zero parts, returns false and keeps only the first partes entries.
    const Caso casos[] = {{{}, 1, true, {}}, {{5}, 1, true, {5}}, {{5, -1}, 2, true, {5, -1}}, {{5, 6}, 1, false, {5}},
        {{5}, 0, false, {}}, {{5, 6, 7}, 2, false, {5, 6}}};
    for (const Caso& c : casos) {
        // Labels each case as count × 10 + parts, for example 32 for three textures on two parts.
        SCOPED_TRACE(c.texturas.size() * 10 + std::size_t(c.partes));
        CPiezaRecorrido p;
        EXPECT_EQ(p.setCarretera(rejillaPrueba(2), 0, c.texturas, c.partes), c.resultado);
        EXPECT_EQ(p.agregarTerreno(0, c.texturas, 3, c.partes), c.resultado);
        EXPECT_EQ(p.agregarObjeto(0, 1, c.texturas, CVector3D(), CVector3D(), c.partes), c.resultado);
        EXPECT_EQ(p.getMallaPrincipal().texturas, c.quedan);
        // A false result still adds the terrain and the object, and the mesh is still counted by
        // conMalla.
        ASSERT_EQ(p.getTerrenos().size(), 1u);
        EXPECT_EQ(p.getTerrenos()[0].texturas, c.quedan);
        ASSERT_EQ(p.getObjetos().size(), 1u);
        EXPECT_EQ(p.getObjetos()[0].texturas, c.quedan);
        EXPECT_TRUE(p.conMalla());
    }
}

TEST(TablasRecorrido, TheCameraCellRoundsHalvesAwayFromZero)
{
    const std::pair<float, int> casos[] = {
        {-10000.0f, -1}, {9999.9f, 0}, {10000.0f, 1}, {-9999.9f, 0}, {0.0f, 0}, {30000.0f, 2}, {-30000.0f, -2}};
    for (const auto& [x, celda] : casos)
        EXPECT_EQ(CRecorrido3D::celdaDe(x), celda) << x;
}

class ModeloRecorridoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Writes the world into the temporary folder before the course binary is read with
        // recursos.
        escribirMundo(tmp);
        CFlujoBytes f(binarioPrueba());
        ASSERT_TRUE(r.leerBinario(f, true, recursos)) << r.getError();
    }
    // Closes every open file so the next test starts with the file layer empty.
    void TearDown() override { CSistemaFicheros::cerrarTodo(); }
    CarpetaTemporal tmp;
    RecursosPrueba recursos;
    CRecorrido3D r;
};

TEST_F(ModeloRecorridoTest, GridNeighboursAndTheVisibleSet)
{
    EXPECT_EQ(r.getAnchoRejilla(), 2);
    EXPECT_EQ(r.getAltoRejilla(), 2);
    EXPECT_EQ(r.getZMinRejilla(), 3);
    // (2, 3): (0, 1) finds piece 1 before (1, 1) finds piece 2; (3, 4): (-1, 0) before (-1, -1).
    EXPECT_EQ(r.getTerreno(0).getValores(), (std::vector<int>{1, 2}));
    EXPECT_EQ(r.getTerreno(2).getValores(), (std::vector<int>{1, 0}));
    // (50000, 80000) falls in cell (3, 4) since 2.5 rounds to 3; the filter drops terrain 1 from
    // the visible set.
    r.update(CVector3D(50000.0f, 0.0f, 80000.0f), [](int t) { return t != 1; });
    EXPECT_EQ(r.getTerrenoActual(), 2);
    EXPECT_EQ(r.getTerrenosVisibles(), (std::vector<int>{2, 0}));
    EXPECT_EQ(r.getSegmentosVisibles(), (std::vector<int>{4, 0, 1}));
    // Off the grid the last piece stays the centre.
    r.update(CVector3D(-500000.0f, 0.0f, 0.0f), nullptr);
    EXPECT_EQ(r.getTerrenoActual(), 2);
    EXPECT_EQ(r.getTerrenosVisibles(), (std::vector<int>{2, 1, 0}));
}

TEST_F(ModeloRecorridoTest, RoadPointsAlongTheCourse)
{
    // The inverted piece's first point is its grid's last: row 12, point 39 at (12, 0, 39) from (40000, 0, 80000).
    CVector3D v;
    // Lane 0, point 0 of segment 2, read from the grid of the inverted piece.
    ASSERT_TRUE(r.getPosicionPunto({0, 0, 2}, v));
    EXPECT_FLOAT_EQ(v.x, 40012.0f);
    EXPECT_FLOAT_EQ(v.z, 80039.0f);
    // Segment 5 is past the course and −1 before it, so both lookups return false.
    EXPECT_FALSE(r.getPosicionPunto({0, 0, 5}, v));
    EXPECT_FALSE(r.getOrientacionPunto({0, 0, -1}, v));
    struct Caso {
        PuntoCarretera de, a;
    };
    // Points advance within a segment; point 29, the last of segment 1, goes to point 0 of segment
    // 2; point 1, the last of segment 4, stays put; the lane never changes.
    const Caso casos[] = {{{3, 4, 0}, {3, 5, 0}}, {{3, 29, 1}, {3, 0, 2}}, {{0, 1, 4}, {0, 1, 4}}, {{0, 0, 4}, {0, 1, 4}}};
    for (const Caso& c : casos) {
        const PuntoCarretera p = r.avanzarPunto(c.de);
        EXPECT_EQ((std::vector<int>{p.carril, p.punto, p.segmento}), (std::vector<int>{c.a.carril, c.a.punto, c.a.segmento}));
    }
    PuntoCarretera meta{6, 0, 0};
    ASSERT_TRUE(r.getPosicionMeta(meta, 1));
    // With 1 the finish is point 5 of segment 3 and lane 6 is kept as given; 4 is refused.
    EXPECT_EQ((std::vector<int>{meta.carril, meta.punto, meta.segmento}), (std::vector<int>{6, 5, 3}));
    EXPECT_FALSE(r.getPosicionMeta(meta, 4));
}

} // namespace
