// The cut, time-trial, drop-back, abandon and follow behaviours.
#include <cmath>

#include "carrera_prueba.h"
#include "carrera_tacticas.h"
#include "core/informe_error.h"
#include "race_ai/formations/gcomp_ataque.h"
#include "race_ai/formations/gcomp_contrarreloj.h"
#include "race_ai/formations/gcomp_corte.h"
#include "race_ai/formations/gcomp_peloton.h"
#include "race_ai/formations/gcomp_retirarse.h"
#include "race_ai/formations/gcomp_retrasarse.h"
#include "race_ai/formations/gcomp_seguir.h"
#include "race_ai/formations/gcomp_sprint.h"
#include "race_ai/formations/icomp_ataque.h"
#include "race_ai/formations/icomp_peloton.h"
#include "race_ai/decisions/maniobras.h"
#include "race_ai/decisions/reacciones.h"
#include "race_ai/teams/roles.h"
#include "race_ai/formations/tacticas.h"

using TacticasTest = CarreraTacticasTest;

TEST_F(TacticasTest, CorteCadaLadoHaciaSuParteYElMarcadoPasaAlSiguiente) {
    CGrupo* g = grupo();
    poner(g, 0, 6, 5);
    poner(g, 1, 6, 30);
    poner(g, 2, 3, 20);  // on the cut row: goes forward
    GCompCorte corte(1, g, 20);
    auto* m0 = unir<ICompCorte>(corte, 0);
    auto* m1 = unir<ICompCorte>(corte, 1);
    auto* m2 = unir<ICompCorte>(corte, 2);
    EXPECT_EQ(corte.marcado, m0);
    EXPECT_EQ(m0->estado, ICompCorte::MARCADO);
    EXPECT_EQ(m1->estado, ICompCorte::MOVIENDO);
    EXPECT_EQ(orden(m1->actualizar()), propuesta(TipoMovimiento::MOVER_HACIA, ICompCorte::prioridadBase, ATRAS));
    EXPECT_EQ(orden(m2->actualizar()), propuesta(TipoMovimiento::MOVER_HACIA, ICompCorte::prioridadBase, ADELANTE));
    std::string t;
    m1->volcar(t);
    EXPECT_EQ(t, "ICOMPSPLIT: DIRECTION BACK");
    corte.eliminarMiembro(m0);
    ciclista(0)->cerebro.setComportamiento(nullptr);
    EXPECT_EQ(corte.marcado, m1);
    EXPECT_EQ(m1->estado, ICompCorte::MARCADO);
}

TEST_F(TacticasTest, CorteSoloConLasFilasLibresAlrededor) {
    CGrupo* g = grupo();
    poner(g, 0, 6, 5);
    poner(g, 1, 6, 30);
    poner(g, 3, 8, 18);  // not cutting; stands on rows 18..21
    GCompCorte corte(1, g, 20);
    auto* m0 = unir<ICompCorte>(corte, 0);
    auto* m1 = unir<ICompCorte>(corte, 1);
    ASSERT_EQ(GCompCorte::anchoBusqueda, 2);  // rows 19, 20 and 21 must be free
    for (int fila : {18, 17, 16}) {
        mover(3, 8, fila);
        EXPECT_EQ(orden(m0->actualizar()), propuesta(TipoMovimiento::MOVER_HACIA, ICompCorte::prioridadBase, ADELANTE))
            << fila;
        EXPECT_EQ(m0->estado, ICompCorte::MARCADO);
    }
    mover(3, 8, 15);
    // The group manager refuses: the others move on again, the marked one keeps asking (were it moving too,
    // nobody would ever ask again and the group would stay cut-bound to the finish).
    gm().getDescriptor(g)->estado = EstadoDescriptor::SEPA;
    EXPECT_FALSE(corte.cortar());
    EXPECT_EQ(m0->estado, ICompCorte::MARCADO);
    EXPECT_EQ(m1->estado, ICompCorte::MOVIENDO);
    gm().getDescriptor(g)->estado = EstadoDescriptor::NORM;
    EXPECT_TRUE(separaciones.tipos.empty());
    EXPECT_EQ(m0->actualizar(), nullptr);  // its next step asks again, and the split is made
    EXPECT_EQ(separaciones.tipos, std::vector<int>{SEP_CORTE});
    EXPECT_EQ(ciclista(0)->grupo, separaciones.nuevo);
    EXPECT_EQ(ciclista(3)->grupo, separaciones.nuevo);
    EXPECT_EQ(ciclista(1)->grupo, g);
}

