// The simulator's rules worked by hand on small fields under a tuning file without chance: each checkpoint kind's
// score with its role bonuses and the team's support, groups and their times at an intermediate sprint, the time
// trial's leader bonus, the energy load on both sides of its switch, the energy floor and the form it costs, the
// leader chosen from the overall standings from the eighth stage on, and each special role's thresholds.
#include "result_sim/modo_resultado.h"

#include "carpeta_temporal.h"
#include "ciclista_prueba.h"
#include "contexto_falso.h"
#include "core/informe_error.h"
#include "result_sim/parametros_modo_resultado.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>

namespace {

// Context role codes.
constexpr int kLider = 0, kGregario = 1, kLibre = 2, kSprinter = 3, kEscalador = 4, kLlano = 5;

// The shipped tuning with chance taken out: no valuation, score, pace or gap spread, each valuation its one rating,
// every speed 36 km/h (10 km in 1000 s), no energy spent, no morale bonus, gaps of 30 s, and role bonuses that
// differ from each other so that one taken for another shows.
std::map<std::string, std::string> ajustesSinAzar()
{
    std::map<std::string, std::string> a = {
        {"BONUS_MORAL_MULTIPLICADOR", "0"}, {"ESCALA_GASTO_ENERGIA", "0"}, {"ENERGIA_MINIMA", "5"},
        {"PERDIDA_FORMA_X_KM", "1"}, {"MAXIMA_PERDIDA_FORMA", "10"},
        {"V_LLANO_PESO_LLANO", "1"}, {"V_LLANO_PESO_FORMA", "0"}, {"V_LLANO_PESO_COMBATIVIDAD", "0"},
        {"V_LLANO_PESO_EXPERIENCIA", "0"}, {"V_MONT_PESO_MONTANIA", "1"}, {"V_MONT_PESO_FORMA", "0"},
        {"V_MONT_PESO_COMBATIVIDAD", "0"}, {"V_MONT_PESO_EXPERIENCIA", "0"}, {"V_SPRT_PESO_SPRINT", "1"},
        {"V_SPRT_PESO_FORMA", "0"}, {"V_SPRT_PESO_EXPERIENCIA", "0"}, {"V_SPRT_PESO_COMBATIVIDAD", "0"},
        {"V_CRN_PESO_CRONO", "1"}, {"V_CRN_PESO_LLANO", "0"}, {"V_CRN_PESO_FORMA", "0"},
        {"V_CRN_PESO_COMBATIVIDAD", "0"}, {"V_CRN_PESO_EXPERIENCIA", "0"},
        {"RITMO_BASE_LLANO", "1"}, {"RITMO_BASE_MONTANIA", "1"}, {"RITMO_BASE_CRONO", "1"},
        {"RITMO_BASE_CRONOESCALADA", "1"},
        {"SPRT_1G_BONUS_ROL_LLANO", "21"}, {"SPRT_1G_BONUS_ROL_SPRINTER", "12"}, {"SPRT_1G_BONUS_SPRINTER_X_GREG", "2"},
        {"SPRT_2G_BONUS_ROL_LIBRE", "23"}, {"SPRT_2G_BONUS_ROL_LLANO", "14"},
        {"MESP_BONUS_ROL_MONTANIA", "31"}, {"MESP_BONUS_ROL_LIBRE", "6"},
        {"MPRI_BONUS_ROL_MONTANIA", "32"}, {"MPRI_BONUS_ROL_LIBRE", "7"},
        {"MSEG_BONUS_ROL_MONTANIA", "33"}, {"MSEG_BONUS_ROL_LIBRE", "8"},
        {"MTER_BONUS_ROL_MONTANIA", "34"}, {"MTER_BONUS_ROL_LIBRE", "9"},
        {"MCUA_BONUS_ROL_MONTANIA", "35"}, {"MCUA_BONUS_ROL_LIBRE", "11"},
        {"FCRONON_BONUS_ROL_LIDER", "26"}, {"FCRONON_DIF_T_X_KM_MED", "0"},
        {"FCRONOE_PESO_CRONO", "0.25"}, {"FCRONOE_PESO_MONTANIA", "0.75"}, {"FCRONOE_BONUS_ROL_LIDER", "28"},
        {"FLLANO_1G_BONUS_ROL_SPRINTER", "16"}, {"FLLANO_1G_BONUS_SPRINTER_X_GREG", "3"},
        {"FLLANO_2G_BONUS_ROL_LIBRE", "17"}, {"FLLANO_2G_BONUS_ROL_LLANO", "18"}, {"FLLANO_2G_BONUS_ROL_LIDER", "19"},
        {"FMONT_BONUS_ROL_MONTANIA", "24"}, {"FMONT_BONUS_ROL_LIDER", "13"}, {"FMONT_BONUS_LIDER_X_GREG", "4"},
        {"GENERAL_MULT_GREG_PURO", "0.5"},
    };
    for (const char* f : {"SPRT", "MESP", "MPRI", "MSEG", "MTER", "MCUA", "FLLANO"}) {
        a[std::string(f) + "_N_GRUPOS"] = "1";
        a[std::string(f) + "_V_GRUPOS"] = "0";
        a[std::string(f) + "_T_MED_GRUPOS"] = "30";
        a[std::string(f) + "_T_MIN_GRUPOS"] = "5";
        a[std::string(f) + "_T_VAR_GRUPOS"] = "0";
    }
    return a;
}

// The shipped file with keys changed; every key named must be in it.
std::string tuning(const std::map<std::string, std::string>& cambios)
{
    std::ifstream f(RODALIA_INSTALL_DIR "/scripts/ModoResultado.ini", std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    std::string texto = s.str();
    for (const auto& [clave, valor] : cambios) {
        const std::regex linea("\\." + clave + " [^\\n]*");
        EXPECT_TRUE(std::regex_search(texto, linea)) << clave;
        texto = std::regex_replace(texto, linea, "." + clave + " " + valor);
    }
    // Every variability, pace spread and speed not named above.
    texto = std::regex_replace(texto, std::regex("(\\.[A-Z0-9_]*VARIABILIDAD) [^\\n]*"), "$1 0");
    texto = std::regex_replace(texto, std::regex("(\\.RITMO_VAR_[A-Z]*) [^\\n]*"), "$1 0");
    texto = std::regex_replace(texto, std::regex("(\\.VELOCIDAD_[A-Z0-9_]*) [^\\n]*"), "$1 36");
    return texto;
}

class ReglasSimulador : public ::testing::Test {
protected:
    // The simulator over the field with the tuning changed from ajustesSinAzar; the clock seed and both generators
    // at 1, so the first uniform draw after the simulator seeds itself is 48271.
    std::unique_ptr<CModoResultado> crear(CContextoFalso& contexto, const std::map<std::string, std::string>& cambios = {})
    {
        auto a = ajustesSinAzar();
        for (const auto& [k, v] : cambios)
            a[k] = v;
        carpeta_.escribir("scripts/ModoResultado.ini", tuning(a));
        CRegistroErrores errores;
        fijarAzar(1);
        auto modo = std::make_unique<CModoResultado>(&contexto);
        EXPECT_TRUE(errores.textos().empty()) << "the test's tuning is refused: " << errores.textos().front();
        return modo;
    }

    CarpetaTemporal carpeta_;
    CapaFicheros capa_{carpeta_ / "scripts/"};
};

CiclistaFalso corredor(int id, int rol)
{
    CiclistaFalso c;
    c.id = id;
    c.equipo = 1;
    c.rol = rol;
    c.subida = c.llano = c.descenso = c.crono = c.sprint = 0;
    c.regularidad = 0; // never a malus
    c.moral = 50;
    return c;
}

// Which ratings a case's two values are.
enum class Valoracion { Sprint, Llano, Subida, Crono, SubidaYCrono };

void valorar(CiclistaFalso& c, Valoracion v, int a, int b)
{
    switch (v) {
    case Valoracion::Sprint: c.sprint = a; break;
    case Valoracion::Llano: c.llano = a; break;
    case Valoracion::Subida: c.subida = a; break;
    case Valoracion::Crono: c.crono = a; break;
    case Valoracion::SubidaYCrono: c.subida = a; c.crono = b; break;
    }
}

// One rider of each role with its ratings and the score worked by hand for the case.
struct RolCaso {
    int rol;
    int a, b;
    int puntos;
};

struct CasoPuntuacion {
    const char* nombre;
    std::string etapa;
    int tramo; // the route event whose arrivals are read
    Valoracion valoracion;
    std::map<std::string, std::string> claves;
    RolCaso roles[5];
};

// One team: the five roles, for each a domestique one point above and one below its score, and a domestique out of
// the race before the first checkpoint. The team's support S (non-leaders: four riders at 1, eleven domestiques at
// 0.5, less 1) is 8.5.
const std::string kLlanaSprint = etapaScript("LLANO", tramoScript("NULL", 0, 10, 0, 0) + tramoScript("MVOL", 10, 10, 0, 0) +
                                                          tramoScript("MFIN", 20, 20, 0, 0));
const std::string kLlegadaLlana = etapaScript("LLANO", tramoScript("NULL", 0, 10, 0, 0) + tramoScript("MFIN", 10, 10, 0, 0));
std::string puerto(const char* evento)
{
    return etapaScript("MONTANA", tramoScript("NULL", 0, 10, 0, 0) + tramoScript(evento, 10, 15, 0, 250) +
                                      tramoScript("MFIN", 15, 15, 250, 250));
}
const std::string kCronoLlana = etapaScript("CRNO", tramoScript("NULL", 0, 10, 0, 0) + tramoScript("MFIN", 10, 10, 0, 0));
const std::string kCronoEscalada =
    etapaScript("CRNO", tramoScript("NULL", 0, 10, 100, 400) + tramoScript("MFIN", 10, 10, 400, 400));

std::vector<CasoPuntuacion> casosPuntuacion()
{
    using V = Valoracion;
    return {
        // Sprint, one group: the flat specialist + 21; the sprinter trunc(35 + 12 + 8.5 x 2) = 64.
        {"sprint, one group", kLlanaSprint, 1, V::Sprint, {{"SPRT_N_GRUPOS", "1"}},
         {{kLider, 58, 0, 58}, {kSprinter, 35, 0, 64}, {kEscalador, 52, 0, 52}, {kLlano, 50, 0, 71}, {kLibre, 45, 0, 45}}},
        // Sprint, several groups: the flat rating; free + 23, flat specialist + 14, nobody else.
        {"sprint, several groups", kLlanaSprint, 1, V::Llano, {{"SPRT_N_GRUPOS", "3"}},
         {{kLider, 66, 0, 66}, {kSprinter, 62, 0, 62}, {kEscalador, 47, 0, 47}, {kLlano, 40, 0, 54}, {kLibre, 50, 0, 73}}},
        // Climbs: the climber and the free rider take their family's bonuses.
        {"special-category climb", puerto("PRTE"), 1, V::Subida, {},
         {{kLider, 85, 0, 85}, {kSprinter, 20, 0, 20}, {kEscalador, 40, 0, 71}, {kLlano, 25, 0, 25}, {kLibre, 30, 0, 36}}},
        {"first-category climb", puerto("PRT1"), 1, V::Subida, {},
         {{kLider, 85, 0, 85}, {kSprinter, 20, 0, 20}, {kEscalador, 40, 0, 72}, {kLlano, 25, 0, 25}, {kLibre, 30, 0, 37}}},
        {"second-category climb", puerto("PRT2"), 1, V::Subida, {},
         {{kLider, 85, 0, 85}, {kSprinter, 20, 0, 20}, {kEscalador, 40, 0, 73}, {kLlano, 25, 0, 25}, {kLibre, 30, 0, 38}}},
        {"third-category climb", puerto("PRT3"), 1, V::Subida, {},
         {{kLider, 85, 0, 85}, {kSprinter, 20, 0, 20}, {kEscalador, 40, 0, 74}, {kLlano, 25, 0, 25}, {kLibre, 30, 0, 39}}},
        {"fourth-category climb", puerto("PRT4"), 1, V::Subida, {},
         {{kLider, 85, 0, 85}, {kSprinter, 20, 0, 20}, {kEscalador, 40, 0, 75}, {kLlano, 25, 0, 25}, {kLibre, 30, 0, 41}}},
        // Flat finish, one group: only the sprinter, trunc(30 + 16 + 8.5 x 3) = trunc(71.5) = 71.
        {"flat finish, one group", kLlegadaLlana, 1, V::Sprint, {{"FLLANO_N_GRUPOS", "1"}},
         {{kLider, 60, 0, 60}, {kSprinter, 30, 0, 71}, {kEscalador, 55, 0, 55}, {kLlano, 50, 0, 50}, {kLibre, 45, 0, 45}}},
        // Flat finish, several groups: free + 17, flat specialist + 18, leader + 19.
        {"flat finish, several groups", kLlegadaLlana, 1, V::Llano, {{"FLLANO_N_GRUPOS", "3"}},
         {{kLider, 50, 0, 69}, {kSprinter, 63, 0, 63}, {kEscalador, 35, 0, 35}, {kLlano, 30, 0, 48}, {kLibre, 40, 0, 57}}},
        // Mountain finish: the climber + 24; the leader trunc(30 + 13) + 8.5 x 4 = 77.
        {"mountain finish", puerto("PRT3"), 2, V::Subida, {},
         {{kLider, 30, 0, 77}, {kSprinter, 20, 0, 20}, {kEscalador, 40, 0, 64}, {kLlano, 55, 0, 55}, {kLibre, 70, 0, 70}}},
        // Flat time trial: the leader + 26.
        {"flat time trial", kCronoLlana, 1, V::Crono, {},
         {{kLider, 50, 0, 76}, {kSprinter, 70, 0, 70}, {kEscalador, 60, 0, 60}, {kLlano, 40, 0, 40}, {kLibre, 30, 0, 30}}},
        // Climbing time trial (300 m over 10 km): trunc(0.75 climbing + 0.25 time trial, + 28 for the leader).
        {"climbing time trial", kCronoEscalada, 1, V::SubidaYCrono, {},
         {{kLider, 60, 40, 83}, {kSprinter, 20, 80, 35}, {kEscalador, 80, 20, 65}, {kLlano, 40, 40, 40}, {kLibre, 50, 70, 55}}},
    };
}

TEST_F(ReglasSimulador, CadaMetaOrdenaPorLaPuntuacionDeSuTablaConLasBonificacionesDeRolYElApoyoDelEquipo)
{
    for (const CasoPuntuacion& caso : casosPuntuacion()) {
        std::vector<CiclistaFalso> campo;
        std::vector<std::pair<int, int>> esperados; // (score, id)
        int id = 1;
        for (const RolCaso& r : caso.roles) {
            CiclistaFalso c = corredor(id++, r.rol);
            valorar(c, caso.valoracion, r.a, r.b);
            campo.push_back(c);
            esperados.emplace_back(r.puntos, c.id);
        }
        for (const RolCaso& r : caso.roles)
            for (int d : {1, -1}) {
                CiclistaFalso c = corredor(id++, kGregario);
                valorar(c, caso.valoracion, r.puntos + d, r.puntos + d);
                campo.push_back(c);
                esperados.emplace_back(r.puntos + d, c.id);
            }
        CiclistaFalso fuera = corredor(id++, kGregario);
        fuera.energia = fuera.forma = fuera.experiencia = fuera.combatividad = 0;
        campo.push_back(fuera);
        std::sort(esperados.rbegin(), esperados.rend());

        CContextoFalso contexto(caso.etapa, campo);
        auto modo = crear(contexto, caso.claves);
        ASSERT_NE(modo->simular(), nullptr);
        EXPECT_TRUE(ciclista(*modo, fuera.id).retirado) << caso.nombre;
        const auto& llegadas = modo->getTramos()[static_cast<std::size_t>(caso.tramo)].llegadas;
        ASSERT_EQ(llegadas.size(), esperados.size()) << caso.nombre;
        for (std::size_t p = 0; p < esperados.size(); ++p)
            EXPECT_EQ(llegadas[p].first, esperados[p].second)
                << caso.nombre << ": place " << p << " should score " << esperados[p].first;
    }
}

TEST_F(ReglasSimulador, UnSprintConVariosGruposDaACadaGrupoElTiempoDelAnteriorMasSuHueco)
{
    // Three groups with gaps of 30 s: the head at 1000 s (10 km at 36 km/h), then 1030 s and 1060 s; the
    // leader's group first, every rider once, the field's order by flat rating.
    std::vector<CiclistaFalso> campo;
    for (int i = 0; i < 16; ++i) {
        CiclistaFalso c = corredor(i + 1, i == 0 ? kLider : kGregario);
        c.llano = c.sprint = 90 - i;
        campo.push_back(c);
    }
    for (const char* grupos : {"3", "1"}) {
        CContextoFalso contexto(kLlanaSprint, campo);
        auto modo = crear(contexto, {{"SPRT_N_GRUPOS", grupos}});
        modo->simular();
        const auto& llegadas = modo->getTramos()[1].llegadas;
        ASSERT_EQ(llegadas.size(), 16u);
        std::set<int> tiempos;
        for (std::size_t p = 0; p < llegadas.size(); ++p) {
            EXPECT_EQ(llegadas[p].first, static_cast<int>(p) + 1) << grupos << " groups";
            if (p > 0) {
                EXPECT_GE(llegadas[p].second, llegadas[p - 1].second);
            }
            tiempos.insert(llegadas[p].second);
        }
        if (std::string(grupos) == "3") {
            EXPECT_EQ(tiempos, (std::set<int>{1000000, 1030000, 1060000}));
        } else {
            EXPECT_EQ(tiempos, std::set<int>{1000000});
        }
        // The finish, 10 km further, puts the head at 2000 s.
        EXPECT_EQ(modo->getTramos()[2].llegadas.front().second, 2000000) << grupos;
    }
}

TEST_F(ReglasSimulador, LaCargaDeEnergiaACadaLadoDeSusCambiosDeTramo)
{
    // 10 km in 1000 s with the energy scale 0.05: the rider loses half the load E(x) of his effort x = pace x
    // factor. A flat rating of 50 gives the factor 1; a climbing rating of 100 gives 0.75 on a climb; a descent
    // rating of 0 gives 1.25 going down.
    const struct {
        const char* tramo;
        int alturaFin;
        float ritmo;
        double energia; // 99 - E / 2
    } casos[] = {
        {"flat", 0, 0.4f, 87.0},           // 60 x 0.4 = 24
        {"flat", 0, 0.5f, 84.0},           // 30
        {"flat", 0, 0.75f, 74.0},          // 0.25 x 140 + 0.25 x 60 = 50
        {"flat", 0, 0.99f, 64.4},          // 0.49 x 140 + 0.01 x 60 = 69.2
        {"flat", 0, 1.0f, 64.0},           // 70
        {"flat", 0, 1.01f, 63.4147},       // 100 - 30 / 1.01^4 = 71.1706
        {"flat", 0, 1.2f, 56.2338},        // 100 - 30 / 2.0736 = 85.5324
        {"flat", 0, 2.0f, 49.9375},        // 100 - 30 / 16 = 98.125
        {"climb", 500, 1.0f, 74.0},        // x = 0.75: 50
        {"descent", -500, 1.0f, 55.144},   // x = 1.25: 100 - 30 / 2.44140625 = 87.712
    };
    for (const auto& caso : casos) {
        CiclistaFalso c = corredor(1, kLider);
        c.llano = 50;
        c.subida = 100;
        c.descenso = 0;
        c.energia = 99;
        CContextoFalso contexto(etapaScript("LLANO", tramoScript("NULL", 0, 10, 1000, 1000 + caso.alturaFin)), {c});
        auto modo = crear(contexto, {{"ESCALA_GASTO_ENERGIA", "0.05"}, {"RITMO_BASE_LLANO", std::to_string(caso.ritmo)}});
        modo->simular();
        EXPECT_NEAR(ciclista(*modo, 1).energia, caso.energia, 0.001) << caso.tramo << " at pace " << caso.ritmo;
        EXPECT_FALSE(ciclista(*modo, 1).retirado);
    }
}

TEST_F(ReglasSimulador, ElSueloDeEnergiaCuestaFormaOSacaDeLaCarrera)
{
    // At pace 0 nobody spends energy, so the starting energy meets the floor (5) as it is. Two route events: 10 km,
    // then k km to the finish (the first is k km from it). Form costs 1 a kilometre. The uniform draws after the
    // simulator seeds itself with 1 are 48271 and 182605794: modulo 100 (experience + combativity) 71 then 94; modulo
    // 1 always 0.
    const struct {
        const char* nombre;
        int energia, forma, experiencia, combatividad, k, maximaPerdida;
        bool retirado;
        float formaFinal, energiaFinal;
    } casos[] = {
        {"above the floor: nothing", 6, 50, 50, 50, 70, 10, false, 50, 6},
        {"at the floor, draw 71 above 70 km to go: out, form kept", 5, 50, 50, 50, 70, 10, true, 50, 5},
        {"draw 71 at 71 km to go: 10 of form, then draw 94 above 0 km: out", 5, 50, 50, 50, 71, 10, true, 40, 5},
        {"below the floor: lifted to it", 3, 50, 1, 0, 1, 20, false, 39, 5},
        {"a loss of 11 within 11 carries on", 5, 50, 1, 0, 1, 11, false, 39, 5},
        {"a loss of 11 over 10: out at the start's form less 10", 5, 50, 1, 0, 1, 10, true, 40, 5},
        {"form down to 1 carries on", 5, 12, 1, 0, 1, 20, false, 1, 5},
        {"form down to 0: out, not below 0", 5, 11, 1, 0, 1, 20, true, 0, 5},
    };
    for (const auto& caso : casos) {
        CiclistaFalso c = corredor(1, kLider);
        c.energia = caso.energia;
        c.forma = caso.forma;
        c.experiencia = caso.experiencia;
        c.combatividad = caso.combatividad;
        CContextoFalso contexto(etapaScript("LLANO", tramoScript("NULL", 0, 10, 0, 0) + tramoScript("NULL", 10, 10 + caso.k, 0, 0)),
                                {c});
        auto modo = crear(contexto, {{"RITMO_BASE_LLANO", "0"}, {"MAXIMA_PERDIDA_FORMA", std::to_string(caso.maximaPerdida)}});
        modo->simular();
        const CCiclistaSimulado& s = ciclista(*modo, 1);
        EXPECT_EQ(s.retirado, caso.retirado) << caso.nombre;
        EXPECT_FLOAT_EQ(s.forma, caso.formaFinal) << caso.nombre;
        EXPECT_FLOAT_EQ(s.energia, caso.energiaFinal) << caso.nombre;
    }
}

TEST_F(ReglasSimulador, DesdeLaOctavaEtapaElLiderSeEligeTambienPorLaGeneral)
{
    // A team without a leader. B (listed first, all ratings 60): leadership ((180 + 120 + 60) x 2 + 60) / 16 + 12
    // = 60; A (all 50): (600 + 50) / 16 + 12 = 52; ten riders at 0: 12. From the eighth stage (index 7) each adds
    // (12 - place) x 100 / 12 in whole numbers.
    const struct {
        int etapa, puestoB, puestoA;
        int lider;
    } casos[] = {
        {6, 11, 0, 1}, // the standings do not count yet: 60 over 52
        {7, 11, 0, 2}, // 60 + 8 against 52 + 100
        {7, 3, 1, 2},  // 60 + 75 against 52 + 91
        {7, 2, 1, 1},  // 60 + 83 = 52 + 91 = 143: the first in team order (143.33 against 143.67 unrounded)
    };
    for (const auto& caso : casos) {
        std::vector<CiclistaFalso> campo;
        for (int i = 0; i < 12; ++i) {
            CiclistaFalso c = corredor(i + 1, kGregario);
            const int v = i == 0 ? 60 : (i == 1 ? 50 : 0);
            c.subida = c.llano = c.crono = c.sprint = v;
            campo.push_back(c);
        }
        CContextoFalso contexto(kLlegadaLlana, campo);
        contexto.etapaActual = caso.etapa;
        for (int i = 3; i <= 12; ++i)
            contexto.general[i] = {11, 0};
        contexto.general[1] = {caso.puestoB, 0};
        contexto.general[2] = {caso.puestoA, 0};
        auto modo = crear(contexto);
        EXPECT_EQ(ciclista(*modo, 1).valorLider, 60);
        EXPECT_EQ(ciclista(*modo, 2).valorLider, 52);
        for (int id = 1; id <= 12; ++id)
            EXPECT_EQ(ciclista(*modo, id).rol, id == caso.lider ? RS_LIDER : RS_GREG)
                << "stage " << caso.etapa << ", rider " << id;
    }
}

TEST_F(ReglasSimulador, CadaRolEspecialPideSuPuestoYSusPuntosEnSuClasificacion)
{
    // Two riders of one special role in a team: both become domestiques and one may take the role back, from the
    // second stage on, with a place below 10 and more than the role's points in its standings; score: the
    // valuation + (10 - place) x 10. The leader tops every standings and keeps his role.
    enum Tabla { Montana, Sprints, Regularidad };
    const struct {
        const char* nombre;
        int rolContexto, rolSimulado;
        Tabla tabla;
        int minimo;
    } roles[] = {
        {"climber", kEscalador, RS_MONTANIA, Montana, 70},
        {"flat specialist", kLlano, RS_LLANO, Sprints, 25},
        {"sprinter", kSprinter, RS_SPRINTER, Regularidad, 70},
    };
    const struct {
        const char* nombre;
        int etapa;
        PuestoFalso x, y;
        int valorX, valorY;
        int elegido; // 2 for X, 3 for Y, 0 for nobody
    } casos[] = {
        {"place 9, points above", 3, {9, 1}, {}, 50, 50, 2},
        {"place 10", 3, {10, 1}, {}, 50, 50, 0},
        {"points at the minimum", 3, {9, 0}, {}, 50, 50, 0},
        {"first stage", 0, {0, 100}, {}, 50, 50, 0},
        {"50 + 100 against 69 + 80", 3, {0, 100}, {2, 100}, 50, 69, 2},
        {"50 + 100 against 71 + 80", 3, {0, 100}, {2, 100}, 50, 71, 3},
    };
    for (const auto& rol : roles)
        for (const auto& caso : casos) {
            std::vector<CiclistaFalso> campo = {corredor(1, kLider), corredor(2, rol.rolContexto),
                                                corredor(3, rol.rolContexto)};
            auto fijar = [&](CiclistaFalso& c, int v) {
                (rol.tabla == Montana ? c.subida : (rol.tabla == Sprints ? c.llano : c.sprint)) = v;
            };
            fijar(campo[1], caso.valorX);
            fijar(campo[2], caso.valorY);
            CContextoFalso contexto(kLlegadaLlana, campo);
            contexto.etapaActual = caso.etapa;
            auto& tabla = rol.tabla == Montana ? contexto.montana
                                               : (rol.tabla == Sprints ? contexto.sprints : contexto.regularidad);
            tabla[1] = {0, 100};
            // The points are given above the minimum by the case's offset (1 above, or 0: at it; 100: far above).
            auto puesto = [&](PuestoFalso p) { return PuestoFalso{p.puesto, p.valor < 0 ? -1 : rol.minimo + p.valor}; };
            if (caso.x.puesto >= 0)
                tabla[2] = puesto(caso.x);
            if (caso.y.puesto >= 0)
                tabla[3] = puesto(caso.y);
            auto modo = crear(contexto);
            EXPECT_EQ(ciclista(*modo, 1).rol, RS_LIDER) << rol.nombre << ": " << caso.nombre;
            EXPECT_EQ(ciclista(*modo, 2).rol, caso.elegido == 2 ? rol.rolSimulado : RS_GREG) << rol.nombre << ": " << caso.nombre;
            EXPECT_EQ(ciclista(*modo, 3).rol, caso.elegido == 3 ? rol.rolSimulado : RS_GREG) << rol.nombre << ": " << caso.nombre;
        }
}

} // namespace
