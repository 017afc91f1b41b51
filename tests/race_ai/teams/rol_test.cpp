/*
 * Tests role objects. A CRol walks its rule table a few rules per evaluation, keeps the rule that
 * held as the one in force, and lets only a higher priority replace it; spy rules count each call.
 * Later tests check the six tables crearRol builds. They then build a two-team race through
 * CMotorIA to check the time-trial effort rule, the reglas_rol questions about stage and team, and
 * the effort and fatigue rules by role. Each fixture resets the global spy, and the engine fixture
 * frees the motor and clears the fixed seeds after each test.
 */
#include "race_ai/teams/rol.h"

#include <gtest/gtest.h>

#include <cstring>

#include "carpeta_temporal.h"
#include "core/informe_error.h"
#include "fixtures_ia.h"
#include "race_ai/spine/aleatorio_ia.h"
#include "race_ai/riders/ciclista.h"
#include "race_ai/decisions/corden.h"
#include "race_ai/spine/estado_carrera.h"
#include "race_ai/spine/init_file.h"
#include "race_ai/spine/motor_ia.h"
#include "race_ai/teams/reglas_rol.h"
#include "race_ai/spine/tipos_carrera.h"

namespace {
constexpr TPerfilFisico kPerfilRol = {60, 55, 99, 40, 70, 50, 40, 0, 65, 50, 30, 0};

// Rules whose outcome the test decides; every call is counted.
struct TEspia {
    // Calls made to reglaEspia<I>, indexed by I; eight slots cover the seven rules of kSiete.
    int llamadas[8] = {};
    // Whether reglaEspia<I> holds on its next call, set by each test before it evaluates.
    bool cumple[8] = {};
};
TEspia espia;

template <int I>
bool reglaEspia(CEstadoCarrera*, CCiclista&, CORDEN& o) {
    ++espia.llamadas[I];
    // A holding rule writes VIGILAR + I, so the order itself shows which rule wrote it.
    if (espia.cumple[I]) o.tipo = VIGILAR + I;
    return espia.cumple[I];
}

class RolTest : public ::testing::Test {
protected:
    RolTest() : fichero(ajustesPorDefecto()), ciclista("Prueba", 1, 0, kPerfilRol, &fichero) {
        // espia is global and outlives each test, so it is cleared here or counts would leak from
        // one test into the next.
        espia = {};
        orden.ciclista = &ciclista;
    }
    CInitFile fichero;
    CCiclista ciclista;
    CORDEN orden;
};

// Rule 0 has priority 99 like the first rule of each real table; rules 1 and 2 tie at 5, rule 3 at
// 6 outranks them, rules 4 and 5 at 4 rank below them, rule 6 sits at 10.
constexpr TReglaRol kSiete[] = {{reglaEspia<0>, 99, "0"}, {reglaEspia<1>, 5, "1"}, {reglaEspia<2>, 5, "2"},
                                {reglaEspia<3>, 6, "3"},  {reglaEspia<4>, 4, "4"}, {reglaEspia<5>, 4, "5"},
                                {reglaEspia<6>, 10, "6"}};
}  // namespace

TEST_F(RolTest, DosReglasPorEvaluacionYCuatroParaSiete) {
    CRol rol(&ciclista, R_GREGARIO, kSiete, 7);
    const int cursores[] = {2, 4, 6, 1};
    for (int cursor : cursores) {
        // A budget of 2 asks two rules from the cursor and wraps: 0,1 then 2,3 then 4,5 then 6,0,
        // which is why only rule 0 is called twice.
        rol.evaluar(orden, 2);
        EXPECT_EQ(rol.getCursor(), cursor);
    }
    for (int i = 0; i < 7; ++i) EXPECT_EQ(espia.llamadas[i], i == 0 ? 2 : 1) << i;
    EXPECT_EQ(rol.getVigente(), -1);
    EXPECT_EQ(orden.tipo, NINGUNA);

    // Never more than the table's size - 1 rules per evaluation.
    CRol dos(&ciclista, R_GREGARIO, kSiete, 2);
    // With two rules the budget of 2 is cut to one, leaving the cursor at 1; with one rule nothing
    // is asked and the cursor stays 0.
    dos.evaluar(orden, 2);
    EXPECT_EQ(dos.getCursor(), 1);
    CRol una(&ciclista, R_GREGARIO, kSiete, 1);
    una.evaluar(orden, 2);
    EXPECT_EQ(una.getCursor(), 0);
}

