// The two course formats read into one road model: segments (inverted pieces reversed and renumbered), checkpoints,
// global points, shared road grids and geometries loaded once, textures and adverts, and every refusal of bad input.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <cstring>
#include <string>

#include "core/informe_error.h"
#include "core/propiedades.h"
#include "recorrido_prueba.h"

namespace {

using namespace recorrido_prueba;

// Fixture giving each test a fresh temporary folder holding the fixture's world files, an advert
// counter set back to its start, a resource set that counts loads and texture references, and an
// empty course.
class LectoresRecorridoTest : public ::testing::Test {
protected:
    // escribirMundo writes the road, geometry and texture files the readers open by path. The
    // advert reset makes the first reading in every test show kAnuncio1, which the advert test
    // counts from.
    void SetUp() override
    {
        escribirMundo(tmp);
        ListaTexturas::reiniciarPublicidad();
    }
    // Closes every file CSistemaFicheros still holds, so open handles and open counts start clean
    // for the next test.
    void TearDown() override { CSistemaFicheros::cerrarTodo(); }

    // Feeds the bytes to the binary reader straight from memory, so no course file is opened. Road
    // and geometry files are still read from the temporary folder. `objetos` goes through
    // unchanged and defaults to reading objects.
    bool leerBinario(const std::string& bytes, bool objetos = true)
    {
        CFlujoBytes f(bytes);
        return recorrido.leerBinario(f, objetos, recursos);
    }
    // Goes through `cargar` by path, so the reader is picked by the file's name, as `.bin` and
    // `.dat` are in the first test. The script always lands at the same path and replaces any
    // earlier one.
    bool leerTexto(const std::string& texto, bool objetos = true)
    {
        tmp.escribir("pistas/prueba.dat", texto);
        return recorrido.cargar("pistas/prueba.dat", objetos, recursos);
    }

