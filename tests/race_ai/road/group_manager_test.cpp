#include "race_ai/road/group_manager.h"

#include <algorithm>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "core/informe_error.h"
#include "fixtures_ia.h"
#include "race_ai/spine/bus_eventos_ia.h"
#include "race_ai/riders/ciclista.h"
#include "race_ai/riders/estado_fisico.h"
#include "race_ai/formations/comportamiento.h"
#include "race_ai/formations/comportamientos_grupo.h"
#include "race_ai/road/grupo.h"
#include "race_ai/spine/init_file.h"
#include "race_ai/spine/tabla_recorrido.h"

namespace {
class CEscuchaPrueba : public CEscuchaEventosIA {
public:
    void procesarEvento(const PEventoIA& e) override {
        tipos.push_back(e->tipo);
        if (e->tipo == SEP_GRUPO) {
            const auto& s = static_cast<const CEventoSeparacion&>(*e);
            separacion = {s.tipoSeparacion, s.grupo, s.nuevo};
        }
        if (e->tipo == FUS_GRUPOS || e->tipo == ANTES_FUS_GRUPOS) {
            const auto& f = static_cast<const CEventoFusion&>(*e);
            tipoFusion = f.tipoFusion;
            queda = f.queda;
        }
    }
    std::vector<int> tipos;
    std::tuple<int, CGrupo*, CGrupo*> separacion{-1, nullptr, nullptr};
    int tipoFusion = -1;
    CGrupo* queda = nullptr;
};

class CComportamientosPrueba : public CInterfazComportamientosGrupo {
public:
    int numComportamientos(const CGrupo&) const override { return 0; }
    float getRitmoPedido(const CGrupo&, int) const override { return -1.0f; }
    bool tieneComportamiento(const CGrupo& g, int tipo) const override { return tipo == CP_ESCAPADOS && &g == escapado; }
    void alIntercambiar(int numero) override { intercambios.push_back(numero); }
    const CGrupo* escapado = nullptr;
    std::vector<int> intercambios;
};

class GroupManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        CRecorridoPrueba r({4000, 4000, 4000}, {});
        tabla.rellenar(r);
        busEventosIA().limpiar();
        busEventosIA().suscribirTodos(&escucha);
        gm = std::make_unique<CGroupManager>(nullptr, tabla);
    }
    void TearDown() override {
        gm.reset();
        busEventosIA().limpiar();
    }
    CGrupo* crear(int punto, float kmh = 36.0f, int filas = 20) { return gm->crearGrupo(0, punto, kmh, filas); }
    std::unique_ptr<CCiclista> ciclista(int id) {
        return std::make_unique<CCiclista>("C" + std::to_string(id), id, 0, TPerfilFisico{});
    }
    DescriptorGrupo& d(const CGrupo* g) { return *gm->getDescriptor(g); }
    std::string texto() const {
        std::string t;
        gm->toString(t);
        return t;
    }
    int punto(const TPosicionTramo& p) const { return tabla.puntoAbsoluto(p); }

    CTablaRecorrido tabla;
    CEscuchaPrueba escucha;
    std::unique_ptr<CGroupManager> gm;
};
}  // namespace

TEST_F(GroupManagerTest, UnSoloGrupo) {
    CGrupo* g = crear(100);
    EXPECT_EQ(escucha.tipos, std::vector<int>{CREACION_GRUPOS});
    EXPECT_EQ(g->numero, 0);
    EXPECT_EQ(texto(), "GROUP MANAGER: 1 GROUPS\nGRP 0 STATE: NORM REF -1 -1 CHK R0 D0 DIS -1\n");
    for (int t = 0; t < 5; ++t) gm->update(t);
    EXPECT_EQ(texto(), "GROUP MANAGER: 1 GROUPS\nGRP 0 STATE: NORM REF -1 -1 CHK R50 D0 DIS -1\n");
    EXPECT_EQ(d(g).estado, EstadoDescriptor::NORM);
    EXPECT_EQ(gm->diferenciaTiempo(g, g), -1);
}

TEST_F(GroupManagerTest, OrdenYNumeracion) {
    CGrupo* b = crear(1000);
    CGrupo* a = crear(500);
    CGrupo* c = crear(1500);
    EXPECT_EQ(gm->getGrupo(0), a);
    EXPECT_EQ(gm->getGrupo(1), b);
    EXPECT_EQ(gm->getGrupo(2), c);
    EXPECT_EQ(c->numero, 2);
    EXPECT_EQ(gm->getGrupo(3), nullptr);
    d(a).hueco = 5;
    d(b).hueco = 7;
    // Both ends included, in either order; a group with itself gives its own gap.
    EXPECT_EQ(gm->diferenciaTiempo(a, a), 5);
    EXPECT_EQ(gm->diferenciaTiempo(a, b), 12);
    EXPECT_EQ(gm->diferenciaTiempo(b, a), 12);
    EXPECT_EQ(gm->diferenciaTiempo(a, c), 11);
    EXPECT_EQ(gm->distancia(a->POS, b->POS), 500);
}

