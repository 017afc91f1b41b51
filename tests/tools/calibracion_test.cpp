// The calibration cases, ten seeds each at full length (five were too few for the "most seeds" marks; the flat and
// hilly cases twenty): the race AI must keep racing like professional road racing (the full 20-seed table is
// `calibracion`, see the README).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <vector>

#include "carpeta_temporal.h"
#include "tools/runner/calibracion.h"

namespace {
constexpr int SEMILLAS = 10;
constexpr double KMH_TOPE_PRUEBA = 100;

// The marks checked over the hand-made races: exactly the one failure given, or none for nullptr.
void comprobarUnFallo(TResultadoCaso& r, const char* fallo)
{
    comprobarMarcas(r);
    ASSERT_EQ(r.fallos.size(), fallo ? 1u : 0u) << testing::PrintToString(r.fallos);
    if (fallo) {
        EXPECT_EQ(r.fallos[0], fallo);
    }
}

TCasoCalibracion caso(const std::string& nombre)
{
    for (const TCasoCalibracion& c : casosCalibracion())
        if (c.nombre == nombre)
            return c;
    ADD_FAILURE() << "no case " << nombre;
    return {};
}

struct TCasoPrueba {
    const char* nombre;
    int semillas;
};
void PrintTo(const TCasoPrueba& c, std::ostream* os)
{
    *os << c.nombre;
}

class CalibracionTest : public testing::TestWithParam<TCasoPrueba> {};

TEST_P(CalibracionTest, CumpleSusMarcasEnPocasSemillas)
{
    TCasoCalibracion c = caso(GetParam().nombre);
    c.semillas = GetParam().semillas;
    const TResultadoCaso r = calibrar(c, RODALIA_INSTALL_DIR, "scripts/ia+.ini");
    std::ostringstream tabla;
    escribirCalibracion(r, tabla);
    ASSERT_EQ(r.medidas.size(), static_cast<size_t>(c.semillas));
    EXPECT_TRUE(r.fallos.empty()) << tabla.str();
}

// The punchy cases race four seeds each: a selection won by a climber or a punchy rider in most, and the marks of every
// seed. The flat and hilly cases race twenty: on ten their marks of most seeds turn on a seed or two (seeds 1-10 and
// 11-20 have each missed one or two of them; twenty hold them, docs/calibration.md). The optimised pass runs this
// binary in three shards, which deal the tests out in turn: in this order the three longest cases (mountain, hilly,
// flat) fall in three shards.
INSTANTIATE_TEST_SUITE_P(Casos, CalibracionTest,
    testing::Values(TCasoPrueba{"flat", 2 * SEMILLAS}, TCasoPrueba{"time-trial", SEMILLAS},
        TCasoPrueba{"hilly", 2 * SEMILLAS}, TCasoPrueba{"punchy", 4}, TCasoPrueba{"mountain", SEMILLAS},
        TCasoPrueba{"punchy-mountain", 4}, TCasoPrueba{"flat-21", SEMILLAS}),
    [](const testing::TestParamInfo<TCasoPrueba>& i) {
        std::string n = i.param.nombre;
        std::replace(n.begin(), n.end(), '-', '_');
        return n;
    });

TEST(Calibracion, CadaMarcaIncumplidaSeNombra)
{
    TCasoCalibracion c = caso("time-trial");
    c.semillas = 1;
    c.km = 2;
    c.kmhMin = 80;
    c.kmhMax = 90;
    c.rangoGanador = 0; // nobody ranks above the best
    c.diferenciaDecimoMin = 1000;
    c.kmhGrupoTope = 1; // every group rides faster than 1 km/h
    c.segundosSeparacionDiez = 1000; // no two of the first ten that close
    const TResultadoCaso r = calibrar(c, RODALIA_INSTALL_DIR, "scripts/ia+.ini");
    ASSERT_EQ(r.fallos.size(), 5u);
    EXPECT_NE(r.fallos[0].find("km/h outside"), std::string::npos) << r.fallos[0];
    EXPECT_NE(r.fallos[1].find("a group at"), std::string::npos) << r.fallos[1];
    EXPECT_NE(r.fallos[2].find("won by one of the best"), std::string::npos) << r.fallos[2];
    EXPECT_NE(r.fallos[3].find("the first ten on times of their own"), std::string::npos) << r.fallos[3];
    EXPECT_NE(r.fallos[4].find("tenth"), std::string::npos) << r.fallos[4];
}

// Marks of "at most": the favourite may win often but not nearly always (mountain), and a short steep climb near the
// finish must not let a full bunch reach the line together in most seeds (hilly).
TEST(Calibracion, MarcasDeComoMucho)
{
    struct TCaso {
        const char* caso;
        std::vector<int> rangos;
        std::vector<double> grupoGanador;
        const char* fallo; // nullptr: the case holds
    };
    const TCaso casos[] = {
        {"mountain", {1, 1, 3, 7}, {0, 0, 0, 0}, nullptr},
        {"mountain", {1, 1, 1, 2}, {0, 0, 0, 0}, "won by the field's best in 75 %"},
        {"hilly", {1, 1, 1, 1}, {0.9, 0.1, 0.6, 0.02}, nullptr},
        {"hilly", {9, 9, 9, 9}, {0.9, 0.5, 0.6, 0.02}, "bunch finish in 75 %"},
    };
    for (const TCaso& k : casos) {
        TResultadoCaso r;
        r.caso = caso(k.caso);
        r.caso.fraccionGanadorBueno = 0;
        r.caso.fraccionDecimo = 0;
        r.caso.gruposMin = 0;
        r.caso.kmhMax = 0;
        for (size_t i = 0; i < k.rangos.size(); ++i) {
            TMedidaEtapa m;
            m.terminada = true;
            m.rangoGanador = k.rangos[i];
            m.fraccionGrupoGanador = k.grupoGanador[i];
            r.medidas.push_back(m);
        }
        comprobarMarcas(r);
        SCOPED_TRACE(testing::PrintToString(k.rangos) + testing::PrintToString(k.grupoGanador));
        ASSERT_EQ(r.fallos.size(), k.fallo ? 1u : 0u);
        if (k.fallo) {
            EXPECT_NE(r.fallos[0].find(k.fallo), std::string::npos) << r.fallos[0];
        }
    }
}

// A rider's speed, his place on the road from step to step and his company, as the calibration reads them: a short
// flat stage in a bunch, a short time trial ridden alone.
TEST(Calibracion, MedidasDeRealismo)
{
    TCasoCalibracion llano = caso("flat");
    llano.semillas = 1;
    llano.km = 3;
    const TMedidaEtapa m = calibrar(llano, RODALIA_INSTALL_DIR, "scripts/ia+.ini").medidas.at(0);
    EXPECT_GT(m.kmhGrupoMax, 30);
    EXPECT_GE(m.kmhCiclistaMax, m.kmhLlanoMax);
    EXPECT_GT(m.kmhLlanoMax, 30);
    EXPECT_LE(m.kmhCiclistaMax, KMH_TOPE_PRUEBA);
    EXPECT_EQ(m.saltosAtras, 0);
    EXPECT_GT(m.fraccionAcompanado, 0.9);
    EXPECT_GT(m.acompanadoMax, 60);
    // A bunch finish: riders given one time, seen crossing one after the other well within a second or so.
    EXPECT_GT(m.mismoTiempoMax, 0);
    EXPECT_LE(m.mismoTiempoMax, 1.6);
    TCasoCalibracion crono = caso("time-trial");
    crono.semillas = 1;
    crono.km = 2;
    crono.equipos = 2;
    crono.porEquipo = 2;
    const TMedidaEtapa t = calibrar(crono, RODALIA_INSTALL_DIR, "scripts/ia+.ini").medidas.at(0);
    EXPECT_LT(t.fraccionAcompanado, 0.5);
    EXPECT_GT(t.kmhCiclistaMax, 30);
}

// The day's first break, sampled on a 100 km road (200000 points of half a metre) with the bunch at 36 km/h (10 m/s,
// so 20 points a second): riders 50 and 51 go 40 points clear (2 s, no break yet), then 700 (35 s: the first
// break, two riders); split, the foremost of them 1200 points clear (60 s); a later counter-attack 50 s clear
// while they are 10 s ahead does not count; the bunch takes them back 40000 points (20 km) from the line, and
// the counter-attack's lead and a later group with one of them ahead no longer count.
TEST(Calibracion, LaPrimeraEscapadaDelDia)
{
    std::vector<int> peloton;
    for (int id = 0; id < 50; ++id)
        peloton.push_back(id);
    std::vector<int> conEllos = peloton;
    conEllos.insert(conEllos.end(), {50, 51});
    struct Paso {
        std::vector<TGrupoVisto> grupos;
        bool vista;
        double lead, cazadaKm;
    };
    const std::vector<Paso> pasos = {
        {{{1000, 36, peloton}, {1040, 36, {50, 51}}}, false, 0, -1},
        {{{1000, 36, peloton}, {1700, 40, {50, 51}}}, true, 35, -1},
        {{{3000, 40, {50}}, {2500, 38, {51}}, {1800, 36, peloton}}, true, 60, -1},
        {{{4000, 36, peloton}, {4200, 40, {50, 51}}, {5000, 42, {60}}}, true, 60, -1},
        {{{160000, 36, conEllos}, {161000, 42, {60}}}, true, 60, 20},
        {{{170000, 36, peloton}, {175000, 42, {50, 60}}}, true, 60, 20},
    };
    CPrimeraEscapada p(200000);
    for (size_t i = 0; i < pasos.size(); ++i) {
        SCOPED_TRACE(i);
        p.observar(pasos[i].grupos);
        EXPECT_EQ(p.vista(), pasos[i].vista);
        EXPECT_DOUBLE_EQ(p.lead, pasos[i].lead);
        EXPECT_DOUBLE_EQ(p.cazadaKm, pasos[i].cazadaKm);
    }
    EXPECT_EQ(p.tamanio, 2);

    // A lone rider a minute clear to the line is a break never caught; a gap of 20 s is none.
    CPrimeraEscapada sola(200000);
    sola.observar({{1000, 36, peloton}, {2200, 45, {7}}});
    sola.observar({{199000, 36, peloton}, {199900, 45, {7}}});
    EXPECT_EQ(sola.tamanio, 1);
    EXPECT_DOUBLE_EQ(sola.lead, 60);
    EXPECT_LT(sola.cazadaKm, 0);
    CPrimeraEscapada ninguna(200000);
    ninguna.observar({{1000, 36, peloton}, {1400, 45, {7}}});
    EXPECT_FALSE(ninguna.vista());
    EXPECT_DOUBLE_EQ(ninguna.lead, 0);
}

TEST(Calibracion, OpcionesErroneas)
{
    struct TCaso {
        std::vector<std::string> args;
        const char* error;
    };
    const TCaso casos[] = {
        {{"--case", "pave"}, "--case takes one of flat, mountain, time-trial, hilly, flat-21, punchy, punchy-mountain, "
                             "summit-giro-8, summit-tour-15, summit-giro-5, summit-valdeserra-3, classic-valdora, "
                             "classic-westerbroek, classic-montclair, classic-limburg, classic-herbaye, "
                             "classic-plouvenan, classic-foglie, classics, not \"pave\"\n"},
        {{"--seeds", "0"}, "--seeds takes a whole number from 1 to 1000, not \"0\"\n"},
        {{"--first", "1000000001"}, "--first takes a whole number from 1 to 1000000000, not \"1000000001\"\n"},
        {{"--trace"}, "--trace wants a value\n"},
        {{"--set", "=1"}, "--set takes KEY=VALUE, not \"=1\"\n"},
        {{"--set", "pl_p_base_corte=mucho"}, "--set pl_p_base_corte=mucho: pl_p_base_corte takes a number"},
        {{"--nada"}, "unknown option \"--nada\" (--help lists them)\n"},
    };
    for (const TCaso& c : casos) {
        std::ostringstream salida, errores;
        EXPECT_EQ(ejecutarCalibracion(c.args, salida, errores), 1) << c.args[0];
        EXPECT_EQ(errores.str().rfind(c.error, 0), 0u) << errores.str();
        EXPECT_EQ(salida.str(), "");
    }
    std::ostringstream salida, errores;
    EXPECT_EQ(ejecutarCalibracion({"--install-dir", "/no/such/install"}, salida, errores), 2);
    EXPECT_EQ(errores.str(), "install folder not found: /no/such/install\n");
}

// A tuning file that lacks a key the race AI needs starts no race: the run says which key, on the seed's line, and
// exits as a run whose races could not start, not as one that missed its marks. The install folder is the build's
// tuning folder copied, the key's line left out.
TEST(Calibracion, UnAjusteSinUnaClaveNoEmpiezaYLaNombra)
{
    namespace fs = std::filesystem;
    const CarpetaTemporal carpeta;
    carpeta.crearCarpeta("scripts");
    for (const fs::directory_entry& e : fs::directory_iterator(fs::path(RODALIA_INSTALL_DIR) / "scripts"))
        if (e.is_regular_file())
            fs::copy_file(e.path(), carpeta / ("scripts/" + e.path().filename().string()));
    std::istringstream ajustes(carpeta.leer("scripts/ia+.ini"));
    std::string sin;
    int quitadas = 0;
    for (std::string linea; std::getline(ajustes, linea);) {
        if (linea.rfind("aa_muy_cansado", 0) == 0)
            ++quitadas;
        else
            sin += linea + "\n";
    }
    ASSERT_EQ(quitadas, 1);
    carpeta.escribir("scripts/ia+.ini", sin);
    std::ostringstream salida, errores;
    EXPECT_EQ(ejecutarCalibracion(
                  {"--install-dir", carpeta.ruta(), "--case", "flat", "--km", "1", "--seeds", "1"}, salida, errores),
        2)
        << salida.str();
    EXPECT_NE(salida.str().find("seed 1: the race did not start"), std::string::npos) << salida.str();
    EXPECT_NE(salida.str().find("aa_muy_cansado"), std::string::npos) << salida.str();
}

// The table's rows come as the races end, and the trace marks where each race begins: with both on one stream a
// seed's row stands between its own trace and the next seed's mark.
TEST(Calibracion, UnaLineaPorSemillaSegunAcaba)
{
    std::ostringstream todo;
    ejecutarCalibracion({"--case", "flat", "--km", "1", "--seeds", "2", "--first", "7", "--trace", "30"}, todo, todo);
    const std::string t = todo.str();
    const size_t cabecera = t.find("CASE flat 1 KM, 2 SEEDS\n"), marca7 = t.find("CASE flat SEED 7\n"),
                 traza7 = t.find("\nT 0:00:30\n", marca7), fila7 = t.find("\n      7 ", marca7),
                 marca8 = t.find("CASE flat SEED 8\n"), fila8 = t.find("\n      8 ", marca8),
                 media = t.find("MEAN ");
    ASSERT_NE(cabecera, std::string::npos) << t;
    for (size_t p : {marca7, traza7, fila7, marca8, fila8, media})
        ASSERT_NE(p, std::string::npos) << t;
    EXPECT_LT(cabecera, marca7);
    EXPECT_LT(marca7, traza7);
    EXPECT_LT(traza7, fila7);
    EXPECT_LT(fila7, marca8);
    EXPECT_LT(marca8, fila8);
    EXPECT_LT(fila8, media);
}
} // namespace

