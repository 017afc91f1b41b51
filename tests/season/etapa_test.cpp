// Stages and route events as the race scripts give them: kinds by four characters, kilometres to metres, the
// difficulty of a stage.
#include "season/etapa.h"

#include "core/informe_error.h"

#include "script_texto.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Parses the text as a race script and builds the stage from it, so each test states its stage in
// script syntax.
CEtapa etapaDeTexto(const std::string& texto)
{
    return CEtapa(scriptDeTexto(texto));
}

// One route event named x. Its two kilometres are written with std::to_string, so 199.999 becomes
// "199.999000" and the stage parses the same decimal the case gives.
std::string tramo(const char* evento, double inicio, double fin)
{
    return "[ .NOMBRE x .EVENTO " + std::string(evento) + " .KILOMETRO [ " + std::to_string(inicio) + " " +
           std::to_string(fin) + " ] ]";
}

// A stage of that kind with the route events given, from 0 km to a finish at longitudKm.
std::string etapaCon(const char* tipo, const std::string& tramos, double longitudKm)
{
    // The NULL start and the MFIN finish bracket the given events, so tramos may be empty: a stage
    // of only these two has no climbs and is as long as longitudKm.
    return ".TIPO " + std::string(tipo) + " .TRAMOS [ " + tramo("NULL", 0, 0) + tramos + tramo("MFIN", longitudKm, longitudKm) + " ]";
}

// Builds n copies of one event at kilometres 10+i to 12+i. An n of 0 gives an empty string, which
// lets a table row leave a climb kind out.
std::string repetir(const char* evento, int n)
{
    std::string t;
    for (int i = 0; i < n; ++i)
        t += tramo(evento, 10 + i, 12 + i);
    return t;
}

TEST(Etapa, LeeUnaEtapaCompleta)
{
    // MFINAL still gives EV_MFIN because only the first four characters count. The MVOL row has no
    // .ALTURA, so its heights must read as 0.
    const CEtapa e = etapaDeTexto(R"(
        .TIPO MONTANA .SIMULADOR "Cursos\Etapa_03.BIN" .ORIGEN "Vilanova" .DESTINO "Coll Alt"
        .TRAMOS [
            [ .NOMBRE "Salida" .EVENTO NULL .KILOMETRO [ 0 0 ] .ALTURA [ 20 20 ] ]
            [ .NOMBRE "Coll Baix" .EVENTO PRT2 .KILOMETRO [ 40.5 52.25 ] .ALTURA [ 300 1100 ] ]
            [ .NOMBRE "Vilanova" .EVENTO MVOL .KILOMETRO [ 60 60 ] ]
            [ .NOMBRE "Coll Alt" .EVENTO MFINAL .KILOMETRO [ 120 120 ] .ALTURA [ 1500 1500 ] ]
        ]
        .AVITUALLAMIENTOS [ 70 ]
        .CRONO [ 30 10 ]
    )");
    EXPECT_EQ(e.getTipo(), 1);
    EXPECT_STREQ(e.getOrigen(), "Vilanova");
    EXPECT_STREQ(e.getDestino(), "Coll Alt");
    // The name is the origin and the destination joined by " - ".
    EXPECT_STREQ(e.getNombre(), "Vilanova - Coll Alt");
    // Only A-Z are folded.
    EXPECT_STREQ(e.getSimulador(), "cursos\\etapa_03.bin");
    ASSERT_EQ(e.numTramos(), 4);
    const struct {
        int tipo, inicio, fin, alturaInicio, alturaFin;
        const char* nombre;
    } tramos[] = {
        {EV_NULL, 0, 0, 20, 20, "Salida"},
        {EV_PRT2, 40500, 52250, 300, 1100, "Coll Baix"},
        {EV_MVOL, 60000, 60000, 0, 0, "Vilanova"},
        {EV_MFIN, 120000, 120000, 1500, 1500, "Coll Alt"},
    };
    for (int i = 0; i < 4; ++i) {
        const CEventoRecorrido* t = e.getTramo(i);
        ASSERT_NE(t, nullptr);
        int a = -1, b = -1;
        t->getKilometros(&a, &b);
        EXPECT_EQ(a, tramos[i].inicio) << i;
        EXPECT_EQ(b, tramos[i].fin) << i;
        t->getAlturas(&a, &b);
        EXPECT_EQ(a, tramos[i].alturaInicio) << i;
        EXPECT_EQ(b, tramos[i].alturaFin) << i;
        EXPECT_EQ(t->getTipo(), tramos[i].tipo) << i;
        EXPECT_STREQ(t->getNombre(), tramos[i].nombre) << i;
    }
    // Indexes outside 0..numTramos()-1 give nullptr rather than an event.
    EXPECT_EQ(e.getTramo(4), nullptr);
    EXPECT_EQ(e.getTramo(-1), nullptr);
    // The length in metres equals the finish event's 120 km.
    EXPECT_EQ(e.getLongitud(), 120000);
    ASSERT_EQ(e.numAvituallamientos(), 1);
    // Feed-zone kilometres are also turned into metres, so 70 becomes 70000.
    EXPECT_EQ(e.getAvituallamiento(0), 70000);
    // Script order is kept.
    ASSERT_EQ(e.numCronos(), 2);
    EXPECT_EQ(e.getCrono(0), 30000);
    EXPECT_EQ(e.getCrono(1), 10000);
    // A crono index past the end reads as 0.
    EXPECT_EQ(e.getCrono(2), 0);
}