TEST_F(GroupManagerTest, CuandoEmpiezaUnaFusion) {
    struct Caso {
        int hueco;
        int distancia;     // from the rear head to the front tail
        bool masRapido;
        EstadoDescriptor delante;
        bool fusion;
    };
    const EstadoDescriptor N = EstadoDescriptor::NORM;
    for (const Caso& k : {
             Caso{9, 60, true, N, true},  // a short gap and faster: at once
             Caso{10, 60, true, N, false},
             Caso{10, 40, true, N, true},  // within the fusion distance
             Caso{10, 40, false, N, true},
             Caso{10, 41, true, N, false},
             Caso{-1, 80, true, N, true},  // unmeasured: twice the distance, when faster
             Caso{-1, 81, true, N, false},
             Caso{-1, 10, false, N, false},
             Caso{9, 60, true, EstadoDescriptor::FUSI, false},  // never with a group busy with another
             Caso{9, 60, true, EstadoDescriptor::SEPA, false},
         }) {
        gm->vaciar();
        CGrupo* b = crear(2000);
        CGrupo* a = crear(2000 - 19 - k.distancia);
        ASSERT_EQ(d(a).estado, N);  // same rhythm at creation: no fusion
        a->nav.RTM = k.masRapido ? 1.0f : 0.9f;
        d(a).hueco = d(a).huecoAnterior = k.hueco;
        d(b).estado = k.delante;
        gm->update(0);
        const bool fusion = d(a).estado == EstadoDescriptor::FUSI;
        EXPECT_EQ(fusion, k.fusion) << k.hueco << " " << k.distancia;
        if (fusion) {
            EXPECT_EQ(d(a).activo, 1);
            EXPECT_EQ(d(b).activo, 0);
            EXPECT_EQ(d(a).siguienteParejas, 1);
            EXPECT_EQ(a->bloqueado, 1);
            EXPECT_EQ(b->bloqueado, 1);
            EXPECT_EQ(a->nav.modo, RITMO_FIJADO);
            EXPECT_FLOAT_EQ(a->nav.RITMO_F, a->nav.RTM);
        } else if (k.hueco == 10) {
            EXPECT_EQ(d(a).siguienteParejas, 10);  // extrapolated: t + 2 x 10 - 10
        }
    }
}

// Up a steep ramp a cut's front part rides what its five strongest can climb, not a share of the bunch's pace, and
// the rear part as much below its usual share. Riders with energy 100,000 (scale 1.0) at effort 64 climb at
// (-0.04 x 64 + 2.8 x 8) / (1.42 - 0.008 x climbing) km/h: 19.84 / 0.78 = 25.44 rated 80, 19.84 / 1.18 = 16.81 rated
// 30. The road's own speed at 9 % is (20 - 9) x 2 + 9 x 9 x 2/27 = 28 km/h, so five climbers rated 80 ride 0.9085.
TEST_F(GroupManagerTest, UnCorteEnUnaRampaVaAlRitmoDeSusMasFuertes) {
    CRecorridoPrueba r({4000, 4000, 4000}, {});
    r.segmentos[1].pendiente = 9.0f;
    gm.reset();
    tabla = CTablaRecorrido();
    tabla.rellenar(r);
    struct Caso {
        const char* nombre;
        const char* clave;  // gm_corte_empinado
        int punto;          // the group's head
        int subida, esfuerzo;
        float delante, detras;  // RITMO_F with RTM 1.0
    };
    const float fuertes = 19.84f / 0.78f / 28.0f;
    const Caso casos[] = {
        {"on the ramp: the climbers' pace", "8", 6000, 80, 64, fuertes, 0.85f * fuertes / 1.05f},
        {"off (1000): a share of the bunch's", "1000", 6000, 80, 64, 1.05f, 0.85f},
        {"on the flat: as before", "8", 2000, 80, 64, 1.05f, 0.85f},
        // Rated 99 at effort 99: (-3.96 + 2.8 x 9.95) / 0.628 = 38.1 km/h, above 1.05 x 28: never raised.
        {"climbers faster than the share", "8", 6000, 99, 99, 1.05f, 0.85f},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        const CInitFile fichero(ajustesPrueba({{"gm_corte_empinado", k.clave}}));
        gm = std::make_unique<CGroupManager>(&fichero, tabla);
        CGrupo* g = crear(k.punto, 40.0f, 60);
        g->nav.RTM = 1.0f;
        std::vector<std::unique_ptr<CCiclista>> ciclistas;
        auto agregar = [&](int subida, int carril, int fila) {
            TPerfilFisico p{};
            p[0] = subida;
            p[9] = 50;  // form with no bonus; reliability 0 gives no bad day
            ciclistas.push_back(std::make_unique<CCiclista>("C", static_cast<int>(ciclistas.size()) + 1, 0, p));
            CEstadoFisico& f = ciclistas.back()->getEstadoFisico();
            f.energia = 100000.0f;
            f.setEsfuerzoObjetivo(static_cast<float>(k.esfuerzo));
            ASSERT_TRUE(g->agregarCiclista(ciclistas.back().get(), carril, fila, 0));
        };
        for (int i = 0; i < 5; ++i) agregar(k.subida, i, 0);
        agregar(30, 5, 0);   // the weakest of the front part does not set its pace
        agregar(30, 0, 30);  // nor do those behind the cut
        ASSERT_TRUE(gm->separarGrupo(g, 10, SEP_CORTE));
        EXPECT_NEAR(gm->getGrupo(1)->nav.RITMO_F, k.delante, 0.001f);
        EXPECT_NEAR(g->nav.RITMO_F, k.detras, 0.001f);
        gm->vaciar();
        gm.reset();
    }
}

// Uphill a group that rides no faster than the one ahead stays apart however near, unless it touches it: riders
// who could not hold the pace of the group ahead do not ride back into it.
TEST_F(GroupManagerTest, CuestaArribaElGrupoQueNoEsMasRapidoNoSeFunde) {
    CRecorridoPrueba r({4000, 4000, 4000}, {});
    for (auto& s : r.segmentos) s.pendiente = 6.0f;
    gm.reset();
    tabla = CTablaRecorrido();
    tabla.rellenar(r);
    gm = std::make_unique<CGroupManager>(nullptr, tabla);
    struct Caso {
        int distancia;  // from the rear head to the front tail
        bool masRapido;
        bool fusion;
    };
    for (const Caso& k : {Caso{40, false, false}, Caso{11, false, false}, Caso{10, false, true}, Caso{40, true, true}}) {
        gm->vaciar();
        CGrupo* b = crear(2000);
        CGrupo* a = crear(2000 - 19 - k.distancia);
        b->nav.RTM = 1.0f;
        a->nav.RTM = k.masRapido ? 1.1f : 1.0f;
        d(a).estado = d(b).estado = EstadoDescriptor::NORM;
        d(a).hueco = d(a).huecoAnterior = 10;
        gm->update(0);
        EXPECT_EQ(d(a).estado == EstadoDescriptor::FUSI, k.fusion) << k.distancia << " " << k.masRapido;
    }
}