// Two riders given one time while they crossed further apart than the mark fail their seed; against the clock the
// first ten must be apart in the share of seeds asked.
TEST(Calibracion, MarcasDeLaLlegada)
{
    struct TCaso {
        std::vector<double> mismoTiempo, huecoDiez;
        const char* fallo; // nullptr: the case holds
    };
    const TCaso casos[] = {
        {{0.4, 1.6}, {0.6, 0.1}, nullptr},
        {{0.4, 2.5}, {0.6, 0.1}, "seed 2: two riders 2.5 s apart on the line given one time"},
        {{0.4, 0.4}, {0.1, 0.6, 0.2}, "the first ten on times of their own in 33 %"},
    };
    for (const TCaso& k : casos) {
        TResultadoCaso r;
        r.caso.segundosMismoTiempoTope = 1.6;
        r.caso.fraccionDiezSeparados = 0.5;
        r.caso.segundosSeparacionDiez = 0.5;
        for (size_t i = 0; i < std::max(k.mismoTiempo.size(), k.huecoDiez.size()); ++i) {
            TMedidaEtapa m;
            m.semilla = static_cast<int>(i) + 1;
            m.terminada = true;
            m.mismoTiempoMax = i < k.mismoTiempo.size() ? k.mismoTiempo[i] : 0;
            m.huecoDiezMin = i < k.huecoDiez.size() ? k.huecoDiez[i] : 1;
            r.medidas.push_back(m);
        }
        comprobarMarcas(r);
        SCOPED_TRACE(k.fallo ? k.fallo : "holds");
        ASSERT_EQ(r.fallos.size(), k.fallo ? 1u : 0u);
        if (k.fallo) {
            EXPECT_EQ(r.fallos[0].rfind(k.fallo, 0), 0u) << r.fallos[0];
        }
    }
}

