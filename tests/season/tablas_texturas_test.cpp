// The flag, jersey and logo tables of the screens.
#include "season/tablas_texturas.h"

#include "core/informe_error.h"
#include "core/sistema_ficheros.h"

#include "carpeta_temporal.h"
#include "script_texto.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

struct Esperada {
    const char* textura; // null: the default entry's null name
    int ancho, alto, u, v;
};

// ASSERT_NE returns from this helper only, so a null entry skips the field checks for that case
// while the calling test goes on. A null expected name demands a null pointer, and any other name
// is compared as a string.
void comprobar(const CEntradaTextura* e, const Esperada& x, const std::string& caso)
{
    ASSERT_NE(e, nullptr) << caso;
    if (x.textura)
        EXPECT_STREQ(e->textura, x.textura) << caso;
    else
        EXPECT_EQ(e->textura, nullptr) << caso;
    EXPECT_EQ(e->ancho, x.ancho) << caso;
    EXPECT_EQ(e->alto, x.alto) << caso;
    EXPECT_EQ(e->u, x.u) << caso;
    EXPECT_EQ(e->v, x.v) << caso;
}

// Three texture slots, the third without a name, one size shared by every flag, and id 34 given
// twice.
const char* const kBanderas = R"(
.TEXTURAS [ [ .TEXTURA "banderas0.tga" ] [ .TEXTURA "banderas1.tga" ] [ ] ]
.BANDERAS [
    .ANCHO 32 .ALTO 20
    [ .ID 34 .TEX 0 .U 0 .V 20 ]
    [ .ID 33 .TEX 1 .U 32 .V 0 ]
    [ .ID 34 .TEX 1 .U 64 .V 40 ]
    [ .ID 39 .TEX 2 .U 1 .V 2 ]
    [ .ID 44 .TEX 8 ]
    [ .ID 45 .TEX -1 ]
    [ .ID 49 ]
]
)";

// Id 34's later element replaces the earlier one, so six distinct ids make six flags. A slot with
// no name and a TEX outside 0 to 2 both give an empty name, whereas an id never listed returns the
// default entry with a null name and zero size.
TEST(TablaBanderas, EntradasPorPais)
{
    CRegistroErrores errores;
    CTablaBanderas t;
    ASSERT_TRUE(t.leer(scriptDeTexto(kBanderas)));
    const struct {
        int id;
        Esperada e;
    } casos[] = {
        {34, {"banderas1.tga", 32, 20, 64, 40}}, // the later element of an id wins
        {33, {"banderas1.tga", 32, 20, 32, 0}},
        {39, {"", 32, 20, 1, 2}},                 // a slot without a name
        {44, {"", 32, 20, 0, 0}},                 // texture numbers outside the table name nothing
        {45, {"", 32, 20, 0, 0}},
        {49, {"banderas0.tga", 32, 20, 0, 0}},    // missing keys read 0
        {1, {nullptr, 0, 0, 0, 0}},               // an absent country: the default entry
    };
    for (const auto& c : casos)
        comprobar(t.getBandera(c.id), c.e, std::to_string(c.id));
    EXPECT_EQ(t.numBanderas(), 6);
    EXPECT_EQ(errores.textos().size(), 2u);
}

TEST(TablaBanderas, TexturasAusentesOSobrantes)
{
    // Missing textures, missing flags, or a TEXTURAS that is not a list each make leer fail, and
    // every lookup then falls back to the default entry.
    for (const char* texto : {"", ".TEXTURAS [ ]", ".BANDERAS [ [ .ID 1 ] ]", ".TEXTURAS x"}) {
        CRegistroErrores errores;
        CTablaBanderas t;
        EXPECT_FALSE(t.leer(scriptDeTexto(texto))) << texto;
        EXPECT_EQ(t.numBanderas(), 0) << texto;
        comprobar(t.getBandera(1), {nullptr, 0, 0, 0, 0}, texto);
    }
    // More than eight textures: the excess is left out and reported.
    std::string nueve = ".TEXTURAS [ ";
    for (int i = 0; i < 9; ++i)
        nueve += "[ .TEXTURA t" + std::to_string(i) + " ] ";
    // Nine textures named t0 to t8 fill only slots 0 to 7, so TEX 7 gives t7 while TEX 8 names
    // nothing.
    nueve += "] .BANDERAS [ .ANCHO 1 .ALTO 1 [ .ID 1 .TEX 7 ] [ .ID 2 .TEX 8 ] ]";
    CRegistroErrores errores;
    CTablaBanderas t;
    ASSERT_TRUE(t.leer(scriptDeTexto(nueve)));
    EXPECT_STREQ(t.getBandera(1)->textura, "t7");
    EXPECT_STREQ(t.getBandera(2)->textura, "");
    EXPECT_TRUE(errores.contiene("SOLO CABEN 8"));
}