    // `recursos` counts each geometry load (`veces`) and records texture references taken and
    // given back (`tomadas`, `liberadas`). Tests that need separate counts build their own
    // RecursosPrueba.
    CarpetaTemporal tmp;
    RecursosPrueba recursos;
    CRecorrido3D recorrido;
};

// What both formats give for the fixture course.
void comprobarRecorridoLectores(const CRecorrido3D& r)
{
    // One row per course segment: turn angle, point count, slope in percent, owning piece, and
    // first point counted from the start of that piece.
    struct Esperado {
        float angulo;
        int numPuntos;
        float pendiente;
        int terreno, primerPunto;
    };
    // 100 tan(1 deg) = 1.7455; half a degree is flat; the inverted piece takes 30 then 10, negated.
    const Esperado segmentos[] = {{0.1f, 10, 0.0f, 0, 0}, {0.2f, 30, 1.74551f, 0, 10}, {-0.2f, 30, -1.74551f, 1, 0},
        {-0.1f, 10, 0.0f, 1, 30}, {-0.3f, 2, 0.0f, 2, 0}};
    // Piece 0 gives two segments, inverted piece 1 gives two, and piece 2 gives one. That is why
    // `terreno` runs 0, 0, 1, 1, 2.
    ASSERT_EQ(r.getNumSegmentos(), 5);
    for (int i = 0; i < 5; ++i) {
        const SegmentoCarretera* s = r.getSegmento(i);
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(s->angulo, segmentos[i].angulo);
        EXPECT_EQ(s->numPuntos, segmentos[i].numPuntos);
        EXPECT_NEAR(s->pendiente, segmentos[i].pendiente, 1e-4);
        EXPECT_EQ(s->terreno, segmentos[i].terreno);
        EXPECT_EQ(s->primerPunto, segmentos[i].primerPunto);
    }
    // Indices outside 0..4 give null rather than failing.
    EXPECT_EQ(r.getSegmento(5), nullptr);
    EXPECT_EQ(r.getSegmento(-1), nullptr);
    // 10 + 30 + 30 + 10 + 2 = 82 points over the whole course.
    EXPECT_EQ(r.getNumPuntos(), 82);
    // Each piece starts after the points of the pieces before it: 10 + 30 = 40 for piece 1, and 40
    // + 40 = 80 for piece 2.
    EXPECT_EQ(r.getTerreno(1).getPrimerPunto(), 40);
    EXPECT_EQ(r.getTerreno(2).getPrimerPunto(), 80);
    // These are the course indices of the two segments whose `terreno` is 1.
    EXPECT_EQ(r.getTerreno(1).getMarcas(), (std::vector<int>{2, 3}));
    // On the inverted piece (segments from 0 and 30) point 35 lies 5 into the second, point 5 in the first; on the
    // plain one (from 0 and 10) point 35 lies 25 into the second.
    const int metas[4][5] = {{SALIDA, 0, 0, 0, 0}, {SPRINT_ESPECIAL, 1, 3, 5, 75},
        {LLEGADA, 1, 2, 5, 45}, {PUNTO_DE_CRONOMETRAJE, 0, 1, 25, 35}};
    // Each row is kind, piece, course-wide segment index, point within the piece, and course
    // point. The course point is the piece's first point plus the position, for example 40 + 35 =
    // 75 for the sprint on piece 1.
    ASSERT_EQ(r.getMetas().size(), 4u);
    for (int i = 0; i < 4; ++i) {
        const MetaRecorrido& m = r.getMetas()[std::size_t(i)];
        EXPECT_EQ((std::vector<int>{m.tipo, m.terreno, m.segmento, m.punto, m.puntoGlobal}),
            std::vector<int>(metas[i], metas[i] + 5));
    }
    // Matches piece 0's angle of a quarter turn.
    EXPECT_NEAR(r.getOrientacionInicial(), 1.5707963f, 1e-6);
    const CPiezaRecorrido& p0 = r.getTerreno(0);
    EXPECT_FLOAT_EQ(p0.getOrigen().x, 40000.0f);
    // 800 is one height step, and the text fixture gives piece 0 `Altura = 1`.
    EXPECT_FLOAT_EQ(p0.getOrigen().y, 800.0f);
    EXPECT_FLOAT_EQ(p0.getOrigen().z, 60000.0f);
    EXPECT_NEAR(p0.getAngulo(), 1.5707963f, 1e-6); // 90.7 degrees counts as 90
    EXPECT_TRUE(r.getTerreno(1).esInvertida());
    EXPECT_TRUE(r.tieneCielo());
}

// The file is written lower-case but opened as `PRUEBA.BIN`, and the reading still succeeds. The
// text course gets its own RecursosPrueba, so each format's load counts are checked on their own.
TEST_F(LectoresRecorridoTest, BothFormatsGiveTheSameRoadModel)
{
    tmp.escribir("pistas/prueba.bin", binarioPrueba());
    ASSERT_TRUE(recorrido.cargar("pistas/PRUEBA.BIN", true, recursos)) << recorrido.getError();
    comprobarRecorridoLectores(recorrido);
    CRecorrido3D texto;
    RecursosPrueba otros;
    tmp.escribir("pistas/prueba.dat", textoPrueba());
    ASSERT_TRUE(texto.cargar("pistas/prueba.dat", true, otros)) << texto.getError();
    comprobarRecorridoLectores(texto);
    // One grid and main mesh per road id, one geometry per part and object id, whatever the format.
    for (const RecursosPrueba* r : {&recursos, &otros})
        for (const char* g : {"recta.geo", "curva.geo", "prado.geo", "bosque.geo", "poste.geo", "farola.geo"})
            EXPECT_EQ(r->veces(g), 1) << g;
    // A `.txt` name is refused, as is a `.bin` path with no file behind it.
    EXPECT_FALSE(recorrido.cargar("pistas/prueba.txt", true, recursos));
    EXPECT_FALSE(recorrido.cargar("pistas/falta.bin", true, recursos));
}

// Textures come from fixture ids mapped through RecursosPrueba. The slope codes and object meshes
// here are read from the binary course; the text format gives other slope codes, as a later case
// shows.
TEST_F(LectoresRecorridoTest, TheBinaryCourseGivesTexturesSlopeCodesAndAdverts)
{
    ASSERT_TRUE(leerBinario(binarioPrueba())) << recorrido.getError();
    // No id in the fixture is bad, so no texture warning is raised.
    EXPECT_FALSE(recorrido.getAvisoTexturas());
    const CPiezaRecorrido& p0 = recorrido.getTerreno(0);
    EXPECT_EQ(p0.getMallaPrincipal().texturas, std::vector<int>{kAsfalto});
    EXPECT_EQ(p0.getPendientes(), (std::vector<int>{3, 0}));
    ASSERT_EQ(p0.getObjetos().size(), 5u); // a post, two lamp meshes, two billboard meshes
    EXPECT_EQ(p0.getObjetos()[0].texturas, std::vector<int>{kCartel});
    EXPECT_NEAR(p0.getObjetos()[0].rotacion.y, 1.5707963f, 1e-6);
    EXPECT_FLOAT_EQ(p0.getObjetos()[0].posicion.z, 3.0f);
    EXPECT_EQ(p0.getObjetos()[1].texturas, std::vector<int>{kHierba});
    EXPECT_EQ(p0.getObjetos()[2].texturas, std::vector<int>{kAsfalto});
    // The billboard keeps its own first part and shows the advert at the counter.
    EXPECT_EQ(p0.getObjetos()[3].texturas, (std::vector<int>{-1, kAnuncio1}));
    EXPECT_EQ(p0.getObjetos()[4].texturas, (std::vector<int>{-1, kAnuncio1}));
    // A shared texture makes one record whose count is the sum over the pieces.
    const auto& usadas = recorrido.getTexturasUsadas();
    ASSERT_EQ(usadas.size(), 4u);
    // Each row is texture, number of uses, and first and last piece using it. Grass appears on
    // pieces 0 through 2 and is counted 5 times in one record.
    const int esperadas[4][4] = {{kAsfalto, 3, 0, 1}, {kHierba, 5, 0, 2}, {kCartel, 1, 0, 0}, {kAnuncio1, 2, 0, 0}};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ((std::vector<int>{usadas[std::size_t(i)].textura, usadas[std::size_t(i)].usos,
                      usadas[std::size_t(i)].primerTerreno, usadas[std::size_t(i)].ultimoTerreno}),
            std::vector<int>(esperadas[i], esperadas[i] + 4));
}

// The expected adverts step by one per reading and come back to kAnuncio1 on the fourth. The start
// at kAnuncio1 relies on the reset in SetUp. Both billboard meshes in a single reading show the
// same advert.
TEST_F(LectoresRecorridoTest, AdvertsTurnOncePerReadingAndWrapAfterThree)
{
    const int esperado[4] = {kAnuncio1, kAnuncio1 + 1, kAnuncio1 + 2, kAnuncio1};
    for (int i = 0; i < 4; ++i) {
        CRecorrido3D r;
        CFlujoBytes f(binarioPrueba());
        ASSERT_TRUE(r.leerBinario(f, true, recursos));
        ASSERT_EQ(r.getTerreno(0).getObjetos()[3].texturas.size(), 2u);
        EXPECT_EQ(r.getTerreno(0).getObjetos()[3].texturas[1], esperado[i]) << i;
    }
}

TEST_F(LectoresRecorridoTest, ASkyThatDoesNotLoadIsReportedAndTheCourseHasNone)
{
    // Created before the reading so it collects what the reading reports. `vaciar` empties it
    // before the second reading.
    CRegistroErrores registro;
    RecorridoFichero r = recorridoPrueba();
    r.cielo = "nube";
    // An unknown sky does not refuse the course: the reading succeeds without a sky and the sky's
    // name is reported.
    ASSERT_TRUE(leerBinario(binarioPrueba(r))) << recorrido.getError();
    EXPECT_FALSE(recorrido.tieneCielo());
    EXPECT_TRUE(registro.contiene("nube"));
    registro.vaciar();
    CRecorrido3D conCielo;
    RecursosPrueba otros;
    CFlujoBytes f(binarioPrueba());
    ASSERT_TRUE(conCielo.leerBinario(f, true, otros)) << conCielo.getError();
    EXPECT_TRUE(conCielo.tieneCielo());
    // A sky that loads reports nothing.
    EXPECT_TRUE(registro.textos().empty());
}

// One change to the fixture's binary course and what the reading gives.
struct CasoBinario {
    // Each case records its name, its change to the fixture course (null keeps the file as it is),
    // whether objects are read, whether the reading must succeed, and a check that may be null.
    const char* nombre;
    std::function<void(RecorridoFichero&)> cambiar;
    bool objetos;
    bool carga;
    std::function<void(const CRecorrido3D&)> comprobar;
};

TEST_F(LectoresRecorridoTest, EdgesAndRefusalsOfTheBinaryCourse)
{
    // Piece 1 has 40 points, so point 39 is accepted and 40 is refused. On the inverted piece (30
    // then 10) point 39 lies 9 into the second segment. A sky name of 251 characters is read and
    // 252 is refused. The finish must lie at a later course point than the start: piece 0 point 39
    // is course point 39, and piece 1 point 0 is course point 40, so one point past is enough.
    const CasoBinario casos[] = {
        {"kind 15", [](RecorridoFichero& r) { r.metas[1].tipo = 15; }, true, false, nullptr},
        {"kind -1", [](RecorridoFichero& r) { r.metas[0].tipo = -1; }, true, false, nullptr},
        {"checkpoint on a missing piece", [](RecorridoFichero& r) { r.metas[2].terreno = 3; }, true, false, nullptr},
        {"checkpoint past the road", [](RecorridoFichero& r) { r.metas[1].punto = 40; }, true, false, nullptr},
        {"checkpoint before the road", [](RecorridoFichero& r) { r.metas[1].punto = -1; }, true, false, nullptr},
        {"the last point", [](RecorridoFichero& r) { r.metas[1].punto = 39; }, true, true,
            [](const CRecorrido3D& r) { EXPECT_EQ(r.getMetas()[1].punto, 9); }},
        {"road not in the catalogue", [](RecorridoFichero& r) { r.piezas[2].carretera = 8; }, true, false, nullptr},
        {"texture ids unknown or past the largest", [](RecorridoFichero& r) {
             // Bad ids do not refuse the course. Each gives -1 for that piece's main mesh and sets
             // the texture warning.
             r.piezas[0].textura = 3;
             r.piezas[1].textura = 9;
             r.piezas[2].textura = 4; // named, but the file does not load
         },
            true, true,
            [](const CRecorrido3D& r) {
                for (int i = 0; i < 3; ++i)
                    EXPECT_EQ(r.getTerreno(i).getMallaPrincipal().texturas, std::vector<int>{-1});
                EXPECT_TRUE(r.getAvisoTexturas());
            }},
        {"more textures than the terrain part's mesh has parts", [](RecorridoFichero& r) {
             // Three ids for a terrain part whose mesh has one part.
             r.piezas[1].partes[0].texturas = {1, 0, 0};
         },
            true, true,
            [](const CRecorrido3D& r) {
                // Only the first id, 1, is kept (grass), and the extra two raise the warning.
                EXPECT_EQ(r.getTerreno(1).getTerrenos()[0].texturas, std::vector<int>{kHierba});
                EXPECT_TRUE(r.getAvisoTexturas());
            }},
        {"one- and two-mesh objects skipped", nullptr, false, true,
            [](const CRecorrido3D& r) {
                // With objects off no object mesh is kept, and segments, checkpoints and points
                // come out as with objects.
                EXPECT_TRUE(r.getTerreno(0).getObjetos().empty());
                comprobarRecorridoLectores(r);
            }},
        {"an unknown sky", [](RecorridoFichero& r) { r.cielo = "nube"; }, true, true,
            [](const CRecorrido3D& r) { EXPECT_FALSE(r.tieneCielo()); }},
        {"a sky name of 252 characters", [](RecorridoFichero& r) { r.cielo = std::string(252, 'c'); }, true, false,
            nullptr},
        {"a sky name of 251 characters", [](RecorridoFichero& r) { r.cielo = std::string(251, 'c'); }, true, true,
            nullptr},
        {"two pieces in one cell", [](RecorridoFichero& r) { r.piezas[2].x = 2, r.piezas[2].z = 3; }, true, true,
            [](const CRecorrido3D& r) { EXPECT_EQ(r.buscarCelda(2, 3), 0); }},
        {"a cell beyond reach", [](RecorridoFichero& r) { r.piezas[1].z = 100001; }, true, false, nullptr},
        // A race starts at the first checkpoint and ends at the last: without both it never ends.
        {"no checkpoints", [](RecorridoFichero& r) { r.metas.clear(); }, true, false,
            [](const CRecorrido3D& r) {
                // The count in the message is the number of checkpoints in the file.
                EXPECT_EQ(r.getError(),
                    "a course needs two checkpoints or more, a start (the first) and a finish (the last): it has 0");
            }},
        {"the start alone", [](RecorridoFichero& r) { r.metas.resize(1); }, true, false, nullptr},
        {"the finish on the start", [](RecorridoFichero& r) { r.metas = {{SALIDA, 1, 35}, {LLEGADA, 1, 35}}; }, true,
            false,
            [](const CRecorrido3D& r) {
                // Piece 1's road starts at course point 40.
                EXPECT_EQ(r.getError(),
                    "the finish (LLEGADA, course point 75) is not past the start (SALIDA, course point 75)");
            }},
        {"the finish before the start", [](RecorridoFichero& r) { r.metas = {{SALIDA, 1, 0}, {LLEGADA, 0, 39}}; },
            true, false, nullptr},
        {"the finish a point past the start", [](RecorridoFichero& r) { r.metas = {{SALIDA, 0, 39}, {LLEGADA, 1, 0}}; },
            true, true, [](const CRecorrido3D& r) { EXPECT_EQ(r.getMetas().back().puntoGlobal, 40); }},
        // 20000 steps of 800 units is 16,000,000, under the 2^24 past which a float rounds a road point by 2.
        {"heights 20000 steps up and down",
            [](RecorridoFichero& r) { r.piezas[0].altura = 20000, r.piezas[2].altura = -20000; }, true, true,
            [](const CRecorrido3D& r) { EXPECT_EQ(r.getTerreno(2).getOrigen().y, -16000000.0f); }},
        {"a height of 20001 steps", [](RecorridoFichero& r) { r.piezas[1].altura = 20001; }, true, false,
            [](const CRecorrido3D& r) { EXPECT_EQ(r.getError(), "piece 1: height 20001 is beyond 20000"); }},
        {"a height of -20001 steps", [](RecorridoFichero& r) { r.piezas[2].altura = -20001; }, true, false, nullptr},
        {"the lowest height a file can hold", [](RecorridoFichero& r) { r.piezas[0].altura = INT_MIN; }, true, false,
            [](const CRecorrido3D& r) { EXPECT_EQ(r.getError(), "piece 0: height -2147483648 is beyond 20000"); }},
        {"a piece count past the file", [](RecorridoFichero& r) { r.piezas.resize(2); }, true, false, nullptr},
    };
    // Every case changes a fresh copy of the fixture course and reads it with its own resources,
    // so no case's loads or references leak into another.
    for (const CasoBinario& c : casos) {
        SCOPED_TRACE(c.nombre);
        RecorridoFichero r = recorridoPrueba();
        if (c.cambiar)
            c.cambiar(r);
        std::string bytes = binarioPrueba(r);
        // This case relies on the first byte of the course being the piece count. After the list
        // is cut to two pieces, the count is set back to 3 so the header claims a piece the bytes
        // do not hold.
        if (std::string(c.nombre) == "a piece count past the file")
            bytes[0] = 3;
        CRecorrido3D leido;
        CFlujoBytes f(bytes);
        RecursosPrueba recursosCaso;
        const bool ok = leido.leerBinario(f, c.objetos, recursosCaso);
        // The error text is printed when the outcome is not the expected one.
        EXPECT_EQ(ok, c.carga) << leido.getError();
        if (!ok) {
            // A refused reading always leaves a non-empty reason.
            EXPECT_FALSE(leido.getError().empty());
        }
        // The check runs only when the outcome matched, so a check never inspects a course whose
        // outcome was already wrong.
        if (ok == c.carga && c.comprobar)
            c.comprobar(leido);
        leido.liberar(recursosCaso);
        // `liberar` leaves no pieces whether the reading succeeded or failed half-way.
        EXPECT_EQ(leido.getNumTerrenos(), 0);
    }
}

TEST_F(LectoresRecorridoTest, AnObjectWhoseGeometryDoesNotLoadFailsEvenWithObjectsOff)
{
    // Removing the lamp geometry from the known meshes makes its load fail. The reading fails even
    // with objects off, so object geometry is still loaded then. The error names the missing file.
    recursos.mallas.erase("farola.geo");
    EXPECT_FALSE(leerBinario(binarioPrueba(), false));
    EXPECT_NE(recorrido.getError().find("farola"), std::string::npos) << recorrido.getError();
}

// The first loop cuts the course at every length short of the whole, and every cut must be
// refused. The second loop keeps the course whole and cuts the curve's road file instead, which is
// read from the temporary folder during the reading.
TEST_F(LectoresRecorridoTest, EveryTruncationOfTheCourseAndOfItsRoadFileFails)
{
    const std::string curso = binarioPrueba();
    for (std::size_t n = 0; n < curso.size(); ++n) {
        CRecorrido3D r;
        CFlujoBytes f(curso.substr(0, n));
        RecursosPrueba recursosCaso;
        EXPECT_FALSE(r.leerBinario(f, true, recursosCaso)) << n;
    }
    const std::string mapa = mapaCurva();
    for (std::size_t n = 0; n < mapa.size(); ++n) {
        tmp.escribir("gfx/geometria/curva.map", mapa.substr(0, n));
        CRecorrido3D r;
        CFlujoBytes f(curso);
        RecursosPrueba recursosCaso;
        EXPECT_FALSE(r.leerBinario(f, true, recursosCaso)) << n;
    }
}

// Pieces sharing a road file: the file opens once per reading, each piece still gets the file's segments from its
// start (reversed when inverted) and a bad shared file fails at the first piece that names it.
TEST_F(LectoresRecorridoTest, PiecesSharingARoadFileOpenItOncePerReading)
{
    // Pieces on cells (i, 0) without objects: `recta` pieces on road 7 (odd ones inverted), then `curva` ones on 9.
    auto curso = [](int rectas, int curvas) {
        // Every generated piece is a copy of fixture piece 1, moved to its own cell and pointed at
        // road 7 or 9. The start is on the first piece at point 0, and the finish is on the last
        // piece at point 1.
        RecorridoFichero r = recorridoPrueba();
        const RecorridoFichero::Pieza modelo = r.piezas[1];
        r.piezas.clear();
        for (int i = 0; i < rectas + curvas; ++i) {
            RecorridoFichero::Pieza p = modelo;
            p.x = i;
            p.z = 0;
            p.carretera = i < rectas ? 7 : 9;
            p.invertida = i < rectas ? i % 2 : 0;
            r.piezas.push_back(p);
        }
        r.metas = {{SALIDA, 0, 0}, {LLEGADA, rectas + curvas - 1, 1}};
        return binarioPrueba(r);
    };
    // Returns the number of files opened during one `cargar`, the course file included.
    // Differences between these counts show how often the road files are opened.
    auto aperturas = [this](const std::string& bytes, CRecorrido3D& r, RecursosPrueba& recursosCaso) {
        tmp.escribir("pistas/compartida.bin", bytes);
        const long long antes = CSistemaFicheros::numAperturas();
        EXPECT_TRUE(r.cargar("pistas/compartida.bin", true, recursosCaso)) << r.getError();
        return CSistemaFicheros::numAperturas() - antes;
    };

    CRecorrido3D una, seis, siete;
    RecursosPrueba ru, rs, rv;
    // One straight piece and six open the same number of files, so road 7's file opens once
    // however many pieces name it. Adding one curve piece adds exactly one open.
    const long long base = aperturas(curso(1, 0), una, ru);
    EXPECT_EQ(aperturas(curso(6, 0), seis, rs), base);
    EXPECT_EQ(aperturas(curso(6, 1), siete, rv), base + 1);

    // 10 then 30 points a piece, 30 then 10 inverted; 100 tan(1 deg) = 1.7455, half a degree flat.
    ASSERT_EQ(siete.getNumSegmentos(), 13);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        const bool inv = i % 2 != 0;
        const SegmentoCarretera* a = siete.getSegmento(2 * i);
        const SegmentoCarretera* b = siete.getSegmento(2 * i + 1);
        // Inverted pieces swap the point counts and start their second segment at 30 instead of
        // 10. Both segments keep their own piece index.
        EXPECT_EQ((std::vector<int>{a->numPuntos, b->numPuntos, a->terreno, b->terreno, a->primerPunto,
                      b->primerPunto}),
            (std::vector<int>{inv ? 30 : 10, inv ? 10 : 30, i, i, 0, inv ? 30 : 10}));
        EXPECT_FLOAT_EQ(a->angulo, inv ? -0.2f : 0.1f);
        EXPECT_FLOAT_EQ(b->angulo, inv ? -0.1f : 0.2f);
        EXPECT_NEAR(a->pendiente, inv ? -1.74551f : 0.0f, 1e-4);
        EXPECT_NEAR(b->pendiente, inv ? 0.0f : 1.74551f, 1e-4);
        EXPECT_EQ(siete.getTerreno(i).getPrimerPunto(), 40 * i);
        EXPECT_EQ(siete.getTerreno(i).esInvertida(), inv);
        // Every straight piece gets equal grid points from the one road file.
        EXPECT_EQ(siete.getTerreno(i).getRejilla().puntos, siete.getTerreno(0).getRejilla().puntos);
    }
    EXPECT_EQ(siete.getSegmento(12)->numPuntos, 2);
    EXPECT_FLOAT_EQ(siete.getSegmento(12)->angulo, -0.3f);
    // 6 × 40 + 2 = 242, and the finish at point 1 of the piece starting at 240 is course point
    // 241.
    EXPECT_EQ(siete.getNumPuntos(), 242);
    EXPECT_EQ(siete.getMetas().back().puntoGlobal, 241);
    // The straight road's geometry is loaded once for all six pieces.
    EXPECT_EQ(rv.veces("recta.geo"), 1);
    una.liberar(ru);
    seis.liberar(rs);
    siete.liberar(rv);

