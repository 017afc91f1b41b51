// The rule each role puts in force, race situation by race situation: the stage's kind, where the team's group rides
// (how far from the finish, before or on a climb, leading the race or chasing a break, and by how much), whether it
// is a bunch or a breakaway, how tired the team is, where its leader is, and whether the attack draws come up.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "carpeta_temporal.h"
#include "fixtures_ia.h"
#include "race_ai/decisions/corden.h"
#include "race_ai/decisions/maniobras.h"
#include "race_ai/formations/comp_manager.h"
#include "race_ai/formations/gcomp_escapados.h"
#include "race_ai/formations/icomp_escapado.h"
#include "race_ai/formations/gcomp_peloton.h"
#include "race_ai/formations/icomp_peloton.h"
#include "race_ai/riders/ciclista.h"
#include "race_ai/road/group_manager.h"
#include "race_ai/road/grupo.h"
#include "race_ai/spine/aleatorio_ia.h"
#include "race_ai/spine/estado_carrera.h"
#include "race_ai/spine/motor_ia.h"
#include "race_ai/spine/tipos_carrera.h"
#include "race_ai/teams/reglas_rol.h"
#include "race_ai/teams/rol.h"

namespace {
// 125 km in sections of 5 km: the intermediate sprint at km 30, a first-category climb up the 5 km to km 75 (7 %),
// the finish at km 120. Road points are half metres.
constexpr int PUNTOS_TRAMO = 10000;
constexpr int PUNTO_SPRINT = 60000, PUNTO_PUERTO = 150000, PUNTO_LLEGADA = 240000;
CRecorridoPrueba recorrido()
{
    CRecorridoPrueba r(std::vector<int>(25, PUNTOS_TRAMO),
        {{SALIDA, 20}, {SPRINT_ESPECIAL, PUNTO_SPRINT}, {PUERTO_DE_PRIMERA, PUNTO_PUERTO}, {LLEGADA, PUNTO_LLEGADA}});
    r.segmentos[14].pendiente = 7.0f;
    return r;
}

// The same course without its climb: a flat road.
CRecorridoPrueba recorridoSinPuerto()
{
    return CRecorridoPrueba(std::vector<int>(25, PUNTOS_TRAMO),
        {{SALIDA, 20}, {SPRINT_ESPECIAL, PUNTO_SPRINT}, {LLEGADA, PUNTO_LLEGADA}});
}

// The course with a third-category climb topping 5 km from the finish in place of its first-category one.
CRecorridoPrueba recorridoSubidaFinal()
{
    return CRecorridoPrueba(std::vector<int>(25, PUNTOS_TRAMO),
        {{SALIDA, 20}, {SPRINT_ESPECIAL, PUNTO_SPRINT}, {PUERTO_DE_TERCERA, 230000}, {LLEGADA, PUNTO_LLEGADA}});
}

// That course with its climb's road at `pendiente` % over km 110-115.
CRecorridoPrueba recorridoRampaFinal(float pendiente)
{
    CRecorridoPrueba r = recorridoSubidaFinal();
    r.segmentos[22].pendiente = pendiente;
    return r;
}

// The next draw of the race's random numbers: the largest (no attack is drawn) or the smallest (every one is).
constexpr std::int32_t SEMILLA_SIN_ATAQUE = 247665088;   // x * 48271 = 2^31 - 2 (mod 2^31 - 1)
constexpr std::int32_t SEMILLA_CON_ATAQUE = 1899818559;  // x * 48271 = 1

enum DondeLider { CON_EL_GRUPO, DELANTE, DETRAS };

// The rule descriptions as the tables write them (Windows-1252).
constexpr const char* AYUDAR_GREGARIO = "Ayudar al L\xED" "der";
constexpr const char* RETRASARSE = "Retrasarse a por el L\xED" "der";
constexpr const char* NINGUNA_REGLA = "";

struct TSituacion {
    const char* nombre;
    int etapa;          // the race context's stage kind: 0 flat, 1 mountain, 2 time trial
    int punto;          // the head of the team's group
    int tipoGrupo;      // CP_PELOTON (a bunch) or CP_ESCAPADOS (a breakaway)
    DondeLider lider;   // the team's leader, or alone 5 km ahead or behind
    int escapadaDelante; // 0, or the overall place of three rivals 10 km ahead: the team's group chases them
    int hueco;          // ticks from the team's group to the head of the race (-1: unmeasured)
    bool rivalesDelante; // in the team's group the rivals ride in front of the team (else behind it)
    float cansancio;    // the team's fatigue, share of energy
    bool ataques;       // the attack draws come up
    // By role: R_LIDER, R_GREGARIO, R_LIBRE, R_SPRINTER, R_MONTANIA, R_METAVOLANTE.
    const char* reglas[6];
};

const TSituacion kSituaciones[] = {
    {"time trial", 2, 10000, CP_PELOTON, CON_EL_GRUPO, 0, -1, false, 0.0f, false,
        {"Contrareloj", "Contrareloj", "Contrareloj", "Contrareloj", "Contrareloj", "Contrareoj"}},
    {"flat, 115 km to go, the bunch leads", 0, 10000, CP_PELOTON, CON_EL_GRUPO, 0, -1, false, 0.0f, false,
        {"En llano", AYUDAR_GREGARIO, "Vigilar ataques en llano", NINGUNA_REGLA, NINGUNA_REGLA,
            "Colocarse delante en llano"}},
    {"flat, 7.5 km to go, the bunch leads", 0, 225000, CP_PELOTON, CON_EL_GRUPO, 0, -1, false, 0.0f, false,
        {"Final en llano", AYUDAR_GREGARIO, NINGUNA_REGLA, "Colocarse para el sprint", NINGUNA_REGLA,
            "Colocarse delante en llano"}},
    {"flat, 30 km to go, chasing a break by 7000 ticks", 0, 180000, CP_PELOTON, CON_EL_GRUPO, 50, 7000, false, 0.0f,
        false,
        {"Final en llano", AYUDAR_GREGARIO, "Vigilar ataques en llano", NINGUNA_REGLA, "Final en Llano",
            "Colocarse delante en llano"}},
    {"flat, 30 km to go, chasing a break by 5000 ticks", 0, 180000, CP_PELOTON, CON_EL_GRUPO, 50, 5000, false, 0.0f,
        false,
        {"Final en llano", AYUDAR_GREGARIO, "Vigilar ataques en llano", NINGUNA_REGLA, NINGUNA_REGLA,
            "Colocarse delante en llano"}},
    {"flat, 30 km to go, chasing a break with a top-20 rider by 5000 ticks", 0, 180000, CP_PELOTON, CON_EL_GRUPO, 5,
        5000, false, 0.0f, false,
        {"Final en llano", AYUDAR_GREGARIO, "Vigilar ataques en llano", NINGUNA_REGLA, "Final en Llano",
            "Colocarse delante en llano"}},
    {"flat, 115 km to go, the leader away in front", 0, 10000, CP_PELOTON, DELANTE, 0, -1, false, 0.0f, false,
        {NINGUNA_REGLA, NINGUNA_REGLA, "Vigilar ataques en llano", NINGUNA_REGLA, NINGUNA_REGLA,
            "Colocarse delante en llano"}},
    {"flat, 110 km to go, the leader dropped", 0, 20000, CP_PELOTON, DETRAS, 0, -1, false, 0.0f, false,
        {NINGUNA_REGLA, RETRASARSE, "Vigilar ataques en llano", NINGUNA_REGLA, NINGUNA_REGLA,
            "Colocarse delante en llano"}},
    {"mountain, 15 km before the climb", 1, 120000, CP_PELOTON, CON_EL_GRUPO, 0, -1, false, 0.0f, false,
        {NINGUNA_REGLA, AYUDAR_GREGARIO, "Vigilar ataques en montania", "Autobus", "Vigilar cortes",
            "Vigilar cortes"}},
    {"mountain, on the climb at 7 %", 1, 145000, CP_PELOTON, CON_EL_GRUPO, 0, -1, false, 0.0f, false,
        {NINGUNA_REGLA, AYUDAR_GREGARIO, "Vigilar ataques en montania", "Autobus", "Vigilar cortes",
            "Vigilar cortes"}},
    {"mountain, on the climb at 7 %, the attacks drawn", 1, 145000, CP_PELOTON, CON_EL_GRUPO, 0, -1, false, 0.0f,
        true,
        {"Atacar en montania", AYUDAR_GREGARIO, "Ataques en la montania", "Autobus", "Atacar en rampas",
            "Vigilar cortes"}},
    {"mountain, 20 km to go, past the last climb", 1, 200000, CP_PELOTON, CON_EL_GRUPO, 0, -1, false, 0.0f, false,
        {"Final en montania", AYUDAR_GREGARIO, "Vigilar ataques en montania", "Colocarse para el sprint",
            NINGUNA_REGLA, "Colocarse delante en llano"}},
    {"flat, 115 km to go, tired (75 %)", 0, 10000, CP_PELOTON, CON_EL_GRUPO, 0, -1, false, 0.75f, false,
        {"En llano", AYUDAR_GREGARIO, "Cansado", "Cansado", "Cansado", "Colocarse delante en llano"}},
    {"flat, 110 km to go, very tired (85 %), the leader dropped", 0, 20000, CP_PELOTON, DETRAS, 0, -1, false, 0.85f,
        false, {NINGUNA_REGLA, "Cansado", "Cansado", "Cansado", "Cansado", "Colocarse delante en llano"}},
    {"flat, in the break, 15 km before the sprint, tired (75 %)", 0, 30000, CP_ESCAPADOS, CON_EL_GRUPO, 0, -1,
        true, 0.75f, false,
        {NINGUNA_REGLA, AYUDAR_GREGARIO, "Marcar contrarios peligrosos", "Cansado", "Cansado", NINGUNA_REGLA}},
    {"mountain, 15 km before the climb, tired (75 %)", 1, 120000, CP_PELOTON, CON_EL_GRUPO, 0, -1, false, 0.75f,
        false,
        {NINGUNA_REGLA, AYUDAR_GREGARIO, "Cansado", "Cansado", "Colocarse en los puertos", "Cansado"}},
};

constexpr RolCiclista kRoles[6] = {R_LIDER, R_GREGARIO, R_LIBRE, R_SPRINTER, R_MONTANIA, R_METAVOLANTE};

class ReglasPorSituacionTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        motor.liberar();
        CMotorIA::fijarSemillas(std::nullopt, std::nullopt);
    }
    CEstadoCarrera& estado() { return *motor.getEstado(); }
    CCiclista* ciclista(int n) { return estado().getCiclista(n); }
    CGrupo* grupo(int punto)
    {
        return estado().getGroupManager().crearGrupo(punto / PUNTOS_TRAMO, punto % PUNTOS_TRAMO, 36.0f, 40);
    }
    void poner(CGrupo* g, int n, int carril, int fila, int tipo)
    {
        ASSERT_TRUE(g->agregarCiclista(ciclista(n), carril, fila, 0)) << n;
        ASSERT_NE(ponerEnComportamiento(ciclista(n), tipo), nullptr) << n;
    }

    // The engine set up for the stage kind with two teams of six, no start run: the situation lays out its groups.
    // Team Azul (riders 0-5) has one rider of each role, in the order of kRoles; Rojo (6-11) rides against it.
    void preparar(const TSituacion& s)
    {
        motor.liberar();
        CMotorIA::fijarSemillas(77, 78);
        contexto = contextoDosEquipos(6, s.etapa);
        contexto.jugador = -1; // nobody plays: every rider rides by his role
        contexto.etapaActual = etapaActual;
        escribirAjustes(carpeta, ajustesPrueba(cambios));
        ASSERT_TRUE(motor.iniciar(recorrido_, contexto, "scripts/ia+.ini", carpeta.ruta()));
        for (int n = 0; n < 12; ++n) {
            CEstadoFisico& f = ciclista(n)->getEstadoFisico();
            f.r0 = 60; // climb
            f.r1 = 65; // flat
            f.r4 = 50; // sprint
            f.energia = 100000.0f;
            f.cansancio = n < 6 ? s.cansancio * f.energia : 0.0f;
        }
        CGrupo* g = grupo(s.punto);
        const int filaEquipo = s.rivalesDelante ? 4 : 0, filaRivales = s.rivalesDelante ? 0 : 8;
        for (int n = 0; n < 6; ++n)
            if (n > 0 || s.lider == CON_EL_GRUPO)
                poner(g, n, 2 * n, filaEquipo, s.tipoGrupo);
        for (int n = 6; n < 12; ++n)
            if (!s.escapadaDelante || n >= 9)
                poner(g, n, 2 * (n - 6), filaRivales, s.tipoGrupo);
        if (s.escapadaDelante) {
            CGrupo* escapada = grupo(s.punto + 2 * PUNTOS_TRAMO);
            for (int n = 6; n < 9; ++n) {
                poner(escapada, n, 2 * (n - 6), 0, tipoEscapada);
                ciclista(n)->puesto = s.escapadaDelante;
            }
        }
        if (s.lider != CON_EL_GRUPO)
            poner(grupo(s.punto + (s.lider == DELANTE ? 1 : -1) * PUNTOS_TRAMO), 0, 6, 0, CP_ESCAPADOS);
        if (s.hueco >= 0)
            estado().getGroupManager().getDescriptor(g)->hueco = s.hueco;
    }

    // The group's behaviour of that kind, or null.
    template <class T> T* comportamiento(const CGrupo& g, int tipo)
    {
        for (const auto& comp : estado().getCompManager().comportamientosDeGrupo(g))
            if (comp->tipo == tipo)
                return static_cast<T*>(comp.get());
        return nullptr;
    }

    // The bunch of 9 at km 5-10 of the road (first-category climb or none), `hueco` ticks behind the group ahead of
    // it, which rides at pace 1.1; its bunch behaviour, or null with a failure added.
    GCompPeloton* pelotonDeNueve(const char* nombre, int etapa, int hueco, bool puerto, float pendiente,
        bool subidaFinal = false)
    {
        recorrido_ = subidaFinal ? recorridoSubidaFinal() : puerto ? recorrido() : recorridoSinPuerto();
        recorrido_.segmentos[1].pendiente = pendiente;
        preparar({nombre, etapa, 10000, CP_PELOTON, CON_EL_GRUPO, 10, hueco, false, 0.0f, false, {}});
        if (HasFatalFailure())
            return nullptr;
        CGrupo* g = ciclista(0)->grupo;
        if (!g || g->numMiembros() != 9) {
            ADD_FAILURE() << "the bunch is not one group of 9";
            return nullptr;
        }
        ciclista(6)->grupo->nav.RTM = 1.1f;
        return comportamiento<GCompPeloton>(*g, CP_PELOTON);
    }

    // The rule in force once the role has looked at its whole table three times, from a fresh start.
    std::string reglaElegida(CCiclista* c, bool ataques)
    {
        std::unique_ptr<CRol> rol = crearRol(c, c->cerebro.getRol());
        CORDEN o;
        o.ciclista = c;
        for (int i = 0; i < 3 * rol->numReglas(); ++i) {
            aleatorioIA().setSemilla(ataques ? SEMILLA_CON_ATAQUE : SEMILLA_SIN_ATAQUE);
            rol->evaluar(o, 2);
        }
        return rol->getVigente() >= 0 ? rol->regla(rol->getVigente()).descripcion : NINGUNA_REGLA;
    }

    std::map<std::string, std::string> cambios; // tuning changed from the test file's
    int etapaActual = 0; // the race's stage (from 0): a one-day race, its riders reading it as one
    int tipoEscapada = CP_ESCAPADOS; // the behaviour of the three rivals ahead
    CarpetaTemporal carpeta;
    CRecorridoPrueba recorrido_ = recorrido();
    CContextoPrueba contexto = contextoDosEquipos(1);
    CMotorIA motor;
};
} // namespace

