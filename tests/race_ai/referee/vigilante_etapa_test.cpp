#include "race_ai/referee/vigilante_etapa.h"

#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "carpeta_temporal.h"
#include "core/informe_error.h"
#include "fixtures_ia.h"
#include "race_ai/riders/ciclista.h"
#include "race_ai/formations/comp_manager.h"
#include "race_ai/spine/estado_carrera.h"
#include "race_ai/road/grupo.h"
#include "race_ai/commentary/mensajeria.h"
#include "race_ai/spine/motor_ia.h"

namespace {
// n riders in teams of four; rider i has number i.
CContextoPrueba contextoDe(int n, int tipoEtapa = 0) {
    std::vector<TEquipoPrueba> equipos;
    for (int i = 0; i < n; ++i) {
        if (i % 4 == 0) equipos.push_back({10 * (1 + i / 4), "Equipo " + std::to_string(i / 4), {}});
        equipos.back().ciclistas.push_back({1000 + i, "Ciclista " + std::to_string(i), i % 6});
    }
    return CContextoPrueba(std::move(equipos), tipoEtapa, 10);
}

// A race context past the first stage, with overall places by rider id (absent: -1).
class CContextoGeneral : public CContextoPrueba {
public:
    using CContextoPrueba::CContextoPrueba;
    int getEtapaActual() const override { return etapa; }
    int getPuestoGeneral(int id) const override {
        auto it = puestos.find(id);
        return it == puestos.end() ? -1 : it->second;
    }
    int etapa = 1;
    std::map<int, int> puestos;
};

// Hears the events the watcher raises.
class CEscuchaEventos : public CEscuchaEventosIA {
public:
    CEscuchaEventos() {
        for (int t : {EVENTO_SPRINT, LLEGADA_GRUPO, FIN_GRUPO, GRUPO_VACIO}) busEventosIA().suscribirTipo(this, t);
    }
    ~CEscuchaEventos() override { busEventosIA().desuscribir(this); }
    void procesarEvento(const PEventoIA& e) override { eventos.push_back(e); }
    int cuenta(int tipo) const {
        int n = 0;
        for (const auto& e : eventos) n += e->tipo == tipo;
        return n;
    }
    std::vector<PEventoIA> eventos;
};

class VigilanteTest : public ::testing::Test {
protected:
    void SetUp() override { CMotorIA::fijarSemillas(1234, 5678); }
    void TearDown() override {
        motor.liberar();
        CMotorIA::fijarSemillas(std::nullopt, std::nullopt);
    }
    bool iniciar(const CInterfazContextoCarrera& contexto, const std::map<std::string, std::string>& cambios = {}) {
        escribirAjustes(carpeta, ajustesPrueba(cambios));
        return motor.iniciar(recorrido, contexto, "scripts/ia+.ini", carpeta.ruta());
    }
    // A race from the groups file `grupos`.
    bool iniciarConGrupos(const CInterfazContextoCarrera& contexto, const std::string& grupos,
                          std::map<std::string, std::string> cambios = {}) {
        carpeta.escribir("scripts/grupos.txt", grupos);
        cambios["use_grupos_file"] = "1";
        return iniciar(contexto, cambios) && motor.comenzarCarrera();
    }
    CEstadoCarrera& estado() { return *motor.getEstado(); }
    CVigilanteEtapa& vigilante() { return *estado().getVigilante(); }
    CCiclista& ciclista(int n) { return *estado().getCiclista(n); }
    // Puts a group's head at an absolute road point, its riders with it.
    void llevar(CGrupo& g, int punto) {
        const CTablaRecorrido& t = estado().getTabla();
        const int s = t.tramoDePunto(punto);
        g.POS = g.DST = {s, punto - t.puntoAbsoluto(s, 0)};
        g.calcularCola();
        g.situarMiembros(estado().getTick());
    }
    void correrHastaElFinal(unsigned ms = 100, int maximo = 100000) {
        for (int i = 0; i < maximo && !estado().haTerminado(); ++i) motor.update(ms);
    }
    std::vector<int> publicados(int tipo) {
        std::vector<int> v;
        for (const auto& p : estado().getMensajeria()->publicados)
            if (p.tipo == tipo) v.push_back(p.ciclista);
        return v;
    }

    CarpetaTemporal carpeta;
    CRecorridoPrueba recorrido{{100, 100, 100, 100},
                               {{SALIDA, 20}, {SPRINT_ESPECIAL, 150}, {AVITUALLAMIENTO, 200}, {LLEGADA, 380}}};
    CMotorIA motor;
};
}  // namespace