TEST_F(GroupManagerTest, UnGrupoRapidoCreadoCercaEmpiezaLaFusion) {
    CGrupo* b = crear(2000);
    CGrupo* a = crear(2000 - 19 - 80, 40.0f);
    EXPECT_EQ(d(a).estado, EstadoDescriptor::FUSI);
    EXPECT_EQ(d(a).tipoFusion, FUS_CONECTAR);
    EXPECT_EQ(d(b).estado, EstadoDescriptor::FUSI);
}

TEST_F(GroupManagerTest, TipoDeFusion) {
    CComportamientosPrueba comp;
    gm->setComportamientos(&comp);
    CGrupo* b = crear(2000);
    comp.escapado = b;
    CGrupo* a = crear(1950, 40.0f);
    EXPECT_EQ(a->comportamientos, &comp);
    EXPECT_EQ(d(a).tipoFusion, FUS_ALCANZAR);
}

// Against the clock a rider who catches another rides past him in a group of his own: no merge begins, nothing
// holds him to the slower pace, and the list follows the road at every step (it swaps the two as he passes, and
// tells the behaviours, kept by group number, once).
TEST_F(GroupManagerTest, ContraRelojElMasRapidoPasaSinFusionar) {
    CComportamientosPrueba comp;
    gm->setComportamientos(&comp);
    gm->setContrarreloj(true);
    auto ca = ciclista(1), cb = ciclista(2);
    CGrupo* b = crear(2000);
    CGrupo* a = crear(1950, 40.0f);
    ASSERT_TRUE(a->agregarCiclista(ca.get(), 4, 3, 0));
    ASSERT_TRUE(b->agregarCiclista(cb.get(), 8, 3, 0));
    EXPECT_EQ(d(a).estado, EstadoDescriptor::NORM);
    int t = 0;
    for (; t < 3000 && gm->getGrupo(1) == b; ++t) {
        gm->update(t);
        ASSERT_EQ(gm->numGrupos(), 2) << t;
        EXPECT_EQ(d(a).estado, EstadoDescriptor::NORM) << t;
        const auto primero = [&](const CGrupo* g) {
            return punto(g->POS) - g->miembros.front()->fila + std::max(0.0f, g->fraccion);
        };
        EXPECT_LE(primero(gm->getGrupo(0)), primero(gm->getGrupo(1))) << t;
    }
    ASSERT_EQ(gm->getGrupo(1), a) << "never passed";
    EXPECT_EQ(comp.intercambios, std::vector<int>{0});
    EXPECT_EQ(a->miembros.size(), 1u);
    EXPECT_EQ(b->miembros.size(), 1u);
    EXPECT_EQ(std::count(escucha.tipos.begin(), escucha.tipos.end(), FUS_GRUPOS), 0);
    // He rides on at his own pace, away from the rider he passed.
    for (int fin = t + 600; t < fin; ++t)
        gm->update(t);
    EXPECT_GT(punto(a->POS) - a->miembros.front()->fila, punto(b->POS) - b->miembros.front()->fila + 20);
}

TEST_F(GroupManagerTest, UnaFusionCompleta) {
    auto ca = ciclista(1), cb = ciclista(2);
    CGrupo* b = crear(2000);
    CGrupo* a = crear(1950, 40.0f);
    ASSERT_TRUE(a->agregarCiclista(ca.get(), 6, 3, 0));
    ASSERT_TRUE(b->agregarCiclista(cb.get(), 2, 5, 0));
    ASSERT_EQ(d(a).estado, EstadoDescriptor::FUSI);
    int t = 0;
    for (; t < 3000 && gm->numGrupos() == 2; ++t) {
        const int distancia = gm->distancia(a->POS, b->cola);
        gm->update(t);
        if (gm->numGrupos() == 2 && !d(a).enContacto) {
            EXPECT_GT(distancia, -5) << t;
        }
    }
    ASSERT_EQ(gm->numGrupos(), 1);
    EXPECT_EQ(gm->getGrupo(0), a);
    EXPECT_EQ(escucha.tipos, (std::vector<int>{CREACION_GRUPOS, CREACION_GRUPOS, ANTES_FUS_GRUPOS, FUS_GRUPOS}));
    EXPECT_EQ(escucha.tipoFusion, FUS_CONECTAR);
    EXPECT_EQ(escucha.queda, a);
    EXPECT_EQ(a->miembros, (VectorIA<CCiclista*>{ca.get(), cb.get()}));
    EXPECT_EQ(cb->grupo, a);
    EXPECT_EQ(d(a).estado, EstadoDescriptor::NORM);
    EXPECT_EQ(a->bloqueado, 0);
    EXPECT_EQ(a->nav.modo, NORMAL);
    // The rear rider stays behind the front one.
    EXPECT_GT(ca->fila, cb->fila);
    EXPECT_EQ(a->rejilla.ocupante(2, cb->fila), cb.get());
    EXPECT_EQ(a->rejilla.ocupante(6, ca->fila), ca.get());
}

