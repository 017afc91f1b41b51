// Group behaviours: the factory, the competition manager's dealing, the peloton and the breakaway formations.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "carpeta_temporal.h"
#include "carrera_prueba.h"
#include "core/informe_error.h"
#include "fixtures_ia.h"
#include "race_ai/decisions/reacciones.h"
#include "race_ai/riders/ciclista.h"
#include "race_ai/formations/comp_manager.h"
#include "race_ai/spine/estado_carrera.h"
#include "race_ai/spine/evento_ia.h"
#include "race_ai/spine/init_file.h"
#include "race_ai/formations/fabrica_comportamientos.h"
#include "race_ai/formations/gcomp_corte.h"
#include "race_ai/formations/gcomp_escapados.h"
#include "race_ai/formations/gcomp_peloton.h"
#include "race_ai/formations/gcomp_retrasarse.h"
#include "race_ai/road/group_manager.h"
#include "race_ai/road/grupo.h"
#include "race_ai/road/tabla_velocidades.h"
#include "race_ai/formations/icomp_escapado.h"
#include "race_ai/formations/icomp_peloton.h"
#include "race_ai/spine/motor_ia.h"
#include "race_ai/spine/resultado_etapa.h"
#include "race_ai/referee/vigilante_etapa.h"

namespace {
// A flat course: the start at 20 and the finish at `llegada`.
CRecorridoPrueba recorridoLlanoFormaciones(int segmentos, int llegada) {
    return CRecorridoPrueba(std::vector<int>(static_cast<size_t>(segmentos), 1000), {{SALIDA, 20}, {LLEGADA, llegada}});
}

class FormacionesTest : public CarreraPruebaTest {
protected:
    FormacionesTest() : CarreraPruebaTest(recorridoLlanoFormaciones(4, 3800)) {}
    // A race of `porEquipo` x 2 riders in one bunch.
    void arrancar(int porEquipo, const std::map<std::string, std::string>& cambios = {}) {
        arrancarCarrera(porEquipo, cambios);
    }
    CCompManager& cm() { return estado().getCompManager(); }
    // A race of 40 riders in one bunch with a head of three, laid out once; null if the bunch has another kind.
    GCompPeloton* pelotonConCabezaDeTres() {
        arrancar(20, {{"pl_ciclistas_cabeza", "3"}, {"pl_max_ciclistas_cabeza", "3"}});
        auto* p = dynamic_cast<GCompPeloton*>(cm().comportamientosDeGrupo(*gm().getGrupo(0)).front().get());
        if (p) p->recalcularYa(false);
        return p;
    }
    CGroupManager& gm() { return estado().getGroupManager(); }
    std::vector<CCiclista*> ciclistas() {
        std::vector<CCiclista*> v;
        for (int i = 0; i < estado().numCiclistas(); ++i) v.push_back(estado().getCiclista(i));
        return v;
    }
    // Takes every rider off the group's grid, which grows by 100 rows for the new layout.
    static std::vector<CCiclista*> vaciarRejilla(CGrupo* g) {
        std::vector<CCiclista*> todos(g->miembros.begin(), g->miembros.end());
        for (CCiclista* c : todos) {
            g->rejilla.quitar(c);
            g->quitarCiclista(c);
        }
        g->crecerCola(100);
        return todos;
    }
    // Four riders a row, rows 2, 6, 10, ...: riders well ahead of and behind any one rider's row.
    bool repartirCuatroPorFila(CGrupo* g) {
        std::vector<CCiclista*> todos = vaciarRejilla(g);
        for (size_t i = 0; i < todos.size(); ++i)
            if (!g->agregarCiclista(todos[i], static_cast<int>(i % 4) * 3, 4 * static_cast<int>(i / 4) + 2,
                                    estado().getTick()))
                return false;
        return true;
    }
    // Lays the bunch out again: the first `delante` riders from row 0, the others from row 30; then splits in
    // front of row 14 (the front riders form the new group).
    CGrupo* separar(int delante, int tipo) {
        CGrupo* g = gm().getGrupo(0);
        std::vector<CCiclista*> todos = vaciarRejilla(g);
        for (size_t i = 0; i < todos.size(); ++i) {
            const int k = static_cast<int>(i) < delante ? static_cast<int>(i) : static_cast<int>(i) - delante;
            const int fila = (static_cast<int>(i) < delante ? 0 : 30) + 4 * (k / 13);
            EXPECT_TRUE(g->agregarCiclista(todos[i], k % 13, fila, estado().getTick()));
        }
        const int antes = gm().numGrupos();
        EXPECT_TRUE(gm().separarGrupo(g, 14, tipo));
        EXPECT_EQ(gm().numGrupos(), antes + 1);
        return todos.front()->grupo;
    }
};

int tipoDe(const CCiclista* c) {
    const IComp* i = c->cerebro.getComportamiento();
    return i && i->comportamiento ? i->comportamiento->tipo : -1;
}
}  // namespace

TEST(FabricaComportamientos, CreaPorTipoYRechazaLosDemas) {
    CGrupo g(3);
    for (int tipo = 0; tipo < NUM_TIPOS_COMPORTAMIENTO; ++tipo) {
        if (tipo == CP_BAJADA) continue;
        auto c = CFactoriaComportamientos::crear(tipo, 7, &g);
        ASSERT_NE(c, nullptr) << tipo;
        EXPECT_EQ(c->tipo, tipo);
        EXPECT_EQ(c->id, 7);
        EXPECT_EQ(c->grupo, &g);
    }
    for (int tipo : {static_cast<int>(CP_BAJADA), 11, -1}) {
        CRegistroErrores registro;
        EXPECT_EQ(CFactoriaComportamientos::crear(tipo, 1, &g), nullptr) << tipo;
        EXPECT_TRUE(registro.contiene(ERROR_COMPORTAMIENTO_INEXISTENTE)) << tipo;
    }
    EXPECT_STREQ(nombreComportamiento(CP_CONTRARRELOJ), "CP TIME TRIAL");
    EXPECT_STREQ(nombreComportamiento(CP_SEGUIR_A), "CP FOLLOW");
    EXPECT_STREQ(nombreComportamiento(11), "UNKNOWN BEHAVIOUR");
    GCompNulo nulo(4, &g);
    std::string t;
    nulo.volcar(t);
    EXPECT_EQ(t, "GComp CP NONE , N_MEMBERS 0, ID 4, GROUP 3");
}

TEST(FabricaComportamientos, QuitarUnMiembroConservaElOrden) {
    GCompNulo g(1, nullptr);
    std::vector<IComp*> m;
    for (int i = 0; i < 4; ++i) m.push_back(g.agregarMiembro(nullptr));
    EXPECT_TRUE(g.eliminarMiembro(m[1]));
    EXPECT_FALSE(g.eliminarMiembro(m[1]));
    ASSERT_EQ(g.numMiembros(), 3);
    EXPECT_EQ(g.miembros[0].get(), m[0]);
    EXPECT_EQ(g.miembros[1].get(), m[2]);
    EXPECT_EQ(g.miembros[2].get(), m[3]);
}

// A member taken out leaving a gap keeps the list's length until it is compacted; the others keep their order, and a
// member found through a stale place (the list shifted by a plain removal) is still found.
TEST(FabricaComportamientos, QuitarDejandoHuecoYCompactar) {
    GCompNulo g(1, nullptr);
    std::vector<IComp*> m;
    for (int i = 0; i < 5; ++i) m.push_back(g.agregarMiembro(nullptr));
    GCompNulo otro(2, nullptr);
    IComp* ajeno = otro.agregarMiembro(nullptr);  // stands at 0 of another list
    EXPECT_TRUE(g.eliminarMiembro(m[1], true));
    EXPECT_TRUE(g.eliminarMiembro(m[3], true));
    EXPECT_FALSE(g.eliminarMiembro(ajeno, true));
    EXPECT_FALSE(g.eliminarMiembro(nullptr, true));  // a gap is no member
    EXPECT_EQ(g.numMiembros(), 3);
    ASSERT_EQ(g.miembros.size(), 5u);
    EXPECT_EQ(g.miembros[1], nullptr);
    IComp* nuevo = g.agregarMiembro(nullptr);  // joins after the gaps
    EXPECT_EQ(g.numMiembros(), 4);
    g.compactarMiembros();
    const std::vector<IComp*> esperados = {m[0], m[2], m[4], nuevo};
    ASSERT_EQ(g.miembros.size(), esperados.size());
    for (size_t i = 0; i < esperados.size(); ++i) EXPECT_EQ(g.miembros[i].get(), esperados[i]) << i;
    EXPECT_TRUE(g.eliminarMiembro(m[0]));        // shifts the rest: [m2, m4, nuevo]
    EXPECT_TRUE(g.eliminarMiembro(m[4], true));  // its place, 2, now holds another member
    EXPECT_TRUE(g.eliminarMiembro(nuevo, true)); // its place, 3, is past the list's end
    EXPECT_EQ(g.numMiembros(), 1);
    g.compactarMiembros();
    ASSERT_EQ(g.miembros.size(), 1u);
    EXPECT_EQ(g.miembros[0].get(), m[2]);
}

