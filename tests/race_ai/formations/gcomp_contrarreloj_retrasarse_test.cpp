// The time-trial behaviour's members leaving, its regrouping and its pace; a drop-back split the group manager
// refuses.
#include "carrera_tacticas.h"
#include "race_ai/formations/gcomp_contrarreloj.h"
#include "race_ai/formations/gcomp_escapados.h"
#include "race_ai/formations/icomp_escapado.h"
#include "race_ai/formations/gcomp_retrasarse.h"
#include "race_ai/formations/icomp_peloton.h"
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

// A group on a 6 % climb from the start, its summit at the line (7.9 km out) or 4 km before it.
class RetrasarseEnSubidaTest : public CarreraTacticasTest {
protected:
    static CRecorridoPrueba subida(bool metaEnAlto)
    {
        CRecorridoPrueba r(
            {4000, 4000, 4000, 4000}, {{SALIDA, 20}, {PUERTO_DE_PRIMERA, metaEnAlto ? 7890 : 3900}, {LLEGADA, 7900}});
        for (auto& s : r.segmentos)
            s.pendiente = 6.0f;
        return r;
    }
    // The race set up again over that climb with re_soltar_sin_ritmo at `clave`.
    void reiniciar(bool metaEnAlto, const char* clave)
    {
        TearDown();
        separaciones.tipos.clear();
        separaciones.nuevo = nullptr;
        recorrido = subida(metaEnAlto);
        CMotorIA::fijarSemillas(4321, 8765);
        escribirAjustes(carpeta, ajustesPrueba({{"re_soltar_sin_ritmo", clave}}));
        ASSERT_TRUE(motor.iniciar(recorrido, contexto, "scripts/ia+.ini", carpeta.ruta()));
        busEventosIA().suscribirTipo(&separaciones, SEP_GRUPO);
    }
};

// A climbing bunch cracking at once: two riders dropping back, two more its speed asks more of than their ceiling,
// and the riders who hold its pace. Counting only those dropping back, no free row has three quarters of the riders
// behind it going back. With re_soltar_sin_ritmo the others who cannot hold the pace count too, and of the rows
// allowed the split takes the first with the most who hold it ahead.
TEST_F(RetrasarseEnSubidaTest, UnaSubidaQueLosRompeATodosDejaJuntosALosQueAguantan)
{
    enum Papel { AGUANTA, SIN_RITMO, SE_RETRASA };
    struct Caso {
        const char* nombre;
        bool metaEnAlto;
        const char* clave;
        std::vector<Papel> papeles; // riders 0, 1, ... at rows 0, 10, 20, ...
        int delante;                // riders split off in front (0: no split)
    };
    const std::vector<Papel> bunch{AGUANTA, AGUANTA, SIN_RITMO, SE_RETRASA, SIN_RITMO, SE_RETRASA};
    const Caso casos[] = {
        // Going back behind the leader two of five, behind the second two of four, behind the third two of three,
        // behind the fourth one.
        {"only those dropping back count", true, "0", bunch, 0},
        // Going back four of five behind the leader (one who holds ahead), four of four behind the second (two):
        // the first row with both ahead.
        {"every rider who cannot hold the pace counts", true, "2", bunch, 2},
        {"the same on the way to a summit finish", true, "1", bunch, 2},
        {"the same, the climb's summit 4 km before the line", false, "1", bunch, 0},
        // Four of six behind the leader is too few; four of five behind the second: he stays behind with them.
        {"one who holds the pace far back", true, "2",
            {AGUANTA, AGUANTA, SIN_RITMO, SE_RETRASA, SIN_RITMO, SE_RETRASA, AGUANTA}, 2},
        // Behind every row all are going back, but nobody ahead of any holds the pace: no split.
        {"nobody holds the pace", true, "2", {SIN_RITMO, SIN_RITMO, SIN_RITMO, SE_RETRASA, SIN_RITMO, SE_RETRASA}, 0},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        reiniciar(k.metaEnAlto, k.clave);
        // Slow enough for a rider at his ceiling of 99 to climb it, far too fast for one at 1.
        CGrupo* g = gm().crearGrupo(0, 1000, 12.0f, 120);
        ASSERT_FLOAT_EQ(g->pendiente(), 6.0f);
        GCompRetrasarse re(1, g);
        for (size_t i = 0; i < k.papeles.size(); ++i) {
            const int n = static_cast<int>(i);
            CCiclista* c = poner(g, n, 6, 10 * n);
            CEstadoFisico& f = c->getEstadoFisico();
            f.esfuerzoMaximo = k.papeles[i] == AGUANTA ? 99.0f : 1.0f;
            EXPECT_EQ(
                f.velocidadConEsfuerzo(f.esfuerzoMaximo, 6, ajustesICompPeloton().esfuerzoCabeza) >= g->velocidad(),
                k.papeles[i] == AGUANTA);
            if (k.papeles[i] == SE_RETRASA)
                unir<ICompRetrasarse>(re, n);
        }
        EXPECT_EQ(re.separarTrasLosQueAguantan(), k.delante > 0);
        if (k.delante == 0) {
            EXPECT_TRUE(separaciones.tipos.empty());
        } else {
            EXPECT_EQ(separaciones.tipos, std::vector<int>{SEP_DESCOLGARSE});
            for (size_t i = 0; i < k.papeles.size(); ++i)
                EXPECT_EQ(ciclista(static_cast<int>(i))->grupo == separaciones.nuevo, static_cast<int>(i) < k.delante)
                    << "rider " << i;
        }
        // The behaviour goes with this case: no brain may keep pointing at its members.
        for (size_t i = 0; i < k.papeles.size(); ++i)
            ciclista(static_cast<int>(i))->cerebro.setComportamiento(nullptr);
    }
}