TEST_F(VigilanteTest, TipoDeEtapa) {
    struct Caso {
        int tipoEtapa;
        bool grupos;
        bool inicia;
        int salida;
        TerrenoEtapa terreno;
    } casos[] = {
        {0, false, true, SALIDA_EN_LINEA, TerrenoEtapa::LLANO},
        {1, false, true, SALIDA_EN_LINEA, TerrenoEtapa::MONTANA},
        {2, false, true, SALIDA_CONTRARRELOJ, TerrenoEtapa::CONTRARRELOJ},
        {2, true, true, SALIDA_NINGUNA, TerrenoEtapa::CONTRARRELOJ},
        {3, false, false, 0, {}},  // a free stage cannot be raced
        {-1, false, false, 0, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tipoEtapa);
        CRegistroErrores registro;
        const CContextoPrueba contexto = contextoDe(2, c.tipoEtapa);
        carpeta.escribir("scripts/grupos.txt", "GRUPO 1 0 30.0 20 : COMPORTAMIENTO 9 0 ACTORES 0 6 0 | 1 6 8 @ ##");
        ASSERT_EQ(iniciar(contexto, {{"use_grupos_file", c.grupos ? "1" : "0"}}), c.inicia);
        EXPECT_EQ(registro.contiene("TIPO ABSURDO DE ETAPA EN INICIALIZACION"), !c.inicia);
        if (c.inicia) {
            EXPECT_EQ(vigilante().getTipo(), c.salida);
            EXPECT_EQ(vigilante().getTerreno(), c.terreno);
            EXPECT_EQ(estado().numCiclistas(), 2);
            EXPECT_EQ(estado().numEquipos(), 1);
        }
        motor.liberar();
    }
}

TEST_F(VigilanteTest, RejillaDeSalida) {
    const CContextoPrueba contexto = contextoDe(20);
    ASSERT_TRUE(iniciar(contexto));
    ASSERT_TRUE(motor.comenzarCarrera());
    ASSERT_EQ(estado().getGroupManager().numGrupos(), 1);
    const CGrupo& g = *estado().getGroupManager().getGrupo(0);
    EXPECT_EQ(estado().getTabla().puntoAbsoluto(g.POS), 20 - 10);
    std::map<int, std::vector<int>> carriles;
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(ciclista(i).grupo, &g);
        EXPECT_EQ(ciclista(i).pasoSalida, 0);
        EXPECT_EQ(estado().getCompManager().getTipo(&ciclista(i)), CP_PELOTON);
        carriles[ciclista(i).fila].push_back(ciclista(i).carril);
    }
    const std::map<int, std::vector<int>> esperado = {
        {0, {0, 2, 4, 6, 8, 10, 12}}, {2, {1, 3, 5, 7, 9, 11}}, {4, {0, 2, 4, 6, 8, 10, 12}}};
    EXPECT_EQ(carriles, esperado);
}

TEST_F(VigilanteTest, CualquierCampoCabeEnLaSalidaYTermina) {
    for (int n : {1, 5, 13, 14, 21, 22}) {
        SCOPED_TRACE(n);
        const CContextoPrueba contexto = contextoDe(n);
        ASSERT_TRUE(iniciar(contexto));
        ASSERT_TRUE(motor.comenzarCarrera());
        for (int i = 0; i < n; ++i) EXPECT_NE(ciclista(i).grupo, nullptr);
        correrHastaElFinal();
        EXPECT_TRUE(estado().haTerminado());
        EXPECT_EQ(static_cast<int>(vigilante().getLlegados().size()), n);
        EXPECT_EQ(static_cast<int>(vigilante().getPasos(3).size()), n);
        motor.liberar();
    }
}

TEST_F(VigilanteTest, OrdenDeSalidaContrarreloj) {
    // Teams A, B, C; riders A1 (0), B1 (1), B2 (2), C1 (3).
    CContextoGeneral contexto({{1, "A", {{11, "A1", 0}}}, {2, "B", {{21, "B1", 0}, {22, "B2", 1}}}, {3, "C", {{31, "C1", 0}}}},
                              2, 1);
    struct Caso {
        int etapa;
        std::map<int, int> puestos;
        std::vector<int> lista;
    } casos[] = {
        // A1 B1 B2 C1: B2 finds no place below him and changes with C1 above him.
        {1, {{11, 1}, {21, 2}, {22, 3}, {31, 4}}, {0, 1, 3, 2}},
        // Places with gaps, beyond the field and missing (A1 last): B2 B1 C1 A1, then B1 changes with C1.
        {1, {{21, 7}, {22, 3}, {31, 99}}, {2, 3, 1, 0}},
        // First stage: by rider number.
        {0, {}, {0, 1, 3, 2}},
    };
    for (const Caso& c : casos) {
        contexto.etapa = c.etapa;
        contexto.puestos = c.puestos;
        ASSERT_TRUE(iniciar(contexto));
        ASSERT_TRUE(motor.comenzarCarrera());
        std::vector<int> lista;
        for (const CCiclista* ci : vigilante().getListaSalida()) lista.push_back(ci->numero);
        EXPECT_EQ(lista, c.lista);
        motor.liberar();
    }
}