// Kilometres go through single precision and are truncated toward zero. 1.005 as a float is just
// under 1.005, so times 1000 it is just under 1005 and gives 1004, while -0.0015 gives -1, not -2.
// Values out of range clamp to the int limits, and nan gives 0.
TEST(Etapa, KilometrosPorPrecisionSimple)
{
    const struct {
        const char* km;
        int metros;
    } casos[] = {{"1.005", 1004}, {"0.5", 500}, {"12.345", 12345}, {"-0.0015", -1}, {"180", 180000},
                 {"1e30", 2147483647}, {"-1e300", -2147483647 - 1}, {"nan", 0}};
    for (const auto& c : casos) {
        // A single MFIN event with both kilometres equal, so inicio and fin must match.
        const CEtapa e = etapaDeTexto(std::string(".TRAMOS [ [ .EVENTO MFIN .KILOMETRO [ ") + c.km + " " + c.km + " ] ] ]");
        int inicio = 0, fin = 0;
        e.getTramo(0)->getKilometros(&inicio, &fin);
        EXPECT_EQ(inicio, c.metros) << c.km;
        EXPECT_EQ(fin, c.metros) << c.km;
    }
}

// Stage kinds and event codes match on their first four characters, with case kept. "MON" is too
// short and "montana" differs in case, so both give 0, as does the unknown PRT5.
TEST(Etapa, CodigosDeCuatroCaracteres)
{
    const struct {
        const char* texto;
        int tipo;
    } tipos[] = {{"LLANO", 0}, {"MONTANA", 1}, {"MONT", 1}, {"CRNO", 2}, {"CRNOEQUIPOS", 2}, {"FREE", 3},
                 {"montana", 0}, {"MON", 0}, {"\"\"", 0}};
    for (const auto& c : tipos) {
        CRegistroErrores errores;
        EXPECT_EQ(etapaDeTexto(std::string(".TIPO ") + c.texto).getTipo(), c.tipo) << c.texto;
    }
    const struct {
        const char* texto;
        int tipo;
    } eventos[] = {{"NULL", 0}, {"PRTE", 1}, {"PRT1", 2}, {"PRT2", 3}, {"PRT3", 4}, {"PRT4", 5}, {"MVOL", 6},
                   {"MFIN", 7}, {"PRT5", 0}, {"prt1", 0}};
    for (const auto& c : eventos) {
        CRegistroErrores errores;
        const CEtapa e = etapaDeTexto(std::string(".TRAMOS [ [ .EVENTO ") + c.texto + " ] ]");
        EXPECT_EQ(e.getTramo(0)->getTipo(), c.tipo) << c.texto;
    }
    // An unknown code is reported.
    CRegistroErrores errores;
    etapaDeTexto(".TIPO mont");
    EXPECT_TRUE(errores.contiene("TIPO DE ETAPA"));
}