TEST_F(ReglasPorSituacionTest, LaReglaQueCadaPapelPoneEnVigor)
{
    for (const TSituacion& s : kSituaciones) {
        SCOPED_TRACE(s.nombre);
        preparar(s);
        if (HasFatalFailure())
            return;
        for (int n = 0; n < 6; ++n) {
            CCiclista* c = ciclista(n);
            ASSERT_EQ(c->cerebro.getRol(), kRoles[n]);
            EXPECT_EQ(reglaElegida(c, s.ataques), s.reglas[n]) << nombreRol(kRoles[n]);
        }
    }
}

// Where a rider stands in the race (how long behind its head, how many riders ahead of him on the road), which a
// rider far back paces himself by, is read on a road with a categorised climb whatever kind of stage it is told to
// be, and on a road without one never. The team rides 10 km behind a break of three at 36 km/h: 1000 s.
TEST_F(ReglasPorSituacionTest, DondeVaElCorredorSeLeeEnLaCarreteraNoEnElTipoDeEtapa)
{
    const CRecorridoPrueba sinPuertos(
        std::vector<int>(25, PUNTOS_TRAMO), {{SALIDA, 20}, {SPRINT_ESPECIAL, PUNTO_SPRINT}, {LLEGADA, PUNTO_LLEGADA}});
    struct TCaso {
        const char* nombre;
        bool puertos;
        int etapa;
    };
    const TCaso casos[] = {{"a climb, told flat", true, 0}, {"a climb, told mountain", true, 1},
        {"no climb, told flat", false, 0}, {"no climb, told mountain", false, 1}};
    for (const TCaso& c : casos) {
        SCOPED_TRACE(c.nombre);
        recorrido_ = c.puertos ? recorrido() : sinPuertos;
        preparar({c.nombre, c.etapa, 100000, CP_PELOTON, CON_EL_GRUPO, 50, -1, false, 0.0f, false, {}});
        if (HasFatalFailure())
            return;
        const TEntornoFisico e = ciclista(1)->getEstadoFisico().entorno();
        EXPECT_EQ(e.ciclistasDelante, c.puertos ? 3 : 0);
        EXPECT_NEAR(e.segundosTrasCabeza, c.puertos ? 1000.0f : 0.0f, 1.0f);
    }
}