TEST_F(VigilanteTest, AvisosYSalidasDeContrarreloj) {
    const CContextoPrueba contexto = contextoDe(4, 2);
    ASSERT_TRUE(iniciar(contexto, {{"ve_int_aviso_crono", "5"}, {"ve_int_salida_crono", "20"}}));
    ASSERT_TRUE(motor.comenzarCarrera());
    const std::vector<CCiclista*> lista = vigilante().getListaSalida();
    ASSERT_EQ(lista.size(), 4u);
    EXPECT_EQ(estado().getGroupManager().numGrupos(), 0);
    std::vector<std::pair<int, int>> avisos, salidas;  // (tick, rider)
    for (int paso = 0; paso < 80; ++paso) {
        const int tick = estado().getTick();
        const size_t a = publicados(COUNTER_CLOCK_PRESTART).size(), s = publicados(COUNTER_CLOCK_START).size();
        motor.update(100);
        if (publicados(COUNTER_CLOCK_PRESTART).size() > a) avisos.push_back({tick, publicados(COUNTER_CLOCK_PRESTART).back()});
        if (publicados(COUNTER_CLOCK_START).size() > s) {
            salidas.push_back({tick, publicados(COUNTER_CLOCK_START).back()});
            // Alone in a group of 10 rows, in the middle of its first row.
            const CCiclista& c = ciclista(salidas.back().second);
            EXPECT_EQ(c.grupo->getLargo(), 10);
            EXPECT_EQ(c.carril, 6);
            EXPECT_EQ(c.fila, 0);
            EXPECT_EQ(c.grupo->numMiembros(), 1);
            EXPECT_EQ(estado().getCompManager().getTipo(&c), CP_CONTRARRELOJ);
        }
    }
    // The first leaves 15 steps after the start unannounced, the others every 20, announced at the 5th step.
    const std::vector<std::pair<int, int>> esperadasSalidas = {
        {14, lista[3]->numero}, {34, lista[2]->numero}, {54, lista[1]->numero}, {74, lista[0]->numero}};
    const std::vector<std::pair<int, int>> esperadosAvisos = {
        {19, lista[2]->numero}, {39, lista[1]->numero}, {59, lista[0]->numero}};
    EXPECT_EQ(salidas, esperadasSalidas);
    EXPECT_EQ(avisos, esperadosAvisos);
    for (auto [tick, n] : salidas) {
        const CCiclista& c = ciclista(n);
        EXPECT_EQ(c.pasoSalida, tick);
        EXPECT_NE(c.grupo, nullptr);
    }
    EXPECT_TRUE(vigilante().getListaSalida().empty());
    // Every rider is timed from his own start, and no bunch time is shared at a time trial's finish.
    correrHastaElFinal();
    ASSERT_TRUE(estado().haTerminado());
    for (const TPaso& p : vigilante().getPasos(0)) EXPECT_LT(p.tiempo, 20.0);
}