// A bunch of twenty on a long flat road, the bunch's own cuts held off.
class CorteEnCarreraTest : public CarreraPruebaTest {
protected:
    CorteEnCarreraTest()
        : CarreraPruebaTest(CRecorridoPrueba(std::vector<int>(20, 1000), {{SALIDA, 20}, {LLEGADA, 19900}})) {}
};

TEST_F(CorteEnCarreraTest, UnCorteQueNoSeAbreSeAnulaASuTiempo) {
    constexpr int kLimite = 300;
    // No 199 free rows around the cut: it never opens.
    arrancarCarrera(10, {{"ct_tiempo_maximo", std::to_string(kLimite)}, {"ct_ancho_busqueda", "100"},
                         {"pl_tiempo_corte", "1000000"}});
    ASSERT_FALSE(HasFatalFailure());
    CGrupo* g = estado().getCiclista(0)->grupo;
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(g->numMiembros(), 20);
    int primera = g->miembros.front()->fila, ultima = primera;
    for (CCiclista* c : g->miembros) {
        c->setRol(R_NULO);
        primera = std::min(primera, c->fila);
        ultima = std::max(ultima, c->fila);
    }
    ASSERT_GT(ultima, primera);
    for (CCiclista* c : g->miembros) c->cerebro.getReacciones().unirseACorte((primera + ultima) / 2);
    const int inicio = estado().getTick();
    auto enCorte = [&] {
        int n = 0;
        for (const CCiclista* c : g->miembros)
            n += tipoComportamiento(c) == CP_CORTE && c->cerebro.getReacciones().tipo == REACCION_CORTE;
        return n;
    };
    while (estado().getTick() < inicio + kLimite - 2) motor.update(CMotorIA::MS_PASO);
    ASSERT_EQ(estado().getTick() >= inicio + kLimite, false);
    EXPECT_EQ(enCorte(), 20) << "the cut has not had its time yet";
    // The marked rider calls it off at its next decision (a rider decides when it is not busy moving).
    while (estado().getTick() < inicio + kLimite + 100) motor.update(CMotorIA::MS_PASO);
    ASSERT_EQ(estado().getCiclista(0)->grupo, g);
    ASSERT_EQ(g->numMiembros(), 20) << "no split was made";
    EXPECT_EQ(comportamientoDeGrupo(g, CP_CORTE), nullptr);
    for (const CCiclista* c : g->miembros) {
        EXPECT_EQ(tipoComportamiento(c), CP_PELOTON) << c->numero;
        EXPECT_FALSE(c->cerebro.getReacciones().activa) << c->numero;
    }
}

TEST_F(TacticasTest, ContrarrelojSeparaSoloConRitmosDispersosYHuecoSuficiente) {
    CGrupo* g = grupo();
    poner(g, 0, 6, 2);
    poner(g, 1, 6, 30);
    GCompContrareloj cc(1, g);
    auto* m0 = unir<ICompContrareloj>(cc, 0);
    EXPECT_EQ(m0->estado, ICompContrareloj::QUIETO);
    EXPECT_EQ(m0->puesto, 0);
    auto* m1 = unir<ICompContrareloj>(cc, 1);
    EXPECT_EQ(m0->estado, ICompContrareloj::ACTIVO);
    EXPECT_EQ(m1->estado, ICompContrareloj::ACTIVO);
    EXPECT_EQ(m1->puesto, 1);
    GCompContrareloj::ajustes.maxMiembros = 2;  // two riders may share the road while their paces are close
    struct Caso {
        float ritmo0, ritmo1;
        int fila1;
        bool separa;
    };
    const Caso casos[] = {
        {1.10f, 1.08f, 30, false},  // paces within cc_margen_ritmos
        {1.10f, 1.00f, 14, false},  // spread, but 12 rows apart: too close
        {1.00f, 1.10f, 30, false},  // the slower rider is in front: not in order
        {1.10f, 1.00f, 15, true},   // split half way, at row 8
    };
    for (const Caso& c : casos) {
        mover(1, 6, c.fila1);
        cc.ritmos = {{c.ritmo0, m0}, {c.ritmo1, m1}};
        EXPECT_EQ(cc.separar(), c.separa) << c.ritmo0 << " " << c.ritmo1 << " " << c.fila1;
    }
    EXPECT_EQ(separaciones.tipos, std::vector<int>{SEP_REBASAR});
    EXPECT_EQ(ciclista(0)->grupo, separaciones.nuevo);
    EXPECT_EQ(ciclista(1)->grupo, g);
}

