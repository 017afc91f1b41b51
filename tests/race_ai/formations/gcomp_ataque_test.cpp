#include "race_ai/formations/gcomp_ataque.h"

#include "carrera_tacticas.h"
#include "race_ai/formations/icomp_ataque.h"

using AtaqueTest = CarreraTacticasTest;

TEST_F(AtaqueTest, ElMasAdelantadoLideraYLosDemasConectan) {
    CGrupo* g = grupo();
    poner(g, 0, 6, 10);
    poner(g, 1, 6, 20);
    poner(g, 2, 3, 5);
    GCompAtacar at(1, g);
    auto* a0 = unir<ICompAtaque>(at, 0);
    EXPECT_EQ(at.lider, a0);
    EXPECT_EQ(a0->estado, ICompAtaque::LIDER);
    EXPECT_TRUE(ciclista(0)->cerebro.inhibirNav);
    auto* a1 = unir<ICompAtaque>(at, 1);  // behind the leader: connects
    EXPECT_EQ(a1->estado, ICompAtaque::CONECTANDO);
    auto* a2 = unir<ICompAtaque>(at, 2);  // ahead of the leader: takes the lead, the old leader connects
    EXPECT_EQ(at.lider, a2);
    EXPECT_EQ(at.conectando, (VectorIA<ICompAtaque*>{a1, a0}));
    EXPECT_EQ(a0->estado, ICompAtaque::CONECTANDO);
    std::string t;
    at.volcar(t);
    EXPECT_EQ(t, "LEADER 102 ROW 5 GROUP 0 BRIDGING 2\n");

    // Rider 0 is not yet near the leader (three columns away): it rides to the leader's wheel.
    EXPECT_EQ(orden(a0->actualizar()), propuesta(TipoMovimiento::SEGUIR_A, 4, 3, 9, 1));
    // Two columns away and five rows: it joins the leader's group and takes its wheel.
    mover(0, 5, 10);
    EXPECT_EQ(orden(a0->actualizar()), propuesta(TipoMovimiento::SEGUIR_A, 4, 3, 9, 1));
    EXPECT_EQ(a0->estado, ICompAtaque::GRUPO);
    EXPECT_EQ(a0->seguido, a2);
    EXPECT_EQ(at.grupoAtaque, VectorIA<ICompAtaque*>{a0});
    t.clear();
    a0->volcar(t);
    EXPECT_EQ(t, "STATE GROUP ROW 10 FOLLOWING 2\n");

    // The leader leaves: the last of the attackers' group leads.
    at.eliminarMiembro(a2);
    ciclista(2)->cerebro.setComportamiento(nullptr);
    EXPECT_FALSE(ciclista(2)->cerebro.inhibirNav);
    EXPECT_EQ(at.lider, a0);
    EXPECT_EQ(a0->estado, ICompAtaque::LIDER);
    EXPECT_TRUE(at.grupoAtaque.empty());
}

TEST_F(AtaqueTest, ElLiderEnCabezaEmpujaYCuentaSusAvances) {
    CGrupo* g = grupo();
    poner(g, 0, 6, 0);
    poner(g, 1, 6, 30);
    GCompAtacar at(1, g);
    auto* a0 = unir<ICompAtaque>(at, 0);
    unir<ICompAtaque>(at, 1);
    const TAjustesAtaque& aj = ICompAtaque::ajustes();
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(orden(a0->actualizar()),
                  propuesta(TipoMovimiento::ADELANTAR, aj.prioridadBase));
        EXPECT_EQ(at.avances, i);
    }
    // Once it has moved, it proposes with the top priority and rides harder.
    mover(0, 6, 1);
    EXPECT_EQ(orden(a0->actualizar()),
              propuesta(TipoMovimiento::AVANZAR, aj.prioridadMaxima));
    EXPECT_FLOAT_EQ(a0->getEsfuerzo(false), aj.esfuerzoNormal);
    a0->actualizar();
    EXPECT_FLOAT_EQ(a0->getEsfuerzo(false), 1.0f);
}

TEST_F(AtaqueTest, SoloSeLanzaConTodosUnidosYNadieMasPorDelante) {
    CGrupo* g = grupo();
    poner(g, 2, 3, 5);    // leader
    poner(g, 0, 5, 10);   // close to it
    poner(g, 1, 6, 40);   // far behind
    poner(g, 3, 10, 30);  // not attacking, behind the attackers
    GCompAtacar at(1, g);
    unir<ICompAtaque>(at, 2);
    auto* a0 = unir<ICompAtaque>(at, 0);
    auto* a1 = unir<ICompAtaque>(at, 1);
    a0->actualizar();
    ASSERT_EQ(a0->estado, ICompAtaque::GRUPO);
    EXPECT_EQ(at.filaLanzamiento(), 14);  // the row behind rider 0's four rows
    EXPECT_FALSE(at.lanzar());            // rider 1 is still connecting
    EXPECT_TRUE(separaciones.tipos.empty());
    at.eliminarMiembro(a1);
    ciclista(1)->cerebro.setComportamiento(nullptr);

    // A rider who is not attacking stands ahead of the split row: no launch.
    mover(3, 10, 12);
    EXPECT_FALSE(at.lanzar());
    mover(3, 10, 30);

    // The group manager refuses (the group is already splitting): the attack regroups behind its front rider.
    gm().getDescriptor(g)->estado = EstadoDescriptor::SEPA;
    EXPECT_FALSE(at.lanzar());
    EXPECT_EQ(at.lider->ciclista, ciclista(2));
    EXPECT_EQ(at.conectando, VectorIA<ICompAtaque*>{a0});
    EXPECT_EQ(a0->estado, ICompAtaque::CONECTANDO);
    gm().getDescriptor(g)->estado = EstadoDescriptor::NORM;

    a0->actualizar();  // joins again
    ASSERT_TRUE(at.lanzar());
    EXPECT_EQ(separaciones.tipos, std::vector<int>{SEP_ATAQUE});
    EXPECT_EQ(ciclista(0)->grupo, separaciones.nuevo);
    EXPECT_EQ(ciclista(2)->grupo, separaciones.nuevo);
    EXPECT_EQ(ciclista(1)->grupo, g);
    EXPECT_EQ(ciclista(3)->grupo, g);
}