// One list of slots per jersey kind, with kind 1 holding a single slot; each team's TEX picks a
// slot within every kind's own list.
const char* const kCamisetas = R"(
.TEXTURAS [
    [ [ .TEXTURA "cam0a.tga" ] [ .TEXTURA "cam0b.tga" ] ]
    [ [ .TEXTURA "cam1a.tga" ] ]
    [ [ .TEXTURA "cam2a.tga" ] [ .TEXTURA "cam2b.tga" ] [ .TEXTURA "cam2c.tga" ] [ .TEXTURA "cam2d.tga" ] ]
]
.CAMISETAS [ .ANCHO 64 .ALTO 48 [ .ID_EQUIPO 7 .TEX 1 .U 64 .V 0 ] [ .ID_EQUIPO 8 .TEX 0 .U 0 .V 48 ] ]
)";

// Team 7's TEX 1 gives cam0b for kind 0, an empty name for kind 1, whose list has no slot 1, and
// cam2b for kind 2, with the same size and offsets in all three. An unknown team, or a kind
// outside 0 to 2, gets the default entry.
TEST(TablaCamisetas, TresTiposPorEquipo)
{
    CRegistroErrores errores;
    CTablaCamisetas t;
    ASSERT_TRUE(t.leer(scriptDeTexto(kCamisetas)));
    const struct {
        int equipo, tipo;
        Esperada e;
    } casos[] = {
        {7, 0, {"cam0b.tga", 64, 48, 64, 0}},
        {7, 1, {"", 64, 48, 64, 0}},
        {7, 2, {"cam2b.tga", 64, 48, 64, 0}},
        {8, 0, {"cam0a.tga", 64, 48, 0, 48}},
        {8, 1, {"cam1a.tga", 64, 48, 0, 48}},
        {8, 2, {"cam2a.tga", 64, 48, 0, 48}},
        {9, 0, {nullptr, 0, 0, 0, 0}},
        {7, 3, {nullptr, 0, 0, 0, 0}},
        {7, -1, {nullptr, 0, 0, 0, 0}},
    };
    for (const auto& c : casos)
        comprobar(t.getCamiseta(c.equipo, c.tipo), c.e, std::to_string(c.equipo) + "/" + std::to_string(c.tipo));
    EXPECT_EQ(t.numCamisetas(), 2);
    EXPECT_TRUE(errores.contiene("SOLO CABEN 3"));
}

TEST(TablaCamisetas, DebeTenerTresTipos)
{
    // TEXTURAS must hold exactly three kind lists: none, two or four make leer fail and keep no
    // jerseys, even though CAMISETAS names a team.
    for (const char* texto : {"", ".TEXTURAS [ [ ] [ ] ]", ".TEXTURAS [ [ ] [ ] [ ] [ ] ]"}) {
        CRegistroErrores errores;
        CTablaCamisetas t;
        EXPECT_FALSE(t.leer(scriptDeTexto(std::string(texto) + " .CAMISETAS [ [ .ID_EQUIPO 1 ] ]"))) << texto;
        EXPECT_EQ(t.numCamisetas(), 0) << texto;
    }
}