// A race stopped by a broken invariant fails its case, naming the seed, the step and the invariant.
TEST(Calibracion, UnInvarianteRotoEsUnFallo)
{
    TResultadoCaso r; // a case without marks: only what the races did counts
    TMedidaEtapa buena, rota;
    buena.semilla = 6;
    buena.terminada = true;
    rota.semilla = 7;
    rota.invarianteRoto = "invariant broken at step 1234: GRUPOS FUERA DE ORDEN";
    r.medidas = {buena, rota};
    comprobarMarcas(r);
    ASSERT_FALSE(r.fallos.empty());
    EXPECT_EQ(r.fallos.front(), "seed 7: invariant broken at step 1234: GRUPOS FUERA DE ORDEN");
    r.medidas = {buena};
    r.fallos.clear();
    comprobarMarcas(r);
    EXPECT_TRUE(r.fallos.empty());
}

// A summit finish selects: at most four riders within a second of the winner (the winner among them) in nine seeds of
// ten, and never twenty within ten seconds. A field that reaches the line in one group misses both.
TEST(Calibracion, MarcasDeUnaLlegadaEnAlto)
{
    struct TCaso {
        std::vector<int> juntos, cerca; // by seed
        std::vector<const char*> fallos;
    };
    const TCaso casos[] = {
        {{1, 2, 4, 1, 1, 3, 1, 2, 1, 4}, {1, 5, 9, 2, 3, 19, 1, 2, 6, 4}, {}},
        {{1, 2, 5, 1, 1, 3, 1, 2, 1, 4}, {1, 5, 9, 2, 3, 7, 1, 2, 6, 4}, {}},
        {{1, 2, 5, 5, 1, 3, 1, 2, 1, 4}, {1, 5, 9, 9, 3, 7, 1, 2, 6, 4},
            {"at most 4 riders within a second of the winner in 80 %"}},
        {{1, 2, 4, 1, 1, 3, 1, 2, 1, 4}, {1, 5, 9, 2, 3, 20, 1, 2, 6, 4},
            {"seed 6: 20 riders within 10 s of the winner (fewer than 20)"}},
        {{1, 2, 4, 1, 1, 3, 1, 2, 1, 9}, {1, 5, 9, 2, 3, 20, 1, 2, 6, 70},
            {"seed 6: 20 riders within 10 s", "seed 10: 70 riders within 10 s"}},
    };
    for (const TCaso& k : casos) {
        TResultadoCaso r;
        r.caso = caso("summit-giro-8");
        r.caso.fraccionDecimo = 0;
        for (size_t i = 0; i < k.juntos.size(); ++i) {
            TMedidaEtapa m;
            m.semilla = static_cast<int>(i) + 1;
            m.terminada = true;
            m.juntosGanador = k.juntos[i];
            m.cercaGanador = k.cerca[i];
            r.medidas.push_back(m);
        }
        comprobarMarcas(r);
        SCOPED_TRACE(testing::PrintToString(k.juntos) + testing::PrintToString(k.cerca));
        ASSERT_EQ(r.fallos.size(), k.fallos.size()) << testing::PrintToString(r.fallos);
        for (size_t i = 0; i < k.fallos.size(); ++i)
            EXPECT_EQ(r.fallos[i].rfind(k.fallos[i], 0), 0u) << r.fallos[i];
    }
}

