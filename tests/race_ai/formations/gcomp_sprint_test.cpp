#include "race_ai/formations/gcomp_sprint.h"

#include <map>
#include <string>
#include <utility>

#include "carrera_tacticas.h"
#include "race_ai/decisions/accion_sprint.h"
#include "race_ai/decisions/maniobras.h"
#include "race_ai/decisions/reacciones.h"
#include "race_ai/formations/comp_manager.h"
#include "race_ai/spine/tabla_recorrido.h"
#include "race_ai/formations/tacticas.h"

namespace {
// A group of riders 0-5 (team 0) and 10-12 (team 1) in a column, the group's head at road point 1000; the sprint
// window opens its lead-out phase at 1000, the sprint at 1200 and ends at the checkpoint at 1300.
class SprintTest : public CarreraTacticasTest {
protected:
    void SetUp() override {
        CarreraTacticasTest::SetUp();
        g = grupo(120);
        int fila = 10;
        for (int n : {0, 1, 2, 3, 4, 5, 10, 11, 12}) {
            poner(g, n, 6, fila);
            fila += 5;
        }
        marco.grupo = g;
        marco.secciones = &estado().getTabla();
        marco.indice = 1;  // the intermediate sprint
        marco.inicioFase = 1000;
        marco.inicioSprint = 1200;
        marco.distancia = 1300;
        marco.numLanzadores = 2;
    }
    // Moves the group's head (and its riders' positions) to a road point of the first segment.
    void llevarA(int punto) {
        g->POS = {0, punto};
        g->situarMiembros(0);
    }
    CGrupo* g = nullptr;
    CMarcoSprint marco;
};
}  // namespace

TEST_F(SprintTest, LosTrenesSeFormanDetrasDeSuLanzadorMasFuerte) {
    GCompSprint sp(1, g, marco);
    EXPECT_FLOAT_EQ(sp.factorMaximo, GCompSprint::ajustes.norFactorVelocidad);
    ICompSprint* m[4];
    for (int i = 0; i < 4; ++i) m[i] = unir<ICompSprint>(sp, i);
    m[1]->potencia = 60.0f;
    m[2]->potencia = 40.0f;
    m[3]->potencia = 50.0f;

    EXPECT_EQ(m[0]->pedirSprinter(0), ICompSprint::SPRINTER);
    EXPECT_EQ(m[0]->estado, ICompSprint::LIDER);
    EXPECT_EQ(m[1]->pedirLanzador(0), ICompSprint::LANZADOR);
    // One lead-out rider leads the whole phase, up to the sprint.
    EXPECT_EQ(m[0]->estado, ICompSprint::SIGUIENDO);
    EXPECT_EQ(m[0]->seguido, ciclista(1));
    EXPECT_EQ(m[1]->estado, ICompSprint::LIDER);
    EXPECT_EQ(m[1]->hasta, 1200);
    // Two lead-outs: the stronger leads first, for half the phase; the weaker rides next to the sprinter.
    m[2]->pedirLanzador(0);
    ASSERT_EQ(sp.trenes.size(), 1u);
    EXPECT_EQ(sp.trenes[0].miembros, (VectorIA<ICompSprint*>{m[0], m[2], m[1]}));
    EXPECT_EQ(m[2]->seguido, ciclista(1));
    EXPECT_EQ(m[1]->hasta, 1100);
    // A third is one too many for this approach: the weakest drops out.
    m[3]->pedirLanzador(0);
    EXPECT_EQ(sp.trenes[0].miembros, (VectorIA<ICompSprint*>{m[0], m[3], m[1]}));
    EXPECT_EQ(m[2]->estado, ICompSprint::ACABADO);
    // A request for a rider who has a role already changes nothing.
    EXPECT_EQ(m[3]->pedirSprinter(0), ICompSprint::LANZADOR);
    std::string t;
    sp.volcar(t);
    m[0]->volcar(t);
    EXPECT_EQ(t, "GCompSprint: N_GS 1 SPR 0 END 0\nICompSprint R SPRINTER S FOLLOWING FOLLOWS 3 T_UNTIL 0 ROW -1\n");
    // A train's last rider never aims in front of row 0.
    for (int i = 0; i < 20; ++i) EXPECT_GE(sp.getAlturaObjetivo(m[1]), 0);
    EXPECT_EQ(sp.getAlturaObjetivo(m[0]), GCompSprint::ajustes.alturaBase);

    // The sprinter leaves: its first lead-out becomes the sprinter.
    sp.eliminarMiembro(m[0]);
    ciclista(0)->cerebro.setComportamiento(nullptr);
    EXPECT_EQ(sp.trenes[0].miembros, (VectorIA<ICompSprint*>{m[3], m[1]}));
    EXPECT_EQ(m[3]->rol, ICompSprint::SPRINTER);
}