    // A shared road file cut short fails at its first piece, as a file opened for each piece did.
    tmp.escribir("gfx/geometria/recta.map", mapaRecta().substr(0, 40));
    tmp.escribir("pistas/compartida.bin", curso(6, 0));
    CRecorrido3D corto;
    RecursosPrueba rc;
    EXPECT_FALSE(corto.cargar("pistas/compartida.bin", true, rc));
    // `rfind` from position 0 checks that the error starts with the first piece and road that
    // named the file.
    EXPECT_EQ(corto.getError().rfind("piece 0, road 7: gfx/geometria/recta.map: ", 0), 0u) << corto.getError();
    corto.liberar(rc);
}

// One change to the fixture's text script and what the reading gives.
struct CasoTexto {
    // `buscar` is replaced by `poner` at its first occurrence in the fixture script. An empty
    // `buscar` reads the script unchanged.
    const char* nombre;
    const char* buscar;
    const char* poner;
    bool objetos;
    bool carga;
    std::function<void(const CRecorrido3D&)> comprobar;
};

TEST_F(LectoresRecorridoTest, EdgesAndRefusalsOfTheTextScript)
{
    const CasoTexto casos[] = {
        {"a lower-case kind", "[LLEGADA:m]", "[llegada:m]", true, false, nullptr},
        {"an unknown kind", "[LLEGADA:m]", "[META:m]", true, false, nullptr},
        {"no METAS", "[METAS:m]", "[OTRAS:m]", true, false,
            [](const CRecorrido3D& r) {
                // Without a METAS section the script is refused with this fixed message.
                EXPECT_EQ(r.getError(), "no METAS section: a course needs a start and a finish");
            }},
        {"the start alone",
            "[SPRINT_ESPECIAL:m] {\nterreno = 1\nposicion = 35\n}\n[LLEGADA:m] {\nterreno = 1\nposicion = 5\n}\n"
            "[PUNTO_DE_CRONOMETRAJE:m] {\nterreno = 0\nposicion = 35\n}\n",
            "", true, false,
            [](const CRecorrido3D& r) {
                // Taking out three of the four checkpoints leaves only the start.
                EXPECT_EQ(r.getError(),
                    "a course needs two checkpoints or more, a start (the first) and a finish (the last): it has 1");
            }},
        {"the finish on the start", "[PUNTO_DE_CRONOMETRAJE:m] {\nterreno = 0\nposicion = 35",
            "[LLEGADA:m] {\nterreno = 0\nposicion = 0", true, false, nullptr},
        {"a height beyond reach", "Altura = 1", "Altura = -20001", true, false,
            [](const CRecorrido3D& r) { EXPECT_EQ(r.getError(), "piece 0: height -20001 is beyond 20000"); }},
        {"a height at the edge of reach", "Altura = 1", "Altura = -20000", true, true, nullptr},
        {"a checkpoint without posicion", "posicion = 35", "", true, false, nullptr},
        {"a checkpoint on a missing piece", "terreno = 1", "terreno = 7", true, false, nullptr},
        {"more pieces than NTerrenos", "NTerrenos = 3", "NTerrenos = 2", true, false, nullptr},
        {"fewer pieces than NTerrenos", "NTerrenos = 3", "NTerrenos = 4", true, false,
            [](const CRecorrido3D& r) { EXPECT_EQ(r.getError(), "TERRENOS has 3 pieces, NTerrenos 4"); }},
        {"no TERRENOS", "[TERRENOS:lista]", "[TERRENOS2:lista]", true, false, nullptr},
        {"a piece without CARRETERA", "[CARRETERA:c] {\nid = 9", "[CAMINO:c] {\nid = 9", true, false, nullptr},
        {"a piece without PIEZAS", "[PIEZAS:p] {\n[A:parte] {\nid = 1\ntex = hierba.tga\n}\n[B:parte] {\nid = 2\n}\n}\n}\n[T2",
            "[PARTES:p] {\n}\n}\n[T2", true, false, nullptr},
        {"a piece without Angulo", "Angulo = 90.7", "", true, false, nullptr},
        {"a road id not in the catalogue", "id = 9", "id = 5", true, false, nullptr},
        {"a part not in the catalogue", "[B:parte] {\nid = 2", "[B:parte] {\nid = 6", true, false, nullptr},
        {"an object not in the catalogue", "[V:obj] {\nid = 3", "[V:obj] {\nid = 99", true, false, nullptr},
        {"an object without id", "[V:obj] {\nid = 3", "[V:obj] {\ncx = 3", true, false, nullptr},
        {"objects off: their entries are not looked at", "[V:obj] {\nid = 3", "[V:obj] {\ncx = 3", false, true,
            [](const CRecorrido3D& r) { EXPECT_TRUE(r.getTerreno(0).getObjetos().empty()); }},
        {"an object with only id", "id = 1\ncx = 1\ncy = 2\ncz = 3\noy = 90\ntex = cartel.tga", "id = 1", true, true,
            [](const CRecorrido3D& r) {
                // An object given only an id gets zero position, zero rotation and no textures.
                const MallaPieza& m = r.getTerreno(0).getObjetos()[0];
                EXPECT_EQ((std::vector<float>{m.posicion.x, m.posicion.y, m.posicion.z, m.rotacion.x, m.rotacion.y,
                              m.rotacion.z}),
                    std::vector<float>(6, 0.0f));
                // No `tex` means an empty list, not a -1 entry.
                EXPECT_TRUE(m.texturas.empty());
            }},
        {"terrain parts get slope code 0", "", "", true, true,
            [](const CRecorrido3D& r) { EXPECT_EQ(r.getTerreno(0).getPendientes(), (std::vector<int>{0, 0})); }},
        {"a texture that does not load", "tex = cartel.tga\n}\n}\n}", "tex = falta.tga\n}\n}\n}", true, true,
            [](const CRecorrido3D& r) {
                // The missing file gives -1 on that mesh and sets the warning, but the course
                // still loads.
                EXPECT_EQ(r.getTerreno(0).getObjetos()[4].texturas, std::vector<int>{-1});
                EXPECT_TRUE(r.getAvisoTexturas());
            }},
        {"two textures on a one-part terrain mesh", "[A:parte] {\nid = 1\ntex = hierba.tga\n}",
            "[A:parte] {\nid = 1\n[TEXTURAS:t] {\n[a:t] {\ntex = hierba.tga\n}\n[b:t] {\ntex = asfalto.tga\n}\n}\n}",
            true, true,
            [](const CRecorrido3D& r) {
                // The terrain mesh has one part, so only the first texture, grass, is kept, and
                // the warning is set.
                EXPECT_EQ(r.getTerreno(0).getTerrenos()[0].texturas, std::vector<int>{kHierba});
                EXPECT_TRUE(r.getAvisoTexturas());
            }},
        {"a lamp's two textures on each of its two-part meshes", "", "", true, true,
            [](const CRecorrido3D& r) {
                // The text reading puts both lamp textures on one mesh with no warning. The binary
                // reading instead gave the lamp's two meshes one texture each.
                EXPECT_EQ(r.getTerreno(0).getObjetos()[1].texturas, (std::vector<int>{kHierba, kAsfalto}));
                EXPECT_FALSE(r.getAvisoTexturas());
            }},
        {"no Cielo", "Cielo = cielo", "", true, true, [](const CRecorrido3D& r) { EXPECT_FALSE(r.tieneCielo()); }},
    };
    for (const CasoTexto& c : casos) {
        SCOPED_TRACE(c.nombre);
        std::string texto = textoPrueba();
        if (*c.buscar) {
            const std::size_t donde = texto.find(c.buscar);
            // Stops the test if a search text is no longer in the fixture script.
            ASSERT_NE(donde, std::string::npos);
            texto.replace(donde, std::strlen(c.buscar), c.poner);
        }
        CRecorrido3D leido;
        RecursosPrueba recursosCaso;
        tmp.escribir("pistas/caso.dat", texto);
        const bool ok = leido.cargar("pistas/caso.dat", c.objetos, recursosCaso);
        EXPECT_EQ(ok, c.carga) << leido.getError();
        if (ok == c.carga && c.comprobar)
            c.comprobar(leido);
        leido.liberar(recursosCaso);
        // Whatever the outcome, `liberar` gives back every texture reference the reading took.
        EXPECT_TRUE(recursosCaso.tomadas.empty());
    }
}