// A summit case whose race script does not read races nothing and fails, naming the script.
TEST(Calibracion, UnaLlegadaEnAltoSinSuGuionEsUnFallo)
{
    TCasoCalibracion c = caso("summit-giro-8");
    c.carrera = "scripts/competicion/no_such_race.sb";
    const TResultadoCaso r = calibrar(c, RODALIA_INSTALL_DIR, "scripts/ia+.ini");
    EXPECT_TRUE(r.medidas.empty());
    ASSERT_EQ(r.fallos.size(), 1u);
    EXPECT_NE(r.fallos[0].find("no_such_race.sb"), std::string::npos) << r.fallos[0];
}

// The finish's time groups behind the main bunch, worked by hand on small finish lists: each group given as its
// riders and the seconds its first rider finished behind the winner, its riders on one time unless told apart.
TEST(Calibracion, GruposDetrasDelPeloton)
{
    struct TGrupo {
        int ciclistas;
        double segundos;
        double entreCiclistas = 0; // seconds between one rider and the next within the group
    };
    struct TCaso {
        const char* que;
        std::vector<TGrupo> llegada;
        int grupos, detras, corte;
    };
    const TCaso casos[] = {
        {"nobody finished", {}, 0, 0, 0},
        {"the whole field on one time", {{150, 0}}, 1, 0, 0},
        {"riders 0.9 s apart make one time group", {{3, 0, 0.9}}, 1, 0, 0},
        {"a break ahead, riders dropped behind", {{2, 0}, {5, 30}, {2, 40}}, 3, 2, 0},
        {"two groups of one size: the first is the bunch", {{3, 0}, {3, 5}}, 2, 3, 0},
        {"a split bunch, its bigger half behind", {{25, 0}, {30, 75}}, 2, 0, 30},
        {"a split bunch, its bigger half ahead", {{120, 0}, {40, 130}, {3, 200}}, 3, 43, 40},
        {"twenty a second short of a minute down", {{30, 0}, {22, 59}}, 2, 22, 0},
        {"twenty a minute down", {{30, 0}, {22, 60}}, 2, 22, 22},
        {"nineteen a minute down", {{100, 0}, {19, 90}}, 2, 19, 0},
        {"a small break three minutes clear is no split", {{3, 0}, {140, 180}}, 2, 0, 0},
        {"a split behind a break that stayed away", {{3, 0}, {40, 180}, {20, 240}}, 3, 20, 20},
        {"the biggest of two groups a minute down", {{50, 0}, {20, 90}, {25, 300}, {4, 400}}, 4, 49, 25},
        {"a gruppetto strung out 0.5 s apart is one group", {{100, 0}, {21, 70, 0.5}}, 2, 21, 21},
    };
    for (const TCaso& k : casos) {
        std::vector<int> tiempos;
        for (const TGrupo& g : k.llegada)
            for (int i = 0; i < g.ciclistas; ++i)
                tiempos.push_back(static_cast<int>(std::lround(1000 * (g.segundos + i * g.entreCiclistas))));
        const TGruposLlegada r = contarGruposLlegada(tiempos);
        SCOPED_TRACE(k.que);
        EXPECT_EQ(r.grupos, k.grupos);
        EXPECT_EQ(r.detrasPeloton, k.detras);
        EXPECT_EQ(r.corteGrande, k.corte);
    }
}