TEST_F(SprintTest, ElLanzadorDejaSuTrenAlPasarSuTramoOAlAgotarse) {
    GCompSprint sp(1, g, marco);
    auto* s = unir<ICompSprint>(sp, 0);
    auto* l1 = unir<ICompSprint>(sp, 1);
    auto* l2 = unir<ICompSprint>(sp, 2);
    s->pedirSprinter(0);
    l1->pedirLanzador(0);
    l2->pedirLanzador(0);
    ICompSprint* lider = sp.trenes[0].miembros.back();
    ICompSprint* otro = sp.trenes[0].miembros[1];
    ASSERT_EQ(lider->hasta, 1100);

    // Fresh and within its stretch: it keeps leading.
    llevarA(1050);
    const int p = puntoRecorrido(*lider->ciclista);
    ASSERT_LE(p, 1100);
    lider->actualizar();
    EXPECT_EQ(lider->estado, ICompSprint::LIDER);
    // Beyond its stretch it is done; the other lead-out leads on, up to the sprint.
    llevarA(1100 + (1050 - p) + 1);
    EXPECT_EQ(orden(lider->actualizar()),
              propuesta(TipoMovimiento::MOVER_HACIA, ICompSprint::ajustes.prioridadLider, ATRAS));
    EXPECT_EQ(lider->estado, ICompSprint::ACABADO);
    EXPECT_EQ(otro->estado, ICompSprint::LIDER);
    EXPECT_EQ(otro->hasta, 1200);

    // Spent: no more than 7000 of energy left above the floor. One point more and it leads on.
    CEstadoFisico& f = otro->ciclista->getEstadoFisico();
    f.energia = f.ajustes().energiaMinima + ICompSprint::ENERGIA_LANZADOR + 1.0f;
    otro->actualizar();
    EXPECT_EQ(otro->estado, ICompSprint::LIDER);
    f.energia = f.ajustes().energiaMinima + ICompSprint::ENERGIA_LANZADOR;
    otro->actualizar();
    EXPECT_EQ(otro->estado, ICompSprint::ACABADO);
    EXPECT_EQ(sp.trenes[0].miembros, VectorIA<ICompSprint*>{s});
    EXPECT_EQ(s->estado, ICompSprint::LIDER);
}

