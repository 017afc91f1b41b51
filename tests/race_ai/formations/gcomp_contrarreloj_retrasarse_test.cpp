// The time-trial behaviour's members leaving, its regrouping and its pace; a drop-back split the group manager
// refuses.
#include "carrera_tacticas.h"
#include "race_ai/formations/gcomp_contrarreloj.h"
#include "race_ai/formations/gcomp_retrasarse.h"
#include "race_ai/formations/tacticas.h"

using TacticasTest = CarreraTacticasTest;

namespace {
// Takes the member out of its behaviour the way the competition manager does: the rider first lets go of it.
template <class T>
void quitar(GComp& g, T* m)
{
    m->ciclista->cerebro.setComportamiento(nullptr);
    ASSERT_TRUE(g.eliminarMiembro(m));
}
} // namespace

TEST_F(TacticasTest, ContrarrelojQuitarActualizarYRitmoMedio)
{
    CGrupo* g = grupo();
    poner(g, 0, 6, 2);
    poner(g, 1, 6, 20);
    poner(g, 2, 6, 40);
    GCompContrareloj cc(1, g);
    EXPECT_FLOAT_EQ(cc.getFactorRitmo(), -1.0f); // nobody yet
    auto* m0 = unir<ICompContrareloj>(cc, 0);
    auto* m1 = unir<ICompContrareloj>(cc, 1);
    auto* m2 = unir<ICompContrareloj>(cc, 2);
    // Riders with no behaviour before this one join at pace 1.0.
    EXPECT_FLOAT_EQ(cc.getFactorRitmo(), 1.0f);
    cc.ritmos = {{1.2f, m0}, {1.1f, m1}, {0.9f, m2}};
    cc.ordenar();
    EXPECT_NEAR(cc.getFactorRitmo(), (1.2f + 1.1f + 0.9f) / 3, 1e-6f);

    // The middle member leaves: places renumbered, the others keep riding.
    quitar(cc, m1);
    ASSERT_EQ(cc.ritmos.size(), 2u);
    EXPECT_EQ(m0->puesto, 0);
    EXPECT_EQ(m2->puesto, 1);
    EXPECT_EQ(m0->estado, ICompContrareloj::ACTIVO);
    EXPECT_EQ(m2->estado, ICompContrareloj::ACTIVO);
    EXPECT_NEAR(cc.getFactorRitmo(), (1.2f + 0.9f) / 2, 1e-6f);

    // Regrouping: everyone at rest in his place, every pace back to 1.0.
    cc.actualizar();
    for (ICompContrareloj* m : {m0, m2})
        EXPECT_EQ(m->estado, ICompContrareloj::QUIETO);
    EXPECT_EQ(m0->puesto, 0);
    EXPECT_EQ(m2->puesto, 1);
    EXPECT_FLOAT_EQ(cc.getFactorRitmo(), 1.0f);

    // The last but one leaves: the one left rides alone, at rest, first, and keeps his pace; so does regrouping.
    m2->estado = ICompContrareloj::ACTIVO;
    cc.ritmos = {{1.3f, m0}, {0.8f, m2}};
    quitar(cc, m0);
    ASSERT_EQ(cc.ritmos.size(), 1u);
    EXPECT_EQ(m2->puesto, 0);
    EXPECT_EQ(m2->estado, ICompContrareloj::QUIETO);
    EXPECT_FLOAT_EQ(cc.getFactorRitmo(), 0.8f);
    m2->estado = ICompContrareloj::ACTIVO;
    m2->puesto = 3;
    cc.actualizar();
    EXPECT_EQ(m2->estado, ICompContrareloj::QUIETO);
    EXPECT_EQ(m2->puesto, 0);
    EXPECT_FLOAT_EQ(cc.getFactorRitmo(), 0.8f);
    std::string t;
    cc.volcar(t);
    EXPECT_EQ(t, "GCOMPTIMETRIAL: MEMBERS 1 RHYTHM 0.800000 OF " + std::to_string(ciclista(2)->id));

    // A rider already riding in a behaviour brings his own pace.
    quitar(cc, m2);
    EXPECT_FLOAT_EQ(cc.getFactorRitmo(), -1.0f);
    GCompContrareloj otro(2, g);
    unir<ICompContrareloj>(otro, 1);
    unir<ICompContrareloj>(cc, 1);
    EXPECT_FLOAT_EQ(cc.ritmos.front().first, ritmoDe(*ciclista(1)));
}

// The group manager refuses the drop-back split while the group is busy (here: merging): the riders placed behind
// keep their places and the next placement tries again.
TEST_F(TacticasTest, RetrasarseRechazadoMantieneLosColocadosYReintenta)
{
    CGrupo* g = grupo();
    poner(g, 5, 1, 0); // the group that stays ends at row 14
    poner(g, 6, 3, 4);
    poner(g, 7, 9, 8);
    poner(g, 0, 6, 30); // both already well behind it
    poner(g, 1, 8, 34);
    GCompRetrasarse re(1, g);
    auto* m0 = unir<ICompRetrasarse>(re, 0);
    auto* m1 = unir<ICompRetrasarse>(re, 1);
    EXPECT_FALSE(re.colocar()); // nobody placed yet
    m0->actualizar();
    m1->actualizar();
    ASSERT_EQ(m0->estado, ICompRetrasarse::ATRAS_GRUPO);
    ASSERT_EQ(m1->estado, ICompRetrasarse::ATRAS_GRUPO);
    ASSERT_EQ(re.sinColocar, 0);

    gm().getDescriptor(g)->estado = EstadoDescriptor::FUSI;
    EXPECT_FALSE(re.colocar());
    EXPECT_TRUE(separaciones.tipos.empty());
    for (const ICompRetrasarse* m : {m0, m1})
        EXPECT_EQ(m->estado, ICompRetrasarse::ATRAS_GRUPO);
    EXPECT_EQ(ciclista(0)->grupo, g);
    EXPECT_EQ(ciclista(5)->grupo, g);
    EXPECT_EQ(re.ultimoCalculo, estado().getTick());

    gm().getDescriptor(g)->estado = EstadoDescriptor::NORM;
    ASSERT_TRUE(re.colocar());
    EXPECT_EQ(separaciones.tipos, std::vector<int>{SEP_DESCOLGARSE});
    EXPECT_EQ(ciclista(5)->grupo, separaciones.nuevo);
    EXPECT_EQ(ciclista(0)->grupo, g);
}