// A flat stage's finish marks over ten seeds: the whole field on one time in at most a quarter, 3-40 riders behind
// the bunch in most, a big group a minute down in at most one.
TEST(Calibracion, MarcasDelPelotonEnLlano)
{
    struct TCaso {
        std::vector<int> grupos, detras, corte; // by seed
        const char* fallo;                      // nullptr: the case holds
    };
    const TCaso casos[] = {
        {{1, 1, 3, 4, 2, 5, 6, 2, 3, 4}, {0, 0, 5, 12, 40, 3, 25, 8, 2, 60}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 30}, nullptr},
        {{1, 1, 1, 4, 2, 5, 6, 2, 3, 4}, {0, 0, 0, 12, 40, 3, 25, 8, 6, 60}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 30},
            "the whole field on one time in 30 % of the seeds (at most 25 %)"},
        {{1, 1, 3, 4, 2, 5, 6, 2, 3, 4}, {0, 0, 5, 12, 41, 3, 25, 8, 2, 60}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 30},
            "3-40 riders behind the bunch in 50 % of the seeds (at least 51 %)"},
        {{1, 1, 3, 4, 2, 5, 6, 2, 3, 4}, {0, 0, 5, 12, 40, 3, 25, 8, 2, 60}, {0, 0, 0, 0, 0, 0, 0, 0, 20, 30},
            "a group of 20 or more a minute down in 20 % of the seeds (at most 10 %)"},
    };
    for (const TCaso& k : casos) {
        TResultadoCaso r;
        r.caso.fraccionUnTiempoMax = 0.25;
        r.caso.fraccionDetras = 0.51;
        r.caso.fraccionCorteGrandeMax = 0.1;
        for (size_t i = 0; i < k.grupos.size(); ++i) {
            TMedidaEtapa m;
            m.semilla = static_cast<int>(i) + 1;
            m.terminada = true;
            m.grupos = k.grupos[i];
            m.detrasPeloton = k.detras[i];
            m.corteGrande = k.corte[i];
            r.medidas.push_back(m);
        }
        SCOPED_TRACE(k.fallo ? k.fallo : "holds");
        comprobarUnFallo(r, k.fallo);
    }
}