// A cut's marked member who leaves hands the mark to the first member left, past any gap before it.
TEST(FabricaComportamientos, ElCorteMarcaAlPrimeroTrasLosHuecos) {
    GCompCorte g(1, nullptr, 10);
    std::vector<IComp*> m;
    for (int i = 0; i < 3; ++i) m.push_back(g.agregarMiembro(nullptr));
    ASSERT_EQ(g.marcado, m[0]);
    EXPECT_TRUE(g.eliminarMiembro(m[1], true));
    EXPECT_TRUE(g.eliminarMiembro(m[0], true));  // the list is now [gap, gap, m2]
    ASSERT_EQ(g.marcado, m[2]);
    EXPECT_EQ(g.marcado->estado, ICompCorte::MARCADO);
    EXPECT_TRUE(g.eliminarMiembro(m[2], true));
    EXPECT_EQ(g.marcado, nullptr);
    EXPECT_EQ(g.numMiembros(), 0);
}

TEST(CompManagerTipo, PelotonDesdeDieciseis) {
    CGrupo g;
    for (auto [n, tipo] : {std::pair{15, CP_ESCAPADOS}, {16, CP_PELOTON}, {1, CP_ESCAPADOS}, {40, CP_PELOTON}}) {
        g.miembros.assign(static_cast<size_t>(n), nullptr);
        EXPECT_EQ(CCompManager::tipoPorDefecto(g), tipo) << n;
    }
}

TEST_F(FormacionesTest, AsignarReutilizaBorraYRechaza) {
    arrancar(3);
    auto cs = ciclistas();
    CGrupo* g = cs[0]->grupo;
    ASSERT_EQ(cm().numComportamientos(*g), 1);
    GComp* peloton = cm().comportamientosDeGrupo(*g).front().get();
    EXPECT_EQ(peloton->numMiembros(), 6);
    // The same kind again: the same behaviour, a fresh individual behaviour.
    const IComp* antes = cs[0]->cerebro.getComportamiento();
    EXPECT_EQ(cm().asignar(cs[0], CP_PELOTON), peloton);
    EXPECT_NE(cs[0]->cerebro.getComportamiento(), antes);
    EXPECT_EQ(peloton->numMiembros(), 6);
    // A new kind creates a behaviour; its last member leaving deletes it.
    GComp* escapados = cm().asignar(cs[1], CP_ESCAPADOS);
    ASSERT_NE(escapados, nullptr);
    EXPECT_EQ(cm().numComportamientos(*g), 2);
    EXPECT_TRUE(cm().tieneComportamiento(*g, CP_ESCAPADOS));
    EXPECT_EQ(cm().buscarComportamientos(CP_ESCAPADOS), VectorIA<GComp*>{escapados});
    cm().asignar(cs[1], CP_PELOTON);
    EXPECT_EQ(cm().numComportamientos(*g), 1);
    EXPECT_FALSE(cm().tieneComportamiento(*g, CP_ESCAPADOS));
    // Forced: a second behaviour of the same kind.
    GComp* otro = cm().asignar(cs[2], CP_PELOTON, {}, true);
    EXPECT_NE(otro, peloton);
    EXPECT_EQ(cm().numComportamientos(*g), 2);
    EXPECT_EQ(cm().cambiarOMantener(cs[3], CP_PELOTON, {}, otro), otro);
    EXPECT_EQ(otro->numMiembros(), 2);
    // Refused kinds and riders without a group change nothing.
    {
        CRegistroErrores registro;
        const IComp* actual = cs[4]->cerebro.getComportamiento();
        EXPECT_EQ(cm().asignar(cs[4], CP_BAJADA), nullptr);
        EXPECT_EQ(cs[4]->cerebro.getComportamiento(), actual);
        EXPECT_TRUE(registro.contiene(ERROR_COMPORTAMIENTO_INEXISTENTE));
    }
    CCiclista suelto("Suelto", 999, 0, TPerfilFisico{});
    EXPECT_EQ(cm().asignar(&suelto, CP_PELOTON), nullptr);
    cm().quitarCiclista(cs[2]);
    cm().quitarCiclista(cs[3]);
    EXPECT_EQ(cs[2]->cerebro.getComportamiento(), nullptr);
    EXPECT_EQ(cm().numComportamientos(*g), 1);
    std::string t;
    cm().volcar(t);
    EXPECT_EQ(t.rfind("COMP MANAGER: TOTAL GROUPS 1\nGROUP 0:\nLEADER ", 0), 0u) << t;
}

// Members read their kind's tuning once per tuning file, not once per member: a new race's file is read again.
TEST_F(FormacionesTest, LosMiembrosLeenLosAjustesDeCadaCarrera) {
    for (const char* valor : {"3", "6"}) {
        motor.liberar();
        arrancar(2, {{"pl_espaciamiento", valor}});
        auto cs = ciclistas();
        cm().asignar(cs[0], CP_PELOTON);
        EXPECT_EQ(ajustesICompPeloton().espaciamiento, std::stoi(valor));
    }
}

// So do the behaviours a race makes by the dozen (a breakaway for every attack that gets away, a cut for every cut
// announced, a drop-back for every split that leaves riders going back): a second one in the same race and the first
// of the next race hold that race's values.
TEST_F(FormacionesTest, LosComportamientosLeenLosAjustesDeCadaCarrera) {
    struct Caso {
        int tipo;
        const char* clave;
        int (*leido)();
    };
    const Caso casos[] = {
        {CP_ESCAPADOS, "es_frecuencia_recalculo", [] { return ajustesEscapados().frecuenciaRecalculo; }},
        {CP_CORTE, "ct_tiempo_maximo", [] { return GCompCorte::tiempoMaximo; }},
        {CP_RETRASARSE, "re_tiempo_recalculo", [] { return GCompRetrasarse::tiempoRecalculo; }},
    };
    for (const Caso& k : casos)
        for (const char* valor : {"30", "70"}) {
            motor.liberar();
            arrancar(2, {{k.clave, valor}});
            auto cs = ciclistas();
            for (CCiclista* c : {cs[0], cs[1]}) {
                ASSERT_NE(cm().asignar(c, k.tipo, {}, true), nullptr) << k.clave;
                EXPECT_EQ(k.leido(), std::stoi(valor)) << k.clave;
            }
        }
}

TEST_F(FormacionesTest, ReparteDeNuevoTrasCadaSeparacion) {
    struct Caso {
        int tipo;
        int delante;
        int tipoDelante;  // kind of the front group's riders
        int tipoDetras;   // kind of the rear group's riders
    } casos[] = {
        {SEP_CORTE, 5, CP_ESCAPADOS, CP_PELOTON},      // 5 ahead, 35 behind
        {SEP_CORTE, 13, CP_ESCAPADOS, CP_PELOTON},
        {SEP_ATAQUE, 3, CP_ESCAPADOS, CP_PELOTON},     // attackers break away; the rest keep theirs
        {SEP_DESCOLGARSE, 20, CP_PELOTON, CP_PELOTON}, // the front keeps the bunch's behaviour, the rear its default
        {SEP_DESCOLGARSE, 30, CP_PELOTON, CP_ESCAPADOS},
        {SEP_REBASAR, 4, CP_PELOTON, CP_PELOTON},      // each keeps its kind, in its own group
        {SEP_OTRO, 4, CP_PELOTON, CP_PELOTON},
    };
    for (const Caso& c : casos) {
        arrancar(20);
        GComp* original = cm().comportamientosDeGrupo(*gm().getGrupo(0)).front().get();
        CGrupo* delante = separar(c.delante, c.tipo);
        CGrupo* detras = gm().getGrupo(delante->numero == 0 ? 1 : 0);
        ASSERT_EQ(cm().numGrupos(), 2);
        for (CGrupo* g : {delante, detras}) {
            const int esperado = g == delante ? c.tipoDelante : c.tipoDetras;
            for (const CCiclista* r : g->miembros) {
                EXPECT_EQ(tipoDe(r), esperado) << c.tipo << " " << c.delante;
                EXPECT_EQ(r->cerebro.getComportamiento()->comportamiento->grupo, g) << c.tipo;
            }
            int miembros = 0;
            for (const auto& comp : cm().comportamientosDeGrupo(*g)) {
                miembros += comp->numMiembros();
                // The gaps the dealing left are closed, each member where its place says.
                ASSERT_EQ(static_cast<int>(comp->miembros.size()), comp->numMiembros()) << c.tipo << " " << c.delante;
                for (size_t i = 0; i < comp->miembros.size(); ++i) {
                    ASSERT_NE(comp->miembros[i], nullptr) << c.tipo << " " << c.delante;
                    EXPECT_EQ(comp->miembros[i]->posicionMiembro, static_cast<int>(i)) << c.tipo << " " << c.delante;
                }
            }
            EXPECT_EQ(miembros, g->numMiembros()) << c.tipo << " " << c.delante;
        }
        if (c.tipo == SEP_DESCOLGARSE) {
            EXPECT_EQ(cm().comportamientosDeGrupo(*delante).front().get(), original);
        }
        motor.liberar();
    }
}