TEST(TablaLogotipos, AleatorioYVacia)
{
    CTablaLogotipos vacia(1);
    vacia.leer(scriptDeTexto(""));
    EXPECT_EQ(vacia.getLogotipoAleatorio(), nullptr);

    CTablaLogotipos una(1);
    una.leer(scriptDeTexto("[ .TEXTURA \"logo.tga\" ]"));
    // A lone logo with no size keys reads as 128 by 128 at offset 0 on each of five draws.
    for (int i = 0; i < 5; ++i)
        comprobar(una.getLogotipoAleatorio(), {"logo.tga", 128, 128, 0, 0}, "one logo");

    // From seed 1 the generator gives 48271, 182605794, 1291394886: entries 1, 0, 0.
    CTablaLogotipos tres(1);
    // The key between the lists is not a logo, so three remain. Each draw is the generator's next
    // value modulo 3; for example, 48271 leaves 1, giving b.
    tres.leer(scriptDeTexto("[ .TEXTURA a ] .CLAVE x [ .TEXTURA b ] [ .TEXTURA c ]"));
    ASSERT_EQ(tres.numLogotipos(), 3);
    const char* esperados[] = {"b", "a", "a"};
    for (const char* e : esperados)
        EXPECT_STREQ(tres.getLogotipoAleatorio()->textura, e);
}

class TablasGlobales : public ::testing::Test {
protected:
    // Every open root is closed before the temporary folder is mounted as gfx/, so the kRuta paths
    // used by the crear calls resolve into it.
    void SetUp() override
    {
        CSistemaFicheros::cerrarTodo();
        ASSERT_TRUE(CSistemaFicheros::activar());
        ASSERT_TRUE(CSistemaFicheros::agregarRaiz((tmp / "gfx/").c_str(), "gfx/"));
    }
    void TearDown() override
    {
        // The three global tables are destroyed so that no test sees a table made by another.
        destruirTablaBanderas();
        destruirTablaCamisetas();
        destruirTablaLogotipos();
        CSistemaFicheros::cerrarTodo();
    }

    CarpetaTemporal tmp;
};

TEST_F(TablasGlobales, CrearUnaVezYDestruir)
{
    tmp.escribir("gfx/banderas/banderas.sb", kBanderas);
    tmp.escribir("gfx/camisetas/camisetas.sb", kCamisetas);
    tmp.escribir("gfx/logotipos/logotipos.sb", "[ .TEXTURA l ]");
    CRegistroErrores errores;
    ASSERT_TRUE(crearTablaBanderas(CTablaBanderas::kRuta));
    // A second crear call while the table exists returns false, and the table stays usable.
    EXPECT_FALSE(crearTablaBanderas(CTablaBanderas::kRuta));
    EXPECT_STREQ(getTablaBanderas()->getBandera(33)->textura, "banderas1.tga");
    ASSERT_TRUE(crearTablaCamisetas(CTablaCamisetas::kRuta));
    EXPECT_FALSE(crearTablaCamisetas(CTablaCamisetas::kRuta));
    EXPECT_STREQ(getTablaCamisetas()->getCamiseta(8, 2)->textura, "cam2a.tga");
    ASSERT_TRUE(crearTablaLogotipos(CTablaLogotipos::kRuta));
    EXPECT_STREQ(getTablaLogotipos()->getLogotipoAleatorio()->textura, "l");
    destruirTablaBanderas();
    destruirTablaCamisetas();
    destruirTablaLogotipos();
    // Each destruir call leaves its getter returning null.
    EXPECT_EQ(getTablaBanderas(), nullptr);
    EXPECT_EQ(getTablaCamisetas(), nullptr);
    EXPECT_EQ(getTablaLogotipos(), nullptr);
}

TEST_F(TablasGlobales, FicherosAusentesDejanTablasVacias)
{
    CRegistroErrores errores;
    // A missing flag or jersey file makes crear return false yet still installs an empty table. A
    // missing logo file returns true with a table that draws null.
    EXPECT_FALSE(crearTablaBanderas(CTablaBanderas::kRuta));
    ASSERT_NE(getTablaBanderas(), nullptr);
    EXPECT_EQ(getTablaBanderas()->numBanderas(), 0);
    EXPECT_FALSE(crearTablaCamisetas(CTablaCamisetas::kRuta));
    ASSERT_NE(getTablaCamisetas(), nullptr);
    EXPECT_TRUE(crearTablaLogotipos(CTablaLogotipos::kRuta));
    EXPECT_EQ(getTablaLogotipos()->getLogotipoAleatorio(), nullptr);
    EXPECT_TRUE(errores.contiene("NO SE PUEDE ABRIR"));
}

} // namespace