// A break of five up the same climb, 3.45 km from the line. Worked by hand: on a climb a rider's ceiling speed is
// (2.8 sqrt(x) - 0.04 x) over his shelter and climbing factor, x his ceiling times 1 (a full reserve of 100000:
// 100000 / 400000 + 0.75); every rider's factor 1, so the speeds stand as 99: 23.90, 98: 23.80, 95: 23.49,
// 90: 22.96. With a margin of 2 % a rider holds the best's wheel from 23.42 (95 holds, 90 does not); with 5 %
// from 22.71 (all hold).
class SeleccionSubidaMetaTest : public RetrasarseEnSubidaTest {
protected:
    void reiniciar(bool metaEnAlto, const char* km, const char* margen)
    {
        TearDown();
        separaciones.tipos.clear();
        separaciones.nuevo = nullptr;
        recorrido = subida(metaEnAlto);
        CMotorIA::fijarSemillas(4321, 8765);
        escribirAjustes(carpeta, ajustesPrueba({{"es_km_seleccion_meta", km}, {"es_margen_seleccion_meta", margen},
                                     {"es_frecuencia_recalculo", "0"}}));
        ASSERT_TRUE(motor.iniciar(recorrido, contexto, "scripts/ia+.ini", carpeta.ruta()));
        busEventosIA().suscribirTipo(&separaciones, SEP_GRUPO);
    }
};

TEST_F(SeleccionSubidaMetaTest, UnaEscapadaSubiendoALaMetaSueltaAQuienNoSigueAlMejor)
{
    // Riders 0-4 at rows 0, 10, 20, 30, 40: the weakest two at the front and in the middle, where no free row lies
    // between those who hold the pace and those who do not.
    const float techos[] = {90.0f, 99.0f, 98.0f, 90.0f, 95.0f};
    struct Caso {
        const char* nombre;
        bool metaEnAlto;
        const char* km;
        const char* margen;
        bool alcanza;             // the break rides its best climber's pace
        std::vector<int> sueltos; // riders let go
        bool otroDelante = false; // a rider 1 km up the road: the break is not the race's head
    };
    const Caso casos[] = {
        {"4 km from a summit finish", true, "4", "0.02", true, {0, 3}},
        {"a margin of 5 %: all hold the best's wheel", true, "4", "0.05", true, {}},
        {"3 km: the break is 3.45 km out", true, "3", "0.02", false, {}},
        {"the rule off", true, "0", "0.02", false, {}},
        {"the climb tops 4 km before the line", false, "4", "0.02", false, {}},
        {"a break behind the race's head", true, "4", "0.02", false, {}, true},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        reiniciar(k.metaEnAlto, k.km, k.margen);
        CGrupo* g = gm().crearGrupo(0, 1000, 12.0f, 120);
        ASSERT_FLOAT_EQ(g->pendiente(), 6.0f);
        if (k.otroDelante)
            poner(gm().crearGrupo(0, 3000, 12.0f, 20), 5, 6, 0);
        GCompEscapados esc(1, g);
        std::vector<ICompEscapados*> m;
        for (int n = 0; n < 5; ++n) {
            CCiclista* c = poner(g, n, 6, 10 * n);
            CEstadoFisico& f = c->getEstadoFisico();
            f.fb[0] = 1.0f; // the climbing factor
            f.energia = 100000.0f;
            f.cansancio = 0.0f;
            f.esfuerzoMaximo = techos[n];
            m.push_back(unir<ICompEscapados>(esc, n));
        }
        esc.colocar();
        EXPECT_FALSE(esc.seleccionarSubidaMeta()); // a let-go rider still rides ahead of one who holds on
        if (k.alcanza)
            EXPECT_NEAR(esc.getFactorRitmo(), ritmoParaVelocidad(g, 23.90f / 1.2f), 0.002f);
        else
            EXPECT_FLOAT_EQ(esc.getRitmoSeleccion(), -1.0f);
        for (int n = 0; n < 5; ++n) {
            const bool suelto = std::find(k.sueltos.begin(), k.sueltos.end(), n) != k.sueltos.end();
            EXPECT_EQ(m[static_cast<size_t>(n)]->sinRitmo, suelto) << "rider " << n;
            if (!k.sueltos.empty()) {
                EXPECT_EQ(m[static_cast<size_t>(n)]->estado == ICompEscapados::PAQUETE, suelto) << "rider " << n;
            }
            if (suelto) { // a line behind the pack's first, the last ring rider at row 40
                EXPECT_GE(m[static_cast<size_t>(n)]->filaObjetivo, 40 + 2 * GCompEscapados::FILAS_POR_LINEA);
            }
        }
        if (!k.sueltos.empty()) {
            // Asked to take turns again, a let-go rider stays out of the ring.
            m[0]->unirseAlRelevo();
            EXPECT_EQ(m[0]->estado, ICompEscapados::PAQUETE);
            // Once behind the others, the break splits behind the last who holds on (his cells end at row 43).
            mover(0, 6, 60);
            mover(3, 6, 70);
            EXPECT_TRUE(esc.seleccionarSubidaMeta());
            EXPECT_EQ(separaciones.tipos, std::vector<int>{SEP_DESCOLGARSE});
            for (int n = 0; n < 5; ++n)
                EXPECT_EQ(ciclista(n)->grupo == separaciones.nuevo, n == 1 || n == 2 || n == 4) << "rider " << n;
        } else {
            mover(0, 6, 60);
            EXPECT_FALSE(esc.seleccionarSubidaMeta());
            EXPECT_TRUE(separaciones.tipos.empty());
        }
        for (int n = 0; n < 5; ++n)
            ciclista(n)->cerebro.setComportamiento(nullptr);
    }
}