TEST_F(VigilanteTest, DisparoDelSprintYSuPeso) {
    // A 12-rider group ahead, a pair behind it; the sprint at 6000 lets 10 riders contest it.
    recorrido = CRecorridoPrueba({4000, 4000, 4000}, {{SALIDA, 100}, {SPRINT_ESPECIAL, 6000}, {LLEGADA, 11000}});
    const CContextoPrueba contexto = contextoDe(14);
    std::string grupos = "GRUPO 0 500 36.0 30 : COMPORTAMIENTO 2 0 ACTORES";
    for (int i = 0; i < 12; ++i) grupos += " " + std::to_string(i) + " " + std::to_string(i) + " 0";
    grupos += " @ GRUPO 0 200 36.0 20 COMPORTAMIENTO 5 0 ACTORES 12 0 0 13 2 0 @ ##";
    ASSERT_TRUE(iniciarConGrupos(contexto, grupos, {{"sp_meta_especial", "10"}, {"sp_marco_tiempo_comienzo", "100"}}));
    CGrupo& delante = *ciclista(0).grupo;
    CGrupo& detras = *ciclista(12).grupo;
    CEscuchaEventos escucha;

    llevar(delante, 6000 - 4001);
    vigilante().update();
    EXPECT_EQ(escucha.cuenta(EVENTO_SPRINT), 0);
    EXPECT_EQ(vigilante().getSeguido(&delante)->puntoSprint, -1);

    // At 4000 points the frame is built; its lead-out phase begins 100 ticks of its speed before the line.
    llevar(delante, 6000 - 4000);
    vigilante().update();
    const CVigilanteEtapa::TGrupoSeguido& s = *vigilante().getSeguido(&delante);
    EXPECT_EQ(s.marco.indice, 1);
    EXPECT_EQ(s.marco.distancia, 6000);
    EXPECT_EQ(s.puntoSprint, s.marco.inicioFase);
    EXPECT_GT(s.puntoSprint, 2000);
    EXPECT_EQ(escucha.cuenta(EVENTO_SPRINT), 0);

    llevar(delante, s.puntoSprint);
    vigilante().update();
    ASSERT_EQ(escucha.cuenta(EVENTO_SPRINT), 1);
    const auto& e = static_cast<const CEventoSprint&>(*escucha.eventos.back());
    EXPECT_EQ(e.grupo, &delante);
    EXPECT_EQ(e.marco.indice, 1);
    EXPECT_EQ(e.marco.inicioFase, s.marco.inicioFase);
    EXPECT_EQ(vigilante().getContadosSprint(1), 12);

    // The group behind finds the weight used up.
    llevar(detras, 5900);
    vigilante().update();
    EXPECT_EQ(escucha.cuenta(EVENTO_SPRINT), 1);
    EXPECT_TRUE(vigilante().getSeguido(&detras)->sprintHecho);

    // When the group behind takes the one ahead, the riders the absorbed group counted are given back and the
    // group behind may sprint again, with everyone.
    vigilante().procesarEvento(std::make_shared<CEventoFusion>(FUS_GRUPOS, FUS_ALCANZAR, &detras, &delante));
    EXPECT_EQ(vigilante().getSeguido(&delante), nullptr);
    EXPECT_FALSE(vigilante().getSeguido(&detras)->sprintHecho);
    EXPECT_EQ(vigilante().getContadosSprint(1), 0);
    vigilante().update();
    ASSERT_EQ(escucha.cuenta(EVENTO_SPRINT), 2);
    EXPECT_EQ(static_cast<const CEventoSprint&>(*escucha.eventos.back()).grupo, &detras);
    EXPECT_EQ(vigilante().getContadosSprint(1), 2);
}

// A group that has crossed a time check is merged into the group behind it, whose head has not reached the line:
// when the merged group crosses, the riders already timed are not timed again.
TEST_F(VigilanteTest, UnaFusionPasadaLaLineaNoCronometraDosVeces) {
    recorrido = CRecorridoPrueba({2000, 2000}, {{SALIDA, 50}, {PUNTO_DE_CRONOMETRAJE, 500}, {LLEGADA, 3000}});
    const CContextoPrueba contexto = contextoDe(2);
    ASSERT_TRUE(iniciarConGrupos(contexto,
                                 "GRUPO 0 440 36.0 10 : COMPORTAMIENTO 2 0 ACTORES 0 0 0 @ "
                                 "GRUPO 0 490 36.0 10 : COMPORTAMIENTO 2 0 ACTORES 1 0 0 @ ##"));
    CGrupo& detras = *ciclista(0).grupo;
    CGrupo& delante = *ciclista(1).grupo;
    vigilante().update();
    llevar(delante, 503);
    vigilante().update();
    llevar(delante, 520);
    vigilante().update();
    ASSERT_EQ(vigilante().numCruces(), 0);
    ASSERT_EQ(vigilante().getPasos(1).size(), 1u);
    const double tiempo = vigilante().getPasos(1)[0].tiempo;
    llevar(detras, 470);
    ASSERT_TRUE(estado().getGroupManager().fusionarGrupos(&detras, &delante, FUS_CONECTAR));
    for (int punto = 530; punto <= 600 && vigilante().getPasos(1).size() < 3; punto += 10) {
        llevar(detras, punto);
        vigilante().update();
    }
    ASSERT_EQ(vigilante().getPasos(1).size(), 2u);
    EXPECT_EQ(vigilante().getPasos(1)[0].ciclista, 1);
    EXPECT_EQ(vigilante().getPasos(1)[0].tiempo, tiempo);
    EXPECT_EQ(vigilante().getPasos(1)[1].ciclista, 0);
}

// The front part of a split has room in front of its riders: a checkpoint inside that room is still ahead of
// them, and they are timed there.
TEST_F(VigilanteTest, UnaMetaEnElHuecoDelanteDeLosCorredoresSigueDelante) {
    recorrido = CRecorridoPrueba({2000, 2000}, {{SALIDA, 50}, {PUNTO_DE_CRONOMETRAJE, 500}, {LLEGADA, 3000}});
    const CContextoPrueba contexto = contextoDe(2);
    ASSERT_TRUE(iniciarConGrupos(contexto, "GRUPO 0 470 36.0 60 : COMPORTAMIENTO 2 0 ACTORES 0 0 0 | 1 0 30 @ ##"));
    CGrupo& g = *ciclista(0).grupo;
    ASSERT_TRUE(estado().getGroupManager().separarGrupo(&g, 10, SEP_CORTE));
    CGrupo& n = *ciclista(0).grupo;
    ASSERT_NE(&n, &g);
    ASSERT_GT(estado().getTabla().puntoAbsoluto(n.POS), 500);
    for (int punto = 530; punto <= 600 && vigilante().getPasos(1).empty(); punto += 10) {
        llevar(n, punto);
        vigilante().update();
    }
    ASSERT_EQ(vigilante().getPasos(1).size(), 1u);
    EXPECT_EQ(vigilante().getPasos(1)[0].ciclista, 0);
}