TEST_F(TacticasTest, ContrarrelojGuardaSuPuestoYSeMeneaLoSorteado) {
    CGrupo* g = grupo(200);  // room for place 1 whatever the tuning's spacing
    poner(g, 0, 6, 2);
    poner(g, 1, 6, 30);
    GCompContrareloj cc(1, g);
    unir<ICompContrareloj>(cc, 0);
    auto* m1 = unir<ICompContrareloj>(cc, 1);
    TAjustesCrono& aj = ICompContrareloj::ajustes;
    const int objetivo = aj.separacion + aj.alturaBase;  // place 1
    mover(1, 6, objetivo + 10);                          // behind it
    EXPECT_EQ(orden(m1->actualizar()), propuesta(TipoMovimiento::MOVER_HACIA, aj.prioridadBase, ADELANTE));
    EXPECT_FLOAT_EQ(cc.ritmos[1].first, ritmoDe(*ciclista(1)));
    mover(1, 6, objetivo - 1);
    EXPECT_EQ(orden(m1->actualizar()), propuesta(TipoMovimiento::MOVER_HACIA, aj.prioridadBase, ATRAS));
    mover(1, 6, objetivo);
    aj.probBaseMeneo = 0.0f;  // never
    for (int i = 0; i < 20; ++i) EXPECT_EQ(orden(m1->actualizar()), NADA);
    // Always, for one step: one sideways move, then the next step ends it without a proposal.
    aj.probBaseMeneo = 1.0f;
    aj.tamanioMaxMeneo = 1;
    ciclista(1)->getEstadoFisico().fiabilidad = -1;
    const TPropuesta p = orden(m1->actualizar());
    EXPECT_EQ(std::get<0>(p), TipoMovimiento::MOVER);
    EXPECT_TRUE(std::get<2>(p) == DERECHA || std::get<2>(p) == IZQUIERDA);
    EXPECT_TRUE(m1->meneando);
    EXPECT_EQ(orden(m1->actualizar()), NADA);
    EXPECT_FALSE(m1->meneando);
}

TEST_F(TacticasTest, RetrasarseBuscaElHuecoYSeSeparaDetrasDelGrupo) {
    CGrupo* g = grupo();
    poner(g, 5, 1, 0);  // the group that stays: its last rider ends at row 11, so its end is row 14
    poner(g, 6, 3, 4);
    poner(g, 7, 9, 8);
    poner(g, 0, 6, 2);  // drops back from among them
    poner(g, 1, 6, 30); // already behind
    GCompRetrasarse re(1, g);
    auto* m0 = unir<ICompRetrasarse>(re, 0);
    auto* m1 = unir<ICompRetrasarse>(re, 1);
    EXPECT_EQ(re.sinColocar, 2);
    EXPECT_FALSE(re.colocar());
    EXPECT_EQ(re.finDeGrupo, 14);
    EXPECT_EQ(orden(m1->actualizar()), NADA);
    EXPECT_EQ(m1->estado, ICompRetrasarse::ATRAS_GRUPO);
    EXPECT_EQ(m1->desplazamiento, 2);
    EXPECT_EQ(orden(m0->actualizar()), NADA);
    EXPECT_EQ(m0->estado, ICompRetrasarse::CAYENDO);
    EXPECT_FALSE(re.colocar());  // on the flat the rider behind waits for the other

    const int p = ICompRetrasarse::ajustes.prioridadBase;
    EXPECT_EQ(orden(m0->actualizar()), propuesta(TipoMovimiento::MOVER_LISTA, p, ATRAS_DERECHA, ATRAS, DERECHA));
    poner(g, 8, 6, 6);  // blocks the way back
    EXPECT_EQ(orden(m0->actualizar()), propuesta(TipoMovimiento::ABRIR_PASO, p, ATRAS));
    poner(g, 9, 7, 2);  // and the way right
    EXPECT_EQ(orden(m0->actualizar()),
              propuesta(TipoMovimiento::MOVER_LISTA, p, IZQUIERDA, ATRAS_IZQUIERDA, ADELANTE_IZQUIERDA));

    // Behind the group: back until well behind its end, then to its own place there.
    EXPECT_EQ(orden(m1->actualizar()), propuesta(TipoMovimiento::SEGUIR_A, p, 6, 16, 1));
    mover(1, 6, 20);
    EXPECT_EQ(orden(m1->actualizar()), propuesta(TipoMovimiento::RETROCEDER, p));
    mover(1, 6, 76);  // its last row is the grid's
    EXPECT_EQ(orden(m1->actualizar()), propuesta(TipoMovimiento::RETRASAR, p));

    mover(0, 6, 40);
    EXPECT_EQ(orden(m0->actualizar()), NADA);
    EXPECT_EQ(m0->estado, ICompRetrasarse::ATRAS_GRUPO);
    EXPECT_EQ(m0->desplazamiento, 4);  // two rows behind the one placed before it
    EXPECT_EQ(re.sinColocar, 0);

    // Everyone placed, but rider 1 is not far enough behind the group's end: no split yet.
    mover(1, 6, 18);
    EXPECT_FALSE(re.colocar());
    mover(1, 6, 19);
    ASSERT_TRUE(re.colocar());
    EXPECT_EQ(separaciones.tipos, std::vector<int>{SEP_DESCOLGARSE});
    EXPECT_EQ(ciclista(5)->grupo, separaciones.nuevo);
    EXPECT_EQ(ciclista(0)->grupo, g);
    EXPECT_EQ(ciclista(1)->grupo, g);
}

