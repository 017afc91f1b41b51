// Stages of a race script raced headless: the course built from the route events, the race context around them, the
// script's faults refused with a message, and whole stages raced by the AI with every invariant checked.
#include <cmath>
#include <filesystem>
#include <sstream>

#include <gtest/gtest.h>

#include "ejecucion_herramienta.h"

#include "carpeta_temporal.h"
#include "race_ai/spine/tipos_carrera.h"
#include "tools/runner/campo_etapa.h"
#include "tools/runner/corredor_etapa.h"
#include "tools/runner/etapa_carrera.h"
#include "tools/runner/principal_etapa.h"
#include "tools/runner/recorrido_etapa.h"
#include "tools/runner/recorrido_generado.h"

namespace {
const std::string kCarrera = RODALIA_FUENTES "/tests/tools/carrera/vuelta_corta.sb";

// A race script of one stage with these route events (and whatever else the stage's list holds).
std::string script(const std::string& tramos, const std::string& tipo = "LLANO", const std::string& extra = "")
{
    return ".CARRERA [ .ID 1 .NOMBRE \"Prova\" .CLASE 3 .FECHA_INICIO [ 1 3 2002 ] .ETAPAS [ [ .TIPO " + tipo +
           " .ORIGEN A .DESTINO B " + extra + " .TRAMOS [ " + tramos + " ] ] ] ]";
}

std::string tramo(const char* evento, const char* km, const char* altura)
{
    return std::string("[ .NOMBRE \"T\" .EVENTO ") + evento + " .KILOMETRO [ " + km + " ] .ALTURA [ " + altura +
           " ] ]";
}

TEtapaCarrera leer(const std::string& texto, int numero = 1)
{
    TEtapaCarrera e;
    std::string error;
    EXPECT_TRUE(leerEtapaCarrera(texto, numero, e, error)) << error;
    return e;
}

// The course's gradient under a metre of the stage.
float pendienteEn(const CRecorridoEtapa& r, double metro)
{
    const int punto = CRecorridoEtapa::puntoDeMetro(static_cast<long long>(metro));
    int primero = 0;
    for (int i = 0; i < r.getNumSegmentos(); ++i) {
        const TSegmentoRecorrido s = r.getSegmento(i);
        if (punto < primero + s.numPuntos)
            return s.pendiente;
        primero += s.numPuntos;
    }
    return NAN;
}

TEjecucion ejecutar(const std::vector<std::string>& args)
{
    return ejecutarHerramienta(ejecutarEtapa, args);
}
} // namespace

// The checkpoints: the start, each classified route event at its end (summits, sprints), the feed zone, the last
// kilometres and the finish, one per road point in course order; a summit on the finish line comes just before it.
TEST(EtapaCarrera, MetasDeLosEventosDelRecorrido)
{
    const TEtapaCarrera e = leer(script(tramo("NULL", "0 0", "10 10") + tramo("MVOL", "8 8", "10 10") +
                                            tramo("PRT3", "10 13", "10 160") + tramo("MVOL", "13 13", "160 160") +
                                            tramo("PRT1", "20 30", "100 700") + tramo("MFIN", "30 30", "700 700"),
        "MONTANA", ".AVITUALLAMIENTOS [ 15 ]"));
    const CRecorridoEtapa r(e.etapa);
    const int llegada = CRecorridoGenerado::PUNTO_SALIDA + 30 * CRecorridoGenerado::PUNTOS_KM;
    EXPECT_EQ(r.getPuntoLlegada(), llegada);
    const std::vector<std::pair<int, int>> esperadas = {{SALIDA, 20}, {SPRINT_ESPECIAL, 20 + 8 * 2000},
        {KILOMETROS_20, llegada - 20 * 2000}, {PUERTO_DE_TERCERA, 20 + 13 * 2000},
        {SPRINT_ESPECIAL, 20 + 13 * 2000 + 1}, {AVITUALLAMIENTO, 20 + 15 * 2000}, {KILOMETROS_10, llegada - 10 * 2000},
        {KILOMETROS_5, llegada - 5 * 2000}, {KILOMETRO_1, llegada - 2000}, {PUERTO_DE_PRIMERA, llegada - 1},
        {LLEGADA, llegada}};
    ASSERT_EQ(r.getMetas().size(), esperadas.size());
    for (size_t i = 0; i < esperadas.size(); ++i) {
        const TMetaRecorrido& m = r.getMetas()[i];
        EXPECT_EQ(m.tipo, esperadas[i].first) << i;
        EXPECT_EQ(m.puntoGlobal, esperadas[i].second) << i;
        EXPECT_EQ(m.segmento * CRecorridoGenerado::PUNTOS_SEGMENTO + m.punto, m.puntoGlobal) << i;
    }
    // The road runs on past the finish, as on every course; it is all one piece, so each segment starts along it
    // where the previous one ended.
    int puntos = 0;
    for (int i = 0; i < r.getNumSegmentos(); ++i) {
        EXPECT_EQ(r.getSegmento(i).terreno, 0) << i;
        EXPECT_EQ(r.getSegmento(i).primerPunto, puntos) << i;
        puntos += r.getSegmento(i).numPuntos;
    }
    EXPECT_EQ(puntos, llegada + CRecorridoGenerado::PUNTOS_TRAS_META);
    EXPECT_EQ(r.getSegmento(-1).numPuntos, 0);
    EXPECT_EQ(r.getSegmento(r.getNumSegmentos()).numPuntos, 0);
}