TEST_F(VigilanteTest, CrucesCronometradosYRetiradas) {
    // A time check at 500; a group of 10 rows holding rider 0 in row 0 and rider 1 in row 4, and rider 2 alone.
    recorrido = CRecorridoPrueba({2000, 2000}, {{SALIDA, 50}, {PUNTO_DE_CRONOMETRAJE, 500}, {LLEGADA, 3000}});
    const CContextoPrueba contexto = contextoDe(3);
    ASSERT_TRUE(iniciarConGrupos(contexto,
                                 "GRUPO 0 490 36.0 10 : COMPORTAMIENTO 2 0 ACTORES 0 0 0 | 1 0 4 @ "
                                 "GRUPO 0 1500 36.0 10 : COMPORTAMIENTO 2 0 ACTORES 2 6 0 @ ##"));
    CGrupo& g = *ciclista(0).grupo;
    ciclista(1).pasoSalida = -3;  // started three steps before the others
    CEscuchaEventos escucha;

    vigilante().update();  // 490 + 20 reaches the line: the crossing opens, the group is held
    ASSERT_EQ(vigilante().numCruces(), 1);
    EXPECT_FALSE(vigilante().metaLibre(1));
    EXPECT_EQ(g.bloqueoCarrera, 1);
    EXPECT_TRUE(vigilante().getPasos(1).empty());

    // No abandoning while the crossing is open: the rider waits for it to close.
    EXPECT_FALSE(vigilante().retirarCiclista(&ciclista(1), RETIRADA_ABANDONO));
    vigilante().programarRetirada(&ciclista(1));

    // Rider 0 rides 490 -> 503 over the step: at 500 after 10/13 of it. Rider 1 (486 -> 499) has not arrived.
    llevar(g, 503);
    vigilante().update();
    ASSERT_EQ(vigilante().getPasos(1).size(), 1u);
    EXPECT_NEAR(vigilante().getPasos(1)[0].tiempo, 10.0 / 13.0, 1e-9);
    // 499 -> 502: a third of the step, plus his three steps' head start.
    llevar(g, 506);
    vigilante().update();
    ASSERT_EQ(vigilante().getPasos(1).size(), 2u);
    EXPECT_NEAR(vigilante().getPasos(1)[1].tiempo, 3.0 + 1.0 / 3.0, 1e-9);
    EXPECT_EQ(vigilante().numCruces(), 1);
    EXPECT_TRUE(vigilante().enCarrera(&ciclista(1)));

    // The tail passes: the crossing closes, the list is sorted, the arrival event goes out and the rider waiting
    // to abandon leaves.
    llevar(g, 509);
    vigilante().update();
    EXPECT_EQ(vigilante().numCruces(), 0);
    EXPECT_TRUE(vigilante().metaLibre(1));
    EXPECT_EQ(g.bloqueoCarrera, 0);
    EXPECT_EQ(vigilante().getPasos(1)[0].ciclista, 0);
    ASSERT_EQ(escucha.cuenta(LLEGADA_GRUPO), 1);
    const auto& llegada = static_cast<const CEventoLlegada&>(*escucha.eventos.back());
    EXPECT_EQ(llegada.meta, 1);
    EXPECT_TRUE(llegada.marca);
    EXPECT_FALSE(vigilante().enCarrera(&ciclista(1)));
    EXPECT_EQ(vigilante().getAbandonados(), std::vector<CCiclista*>{&ciclista(1)});
    EXPECT_EQ(publicados(RETIREMENT), std::vector<int>{1});
    EXPECT_TRUE(vigilante().getPorRetirar().empty());
    EXPECT_EQ(ciclista(1).grupo, nullptr);
    EXPECT_FALSE(vigilante().retirarCiclista(&ciclista(1), RETIRADA_ABANDONO));  // already out
    EXPECT_FALSE(estado().haTerminado());

    // Rider 2 is taken out with his place kept: he counts neither as arrived nor abandoned.
    EXPECT_TRUE(vigilante().retirarCiclista(&ciclista(2), RETIRADA_SACADO));
    ASSERT_EQ(vigilante().getSacados().size(), 1u);
    EXPECT_EQ(vigilante().getSacados()[0].desplazamiento, 1500);
    CRegistroErrores registro;
    EXPECT_FALSE(vigilante().retirarCiclista(&ciclista(0), 7));
    EXPECT_TRUE(registro.contiene("MOTIVO ABSURDO DE RETIRADA DE CICLISTA"));
    EXPECT_FALSE(estado().haTerminado());
}