// Two riders of a group drop back: rider 1 is already well behind it, rider 0 still among the others (the group that
// stays ends at row 14).
class DosRetrasandoseTest : public CarreraTacticasTest {
protected:
    void dosHaciaAtras(CGrupo* g, GCompRetrasarse& re) {
        poner(g, 5, 1, 0);
        poner(g, 6, 3, 4);
        poner(g, 7, 9, 8);
        poner(g, 0, 6, 2);
        poner(g, 1, 6, 30);
        auto* m0 = unir<ICompRetrasarse>(re, 0);
        auto* m1 = unir<ICompRetrasarse>(re, 1);
        EXPECT_FALSE(re.colocar()); // nobody placed yet
        m1->actualizar();
        m0->actualizar();
        ASSERT_EQ(m1->estado, ICompRetrasarse::ATRAS_GRUPO);
        ASSERT_EQ(m0->estado, ICompRetrasarse::CAYENDO);
    }
};

// The same course with its first section climbing.
class TacticasEnSubidaTest : public DosRetrasandoseTest {
protected:
    void SetUp() override {
        recorrido.segmentos[0].pendiente = 6.0f;
        CarreraTacticasTest::SetUp();
    }
};

// Riders keep cracking on a climb: those already behind go without waiting for those still on their way back.
TEST_F(TacticasEnSubidaTest, RetrasarseNoEsperaALosQueAunVanHaciaAtras) {
    CGrupo* g = grupo();
    GCompRetrasarse re(1, g);
    dosHaciaAtras(g, re);
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(re.colocar());
    EXPECT_EQ(separaciones.tipos, std::vector<int>{SEP_DESCOLGARSE});
    EXPECT_EQ(ciclista(1)->grupo, g);
    EXPECT_EQ(ciclista(0)->grupo, separaciones.nuevo);
    EXPECT_EQ(ciclista(5)->grupo, separaciones.nuevo);
}

// So in a climb-free road's finale where the bunch lets go whoever cannot follow it (pl_km_soltarse_final on; the
// group, 3.45 km from the line, is within a finale of 15 km and as big as rr_ciclistas_control): the rider already
// behind goes without the one still on his way back. With the key at 0, or outside the finale, he waits.
struct TFinalLlano {
    const char* clave;   // pl_km_soltarse_final
    const char* final;   // pl_km_final_rapido
    bool separa;
};

class TacticasEnFinalLlanoTest : public DosRetrasandoseTest, public testing::WithParamInterface<TFinalLlano> {
protected:
    std::map<std::string, std::string> cambios() const override {
        return {{"pl_km_soltarse_final", GetParam().clave}, {"pl_km_final_rapido", GetParam().final},
                {"rr_ciclistas_control", "5"}};
    }
};

TEST_P(TacticasEnFinalLlanoTest, RetrasarseNoEsperaALosQueAunVanHaciaAtras) {
    const GCompPeloton leerAjustes(2, nullptr); // the bunch's keys are read when a bunch is made
    CGrupo* g = grupo();
    GCompRetrasarse re(1, g);
    dosHaciaAtras(g, re);
    if (HasFatalFailure())
        return;
    EXPECT_EQ(re.colocar(), GetParam().separa);
    EXPECT_EQ(separaciones.tipos.size(), GetParam().separa ? 1u : 0u);
    EXPECT_EQ(ciclista(0)->grupo != g, GetParam().separa); // the riders ahead go on as a group of their own
}

INSTANTIATE_TEST_SUITE_P(Casos, TacticasEnFinalLlanoTest,
    testing::Values(TFinalLlano{"3", "15", true}, TFinalLlano{"0", "15", false}, TFinalLlano{"3", "0", false}));