TEST_F(RolTest, SoloUnaPrioridadMayorReemplazaALaVigente) {
    CRol rol(&ciclista, R_GREGARIO, kSiete, 7);
    rol.evaluar(orden, 2);  // rules 0, 1
    espia.cumple[1] = espia.cumple[2] = true;
    rol.evaluar(orden, 2);  // 2 holds: in force (priority 5), the step ends at once
    EXPECT_EQ(rol.getVigente(), 2);
    EXPECT_EQ(rol.getPrioridadVigente(), 5);
    // The cursor moves past the rule that held, to 3, though rule 3 is not asked in this call.
    EXPECT_EQ(rol.getCursor(), 3);
    EXPECT_EQ(orden.tipo, VIGILAR + 2);

    // Rule 1 has the same priority: looked past without being asked.
    espia.cumple[4] = espia.cumple[5] = true;
    // Rules ranking no higher than the one in force, such as 1 and 4, are passed over, so their
    // counts stay put.
    for (int i = 0; i < 4; ++i) rol.evaluar(orden, 2);
    EXPECT_EQ(espia.llamadas[1], 1);
    EXPECT_EQ(espia.llamadas[4], 0);
    EXPECT_EQ(rol.getVigente(), 2);

    // Rule 3 (6) outranks it.
    espia.cumple[3] = true;
    // Rule 0 is asked once per wrap, so its count bounds the loop if rule 3 never takes over.
    while (rol.getVigente() != 3) {
        rol.evaluar(orden, 2);
        ASSERT_LT(espia.llamadas[0], 10);
    }
    EXPECT_EQ(orden.tipo, VIGILAR + 3);

    // The rule in force stops holding: order back to NINGUNA, nothing in force.
    espia.cumple[3] = false;
    // Non-default values so the reset of the order is visible.
    orden.a = 7;
    orden.cumplida = true;
    rol.evaluar(orden, 2);  // rules 4 and 5 rank below 6: not asked; then 3 is checked again
    EXPECT_EQ(espia.llamadas[4], 0);
    EXPECT_EQ(rol.getVigente(), -1);
    EXPECT_EQ(rol.getPrioridadVigente(), 0);
    EXPECT_EQ(orden.tipo, NINGUNA);
    EXPECT_EQ(orden.a, 0);
    EXPECT_FALSE(orden.cumplida);
    EXPECT_EQ(orden.ciclista, &ciclista);
}

TEST_F(RolTest, TablasDeLosSeisRoles) {
    struct Caso {
        RolCiclista rol;
        int reglas;
        const char* ultima;
        int prioridadUltima;
    } casos[] = {{R_GREGARIO, 7, "Esfuerzo", 10},     {R_LIBRE, 10, "Esfuerzo", 11},
                 {R_LIDER, 9, "Esfuerzo", 10},        {R_METAVOLANTE, 10, "Esfuerzo", 11},
                 {R_MONTANIA, 9, "Esfuerzo", 11},     {R_SPRINTER, 6, "Esfuerzo", 10}};
    for (const Caso& c : casos) {
        auto rol = crearRol(&ciclista, c.rol);
        ASSERT_NE(rol, nullptr);
        ASSERT_EQ(rol->numReglas(), c.reglas) << nombreRol(c.rol);
        EXPECT_EQ(rol->regla(0).prioridad, 99);
        EXPECT_STREQ(rol->regla(c.reglas - 1).descripcion, c.ultima);
        EXPECT_EQ(rol->regla(c.reglas - 1).prioridad, c.prioridadUltima);
        EXPECT_GE(rol->cuenta, 0);
        EXPECT_LT(rol->cuenta, 10);
    }
    EXPECT_STREQ(crearRol(&ciclista, R_METAVOLANTE)->regla(0).descripcion, "Contrareoj");
    // The literal is split so the \xED escape ends there; otherwise the following letters d and e
    // would be read as more hex digits.
    EXPECT_STREQ(crearRol(&ciclista, R_GREGARIO)->regla(1).descripcion, "Ayudar al L\xED" "der");
    // 7 is no role code, so nothing is built.
    EXPECT_EQ(crearRol(&ciclista, 7), nullptr);

    // R_NULO has no rules and never touches the order.
    auto nulo = crearRol(&ciclista, R_NULO);
    ASSERT_NE(nulo, nullptr);
    EXPECT_EQ(nulo->numReglas(), 0);
    orden.tipo = TIRAR;
    orden.a = 3;
    // Twenty calls wrap any cursor many times over and still touch neither the order nor the
    // target effort.
    for (int i = 0; i < 20; ++i) nulo->evaluar(orden, 2);
    EXPECT_EQ(orden.tipo, TIRAR);
    EXPECT_EQ(orden.a, 3);
    EXPECT_EQ(ciclista.getEstadoFisico().esfuerzoObjetivo, CEstadoFisico::ESFUERZO_NORMAL);
}