TEST_F(SprintTest, AlAbrirseElSprintSeLanzanLosMejoresPorOrden) {
    GCompSprint sp(1, g, marco);
    ICompSprint* a = unir<ICompSprint>(sp, 0);
    ICompSprint* al = unir<ICompSprint>(sp, 1);
    ICompSprint* b = unir<ICompSprint>(sp, 10);
    ICompSprint* c = unir<ICompSprint>(sp, 11);
    ciclista(0)->getEstadoFisico().r4 = 70;   // 70 + one lead-out x 5 = 75
    ciclista(10)->getEstadoFisico().r4 = 95;  // 95
    ciclista(11)->getEstadoFisico().r4 = 40;
    ciclista(11)->equipo = nullptr;  // a train of its own (key -1)
    a->pedirSprinter(0);
    al->pedirLanzador(0);
    b->pedirSprinter(1);
    c->pedirSprinter(c->clave());
    ASSERT_EQ(sp.trenes.size(), 3u);
    GCompSprint::ajustes.maxSprinters = 2;

    llevarA(1199);
    b->actualizar();
    EXPECT_EQ(sp.lanzado, 0);
    llevarA(1200);
    b->actualizar();
    ASSERT_EQ(sp.lanzado, 1);
    EXPECT_EQ(sp.ranking, (VectorIA<std::pair<int, int>>{{1, 95}, {0, 75}, {2, 40}}));
    EXPECT_EQ(b->estado, ICompSprint::SPRINTANDO);
    EXPECT_EQ(b->filaSprint, 0);
    EXPECT_EQ(b->seguido, nullptr);
    EXPECT_EQ(a->estado, ICompSprint::SPRINTANDO);
    EXPECT_EQ(a->seguido, ciclista(10));
    EXPECT_TRUE(a->filaSprint == 5 || a->filaSprint == 6) << a->filaSprint;  // 2 or 3, + 20 / 10 + 1
    EXPECT_EQ(c->estado, ICompSprint::ACABADO);   // beyond sp_max_sprinters
    EXPECT_EQ(al->estado, ICompSprint::ACABADO);  // every lead-out is done
    EXPECT_FLOAT_EQ(sp.getFactorRitmo(), sp.factorMaximo);

    // A spent lead-out leaving a launched train leaves its sprinter sprinting.
    al->ciclista->getEstadoFisico().energia = 0.0f;
    al->actualizar();
    EXPECT_EQ(a->estado, ICompSprint::SPRINTANDO);

    // Sprinting: at the head it pushes on; in carril 6 at or ahead of its row it holds.
    const int ps = ICompSprint::ajustes.prioridadSprint, pn = ICompSprint::ajustes.prioridadNormal;
    mover(10, 6, 0);
    EXPECT_EQ(orden(b->actualizar()), propuesta(TipoMovimiento::ADELANTAR, ps));
    b->filaSprint = 20;
    mover(10, 6, 1);
    EXPECT_EQ(orden(b->actualizar()), NADA);
    mover(10, 8, 1);
    EXPECT_EQ(orden(b->actualizar()), propuesta(TipoMovimiento::MOVER, pn, IZQUIERDA));
    b->filaSprint = 0;
    mover(10, 3, 1);
    EXPECT_EQ(orden(b->actualizar()),
              propuesta(TipoMovimiento::MOVER_LISTA, ps, ADELANTE_DERECHA, ADELANTE, DERECHA));
    // Behind its row and not behind the rider it follows: up its own side.
    mover(10, 3, 5);
    a->filaSprint = 0;
    mover(0, 9, 3);
    EXPECT_EQ(orden(a->actualizar()), propuesta(TipoMovimiento::MOVER_LISTA, pn, ADELANTE, ADELANTE_DERECHA, DERECHA));

    // At the checkpoint everyone is done and the pace goes back to normal.
    llevarA(1300);
    b->actualizar();
    EXPECT_EQ(sp.terminado, 1);
    EXPECT_EQ(b->estado, ICompSprint::ACABADO);
    EXPECT_FLOAT_EQ(sp.getFactorRitmo(), 1.0f);
}

TEST_F(SprintTest, ElRitmoSubeDuranteLaFaseYLaEstelaSeMideCuatroFilasDetras) {
    marco.indice = 2;  // the finish
    GCompSprint sp(1, g, marco);
    EXPECT_FLOAT_EQ(sp.factorMaximo, GCompSprint::ajustes.maxFactorVelocidad);
    const float f = sp.factorMaximo;
    llevarA(900);
    EXPECT_FLOAT_EQ(sp.getFactorRitmo(), 1.0f);  // before the phase the group keeps its pace
    llevarA(1100);
    EXPECT_FLOAT_EQ(sp.getFactorRitmo(), 1.0f + (f - 1.0f) * 0.5f);

    ICompSprint* x = unir<ICompSprint>(sp, 0);
    ICompSprint* y = unir<ICompSprint>(sp, 1);
    y->estado = ICompSprint::SIGUIENDO;
    y->seguido = x->ciclista;
    mover(0, 6, 10);
    const int pl = ICompSprint::ajustes.prioridadLider, pn = ICompSprint::ajustes.prioridadNormal;
    mover(1, 7, 15);  // dx 1, dy 1: on the wheel
    EXPECT_EQ(orden(y->actualizar()), propuesta(TipoMovimiento::SEGUIR_A, pl, 6, 13, 1));
    mover(1, 7, 16);  // dx 1, dy 2
    EXPECT_EQ(orden(y->actualizar()), propuesta(TipoMovimiento::SEGUIR_A, pn, 6, 13, 1));
    // The first rider outside the sprint sets the row the trains aim at.
    y->estado = ICompSprint::NULO;
    x->pedirSprinter(0);
    x->actualizar();
    EXPECT_EQ(sp.altura, 20);  // rider 2, the first of the others
}