// Gradients: a climb's height over its length, the road between two route events evenly from one height to the
// next, level before the first and after the last, and never steeper than the cap.
TEST(EtapaCarrera, PendientesDeLongitudesYAlturas)
{
    const TEtapaCarrera e = leer(script(tramo("NULL", "0 2", "100 100") + tramo("PRT2", "2 12", "100 800") +
                                        tramo("NULL", "12 16", "800 400") + tramo("PRT4", "20 21", "500 1000") +
                                        tramo("MFIN", "25 25", "1000 1000")));
    const CRecorridoEtapa r(e.etapa);
    struct Caso {
        double metro;
        float pendiente;
    };
    for (const Caso& c : {Caso{1000, 0.0f}, Caso{5000, 7.0f}, Caso{11200, 7.0f}, Caso{14000, -10.0f},
             Caso{18000, 2.5f}, Caso{20500, CRecorridoEtapa::PENDIENTE_MAXIMA}, Caso{23000, 0.0f}}) {
        SCOPED_TRACE(c.metro);
        EXPECT_NEAR(pendienteEn(r, c.metro), c.pendiente, 0.05f);
    }
    EXPECT_EQ(r.getSegmento(r.getNumSegmentos()).numPuntos, 0);
    EXPECT_EQ(r.getSegmento(-1).numPuntos, 0);
}

// The context gives the stage's number and ends, its route events in the script's metres, the feed zones and time
// checks, around the field it is given.
TEST(EtapaCarrera, ContextoConLosEventosDeLaEtapa)
{
    TEtapaCarrera e;
    std::string error;
    ASSERT_TRUE(leerFicheroCarrera(kCarrera, 3, e, error)) << error;
    EXPECT_EQ(e.carrera, "Volta Curta");
    EXPECT_EQ(e.numEtapas, 4);
    const CEtapaDeCarrera fuente(e, CContextoCampo::generar(3, 2, 3), -1);
    const CInterfazContextoCarrera& c = fuente.contexto();
    EXPECT_EQ(c.numEtapas(), 4);
    EXPECT_EQ(c.getEtapaActual(), 2);
    EXPECT_EQ(c.getTipoEtapa(), static_cast<int>(TipoEtapa::CONTRARRELOJ));
    EXPECT_EQ(c.getLongitudEtapa(), 4000);
    EXPECT_EQ(std::string(c.getOrigen()), "Gamma");
    EXPECT_EQ(c.numCiclistas(), 6);
    ASSERT_EQ(c.numTramos(), 2);
    int inicio = -1, fin = -1;
    EXPECT_TRUE(c.getKilometrosTramo(1, &inicio, &fin));
    EXPECT_EQ(std::pair(inicio, fin), std::pair(3500, 4000));
    EXPECT_TRUE(c.getAlturasTramo(1, &inicio, &fin));
    EXPECT_EQ(std::pair(inicio, fin), std::pair(110, 112));
    EXPECT_EQ(c.getTipoTramo(1), EV_MFIN);
    EXPECT_FALSE(c.getKilometrosTramo(2, &inicio, &fin));
    EXPECT_EQ(std::string(c.getNombreTramo(2)), "");
    EXPECT_EQ(std::string(c.getNombreTramoEnMetro(1000)), "Gamma");
    ASSERT_EQ(c.numCronos(), 1);
    EXPECT_EQ(c.getCrono(0), 2000);
    EXPECT_EQ(c.numAvituallamientos(), 0);
}