// In a one-day race only a mountain road (a climb of the first category or beyond) makes a rider far back read where
// he stands, and so pace himself to the line: over a fourth-category climb he rides on with his group, unless
// fc_dosificar_un_dia is 0. A stage race's second stage reads it on any road with a categorised climb, as before.
// The team rides 10 km behind a break of three at 36 km/h: 1000 s.
TEST_F(ReglasPorSituacionTest, EnUnaCarreraDeUnDiaSoloLaMontanaHaceDosificarse)
{
    CRecorridoPrueba cuarta = recorrido();
    for (TMetaRecorrido& m : cuarta.metas)
        if (m.tipo == PUERTO_DE_PRIMERA)
            m.tipo = PUERTO_DE_CUARTA;
    const CRecorridoPrueba sinPuertos(
        std::vector<int>(25, PUNTOS_TRAMO), {{SALIDA, 20}, {SPRINT_ESPECIAL, PUNTO_SPRINT}, {LLEGADA, PUNTO_LLEGADA}});
    struct TCaso {
        const char* nombre;
        const CRecorridoPrueba* recorrido;
        int etapaActual;
        const char* clave; // fc_dosificar_un_dia
        bool lee;
    };
    const CRecorridoPrueba primera = recorrido();
    const TCaso casos[] = {
        {"one day, a first-category climb", &primera, 0, "1", true},
        {"one day, a fourth-category climb", &cuarta, 0, "1", false},
        {"one day, a fourth-category climb, the key off", &cuarta, 0, "0", true},
        {"a stage race, a fourth-category climb", &cuarta, 1, "1", true},
        {"a stage race, a first-category climb", &primera, 1, "1", true},
        {"one day, no climb", &sinPuertos, 0, "1", false},
        {"one day, no climb, the key off", &sinPuertos, 0, "0", false},
    };
    for (const TCaso& c : casos) {
        SCOPED_TRACE(c.nombre);
        recorrido_ = *c.recorrido;
        etapaActual = c.etapaActual;
        cambios = {{"fc_dosificar_un_dia", c.clave}};
        preparar({c.nombre, 0, 100000, CP_PELOTON, CON_EL_GRUPO, 50, -1, false, 0.0f, false, {}});
        if (HasFatalFailure())
            return;
        const TEntornoFisico e = ciclista(1)->getEstadoFisico().entorno();
        EXPECT_EQ(e.ciclistasDelante, c.lee ? 3 : 0);
        EXPECT_NEAR(e.segundosTrasCabeza, c.lee ? 1000.0f : 0.0f, 1.0f);
    }
}

// A sprinters' stage's bunch rides easy while the break ahead of it keeps within the gap it allows, at 115 km to go
// the most (3600 ticks), and a lone rider up the road waits for a small group a minute or less behind him. The
// situations' bunch of nine counts as big enough here. The road decides, not the label: the course told mountain
// (its climb tops 45 km out) is one too; with a climb topping 5 km out it is none, told flat (rr_control_subida_final
// 25), unless the key is off. With rr_km_caza_subida_final at 10 that flat road's bunch still lets the move go: at
// 115 km to go it allows (115 - 10) x 45 = 4725 ticks, 3600 at most; a break 1000 ticks ahead rides within it, one
// 4000 ticks ahead does not; the lone rider waits there too with rr_espera_subida_final 1, not with it at 0. Told
// mountain, the same road gives the move no room.
TEST_F(ReglasPorSituacionTest, ElPelotonDejaIrLaEscapadaYElSolitarioEspera)
{
    const TAjustesFisicos a;
    const CRecorridoPrueba subidaFinal = recorridoSubidaFinal();
    struct TCaso {
        TSituacion s;
        int rol; // index in kRoles of the rider whose target effort is read
        float esfuerzo;
        bool subida = false;                // the climb topping 5 km out
        const char* subidaFinalKm = "25";   // rr_control_subida_final
        const char* cazaSubidaKm = "0";     // rr_km_caza_subida_final
        const char* esperaSubida = "1";     // rr_espera_subida_final
    };
    const TCaso casos[] = {
        {{"a break 1000 ticks ahead", 0, 10000, CP_PELOTON, CON_EL_GRUPO, 50, 1000, false, 0.0f, false, {}}, 3,
            a.esfuerzoControl},
        {{"a break 4000 ticks ahead", 0, 10000, CP_PELOTON, CON_EL_GRUPO, 50, 4000, false, 0.0f, false, {}}, 3,
            70.0f},
        {{"told mountain, a break 1000 ticks ahead", 1, 10000, CP_PELOTON, CON_EL_GRUPO, 50, 1000, false, 0.0f, false,
             {}},
            3, a.esfuerzoControl},
        {{"a climb in the finale, a break 1000 ticks ahead", 0, 10000, CP_PELOTON, CON_EL_GRUPO, 50, 1000, false, 0.0f,
             false, {}},
            3, 70.0f, true},
        {{"a climb in the finale, the key off", 0, 10000, CP_PELOTON, CON_EL_GRUPO, 50, 1000, false, 0.0f, false, {}},
            3, a.esfuerzoControl, true, "0"},
        {{"a climb in the finale, alone, a small group 500 ticks behind", 0, 10000, CP_ESCAPADOS, DELANTE, 0, 500,
             false, 0.0f, false, {}},
            0, 81.0f, true},
        {{"alone, a small group 500 ticks behind", 0, 10000, CP_ESCAPADOS, DELANTE, 0, 500, false, 0.0f, false, {}},
            0, a.esfuerzoControl},
        {{"alone, a small group 900 ticks behind", 0, 10000, CP_ESCAPADOS, DELANTE, 0, 900, false, 0.0f, false, {}},
            0, 81.0f},
        {{"alone, the bunch 500 ticks behind", 0, 10000, CP_PELOTON, DELANTE, 0, 500, false, 0.0f, false, {}}, 0,
            81.0f},
        {{"a climb in the finale, the move let go, a break 1000 ticks ahead", 0, 10000, CP_PELOTON, CON_EL_GRUPO, 50,
             1000, false, 0.0f, false, {}},
            3, a.esfuerzoControl, true, "25", "10"},
        {{"a climb in the finale, the move let go, a break 4000 ticks ahead", 0, 10000, CP_PELOTON, CON_EL_GRUPO, 50,
             4000, false, 0.0f, false, {}},
            3, 70.0f, true, "25", "10"},
        {{"a climb in the finale told mountain, the move let go, a break 1000 ticks ahead", 1, 10000, CP_PELOTON,
             CON_EL_GRUPO, 50, 1000, false, 0.0f, false, {}},
            3, 70.0f, true, "25", "10"},
        {{"a climb in the finale, the move let go, alone, a small group 500 ticks behind", 0, 10000, CP_ESCAPADOS,
             DELANTE, 0, 500, false, 0.0f, false, {}},
            0, a.esfuerzoControl, true, "25", "10"},
        {{"a climb in the finale, the move let go, alone, a small group 500 ticks behind, no wait", 0, 10000,
             CP_ESCAPADOS, DELANTE, 0, 500, false, 0.0f, false, {}},
            0, 81.0f, true, "25", "10", "0"},
    };
    for (const TCaso& c : casos) {
        SCOPED_TRACE(c.s.nombre);
        cambios = {{"rr_ciclistas_control", "9"}, {"rr_control_subida_final", c.subidaFinalKm},
            {"rr_km_caza_subida_final", c.cazaSubidaKm}, {"rr_espera_subida_final", c.esperaSubida}};
        recorrido_ = c.subida ? subidaFinal : recorrido();
        preparar(c.s);
        if (HasFatalFailure())
            return;
        CCiclista* r = ciclista(c.rol);
        reglaElegida(r, false);
        EXPECT_FLOAT_EQ(r->getEstadoFisico().esfuerzoObjetivo, c.esfuerzo) << nombreRol(kRoles[c.rol]);
    }
    // One rider short of the bunch that controls a race: it rides on.
    cambios["rr_ciclistas_control"] = "10";
    recorrido_ = recorrido();
    preparar(casos[0].s);
    reglaElegida(ciclista(3), false);
    EXPECT_FLOAT_EQ(ciclista(3)->getEstadoFisico().esfuerzoObjetivo, 70.0f);
}

