// The transfer-market tuning: its values, the level tables read from the section and their bands, the one
// instance.
#include "season/parametros_fichajes.h"

#include "core/informe_error.h"

#include "registros_prueba.h"
#include "script_texto.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ParametrosFichajes, LeeLosValoresDeLaSeccion)
{
    // seccionFichajes supplies a full section: amounts keep their decimal part, as "10000000,5"
    // shows, and all six tables are read as valid.
    const CParametrosFichajes p(seccionFichajes());
    EXPECT_EQ(p.ofertaMaxima.toString(), "2500000");
    EXPECT_EQ(p.clausulaMaxima.toString(), "10000000,5");
    EXPECT_EQ(p.aniosMaximos, 5);
    EXPECT_EQ(p.probVentaComputadora, 20);
    EXPECT_EQ(p.variacion, 3);
    EXPECT_EQ(p.probGenerarOferta, 30);
    EXPECT_EQ(p.diasVenta, 60);
    EXPECT_EQ(p.bonusVenta, 20);
    EXPECT_EQ(p.penalizacionVenta, 30);
    EXPECT_EQ(p.porcentajeFichajes, 50);
    for (const CTablaNivelBonus* t : {&p.tablaOferta, &p.tablaMoral, &p.tablaClausula, &p.tablaSalarioMoral,
             &p.tablaSaldo, &p.tablaCorteOferta})
        EXPECT_TRUE(t->esValida());
}

// A key at a level belongs to the band below it; one past it to the next.
TEST(ParametrosFichajes, CadaClaveCaeEnSuBanda)
{
    // From the cases, tablaMoral's levels are 30 and 70: keys up to 30 give -20, 31 to 70 give 0,
    // and 71 and above give 10. The two-key tables take a band for each key and read the cell at
    // that row and column.
    const CParametrosFichajes p(seccionFichajes());
    const struct {
        const CTablaNivelBonus& tabla;
        long long x, y;
        int valor;
    } casos[] = {
        {p.tablaMoral, -1000, 0, -20}, {p.tablaMoral, 30, 0, -20}, {p.tablaMoral, 31, 0, 0}, {p.tablaMoral, 70, 0, 0},
        {p.tablaMoral, 71, 0, 10}, {p.tablaMoral, 99, 0, 10},
        {p.tablaClausula, 0, 0, 0}, {p.tablaClausula, 1, 0, 10},
        // Two levels: the middle band is band 1, not 0.
        {p.tablaOferta, 0, 0, 0}, {p.tablaOferta, 0, 1, 10}, {p.tablaOferta, 1, 0, 30}, {p.tablaOferta, 50000, 5, 50},
        {p.tablaOferta, 50001, 0, 60}, {p.tablaOferta, 3000000000LL, 3000000000LL, 80},
        {p.tablaSaldo, -5, 0, 0}, {p.tablaSaldo, -4, 1, 20000}, {p.tablaSaldo, 6, -1, 30000}, {p.tablaSaldo, 6, 1, 50000},
        {p.tablaCorteOferta, 40, 0, 10}, {p.tablaCorteOferta, 41, 0, 40}, {p.tablaCorteOferta, 61, 0, 80},
    };
    // Keys are long long, so 3000000000 reaches the last band of both keys without being cut to
    // int.
    for (const auto& c : casos)
        EXPECT_EQ(c.tabla.valor(c.x, c.y), c.valor) << c.x << ", " << c.y;
}

TEST(ParametrosFichajes, BandasDeUnaListaDeNiveles)
{
    // The band is the index of the first level not below the key, or the count of levels when all
    // are below. So {10,20} puts 20 in band 1 and 21 in band 2, and an empty list gives 0.
    const struct {
        std::vector<int> niveles;
        long long clave;
        int banda;
    } casos[] = {
        {{}, 5, 0}, {{10}, 10, 0}, {{10}, 11, 1}, {{10, 20}, 15, 1}, {{10, 20}, 20, 1}, {{10, 20}, 21, 2},
        {{10, 20, 30}, 25, 2}, {{10, 20, 30}, 31, 3}, {{10, 20, 30}, -5, 0},
        {{30, 10}, 20, 0}, // levels out of order: no band fits, the first is taken
    };
    for (const auto& c : casos)
        EXPECT_EQ(CTablaNivelBonus::banda(c.niveles, c.clave), c.banda) << c.clave;
}