// The main bunch's gap and the last group of twenty or more, from hand-made finish lists (a gap of a second or more
// opens a new time group; gaps are to the first finisher).
TEST(Calibracion, ElPelotonYElUltimoGrupoGrandeDeUnaLlegada)
{
    struct TGrupo {
        int ciclistas;
        double segundos;
    };
    struct TCaso {
        const char* que;
        std::vector<TGrupo> llegada;
        int msPeloton, ultimoGrande, msUltimoGrande;
    };
    const TCaso casos[] = {
        {"nobody finished", {}, 0, 0, 0},
        {"the whole field on one time", {{150, 0}}, 0, 150, 0},
        {"a break of three 40 s clear of the bunch", {{3, 0}, {140, 40}}, 40000, 140, 40000},
        {"the bunch, then 30 riders 36 minutes down", {{120, 0}, {5, 100}, {30, 2160}}, 0, 30, 2160000},
        {"two big groups behind the bunch: the last counts", {{100, 0}, {25, 600}, {21, 1200}, {4, 1500}}, 0, 21,
            1200000},
        {"nineteen far behind are no big group", {{3, 0}, {150, 20}, {19, 3000}}, 20000, 150, 20000},
        {"small groups only", {{5, 0}, {10, 30}, {12, 90}}, 90000, 0, 0},
    };
    for (const TCaso& k : casos) {
        std::vector<int> tiempos;
        for (const TGrupo& g : k.llegada)
            for (int i = 0; i < g.ciclistas; ++i)
                tiempos.push_back(static_cast<int>(std::lround(1000 * g.segundos)));
        const TGruposLlegada r = contarGruposLlegada(tiempos);
        SCOPED_TRACE(k.que);
        EXPECT_EQ(r.msPeloton, k.msPeloton);
        EXPECT_EQ(r.ultimoGrande, k.ultimoGrande);
        EXPECT_EQ(r.msUltimoGrande, k.msUltimoGrande);
    }
}