TEST_F(GroupManagerTest, FusionarGruposDirectamente) {
    CGrupo* b = crear(2000);
    CGrupo* a = crear(1800);
    a->bloqueoCarrera = 1;
    EXPECT_FALSE(gm->fusionarGrupos(a, b, FUS_CONECTAR));
    EXPECT_EQ(gm->numGrupos(), 2);
    a->bloqueoCarrera = 0;
    b->nav.RTM = 1.3f;
    CRegistroErrores registro;
    EXPECT_TRUE(gm->fusionarGrupos(a, b, 9));
    EXPECT_TRUE(registro.contiene("TIPO DE FUSION ABSURDO EN GROUP MANAGER"));
    EXPECT_EQ(gm->numGrupos(), 1);
    EXPECT_FLOAT_EQ(a->nav.RTM, 0.9f);  // only a connection takes the front group's rhythm
    EXPECT_EQ(punto(a->POS), 2000);
    EXPECT_EQ(a->getLargo(), 20 + 200 - 20 + 20);
}

TEST_F(GroupManagerTest, SepararPorTipo) {
    struct Caso {
        int tipo;
        float ritmoDetras, ritmoDelante;  // RITMO_F, with RTM 1.0 behind
        float rtmDelante;
        float finDetras, finDelante;  // RTM once the separation ends
    };
    constexpr float A = 1.10546875f;
    auto a = ciclista(1), b = ciclista(2);
    for (const Caso& k : {Caso{SEP_CORTE, 0.85f, 1.05f, 1.0f, 0.85f, 1.05f},
                          Caso{SEP_ATAQUE, 1.0f, A, A, 1.0f, A},
                          Caso{SEP_DESCOLGARSE, 0.8f, 1.0f, 1.0f, 0.8f, 1.0f},
                          Caso{SEP_REBASAR, 0.9f, 1.2f, 1.0f, 1.0f, 1.0f},
                          Caso{SEP_OTRO, 0.9f, 1.1f, 1.0f, 0.9f, 1.1f}}) {
        gm->vaciar();
        CGrupo* g = crear(2000, 40.0f, 60);
        escucha.tipos.clear();
        ASSERT_TRUE(g->agregarCiclista(a.get(), 0, 0, 0));
        ASSERT_TRUE(g->agregarCiclista(b.get(), 0, 30, 0));
        EXPECT_FALSE(gm->separarGrupo(g, 2, k.tipo));  // not an empty row
        ASSERT_TRUE(gm->separarGrupo(g, 10, k.tipo));
        ASSERT_EQ(gm->numGrupos(), 2);
        CGrupo* n = gm->getGrupo(1);
        EXPECT_EQ(gm->getGrupo(0), g);
        EXPECT_EQ(n->miembros, VectorIA<CCiclista*>{a.get()});
        EXPECT_EQ(escucha.tipos, std::vector<int>{SEP_GRUPO});
        EXPECT_EQ(escucha.separacion, std::make_tuple(k.tipo, g, n));
        EXPECT_EQ(d(g).estado, EstadoDescriptor::SEPA);
        EXPECT_EQ(d(g).activo, 1);
        EXPECT_EQ(d(n).estado, EstadoDescriptor::SEPA);
        EXPECT_EQ(d(n).activo, 0);
        EXPECT_EQ(g->bloqueado + n->bloqueado, 2);
        EXPECT_FALSE(gm->separarGrupo(g, 2, k.tipo));  // not in NORM
        // Compacted and given 40 rows: behind the rear riders, in front of the front ones.
        EXPECT_EQ(g->getLargo(), 1 + 4 + 1 + 40);
        EXPECT_EQ(n->getLargo(), 40 + 1 + 4 + 1);
        EXPECT_EQ(a->fila, 41);
        EXPECT_FLOAT_EQ(g->nav.RITMO_F, k.ritmoDetras) << k.tipo;
        EXPECT_FLOAT_EQ(n->nav.RITMO_F, k.ritmoDelante) << k.tipo;
        EXPECT_FLOAT_EQ(n->nav.RTM, k.rtmDelante) << k.tipo;
        // The gap has grown past the reference: the separation ends.
        d(g).hueco = 81;
        gm->update(0);
        EXPECT_EQ(d(g).estado, EstadoDescriptor::NORM);
        EXPECT_EQ(d(n).estado, EstadoDescriptor::NORM);
        EXPECT_EQ(g->bloqueado + n->bloqueado, 0);
        EXPECT_EQ(g->nav.modo, NORMAL);
        EXPECT_FLOAT_EQ(g->nav.RTM, k.finDetras) << k.tipo;
        EXPECT_FLOAT_EQ(n->nav.RTM, k.finDelante) << k.tipo;
    }
    CRegistroErrores registro;
    gm->vaciar();
    CGrupo* g = crear(2000, 40.0f, 60);
    EXPECT_TRUE(gm->separarGrupo(g, 10, 7));
    EXPECT_TRUE(registro.contiene("TIPO DE SEPARACION ABSURDO EN GROUP MANAGER"));
}