// In a stage race a team whose leader rides high overall chases, however far the finish, a break that would pass him
// overall. Azul's leader is second overall, ten minutes behind a Rojo rider who rides with him; the break of three
// Rojo riders rides 10 km ahead, 115 km from the finish, each 30 minutes behind Azul's leader overall. The climber,
// who chases for a leader in his group, takes up the chase once a rider of the break, less his lead, comes within two
// minutes of the leader overall (rr_margen_amenaza 120), not before, not for a leader outside the places the team
// defends (rr_puestos_amenaza), not on a race's first stage, which has no standings, and not on a mountain stage.
// The domestique, who otherwise helps the leader beside him, leaves him to chase with the climber whenever the
// climber chases, unless the chase is left to the riders free of him (rr_gregarios_amenaza 0).
TEST_F(ReglasPorSituacionTest, UnaEscapadaQueAmenazaLaGeneralSeCazaLejosDeLaMeta)
{
    const char* AYUDAR = "Ayudar al L\xED"
                         "der";
    const char* PERSEGUIR = "Actuar hacia el final de una etapa llana";
    constexpr int MINUTO = 60000; // ms, the standings' unit
    constexpr int MINUTO_TICKS = 600;
    struct TCaso {
        const char* nombre;
        int huecoMinutos; // the break's lead on the bunch
        int etapa;        // the race's stage, from 0
        const char* puestos;
        const char* regla;
        const char* gregario; // the domestique's rule
        int tipoEtapa = 0;
        const char* gregarios = "1";
    };
    const TCaso casos[] = {
        {"29 minutes ahead: one minute from passing him", 29, 5, "10", "Final en Llano", PERSEGUIR},
        {"31 minutes ahead: past him", 31, 5, "10", "Final en Llano", PERSEGUIR},
        {"27 minutes ahead: three minutes from him", 27, 5, "10", NINGUNA_REGLA, AYUDAR},
        {"29 minutes ahead, the first place alone defended", 29, 5, "1", NINGUNA_REGLA, AYUDAR},
        {"29 minutes ahead, nobody defends his place", 29, 5, "0", NINGUNA_REGLA, AYUDAR},
        {"29 minutes ahead, the first stage", 29, 0, "10", NINGUNA_REGLA, AYUDAR},
        {"29 minutes ahead, a mountain stage: the climbs decide", 29, 5, "10", NINGUNA_REGLA, AYUDAR, 1},
        {"29 minutes ahead, the domestiques left out", 29, 5, "10", "Final en Llano", AYUDAR, 0, "0"},
    };
    for (const TCaso& c : casos) {
        SCOPED_TRACE(c.nombre);
        cambios = {{"rr_puestos_amenaza", c.puestos}, {"rr_margen_amenaza", "120"},
            {"rr_gregarios_amenaza", c.gregarios}};
        preparar({c.nombre, c.tipoEtapa, 10000, CP_PELOTON, CON_EL_GRUPO, 50, c.huecoMinutos * MINUTO_TICKS, false,
            0.0f, false, {}});
        if (HasFatalFailure())
            return;
        contexto.etapaActual = c.etapa;
        if (c.etapa > 0) {
            // Rojo 3 (id 203) leads, Azul's leader (100) second; the break (200-202) and the rest behind.
            contexto.general = {{203, 0}, {100, 10 * MINUTO}, {200, 40 * MINUTO}, {201, 40 * MINUTO},
                {202, 40 * MINUTO}, {101, 50 * MINUTO}, {102, 50 * MINUTO}, {103, 50 * MINUTO}, {104, 50 * MINUTO},
                {105, 50 * MINUTO}, {204, 50 * MINUTO}, {205, 50 * MINUTO}};
        }
        EXPECT_EQ(reglaElegida(ciclista(4), false), c.regla);
        EXPECT_EQ(reglaElegida(ciclista(1), false), c.gregario);
    }
}

TEST(HuecoPermitido, CreceConLaDistanciaHastaSuTope)
{
    const TAjustesFisicos a; // 3600 at most, 45 a km beyond 22 km
    const std::pair<float, int> casos[] = {{0.0f, 0}, {22.0f, 0}, {32.0f, 450}, {102.0f, 3600}, {180.0f, 3600}};
    for (const auto& [km, hueco] : casos)
        EXPECT_EQ(reglas_rol::huecoPermitido(a, km), hueco) << km;
    // Brought back by 10 km out: 45 a km beyond 10.
    const std::pair<float, int> hastaDiez[] = {{5.0f, 0}, {10.0f, 0}, {20.0f, 450}, {50.0f, 1800}, {100.0f, 3600}};
    for (const auto& [km, hueco] : hastaDiez)
        EXPECT_EQ(reglas_rol::huecoPermitido(a, km, 10.0f), hueco) << km;
}

// A short climb near a flat stage's finish is raced as a mountain finish: on it the free rider watches and
// attacks as on a mountain; on an earlier climb of the same stage he rides by the flat's rules. From 25 km out, with
// the last climb ahead, the flat's rules are already left on the approach; 30 km out they still hold.
TEST_F(ReglasPorSituacionTest, LaUltimaSubidaCercaDeLaMetaSeCorreComoEnMontania)
{
    recorrido_ = CRecorridoPrueba(std::vector<int>(25, PUNTOS_TRAMO),
        {{SALIDA, 20}, {SPRINT_ESPECIAL, PUNTO_SPRINT}, {PUERTO_DE_PRIMERA, PUNTO_PUERTO},
            {PUERTO_DE_TERCERA, 230000}, {LLEGADA, PUNTO_LLEGADA}});
    recorrido_.segmentos[14].pendiente = 7.0f;
    // km 110-115, its summit 5 km from the finish; under gm_corte_empinado, it leaves the stage a flat one
    recorrido_.segmentos[22].pendiente = 7.5f;
    struct TCaso {
        const char* nombre;
        int punto;
        bool ataques;
        const char* regla; // the free rider's
        bool otra = false; // any rule but that one
    };
    const TCaso casos[] = {
        {"flat, on the last climb, 9 km to go", 222000, false, "Vigilar ataques en montania"},
        {"flat, on the last climb, 9 km to go, the attacks drawn", 222000, true, "Ataques en la montania"},
        {"flat, on the first climb, 47 km to go", 145000, false, "Vigilar ataques en llano"},
        {"flat, on the first climb, 47 km to go, the attacks drawn", 145000, true, "Ataques en llano"},
        {"flat, 30 km to go, the last climb ahead", 180000, false, "Vigilar ataques en llano"},
        {"flat, 30 km to go, the last climb ahead, the attacks drawn", 180000, true, "Ataques en llano"},
        {"flat, 20 km to go, the last climb ahead", 200000, false, "Vigilar ataques en llano", true},
        {"flat, 20 km to go, the last climb ahead, the attacks drawn", 200000, true, "Ataques en llano", true},
    };
    for (const TCaso& c : casos) {
        SCOPED_TRACE(c.nombre);
        preparar({c.nombre, 0, c.punto, CP_PELOTON, CON_EL_GRUPO, 0, -1, false, 0.0f, c.ataques, {}});
        if (HasFatalFailure())
            return;
        if (c.otra)
            EXPECT_NE(reglaElegida(ciclista(2), c.ataques), c.regla);
        else
            EXPECT_EQ(reglaElegida(ciclista(2), c.ataques), c.regla);
    }
}

// A steep ramp (9 % over km 110-115, a third-category summit 5 km from the finish) decides a flat-labelled stage on
// its far side too: with rr_km_final_rampa at 10, 3 km from the line, past the top, every role rides by the rule it
// would told mountain (the leader's "Final en montania", not "Final en llano"). Not with the rule off, not when the
// ramp tops farther out than the key (4 km), not on a climb under gm_corte_empinado (8 %: 7 % here).
TEST_F(ReglasPorSituacionTest, UnaRampaCercaDeLaMetaSeCorreComoEnMontaniaTrasSuCima)
{
    constexpr int PUNTO_TRAS_LA_CIMA = 234000; // km 117
    // The rules each role puts in force on that road told mountain, the rule off.
    const auto reglas = [&](int etapa, float pendiente, const char* km) {
        cambios = {{"rr_km_final_rampa", km}, {"gm_corte_empinado", "8"}};
        recorrido_ = recorridoRampaFinal(pendiente);
        preparar({"", etapa, PUNTO_TRAS_LA_CIMA, CP_PELOTON, CON_EL_GRUPO, 0, -1, false, 0.0f, false, {}});
        std::vector<std::string> r;
        for (int n = 0; n < 6 && !HasFatalFailure(); ++n)
            r.push_back(reglaElegida(ciclista(n), false));
        return r;
    };
    const std::vector<std::string> montania = reglas(1, 9.0f, "0");
    ASSERT_EQ(montania.size(), 6u);
    EXPECT_EQ(montania[0], "Final en montania");
    const std::vector<std::string> llano = reglas(0, 9.0f, "0");
    ASSERT_EQ(llano.size(), 6u);
    EXPECT_EQ(llano[0], "Final en llano");
    struct TCaso {
        const char* nombre;
        float pendiente;
        const char* km; // rr_km_final_rampa
        bool comoMontania;
    };
    const TCaso casos[] = {
        {"a 9 % ramp, the rule at 10 km", 9.0f, "10", true},
        {"a 9 % ramp, the rule at 6 km", 9.0f, "6", true},
        {"a 9 % ramp, the rule at 4 km", 9.0f, "4", false},
        {"a 7 % climb, the rule at 10 km", 7.0f, "10", false},
    };
    for (const TCaso& c : casos) {
        SCOPED_TRACE(c.nombre);
        EXPECT_EQ(reglas(0, c.pendiente, c.km), c.comoMontania ? montania : llano);
        // The road itself: a segment of 8 % or more ends within the key's km of the finish.
        const float km = std::stof(c.km);
        EXPECT_EQ(reglas_rol::rampaEnElFinal(&estado(), km, 8.0f), c.comoMontania);
        EXPECT_FALSE(reglas_rol::rampaEnElFinal(&estado(), km, 9.5f));
    }
    // Told mountain, the rule changes nothing.
    EXPECT_EQ(reglas(1, 9.0f, "10"), montania);
}