// A drop-back split: the riders going back who are behind the row leave the drop-back behaviour, which goes on in the
// front group with those still ahead, in the order they joined it and with no gap left among them.
TEST_F(FormacionesTest, LaSeparacionDeLosQueSeRetrasanLosQuitaDeSuComportamientoEnOrden) {
    arrancar(20);
    CGrupo* g = gm().getGrupo(0);
    const std::vector<CCiclista*> orden(g->miembros.begin(), g->miembros.end());
    // Riders 10 to 29 of 40 going back: separar(20) puts 10 to 19 ahead of the split, 20 to 29 behind it.
    for (size_t i = 10; i < 30; ++i)
        ASSERT_NE(cm().asignar(orden[i], CP_RETRASARSE), nullptr);
    CGrupo* delante = separar(20, SEP_DESCOLGARSE);
    const GComp* retraso = nullptr;
    for (const auto& comp : cm().comportamientosDeGrupo(*delante))
        if (comp->tipo == CP_RETRASARSE)
            retraso = comp.get();
    ASSERT_NE(retraso, nullptr);
    ASSERT_EQ(retraso->miembros.size(), 10u);
    EXPECT_EQ(retraso->numMiembros(), 10);
    for (size_t i = 0; i < retraso->miembros.size(); ++i) {
        ASSERT_NE(retraso->miembros[i], nullptr) << i;
        EXPECT_EQ(retraso->miembros[i]->ciclista, orden[10 + i]) << i;
        EXPECT_EQ(retraso->miembros[i]->posicionMiembro, static_cast<int>(i)) << i;
    }
    for (size_t i = 20; i < 30; ++i) {
        EXPECT_NE(orden[i]->grupo, delante) << i;
        if (!orden[i]->propio) {
            EXPECT_EQ(tipoDe(orden[i]), CP_PELOTON) << i;
        }
    }
    motor.liberar();
}

// A break of 6, or a bunch of 20 whose riders leave its list one by one (gaps closed once the merge is dealt), caught.
TEST_F(FormacionesTest, ReparteDeNuevoTrasCadaFusion) {
    struct Caso {
        int delante;
        int separacion;
        int tipoDelante;
    };
    for (const Caso& k : {Caso{6, SEP_ATAQUE, CP_ESCAPADOS}, Caso{20, SEP_DESCOLGARSE, CP_PELOTON}})
    for (int tipo : {FUS_CONECTAR, FUS_ALCANZAR, FUS_DOBLAR, FUS_OTRO}) {
        SCOPED_TRACE(k.delante);
        arrancar(20);
        CGrupo* delante = separar(k.delante, k.separacion);
        CGrupo* detras = gm().getGrupo(delante->numero == 0 ? 1 : 0);
        ASSERT_NE(delante, detras);
        if (delante->numero < detras->numero) std::swap(delante, detras);
        for (const CCiclista* r : delante->miembros) ASSERT_EQ(tipoDe(r), k.tipoDelante);
        detras->bloqueoCarrera = delante->bloqueoCarrera = 0;
        ASSERT_TRUE(gm().fusionarGrupos(detras, delante, tipo)) << tipo;
        ASSERT_EQ(gm().numGrupos(), 1);
        EXPECT_EQ(cm().numGrupos(), 1);
        int contrarreloj = 0;
        for (const CCiclista* r : detras->miembros) {
            const GComp* g = r->cerebro.getComportamiento()->comportamiento;
            EXPECT_EQ(g->grupo, detras) << tipo;  // none is left in a behaviour of the absorbed group
            if (tipo != FUS_DOBLAR) {
                EXPECT_EQ(g->tipo, CP_PELOTON) << tipo;
            }
            contrarreloj += g->tipo == CP_CONTRARRELOJ;
        }
        // Lapped riders ride a time trial; every other merge hands the riders the 40-rider bunch's PELOTON.
        EXPECT_EQ(contrarreloj, tipo == FUS_DOBLAR ? k.delante : 0);
        int miembros = 0;
        for (const auto& comp : cm().comportamientosDeGrupo(*detras)) {
            miembros += comp->numMiembros();
            ASSERT_EQ(static_cast<int>(comp->miembros.size()), comp->numMiembros()) << tipo;
            for (size_t i = 0; i < comp->miembros.size(); ++i) {
                ASSERT_NE(comp->miembros[i], nullptr) << tipo;
                EXPECT_EQ(comp->miembros[i]->posicionMiembro, static_cast<int>(i)) << tipo;
            }
        }
        EXPECT_EQ(miembros, 40) << tipo;
        motor.liberar();
    }
}

TEST_F(FormacionesTest, EventosDesconocidosSeInforman) {
    arrancar(2);
    CRegistroErrores registro;
    CGrupo* g = gm().getGrupo(0);
    cm().procesarEvento(std::make_shared<CEventoSeparacion>(9, g, g));
    cm().procesarEvento(std::make_shared<CEventoFusion>(FUS_GRUPOS, 9, g, g));
    cm().procesarEvento(std::make_shared<CEventoGrupo>(FIN_GRUPO, g));
    EXPECT_EQ(registro.textos().size(), 3u);
    EXPECT_EQ(cm().numGrupos(), 1);
}

TEST_F(FormacionesTest, PelotonRecalculaLineasYRitmo) {
    arrancar(20, {{"pl_ciclistas_cabeza", "5"}, {"pl_max_ciclistas_cabeza", "6"}});
    CGrupo* g = gm().getGrupo(0);
    auto* p = dynamic_cast<GCompPeloton*>(cm().comportamientosDeGrupo(*g).front().get());
    ASSERT_NE(p, nullptr);
    // Every member waits until the first recalculation.
    EXPECT_EQ(p->getOrden().size(), 0u);
    EXPECT_EQ(p->getFactorRitmo(), -1.0f);
    p->recalcular();
    ASSERT_EQ(p->getOrden().size(), 40u);
    EXPECT_EQ(p->getNumCabeza(), 5);
    EXPECT_EQ(p->getNumCuerpo(), 35);
    EXPECT_EQ(p->getOrden().front()->estado, ICompPeloton::LIDER);
    EXPECT_EQ(p->getLider(), p->getOrden().front());
    for (int i = 1; i < 5; ++i) EXPECT_EQ(p->getOrden()[static_cast<size_t>(i)]->estado, ICompPeloton::CABEZA);
    // The body behind the head is in row order.
    for (size_t i = 6; i < 40; ++i)
        EXPECT_LE(p->getOrden()[i - 1]->ciclista->fila, p->getOrden()[i]->ciclista->fila);
    // Lines: a wedge that never narrows and never holds more than porLinea riders.
    int porLinea = 0;
    float r = 0.0f;
    p->medidasLineas(porLinea, r);
    const auto& l = p->getLineas();
    std::vector<int> cuenta(static_cast<size_t>(l.back() + 1), 0);
    for (size_t i = 0; i < l.size(); ++i) {
        if (i > 0) {
            EXPECT_GE(l[i], l[i - 1]);
        }
        ++cuenta[static_cast<size_t>(l[i])];
        EXPECT_EQ(p->getOrden()[i]->puesto, l[i]);
        EXPECT_EQ(p->getOrden()[i]->indice, static_cast<int>(i));
    }
    for (int n : cuenta) EXPECT_LE(n, porLinea + 1);  // the first body place joins the head's last line
    EXPECT_GT(p->getFactorRitmo(), 0.0f);
    std::string t;
    p->volcar(t);
    EXPECT_EQ(t, "LEADER " + p->getOrden().front()->ciclista->nombre + " HEAD 5 BODY 35 TAIL 0 LASTCALC " +
                     std::to_string(estado().getTick()) + "\n");
}

TEST_F(FormacionesTest, AnchoDeLineaConElGrupoParado) {
    arrancar(20);
    CGrupo* g = gm().getGrupo(0);
    auto* p = dynamic_cast<GCompPeloton*>(cm().comportamientosDeGrupo(*g).front().get());
    ASSERT_NE(p, nullptr);
    g->nav.actual = fila(0);  // a standing group: 0 m/s
    int porLinea = 0;
    float r = 0.0f;
    p->medidasLineas(porLinea, r);
    EXPECT_TRUE(std::isfinite(r));
    EXPECT_GE(porLinea, 2);
    p->recalcularYa();
    EXPECT_EQ(p->getLineas().size(), 40u);
}