namespace {
// A launched sprint in a race's group, dealt by the competition manager through the riders' sprint reactions:
// riders 10 (team 1, sprint rating 90) and 0 (team 0, 70) sprint, each with a lead-out (11 and 1); rider 2 rides
// on behind them and rider 5 at the back, behind an empty row 45 where a split can open. The carried sprint on.
class SprintHeredadoTest : public SprintTest {
protected:
    std::map<std::string, std::string> cambios() const override { return {{"sp_heredar_sprint", "1"}}; }
    void SetUp() override {
        CarreraTacticasTest::SetUp();
        g = grupo(120);
        for (auto [n, fila] : {std::pair{10, 10}, {0, 15}, {1, 20}, {11, 25}, {2, 30}, {5, 60}}) {
            poner(g, n, 6, fila);
            estado().getCompManager().asignar(ciclista(n), CP_ESCAPADOS);
        }
        ciclista(10)->getEstadoFisico().r4 = 90;  // 90 + one lead-out x 5 = 95
        ciclista(0)->getEstadoFisico().r4 = 70;   // 70 + 5 = 75
        marco = CMarcoSprint();
        marco.grupo = g;
        marco.secciones = &estado().getTabla();
        marco.indice = meta();
        marco.inicioFase = 900;
        marco.inicioSprint = 1000;  // open: the group's head is at 1000
        marco.distancia = 1500;
        marco.numLanzadores = 1;
        for (auto [n, rol] : {std::pair{10, SPRINT_SPRINTER}, {0, SPRINT_SPRINTER}, {11, SPRINT_LANZADOR},
                              {1, SPRINT_LANZADOR}}) {
            ciclista(n)->cerebro.getReacciones().sprint(marco, rol);
            accion(n)->tick();
        }
        sp = sprintDe(10);
        ASSERT_NE(sp, nullptr);
        ASSERT_EQ(sp->trenes.size(), 2u);
        icomp(10)->actualizar();  // the sprinter's step launches it
        ASSERT_EQ(sp->lanzado, 1);
        // Hand-worked: 10 leads from row 0, 0 follows him 2 or 3 rows + (95 - 75) / 10 + 1 back.
        ASSERT_EQ(sp->ranking, (VectorIA<std::pair<int, int>>{{0, 95}, {1, 75}}));
    }
    virtual int meta() const { return 2; }  // the finish
    CAccionSprint* accion(int n) { return dynamic_cast<CAccionSprint*>(ciclista(n)->cerebro.getAccion()); }
    ICompSprint* icomp(int n) { return dynamic_cast<ICompSprint*>(ciclista(n)->cerebro.getComportamiento()); }
    GCompSprint* sprintDe(int n) {
        ICompSprint* i = icomp(n);
        return i ? static_cast<GCompSprint*>(i->comportamiento) : nullptr;
    }
    // The launched order as it stood: 10 at the head, 0 on his wheel, both still sprinting, in group `en`.
    void ordenIntacto(CGrupo* en) {
        EXPECT_EQ(sprintDe(10), sp);
        EXPECT_EQ(sprintDe(0), sp);
        EXPECT_EQ(sp->grupo, en);
        EXPECT_EQ(sp->lanzado, 1);
        EXPECT_EQ(icomp(10)->estado, ICompSprint::SPRINTANDO);
        EXPECT_EQ(icomp(10)->filaSprint, 0);
        EXPECT_EQ(icomp(0)->estado, ICompSprint::SPRINTANDO);
        EXPECT_EQ(icomp(0)->seguido, ciclista(10));
        EXPECT_TRUE(icomp(0)->filaSprint == 5 || icomp(0)->filaSprint == 6) << icomp(0)->filaSprint;
        for (int n : {10, 0}) {
            EXPECT_EQ(ciclista(n)->cerebro.getReacciones().tipo, REACCION_SPRINT) << n;
            ASSERT_NE(accion(n), nullptr) << n;
            EXPECT_EQ(accion(n)->getObjetivo().grupo, en) << n;  // the line is reached when this group reaches it
        }
    }
    // The sprint is over for the riders who rode in it: reaction, action and behaviour.
    void sprintPerdido() {
        for (int n : {10, 0, 11, 1}) {
            EXPECT_FALSE(ciclista(n)->cerebro.getReacciones().activa) << n;
            EXPECT_EQ(ciclista(n)->cerebro.getAccion(), nullptr) << n;
            EXPECT_NE(tipoComportamiento(ciclista(n)), CP_SPRINT) << n;
        }
    }
    GCompSprint* sp = nullptr;
};

class SprintNoHeredadoTest : public SprintHeredadoTest {
protected:
    std::map<std::string, std::string> cambios() const override { return {{"sp_heredar_sprint", "0"}}; }
};

// The same launched sprint at the intermediate sprint, the key on.
class SprintIntermedioHeredadoTest : public SprintHeredadoTest {
protected:
    int meta() const override { return 1; }
};
}  // namespace

