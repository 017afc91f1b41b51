#include "race_ai/teams/equipo.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "carpeta_temporal.h"
#include "core/informe_error.h"
#include "fixtures_ia.h"
#include "race_ai/riders/ciclista.h"
#include "race_ai/spine/estado_carrera.h"
#include "race_ai/spine/evento_ia.h"
#include "race_ai/road/grupo.h"
#include "race_ai/spine/init_file.h"
#include "race_ai/spine/motor_ia.h"
#include "race_ai/decisions/reacciones.h"
#include "race_ai/spine/tipos_carrera.h"

namespace {
// Climb, time trial, energy, C, flat, sprint, A, D, descent, form, B, -; the overall rating grows with `nivel`.
TPerfilFisico perfil(int nivel) {
    return {nivel, 50, 99, 40, nivel, 50, 40, 0, 60, 50, 30, 0};
}

// A team built by hand, outside any race (no feeding points).
class EquipoTest : public ::testing::Test {
protected:
    EquipoTest() : fichero(ajustesPorDefecto()), equipo("Azul", 10) {}
    CCiclista& nuevo(int nivel, RolCiclista rol) {
        ciclistas.push_back(std::make_unique<CCiclista>("C", static_cast<int>(ciclistas.size()), 0, perfil(nivel),
                                                        &fichero));
        CCiclista& c = *ciclistas.back();
        c.numero = static_cast<int>(ciclistas.size()) - 1;
        c.setRol(rol);
        c.grupo = &grupo;
        equipo.agregarCiclista(&c);
        return c;
    }
    int conRol(RolCiclista rol) const {
        int n = 0;
        for (const auto& c : ciclistas) n += c->cerebro.getRol() == rol;
        return n;
    }

    CInitFile fichero;
    EQUIPO equipo;
    CGrupo grupo;
    std::vector<std::unique_ptr<CCiclista>> ciclistas;
};
}  // namespace

TEST_F(EquipoTest, UnSoloLiderTrasAsegurarlo) {
    CCiclista& a = nuevo(60, R_LIDER);
    CCiclista& b = nuevo(80, R_LIDER);
    CCiclista& g = nuevo(90, R_GREGARIO);
    EXPECT_EQ(a.equipo, &equipo);
    EXPECT_GT(equipo.puntuar(R_LIDER, g), equipo.puntuar(R_LIDER, b));
    EXPECT_GT(equipo.puntuar(R_LIDER, b), equipo.puntuar(R_LIDER, a));
    equipo.asegurarLider();
    // Both leaders step down; the best by the leader's score, whatever its role, takes over.
    EXPECT_EQ(conRol(R_LIDER), 1);
    EXPECT_EQ(g.cerebro.getRol(), R_LIDER);
    EXPECT_EQ(a.cerebro.getRol(), R_METAVOLANTE);
    EXPECT_EQ(b.cerebro.getRol(), R_METAVOLANTE);

    // Exactly one: nothing changes.
    equipo.asegurarLider();
    EXPECT_EQ(g.cerebro.getRol(), R_LIDER);
    EXPECT_EQ(conRol(R_METAVOLANTE), 2);

    // None: the best becomes leader; ties keep the earlier rider.
    g.setRol(R_GREGARIO);
    a.setRol(R_LIBRE);
    b.setRol(R_LIBRE);
    CCiclista& igual = nuevo(90, R_SPRINTER);
    equipo.asegurarLider();
    EXPECT_EQ(conRol(R_LIDER), 1);
    EXPECT_EQ(g.cerebro.getRol(), R_LIDER);
    EXPECT_EQ(igual.cerebro.getRol(), R_SPRINTER);
}