TEST_F(FormacionesTest, PelotonRotaLaCabezaYEntraYSaleDeElla) {
    arrancar(20, {{"pl_ciclistas_cabeza", "3"}, {"pl_max_ciclistas_cabeza", "4"}});
    auto* p = dynamic_cast<GCompPeloton*>(cm().comportamientosDeGrupo(*gm().getGrupo(0)).front().get());
    ASSERT_NE(p, nullptr);
    p->recalcularYa();
    std::vector<ICompPeloton*> cabeza(p->getOrden().begin(), p->getOrden().begin() + 3);
    p->rotarCabeza();
    EXPECT_EQ(p->getRotaciones(), 1);
    EXPECT_EQ(p->getOrden()[0], cabeza[1]);
    EXPECT_EQ(p->getOrden()[1], cabeza[2]);
    EXPECT_EQ(p->getOrden()[2], cabeza[0]);
    EXPECT_EQ(cabeza[1]->estado, ICompPeloton::LIDER);
    EXPECT_EQ(cabeza[0]->estado, ICompPeloton::CABEZA);
    // A body rider joins while the head has room; then a head rider leaves for the body.
    ICompPeloton* m = p->getOrden()[10];
    m->pedirCabeza();
    EXPECT_EQ(m->estado, ICompPeloton::CABEZA);
    EXPECT_EQ(p->getNumCabeza(), 4);
    EXPECT_EQ(p->getOrden()[3], m);
    m->dejarCabeza();
    EXPECT_EQ(m->estado, ICompPeloton::CUERPO);
    EXPECT_EQ(p->getNumCabeza(), 3);
    EXPECT_EQ(p->getOrden().back(), m);
    // At the head's size another leaving rider is replaced from the front of the body.
    ICompPeloton* sale = p->getOrden()[2];
    sale->dejarCabeza();
    EXPECT_EQ(sale->estado, ICompPeloton::CUERPO);
    EXPECT_EQ(p->getNumCabeza(), 3);
    EXPECT_EQ(p->getOrden()[2]->estado, ICompPeloton::CABEZA);
    m->irACola();
    EXPECT_EQ(m->estado, ICompPeloton::COLA);
    EXPECT_EQ(p->getNumCola(), 1);
    EXPECT_EQ(p->getNumCabeza() + p->getNumCuerpo() + p->getNumCola(), 40);
}

// The body is ordered by row plus shift, equal ones in the order they stood, and the tail after it by row alone. Worked
// by hand on a bunch of 40 with a head of 3: body riders 0-36 on rows 100-136 in order, then rider 5 moved to row 50,
// rider 10 shifted 8 back to 102 (level with rider 2, whom he follows), riders 20 (row 120, shifted -100) and 30
// (row 90) sent to the tail.
TEST_F(FormacionesTest, ElCuerpoSeOrdenaPorFilaYElDesplazamientoYLaColaDetras) {
    arrancar(20, {{"pl_ciclistas_cabeza", "3"}, {"pl_max_ciclistas_cabeza", "3"}});
    auto* p = dynamic_cast<GCompPeloton*>(cm().comportamientosDeGrupo(*gm().getGrupo(0)).front().get());
    ASSERT_NE(p, nullptr);
    p->recalcularYa(false);
    ASSERT_EQ(p->getNumCabeza(), 3);
    std::vector<ICompPeloton*> cuerpo(p->getOrden().begin() + 3, p->getOrden().end());
    ASSERT_EQ(cuerpo.size(), 37u);
    for (size_t j = 0; j < cuerpo.size(); ++j) {
        cuerpo[j]->ciclista->fila = 100 + static_cast<int>(j);
        cuerpo[j]->desplazar = 0;
    }
    cuerpo[5]->ciclista->fila = 50;
    cuerpo[10]->desplazar = -8;
    cuerpo[20]->desplazar = -100;
    cuerpo[30]->ciclista->fila = 90;
    cuerpo[20]->irACola();
    cuerpo[30]->irACola();
    p->recalcularYa(false);
    std::vector<ICompPeloton*> esperado = {cuerpo[5], cuerpo[0], cuerpo[1], cuerpo[2], cuerpo[10]};
    for (size_t j = 3; j < cuerpo.size(); ++j)
        if (j != 5 && j != 10 && j != 20 && j != 30) esperado.push_back(cuerpo[j]);
    esperado.push_back(cuerpo[30]);
    esperado.push_back(cuerpo[20]);
    const std::vector<ICompPeloton*> obtenido(p->getOrden().begin() + 3, p->getOrden().end());
    EXPECT_EQ(obtenido, esperado);
    EXPECT_EQ(p->getNumCola(), 2);
}

// The head sets the pace: a body rider who wants to ride harder than a head rider takes its place and the lead;
// one who wants no more than the head joins by the usual rule and leads only in its turn.
TEST_F(FormacionesTest, QuienQuiereIrMasFuerteEntraEnCabezaYLaLidera) {
    arrancar(20, {{"pl_ciclistas_cabeza", "3"}, {"pl_max_ciclistas_cabeza", "4"}});
    auto* p = dynamic_cast<GCompPeloton*>(cm().comportamientosDeGrupo(*gm().getGrupo(0)).front().get());
    ASSERT_NE(p, nullptr);
    p->recalcularYa();
    for (ICompPeloton* m : p->getOrden()) m->ciclista->getEstadoFisico().setEsfuerzoObjetivo(70.0f);
    const std::vector<ICompPeloton*> cabeza(p->getOrden().begin(), p->getOrden().begin() + 3);
    // Equal efforts: the usual join, behind the leader.
    ICompPeloton* igual = p->getOrden()[12];
    igual->pedirCabeza();
    EXPECT_EQ(igual->estado, ICompPeloton::CABEZA);
    EXPECT_EQ(p->getOrden()[0], cabeza[0]);
    EXPECT_EQ(p->getNumCabeza(), 4);
    // A full head: the chaser pushes out the head rider riding the easiest and leads.
    cabeza[2]->ciclista->getEstadoFisico().setEsfuerzoObjetivo(60.0f);
    ICompPeloton* caza = p->getOrden()[10];
    caza->ciclista->getEstadoFisico().setEsfuerzoObjetivo(89.0f);
    caza->pedirCabeza();
    EXPECT_EQ(caza->estado, ICompPeloton::LIDER);
    EXPECT_EQ(p->getOrden()[0], caza);
    EXPECT_EQ(p->getLider(), caza);
    EXPECT_EQ(cabeza[0]->estado, ICompPeloton::CABEZA);
    EXPECT_EQ(cabeza[2]->estado, ICompPeloton::CUERPO);
    EXPECT_EQ(p->getNumCabeza(), 4);
    EXPECT_EQ(p->getNumCabeza() + p->getNumCuerpo() + p->getNumCola(), 40);
    for (int i = 1; i < p->getNumCabeza(); ++i)
        EXPECT_EQ(p->getOrden()[static_cast<size_t>(i)]->estado, ICompPeloton::CABEZA) << i;
}

TEST_F(FormacionesTest, CabezaPequenaYPelotonSinCabeza) {
    arrancar(2, {{"pl_ciclistas_cabeza", "5"}});
    GComp* g = cm().asignar(ciclistas()[0], CP_PELOTON, {}, true);
    auto* p = dynamic_cast<GCompPeloton*>(g);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->getFactorRitmo(), -1.0f);
    cm().asignar(ciclistas()[1], CP_PELOTON, {}, true);  // another behaviour: p keeps one member
    cm().cambiarOMantener(ciclistas()[1], CP_PELOTON, {}, p);
    cm().cambiarOMantener(ciclistas()[2], CP_PELOTON, {}, p);
    p->recalcularYa();
    EXPECT_EQ(p->getNumCabeza(), 3);
    EXPECT_EQ(p->getNumCuerpo(), 0);
    // With an empty body a head rider cannot leave the head.
    ICompPeloton* h = p->getOrden()[2];
    h->dejarCabeza();
    EXPECT_EQ(h->estado, ICompPeloton::CABEZA);
    // The leader leaving: the next one leads.
    cm().quitarCiclista(p->getOrden()[0]->ciclista);
    ASSERT_EQ(p->getOrden().size(), 2u);
    EXPECT_EQ(p->getOrden()[0]->estado, ICompPeloton::LIDER);
}