namespace {
// A race built through the engine, before its start: riders of every role on two teams.
class RolCarreraTest : public ::testing::Test {
protected:
    void TearDown() override {
        // Frees the race, then clears the fixed seeds so later tests are not left with them.
        motor.liberar();
        CMotorIA::fijarSemillas(std::nullopt, std::nullopt);
    }
    bool iniciar(int tipoEtapa) {
        // Fixed seeds make the two-team race the same on every run.
        CMotorIA::fijarSemillas(77, 78);
        // Replaces the member's default context with one of the requested stage type; six riders
        // per team give the twelve the tests expect.
        contexto = contextoDosEquipos(6, tipoEtapa);
        escribirAjustes(carpeta, ajustesPrueba());
        return motor.iniciar(recorrido, contexto, "scripts/ia+.ini", carpeta.ruta());
    }
    CEstadoCarrera& estado() { return *motor.getEstado(); }

    CarpetaTemporal carpeta;
    // Start at 20 and finish at 380; distanciaMeta below reads that 380.
    CRecorridoPrueba recorrido{{100, 100, 100, 100}, {{SALIDA, 20}, {LLEGADA, 380}}};
    CContextoPrueba contexto = contextoDosEquipos(6);
    CMotorIA motor;
};
}  // namespace

TEST_F(RolCarreraTest, ContrarrelojFijaElEsfuerzoYSeQuedaEnVigor) {
    // Under stage type 2 rule 0 of every role holds and sets the effort.
    ASSERT_TRUE(iniciar(2));
    ASSERT_EQ(estado().numCiclistas(), 12);
    for (int n = 0; n < estado().numCiclistas(); ++n) {
        CCiclista& c = *estado().getCiclista(n);
        CRol* rol = c.cerebro.getRolObjeto();
        ASSERT_NE(rol, nullptr);
        ASSERT_NE(rol->codigo, R_NULO);
        const float esperado = rol->codigo == R_LIDER ? 89.0f : 85.0f;
        CORDEN o = c.cerebro.getOrden();
        for (int i = 0; i < 12; ++i) {
            // Effort is pushed to 50 before each call, so each of the twelve evaluations must set
            // it again while rule 0 stays in force at 99.
            c.getEstadoFisico().setEsfuerzoObjetivo(50.0f);
            rol->evaluar(o, 2);
            EXPECT_EQ(c.getEstadoFisico().esfuerzoObjetivo, esperado) << nombreRol(rol->codigo) << " " << i;
            EXPECT_EQ(rol->getVigente(), 0);
            EXPECT_EQ(rol->getPrioridadVigente(), 99);
        }
        EXPECT_EQ(o.tipo, NINGUNA);
    }
}

TEST_F(RolCarreraTest, PreguntasSobreLaEtapa) {
    ASSERT_TRUE(iniciar(0));
    motor.comenzarCarrera();
    CEstadoCarrera& e = estado();
    EXPECT_TRUE(reglas_rol::etapaLlana(&e));
    EXPECT_FALSE(reglas_rol::etapaMontania(&e));
    EXPECT_FALSE(reglas_rol::etapaContrarreloj(&e));
    EXPECT_EQ(reglas_rol::distanciaMeta(&e), 380);
    CCiclista& c = *e.getCiclista(0);
    ASSERT_NE(c.grupo, nullptr);
    EXPECT_EQ(reglas_rol::parteDeEtapa(&e, *c.grupo), 0);
    EXPECT_TRUE(reglas_rol::aMenosDe(&e, *c.grupo, reglas_rol::DISTANCIA_20KM));
    EXPECT_TRUE(reglas_rol::grupoDeCabeza(&e, *c.grupo));
    EXPECT_FALSE(reglas_rol::puertoCerca(&e, *c.grupo));
    // Only the next checkpoint counts: the start line hides the finish 180 m further on.
    EXPECT_FALSE(reglas_rol::objetivoCerca(&e, *c.grupo));
    // The distance left, 380 minus the group's position, scaled by 0.0005.
    EXPECT_NEAR(reglas_rol::kmAMeta(&e, *c.grupo), (380 - reglas_rol::distanciaGrupo(&e, *c.grupo)) * 0.0005f,
                1e-6f);
    EXPECT_EQ(reglas_rol::companerosEnGrupo(c), 6);
    // Roles of team Azul, in order: leader, domestique, free, sprinter, climber, intermediate sprints.
    EXPECT_EQ(reglas_rol::liderDelEquipo(c), e.getCiclista(0));
    EXPECT_EQ(reglas_rol::liderDelEquipo(*e.getCiclista(3)), e.getCiclista(0));
    EXPECT_EQ(reglas_rol::sprinterDelEquipo(c), e.getCiclista(3));
    // The team has one rider per role, so the leader's group holds one domestique.
    EXPECT_EQ(reglas_rol::gregariosEnGrupo(c, *c.grupo), 1);
    // A leader out of the race is passed over for one still racing; without one, the team's first rider.
    CGrupo* g = c.grupo;
    // A null group puts the leader out of the race for liderDelEquipo; it is restored before
    // TearDown frees the race.
    c.grupo = nullptr;
    EXPECT_EQ(reglas_rol::liderDelEquipo(*e.getCiclista(1)), e.getCiclista(0));
    // Rider 1 becomes a leader still racing, so rider 2's leader is now rider 1.
    e.getCiclista(1)->setRol(R_LIDER);
    EXPECT_EQ(reglas_rol::liderDelEquipo(*e.getCiclista(2)), e.getCiclista(1));
    c.grupo = g;
}