TEST(ParametrosFichajes, UnaTablaSeLeeSoloConTodasSusClaves)
{
    // A one-key table needs both its level key and its value key, and the two-key offer table also
    // needs both level lists. An empty level list leaves a table invalid even when values are
    // given. tablaClausula is never given here, so it reads 0.
    const struct {
        const char* texto;
        bool moral;  // BNFMORL by NIVMORL valid
        bool oferta; // TABOFER by NIVPRES and NIVSLDO valid
    } casos[] = {
        {".NIVMORL [ 1 ] .BNFMORL [ 1 2 ] .NIVPRES [ 1 ] .NIVSLDO [ 1 ] .TABOFER [ ]", true, true},
        {".BNFMORL [ 1 2 ]", false, false},
        {".NIVMORL [ 1 ] .NIVPRES [ 1 ] .TABOFER [ ]", false, false},
        {".NIVMORL [ ] .BNFMORL [ 7 ]", false, false},
        {"", false, false},
    };
    for (const auto& c : casos) {
        const CParametrosFichajes p(scriptDeTexto(c.texto));
        EXPECT_EQ(p.tablaMoral.esValida(), c.moral) << c.texto;
        EXPECT_EQ(p.tablaOferta.esValida(), c.oferta) << c.texto;
        EXPECT_EQ(p.tablaClausula.valor(100), 0) << c.texto;
    }
}

TEST(ParametrosFichajes, NNivelesLeenNMasUnValores)
{
    // 3 levels take 4 values; a missing value reads 0.
    const CParametrosFichajes p(scriptDeTexto(
        ".NIVMORL [ 10 20 30 ] .BNFMORL [ 1 2 3 4 5 ] .NIVCLAU [ 10 20 30 ] .BNFCLAU [ 1 2 3 ]"
        ".NIVPRES [ 0 10 ] .NIVSLDO [ 0 10 20 ] .TABOFER [ [ 1 2 3 4 ] [ 5 6 7 8 ] [ 9 10 11 12 ] [ 13 ] ]"));
    EXPECT_EQ(p.tablaMoral.numNivelesFila(), 3);
    // 31 is above all three levels, so it falls in band 3 and reads the fourth value, 4; the fifth
    // value, 5, is never used.
    EXPECT_EQ(p.tablaMoral.valor(31), 4);
    // BNFCLAU gives only three values, so band 3 has none and reads 0.
    EXPECT_EQ(p.tablaClausula.valor(31), 0);
    EXPECT_EQ(p.tablaOferta.numNivelesFila(), 2);
    EXPECT_EQ(p.tablaOferta.numNivelesColumna(), 3);
    EXPECT_EQ(p.tablaOferta.valor(0, 0), 1);
    // x=5 falls in band 1 of levels 0,10 and y=25 in band 3 of levels 0,10,20, so the cell is row
    // [5 6 7 8], column 3, which is 8. Likewise (11,11) gives row 2, column 2, which is 11.
    EXPECT_EQ(p.tablaOferta.valor(5, 25), 8);
    EXPECT_EQ(p.tablaOferta.valor(11, 11), 11);
    // A 2 x 3 level table has 3 x 4 cells: the fourth row is not read.
    EXPECT_EQ(p.tablaOferta.valor(11, 0), 9);
}

TEST(ParametrosFichajes, DemasiadosNivelesDejanLaTablaVacia)
{
    std::string niveles;
    // Levels 0 to kMaxNiveles make one more than allowed, so the saldo table built from NIVCORR,
    // NIVPRE2 and BNFSLDO is rejected and reads 0.
    for (int i = 0; i <= CTablaNivelBonus::kMaxNiveles; ++i)
        niveles += std::to_string(i) + " ";
    CRegistroErrores errores;
    const CParametrosFichajes p(scriptDeTexto(".NIVCORR [ " + niveles + "] .NIVPRE2 [ 0 ] .BNFSLDO [ [ 1 1 ] [ 1 1 ] ]"));
    EXPECT_FALSE(p.tablaSaldo.esValida());
    EXPECT_EQ(p.tablaSaldo.valor(5, 5), 0);
    EXPECT_TRUE(errores.contiene("DEMASIADOS NIVELES EN NIVCORR"));
}

TEST(ParametrosFichajes, UnaSolaInstancia)
{
    liberarParametrosFichajes();
    EXPECT_EQ(getParametrosFichajes(), nullptr);
    // With no instance created, parametrosFichajes() still yields values, and variacion reads 0.
    EXPECT_EQ(parametrosFichajes().variacion, 0);
    EXPECT_TRUE(crearParametrosFichajes(scriptDeTexto(".VARCRVT 7")));
    // A second creation reports success but keeps the first instance, so variacion stays 7.
    EXPECT_TRUE(crearParametrosFichajes(scriptDeTexto(".VARCRVT 9")));
    ASSERT_NE(getParametrosFichajes(), nullptr);
    EXPECT_EQ(getParametrosFichajes()->variacion, 7);
    liberarParametrosFichajes();
    EXPECT_EQ(getParametrosFichajes(), nullptr);
    // After a release, a new creation takes effect.
    crearParametrosFichajes(scriptDeTexto(".VARCRVT 9"));
    EXPECT_EQ(parametrosFichajes().variacion, 9);
    liberarParametrosFichajes();
}

} // namespace