// Every fault of the script is refused with a message that names it.
TEST(EtapaCarrera, ScriptsQueNoDanCarrera)
{
    const std::string bien = tramo("NULL", "0 5", "0 0") + tramo("MFIN", "5 5", "0 0");
    struct Caso {
        std::string texto;
        int etapa;
        const char* error;
    };
    const Caso casos[] = {
        {"[ .CARRERA [ .ETAPAS [ ", 1, "the race script does not read: its brackets do not balance"},
        {".NOMBRE x", 1, "the race script holds no race (.CARRERA [ ... ])"},
        {".CARRERA [ .NOMBRE \"Prova\" ]", 1, "the race \"Prova\" has no stages (.ETAPAS)"},
        {script(bien), 2, "the race \"Prova\" has 1 stages (1 to 1), not 2"},
        {script(bien), 0, "the race \"Prova\" has 1 stages (1 to 1), not 0"},
        {script(bien, "LLUVIA"), 1, "stage 1: .TIPO \"LLUVIA\" is none of LLANO, MONTANA, CRNO or FREE"},
        {script(""), 1, "stage 1 has no route events (.TRAMOS) to build a course from"},
        {script(tramo("PRT9", "0 5", "0 0")), 1,
            "stage 1, route event 1: .EVENTO \"PRT9\" is none of NULL, PRTE, PRT1, PRT2, PRT3, PRT4, MVOL or MFIN"},
        {script(tramo("NULL", "0 5", "0 0") + tramo("PRT2", "9 7", "0 0")), 1,
            "stage 1, route event 2: it ends (km 7.000) before it starts (km 9.000)"},
        {script(tramo("NULL", "4 5", "0 0") + tramo("MFIN", "3 6", "0 0")), 1,
            "stage 1, route event 2: it starts (km 3.000) before route event 1 (km 4.000); route events go in route "
            "order"},
        {script(tramo("MFIN", "5 5", "0 0")), 1, "stage 1 has no road: its route events cover no distance"},
        {script(tramo("NULL", "0 1000.5", "0 0")), 1, "stage 1 is 1000.500 km long; a headless race takes up to 1000 km"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        TEtapaCarrera e;
        std::string error;
        EXPECT_FALSE(leerEtapaCarrera(c.texto, c.etapa, e, error));
        EXPECT_EQ(error, c.error);
    }
    TEtapaCarrera e;
    std::string error;
    EXPECT_FALSE(leerEtapaCarrera(std::string(kMaximoScriptCarrera + 1, ' '), 1, e, error));
    EXPECT_EQ(error, "the race script is over 4194304 bytes");
}

// The three raceable stages of the short race, raced by the AI with every invariant checked after every step: every
// rider arrives or abandons, and the classified checkpoints are the stage's climbs and sprints, then the finish.
TEST(EtapaCarrera, EtapasDeLaCarreraCorridasEnteras)
{
    struct Caso {
        int etapa;
        std::vector<int> clasificadas; // route-event kinds of the classified checkpoints
    };
    for (const Caso& k : {Caso{1, {EV_MVOL, EV_PRT4, EV_MFIN}}, Caso{2, {EV_PRT3, EV_PRT1, EV_MFIN}},
             Caso{3, {EV_MFIN}}}) {
        SCOPED_TRACE(k.etapa);
        TEtapaCarrera e;
        std::string error;
        ASSERT_TRUE(leerFicheroCarrera(kCarrera, k.etapa, e, error)) << error;
        const CEtapaDeCarrera fuente(e, CContextoCampo::generar(k.etapa, 4, 5), -1);
        TOpcionesEtapa o;
        o.semilla = 11 * k.etapa;
        o.carpeta = RODALIA_INSTALL_DIR;
        o.ajustes = "scripts/ia+.ini";
        o.maxPasos = pasosMaximos(perfilDeTipoEtapa(e.etapa.getTipo()), 7, 20);
        o.invariantes = true;
        const TInformeEtapa r = correrEtapa(fuente, o);
        ASSERT_TRUE(r.iniciada);
        EXPECT_EQ(r.violacion, "") << "step " << r.pasoViolacion;
        EXPECT_TRUE(r.terminada);
        EXPECT_EQ(r.llegados + r.abandonos, r.campo);
        EXPECT_GT(r.llegados, 0);
        std::vector<int> tipos;
        for (const TMetaInforme& m : r.metas) {
            tipos.push_back(m.tipo);
            EXPECT_FALSE(m.llegadas.empty()) << "checkpoint " << m.indice;
        }
        EXPECT_EQ(tipos, k.clasificadas);
    }
}

TEST(EtapaCarrera, OpcionesDelRunner)
{
    const TEjecucion bien =
        ejecutar({"--race", kCarrera, "--stage", "2", "--teams", "3", "--riders", "4", "--check-invariants"});
    ASSERT_EQ(bien.codigo, SALIDA_BIEN) << bien.errores;
    EXPECT_NE(bien.salida.find("FIELD 12 ARRIVED 12 ABANDONED 0 RACING 0\n"), std::string::npos) << bien.salida;
    EXPECT_NE(bien.salida.find("CLIMB 1 POINT 14019"), std::string::npos) << bien.salida;
    EXPECT_EQ(bien.salida, ejecutar({"--race", kCarrera, "--stage", "2", "--teams", "3", "--riders", "4"}).salida);
    EXPECT_NE(ejecutar({"--help"}).salida.find("--race FILE"), std::string::npos);

    CarpetaTemporal carpeta;
    carpeta.escribir("rota.sb", ".CARRERA [ .ETAPAS [ [ .TIPO LLANO ]");
    struct Caso {
        std::vector<std::string> args;
        std::string error;
    };
    const Caso casos[] = {
        {{"--stage", "2"}, "--stage needs --race\n"},
        {{"--race", kCarrera, "--km", "5"}, "--km with --race: the race script gives the stage's kind and length\n"},
        {{"--profile", "flat", "--race", kCarrera},
            "--profile with --race: the race script gives the stage's kind and length\n"},
        {{"--race", kCarrera, "--stage", "0"}, "--stage takes a whole number from 1 to 1000, not \"0\"\n"},
        {{"--race", kCarrera, "--stage", "5"},
            "race script " + kCarrera + ": the race \"Volta Curta\" has 4 stages (1 to 4), not 5\n"},
        {{"--race", kCarrera, "--stage", "4"},
            "race script " + kCarrera +
                ": stage 4 is a free stage (FREE); the race AI races flat, mountain and time-trial stages\n"},
        {{"--race", carpeta / "rota.sb"},
            "race script " + carpeta / "rota.sb" + ": the race script does not read: its brackets do not balance\n"},
        {{"--race", carpeta / "no.sb"}, "cannot read " + carpeta / "no.sb" + "\n"},
        {{"--race", carpeta.ruta()}, carpeta.ruta() + " is a folder, not a file\n"},
        {{"--race"}, "--race wants a value\n"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.error);
        const TEjecucion r = ejecutar(c.args);
        EXPECT_EQ(r.codigo, SALIDA_ARGUMENTOS);
        EXPECT_EQ(r.errores, c.error);
        EXPECT_EQ(r.salida, "");
    }
}