TEST_F(TacticasTest, RetirarseVaAlBordeMasCercano) {
    struct Caso {
        int carril;
        TPropuesta esperada;
        bool colocado;
    };
    const Caso casos[] = {
        {6, propuesta(TipoMovimiento::MOVER_HACIA, 5, IZQUIERDA), false},
        {7, propuesta(TipoMovimiento::MOVER_HACIA, 5, DERECHA), false},
        {1, propuesta(TipoMovimiento::MOVER_HACIA, 5, IZQUIERDA), false},
        {0, NADA, true},
        {12, NADA, true},
    };
    CGrupo* g = grupo();
    poner(g, 0, 6, 0);
    GCompRetirarse re(1, g);
    auto* m = unir<ICompRetirarse>(re, 0);
    EXPECT_FLOAT_EQ(m->getEsfuerzo(false), 0.8f);
    EXPECT_FLOAT_EQ(re.getFactorRitmo(), -1.0f);
    for (const Caso& c : casos) {
        mover(0, c.carril, 0);
        EXPECT_EQ(orden(m->actualizar()), c.esperada) << c.carril;
        EXPECT_EQ(m->colocado, c.colocado) << c.carril;
    }
}

TEST_F(TacticasTest, SeguirRecorreLaRutaYAlternaConHisteresis) {
    CGrupo* g = grupo();
    poner(g, 5, 6, 5);
    poner(g, 0, 6, 40);
    GCompSeguir sg(1, g);
    auto* m = unir<ICompSeguir>(sg, 0);
    EXPECT_EQ(m->estado, ICompSeguir::NULO);
    EXPECT_EQ(orden(m->actualizar()), NADA);
    m->setObjetivo(ciclista(5));
    ASSERT_EQ(m->estado, ICompSeguir::SIGUIENDO_RUTA);
    const int p = ICompSeguir::ajustes.prioridadBase;
    const VectorIA<Direccion> ruta = m->ruta;
    ASSERT_FALSE(ruta.empty());
    // One step of the route per tick and no new search within sg_tiempo_recalculo ticks.
    for (size_t i = 0; i < ruta.size(); ++i)
        EXPECT_EQ(orden(m->actualizar()), propuesta(TipoMovimiento::MOVER, p, ruta[i])) << i;
    EXPECT_EQ(orden(m->actualizar()), propuesta(TipoMovimiento::SEGUIR_A, p, 6, 9, 2));
    std::string t;
    m->volcar(t);
    EXPECT_EQ(t, "IC-FOLLOW: Azul 5 STATE: ON_ROUTE ROUTE " + std::to_string(ruta.size()) + " STEP " +
                     std::to_string(ruta.size()) + "\n");

    const int cerca = ICompSeguir::ajustes.distanciaObjetivo;
    mover(0, 6, 9 + cerca);  // exactly sg_distancia_objetivo from the wheel: plain following
    EXPECT_EQ(orden(m->actualizar()), propuesta(TipoMovimiento::SEGUIR_A, p, 6, 9, 2));
    EXPECT_EQ(m->estado, ICompSeguir::SIGUIENDO_NORMAL);
    mover(0, 6, 9 + 2 * cerca);  // up to twice that it keeps following
    EXPECT_EQ(orden(m->actualizar()), propuesta(TipoMovimiento::SEGUIR_A, p, 6, 9, 2));
    mover(0, 6, 10 + 2 * cerca);  // beyond: a new route
    EXPECT_EQ(orden(m->actualizar()), propuesta(TipoMovimiento::MOVER, p, ADELANTE));
    EXPECT_EQ(m->estado, ICompSeguir::SIGUIENDO_RUTA);
    EXPECT_EQ(m->paso, 1);
}

// Searches of at most 21 cells, and a step's searches may expand 40 in all once the first has run.
class SeguirConTopePorPasoTest : public CarreraTacticasTest {
protected:
    std::map<std::string, std::string> cambios() const override {
        return {{"sg_acotacion_busqueda", "20"}, {"sg_celdas_paso", "40"}};
    }
};

// Rider 0 far behind the target (rider 5, on rows 5-8): his search expands its 21 cells without getting within ten
// cells. Rider 1 is 7.3 cells from the target's wheel: his search arrives within 19 cells. 21 + 21 is over 40,
// 19 + 21 is not: the far search first leaves no room for another in its step; the near one first does.
TEST_F(SeguirConTopePorPasoTest, UnaBusquedaLargaDejaLasDemasDelPasoParaElSiguiente) {
    CGrupo* g = grupo();
    poner(g, 5, 6, 5);
    poner(g, 0, 6, 40);
    poner(g, 1, 8, 16);
    GCompSeguir sg(1, g);
    ASSERT_EQ(GCompSeguir::ajustes.celdasPaso, 40);
    auto* lejos = unir<ICompSeguir>(sg, 0);
    auto* cerca = unir<ICompSeguir>(sg, 1);
    const int p = ICompSeguir::ajustes.prioridadBase;
    const int t = estado().getTick();

    lejos->setObjetivo(ciclista(5));
    EXPECT_EQ(lejos->ultimoCalculo, t);  // the step's first search always runs
    EXPECT_TRUE(lejos->ruta.empty());
    cerca->setObjetivo(ciclista(5));
    EXPECT_NE(cerca->ultimoCalculo, t);
    EXPECT_TRUE(cerca->ruta.empty());
    EXPECT_EQ(cerca->estado, ICompSeguir::SIGUIENDO_RUTA);
    // Still this step: no search, the target's wheel followed meanwhile.
    EXPECT_EQ(orden(cerca->actualizar()), propuesta(TipoMovimiento::SEGUIR_A, p, 6, 9, 2));
    EXPECT_NE(cerca->ultimoCalculo, t);

    // The next step: its search runs first, and there is room for the far one after it.
    estado().update();
    const int t1 = estado().getTick();
    ASSERT_EQ(t1, t + 1);
    cerca->reiniciar();
    EXPECT_EQ(cerca->ultimoCalculo, t1);
    EXPECT_FALSE(cerca->ruta.empty());
    lejos->reiniciar();
    EXPECT_EQ(lejos->ultimoCalculo, t1);
}