TEST_F(GroupManagerTest, EliminarGrupos) {
    CGrupo* a = crear(500);
    CGrupo* b = crear(1000);
    gm->update(0);
    d(a).hueco = 4;
    d(a).huecoAnterior = 3;
    d(a).siguienteParejas = 90;
    // The leader goes: the new leader's pair check falls due at once.
    gm->programarEliminacion(b);
    gm->programarEliminacion(b);
    escucha.tipos.clear();
    gm->update(1);
    EXPECT_EQ(escucha.tipos, std::vector<int>{ELIMINACION_GRUPO});
    ASSERT_EQ(gm->numGrupos(), 1);
    EXPECT_EQ(d(a).hueco, -1);
    EXPECT_EQ(d(a).huecoAnterior, -2);
    EXPECT_EQ(a->numero, 0);

    // The chaser of a fusion whose front group goes is freed.
    CGrupo* c = crear(1000);
    CGrupo* e = crear(950, 40.0f);
    ASSERT_EQ(d(e).estado, EstadoDescriptor::FUSI);
    gm->eliminarGrupo(c);
    EXPECT_EQ(d(e).estado, EstadoDescriptor::NORM);
    EXPECT_EQ(e->bloqueado, 0);
    EXPECT_EQ(e->nav.modo, NORMAL);
    // And the front group of a fusion whose chaser goes.
    CGrupo* f = crear(1500);
    CGrupo* h = crear(1450, 40.0f);
    ASSERT_EQ(d(f).estado, EstadoDescriptor::FUSI);
    gm->eliminarGrupo(h);
    EXPECT_EQ(d(f).estado, EstadoDescriptor::NORM);
    EXPECT_EQ(f->bloqueado, 0);

    CRegistroErrores registro;
    d(a).estado = EstadoDescriptor::NULO;
    d(a).siguienteParejas = 0;
    gm->update(2);
    EXPECT_TRUE(registro.contiene("ESTADO NULO EN UN DESCRIPTOR DE GRUPO EN COMPMANAGER"));
}

// A faster group that has caught one busy with another group (merging or splitting) cannot begin its own fusion
// with it; it rides on its heels instead of through it, and begins the fusion as soon as the other is free.
TEST_F(GroupManagerTest, NoAtraviesaAlGrupoOcupadoDeDelante) {
    for (const EstadoDescriptor ocupado : {EstadoDescriptor::FUSI, EstadoDescriptor::SEPA}) {
        gm->vaciar();
        CGrupo* b = crear(2000, 30.0f);
        CGrupo* a = crear(2000 - 19 - 60, 30.0f);
        a->nav.RTM = 1.0f;  // 40 km/h on the flat against 30
        d(b).estado = ocupado;
        for (int t = 0; t < 1200; ++t) {
            gm->update(t);
            ASSERT_LT(punto(a->POS), punto(b->POS)) << t;
            ASSERT_GT(gm->distancia(a->POS, b->cola), -20) << t;
        }
        EXPECT_EQ(d(a).estado, EstadoDescriptor::NORM);
        EXPECT_LE(a->nav.actual.indice, b->nav.actual.indice);
        d(b).estado = EstadoDescriptor::NORM;
        gm->update(1200);
        EXPECT_EQ(d(a).estado, EstadoDescriptor::FUSI);
        EXPECT_EQ(d(b).estado, EstadoDescriptor::FUSI);
    }
}

// The chaser reaches a group whose riders and its own do not fit in one grid: the merge is refused, and instead
// of both riding locked at a frozen speed for ever, the fusion is called off. The long grid ahead is trimmed to
// its riders, the chaser catches them for real and the merge is made then.
TEST_F(GroupManagerTest, UnaFusionQueNoCabeSeAnula) {
    auto ca = ciclista(1), cb = ciclista(2), cc = ciclista(3);
    CGrupo* b = crear(2000, 30.0f, 560);
    ASSERT_TRUE(b->agregarCiclista(cb.get(), 4, 10, 0));
    ASSERT_TRUE(b->agregarCiclista(cc.get(), 8, 40, 0));
    CGrupo* a = crear(punto(b->cola) - 30, 40.0f);
    ASSERT_TRUE(a->agregarCiclista(ca.get(), 6, 5, 0));
    ASSERT_EQ(d(a).estado, EstadoDescriptor::FUSI);
    ASSERT_FALSE(CGrupo::puedeFusionar(*a, *b));
    int t = 0;
    for (; t < 100 && d(a).estado == EstadoDescriptor::FUSI; ++t) gm->update(t);
    ASSERT_EQ(gm->numGrupos(), 2);
    EXPECT_EQ(d(a).estado, EstadoDescriptor::NORM);
    EXPECT_EQ(d(b).estado, EstadoDescriptor::NORM);
    EXPECT_EQ(a->bloqueado + b->bloqueado, 0);
    EXPECT_EQ(a->nav.modo, NORMAL);
    EXPECT_EQ(b->nav.modo, NORMAL);
    EXPECT_LT(b->getLargo(), 100);
    const int rezagado = punto(b->POS) - cc->fila;
    for (; t < 5000 && gm->numGrupos() == 2; ++t) {
        ASSERT_LT(punto(a->POS) - ca->fila, punto(b->POS) - cc->fila) << t;  // behind the last rider ahead
        gm->update(t);
    }
    ASSERT_EQ(gm->numGrupos(), 1);
    EXPECT_EQ(gm->getGrupo(0), a);
    EXPECT_GT(ca->fila, cc->fila);
    EXPECT_GT(punto(a->POS) - cc->fila, rezagado);
}

// A split's front part is paired with the group it came from, even when padding in front of a grid has carried
// the head of another group's grid behind the split group's.
TEST_F(GroupManagerTest, LaSeparacionEmparejaLasDosPartes) {
    auto p = ciclista(1), q = ciclista(2);
    CGrupo* g = crear(2000, 40.0f, 60);
    CGrupo* y = crear(2100);
    ASSERT_TRUE(g->agregarCiclista(p.get(), 0, 0, 0));
    ASSERT_TRUE(g->agregarCiclista(q.get(), 0, 30, 0));
    y->DST = y->POS = tabla.mover(y->POS, -110);
    y->calcularCola();
    ASSERT_TRUE(gm->separarGrupo(g, 10, SEP_CORTE));
    ASSERT_EQ(gm->numGrupos(), 3);
    CGrupo* n = gm->getGrupo(1);
    EXPECT_EQ(n->miembros, VectorIA<CCiclista*>{p.get()});
    EXPECT_EQ(gm->getGrupo(0), g);
    EXPECT_EQ(gm->getGrupo(2), y);
    EXPECT_EQ(d(g).estado, EstadoDescriptor::SEPA);
    EXPECT_EQ(d(g).activo, 1);
    EXPECT_EQ(d(n).estado, EstadoDescriptor::SEPA);
    EXPECT_EQ(d(y).estado, EstadoDescriptor::NORM);
    EXPECT_EQ(y->bloqueado, 0);
}