namespace {
// The rule of that description in the rider's table.
const TReglaRol* regla(const CCiclista& c, const char* descripcion) {
    // Null when the rider has no role object or no rule of that description.
    const CRol* rol = c.cerebro.getRolObjeto();
    for (int i = 0; rol && i < rol->numReglas(); ++i)
        if (std::strcmp(rol->regla(i).descripcion, descripcion) == 0) return &rol->regla(i);
    return nullptr;
}
}  // namespace

TEST_F(RolCarreraTest, EsfuerzoPorPapelYCansancio) {
    ASSERT_TRUE(iniciar(0));
    motor.comenzarCarrera();
    CEstadoCarrera& e = estado();
    // The leader's flat-stage effort is read from the tuning, not fixed in the test.
    const float p1 = e.getCiclista(0)->getEstadoFisico().ajustes().pEsfuerzo[0];
    // First third of a flat stage, in the bunch: each role's own effort (the leader's from the tuning).
    const struct {
        RolCiclista rol;
        float esfuerzo;
    } casos[] = {{R_LIDER, p1},         {R_GREGARIO, 73}, {R_LIBRE, 75},
                 {R_SPRINTER, 70},      {R_MONTANIA, 74}, {R_METAVOLANTE, 74}};
    for (const auto& caso : casos) {
        CCiclista* c = nullptr;
        // Riders 0 to 5 are team Azul, one per role.
        for (int n = 0; n < 6; ++n)
            if (e.getCiclista(n)->cerebro.getRol() == caso.rol) c = e.getCiclista(n);
        ASSERT_NE(c, nullptr) << nombreRol(caso.rol);
        const TReglaRol* r = regla(*c, "Esfuerzo");
        ASSERT_NE(r, nullptr);
        CORDEN o;
        // Esfuerzo only sets the target effort and reports false, so it never becomes the rule in
        // force.
        EXPECT_FALSE(r->predicado(&e, *c, o));  // never holds
        EXPECT_EQ(c->getEstadoFisico().esfuerzoObjetivo, caso.esfuerzo) << nombreRol(caso.rol);
        // Dropping back: 60.
        o.tipo = RETROCEDER;
        r->predicado(&e, *c, o);
        EXPECT_EQ(c->getEstadoFisico().esfuerzoObjetivo, 60.0f);
    }

    // The sprinter tires above 50 % and drops back; once dropping back it keeps to it down to 30 %.
    CCiclista& s = *e.getCiclista(3);
    ASSERT_EQ(s.cerebro.getRol(), R_SPRINTER);
    const TReglaRol* cansado = regla(s, "Cansado");
    ASSERT_NE(cansado, nullptr);
    CEstadoFisico& f = s.getEstadoFisico();
    const struct {
        float porcentaje;
        int ordenAntes;
        bool cumple;
    } pasos[] = {{45, NINGUNA, false}, {55, NINGUNA, true}, {35, RETROCEDER, true}, {25, RETROCEDER, false}};
    for (const auto& p : pasos) {
        // Fatigue as a share of energy: with energy 200, 55 % is 110. 45 stays under the 50 %
        // threshold, 35 holds only because the order is already RETROCEDER, and 25 is under 30 %
        // and ends it.
        f.cansancio = f.energia * p.porcentaje / 100.0f;
        CORDEN o;
        o.tipo = p.ordenAntes;
        EXPECT_EQ(cansado->predicado(&e, s, o), p.cumple) << p.porcentaje;
        if (p.cumple) {
            EXPECT_EQ(o.tipo, RETROCEDER);
        }
    }
}