TEST_F(TacticasTest, VolcadosYEstadosImposibles) {
    CGrupo* g = grupo();
    poner(g, 0, 6, 5);
    GCompCorte corte(1, g, 20);
    GCompContrareloj cc(2, g);
    GCompRetrasarse re(3, g);
    GCompRetirarse ret(4, g);
    GCompSeguir sg(5, g);
    auto* mcc = unir<ICompContrareloj>(cc, 0);
    auto* mre = unir<ICompRetrasarse>(re, 0);
    auto* mret = unir<ICompRetirarse>(ret, 0);
    auto* msg = unir<ICompSeguir>(sg, 0);
    auto* mct = unir<ICompCorte>(corte, 0);
    GCompAtacar at(6, g);
    GCompSprint sp(7, g, CMarcoSprint{});
    auto* mat = unir<ICompAtaque>(at, 0);
    auto* msp = unir<ICompSprint>(sp, 0);
    ciclista(0)->cerebro.setComportamiento(nullptr);
    const struct {
        const GComp* g;
        const IComp* m;
        std::string grupo, miembro;
    } casos[] = {
        {&corte, mct, "SPLITTING AT 20", "ICOMPSPLIT: DIRECTION AHEAD"},
        {&cc, mcc, "GCOMPTIMETRIAL: MEMBERS 1 RHYTHM 1.000000 OF 100",
         "ICOMPTIMETRIAL: ID 0 STATE 1 ROW 0 WEAVE 0 0 DIR 2\n"},
        {&re, mre, "GCOMP DROP BACK: PLACED 0 UNPLACED 1 GROUP END 0\n",
         "ICOMP DROP BACK: RIDER 0 STATE NONE ROW 5\n"},
        {&ret, mret, "GComp Retire", "IComp Retire: placed 0"},
        {&sg, msg, "GCOMP FOLLOW: NO STATE\n", "IC-FOLLOW: NOBODY STATE: NONE ROUTE 0 STEP 0\n"},
    };
    for (const auto& c : casos) {
        std::string t;
        c.g->volcar(t);
        EXPECT_EQ(t, c.grupo);
        t.clear();
        c.m->volcar(t);
        EXPECT_EQ(t, c.miembro);
    }

    // A state outside the kind's machine is reported and proposes nothing.
    CRegistroErrores errores;
    const struct {
        IComp* m;
        const char* texto;
    } imposibles[] = {
        {mct, "ESTADO INVALIDO DENTRO DE UN ICOMP CORTE"},
        {mre, "ESTADO INVALIDO DENTRO DE UN ICOMPRETRASARSE"},
        {msg, "ESTADO INCORRECTO EN ICOMPSEGUIR"},
        {mat, "ESTADO INEXISTENTE EN UN ICOMP ATACAR"},
        {msp, "ESTADO ABSURDO EN UN SPRINT"},
    };
    for (const auto& c : imposibles) {
        c.m->estado = 7;
        EXPECT_EQ(orden(c.m->actualizar()), NADA) << c.texto;
        EXPECT_TRUE(errores.contiene(c.texto)) << c.texto;
    }
}

// Races twenty a team (forty) and counts a bunch's cut tries up a climb.
class IntentosCorteTest : public CarreraPruebaTest {
protected:
    using CarreraPruebaTest::CarreraPruebaTest;
    // The most cut tries one bunch behaviour made before the race's head reached point 8000.
    int intentosHasta8000(const std::map<std::string, std::string>& cambios) {
        arrancarCarrera(20, cambios);
        int mas = 0;
        for (int paso = 0; paso < 30000; ++paso) {
            motor.update(CMotorIA::MS_PASO);
            const auto& grupos = estado().getGroupManager().descriptores();
            if (grupos.empty() || estado().getTabla().puntoAbsoluto(grupos.back().grupo->POS) >= 8000) break;
            for (const auto& d : grupos)
                if (const auto* p = dynamic_cast<const GCompPeloton*>(comportamientoDeGrupo(d.grupo.get(), CP_PELOTON)))
                    mas = std::max(mas, p->getIntentosCorte());
        }
        motor.liberar();
        return mas;
    }
};

