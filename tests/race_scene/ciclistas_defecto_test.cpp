// The default rider content of the install folder as the race scene reads it: the animation library loads every
// animation of "scripts/ciclistas.ini" with nothing reported, the body has its two levels over the frames' vertices,
// and the bicycle's levels share one device buffer.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "../engine/objetos3d_prueba.h"
#include "core/fichero.h"
#include "core/informe_error.h"
#include "core/propiedades.h"
#include "core/sistema_ficheros.h"
#include "engine/geometria_lod.h"
#include "engine/gestor_texturas.h"
#include "engine/modelo_animado3d.h"
#include "engine/nodo_geometria.h"
#include "core/script.h"
#include "fixtures_ia.h"
#include "race_scene/riders/biblioteca_animaciones.h"
#include "race_scene/riders/gestor_ciclistas3d.h"
#include "season/base_datos_juego.h"
#include "season/fichero_base_datos.h"
#include "season/registros_bd.h"

namespace {

// The install folder with a trailing slash, so that subpaths such as "scripts/ciclistas.ini" can
// be appended directly.
const std::string kInstalacion = std::string(RODALIA_INSTALL_DIR) + "/";

// Fixture for the default content. It keeps the recording device, roots the file layer at the
// install's "scripts/" and "gfx/", and empties the shared model table and animation library before
// and after each test. Every error report raised meanwhile is collected in informes.
class CiclistasDefecto : public objetos3d_prueba::DispositivoGrabado {
protected:
    void SetUp() override
    {
        DispositivoGrabado::SetUp();
        // Closing every root first means no root left by an earlier test can answer a lookup.
        CSistemaFicheros::cerrarTodo();
        ASSERT_TRUE(CSistemaFicheros::activar());
        for (const char* sub : {"scripts/", "gfx/"})
            ASSERT_TRUE(CSistemaFicheros::agregarRaiz((kInstalacion + sub).c_str(), sub));
        // Where the game looks for textures at the largest size.
        getGestorTexturas()->agregarRuta("gfx/texturas/grandes/");
        // The model table and the animation library are process-wide, so content loaded by another
        // test is cleared before this one counts anything.
        liberarTablaRecursos3D();
        CBibliotecaAnimaciones::getInstancia().liberar();
        // The hook appends each report's text. The previous hook is kept so that TearDown can put
        // it back.
        anterior = instalarGanchoError([this](std::string_view texto) { informes.emplace_back(texto); });
    }
    // Undoes SetUp in reverse order, restoring the hook before anything is freed.
    void TearDown() override
    {
        instalarGanchoError(anterior);
        CBibliotecaAnimaciones::getInstancia().liberar();
        liberarTablaRecursos3D();
        CSistemaFicheros::cerrarTodo();
        DispositivoGrabado::TearDown();
    }
    std::vector<std::string> informes;
    GanchoError anterior;
};

TEST_F(CiclistasDefecto, LaBibliotecaCargaOnceAnimacionesConSuCuerpoYSusCincoPiezas)
{
    CFicheroDisco f;
    ASSERT_TRUE(f.abrir((kInstalacion + "scripts/ciclistas.ini").c_str(), true, false));
    CFicheroPropiedades p(&f);
    ASSERT_FALSE(p.hayError());
    CBibliotecaAnimaciones& b = CBibliotecaAnimaciones::getInstancia();
    ASSERT_TRUE(b.cargar(p)) << b.getError();
    // The streamed front() is evaluated only when the check fails, that is, when there is at least
    // one report.
    EXPECT_TRUE(informes.empty()) << informes.front();
    // The file may hold more than the eligible animations. Every one of them is checked below.
    ASSERT_GE(b.numAnimaciones(), CBibliotecaAnimaciones::kAnimacionesElegibles);
    for (int i = 0; i < b.numAnimaciones(); ++i) {
        SCOPED_TRACE(i);
        const CAnimacionCiclista& a = b.getAnimacion(i);
        ASSERT_TRUE(a.cuerpo);
        // Two levels: the full body and a coarser index set over the same vertices.
        ASSERT_EQ(a.cuerpo->getNumLODs(), 2);
        // The body's resource id indexes the shared model table, which holds its level ranges.
        const CRecursoModelo3D* r = getTablaRecursos3D()->getRecurso(a.cuerpo->getRecurso());
        const CAnimacionVertices* k = a.cuerpo->getAnimacion();
        ASSERT_NE(k, nullptr);
        const std::uint32_t vertices = k->getFotograma(0)->getNumVertices();
        EXPECT_GE(vertices, 400u);
        EXPECT_LE(vertices, 800u);
        // Both levels start at vertex 0 and cover all of frame 0's vertices. The only difference
        // between them is the index count checked next.
        for (int n = 0; n < 2; ++n) {
            EXPECT_EQ(r->getLOD(n)->primerVertice, 0u);
            EXPECT_EQ(r->getLOD(n)->numVertices, vertices);
        }
        EXPECT_LT(r->getLOD(1)->numIndices(), r->getLOD(0)->numIndices());
        // The body plays under its track, frame for key; the parts' tracks keep the same pace.
        EXPECT_EQ(std::uint32_t(k->getNumFotogramas()), a.cuerpo->getNumClaves());
        // Iterating pointers to the five counted pointers means no CPtrContado is copied.
        for (const CPtrContado<CObjeto3D>* o : {&a.cabeza, &a.bielas, &a.cuadro, &a.ruedaDelantera, &a.ruedaTrasera}) {
            ASSERT_TRUE(*o);
            EXPECT_EQ((*o)->getNumClaves(), a.cuerpo->getNumClaves());
            EXPECT_EQ((*o)->getDuracion(), a.cuerpo->getDuracion());
        }
        // The two changes of position do not loop; the rest do.
        EXPECT_EQ(a.cuerpo->getBucle(), i != 8 && i != 9);
        // The cruising speed must lie strictly between the minimum and the maximum.
        EXPECT_GT(b.getVelocidad(i).Velocidad, b.getVelocidad(i).MinVelocidad);
        EXPECT_LT(b.getVelocidad(i).Velocidad, b.getVelocidad(i).MaxVelocidad);
    }
}

TEST_F(CiclistasDefecto, LosNivelesDeLaBicicletaCompartenUnBufferDelDispositivo)
{
    CFicheroDisco f;
    ASSERT_TRUE(f.abrir((kInstalacion + "scripts/ciclistas.ini").c_str(), true, false));
    CFicheroPropiedades p(&f);
    // Each child of "LODs" names one static geometry file. "Path" on the LODs node is the folder
    // shared by all of them.
    CNodoPropiedades* lods = p.getRaiz()->getHijo("Definiciones")->getHijo("LODs");
    ASSERT_NE(lods, nullptr);
    // The vector is sized once and never resized, so the addresses handed to agregarNivel stay
    // valid while lod uses them.
    std::vector<CNodoGeometria> niveles(std::size_t(lods->getNumHijos()));
    CGeometriaLOD lod;
    for (int n = 0; n < lods->getNumHijos(); ++n) {
        ASSERT_TRUE(niveles[std::size_t(n)].cargar(
            lods->getTexto("Path"), lods->hijos()[std::size_t(n)]->getTexto("GeomEstatica"), true));
        lod.agregarNivel(&niveles[std::size_t(n)]);
    }
    EXPECT_GE(lod.getNumNiveles(), 5u);
    // Builds the device buffer from all the levels added above.
    EXPECT_TRUE(lod.crearBuffers());
    EXPECT_TRUE(informes.empty()) << informes.front();
}

// The default database's teams, ten riders each (180 riders), in a race's first stage.
std::vector<TEquipoPrueba> equiposDefecto()
{
    // If reading fails, the database pointer is null and an empty list is returned. The 180-rider
    // assertion in the test then fails.
    CFicheroBaseDatos bd;
    EXPECT_TRUE(bd.leer((kInstalacion + "db/db/dbase.cdb").c_str())) << bd.getError();
    std::vector<TEquipoPrueba> equipos;
    if (bd.getBaseDatos() == nullptr)
        return equipos;
    for (CEquipoBD* e = bd.getBaseDatos()->primerEquipo(); e; e = bd.getBaseDatos()->siguienteEquipo()) {
        TEquipoPrueba t{e->getId(), e->getNombreCorto(), {}};
        // At most the first ten riders of each team are taken, each with name "C" and value 1.
        for (std::size_t i = 0; i < e->idsCorredores().size() && i < 10; ++i)
            t.ciclistas.push_back({e->idsCorredores()[i], "C", 1});
        equipos.push_back(t);
    }
    return equipos;
}

TEST_F(CiclistasDefecto, ElGestorCargaLosFicherosDeCiclistasConSombrasYSinEllas)
{
    const CContextoPrueba contexto(equiposDefecto());
    // 18 teams of ten riders each give 180.
    ASSERT_EQ(contexto.numCiclistas(), 180);
    // The whole load runs twice. The end of each pass frees the manager, the library and the model
    // table, so the second pass loads from scratch.
    for (bool sombras : {true, false}) {
        SCOPED_TRACE(sombras ? "shadows on" : "shadows off");
        CFicheroDisco f, fc;
        ASSERT_TRUE(f.abrir((kInstalacion + "scripts/ciclistas.ini").c_str(), true, false));
        ASSERT_TRUE(fc.abrir((kInstalacion + "scripts/camisetas.ini").c_str(), true, false));
        CFicheroPropiedades propiedades(&f);
        const CNodoScript camisetas = leerScript(&fc);
        CGestorCiclistas3D& g = *CGestorCiclistas3D::getInstancia();
        ASSERT_TRUE(g.cargar(propiedades, contexto, camisetas, sombras)) << g.getError();
        EXPECT_TRUE(informes.empty()) << informes.front();
        EXPECT_EQ(g.tieneSombra(), sombras);
        ASSERT_EQ(g.getNumCiclistas(), 180);
        EXPECT_GE(g.getNiveles().size(), 5u);
        // Every rider wears his team's jersey: one texture for the ten riders of a team, another for each team.
        std::set<std::int32_t> texturas;
        for (int i = 0; i < 180; ++i) {
            const std::int32_t t = g.getCiclista(i)->getCuerpo().getTextura();
            EXPECT_GE(t, 0);
            // i - i % 10 is the first rider of i's block of ten; for example, i = 37 gives 30.
            // This relies on riders being ordered team by team.
            EXPECT_EQ(t, g.getCiclista(i - i % 10)->getCuerpo().getTextura()) << i;
            texturas.insert(t);
        }
        // Ten riders share each texture, so 180 riders give 18 distinct textures, one per team.
        EXPECT_EQ(texturas.size(), 18u);
        CGestorCiclistas3D::liberarInstancia();
        CBibliotecaAnimaciones::getInstancia().liberar();
        liberarTablaRecursos3D();
    }
}

} // namespace