// The stage's kind is the road's where the road decides it, from the start: on the road with the 9 % ramp topping 5 km
// out, 115 km from the line, every role rides told flat by the rule it would told mountain (rr_km_final_rampa 10),
// and not with the key off; on a road with no categorised climb, told mountain as told flat. The team's sprint
// reads the same kind.
TEST_F(ReglasPorSituacionTest, ElTipoDeEtapaSeLeeEnLaCarreteraDesdeLaSalida)
{
    const CRecorridoPrueba rampa = recorridoRampaFinal(9.0f);
    const auto reglas = [&](const CRecorridoPrueba& r, int etapa, const char* km) {
        cambios = {{"rr_km_final_rampa", km}, {"gm_corte_empinado", "8"}};
        recorrido_ = r;
        preparar({"", etapa, 10000, CP_PELOTON, CON_EL_GRUPO, 0, -1, false, 0.0f, false, {}});
        std::vector<std::string> v;
        for (int n = 0; n < 6 && !HasFatalFailure(); ++n)
            v.push_back(reglaElegida(ciclista(n), false));
        v.push_back(std::to_string(reglas_rol::terreno(&estado())));
        return v;
    };
    const std::vector<std::string> montania = reglas(rampa, 1, "10");
    ASSERT_EQ(montania.size(), 7u);
    EXPECT_EQ(montania.back(), "1");
    EXPECT_EQ(reglas(rampa, 0, "10"), montania);
    const std::vector<std::string> llanoSinClave = reglas(rampa, 0, "0");
    EXPECT_NE(llanoSinClave, montania);
    EXPECT_EQ(llanoSinClave.back(), "2");

    const std::vector<std::string> llano = reglas(recorridoSinPuerto(), 0, "10");
    EXPECT_EQ(llano.back(), "2");
    EXPECT_EQ(reglas(recorridoSinPuerto(), 1, "10"), llano);
    // The label stays where the road has a climb and no steep ramp near the finish.
    EXPECT_EQ(reglas(recorrido(), 1, "10").back(), "1");
    EXPECT_EQ(reglas(recorrido(), 0, "10").back(), "2");
}