TEST_F(EquipoTest, ElRolDelQueSaleYLaRotacion) {
    CCiclista& lider = nuevo(60, R_LIDER);
    CCiclista& fuera = nuevo(95, R_GREGARIO);
    CCiclista& bueno = nuevo(80, R_LIBRE);
    CCiclista& escalador = nuevo(70, R_MONTANIA);
    fuera.grupo = nullptr;  // already out of the race: not a candidate

    // Outside a race the stage index is 0: no climber is scored, the role goes to nobody.
    EXPECT_EQ(equipo.puntuar(R_MONTANIA, bueno), -1);
    EXPECT_EQ(equipo.puntuar(R_MONTANIA, bueno, true), (50 + 80) / 2);
    EXPECT_EQ(equipo.puntuar(R_MONTANIA, lider, true), -1);  // only free riders and domestiques
    EXPECT_EQ(equipo.puntuar(R_SPRINTER, bueno, true), (50 + 80) / 2);
    equipo.ELEGIRROL(&escalador);
    EXPECT_EQ(conRol(R_MONTANIA), 1);

    equipo.ELEGIRROL(&bueno);  // a free rider's role is not passed on
    EXPECT_EQ(conRol(R_LIBRE), 1);

    equipo.ELEGIRROL(&lider);
    EXPECT_EQ(bueno.cerebro.getRol(), R_LIDER);
    EXPECT_EQ(fuera.cerebro.getRol(), R_GREGARIO);

    CRegistroErrores registro;
    bueno.setRol(R_NULO);
    equipo.ELEGIRROL(&bueno);
    EXPECT_TRUE(registro.contiene("TRATANDO DE ELEGIR UN ROL ABSURDO EQUIPO::ELEGIRROL"));

    // The player's role button.
    const RolCiclista ciclo[] = {R_LIDER, R_MONTANIA, R_METAVOLANTE, R_SPRINTER, R_LIBRE, R_GREGARIO, R_LIDER};
    lider.setRol(R_LIDER);
    for (int i = 1; i < 7; ++i) {
        equipo.rotarRol(&lider);
        EXPECT_EQ(lider.cerebro.getRol(), ciclo[i]);
    }
    registro.vaciar();
    equipo.rotarRol(&bueno);
    EXPECT_EQ(bueno.cerebro.getRol(), R_NULO);
    EXPECT_EQ(registro.textos().size(), 1u);
}

TEST_F(EquipoTest, SoloAtiendeAlEventoDeSprint) {
    CRegistroErrores registro;
    equipo.procesarEvento(std::make_shared<CEventoGrupo>(CREACION_GRUPOS, &grupo));
    EXPECT_TRUE(registro.contiene("EVENTO ABSURDO EN EQUIPO"));
}

namespace {
// Races built through the engine: two teams of six (Azul, the player's, and Rojo), one role of each kind per
// team. Start at 20, an intermediate sprint at 150, a feed zone at 200, the finish at 380.
class EquipoCarreraTest : public ::testing::Test {
protected:
    void TearDown() override {
        motor.liberar();
        CMotorIA::fijarSemillas(std::nullopt, std::nullopt);
    }
    bool arrancar(int tipoEtapa) {
        CMotorIA::fijarSemillas(31, 32);
        contexto = contextoDosEquipos(6, tipoEtapa);
        escribirAjustes(carpeta, ajustesPrueba());
        if (!motor.iniciar(recorrido, contexto, "scripts/ia+.ini", carpeta.ruta())) return false;
        motor.comenzarCarrera();
        return true;
    }
    CEstadoCarrera& estado() { return *motor.getEstado(); }
    EQUIPO& equipo(int i) { return *estado().getEquipo(i); }
    std::vector<int> raciones(int i) {
        std::vector<int> r;
        for (CCiclista* c : equipo(i).ciclistas) r.push_back(c->raciones);
        return r;
    }
    // The sprint event of the checkpoint of that kind for the group.
    void sprint(CGrupo* g, int tipoMeta) {
        CMarcoSprint m;
        m.grupo = g;
        for (int i = 0; i < static_cast<int>(recorrido.metas.size()); ++i)
            if (recorrido.metas[static_cast<size_t>(i)].tipo == tipoMeta) m.indice = i;
        busEventosIA().publicar(std::make_shared<CEventoSprint>(g, m));
    }
    static bool esprinta(const CCiclista* c) {
        return c->cerebro.getReacciones().activa && c->cerebro.getReacciones().tipo == REACCION_SPRINT;
    }

    CarpetaTemporal carpeta;
    CRecorridoPrueba recorrido{{100, 100, 100, 100},
                               {{SALIDA, 20}, {SPRINT_ESPECIAL, 150}, {AVITUALLAMIENTO, 200}, {LLEGADA, 380}}};
    CContextoPrueba contexto = contextoDosEquipos(6);
    CMotorIA motor;
};
}  // namespace

TEST_F(EquipoCarreraTest, ElEquipoDelJugadorNoComeSolo) {
    ASSERT_TRUE(arrancar(0));
    ASSERT_TRUE(equipo(0).esJugador);
    ASSERT_FALSE(equipo(1).esJugador);
    EXPECT_TRUE(equipo(1).alimentar);
    const int n = estado().getFichero()->getInt("fc_n_raciones_inicial");
    ASSERT_GT(n, 1);
    const std::vector<int> llenos(6, n);
    ASSERT_EQ(raciones(0), llenos);
    ASSERT_EQ(raciones(1), llenos);
    // A stage this short has no room for an interval: every rider past the first point eats once.
    EXPECT_EQ(equipo(1).primeraComida, 0);
    EXPECT_EQ(equipo(1).intervaloComida, 0);
    for (int i = 0; i < 20; ++i) estado().update();
    EXPECT_EQ(raciones(0), llenos);
    EXPECT_EQ(raciones(1), std::vector<int>(6, n - 1));
    EXPECT_EQ(equipo(1).siguienteComida, EQUIPO::PERIODO_COMIDA);

    // The player's riders take orders from the player alone: their rules stay held, also after a role change.
    for (int e = 0; e < 2; ++e)
        for (CCiclista* c : equipo(e).ciclistas) EXPECT_EQ(c->cerebro.getRolObjeto()->retenido, e == 0);
    CCiclista* c = equipo(0).ciclistas[1];
    equipo(0).rotarRol(c);
    EXPECT_TRUE(c->cerebro.getRolObjeto()->retenido);
}