// Body riders leaving one by one: the others keep their order whatever place the last lay-out left a leaver with
// (behind his own after removals ahead of him, ahead of it, past the list's end, or none: a rider never laid out).
TEST_F(FormacionesTest, PelotonPierdeMiembrosYConservaElOrden) {
    GCompPeloton* p = pelotonConCabezaDeTres();
    ASSERT_NE(p, nullptr);
    auto orden = [p] { return std::vector<ICompPeloton*>(p->getOrden().begin(), p->getOrden().end()); };
    std::vector<ICompPeloton*> esperado = orden();
    ASSERT_EQ(esperado.size(), 40u);
    auto quitar = [&](ICompPeloton* m) {
        std::erase(esperado, m);
        cm().quitarCiclista(m->ciclista);
        EXPECT_EQ(orden(), esperado);
    };
    ICompPeloton* ultimo = esperado[39];
    ICompPeloton* adelantado = esperado[20];
    ICompPeloton* pasado = esperado[25];
    quitar(esperado[10]);
    quitar(esperado[4]);  // now the one at 12 stands at 10
    quitar(esperado[10]);
    adelantado->indice = 2;
    quitar(adelantado);
    pasado->indice = 100;
    quitar(pasado);
    quitar(ultimo);
    quitar(esperado[3]);  // the body's first
    EXPECT_EQ(p->getNumCabeza(), 3);
    EXPECT_EQ(p->getNumCuerpo(), 30);
    // A rider who joined since the last lay-out is in no place yet.
    CCiclista* c = esperado[15]->ciclista;
    esperado.erase(esperado.begin() + 15);
    cm().quitarCiclista(c);
    ASSERT_NE(cm().cambiarOMantener(c, CP_PELOTON, {}, p), nullptr);
    cm().quitarCiclista(c);
    EXPECT_EQ(orden(), esperado);
    EXPECT_EQ(p->getNumCuerpo(), 29);
}

// Under a deal (a split, a merge, a finish) a bunch's riders leave gaps in its order, closed at its next lay-out or
// the deal's end: the others keep their order. A head rider leaving mid-deal has the first body rider take his place
// in the head, nobody else moving, and every member's place is where it stands.
TEST_F(FormacionesTest, UnRepartoCierraLosHuecosDelOrdenDelPeloton) {
    GCompPeloton* p = pelotonConCabezaDeTres();
    ASSERT_NE(p, nullptr);
    auto orden = [p] { return std::vector<ICompPeloton*>(p->getOrden().begin(), p->getOrden().end()); };
    std::vector<ICompPeloton*> esperado = orden();
    ASSERT_EQ(esperado.size(), 40u);
    auto huecos = [p] { return std::count(p->getOrden().begin(), p->getOrden().end(), nullptr); };
    {
        const CCompManager::Reparto reparto(cm());
        for (ICompPeloton* m : {esperado[30], esperado[10], esperado[39], esperado[11]})
            cm().quitarCiclista(m->ciclista);
        EXPECT_EQ(p->getOrden().size(), 40u);
        EXPECT_EQ(huecos(), 4);
    }
    for (const size_t i : {39u, 30u, 11u, 10u})
        esperado.erase(esperado.begin() + static_cast<std::ptrdiff_t>(i));
    EXPECT_EQ(orden(), esperado);
    EXPECT_EQ(p->getNumCuerpo(), 33);
    {
        const CCompManager::Reparto reparto(cm());
        cm().quitarCiclista(esperado[20]->ciclista); // [20] is left empty
        cm().quitarCiclista(esperado[1]->ciclista);  // a head rider: the order is laid out again
        EXPECT_EQ(huecos(), 0);
        esperado.erase(esperado.begin() + 20);
        esperado.erase(esperado.begin() + 1);
        EXPECT_EQ(orden(), esperado);
        EXPECT_EQ(p->getNumCabeza(), 3);
        EXPECT_EQ(p->getNumCuerpo(), 31);
        for (size_t i = 0; i < esperado.size(); ++i)
            EXPECT_EQ(esperado[i]->indice, static_cast<int>(i)) << i;
        cm().quitarCiclista(esperado[5]->ciclista); // found through the place the lay-out gave it
        EXPECT_EQ(huecos(), 1);
        esperado.erase(esperado.begin() + 5);
    }
    EXPECT_EQ(orden(), esperado);
    EXPECT_EQ(p->getNumCuerpo(), 30);
}

// The steep climb's cut's tuning before any file is read is the shipped file's.
TEST(AjustesPeloton, LosDelCorteEmpinadoPorDefectoSonLosDelFichero) {
    const CInitFile f(RODALIA_INSTALL_DIR "/scripts/ia+.ini");
    ASSERT_TRUE(f.cargado());
    const TAjustesPeloton aj;
    EXPECT_EQ(aj.ciclistasCorte, f.getInt("pl_ciclistas_corte"));
    EXPECT_EQ(aj.corteEmpinado, f.getFloat("gm_corte_empinado"));
    EXPECT_EQ(aj.ciclistasOrdenSubida, f.getInt("pl_ciclistas_orden_subida"));
    EXPECT_EQ(aj.pendienteCorteSubidaMeta, f.getFloat("pl_pendiente_corte_subida_meta"));
    EXPECT_EQ(aj.corteEmpinadoTodos, f.getInt("gm_corte_empinado_todos"));
}

// A flat finale's cut leaves behind the riders from the furthest row that still has that many on it or behind it.
TEST(PelotonFilaDeCola, LaFilaConTantosCiclistasEnEllaODetras) {
    struct Caso {
        std::vector<int> filas;
        int ciclistas;
        int esperada;
    };
    const Caso casos[] = {
        {{5, 9, 9, 12, 9, 3}, 1, 12}, // only the last rider
        {{5, 9, 9, 12, 9, 3}, 2, 9},  // 12 has one; 9 and behind hold four
        {{5, 9, 9, 12, 9, 3}, 4, 9},  // the three on row 9 all count
        {{5, 9, 9, 12, 9, 3}, 5, 5},
        {{5, 9, 9, 12, 9, 3}, 6, 3},  // the whole group
        {{5, 9, 9, 12, 9, 3}, 7, -1}, // more than there are
        {{5, 9, 9, 12, 9, 3}, 0, -1},
        {{7, 7, 7}, 3, 7},
        {{}, 1, -1},
    };
    for (const Caso& caso : casos) {
        std::vector<std::unique_ptr<CCiclista>> ciclistas;
        VectorIA<CCiclista*> miembros;
        for (int fila : caso.filas) {
            ciclistas.push_back(std::make_unique<CCiclista>(
                "C" + std::to_string(ciclistas.size()), static_cast<int>(ciclistas.size()), 0, TPerfilFisico{}));
            ciclistas.back()->fila = fila;
            miembros.push_back(ciclistas.back().get());
        }
        EXPECT_EQ(GCompPeloton::filaDeCola(miembros, caso.ciclistas), caso.esperada)
            << caso.filas.size() << " riders, " << caso.ciclistas << " behind";
    }
}

TEST_F(FormacionesTest, PelotonIntentaUnCorte) {
    recorrido = recorridoLlanoFormaciones(20, 19000);
    // The flat road's finale has a spacing of its own (PelotonLlanoSeCortaHastaElUltimoKm).
    arrancar(20, {{"pl_tiempo_corte", "0"}, {"pl_distancia_corte", "0"}, {"pl_p_base_corte", "1000"},
                  {"pl_ciclistas_corte", "30"}, {"pl_ciclistas_corte_llano", "0"}});
    auto* p = dynamic_cast<GCompPeloton*>(cm().comportamientosDeGrupo(*gm().getGrupo(0)).front().get());
    ASSERT_NE(p, nullptr);
    // Spread the bunch so that riders stand well ahead of and behind the weakest one's row.
    CGrupo* g = gm().getGrupo(0);
    ASSERT_TRUE(repartirCuatroPorFila(g));
    g->POS = {1, 0};
    p->recalcularYa();
    EXPECT_EQ(p->getIntentosCorte(), 1);
    EXPECT_GT(p->getUltimoCorte(), 0);
    // Within 6000 points of the next checkpoint no cut starts.
    g->POS = {13, 500};
    p->recalcularYa();
    EXPECT_EQ(p->getIntentosCorte(), 1);
    // A head rider leaving (an attacker on its way out) is no moment for a cut: the notice would end the action
    // that is moving it.
    g->POS = {1, 0};
    ASSERT_EQ(p->getOrden()[1]->estado, ICompPeloton::CABEZA);
    cm().quitarCiclista(p->getOrden()[1]->ciclista);
    EXPECT_EQ(p->getIntentosCorte(), 1);
}