TEST_F(VigilanteTest, ElUltimoDelGrupoSeCronometraCuandoCruza) {
    // The finish at 3000; rider 1 rides at the back of the group (row 4, his record five points ahead of the tail).
    // One long step (head 3003 -> 3020) takes him and the tail over the line together: he is timed in that step,
    // after 1/17 of it (2999 -> 3016), not when the crossing closes once the tail is 200 points past.
    recorrido = CRecorridoPrueba({2000, 2000}, {{SALIDA, 50}, {LLEGADA, 3000}});
    const CContextoPrueba contexto = contextoDe(2);
    ASSERT_TRUE(iniciarConGrupos(contexto, "GRUPO 1 990 36.0 10 : COMPORTAMIENTO 2 0 ACTORES 0 0 0 | 1 0 4 @ ##"));
    CGrupo& g = *ciclista(0).grupo;
    vigilante().update();
    for (int punto : {3003, 3020}) {
        llevar(g, punto);
        vigilante().update();
    }
    EXPECT_EQ(vigilante().numCruces(), 1);  // still open: the finish waits for the tail to be well past
    const std::vector<TPaso>& pasos = vigilante().getPasos(1);
    ASSERT_EQ(pasos.size(), 2u);
    EXPECT_EQ(pasos[1].ciclista, 1);
    EXPECT_NEAR(pasos[1].tiempo, 1.0 / 17.0, 1e-9);
}

// The finish at 3000; a group in one long move of 50 points over 25 steps (2 a step, as when it keeps the pace of a
// group ahead), rider 0 in row 0 and rider 1 in row 24. Its riders' grid places are laid out again only when the
// move ends. Timed where the group has got to (ve_cronometrar_avance 1), from a head at 2981 rider 0 crosses in
// step 10 (2999 -> 3001: 9.5 steps) and rider 1 in step 22 (21.5), 1.2 s apart: two times. From 2975 the crossing
// opens only when the move ends (2975 + 20 is short of the line): rider 0, at 3023 -> 3025 in that step, crossed
// 11.5 steps before its start (12.5), rider 1 in it (2999 -> 3001: 24.5). Timed at their grid places (0), neither
// is timed before the move ends, where both are laid out past the line in one step of 50 points: from 2981 and
// 2957, 24 + 19/50 and 24 + 43/50; from 2975 and 2951, 24.5 and 24.98: half a step apart, one time.
TEST_F(VigilanteTest, UnMovimientoLargoDelGrupoSeCronometraDondeVa) {
    struct Caso {
        const char* clave;
        int cabeza;               // where the move starts
        double primero, segundo;  // each rider's own crossing
        double segundoDado;       // the time rider 1 is given
    };
    const Caso casos[] = {
        {"1", 2981, 9.5, 21.5, 21.5},
        {"1", 2975, 12.5, 24.5, 24.5},
        {"0", 2981, 24.0 + 19.0 / 50.0, 24.0 + 43.0 / 50.0, 24.0 + 19.0 / 50.0},
        {"0", 2975, 24.5, 24.98, 24.5},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(testing::Message() << k.clave << " " << k.cabeza);
        motor.liberar();
        recorrido = CRecorridoPrueba({2000, 2000}, {{SALIDA, 50}, {LLEGADA, 3000}});
        const CContextoPrueba contexto = contextoDe(2);
        ASSERT_TRUE(iniciarConGrupos(contexto, "GRUPO 1 900 36.0 40 : COMPORTAMIENTO 2 0 ACTORES 0 0 0 | 1 0 24 @ ##",
                                     {{"ve_cronometrar_avance", k.clave}}));
        CGrupo& g = *ciclista(0).grupo;
        llevar(g, k.cabeza);
        g.DST = estado().getTabla().mover(g.POS, 50);
        vigilante().update();
        ASSERT_EQ(vigilante().numCruces(), k.cabeza + CVigilanteEtapa::DISTANCIA_CRUCE >= 3000 ? 1 : 0);
        // The watcher counts steps from each rider's start: step n runs from n - 1 to n.
        for (int paso = 1; paso <= 25; ++paso) {
            for (int n : {0, 1}) ciclista(n).pasoSalida = 1 - paso;
            g.fraccion = 2.0f * static_cast<float>(paso);
            if (paso == 25) {
                g.POS = g.DST;
                g.fraccion = 0.0f;
                g.calcularCola();
                g.situarMiembros(estado().getTick());
            }
            vigilante().update();
        }
        std::vector<TPaso> pasos = vigilante().getPasos(1);
        ASSERT_EQ(pasos.size(), 2u);
        EXPECT_EQ(pasos[0].ciclista, 0);
        EXPECT_NEAR(pasos[0].propio, k.primero, 1e-6);
        EXPECT_EQ(pasos[1].ciclista, 1);
        EXPECT_NEAR(pasos[1].propio, k.segundo, 1e-6);
        tiemposDeLlegada(pasos);
        EXPECT_NEAR(pasos[1].tiempo, k.segundoDado, 1e-6);
    }
}