// A bunch of forty on a long 9 % ramp from its third kilometre-long segment, the finish 9.9 km away.
class CorteEnRampaTest : public IntentosCorteTest {
protected:
    CorteEnRampaTest() : IntentosCorteTest(rampa()) {}
    static CRecorridoPrueba rampa() {
        CRecorridoPrueba r(std::vector<int>(20, 1000), {{SALIDA, 20}, {LLEGADA, 19900}});
        for (size_t i = 2; i < r.segmentos.size(); ++i) r.segmentos[i].pendiente = 9.0f;
        return r;
    }
    // The most cut tries one bunch behaviour made before the race's head reached point 8000 (3 km up the ramp,
    // over 5 km from where the last 3 km allow no cut).
    int intentos(const char* clave) { return intentosHasta8000({{"gm_corte_empinado", clave}}); }
};

TEST_F(CorteEnRampaTest, EnUnaRampaElPelotonSeIntentaCortarEnCadaRecalculo) {
    // Off, a bunch is tried once on a rise (its first try there, held back to 5 minutes after the start) and again
    // only 5 km on: once in 3 km of ramp. From 8 % at every recalculation (each 5 s, unless a cut is under way): the
    // 3 km take a bunch over 5 minutes (36 km/h is far above a 9 % ramp's speed), 60 recalculations.
    EXPECT_EQ(intentos("1000"), 1);
    EXPECT_GE(intentos("8"), 40);
}

// A bunch of forty on a long 6 % climb from its third half-km segment to a first-category summit 10 points short of
// the line, 9.9 km from the start; or the same climb topping 10 km before a line 19.9 km out.
class CorteSubidaMetaTest : public IntentosCorteTest {
protected:
    CorteSubidaMetaTest() : IntentosCorteTest(subida(true)) {}
    static CRecorridoPrueba subida(bool enMeta) {
        const int meta = enMeta ? 19900 : 39900;
        CRecorridoPrueba r(std::vector<int>(enMeta ? 20 : 40, 1000),
            {{SALIDA, 20}, {PUERTO_DE_PRIMERA, 19890}, {LLEGADA, meta}});
        for (size_t i = 2; i < 20; ++i) r.segmentos[i].pendiente = 6.0f;
        return r;
    }
    // The most cut tries one bunch behaviour made before the race's head reached point 8000 (3 km up the climb).
    int intentos(bool enMeta, const char* clave) {
        recorrido = subida(enMeta);
        return intentosHasta8000({{"pl_pendiente_corte_subida_meta", clave}, {"gm_corte_empinado", "8"}});
    }
};