// A bunch of 40 in a climb-free road's finale (the whole 9.5 km; rr_ciclistas_control 40 or fewer) is cut up to 1 km
// from the line, not 3, and ahead of the weakest of its last pl_ciclistas_corte_llano riders: with 10, a cut opens
// no further up than 4 rows ahead of the first of them.
TEST_F(FormacionesTest, PelotonLlanoSeCortaHastaElUltimoKm) {
    recorrido = recorridoLlanoFormaciones(20, 19000);
    arrancar(20, {{"pl_tiempo_corte", "0"}, {"pl_distancia_corte", "0"}, {"pl_p_base_corte", "1000"},
                  {"pl_ciclistas_corte", "30"}, {"pl_ciclistas_corte_llano", "10"}, {"rr_ciclistas_control", "40"},
                  {"pl_km_final_rapido", "15"}});
    auto* p = dynamic_cast<GCompPeloton*>(cm().comportamientosDeGrupo(*gm().getGrupo(0)).front().get());
    ASSERT_NE(p, nullptr);
    CGrupo* g = gm().getGrupo(0);
    ASSERT_TRUE(repartirCuatroPorFila(g));
    const std::vector<CCiclista*> todos(g->miembros.begin(), g->miembros.end());
    // 4 riders a row, rows 2, 6, ..., 38: the last 10 riders stand from row 30 back.
    g->POS = {16, 500}; // 2500 points from the line
    p->recalcularYa();
    EXPECT_EQ(p->getIntentosCorte(), 1);
    for (CCiclista* c : todos)
        if (c->cerebro.getReacciones().filaCorte >= 0) {
            EXPECT_GE(c->cerebro.getReacciones().filaCorte, 30 - 4);
        }
    g->POS = {17, 600}; // 1400 points from the line
    p->recalcularYa();
    EXPECT_EQ(p->getIntentosCorte(), 1);
}

// A bunch of 40, four riders a row on rows 2-38, 3 km up a 9 % climb riding 5 km/h; every cut try reaches the draw
// and passes it. One body rider (row 22) can give nothing (his ceiling is 0, so he cannot hold even 5 km/h), or can
// but carries a flag saying he cannot, left from another moment. A steep climb's cut opens 4 rows ahead of the first
// body rider marked as not holding the pace: row 18, with riders on rows 2 and 6 (more than 10 rows ahead) and on
// rows 30-38 (more than 10 behind). In a bunch under pl_ciclistas_orden_subida (80) nobody works out who holds it:
// the cut reads whatever the flag says, unless gm_corte_empinado_todos works it out (1) or holds the cut back (2).
TEST_F(FormacionesTest, EnUnaRampaElCorteSabeQuienNoAguanta) {
    struct Caso {
        const char* nombre;
        const char* todos;       // gm_corte_empinado_todos
        const char* ordenSubida; // pl_ciclistas_orden_subida
        const char* ciclistasCorte;
        float pendiente;
        bool sinFuerza;          // his ceiling 0; otherwise a flag left saying he cannot hold the pace
        bool aguanta;            // his flag after the recalculation
        bool alFinal;            // the body ordered with him behind every rider who holds the pace
        int filaCorte;           // the cut's row every rider is told; -1: no cut, -2: not looked at
    };
    const Caso casos[] = {
        {"a bunch under 80, the key off", "0", "80", "30", 9.0f, true, true, false, -1},
        {"a bunch under 80, worked out", "1", "80", "30", 9.0f, true, false, true, 18},
        {"a bunch under 80, the cut held back", "2", "80", "30", 9.0f, true, true, false, -1},
        {"a bunch of 40 counted big, the key off", "0", "40", "30", 9.0f, true, false, true, 18},
        {"a bunch of 40 counted big, the cut held back", "2", "40", "30", 9.0f, true, false, true, 18},
        {"worked out, a climb under gm_corte_empinado", "1", "80", "30", 7.0f, true, true, false, -2},
        {"worked out, a bunch too small to cut", "1", "80", "41", 9.0f, true, true, false, -1},
        {"a flag left over, the key off", "0", "80", "30", 9.0f, false, false, false, 18},
        {"a flag left over, worked out", "1", "80", "30", 9.0f, false, true, false, -1},
        {"a flag left over, the cut held back", "2", "80", "30", 9.0f, false, false, false, -1},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        recorrido = recorridoLlanoFormaciones(20, 19900);
        for (size_t i = 2; i < recorrido.segmentos.size(); ++i) recorrido.segmentos[i].pendiente = k.pendiente;
        arrancar(20, {{"gm_corte_empinado_todos", k.todos}, {"pl_ciclistas_orden_subida", k.ordenSubida},
                      {"pl_ciclistas_corte", k.ciclistasCorte}, {"gm_corte_empinado", "8"},
                      {"pl_tiempo_corte", "0"}, {"pl_distancia_corte", "0"}, {"pl_p_base_corte", "1000"},
                      {"pl_ciclistas_corte_llano", "0"}, {"pl_km_colocacion_rampa", "0"}});
        auto* p = dynamic_cast<GCompPeloton*>(cm().comportamientosDeGrupo(*gm().getGrupo(0)).front().get());
        ASSERT_NE(p, nullptr);
        CGrupo* g = gm().getGrupo(0);
        ASSERT_TRUE(repartirCuatroPorFila(g));
        g->POS = {3, 0};
        g->nav.actual = buscarFila(5.0f);
        p->recalcularYa(false);
        ASSERT_EQ(p->getOrden().size(), 40u);
        ICompPeloton* debil = nullptr;
        for (ICompPeloton* m : p->getOrden())
            if (m->estado == ICompPeloton::CUERPO && !m->ciclista->propio && m->ciclista->fila == 22) debil = m;
        ASSERT_NE(debil, nullptr);
        if (k.sinFuerza)
            debil->ciclista->getEstadoFisico().esfuerzoMaximo = 0.0f;
        else
            debil->aguantaSubida = false;
        p->recalcularYa();
        EXPECT_EQ(debil->aguantaSubida, k.aguanta);
        EXPECT_EQ(p->getOrden().back() == debil, k.alFinal);
        if (k.filaCorte == -2) {
            motor.liberar();
            continue; // under 8 % the usual cut, ahead of whoever is weakest by its own measure
        }
        EXPECT_EQ(p->getCortesAnunciados(), k.filaCorte >= 0 ? 1 : 0);
        for (const CCiclista* c : g->miembros)
            EXPECT_EQ(c->cerebro.getReacciones().filaCorte, k.filaCorte >= 0 ? k.filaCorte : -1) << c->nombre;
        motor.liberar();
    }
}

// In a climb-free road's finale a body or tail rider whose bunch's speed asks more than his ceiling lets it go, until
// pl_km_soltarse_final km from the line. Worked by hand: shelter 1 (every shelter key neutral), a flat factor of 1 and a
// full-strength reserve (energy 100000: 100000 / 400000 + 0.75 = 1); on the flat a speed v asks
// (sqrt(1600 - 14.2857 v) - 40)^2, so 45 km/h asks (30.94 - 40)^2 = 82.1.
TEST_F(FormacionesTest, EnElFinalLlanoSeSueltaQuienNoAguantaLaVelocidad) {
    struct Caso {
        const char* km;      // pl_km_soltarse_final
        const char* final;   // pl_km_final_rapido
        bool puerto;         // a fourth-category climb on the road
        int segmento;        // where the bunch's head stands; the line is at 19000 points, 9.5 km
        float techo;
        bool deCabeza;       // the rider rides in the bunch's head
        bool seSuelta;
    };
    const Caso casos[] = {
        {"5", "15", false, 1, 80.0f, false, true},   // 9 km out, asked 82.1 of a ceiling of 80
        {"5", "15", false, 1, 85.0f, false, false},  // 82.1 is within 85
        {"5", "15", false, 8, 80.0f, false, true},   // 5.5 km out
        {"5", "15", false, 11, 80.0f, false, false}, // 4 km out: the bunch rides it in together
        {"0", "15", false, 1, 80.0f, false, false},  // the rule off
        {"5", "8", false, 1, 80.0f, false, false},   // 9 km out, before a finale of 8 km
        {"5", "15", true, 1, 80.0f, false, false},   // a road with a climb
        {"5", "15", false, 1, 80.0f, true, false},   // a head rider eases by other rules
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(testing::Message() << "key " << k.km << ", finale " << k.final << ", climb " << k.puerto
                                        << ", segment " << k.segmento << ", ceiling " << k.techo << ", head "
                                        << k.deCabeza);
        recorrido = k.puerto ? CRecorridoPrueba(std::vector<int>(20, 1000),
                                   {{SALIDA, 20}, {PUERTO_DE_CUARTA, 2000}, {LLEGADA, 19000}})
                             : recorridoLlanoFormaciones(20, 19000);
        arrancar(20, {{"pl_km_soltarse_final", k.km}, {"pl_km_final_rapido", k.final}, {"rr_ciclistas_control", "40"},
                      {"pl_ciclistas_corte", "300"}, {"pl_esfuerzo_normal", "1"}, {"pl_esfuerzo_cola", "1"},
                      {"pl_esfuerzo_x_altura", "0"}, {"pl_abrigo_llano", "1"}, {"pl_abrigo_rapido", "0"}});
        auto* p = dynamic_cast<GCompPeloton*>(cm().comportamientosDeGrupo(*gm().getGrupo(0)).front().get());
        ASSERT_NE(p, nullptr);
        CGrupo* g = gm().getGrupo(0);
        g->POS = {k.segmento, 0};
        g->nav.actual = buscarFila(45.0f);
        ASSERT_FLOAT_EQ(g->velocidad(), 45.0f);
        p->recalcularYa();
        ASSERT_EQ(p->getOrden().size(), 40u);
        CCiclista* c = (k.deCabeza ? p->getOrden()[1] : p->getOrden().back())->ciclista;
        ASSERT_FALSE(c->propio);
        CEstadoFisico& f = c->getEstadoFisico();
        f.fb[1] = 1.0f; // the flat factor
        f.energia = 100000.0f;
        f.cansancio = 60000.0f; // past the suffering share, short of exhaustion
        f.esfuerzoMaximo = k.techo;
        // Every rider but this one holds the speed.
        for (CCiclista* o : g->miembros)
            if (o != c) o->getEstadoFisico().esfuerzoMaximo = 1000.0f;
        p->recalcularYa();
        CReacciones& r = c->cerebro.getReacciones();
        EXPECT_EQ(r.activa, k.seSuelta);
        EXPECT_EQ(r.cuenta, k.seSuelta ? CReacciones::CUENTA_RELEVO : 0);
        EXPECT_EQ(r.soltandose, k.seSuelta);
        motor.liberar();
    }
}