TEST_F(VigilanteTest, LlegadaAlFinalDelCaminoYTiemposDePeloton) {
    // The finish is the road's last point: a group standing there can go no further, so its crossing closes and
    // the riders that did not move are timed at the step's start, all at once: one time for the three.
    recorrido = CRecorridoPrueba({2000, 2000}, {{SALIDA, 50}, {LLEGADA, 3999}});
    const CContextoPrueba contexto = contextoDe(3);
    ASSERT_TRUE(iniciarConGrupos(contexto,
                                 "GRUPO 1 1999 36.0 20 : COMPORTAMIENTO 2 0 ACTORES 1 0 0 | 0 2 0 | 2 0 4 @ ##"));
    CEscuchaEventos escucha;
    CGrupo* g = ciclista(0).grupo;
    vigilante().update();
    EXPECT_EQ(escucha.cuenta(FIN_GRUPO), 1);
    EXPECT_EQ(escucha.cuenta(LLEGADA_GRUPO), 1);
    EXPECT_EQ(escucha.cuenta(GRUPO_VACIO), 1);
    const std::vector<TPaso>& pasos = vigilante().getPasos(1);
    ASSERT_EQ(pasos.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(pasos[static_cast<size_t>(i)].ciclista, i);
        EXPECT_DOUBLE_EQ(pasos[static_cast<size_t>(i)].tiempo, 0.0);
    }
    EXPECT_TRUE(estado().haTerminado());
    EXPECT_EQ(vigilante().getLlegados().size(), 3u);
    EXPECT_TRUE(vigilante().haLlegado(&ciclista(2)));
    EXPECT_TRUE(g->miembros.empty());
}

TEST_F(VigilanteTest, FinCuandoLlegadosYAbandonosSonElCampo) {
    const CContextoPrueba contexto = contextoDe(6);
    ASSERT_TRUE(iniciar(contexto));
    ASSERT_TRUE(motor.comenzarCarrera());
    // Free of crossings once the bunch's tail has passed the start line.
    for (int i = 0; i < 100 && (estado().getTick() == 0 || vigilante().numCruces() > 0); ++i) motor.update(100);
    ASSERT_EQ(vigilante().numCruces(), 0);
    EXPECT_TRUE(vigilante().retirarCiclista(&ciclista(5), RETIRADA_ABANDONO));
    // While the sprint's crossing is open an abandon waits.
    for (int i = 0; i < 200 && vigilante().numCruces() == 0; ++i) motor.update(100);
    vigilante().programarRetirada(&ciclista(4));
    motor.update(100);
    ASSERT_EQ(vigilante().numCruces(), 1);
    EXPECT_EQ(vigilante().getPorRetirar().size(), 1u);
    EXPECT_TRUE(vigilante().enCarrera(&ciclista(4)));
    correrHastaElFinal();
    ASSERT_TRUE(estado().haTerminado());
    EXPECT_EQ(vigilante().getAbandonados().size(), 2u);
    EXPECT_EQ(vigilante().getLlegados().size(), 4u);
    EXPECT_EQ(vigilante().getPasos(3).size(), 4u);
    // A road finish: in the order they crossed, each less than a second behind the one before and given his time.
    const std::vector<TPaso>& pasos = vigilante().getPasos(3);
    for (size_t i = 1; i < pasos.size(); ++i) {
        EXPECT_LE(pasos[i - 1].propio, pasos[i].propio);
        EXPECT_LT(pasos[i].propio - pasos[i - 1].propio, CVigilanteEtapa::PASOS_MISMO_TIEMPO);
        EXPECT_DOUBLE_EQ(pasos[i].tiempo, pasos[0].tiempo);
    }
    EXPECT_DOUBLE_EQ(pasos[0].tiempo, pasos[0].propio);
}