// An empty script leaves every field at its default: kind 0, a name of only the separator, no
// events and length 0, which gives the lowest difficulty, 1.
TEST(Etapa, SinClavesNiTramos)
{
    const CEtapa e = etapaDeTexto("");
    EXPECT_EQ(e.getTipo(), 0);
    EXPECT_STREQ(e.getNombre(), " - ");
    EXPECT_STREQ(e.getSimulador(), "");
    EXPECT_EQ(e.numTramos(), 0);
    EXPECT_EQ(e.getLongitud(), 0);
    EXPECT_EQ(e.getDificultad(), 1);
    EXPECT_EQ(e.numAvituallamientos(), 0);
    EXPECT_EQ(e.numCronos(), 0);
    // A time trial without route events is of the shorter kind.
    EXPECT_EQ(etapaDeTexto(".TIPO CRNO").getDificultad(), 3);
}

TEST(Etapa, DificultadPorPuertos)
{
    // Every row of the table: special, first and second category climbs, on a short flat stage.
    const struct {
        // Counts of PRTE, PRT1 and PRT2 events, and the difficulty they must give. For example,
        // one first-category climb alone gives 3, two give 4 and three give 5, and six
        // second-category climbs still stop at 5.
        int especial, primera, segunda, dificultad;
    } filas[] = {
        {0, 0, 0, 1}, {0, 0, 1, 2}, {0, 0, 2, 3}, {0, 0, 3, 4}, {0, 0, 4, 5}, {0, 0, 6, 5},
        {0, 1, 0, 3}, {0, 1, 1, 3}, {0, 1, 2, 4}, {0, 1, 3, 5}, {0, 1, 5, 5},
        {0, 2, 0, 4}, {0, 2, 1, 5}, {0, 2, 3, 5},
        {0, 3, 0, 5}, {0, 4, 2, 5},
        {1, 0, 0, 3}, {1, 0, 1, 4}, {1, 0, 2, 5}, {1, 0, 4, 5},
        {1, 1, 0, 5}, {1, 2, 3, 5},
        {2, 0, 0, 5}, {3, 1, 1, 5},
    };
    for (const auto& f : filas) {
        // The groups are built special first, then first, then second category. The stage is LLAN
        // and 150 km long, under the 200 km that raises the difficulty in the next test.
        const std::string tramos = repetir("PRTE", f.especial) + repetir("PRT1", f.primera) + repetir("PRT2", f.segunda);
        EXPECT_EQ(etapaDeTexto(etapaCon("LLAN", tramos, 150)).getDificultad(), f.dificultad)
            << f.especial << " " << f.primera << " " << f.segunda;
    }
}

// From seven on, minor climbs (PRT3 and PRT4 together) add 1. Length adds 1 from 200 km and 2 from
// 250 km, and every sum stops at 5. For example, 250 km with one first-category climb gives 3 + 2
// = 5, and 199.999 km still gives 1.
TEST(Etapa, DificultadPorPuertosMenoresYLongitud)
{
    const struct {
        const char* caso;
        std::string tramos;
        double km;
        int dificultad;
    } casos[] = {
        {"six minor climbs", repetir("PRT3", 3) + repetir("PRT4", 3), 150, 1},
        {"seven minor climbs", repetir("PRT3", 3) + repetir("PRT4", 4), 150, 2},
        {"special and second", repetir("PRTE", 1) + repetir("PRT2", 1), 150, 4},
        {"special, second and seven minor", repetir("PRTE", 1) + repetir("PRT2", 1) + repetir("PRT4", 7), 150, 5},
        {"199.999 km", "", 199.999, 1},
        {"200 km", "", 200, 2},
        {"205 km", "", 205, 2},
        {"250 km", "", 250, 3},
        {"250 km, first category", repetir("PRT1", 1), 250, 5},
        {"200 km, seven minor and one first", repetir("PRT1", 1) + repetir("PRT3", 7), 200, 5},
    };
    for (const auto& c : casos)
        EXPECT_EQ(etapaDeTexto(etapaCon("MONT", c.tramos, c.km)).getDificultad(), c.dificultad) << c.caso;
}

// Every case has the same two special climbs, so only length decides. Up to 10 km gives 3, and
// anything longer gives 5, even 10.001 km (10001 m).
TEST(Etapa, DificultadDeContrarreloj)
{
    const struct {
        double km;
        int dificultad;
    } casos[] = {{8, 3}, {10, 3}, {10.001, 5}, {55, 5}};
    for (const auto& c : casos)
        EXPECT_EQ(etapaDeTexto(etapaCon("CRNO", repetir("PRTE", 2), c.km)).getDificultad(), c.dificultad) << c.km;
}

} // namespace