// A split ends once its gap has not grown by a second (10 ticks) over gm_separacion_estancada (1800 ticks): two
// parts held a few seconds apart at the split's paces would otherwise ride so to the finish. A gap that keeps
// growing, however slowly, keeps the split until it reaches gm_referencia_separacion.
TEST_F(GroupManagerTest, UnaSeparacionQueNoCreceTermina) {
    struct Caso {
        const char* nombre;
        int huecoCada600; // ticks the gap grows by every minute, from 30
        int tick;         // ticks ridden since the split
        bool sigue;
    };
    const Caso casos[] = {
        {"held at 3 s, one window", 0, 1799, true},
        {"held at 3 s, two windows", 0, 3601, false},
        {"growing a tenth of a second a minute", 1, 3601, false},
        {"growing half a second a minute", 5, 3601, true},
    };
    // 400 km: room for the hour the parts ride.
    CRecorridoPrueba largo(std::vector<int>(100, 4000), {});
    tabla.rellenar(largo);
    gm = std::make_unique<CGroupManager>(nullptr, tabla);
    auto p = ciclista(1), q = ciclista(2);
    int tick = 0; // the race's clock runs on from case to case
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        gm->vaciar();
        CGrupo* g = crear(2000, 40.0f, 60);
        ASSERT_TRUE(g->agregarCiclista(p.get(), 0, 0, 0));
        ASSERT_TRUE(g->agregarCiclista(q.get(), 0, 30, 0));
        ASSERT_TRUE(gm->separarGrupo(g, 10, SEP_CORTE));
        CGrupo* n = gm->getGrupo(1);
        for (int t = 1; t <= k.tick; ++t) {
            // The gap as the rear part measures it; the front part's reference kept out of its reach.
            d(g).hueco = 30 + k.huecoCada600 * t / 600;
            d(n).referencia = tabla.mover(n->POS, 3000);
            gm->update(++tick);
        }
        EXPECT_EQ(d(g).estado == EstadoDescriptor::SEPA, k.sigue);
        EXPECT_EQ(g->nav.modo == RITMO_FIJADO, k.sigue);
    }
}

// Riders let go off the back are split off as a drop-off, which lasts until they are gm_referencia_separacion down:
// a rider hanging a few seconds back keeps it going for minutes, and a group in a split cannot split again. An
// attack from the front part does not wait for it (gm_ataque_tras_descuelgue 2): the drop-off ends, each part at
// its own pace, and the attack splits off. Only an attack, only from a drop-off's front part; with the key at 1 only
// on the way to a summit finish, which a road without a race is not.
TEST_F(GroupManagerTest, UnAtaqueNoEsperaALosQueSeDescuelgan) {
    struct Caso {
        const char* nombre;
        const char* clave;
        int antes;   // the split under way: the dropped rider's group behind the attacker's
        int ahora;   // the split asked of the front part
        bool separa;
    };
    const Caso casos[] = {
        {"an attack from a drop-off's front part", "2", SEP_DESCOLGARSE, SEP_ATAQUE, true},
        {"the same with the key at 0", "0", SEP_DESCOLGARSE, SEP_ATAQUE, false},
        {"the same with the key at 1, no summit finish", "1", SEP_DESCOLGARSE, SEP_ATAQUE, false},
        {"an attack from a cut's front part", "2", SEP_CORTE, SEP_ATAQUE, false},
        {"a cut from a drop-off's front part", "2", SEP_DESCOLGARSE, SEP_CORTE, false},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        const CInitFile fichero(ajustesPrueba({{"gm_ataque_tras_descuelgue", k.clave}}));
        gm = std::make_unique<CGroupManager>(&fichero, tabla);
        auto a = ciclista(1), b = ciclista(2), c = ciclista(3);
        CGrupo* g = crear(2000, 36.0f, 60);
        ASSERT_TRUE(g->agregarCiclista(a.get(), 0, 0, 0));
        ASSERT_TRUE(g->agregarCiclista(b.get(), 0, 12, 0));
        ASSERT_TRUE(g->agregarCiclista(c.get(), 0, 40, 0));
        ASSERT_TRUE(gm->separarGrupo(g, 30, k.antes));
        CGrupo* delante = gm->getGrupo(1);
        ASSERT_EQ(c->grupo, g);
        ASSERT_EQ(a->grupo, delante);
        ASSERT_EQ(d(delante).estado, EstadoDescriptor::SEPA);
        // The attacker clear of the rider behind him in his group: the row between them is empty.
        const int fila = (a->fila + a->largo + b->fila) / 2;
        ASSERT_TRUE(delante->rejilla.filaVacia(fila));
        EXPECT_EQ(gm->separarGrupo(delante, fila, k.ahora), k.separa);
        EXPECT_EQ(gm->numGrupos(), k.separa ? 3 : 2);
        EXPECT_EQ(d(g).estado, k.separa ? EstadoDescriptor::NORM : EstadoDescriptor::SEPA);
        EXPECT_EQ(g->nav.modo == RITMO_FIJADO, !k.separa);
        EXPECT_EQ(b->grupo, delante);
        EXPECT_EQ(a->grupo == delante, !k.separa);
        gm->vaciar();
        gm.reset();
    }
}