// Every cut of the script fails with a reason; the two that end it just before its "METAS" section (with or without
// the line break) are whole scripts of a course without a start and a finish.
TEST_F(LectoresRecorridoTest, EveryTruncationOfTheTextScriptFails)
{
    const std::string texto = textoPrueba();
    const std::size_t metas = texto.find("[METAS:m]");
    ASSERT_NE(metas, std::string::npos);
    for (std::size_t n = 0; n + 1 < texto.size(); ++n) {
        SCOPED_TRACE(n);
        tmp.escribir("pistas/corto.dat", texto.substr(0, n));
        CRecorrido3D r;
        RecursosPrueba recursosCaso;
        const bool ok = r.cargar("pistas/corto.dat", true, recursosCaso);
        EXPECT_FALSE(ok) << "..." << texto.substr(n > 30 ? n - 30 : 0, std::min<std::size_t>(n, 30));
        // Only a cut at the METAS section, or at the line break just before it, yields a whole
        // script, and that script gets the fixed message. Every other cut just needs some reason.
        if (n == metas || n + 1 == metas)
            EXPECT_EQ(r.getError(), "no METAS section: a course needs a start and a finish");
        else
            EXPECT_FALSE(r.getError().empty());
        // Cut readings must give back every texture reference they took as well.
        r.liberar(recursosCaso);
        EXPECT_TRUE(recursosCaso.tomadas.empty());
    }
}