// A road of km 105-120 at 7 % to the line, with the given checkpoints between its start and its line.
static CRecorridoPrueba subidaAMeta(std::vector<std::pair<int, int>> metas)
{
    metas.insert(metas.begin(), {SALIDA, 20});
    metas.push_back({LLEGADA, PUNTO_LLEGADA});
    std::sort(metas.begin(), metas.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    CRecorridoPrueba r(std::vector<int>(25, PUNTOS_TRAMO), metas);
    for (int i = 21; i < 24; ++i)
        r.segmentos[static_cast<size_t>(i)].pendiente = 7.0f;
    return r;
}

// The climb to a summit finish (km 105-120 at 7 %, its first-category summit 5 m short of the line) has the last
// kilometres' markers on it, at 20, 10, 5 and 1 km to go: with rr_puerto_meta_cerca 1 the summit counts as near to a
// group on it though a marker is its next checkpoint (8 km to go, the 5-km marker next; 4 km, the 1-km one), and the
// leader's draw there puts his attack in force. Not with the key at 0 (only the next checkpoint counts), not 30 km
// out (the summit beyond the 20 km that count as near), not when the climb tops 4 km before the line (no summit
// finish), not with another climb still ahead of it. With no marker between, the summit is near either way.
TEST_F(ReglasPorSituacionTest, LosCartelesDelFinalNoEscondenLaCimaDeLaMeta)
{
    static constexpr int META = PUNTO_LLEGADA, CIMA = PUNTO_LLEGADA - 10;
    const std::vector<std::pair<int, int>> carteles = {{KILOMETROS_20, META - 40000}, {KILOMETROS_10, META - 20000},
        {KILOMETROS_5, META - 10000}, {KILOMETRO_1, META - 2000}};
    auto con = [&](std::vector<std::pair<int, int>> mas) {
        mas.insert(mas.end(), carteles.begin(), carteles.end());
        return mas;
    };
    struct TCaso {
        const char* nombre;
        CRecorridoPrueba r;
        int punto;
        const char* clave;
        bool cerca;
    };
    const TCaso casos[] = {
        {"8 km to go, the 5-km marker next", subidaAMeta(con({{PUERTO_DE_PRIMERA, CIMA}})), META - 16000, "1", true},
        {"4 km to go, the 1-km marker next", subidaAMeta(con({{PUERTO_DE_PRIMERA, CIMA}})), META - 8000, "1", true},
        {"8 km to go, the key at 0", subidaAMeta(con({{PUERTO_DE_PRIMERA, CIMA}})), META - 16000, "0", false},
        {"30 km to go", subidaAMeta(con({{PUERTO_DE_PRIMERA, CIMA}})), META - 60000, "1", false},
        {"the climb tops 4 km out", subidaAMeta(con({{PUERTO_DE_PRIMERA, META - 8000}})), META - 16000, "1", false},
        {"another climb ahead", subidaAMeta(con({{PUERTO_DE_TERCERA, META - 6000}, {PUERTO_DE_PRIMERA, CIMA}})),
            META - 16000, "1", false},
        {"no marker between", subidaAMeta({{PUERTO_DE_PRIMERA, CIMA}}), META - 16000, "0", true},
    };
    for (const TCaso& c : casos) {
        SCOPED_TRACE(c.nombre);
        cambios = {{"rr_puerto_meta_cerca", c.clave}};
        recorrido_ = c.r;
        preparar({c.nombre, 1, c.punto, CP_PELOTON, CON_EL_GRUPO, 0, -1, false, 0.0f, true, {}});
        if (HasFatalFailure())
            return;
        EXPECT_EQ(reglas_rol::puertoCerca(&estado(), *ciclista(0)->grupo), c.cerca);
        // The leader at the head of the leading group on the climb, fresh, the attack drawn.
        if (c.cerca)
            EXPECT_EQ(reglaElegida(ciclista(0), true), "Atacar en montania");
        else
            EXPECT_NE(reglaElegida(ciclista(0), true), "Atacar en montania");
    }
}

// The way to a summit finish, where an attack dealt out of its formation ends and an attack need not wait for riders
// dropping off its group (at 1, those keys' narrow setting): the only climb left ahead tops within a kilometre of the
// line, however far its foot (the climb of km 105-120 to a summit 5 m short of the line: 8 km to go on it, 30 km to
// go on the flat before it). Not when the climb ahead tops 4 km out, nor with a third-category climb still before
// the summit, nor on a road whose finish is flat.
TEST_F(ReglasPorSituacionTest, SoloQuedaLaSubidaALaMeta)
{
    static constexpr int META = PUNTO_LLEGADA, CIMA = PUNTO_LLEGADA - 10;
    struct TCaso {
        const char* nombre;
        CRecorridoPrueba r;
        int punto;
        bool enAlto;
    };
    const TCaso casos[] = {
        {"8 km to go, on the climb", subidaAMeta({{PUERTO_DE_PRIMERA, CIMA}}), META - 16000, true},
        {"30 km to go, before its foot", subidaAMeta({{PUERTO_DE_PRIMERA, CIMA}}), META - 60000, true},
        {"the climb tops 4 km out", subidaAMeta({{PUERTO_DE_PRIMERA, META - 8000}}), META - 16000, false},
        {"a climb before the summit", subidaAMeta({{PUERTO_DE_TERCERA, META - 6000}, {PUERTO_DE_PRIMERA, CIMA}}),
            META - 16000, false},
        {"no climb", subidaAMeta({}), META - 16000, false},
    };
    for (const TCaso& c : casos) {
        SCOPED_TRACE(c.nombre);
        recorrido_ = c.r;
        preparar({c.nombre, 1, c.punto, CP_PELOTON, CON_EL_GRUPO, 0, -1, false, 0.0f, true, {}});
        if (HasFatalFailure())
            return;
        EXPECT_EQ(reglas_rol::soloQuedaLaMetaEnAlto(&estado(), *ciclista(0)->grupo), c.enAlto);
    }
}

// A flat stage's finale: within 20 km of the line the bunch asks at least the road's speed times 1 + a share growing
// from 0.1 there to 0.4 at the line (10 km to go: 1 + 0.1 + 0.3 x 1/2 = 1.25; 5 km: 1 + 0.1 + 0.3 x 3/4 = 1.325);
// the same road told mountain alike; not before, not with a climb topping in those 20 km, not in a bunch smaller than
// the one that controls a race (12 riders here, asked 10 or 13), and not with the rule off.
TEST_F(ReglasPorSituacionTest, ElFinalLlanoSeCorreMasRapidoCercaDeLaMeta)
{
    const CRecorridoPrueba subidaFinal = recorridoSubidaFinal();
    struct TCaso {
        const char* nombre;
        int etapa;
        int punto;
        bool subida;
        const char* km; // pl_km_final_rapido
        float ritmo;    // the least pace asked; -1: none
        const char* control = "10"; // rr_ciclistas_control
    };
    const TCaso casos[] = {
        {"flat, 10 km to go", 0, 220000, false, "20", 1.25f},
        {"flat, 5 km to go", 0, 230000, false, "20", 1.325f},
        {"flat, 25 km to go", 0, 190000, false, "20", -1.0f},
        {"told mountain, 10 km to go", 1, 220000, false, "20", 1.25f},
        {"flat, 10 km to go, a climb topping 5 km out", 0, 220000, true, "20", -1.0f},
        {"told mountain, 10 km to go, a climb topping 5 km out", 1, 220000, true, "20", -1.0f},
        {"flat, 10 km to go, the rule off", 0, 220000, false, "0", -1.0f},
        {"flat, 10 km to go, a bunch of 12 where 12 control", 0, 220000, false, "20", 1.25f, "12"},
        {"flat, 10 km to go, a bunch of 12 where 13 control", 0, 220000, false, "20", -1.0f, "13"},
    };
    for (const TCaso& c : casos) {
        SCOPED_TRACE(c.nombre);
        cambios = {{"pl_km_final_rapido", c.km}, {"pl_ritmo_final_inicio", "0.1"}, {"pl_ritmo_final_meta", "0.4"},
            {"rr_ciclistas_control", c.control}};
        recorrido_ = c.subida ? subidaFinal : recorrido();
        preparar({c.nombre, c.etapa, c.punto, CP_PELOTON, CON_EL_GRUPO, 0, -1, false, 0.0f, false, {}});
        if (HasFatalFailure())
            return;
        CGrupo* g = ciclista(0)->grupo;
        ASSERT_NE(g, nullptr);
        GCompPeloton* p = comportamiento<GCompPeloton>(*g, CP_PELOTON);
        ASSERT_NE(p, nullptr);
        EXPECT_NEAR(p->ritmoFinalLlano(), c.ritmo, 1e-4f);
        // The group's asked pace is the head's, raised to that least pace.
        p->recalcularYa();
        const float pedido = p->getFactorRitmo();
        EXPECT_GT(pedido, 0.0f);
        if (c.ritmo > 0.0f) {
            EXPECT_GE(pedido, c.ritmo - 1e-4f);
        }
    }
}

// A bunch lining up a finish clear of climbs is held to no split's pace: Azul's six attack from the front rows of a
// bunch of twelve, Rojo's six behind them. Within the finale's 20 km (a bunch of 6 controls here), told flat or
// mountain, the split ends at the next pair check and both parts ride their own race; 25 km out, with a climb topping
// in the finale and with the finale off, the rear part is held to the split's pace as ever.
TEST_F(ReglasPorSituacionTest, EnElFinalLlanoUnCorteNoRetieneAlPeloton)
{
    const CRecorridoPrueba subidaFinal = recorridoSubidaFinal();
    struct TCaso {
        const char* nombre;
        int etapa;
        int punto;
        bool subida;
        const char* km; // pl_km_final_rapido
        bool retenido;
    };
    const TCaso casos[] = {
        {"flat, 10 km to go", 0, 220000, false, "20", false},
        {"flat, 25 km to go", 0, 190000, false, "20", true},
        {"told mountain, 10 km to go", 1, 220000, false, "20", false},
        {"flat, 10 km to go, a climb topping 5 km out", 0, 220000, true, "20", true},
        {"flat, 10 km to go, the finale off", 0, 220000, false, "0", true},
    };
    for (const TCaso& c : casos) {
        SCOPED_TRACE(c.nombre);
        cambios = {{"pl_km_final_rapido", c.km}, {"rr_ciclistas_control", "6"}};
        recorrido_ = c.subida ? subidaFinal : recorrido();
        preparar({c.nombre, c.etapa, c.punto, CP_PELOTON, CON_EL_GRUPO, 0, -1, false, 0.0f, false, {}});
        if (HasFatalFailure())
            return;
        CGroupManager& gm = estado().getGroupManager();
        CGrupo* g = ciclista(0)->grupo;
        ASSERT_NE(g, nullptr);
        ASSERT_TRUE(gm.separarGrupo(g, 6, SEP_ATAQUE));
        ASSERT_EQ(gm.numGrupos(), 2);
        ASSERT_EQ(ciclista(6)->grupo, g);
        ASSERT_EQ(gm.getDescriptor(g)->estado, EstadoDescriptor::SEPA);
        gm.update(estado().getTick() + 1);
        EXPECT_EQ(gm.getDescriptor(g)->estado, c.retenido ? EstadoDescriptor::SEPA : EstadoDescriptor::NORM);
        EXPECT_EQ(g->nav.modo, c.retenido ? RITMO_FIJADO : NORMAL);
    }
}

// The day's move on a flat stage: three riders 10 km up the road, at the head of the race, ahead of a bunch of 9 that
// controls the race (rr_ciclistas_control 9). With the rule at 1.1 they ask their own pace times 1.1 on the flat and
// on a rise under 2 % (1.5 % here); not on a rise of 3 %, not ahead of a bunch too small to control (10 asked), not
// on a stage over a categorised climb, not with the rule off; the same road told mountain alike. A break on a road
// with no categorised climb shares its work evenly: with es_relevo_llano 0.9 each rider's effort factor is 0.9 of a
// break's (the puller's 1.1 is 0.99), whatever the rise under him; over a climb as ever.
TEST_F(ReglasPorSituacionTest, ElMovimientoDelDiaRuedaMasRapidoEnElLlano)
{
    struct TCaso {
        const char* nombre;
        int etapa;
        float pendiente; // of the move's road
        const char* factor; // es_ritmo_llano
        float ritmo;        // -1: none
        const char* control = "9"; // rr_ciclistas_control
        bool puerto = false;       // the course's first-category climb at km 70-75
        bool relevo = true;        // es_relevo_llano applies
    };
    const TCaso casos[] = {
        {"flat", 0, 0.0f, "1.1", 1.1f},
        {"a rise of 1.5 %", 0, 1.5f, "1.1", 1.1f},
        {"a rise of 3 %", 0, 3.0f, "1.1", -1.0f},
        {"a bunch too small to control", 0, 0.0f, "1.1", -1.0f, "10"},
        {"the same road told mountain", 1, 0.0f, "1.1", 1.1f},
        {"a flat stage over a climb", 0, 0.0f, "1.1", -1.0f, "9", true, false},
        {"the rule off", 0, 0.0f, "0", -1.0f},
    };
    for (const TCaso& c : casos) {
        SCOPED_TRACE(c.nombre);
        cambios = {{"es_ritmo_llano", c.factor}, {"rr_ciclistas_control", c.control}, {"es_relevo_llano", "0.9"},
            {"es_esfuerzo_lider", "1.1"}, {"es_esfuerzo_relevando", "1.0"}, {"es_esfuerzo_paquete", "0.9"}};
        recorrido_ = c.puerto ? recorrido() : recorridoSinPuerto();
        recorrido_.segmentos[3].pendiente = c.pendiente; // the move rides at km 15-20
        preparar({c.nombre, c.etapa, 10000, CP_PELOTON, CON_EL_GRUPO, 10, -1, false, 0.0f, false, {}});
        if (HasFatalFailure())
            return;
        CGrupo* movimiento = ciclista(6)->grupo;
        ASSERT_NE(movimiento, nullptr);
        ASSERT_EQ(movimiento->numMiembros(), 3);
        GCompEscapados* e = comportamiento<GCompEscapados>(*movimiento, CP_ESCAPADOS);
        ASSERT_NE(e, nullptr);
        EXPECT_NEAR(e->ritmoMovimientoLlano(), c.ritmo, 1e-4f);
        e->colocar();
        ASSERT_GT(e->getFactorRitmo(), 0.0f);
        const float reparto = c.relevo ? 0.9f : 1.0f;
        const ICompEscapados* lider = e->getLider();
        ASSERT_NE(lider, nullptr);
        EXPECT_NEAR(lider->getEsfuerzo(false), 1.1f * reparto, 1e-5f);
        for (const ICompEscapados* m : e->getRelevo())
            if (m != lider) {
                EXPECT_NEAR(m->getEsfuerzo(false), 1.0f * reparto, 1e-5f);
            }
        for (const ICompEscapados* m : e->getPaquete())
            EXPECT_NEAR(m->getEsfuerzo(false), 0.9f * reparto, 1e-5f);
    }
}

// A bunch of 9 that controls the race (rr_ciclistas_control 9), the move 10 km ahead riding at pace 1.1, 115 km to
// go: the bunch allows 6 minutes (3600 ticks). With the rule at 1.05, 5000 ticks behind it asks at least
// 1.1 x 1.05 = 1.155, on the flat and down 1.5 %; 1000 ticks behind, within what it allows, nothing; nor a bunch too
// small to control (10 asked), nor with the rule off, nor on the bunch's own road down or up 3 % (a share of the flat
// move's road speed there would be far too fast), nor on a stage over a categorised climb; the same road told
// mountain alike. On a flat road whose climb tops 5 km out the bunch that lets the move go (rr_km_caza_subida_final
// 10: 3600 ticks allowed) chases it the same, 1.155, 5000 ticks behind, but not 1000 behind, not with that key off,
// and not told mountain.
TEST_F(ReglasPorSituacionTest, ElPelotonNoDejaIrseAlMovimientoMasAllaDelHuecoQuePermite)
{
    struct TCaso {
        const char* nombre;
        int etapa;
        int hueco;
        const char* factor;  // pl_caza_movimiento
        const char* control; // rr_ciclistas_control
        float ritmo;         // -1: none
        float pendiente = 0.0f; // of the bunch's road
        bool puerto = false;    // the course's first-category climb at km 70-75
        bool subidaFinal = false;      // a third-category climb topping 5 km out, no other
        const char* cazaSubidaKm = "0"; // rr_km_caza_subida_final
    };
    const TCaso casos[] = {
        {"a climb in the finale, the move let go, 5000 ticks behind", 0, 5000, "1.05", "9", 1.155f, 0.0f, false, true,
            "10"},
        {"a climb in the finale, the move let go, 1000 ticks behind", 0, 1000, "1.05", "9", -1.0f, 0.0f, false, true,
            "10"},
        {"a climb in the finale, no room for the move", 0, 5000, "1.05", "9", -1.0f, 0.0f, false, true, "0"},
        {"a climb in the finale told mountain", 1, 5000, "1.05", "9", -1.0f, 0.0f, false, true, "10"},
        {"5000 ticks behind", 0, 5000, "1.05", "9", 1.155f},
        {"5000 ticks behind, down 1.5 %", 0, 5000, "1.05", "9", 1.155f, -1.5f},
        {"5000 ticks behind, down 3 %", 0, 5000, "1.05", "9", -1.0f, -3.0f},
        {"5000 ticks behind, up 3 %", 0, 5000, "1.05", "9", -1.0f, 3.0f},
        {"1000 ticks behind", 0, 1000, "1.05", "9", -1.0f},
        {"a bunch too small to control", 0, 5000, "1.05", "10", -1.0f},
        {"the same road told mountain", 1, 5000, "1.05", "9", 1.155f},
        {"a flat stage over a climb", 0, 5000, "1.05", "9", -1.0f, 0.0f, true},
        {"the rule off", 0, 5000, "0", "9", -1.0f},
    };
    for (const TCaso& c : casos) {
        SCOPED_TRACE(c.nombre);
        cambios = {{"pl_caza_movimiento", c.factor}, {"rr_ciclistas_control", c.control},
            {"rr_hueco_maximo", "3600"}, {"rr_hueco_por_km", "45"}, {"rr_km_caza", "22"},
            {"rr_km_caza_subida_final", c.cazaSubidaKm}};
        GCompPeloton* p = pelotonDeNueve(c.nombre, c.etapa, c.hueco, c.puerto, c.pendiente, c.subidaFinal);
        ASSERT_NE(p, nullptr);
        EXPECT_NEAR(p->ritmoCazaMovimiento(), c.ritmo, 1e-4f);
        p->recalcularYa();
        if (c.ritmo > 0.0f) {
            EXPECT_GE(p->getFactorRitmo(), c.ritmo - 1e-4f);
        }
    }
}

// A bunch split in two on a road with no categorised climb: the bunch of 9 rides 10 km behind a bunch of three riding at
// pace 1.1. With pl_caza_peloton 1.1 it asks at least 1.1 x 1.1 = 1.21, on the flat and down 1.5 %; in the finale
// (pl_km_final_rapido 200, the whole stage) the pace ahead, 1.1, and no more; nothing behind a break (the day's move
// has its own chase), with the rule off, up 3 %, nor on a stage over a categorised climb; the same road told mountain
// alike. On the flat road whose third-category climb tops 5 km out (no sprinters' stage, the move let go with
// rr_km_caza_subida_final 10) the bunch, 110-115 km from the line, is allowed the move's gap, (110 - 10) x 45 = 4500
// ticks or more, 3600 at most: 5000 ticks behind the bunch ahead it asks 1.21 too with pl_caza_peloton_subida_final 1,
// 1000 behind nothing; nothing with that key at 0, with the move given no room (rr_km_caza_subida_final 0), with the
// move's catch 200 km out (the bunch is inside it), for a bunch too small to control the race (10 asked), behind a
// break, or told mountain. The road over a climb is a stage race's second stage: a one-day race's has its own rule.
TEST_F(ReglasPorSituacionTest, UnPelotonPartidoEnElLlanoSeJuntaDeNuevo)
{
    struct TCaso {
        const char* nombre;
        int etapa;
        float ritmo; // -1: none
        const char* factor = "1.1";        // pl_caza_peloton
        int delante = CP_PELOTON;          // the behaviour of the group ahead
        float pendiente = 0.0f;            // of the bunch's road
        bool puerto = false;               // the course's first-category climb at km 70-75
        const char* kmFinal = "0";         // pl_km_final_rapido
        bool subidaFinal = false;          // a third-category climb topping 5 km out, no other
        const char* subidaFinalKey = "1";  // pl_caza_peloton_subida_final
        const char* cazaSubidaKm = "10";   // rr_km_caza_subida_final
        int hueco = 5000;                  // ticks behind the group ahead
        const char* control = "9";         // rr_ciclistas_control
    };
    const TCaso casos[] = {
        {"a bunch ahead", 0, 1.21f},
        {"a climb in the finale, a bunch ahead", 0, 1.21f, "1.1", CP_PELOTON, 0.0f, false, "0", true},
        {"a climb in the finale, a bunch 1000 ticks ahead", 0, -1.0f, "1.1", CP_PELOTON, 0.0f, false, "0", true, "1",
            "10", 1000},
        {"a climb in the finale, the key off", 0, -1.0f, "1.1", CP_PELOTON, 0.0f, false, "0", true, "0"},
        {"a climb in the finale, no room for the move", 0, -1.0f, "1.1", CP_PELOTON, 0.0f, false, "0", true, "1", "0"},
        {"a climb in the finale, inside the move's catch", 0, -1.0f, "1.1", CP_PELOTON, 0.0f, false, "0", true, "1",
            "200"},
        {"a climb in the finale, a bunch too small to control", 0, -1.0f, "1.1", CP_PELOTON, 0.0f, false, "0", true,
            "1", "10", 5000, "10"},
        {"a climb in the finale, a break ahead", 0, -1.0f, "1.1", CP_ESCAPADOS, 0.0f, false, "0", true},
        {"a climb in the finale told mountain", 1, -1.0f, "1.1", CP_PELOTON, 0.0f, false, "0", true},
        {"a bunch ahead, down 1.5 %", 0, 1.21f, "1.1", CP_PELOTON, -1.5f},
        {"a bunch ahead, up 3 %", 0, -1.0f, "1.1", CP_PELOTON, 3.0f},
        {"in the finale", 0, 1.1f, "1.1", CP_PELOTON, 0.0f, false, "200"},
        {"a break ahead", 0, -1.0f, "1.1", CP_ESCAPADOS},
        {"the rule off", 0, -1.0f, "0"},
        {"a flat stage over a climb", 0, -1.0f, "1.1", CP_PELOTON, 0.0f, true},
        {"the same road told mountain", 1, 1.21f},
    };
    for (const TCaso& c : casos) {
        SCOPED_TRACE(c.nombre);
        cambios = {{"pl_caza_peloton", c.factor}, {"pl_caza_movimiento", "0"}, {"rr_ciclistas_control", c.control},
            {"pl_km_final_rapido", c.kmFinal}, {"rr_control_subida_final", "25"},
            {"pl_caza_peloton_subida_final", c.subidaFinalKey}, {"rr_km_caza_subida_final", c.cazaSubidaKm}};
        tipoEscapada = c.delante;
        etapaActual = c.subidaFinal ? 1 : 0;
        GCompPeloton* p = pelotonDeNueve(c.nombre, c.etapa, c.hueco, c.puerto, c.pendiente, c.subidaFinal);
        ASSERT_NE(p, nullptr);
        EXPECT_NEAR(p->ritmoCazaPeloton(), c.ritmo, 1e-4f);
        p->recalcularYa();
        if (c.ritmo > 0.0f) {
            EXPECT_GE(p->getFactorRitmo(), c.ritmo - 1e-4f);
        }
    }
}

// A one-day race has no gruppetto below a first-category climb: on the flat road whose third-category climb tops 5 km
// out, the bunch of 9, 110-115 km from the line and 1000 ticks behind a bunch riding at pace 1.1 (inside the move's gap
// schedule, where a stage race's bunch lets it be), asks 1.1 x 1.1 = 1.21 with pl_km_caza_peloton_un_dia 60, and so
// with the move's catch 200 km out; nothing with the key at 0, with it at 120 (the bunch is inside it), up 3 %, behind
// a break, or as a stage race's second stage. On the road with a first-category climb nothing either.
TEST_F(ReglasPorSituacionTest, EnUnaCarreraDeUnDiaUnPelotonPartidoSeJuntaLejosDeLaMeta)
{
    struct TCaso {
        const char* nombre;
        float ritmo;                     // -1: none
        const char* km = "60";           // pl_km_caza_peloton_un_dia
        int etapa = 0;                   // the race's stage, from 0
        bool puerto = false;             // the first-category climb's road in place of the one over a small climb
        float pendiente = 0.0f;          // of the bunch's road
        int delante = CP_PELOTON;        // the behaviour of the group ahead
        const char* cazaSubidaKm = "10"; // rr_km_caza_subida_final
    };
    const TCaso casos[] = {
        {"a bunch ahead", 1.21f},
        {"inside the move's catch", 1.21f, "60", 0, false, 0.0f, CP_PELOTON, "200"},
        {"down 1.5 %", 1.21f, "60", 0, false, -1.5f},
        {"the key off", -1.0f, "0"},
        {"within 120 km of the line", -1.0f, "120"},
        {"up 3 %", -1.0f, "60", 0, false, 3.0f},
        {"a break ahead", -1.0f, "60", 0, false, 0.0f, CP_ESCAPADOS},
        {"a stage race's second stage", -1.0f, "60", 1},
        {"a first-category climb", -1.0f, "60", 0, true},
    };
    for (const TCaso& c : casos) {
        SCOPED_TRACE(c.nombre);
        cambios = {{"pl_caza_peloton", "1.1"}, {"pl_caza_movimiento", "0"}, {"rr_ciclistas_control", "9"},
            {"pl_km_final_rapido", "0"}, {"rr_control_subida_final", "25"}, {"pl_caza_peloton_subida_final", "1"},
            {"rr_km_caza_subida_final", c.cazaSubidaKm}, {"pl_km_caza_peloton_un_dia", c.km}};
        tipoEscapada = c.delante;
        etapaActual = c.etapa;
        GCompPeloton* p = pelotonDeNueve(c.nombre, 0, 1000, c.puerto, c.pendiente, !c.puerto);
        ASSERT_NE(p, nullptr);
        EXPECT_NEAR(p->ritmoCazaPeloton(), c.ritmo, 1e-4f);
    }
}

// A bunch of 9 rides the whole of a flat stage with no categorised climb in the wheels: with pl_abrigo_llano 0.9 its
// body rider's factor of 1.0 is 0.9 and its tail's 0.9 is 0.81, whatever the rise under them; the leader's 1.2 and the
// head's 1.1 are as ever, and so is everyone's on a climb (the head's). The same road told mountain alike. On a stage
// over a categorised climb (of the fourth category or the first) and with the key at 1 the factors are as ever.
TEST_F(ReglasPorSituacionTest, ElPelotonRuedaAbrigadoTodaUnaEtapaLlana)
{
    struct TCaso {
        const char* nombre;
        int etapa;
        int puerto; // the category of the course's climb at km 70-75 (NULO: none)
        const char* abrigo;
        float cuerpo, cola;
    };
    const TCaso casos[] = {
        {"flat stage", 0, NULO, "0.9", 0.9f, 0.81f},
        {"the same road told mountain", 1, NULO, "0.9", 0.9f, 0.81f},
        {"a flat stage over a fourth-category climb", 0, PUERTO_DE_CUARTA, "0.9", 1.0f, 0.9f},
        {"a flat stage over a first-category climb", 0, PUERTO_DE_PRIMERA, "0.9", 1.0f, 0.9f},
        {"the key at 1", 0, NULO, "1", 1.0f, 0.9f},
    };
    for (const TCaso& c : casos) {
        SCOPED_TRACE(c.nombre);
        cambios = {{"pl_abrigo_llano", c.abrigo}, {"pl_abrigo_rapido", "0"}, {"pl_esfuerzo_normal", "1.0"},
            {"pl_esfuerzo_cola", "0.9"}, {"pl_esfuerzo_cabeza", "1.1"}, {"pl_esfuerzo_lider", "1.2"},
            {"pl_esfuerzo_x_altura", "0"}};
        recorrido_ = recorrido();
        if (c.puerto == NULO)
            recorrido_ = recorridoSinPuerto();
        else
            recorrido_.metas[2].tipo = c.puerto;
        preparar({c.nombre, c.etapa, 10000, CP_PELOTON, CON_EL_GRUPO, 10, -1, false, 0.0f, false, {}});
        if (HasFatalFailure())
            return;
        CGrupo* g = ciclista(0)->grupo;
        ASSERT_NE(g, nullptr);
        GCompPeloton* p = comportamiento<GCompPeloton>(*g, CP_PELOTON);
        ASSERT_NE(p, nullptr);
        p->recalcularYa();
        ICompPeloton* m = p->getOrden().back();
        ASSERT_NE(m, nullptr);
        const int estado = m->estado;
        m->estado = ICompPeloton::CUERPO;
        EXPECT_NEAR(m->getEsfuerzo(false), c.cuerpo, 1e-5f);
        EXPECT_NEAR(m->getEsfuerzo(true), 1.1f, 1e-5f);
        m->estado = ICompPeloton::COLA;
        EXPECT_NEAR(m->getEsfuerzo(false), c.cola, 1e-5f);
        m->estado = ICompPeloton::CABEZA;
        EXPECT_NEAR(m->getEsfuerzo(false), 1.1f, 1e-5f);
        m->estado = ICompPeloton::LIDER;
        EXPECT_NEAR(m->getEsfuerzo(false), 1.2f, 1e-5f);
        m->estado = estado;
    }
}

// A bunch of 9 (8 with its leader away) that controls the race (rr_ciclistas_control 8), 115 km to go, so that it
// allows 3600 ticks; three rivals 10 km ahead. Every group rides at 36 km/h, 10 m/s: 5 km of road are 500 s, 5000
// ticks (less the up to 20 m of a grid's tail, 20 ticks). A gap not yet measured counts as nothing with
// rr_hueco_sin_medir 0, and the bunch lets a move 10 km up the road ride on at its control effort; at 1 it is
// reckoned from the road. A measured gap is taken as measured either way. With the leader alone 5 km ahead (a group
// formed in between), the bunch's measured 3000 ticks to him and his unmeasured 5000 to the move add up.
TEST_F(ReglasPorSituacionTest, UnHuecoSinMedirSeCuentaPorLaCarretera)
{
    struct TCaso {
        const char* nombre;
        DondeLider lider;
        int hueco; // the bunch's measured gap to the group ahead of it (-1: unmeasured)
        const char* sinMedir;
        int esperado;
        bool consentida;
    };
    const TCaso casos[] = {
        {"measured, off", CON_EL_GRUPO, 5000, "0", 5000, false},
        {"measured, on", CON_EL_GRUPO, 5000, "1", 5000, false},
        {"unmeasured, off", CON_EL_GRUPO, -1, "0", 0, true},
        {"unmeasured, on", CON_EL_GRUPO, -1, "1", 10000, false},
        {"a rider in between, off", DELANTE, 3000, "0", 3000, true},
        {"a rider in between, on", DELANTE, 3000, "1", 8000, false},
    };
    for (const TCaso& c : casos) {
        SCOPED_TRACE(c.nombre);
        cambios = {{"rr_hueco_sin_medir", c.sinMedir}, {"rr_ciclistas_control", "8"}, {"rr_hueco_maximo", "3600"},
            {"rr_hueco_por_km", "45"}, {"rr_km_caza", "22"}};
        recorrido_ = recorrido();
        preparar({c.nombre, 0, 10000, CP_PELOTON, c.lider, 50, c.hueco, false, 0.0f, false, {}});
        if (HasFatalFailure())
            return;
        CGrupo* g = ciclista(1)->grupo;
        ASSERT_NE(g, nullptr);
        ASSERT_EQ(estado().getGroupManager().numGrupos(), c.lider == DELANTE ? 3 : 2);
        EXPECT_NEAR(reglas_rol::huecoConCabeza(&estado(), *g), c.esperado, 20);
        EXPECT_EQ(reglas_rol::escapadaConsentida(&estado(), *ciclista(1)), c.consentida);
    }
}