// Alone against the clock, closing on a rider who rides in a group of his own: he moves to the nearest lane at
// least two from that rider's, holds his line meanwhile, and eases off while still on the wheel.
TEST_F(TacticasTest, ContrarrelojSolitarioSeApartaDelQueAlcanza)
{
    CGrupo* detras = grupo(20, 1000);
    CGrupo* delante = grupo(20, 1020);
    poner(detras, 0, 6, 2);
    poner(delante, 1, 6, 2);
    auto cc = std::make_unique<GCompContrareloj>(1, detras);
    auto* m = unir<ICompContrareloj>(*cc, 0);
    ASSERT_EQ(m->estado, ICompContrareloj::QUIETO);
    // Slowing down calmly, the wait of eight speed rows still ahead of him.
    detras->nav.objetivo = fila(detras->nav.actual.indice - 3);
    detras->nav.espera = 8 * detras->nav.actual->esperaFrenar;
    // Twenty points behind, in his lane: lanes 5 to 7 are that rider's.
    EXPECT_EQ(orden(m->actualizar()), TPropuesta(TipoMovimiento::MOVER, ICompContrareloj::ajustes.prioridadBase,
                                          DERECHA, 0, 0));
    EXPECT_TRUE(ciclista(0)->cerebro.inhibirNav);
    EXPECT_TRUE(m->enRueda);
    // He sits up below the pace his group rides at and brakes at once, a speed row every other step down to
    // 0.7 of the speed of the rider ahead and no lower, his group's navigation kept from taking him back up.
    EXPECT_FLOAT_EQ(cc->getFactorRitmo(), std::min(cc->ritmos.front().first, detras->nav.RTM) * 0.8f);
    const int fila36 = buscarFila(36.0f).indice;
    EXPECT_EQ(detras->nav.actual.indice, fila36 - 1);
    EXPECT_GE(detras->nav.espera, 2);
    m->actualizar();
    EXPECT_EQ(detras->nav.actual.indice, fila36 - 1);
    for (int i = 0; i < 40; ++i)
        m->actualizar();
    EXPECT_EQ(detras->nav.actual.indice, buscarFila(36.0f * 0.7f).indice);
    EXPECT_TRUE(m->enRueda);
    // Two lanes aside he rides on at his pace, still holding his line.
    mover(0, 8, 2);
    EXPECT_EQ(m->actualizar(), nullptr);
    EXPECT_FALSE(m->enRueda);
    EXPECT_TRUE(ciclista(0)->cerebro.inhibirNav);
    EXPECT_FLOAT_EQ(cc->getFactorRitmo(), cc->ritmos.front().first);
    // At the road's edge the free lane is on the other side.
    mover(0, 12, 2);
    mover(1, 11, 2);
    EXPECT_EQ(orden(m->actualizar()), TPropuesta(TipoMovimiento::MOVER, ICompContrareloj::ajustes.prioridadBase,
                                          IZQUIERDA, 0, 0));
    // Beyond 20 m, nothing: the navigator steers again, and a behaviour that goes hands it back for good.
    mover(1, 12, 2);
    delante->POS = detras->POS;
    for (int i = 0; i < 41; ++i)
        delante->POS.desplazamiento += 1;
    EXPECT_EQ(m->actualizar(), nullptr);
    EXPECT_FALSE(ciclista(0)->cerebro.inhibirNav);
    mover(1, 6, 2);
    delante->POS.desplazamiento -= 20;
    m->actualizar();
    ASSERT_TRUE(ciclista(0)->cerebro.inhibirNav);
    ciclista(0)->cerebro.setComportamiento(nullptr);
    cc.reset();
    EXPECT_FALSE(ciclista(0)->cerebro.inhibirNav);
}

// The rider ahead, with the rider he has just passed (or who is passing him) close behind in whatever lane, holds
// his line: his racing line through a bend would take him across the road onto that rider's lane.
TEST_F(TacticasTest, ContrarrelojSolitarioMantieneSuLineaConUnoDetras)
{
    CGrupo* detras = grupo(20, 1000);
    CGrupo* delante = grupo(20, 1040);
    poner(detras, 0, 2, 2);
    poner(delante, 1, 10, 2);
    auto cc = std::make_unique<GCompContrareloj>(1, delante);
    auto* m = unir<ICompContrareloj>(*cc, 1);
    ASSERT_EQ(m->estado, ICompContrareloj::QUIETO);
    EXPECT_EQ(m->actualizar(), nullptr);
    EXPECT_FALSE(m->enRueda);
    EXPECT_TRUE(ciclista(1)->cerebro.inhibirNav); // 20 m ahead of him, eight lanes aside
    delante->POS.desplazamiento += 1;
    EXPECT_EQ(m->actualizar(), nullptr);
    EXPECT_FALSE(ciclista(1)->cerebro.inhibirNav);
}