TEST_F(VigilanteTest, MismaCarreraConFramesDe16y100ms) {
    recorrido = CRecorridoPrueba({400, 400, 400},
                                 {{SALIDA, 20}, {SPRINT_ESPECIAL, 500}, {PUERTO_DE_TERCERA, 800}, {LLEGADA, 1150}});
    recorrido.segmentos[1].pendiente = 6.0f;
    for (int tipoEtapa : {0, 2}) {
        const CContextoPrueba contexto = contextoDe(10, tipoEtapa);
        auto correr = [&](unsigned ms) {
            CMotorIA::fijarSemillas(77, 78);
            EXPECT_TRUE(iniciar(contexto, {{"ve_int_aviso_crono", "5"}, {"ve_int_salida_crono", "30"}}));
            EXPECT_TRUE(motor.comenzarCarrera());
            correrHastaElFinal(ms, 400000);
            EXPECT_TRUE(estado().haTerminado());
            std::vector<std::pair<int, double>> huella = {{estado().getTick(), 0.0}};
            for (int m = 0; m < vigilante().numMetas(); ++m)
                for (const TPaso& p : vigilante().getPasos(m)) huella.push_back({p.ciclista, p.tiempo});
            motor.liberar();
            return huella;
        };
        const auto a = correr(100);
        EXPECT_EQ(a.size(), 1u + 4u * 10u) << tipoEtapa;
        EXPECT_EQ(a, correr(16)) << tipoEtapa;
    }
}

TEST_F(VigilanteTest, CarreraSinSalidaTambienSeArbitra) {
    // Groups laid out and stepped without the start: the watcher makes its room on the first step.
    const CContextoPrueba contexto = contextoDe(2);
    carpeta.escribir("scripts/grupos.txt", "GRUPO 0 60 36.0 20 : COMPORTAMIENTO 2 0 ACTORES 0 0 0 | 1 2 0 @ ##");
    ASSERT_TRUE(iniciar(contexto, {{"use_grupos_file", "1"}}));
    for (int i = 0; i < 1000 && !estado().haTerminado(); ++i) estado().update();
    EXPECT_TRUE(estado().haTerminado());
    EXPECT_EQ(vigilante().getPasos(1).size(), 2u);
    EXPECT_EQ(vigilante().getPasos(3).size(), 2u);
}

// Each rider timed where he crossed the line; less than a second (10 steps) behind the rider ahead, that rider's
// time, however long the chain. Ties in crossing go by rider number, and the list follows the crossings.
TEST(TiemposDeLlegada, MismoTiempoBajoUnSegundo) {
    struct Caso {
        std::vector<std::pair<int, double>> cruces;  // rider, own crossing, in any order
        std::vector<std::pair<int, double>> dados;   // rider, time given, in finishing order
    };
    std::vector<Caso> casos = {
        {{}, {}},
        {{{4, 100.0}}, {{4, 100.0}}},
        {{{1, 100.5}, {0, 100.0}, {2, 109.4}, {3, 125.0}, {5, 125.9}},
         {{0, 100.0}, {1, 100.0}, {2, 100.0}, {3, 125.0}, {5, 125.0}}},
        {{{0, 50.0}, {1, 60.0}, {2, 69.99}}, {{0, 50.0}, {1, 60.0}, {2, 60.0}}},  // exactly a second opens a group
        {{{7, 20.0}, {3, 20.0}}, {{3, 20.0}, {7, 20.0}}},
        // A list sorted at an earlier group's finish, then a step's crossings out of order (one before all of it).
        {{{0, 10.0}, {1, 20.0}, {2, 30.0}, {5, 15.0}, {4, 15.0}, {3, 40.0}, {6, 5.0}},
         {{6, 5.0}, {0, 5.0}, {4, 5.0}, {5, 5.0}, {1, 5.0}, {2, 30.0}, {3, 40.0}}},
    };
    // Crossings given last first, too far out of order to be put in place one by one.
    Caso& invertido = casos.emplace_back();
    for (int i = 59; i >= 0; --i) invertido.cruces.push_back({i, 100.0 + 20.0 * i});
    for (int i = 0; i < 60; ++i) invertido.dados.push_back({i, 100.0 + 20.0 * i});
    // Ties in the crossing, given in falling rider numbers: the list goes by rider among them.
    Caso& empatados = casos.emplace_back();
    for (int i = 39; i >= 0; --i) empatados.cruces.push_back({i, i < 20 ? 300.0 : 200.0});
    for (int i = 20; i < 40; ++i) empatados.dados.push_back({i, 200.0});
    for (int i = 0; i < 20; ++i) empatados.dados.push_back({i, 300.0});
    for (const Caso& k : casos) {
        std::vector<TPaso> pasos;
        for (auto [ciclista, t] : k.cruces) pasos.push_back({ciclista, t + 1000.0, t});  // the given time is redone
        tiemposDeLlegada(pasos);
        ASSERT_EQ(pasos.size(), k.dados.size());
        for (size_t i = 0; i < pasos.size(); ++i) {
            EXPECT_EQ(pasos[i].ciclista, k.dados[i].first) << i;
            EXPECT_DOUBLE_EQ(pasos[i].tiempo, k.dados[i].second) << i;
        }
    }
}