TEST_F(SprintHeredadoTest, UnGrupoHechoDeNuevoEnLaVentanaSigueConSuSprintLanzado) {
    // Rider 5 drops back: the front part is a group made anew, and it goes on with the sprint as launched.
    ASSERT_TRUE(gm().separarGrupo(g, 45, SEP_DESCOLGARSE));
    CGrupo* delante = ciclista(10)->grupo;
    ASSERT_NE(delante, g);
    ordenIntacto(delante);
    EXPECT_NE(tipoComportamiento(ciclista(5)), CP_SPRINT);
    // Told of the sprint again as a new group, the riders in it keep their places.
    CAccionSprint* antes = accion(10);
    ciclista(10)->cerebro.getReacciones().sprint(CMarcoSprint(delante, estado().getTabla(), 2, 1500), SPRINT_SPRINTER);
    EXPECT_EQ(accion(10), antes);
    ordenIntacto(delante);
    // A team mate the team now picks as its sprinter rides behind the sprinter it launched.
    mover(2, 6, 20);  // in front, within the rows that go straight into the sprint (the split's room ahead)
    ciclista(2)->cerebro.getReacciones().sprint(CMarcoSprint(delante, estado().getTabla(), 2, 1500), SPRINT_SPRINTER);
    accion(2)->tick();
    ASSERT_EQ(sprintDe(2), sp);
    EXPECT_EQ(icomp(2)->rol, ICompSprint::LANZADOR);
    EXPECT_EQ(sp->trenDeClave(0)->miembros.front(), icomp(0));
    ordenIntacto(delante);

    // The dropped rider's group catches it again: the group that stays takes the sprint over, and the one it
    // came from is gone.
    ASSERT_TRUE(gm().fusionarGrupos(g, delante, FUS_CONECTAR));
    ASSERT_EQ(ciclista(10)->grupo, g);
    ordenIntacto(g);
    for (int n : {10, 0}) accion(n)->tick();  // reads its group's position: the one that stays
    EXPECT_EQ(accion(10)->getLlegada(), -1);
}

TEST_F(SprintNoHeredadoTest, SinLaClaveElGrupoHechoDeNuevoPierdeSuSprint) {
    ASSERT_TRUE(gm().separarGrupo(g, 45, SEP_DESCOLGARSE));
    sprintPerdido();
}

TEST_F(SprintIntermedioHeredadoTest, UnSprintIntermedioNoPasaAlGrupoHechoDeNuevo) {
    // Its riders go back to the race at its line: a split in its window ends it for them, as without the key.
    ASSERT_TRUE(gm().separarGrupo(g, 45, SEP_DESCOLGARSE));
    sprintPerdido();
}

// The group of the launched sprint (head at road point 1000) catches rider 3 riding alone, his group's head at road
// point `punto`: the merged grid counts its rows from him, so his lead over the sprint's first rider is how far
// back the trains now stand. Within the 10 rows the trains aim at (sp_altura_base) they still head the group.
TEST_F(SprintHeredadoTest, AlAlcanzarAUnCorredorSoloPocoPorDelanteElSprintSigue) {
    mover(10, 6, 0);  // the first sprinter at the head, road point 1000
    CGrupo* solo = grupo(20, 1005);
    poner(solo, 3, 6, 0);  // 5 rows ahead of him
    ASSERT_TRUE(gm().fusionarGrupos(g, solo, FUS_ALCANZAR));
    ASSERT_EQ(ciclista(10)->grupo, g);
    ordenIntacto(g);
}

TEST_F(SprintHeredadoTest, AlAlcanzarAUnCorredorSoloMuyPorDelanteElSprintSeDeja) {
    CGrupo* solo = grupo(20, 1040);
    poner(solo, 3, 6, 0);  // 50 rows ahead of the first sprinter (row 10, road point 990)
    ASSERT_TRUE(gm().fusionarGrupos(g, solo, FUS_ALCANZAR));
    ASSERT_EQ(ciclista(10)->grupo, g);
    sprintPerdido();
}