// The camera path builder's questions by segment go to the segment's piece; any index outside gives nothing.
TEST_F(LectoresRecorridoTest, TheSegmentForwardersAskTheSegmentsPieceAndAreRangeChecked)
{
    // The binary fixture is read, so piece 0 has five object meshes. Every piece's first terrain
    // part has slope code 3.
    ASSERT_TRUE(leerBinario(binarioPrueba())) << recorrido.getError();
    struct Caso {
        int segmento;
        int objetos, terrenos, pendiente0;
        bool principal;
    };
    // Segments 0 and 1 lie on piece 0 (five object meshes, slope codes 3 and 0), 2 and 3 on piece 1, 4 on piece 2.
    const Caso casos[] = {{0, 5, 2, 3, true}, {1, 5, 2, 3, true}, {3, 0, 2, 3, true}, {4, 0, 2, 3, true},
        {-1, 0, 0, 0, false}, {5, 0, 0, 0, false}, {1 << 30, 0, 0, 0, false}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.segmento);
        EXPECT_EQ(recorrido.getNumMallasObjetos(c.segmento), c.objetos);
        EXPECT_EQ(recorrido.getNumMallasTerreno(c.segmento), c.terrenos);
        EXPECT_EQ(recorrido.getPendienteTerreno(c.segmento, 0), c.pendiente0);
        EXPECT_EQ(recorrido.getMallaPrincipal(c.segmento) != nullptr, c.principal);
        // Index `objetos` is one past the last object mesh, so it gives null, as does -1.
        EXPECT_EQ(recorrido.getMallaObjeto(c.segmento, c.objetos), nullptr);
        EXPECT_EQ(recorrido.getMallaObjeto(c.segmento, -1), nullptr);
        EXPECT_EQ(recorrido.getMallaTerreno(c.segmento, c.terrenos), nullptr);
        // Piece slope indices run 0..1, so 2 and -1 give 0.
        EXPECT_EQ(recorrido.getPendienteTerreno(c.segmento, 2), 0);
        EXPECT_EQ(recorrido.getPendienteTerreno(c.segmento, -1), 0);
    }
    // Segment 1 belongs to piece 0, and its object 4 is the second billboard.
    ASSERT_NE(recorrido.getMallaObjeto(1, 4), nullptr);
    EXPECT_EQ(recorrido.getMallaObjeto(1, 4)->texturas, (std::vector<int>{-1, kAnuncio1}));
    ASSERT_NE(recorrido.getMallaTerreno(4, 1), nullptr);
    // The forwarder returns the address of the piece's own mesh, not a copy.
    EXPECT_EQ(recorrido.getMallaTerreno(4, 1), &recorrido.getTerreno(2).getTerrenos()[1]);
    // Segment 2 is the first segment of piece 1.
    EXPECT_EQ(recorrido.getMallaPrincipal(2), &recorrido.getTerreno(1).getMallaPrincipal());
}