// A long one-day race's marks: no group of twenty or more further than 15 minutes behind the winner in any seed, and
// the main bunch within a minute of him in at least 80 % of them.
TEST(Calibracion, MarcasDeUnaClasicaLarga)
{
    struct TCaso {
        std::vector<double> peloton;       // the main bunch behind the winner, s, by seed
        std::vector<int> grande;           // riders of the last group of 20 or more
        std::vector<double> huecoGrande;   // ... and its gap, s
        const char* fallo;                 // nullptr: the case holds
    };
    const TCaso casos[] = {
        {{0, 60, 0, 0, 5}, {150, 150, 30, 20, 0}, {0, 60, 900, 600, 0}, nullptr},
        {{0, 60, 0, 0, 5}, {150, 150, 30, 20, 0}, {0, 60, 901, 600, 0},
            "seed 3: a group of 30 finished 15:01 behind the winner (at most 15 minutes)"},
        {{0, 61, 0, 75, 5}, {150, 150, 30, 20, 0}, {0, 61, 900, 600, 0},
            "the main bunch within a minute of the winner in 60 % of the seeds (at least 80 %)"},
    };
    // 4 of 5 within the minute is 80 %: exactly the mark.
    for (const TCaso& k : casos) {
        TResultadoCaso r;
        r.caso.minutosGrandeTope = 15;
        r.caso.fraccionPelotonMinuto = 0.8;
        for (size_t i = 0; i < k.peloton.size(); ++i) {
            TMedidaEtapa m;
            m.semilla = static_cast<int>(i) + 1;
            m.terminada = true;
            m.huecoPeloton = k.peloton[i];
            m.ultimoGrande = k.grande[i];
            m.huecoUltimoGrande = k.huecoGrande[i];
            r.medidas.push_back(m);
        }
        SCOPED_TRACE(k.fallo ? k.fallo : "holds");
        comprobarUnFallo(r, k.fallo);
    }
}