// A group's riders may be strung out behind the head of the group riding on its heels: its last rider, dropping
// back through his grid, can lie behind the first rider of the group behind. A split there would set a group
// behind that rider in front of him in the list: the split is refused, and the rider stays where he is.
TEST_F(GroupManagerTest, UnaSeparacionNoDejaSuParteTraseraDetrasDelGrupoDeAtras) {
    struct Caso {
        const char* nombre;
        bool grupoDetras; // a group whose first rider is at point 1955
        int filaUltimo;   // the last rider's row in the group whose head is at 2000
        bool separa;
    };
    const Caso casos[] = {
        {"the rear part's first rider ahead of the group behind", true, 40, true},
        {"the rear part's first rider level with the group behind's", true, 45, true},
        {"the rear part's first rider behind the group behind's", true, 50, false},
        {"no group behind", false, 50, true},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        gm->vaciar();
        auto p = ciclista(1), q = ciclista(2), r = ciclista(3);
        CGrupo* b = crear(2000, 36.0f, 60);
        ASSERT_TRUE(b->agregarCiclista(p.get(), 0, 0, 0));
        ASSERT_TRUE(b->agregarCiclista(q.get(), 0, k.filaUltimo, 0));
        CGrupo* a = nullptr;
        if (k.grupoDetras) {
            a = crear(1960, 36.0f, 20);
            ASSERT_TRUE(a->agregarCiclista(r.get(), 0, 5, 0));
            ASSERT_EQ(gm->getGrupo(0), a);
        }
        const int antes = gm->numGrupos();
        EXPECT_EQ(gm->separarGrupo(b, 30, SEP_DESCOLGARSE), k.separa);
        EXPECT_EQ(gm->numGrupos(), antes + (k.separa ? 1 : 0));
        EXPECT_EQ(q->grupo, b);
        EXPECT_EQ(p->grupo == b, !k.separa);
        EXPECT_EQ(d(b).estado, k.separa ? EstadoDescriptor::SEPA : EstadoDescriptor::NORM);
        // The groups' first riders in the list's order, from the rearmost on.
        float anterior = -1.0f;
        for (int i = 0; i < gm->numGrupos(); ++i) {
            const CGrupo& g = *gm->getGrupo(i);
            int primera = g.miembros.front()->fila;
            for (const CCiclista* c : g.miembros) primera = std::min(primera, c->fila);
            const float punto = static_cast<float>(tabla.puntoAbsoluto(g.POS) - primera) + std::max(0.0f, g.fraccion);
            EXPECT_GE(punto, anterior) << "group " << i;
            anterior = punto;
        }
        gm->vaciar();
    }
}

// A chaser whose head lies inside a long group's grid, its first rider a few points behind that group's first
// rider and riding faster, whose rows and the long group's do not fit in one grid (the chaser's 100 rows, less the
// 5 free in front of its first rider, behind the long group's 544 to its last rider's: 639 of 600): the merge is
// begun at every other step and refused. The list follows the road all the same: when the chaser's first rider passes the long group's
// in a step its merge was begun in, the merge is called off and the two change places, as they do when it passes
// between two tries. Then the long group behind lays the chaser's rows over its own (no cell holds two riders) and
// takes it in; no rider is set back on the road.
TEST_F(GroupManagerTest, UnaFusionQueNoCabeNoDejaLaListaDesordenada) {
    struct Caso {
        const char* nombre;
        int atras; // points the chaser's head starts behind the long group's
        float kmh;
    };
    const Caso casos[] = {
        {"it passes in a step its merge was begun in", 14, 33.0f},
        {"it passes between two tries", 8, 36.0f},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        gm->vaciar();
        auto ca = ciclista(1), cb = ciclista(2), cc = ciclista(3), cd = ciclista(4);
        CGrupo* b = crear(3000, 30.0f, 560);
        ASSERT_TRUE(b->agregarCiclista(cb.get(), 4, 10, 0));
        ASSERT_TRUE(b->agregarCiclista(cc.get(), 4, 540, 0));
        CGrupo* a = crear(3000 - k.atras, k.kmh, 100);
        ASSERT_TRUE(a->agregarCiclista(ca.get(), 6, 5, 0));
        ASSERT_TRUE(a->agregarCiclista(cd.get(), 6, 80, 0));
        ASSERT_EQ(gm->getGrupo(0), a);
        ASSERT_EQ(d(a).estado, EstadoDescriptor::FUSI);
        const auto sitio = [&](const CCiclista& c) {
            return static_cast<float>(punto(c.grupo->POS) - c.fila) + std::max(0.0f, c.grupo->fraccion);
        };
        const auto primero = [&](const CGrupo& g) {
            float p = sitio(*g.miembros.front());
            for (const CCiclista* c : g.miembros) p = std::max(p, sitio(*c));
            return p;
        };
        const CCiclista* todos[] = {ca.get(), cb.get(), cc.get(), cd.get()};
        bool pasado = false;
        int t = 0;
        for (; t < 1500 && gm->numGrupos() == 2; ++t) {
            float antes[4];
            for (int i = 0; i < 4; ++i) antes[i] = sitio(*todos[i]);
            gm->update(t);
            for (int i = 0; i < 4; ++i) ASSERT_GE(sitio(*todos[i]), antes[i]) << "rider " << i << ", tick " << t;
            if (gm->numGrupos() == 2) {
                ASSERT_LE(primero(*gm->getGrupo(0)), primero(*gm->getGrupo(1))) << t;
                pasado = pasado || gm->getGrupo(1) == a;
            }
        }
        EXPECT_TRUE(pasado);
        ASSERT_EQ(gm->numGrupos(), 1);
        EXPECT_EQ(gm->getGrupo(0), b);
        EXPECT_EQ(ca->grupo, b);
        gm->vaciar();
    }
}