// Freeing the course gives back each texture reference its reading took, the used textures first in their order;
// a reading that failed half-way gives back what it had taken too.
TEST_F(LectoresRecorridoTest, LiberarGivesBackEveryTextureReferenceTaken)
{
    ASSERT_TRUE(leerBinario(binarioPrueba())) << recorrido.getError();
    EXPECT_FALSE(recursos.tomadas.empty());
    recorrido.liberar(recursos);
    EXPECT_TRUE(recursos.tomadas.empty());
    // Asphalt 3 uses, grass 5, the sign 1, the advert 2 (one load per use).
    EXPECT_EQ(recursos.liberadas, (std::vector<int>{kAsfalto, kAsfalto, kAsfalto, kHierba, kHierba, kHierba, kHierba,
                                      kHierba, kCartel, kAnuncio1, kAnuncio1}));
    // After freeing, the course has no pieces and no used-texture records.
    EXPECT_EQ(recorrido.getNumTerrenos(), 0);
    EXPECT_TRUE(recorrido.getTexturasUsadas().empty());

    RecorridoFichero r = recorridoPrueba();
    // An out-of-range kind on the last checkpoint fails only after every piece's textures have
    // been taken. The failed reading must give back the same 11 references.
    r.metas[3].tipo = 15;
    CRecorrido3D fallido;
    RecursosPrueba otros;
    CFlujoBytes f(binarioPrueba(r));
    ASSERT_FALSE(fallido.leerBinario(f, true, otros));
    fallido.liberar(otros);
    EXPECT_TRUE(otros.tomadas.empty());
    EXPECT_EQ(otros.liberadas.size(), 11u);
}

} // namespace