// Long one-day races with no climb harder than the second category, where big groups finished far down.
// Valdora-Portoselle (292 km, flat but for two fourth-category climbs), seeds 5-7: groups of 38-93 riders 26-41
// minutes down when every rider far back on a road with a climb paced himself to the line as a mountain stage's
// gruppetto does. Herbaye (a hilly classic), seed 5: once that was gone, a group of 21 left 4 km behind 81 km out,
// where no bunch chased a bunch ahead on a road with small climbs, finished 15:22 down, the main bunch 1:04 down. No
// group of twenty or more more than 15 minutes down, and the main bunch within a minute of the winner in the share
// given. About 13 s on one core optimised: the optimised pass only.
TEST(ClasicasLargas, LlegaEnPeloton)
{
    const struct {
        const char* caso;
        int primera, semillas;
        double fraccion;
    } kCasos[] = {
        {"classic-valdora", 5, 3, 0.66},
        {"classic-herbaye", 5, 1, 1.0},
    };
    for (const auto& k : kCasos) {
        SCOPED_TRACE(k.caso);
        TCasoCalibracion c = caso(k.caso);
        ASSERT_DOUBLE_EQ(c.minutosGrandeTope, 15.0);
        c.semillas = k.semillas;
        c.fraccionPelotonMinuto = k.fraccion;
        const TResultadoCaso r = calibrar(c, RODALIA_INSTALL_DIR, "scripts/ia+.ini", k.primera);
        std::ostringstream tabla;
        escribirCalibracion(r, tabla);
        ASSERT_EQ(r.medidas.size(), static_cast<size_t>(k.semillas));
        EXPECT_TRUE(r.fallos.empty()) << tabla.str();
    }
}