TEST_F(CorteSubidaMetaTest, LaSubidaAMetaSeCortaComoUnaRampa) {
    // Under 8 % a bunch is tried once on a rise (its first try there, held back to 5 minutes after the start) and
    // again only 5 km on: once in 3 km of climb. Up the climb to a summit finish, from the key's gradient (6 % is at
    // least 5 and 6), at every recalculation (each 5 s): the 3 km take over 5 minutes (36 km/h is far above a 6 %
    // climb's speed), 60 recalculations, less those a cut under way takes and those of the bunch a cut made anew:
    // tens of tries, not one. Not above the climb's gradient (7), and not when the line lies 10 km past the summit:
    // that climb is no summit finish.
    const struct {
        const char* nombre;
        bool enMeta;
        const char* clave;
        bool cadaRecalculo;
    } casos[] = {
        {"summit finish, the key at 1000 (never)", true, "1000", false},
        {"summit finish, from 5 %", true, "5", true},
        {"summit finish, from 6 %", true, "6", true},
        {"summit finish, from 7 %", true, "7", false},
        {"the line 10 km past the summit, from 5 %", false, "5", false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        const int n = intentos(c.enMeta, c.clave);
        if (c.cadaRecalculo)
            EXPECT_GE(n, 20);
        else
            EXPECT_EQ(n, 1);
    }
}

// Two teams of 45 riders; the last ten of each (ids x35-x44) climb at 90, the others at 50.
class ContextoEscaladoresRampa : public CContextoPrueba {
public:
    ContextoEscaladoresRampa() : CContextoPrueba(contextoDosEquipos(45)) {}
    int getSubidaCiclista(int id) const override { return fuerte(id) ? 90 : 50; }
    static bool fuerte(int id) { return id % 100 >= 35; }
};

// The bunch of ninety on 3 km of flat, then 3.5 km of a 9 % ramp; the finish `km` from the start.
class ColocacionRampaTest : public CarreraPruebaTest {
protected:
    ColocacionRampaTest() : CarreraPruebaTest(rampa(10)) {}
    static CRecorridoPrueba rampa(int km) {
        CRecorridoPrueba r(std::vector<int>(static_cast<size_t>(2 * km), 1000), {{SALIDA, 20}, {LLEGADA, 2000 * km - 100}});
        for (size_t i = 6; i < 13; ++i) r.segmentos[i].pendiente = 9.0f;
        return r;
    }
    struct TCuerpo {
        int cuerpo = 0;          // body riders of the biggest bunch
        int debilesDelante = 0;  // pairs of a weak climber ordered ahead of a strong one in the body
        double filaFuertes = 0;  // mean row of the strong climbers in the body, and of the others
        double filaDebiles = 0;
    };
    // The biggest bunch's body when the race's head reaches point 5500, half a km before the ramp.
    TCuerpo cuerpoAntesDeLaRampa(int kmMeta, const char* clave) {
        const CRecorridoPrueba camino = rampa(kmMeta);
        escribirAjustes(carpeta, ajustesPrueba({{"pl_km_colocacion_rampa", clave}}));
        EXPECT_TRUE(motor.iniciar(camino, escaladores, "scripts/ia+.ini", carpeta.ruta()));
        motor.comenzarCarrera();
        TCuerpo r;
        for (int paso = 0; paso < 30000; ++paso) {
            motor.update(CMotorIA::MS_PASO);
            const auto& grupos = motor.getEstado()->getGroupManager().descriptores();
            if (grupos.empty() || motor.getEstado()->getTabla().puntoAbsoluto(grupos.back().grupo->POS) < 5500)
                continue;
            const CGrupo* mayor = nullptr;
            for (const auto& d : grupos)
                if (!mayor || d.grupo->numMiembros() > mayor->numMiembros()) mayor = d.grupo.get();
            const auto* p = dynamic_cast<const GCompPeloton*>(comportamientoDeGrupo(mayor, CP_PELOTON));
            if (!p) break;
            int debiles = 0, fuertes = 0;
            const auto& orden = p->getOrden();
            for (int i = p->getNumCabeza(); i < p->getNumCabeza() + p->getNumCuerpo(); ++i) {
                const CCiclista* c = orden[static_cast<size_t>(i)]->ciclista;
                ++r.cuerpo;
                if (ContextoEscaladoresRampa::fuerte(c->id)) {
                    r.debilesDelante += debiles;
                    ++fuertes;
                    r.filaFuertes += c->fila;
                } else {
                    ++debiles;
                    r.filaDebiles += c->fila;
                }
            }
            r.filaFuertes /= std::max(1, fuertes);
            r.filaDebiles /= std::max(1, debiles);
            break;
        }
        motor.liberar();
        return r;
    }

    ContextoEscaladoresRampa escaladores;
};

TEST_F(ColocacionRampaTest, AntesDeUnaRampaEnElFinalLosMejoresEscaladoresSubenTrasLaCabeza) {
    // Off, the body stands in the order of its rows, whoever climbs best. On (2 km before the ramp, 1.25 km of it
    // ridden by point 5500), every strong climber of the body is ordered before every weak one, and they have
    // ridden there: the twenty strong riders fill the body's first lines, rows ahead of the 65 others. With the
    // finish 40 km away the ramp decides nothing and the bunch is placed as off.
    const TCuerpo sin = cuerpoAntesDeLaRampa(10, "0");
    const TCuerpo con = cuerpoAntesDeLaRampa(10, "2");
    EXPECT_GT(sin.cuerpo, 80);
    EXPECT_GT(sin.debilesDelante, 100);
    EXPECT_GT(con.cuerpo, 80);
    EXPECT_EQ(con.debilesDelante, 0);
    EXPECT_LT(con.filaFuertes + 10.0, con.filaDebiles);
    EXPECT_GT(sin.filaFuertes + 5.0, sin.filaDebiles);

    const TCuerpo lejosSin = cuerpoAntesDeLaRampa(40, "0");
    const TCuerpo lejosCon = cuerpoAntesDeLaRampa(40, "2");
    EXPECT_GT(lejosCon.debilesDelante, 100);
    EXPECT_EQ(lejosCon.debilesDelante, lejosSin.debilesDelante);
    EXPECT_DOUBLE_EQ(lejosCon.filaFuertes, lejosSin.filaFuertes);
}