// A group being caught by the one behind it (the front of a merge) whose first rider comes level with the first rider
// of the group ahead, itself busy (the rear part of a split, riders dropping back through their grid as they are let
// go), takes that group in: the list, which swaps no group bound to another, would otherwise see it ride past. The
// chase from behind goes on with the larger group, and the split's front part rides free.
TEST_F(GroupManagerTest, UnGrupoAlcanzadoRecogeAlGrupoOcupadoQueTieneAlLado) {
    auto c1 = ciclista(1), c2 = ciclista(2), b1 = ciclista(3), a1 = ciclista(4);
    CGrupo* c = crear(3000, 30.0f, 60);
    ASSERT_TRUE(c->agregarCiclista(c1.get(), 6, 0, 0));
    ASSERT_TRUE(c->agregarCiclista(c2.get(), 6, 40, 0));
    ASSERT_TRUE(gm->separarGrupo(c, 20, SEP_DESCOLGARSE));
    CGrupo* f = gm->getGrupo(1);
    ASSERT_EQ(f->miembros, VectorIA<CCiclista*>{c1.get()});
    const int primeroC = punto(c->POS) - c2->fila;
    ASSERT_GT(punto(c->POS), primeroC);
    // Its first rider a point behind the rear part's, its head behind that part's head.
    CGrupo* b = crear(primeroC, 30.0f, 20);
    ASSERT_TRUE(b->agregarCiclista(b1.get(), 6, 1, 0));
    ASSERT_EQ(d(b).estado, EstadoDescriptor::NORM);
    CGrupo* a = crear(punto(b->cola) - 60, 40.0f, 20);
    ASSERT_TRUE(a->agregarCiclista(a1.get(), 6, 5, 0));
    ASSERT_EQ(gm->getGrupo(0), a);
    ASSERT_EQ(gm->getGrupo(1), b);
    ASSERT_EQ(gm->getGrupo(2), c);
    ASSERT_EQ(d(b).estado, EstadoDescriptor::FUSI);
    ASSERT_EQ(d(c).estado, EstadoDescriptor::SEPA);

    gm->update(0);
    ASSERT_EQ(gm->numGrupos(), 3);
    EXPECT_EQ(c2->grupo, b);
    EXPECT_EQ(gm->getGrupo(2), f);
    EXPECT_EQ(d(b).estado, EstadoDescriptor::FUSI);
    EXPECT_EQ(d(b).activo, 0);
    EXPECT_EQ(d(a).estado, EstadoDescriptor::FUSI);
    EXPECT_EQ(d(a).activo, 1);
    EXPECT_EQ(d(f).estado, EstadoDescriptor::NORM);
    EXPECT_EQ(f->bloqueado, 0);
    int t = 1;
    for (; t < 2000 && gm->numGrupos() == 3; ++t) gm->update(t);
    ASSERT_EQ(gm->numGrupos(), 2);
    EXPECT_EQ(gm->getGrupo(0), a);
    EXPECT_EQ(b1->grupo, a);
    EXPECT_EQ(c2->grupo, a);
    gm->vaciar();
}

// A split in front of every rider of a group (all of them going back) or behind them all leaves one part without
// riders. The split is over at once, each part taking its pace (a drop-off's rear part at 0.8 times the group's rhythm,
// its front part at the group's rhythm); the empty part is removed at the end of the step, with its removal announced,
// and the riders' group rides on free.
TEST_F(GroupManagerTest, LaParteVaciaDeUnaSeparacionSeEliminaEnElPaso) {
    struct Caso {
        const char* nombre;
        int fila;          // the split's row; the riders are in rows 10 and 30
        bool quedaDelante; // the part with the riders is the front one
        float ritmo;       // its rhythm after the split, from the group's 0.9 (36 km/h)
    };
    const Caso casos[] = {
        {"a row in front of every rider", 5, false, 0.72f},
        {"a row behind every rider", 40, true, 0.9f},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        gm->vaciar();
        auto p = ciclista(1), q = ciclista(2);
        CGrupo* g = crear(2000, 36.0f, 60);
        ASSERT_FLOAT_EQ(g->nav.RTM, 0.9f);
        ASSERT_TRUE(g->agregarCiclista(p.get(), 0, 10, 0));
        ASSERT_TRUE(g->agregarCiclista(q.get(), 0, 30, 0));
        escucha.tipos.clear();
        ASSERT_TRUE(gm->separarGrupo(g, k.fila, SEP_DESCOLGARSE));
        EXPECT_EQ(escucha.tipos, std::vector<int>{SEP_GRUPO});
        ASSERT_EQ(gm->numGrupos(), 2);
        CGrupo* delante = gm->getGrupo(1);
        CGrupo* vacio = k.quedaDelante ? g : delante;
        CGrupo* lleno = k.quedaDelante ? delante : g;
        ASSERT_TRUE(vacio->miembros.empty());
        EXPECT_TRUE(gm->porEliminar(vacio));
        EXPECT_FALSE(gm->porEliminar(lleno));
        EXPECT_EQ(d(lleno).estado, EstadoDescriptor::NORM);
        EXPECT_EQ(lleno->bloqueado, 0);
        EXPECT_EQ(lleno->nav.modo, NORMAL);
        EXPECT_FLOAT_EQ(lleno->nav.RTM, k.ritmo);
        escucha.tipos.clear();
        gm->update(0);
        ASSERT_EQ(gm->numGrupos(), 1);
        EXPECT_EQ(gm->getGrupo(0), lleno);
        EXPECT_EQ(p->grupo, lleno);
        EXPECT_EQ(q->grupo, lleno);
        EXPECT_EQ(std::count(escucha.tipos.begin(), escucha.tipos.end(), ELIMINACION_GRUPO), 1);
        EXPECT_EQ(d(lleno).estado, EstadoDescriptor::NORM);
        gm->vaciar();
    }
}