TEST_F(FormacionesTest, EscapadaAnilloPaqueteYRelevos) {
    arrancar(3, {{"es_proporcion_cabeza", "0.6"}});
    auto cs = ciclistas();
    GComp* comp = nullptr;
    for (int i = 0; i < 5; ++i) comp = cm().asignar(cs[static_cast<size_t>(i)], CP_ESCAPADOS);
    auto* e = dynamic_cast<GCompEscapados*>(comp);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->getFactorRitmo(), -1.0f);
    e->colocar();
    // 5 x 0.6 + 1 = 4 in the ring, the puller included; 1 in the pack.
    ASSERT_EQ(e->getRelevo().size(), 4u);
    ASSERT_EQ(e->getPaquete().size(), 1u);
    EXPECT_EQ(e->getTurno(), 0);
    EXPECT_EQ(e->getLider()->estado, ICompEscapados::LIDER);
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(e->getRelevo()[i]->siguiente, e->getRelevo()[(i + 1) % 4]);
    EXPECT_GE(e->getPaquete()[0]->filaObjetivo, 14);
    EXPECT_EQ(e->getPaquete()[0]->estado, ICompEscapados::PAQUETE);
    EXPECT_GT(e->getFactorRitmo(), 0.0f);
    std::string t;
    e->volcar(t);
    EXPECT_EQ(t, "BREAKAWAY: LEADER " + std::to_string(e->getLider()->ciclista->id) + " RELAYING 4 PACK 1\n");
    // The turn goes to the member before the puller; the old puller falls in behind its ring successor.
    ICompEscapados* viejo = e->getLider();
    ICompEscapados* detrasDe = e->pasarTurno();
    EXPECT_EQ(e->getTurno(), 3);
    EXPECT_EQ(e->getRelevo()[3]->estado, ICompEscapados::LIDER);
    EXPECT_EQ(detrasDe, e->getRelevo()[1]);
    EXPECT_EQ(viejo->siguiente, detrasDe);
    // The pack rider joins the relay right after the puller.
    ICompEscapados* p = e->getPaquete()[0];
    p->unirseAlRelevo();
    ASSERT_EQ(e->getRelevo().size(), 5u);
    EXPECT_EQ(e->getRelevo()[0], p);  // after the puller at 3, wrapping
    EXPECT_EQ(e->getTurno(), 4);
    EXPECT_EQ(e->getLider()->siguiente, p);
    EXPECT_EQ(p->estado, ICompEscapados::RELEVANDO);
    // A relay rider goes to the pack; the turn stays with the puller.
    ICompEscapados* lider = e->getLider();
    p->irAlPaquete();
    EXPECT_EQ(e->getLider(), lider);
    EXPECT_EQ(e->getPaquete().size(), 1u);
}

TEST_F(FormacionesTest, EscapadaPierdeAlQueTira) {
    arrancar(3, {{"es_proporcion_cabeza", "0.6"}});
    auto cs = ciclistas();
    GComp* comp = nullptr;
    for (int i = 0; i < 4; ++i) comp = cm().asignar(cs[static_cast<size_t>(i)], CP_ESCAPADOS);
    auto* e = dynamic_cast<GCompEscapados*>(comp);
    ASSERT_NE(e, nullptr);
    e->colocar();
    ASSERT_EQ(e->getRelevo().size(), 3u);  // trunc(4 x 0.6 + 1)
    ASSERT_EQ(e->getPaquete().size(), 1u);
    // Removing the puller of a ring of three: the member before it (wrapping) pulls.
    ICompEscapados* antes = e->getRelevo()[2];
    cm().quitarCiclista(e->getLider()->ciclista);
    EXPECT_EQ(e->getLider(), antes);
    EXPECT_EQ(antes->estado, ICompEscapados::LIDER);
    // A ring of one never passes the turn and its puller cannot go to the pack.
    cm().quitarCiclista(e->getRelevo()[0] == antes ? e->getRelevo()[1]->ciclista : e->getRelevo()[0]->ciclista);
    ASSERT_EQ(e->getRelevo().size(), 1u);
    EXPECT_EQ(e->pasarTurno(), nullptr);
    e->getLider()->irAlPaquete();
    EXPECT_EQ(e->getRelevo().size(), 1u);
    // The only puller leaving: the pack's last rider takes over.
    ICompEscapados* paquete = e->getPaquete()[0];
    cm().quitarCiclista(e->getLider()->ciclista);
    EXPECT_EQ(e->getLider(), paquete);
    EXPECT_TRUE(e->getPaquete().empty());
    // The last puller leaving with an empty pack: nobody pulls, no division by an empty ring.
    ASSERT_EQ(cm().asignar(cs[5], CP_ESCAPADOS), e);  // waits unplaced and keeps the behaviour alive
    cm().quitarCiclista(paquete->ciclista);
    EXPECT_EQ(e->getTurno(), -1);
    EXPECT_EQ(e->getLider(), nullptr);
    EXPECT_EQ(e->getFactorRitmo(), -1.0f);
}

TEST_F(FormacionesTest, EtapaLlanaCompleta) {
    recorrido = recorridoLlanoFormaciones(12, 11000);
    // The bunch at the road's own speed: no flat road's factor, no finale's pace.
    arrancar(20, {{"pl_tiempo_corte", "100"}, {"pl_distancia_corte", "500"}, {"pl_p_base_corte", "0"},
                  {"pl_t_lider_normal", "100"}, {"pl_t_lider_subida", "50"}, {"ng_factor_llano", "1"},
                  {"pl_km_final_rapido", "0"}});
    int rotaciones = 0, intentos = 0;
    std::vector<int> lideres;
    for (int i = 0; i < 20000 && !estado().haTerminado(); ++i) {
        motor.update(100);
        for (GComp* g : cm().buscarComportamientos(CP_PELOTON)) {
            auto* p = static_cast<GCompPeloton*>(g);
            rotaciones = std::max(rotaciones, p->getRotaciones());
            intentos = std::max(intentos, p->getIntentosCorte());
            if (p->getLider() && (lideres.empty() || lideres.back() != p->getLider()->ciclista->id))
                lideres.push_back(p->getLider()->ciclista->id);
        }
    }
    ASSERT_TRUE(estado().haTerminado());
    EXPECT_GT(estado().getTick(), 4000);  // 11000 points at about 2 a tick
    CResultadoEtapa* r = motor.getResultado();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->numLlegadas(r->numMetas() - 1), 40);
    EXPECT_GT(rotaciones, 0);
    EXPECT_GT(lideres.size(), 2u);
    EXPECT_GT(intentos, 0);
}