TEST_F(EquipoCarreraTest, EnContrarrelojNadieCome) {
    ASSERT_TRUE(arrancar(2));
    for (int e = 0; e < 2; ++e) {
        EXPECT_FALSE(equipo(e).alimentar);
        for (CCiclista* c : equipo(e).ciclistas) c->recogerRacion();
    }
    for (int i = 0; i < 50; ++i) estado().update();
    EXPECT_EQ(raciones(1), std::vector<int>(6, 1));
    EXPECT_EQ(equipo(1).siguienteComida, 0);
}

TEST_F(EquipoCarreraTest, SprintDeLlegadaConLanzadores) {
    ASSERT_TRUE(arrancar(0));
    CCiclista* sprinter = equipo(1).ciclistas[0];  // Rojo: sprinter, climber, intermediate, leader, domestique, free
    ASSERT_EQ(sprinter->cerebro.getRol(), R_SPRINTER);
    CGrupo* g = sprinter->grupo;
    ASSERT_NE(g, nullptr);
    sprint(g, LLEGADA);
    EXPECT_TRUE(esprinta(sprinter));
    // Flat stage, small group, several candidates left: the intermediate sprinter and the domestique lead out.
    const bool lanzan[6] = {true, false, true, false, true, false};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(esprinta(equipo(1).ciclistas[static_cast<size_t>(i)]), lanzan[i]) << i;
}

TEST_F(EquipoCarreraTest, NadieMasAllaDeLaFila50) {
    ASSERT_TRUE(arrancar(0));
    CCiclista* sprinter = equipo(1).ciclistas[0];
    CGrupo* g = sprinter->grupo;
    sprinter->fila = EQUIPO::FILA_MAXIMA_SPRINT;
    sprint(g, LLEGADA);
    EXPECT_FALSE(esprinta(sprinter));
    // The leader (small group) takes the finish instead.
    EXPECT_TRUE(esprinta(equipo(1).ciclistas[3]));

    // An intermediate sprint: the intermediate sprinter; a tired one is passed over too.
    for (int e = 0; e < 2; ++e)
        for (CCiclista* c : equipo(e).ciclistas) c->cerebro.getReacciones().reiniciar();
    CCiclista* volante = equipo(0).ciclistas[5];
    ASSERT_EQ(volante->cerebro.getRol(), R_METAVOLANTE);
    volante->cansancio = volante->energia * 0.95f;
    sprint(g, SPRINT_ESPECIAL);
    EXPECT_FALSE(esprinta(volante));
    EXPECT_TRUE(esprinta(equipo(0).ciclistas[0]));  // Azul's leader
}

// A sprinter whose exhaustion has not yet sent him back still contests a small group's finish (his fatigue is below
// the candidates' ceiling); an exhaustion already sending him back, or another checkpoint, keeps the rule.
TEST_F(EquipoCarreraTest, UnSprinterCansadoDisputaLaLlegadaDeUnGrupoPequeno) {
    struct TCaso {
        const char* nombre;
        int tipoMeta;
        size_t elegido; // Rojo: sprinter, climber, intermediate, leader, domestique, free
        bool iniciada;
        bool esprinta;
    } casos[] = {
        {"finish", LLEGADA, 0, false, true},
        {"finish, sent back already", LLEGADA, 0, true, false},
        {"intermediate sprint", SPRINT_ESPECIAL, 2, false, false},
    };
    ASSERT_TRUE(arrancar(0));
    for (const TCaso& k : casos) {
        for (int e = 0; e < 2; ++e)
            for (CCiclista* c : equipo(e).ciclistas) c->cerebro.getReacciones().reiniciar();
        CCiclista* c = equipo(1).ciclistas[k.elegido];
        CReacciones& r = c->cerebro.getReacciones();
        r.activa = true;
        r.tipo = REACCION_EXTENUACION;
        r.iniciada = k.iniciada;
        c->cansancio = c->energia * 0.6f;
        sprint(c->grupo, k.tipoMeta);
        EXPECT_EQ(esprinta(c), k.esprinta) << k.nombre;
        r.iniciada = false;
    }
}