TEST_F(FormacionesTest, JinetesDelPelotonProponen) {
    arrancar(20, {{"pl_variacion", "0"}, {"pl_espaciamiento", "4"}, {"pl_altura_base", "10"}, {"pl_abrigo_llano", "1"},
                  {"pl_prioridad_base", "3"}, {"pl_prioridad_maxima", "8"}, {"pl_impo_lon", "0.5"},
                  {"pl_probabilidad_meneo_lider", "0"}, {"pl_tendencia_derecha", "1000000000"},
                  {"pl_esfuerzo_normal", "1.0"}, {"pl_esfuerzo_cola", "0.9"}, {"pl_esfuerzo_x_altura", "0.05"}});
    auto* p = dynamic_cast<GCompPeloton*>(cm().comportamientosDeGrupo(*gm().getGrupo(0)).front().get());
    ASSERT_NE(p, nullptr);
    p->recalcularYa();
    ICompPeloton* lider = p->getOrden().front();
    lider->duracionTurno = 1000000;
    // Exactly at its row the leader never moves along the road; 3 rows ahead it moves back with 3 + trunc(1.5).
    struct Caso {
        int fila;
        TipoMovimiento tipo;
        int prioridad;
    } casos[] = {{10, TipoMovimiento::NULA, 0}, {7, TipoMovimiento::RETROCEDER, 4}, {13, TipoMovimiento::AVANZAR, 4},
                 {40, TipoMovimiento::AVANZAR, 8}};
    for (const Caso& c : casos) {
        lider->ciclista->fila = c.fila;
        const OrdenFisica* o = lider->actualizar();
        if (c.tipo == TipoMovimiento::NULA) {
            EXPECT_EQ(o, nullptr) << c.fila;
            continue;
        }
        ASSERT_NE(o, nullptr) << c.fila;
        EXPECT_EQ(o->tipo, c.tipo) << c.fila;
        EXPECT_EQ(o->prioridad, c.prioridad) << c.fila;
    }
    // Without spread the target row is line x spacing + the leader's row; the body saves effort line by line down
    // to the tail's effort.
    ICompPeloton* m = p->getOrden().back();
    ASSERT_EQ(m->estado, ICompPeloton::CUERPO);
    m->setPuesto(3);
    EXPECT_EQ(m->filaObjetivo, 22);
    EXPECT_FLOAT_EQ(m->getEsfuerzo(false), 0.9f);
    m->setPuesto(1);
    EXPECT_FLOAT_EQ(m->getEsfuerzo(false), 0.95f);
    EXPECT_FLOAT_EQ(m->getEsfuerzo(true), ajustesICompPeloton().esfuerzoCabeza);
    // A body rider at its row moves toward the leader's carril only.
    m->ciclista->fila = m->filaObjetivo;
    lider->ciclista->carril = 0;
    m->ciclista->carril = 6;
    const OrdenFisica* o = m->actualizar();
    if (o) {  // a redraw of the target row may send it along the road instead
        EXPECT_TRUE(o->tipo == TipoMovimiento::MOVER_LISTA || o->tipo == TipoMovimiento::ABRIR_PASO);
        if (o->tipo == TipoMovimiento::MOVER_LISTA) {
            EXPECT_EQ(o->a, IZQUIERDA);
        }
    }
    std::string t;
    m->volcar(t);
    EXPECT_EQ(t.rfind("ICOMPBUNCH STATE BODY ROW 1 POS (6,", 0), 0u) << t;
    m->estado = 9;
    CRegistroErrores registro;
    EXPECT_EQ(m->actualizar(), nullptr);
    EXPECT_FLOAT_EQ(m->getEsfuerzo(false), 1.0f);
    EXPECT_TRUE(registro.contiene(ICompPeloton::ERROR_ESTADO));
    m->estado = ICompPeloton::CUERPO;
}

// The wheels keep more air off a rider the faster the bunch goes: with pl_abrigo_rapido 0.2 a body rider's factor of
// 1.0 stays 1.0 at 40 km/h, is 0.9 at 45 and 0.8 at 50 and beyond; the tail's 0.9 is 0.81 and 0.72. On a road of 2 %
// or more either way, up a climb (the head's factor for everyone) and with the key at 0, the factors are as ever.
TEST_F(FormacionesTest, ElAbrigoDeLasRuedasCreceConLaVelocidadEnElLlano) {
    struct TCaso {
        const char* nombre;
        float pendiente;
        float kmh; // a row of the speed ladder
        const char* abrigo;
        float cuerpo, cola;
    } casos[] = {
        {"40 km/h", 0.0f, 40.0f, "0.2", 1.0f, 0.9f},
        {"45 km/h", 0.0f, 45.0f, "0.2", 0.9f, 0.81f},
        {"50.4 km/h", 0.0f, 50.4f, "0.2", 0.8f, 0.72f},
        {"60 km/h", 0.0f, 60.0f, "0.2", 0.8f, 0.72f},
        {"45 km/h down 1.5 %", -1.5f, 45.0f, "0.2", 0.9f, 0.81f},
        {"45 km/h up 3 %", 3.0f, 45.0f, "0.2", 1.0f, 0.9f},
        {"60 km/h down 3 %", -3.0f, 60.0f, "0.2", 1.0f, 0.9f},
        {"the key at 0", 0.0f, 60.0f, "0", 1.0f, 0.9f},
    };
    for (const TCaso& c : casos) {
        SCOPED_TRACE(c.nombre);
        recorrido = recorridoLlanoFormaciones(4, 3800);
        recorrido.segmentos[0].pendiente = c.pendiente;
        motor.liberar();
        arrancar(20, {{"pl_esfuerzo_normal", "1.0"}, {"pl_esfuerzo_cola", "0.9"}, {"pl_esfuerzo_x_altura", "0"},
                         {"pl_abrigo_rapido", c.abrigo}, {"pl_abrigo_llano", "1"}});
        CGrupo* g = gm().getGrupo(0);
        ASSERT_NE(g, nullptr);
        g->nav.actual = buscarFila(c.kmh);
        ASSERT_FLOAT_EQ(g->velocidad(), c.kmh);
        auto* p = dynamic_cast<GCompPeloton*>(cm().comportamientosDeGrupo(*g).front().get());
        ASSERT_NE(p, nullptr);
        p->recalcularYa();
        ICompPeloton* m = p->getOrden().back();
        ASSERT_EQ(m->estado, ICompPeloton::CUERPO);
        EXPECT_NEAR(m->getEsfuerzo(false), c.cuerpo, 1e-5f);
        EXPECT_FLOAT_EQ(m->getEsfuerzo(true), ajustesICompPeloton().esfuerzoCabeza);
        m->estado = ICompPeloton::COLA;
        EXPECT_NEAR(m->getEsfuerzo(false), c.cola, 1e-5f);
        m->estado = ICompPeloton::CUERPO;
    }
}

TEST_F(FormacionesTest, JinetesDeLaEscapadaRelevanYCaen) {
    arrancar(3, {{"es_proporcion_cabeza", "0.6"}, {"es_altura_base", "10"}, {"es_probabilidad_meneo", "1.1"},
                 {"es_prioridad_base", "3"}, {"es_prioridad_alta", "6"}, {"es_relevo_llano", "1"}});
    auto cs = ciclistas();
    GComp* comp = nullptr;
    for (int i = 0; i < 5; ++i) comp = cm().asignar(cs[static_cast<size_t>(i)], CP_ESCAPADOS);
    auto* e = dynamic_cast<GCompEscapados*>(comp);
    ASSERT_NE(e, nullptr);
    e->colocar();
    ICompEscapados* lider = e->getLider();
    lider->duracionTurno = 1000000;
    // At its row the puller starts a meneo and proposes nothing in that step; then it drifts.
    lider->ciclista->fila = 10;
    lider->ciclista->carril = 3;
    EXPECT_EQ(lider->actualizar(), nullptr);
    EXPECT_TRUE(lider->meneo.activo);
    EXPECT_EQ(lider->meneo.direccion, DERECHA);
    lider->ciclista->fila = 14;
    const OrdenFisica* o = lider->actualizar();
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->tipo, TipoMovimiento::MOVER_HACIA);
    EXPECT_EQ(o->a, ADELANTE);
    EXPECT_EQ(o->prioridad, 6);
    // A relay rider follows four rows behind the rider ahead of it in the ring.
    ICompEscapados* r = e->getRelevo()[1];
    ASSERT_EQ(r->estado, ICompEscapados::RELEVANDO);
    o = r->actualizar();
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->tipo, TipoMovimiento::SEGUIR_A);
    EXPECT_EQ(o->a, r->siguiente->ciclista->carril);
    EXPECT_EQ(o->b, r->siguiente->ciclista->fila + 4);
    // The turn over: the puller falls back beside the new puller.
    lider->duracionTurno = 0;
    lider->desde = -1;
    lider->ciclista->fila = 10;
    e->getRelevo()[1]->ciclista->fila = 20;  // the rider it will fall in behind
    o = lider->actualizar();
    EXPECT_EQ(lider->estado, ICompEscapados::CAYENDO);
    EXPECT_EQ(lider->siguiente, e->getRelevo()[1]);
    EXPECT_EQ(e->getLider(), e->getRelevo()[3]);
    ASSERT_NE(o, nullptr);
    EXPECT_TRUE(o->tipo == TipoMovimiento::MOVER_LISTA || o->tipo == TipoMovimiento::MOVER_HACIA);
    // Four rows behind the rider it follows, it relays again.
    lider->ciclista->fila = lider->siguiente->ciclista->fila + 4;
    o = lider->actualizar();
    EXPECT_EQ(lider->estado, ICompEscapados::RELEVANDO);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->tipo, TipoMovimiento::SEGUIR_A);
    EXPECT_FLOAT_EQ(lider->getEsfuerzo(false), ajustesICompEscapados().esfuerzoRelevando);
    std::string t;
    lider->volcar(t);
    EXPECT_EQ(t, "ICOMP BREAKAWAY: IDX " + std::to_string(lider->ciclista->numero) + " STD RELAYING ROW " +
                     std::to_string(lider->ciclista->fila) + " FOLLOW " +
                     std::to_string(lider->siguiente->ciclista->numero) + "\n");
}
