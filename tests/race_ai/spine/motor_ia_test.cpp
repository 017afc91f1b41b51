#include "race_ai/spine/motor_ia.h"

#include <cmath>
#include <cstdio>
#include <sstream>

#include <gtest/gtest.h>

#include "carpeta_temporal.h"
#include "core/informe_error.h"
#include "fixtures_ia.h"
#include "race_ai/spine/buffer_ia.h"
#include "race_ai/spine/estado_carrera.h"
#include "race_ai/spine/evento_ia.h"
#include "race_ai/road/grupo.h"
#include "race_ai/spine/init_file.h"
#include "race_ai/spine/instantanea_ciclista.h"
#include "race_ai/commentary/mensajeria.h"
#include "race_ai/riders/ciclista.h"
#include "race_ai/riders/orden.h"
#include "race_ai/spine/resultado_etapa.h"
#include "race_ai/spine/trayectorias.h"
#include "race_ai/referee/vigilante_etapa.h"

namespace {
// Start at point 20, a sprint at 150, a feed zone at 200, the finish at 380; the bunch starts at 10 and rides
// 2 points a step.
CRecorridoPrueba recorridoPrueba() {
    return CRecorridoPrueba({100, 100, 100, 100},
                            {{SALIDA, 20}, {SPRINT_ESPECIAL, 150}, {AVITUALLAMIENTO, 200}, {LLEGADA, 380}});
}

class MotorIATest : public ::testing::Test {
protected:
    void SetUp() override { CMotorIA::fijarSemillas(1234, 5678); }
    void TearDown() override {
        motor.liberar();
        CMotorIA::fijarSemillas(std::nullopt, std::nullopt);
    }

    bool iniciar(const std::map<std::string, std::string>& cambios = {}) {
        escribirAjustes(carpeta, ajustesPrueba(cambios));
        return motor.iniciar(recorrido, contexto, "scripts/ia+.ini", carpeta.ruta());
    }
    bool arrancar(const std::map<std::string, std::string>& cambios = {}) {
        if (!iniciar(cambios)) return false;
        motor.comenzarCarrera();
        return true;
    }
    CEstadoCarrera& estado() { return *motor.getEstado(); }

    CarpetaTemporal carpeta;
    CRecorridoPrueba recorrido = recorridoPrueba();
    CContextoPrueba contexto = contextoDosEquipos(3);
    CMotorIA motor;
};
}  // namespace

TEST_F(MotorIATest, PasosFijosConElRestoGuardado) {
    struct Caso {
        std::vector<unsigned> tiempos;
        int pasos;
        int resto;
        bool frameNuevo;
    } casos[] = {
        {{99}, 0, 99, false}, {{99, 1}, 1, 0, true}, {{200}, 1, 100, true},
        {{301}, 3, 1, true},  {{100}, 1, 0, true},   {{200, 50}, 2, 50, true},
    };
    for (const Caso& c : casos) {
        ASSERT_TRUE(arrancar());
        for (unsigned ms : c.tiempos) motor.update(ms);
        EXPECT_EQ(estado().getTick(), c.pasos) << c.tiempos.back();
        EXPECT_EQ(motor.getResto(), c.resto) << c.tiempos.back();
        EXPECT_EQ(motor.hayFrameNuevo(), c.frameNuevo) << c.tiempos.back();
        motor.liberar();
    }
}

TEST_F(MotorIATest, AnilloDeFrames) {
    ASSERT_TRUE(arrancar({{"buffer_ia_size", "3"}}));
    CBufferIA& b = *motor.getBuffer();
    EXPECT_EQ(b.getIndiceLectura(), 0);
    EXPECT_EQ(b.getPendientes(), 1);
    motor.update(500);  // four steps: 0, 1, 2, 0, 1
    EXPECT_EQ(b.getIndiceLectura(), 1);
    EXPECT_EQ(b.getIndiceEscritura(), 1);
    EXPECT_EQ(b.getPendientes(), 1);
    // The current frame holds every rider's latest position.
    const TFrameIA& f = b.getEstadoActual();
    for (int n = 0; n < estado().numCiclistas(); ++n) {
        EXPECT_EQ(f.posiciones[static_cast<size_t>(n)], estado().getCiclista(n)->gpos);
        EXPECT_EQ(f.instantaneas[static_cast<size_t>(n)].numero, n);
    }
}

// The riders' slots are written when the frame is first read, not at every step: read after steps nobody read, the
// frame must hold what writing it at the last step's end gave.
TEST_F(MotorIATest, ElFrameLeidoTarde) {
    ASSERT_TRUE(arrancar({{"buffer_ia_size", "3"}}));
    for (unsigned ms : {100u, 700u, 250u, 1300u}) {
        motor.update(ms);
        const TFrameIA& f = motor.getBuffer()->getEstadoActual();
        for (int n = 0; n < estado().numCiclistas(); ++n) {
            const CCiclista& c = *estado().getCiclista(n);
            const size_t i = static_cast<size_t>(n);
            ASSERT_NE(c.grupo, nullptr);
            EXPECT_EQ(f.posiciones[i], c.gposVista()) << ms << " " << n;
            EXPECT_EQ(f.ticksMovimiento[i], c.tickMovimiento) << ms << " " << n;
            EXPECT_EQ(f.registros[i], c.posicionVista()) << ms << " " << n;
            const CInstantaneaCiclista s(c);
            EXPECT_EQ(f.instantaneas[i].numero, n);
            EXPECT_EQ(f.instantaneas[i].esfuerzo, s.esfuerzo) << ms << " " << n;
            EXPECT_EQ(f.instantaneas[i].energia, s.energia) << ms << " " << n;
            EXPECT_EQ(f.instantaneas[i].velocidadGrupo, s.velocidadGrupo) << ms << " " << n;
            EXPECT_EQ(f.instantaneas[i].lateral, s.lateral) << ms << " " << n;
        }
    }
    // Read once per step: what a reader changed in it stays until the next step.
    motor.getBuffer()->getEstadoActual().ticksMovimiento[0] = -7;
    EXPECT_EQ(motor.getBuffer()->getEstadoActual().ticksMovimiento[0], -7);
    motor.update(100);
    EXPECT_EQ(motor.getBuffer()->getEstadoActual().ticksMovimiento[0], estado().getCiclista(0)->tickMovimiento);
}

TEST_F(MotorIATest, IniciarDosVecesYLiberar) {
    ASSERT_TRUE(iniciar());
    EXPECT_TRUE(motor.getMotivosFallo().empty());
    EXPECT_FALSE(motor.iniciar(recorrido, contexto, "scripts/ia+.ini", carpeta.ruta()));
    EXPECT_EQ(motor.getMotivosFallo(), std::vector<std::string>{"the race AI is already running a race"});
    EXPECT_TRUE(motor.inicializado());
    motor.liberar();
    EXPECT_EQ(CEstadoCarrera::getInstanciaActual(), nullptr);
    EXPECT_FALSE(motor.inicializado());
    motor.liberar();  // nothing left
    EXPECT_TRUE(iniciar());
}

TEST_F(MotorIATest, UnInicioFallidoNoDejaEstado) {
    contexto.tipoEtapa = 3;  // free stages cannot be raced
    CRegistroErrores registro;
    EXPECT_FALSE(iniciar());
    EXPECT_TRUE(registro.contiene("TIPO ABSURDO DE ETAPA EN INICIALIZACION"));
    EXPECT_EQ(motor.getMotivosFallo(), std::vector<std::string>{"the race AI could not set the race up"});
    EXPECT_EQ(CEstadoCarrera::getInstanciaActual(), nullptr);
    EXPECT_EQ(motor.getEstado(), nullptr);
    EXPECT_EQ(motor.getFichero(), nullptr);

    contexto = contextoDosEquipos(5);
    ASSERT_TRUE(iniciar());
    EXPECT_TRUE(motor.getMotivosFallo().empty());
    EXPECT_EQ(estado().numCiclistas(), 10);
    EXPECT_EQ(estado().getContexto(), &contexto);
}

// Each refusal says why in English, naming the file as it was given.
TEST_F(MotorIATest, ClavesDivisorasSeComprueban) {
    const struct {
        const char* clave;
        const char* valor;
        const char* motivo;
    } casos[] = {
        {"tr_frecuencia_minima", "0",
         "scripts/ia+.ini: the race AI's tuning key tr_frecuencia_minima takes a whole number above 0, not \"0\""},
        {"buffer_ia_size", "", "scripts/ia+.ini: the race AI's tuning file has no key buffer_ia_size"},
        {"buffer_ia_size", "-3",
         "scripts/ia+.ini: the race AI's tuning key buffer_ia_size takes a whole number above 0, not \"-3\""},
        {"cc_prob_cero_meneo", "0.5",
         "scripts/ia+.ini: the race AI's tuning key cc_prob_cero_meneo takes a whole number above 0, not \"0.5\""},
        {"fc_energia_minima", "-0.5",
         "scripts/ia+.ini: the race AI's tuning key fc_energia_minima takes a number above 0, not \"-0.5\""},
    };
    for (const auto& c : casos) {
        CRegistroErrores registro;
        EXPECT_FALSE(iniciar({{c.clave, c.valor}})) << c.clave;
        ASSERT_FALSE(registro.textos().empty());
        EXPECT_EQ(registro.textos().back().rfind("INIT-FILE ERROR", 0), 0u);
        EXPECT_NE(registro.textos().back().find(c.clave), std::string::npos);
        EXPECT_EQ(motor.getMotivosFallo(), std::vector<std::string>{c.motivo});
        EXPECT_EQ(CEstadoCarrera::getInstanciaActual(), nullptr);
    }
    CRegistroErrores registro;
    EXPECT_FALSE(motor.iniciar(recorrido, contexto, "no_existe.ini", carpeta.ruta()));
    EXPECT_EQ(motor.getMotivosFallo(),
              std::vector<std::string>{"no_existe.ini: the race AI's tuning file is missing, too big or holds no key"});
    // Every key there, one line not a key: the file is refused all the same, and says so.
    std::string texto;
    for (const auto& [k, v] : ajustesPrueba()) texto += k + " = " + v + "\n";
    carpeta.escribir("scripts/ia+.ini", texto + "= 5\n");
    EXPECT_FALSE(motor.iniciar(recorrido, contexto, "scripts/ia+.ini", carpeta.ruta()));
    EXPECT_EQ(motor.getMotivosFallo(),
              std::vector<std::string>{"scripts/ia+.ini: the race AI's tuning file has a line that is not \"key = value\""});
}

TEST_F(MotorIATest, CadaClaveSeCompruebaAlArrancarYElFicheroSeRechazaNombrandola) {
    struct Caso {
        std::map<std::string, std::string> cambios;  // an empty value removes the key
        std::vector<std::string> mensajes;
        std::vector<std::string> motivos;  // in English, from the keys' table: kind and range
    };
    const Caso casos[] = {
        // Missing keys read as -1: with these three a rider's fatigue passed his energy and the race broke.
        {{{"ng_max_pendiente", "2"}, {"fc_g_normal", ""}, {"fc_energia_recuperada", ""}},
         {"INIT-FILE ERROR: SOLICITADO IDENTIFICADOR INEXISTENTE fc_energia_recuperada",
          "INIT-FILE ERROR: SOLICITADO IDENTIFICADOR INEXISTENTE fc_g_normal"},
         {"scripts/ia+.ini: the race AI's tuning file has no key fc_energia_recuperada",
          "scripts/ia+.ini: the race AI's tuning file has no key fc_g_normal"}},
        {{{"ng_max_pendiente", "2"}, {"fc_g_normal", "-1"}, {"fc_energia_recuperada", "-1"}},
         {"INIT-FILE ERROR: VALOR NO VALIDO EN IDENTIFICADOR fc_energia_recuperada: fuera de rango (-1)",
          "INIT-FILE ERROR: VALOR NO VALIDO EN IDENTIFICADOR fc_g_normal: fuera de rango (-1)"},
         {"scripts/ia+.ini: the race AI's tuning key fc_energia_recuperada takes a whole number from 0 to 100, not "
          "\"-1\"",
          "scripts/ia+.ini: the race AI's tuning key fc_g_normal takes a number from 0 to 10, not \"-1\""}},
        {{{"gm_alarma_fusion", "40.5"}},
         {"INIT-FILE ERROR: VALOR NO VALIDO EN IDENTIFICADOR gm_alarma_fusion: no es un entero"},
         {"scripts/ia+.ini: the race AI's tuning key gm_alarma_fusion takes a whole number from 0 to 400, not "
          "\"40.5\""}},
        {{{"pl_esfuerzo_normal", "rapido"}},
         {"INIT-FILE ERROR: VALOR NO VALIDO EN IDENTIFICADOR pl_esfuerzo_normal: no es un numero"},
         {"scripts/ia+.ini: the race AI's tuning key pl_esfuerzo_normal takes a number from 0 to 10, not \"rapido\""}},
        {{{"mensajes_file", "   "}},
         {"INIT-FILE ERROR: VALOR NO VALIDO EN IDENTIFICADOR mensajes_file: texto vacio"},
         {"scripts/ia+.ini: the race AI's tuning key mensajes_file takes a text, not an empty one"}},
    };
    for (const Caso& c : casos) {
        CRegistroErrores registro;
        EXPECT_FALSE(iniciar(c.cambios)) << c.mensajes.front();
        EXPECT_EQ(CEstadoCarrera::getInstanciaActual(), nullptr);
        EXPECT_EQ(motor.getFichero(), nullptr);
        ASSERT_EQ(registro.textos().size(), c.mensajes.size()) << registro.textos().front();
        for (size_t i = 0; i < c.mensajes.size(); ++i)
            EXPECT_EQ(registro.textos()[i].rfind(c.mensajes[i], 0), 0u) << registro.textos()[i];
        EXPECT_EQ(motor.getMotivosFallo(), c.motivos);
    }
    // The same values inside their ranges start.
    CRegistroErrores registro;
    EXPECT_TRUE(iniciar({{"ng_max_pendiente", "2"}, {"fc_g_normal", "0"}, {"fc_energia_recuperada", "0"}}));
    EXPECT_FALSE(registro.contiene("INIT-FILE ERROR")) << registro.textos().front();
}

TEST_F(MotorIATest, ArrancaConElFicheroPorDefecto) {
    CRegistroErrores registro;
    ASSERT_TRUE(motor.iniciar(recorrido, contexto, "scripts/ia+.ini", RODALIA_INSTALL_DIR));
    motor.comenzarCarrera();
    motor.update(1000);
    EXPECT_TRUE(motor.getFichero()->cargado());
    EXPECT_TRUE(registro.textos().empty()) << registro.textos().front();
}

TEST_F(MotorIATest, OrdenesDelJugador) {
    ASSERT_TRUE(arrancar());
    auto orden = [&](int n) -> const CORDEN& { return estado().getCiclista(n)->cerebro.getOrden(); };
    motor.darOrden(0, ATACAR);  // rider 0 rides for the player
    EXPECT_EQ(orden(0).tipo, ATACAR);
    EXPECT_EQ(orden(0).ciclista, estado().getCiclista(0));
    motor.darOrden(3, ATACAR);  // another team
    EXPECT_EQ(orden(3).tipo, NINGUNA);
    motor.darOrden(-1, ATACAR);
    motor.darOrden(6, ATACAR);
    motor.darOrdenObjetivo(1, AYUDAR, 2);
    EXPECT_EQ(orden(1).tipo, AYUDAR);
    EXPECT_EQ(orden(1).a, 2);
    EXPECT_EQ(orden(1).objetivo, estado().getCiclista(2));
    motor.darOrdenObjetivo(1, VIGILAR, 6);
    motor.darOrdenObjetivo(1, VIGILAR, -1);
    EXPECT_EQ(orden(1).tipo, AYUDAR);
    motor.liberar();

    ASSERT_TRUE(arrancar({{"order_all", "1"}}));
    motor.darOrden(3, ATACAR);
    EXPECT_EQ(orden(3).tipo, ATACAR);
    motor.liberar();

    contexto.tipoEtapa = 2;
    ASSERT_TRUE(arrancar());
    motor.darOrden(0, ATACAR);
    EXPECT_EQ(orden(0).tipo, NINGUNA);
    const int raciones = estado().getCiclista(0)->raciones;
    estado().getCiclista(0)->recogerRacion();
    motor.darOrden(0, COMER);  // refused in a time trial
    EXPECT_EQ(estado().getCiclista(0)->raciones, raciones + 1);
    motor.darOrden(0, MODIFICAR_RITMO);  // carried out at once; the current order stays
    EXPECT_EQ(orden(0).tipo, NINGUNA);
    motor.darOrdenObjetivo(0, VIGILAR, 1);
    EXPECT_EQ(orden(0).tipo, VIGILAR);
}

TEST_F(MotorIATest, ComentarioPeriodico) {
    ASSERT_TRUE(arrancar());
    const CMensajeria& m = *estado().getMensajeria();
    EXPECT_FALSE(m.habilitado(STATE_CONTROL_GROUP_GET_TO));
    EXPECT_FALSE(m.habilitado(STATE_CONTROL_GROUP_LEFT));
    EXPECT_EQ(motor.getCuentaComentario(), CMotorIA::PERIODO_COMENTARIO);
    motor.setCuentaComentario(50);
    motor.update(40);
    EXPECT_EQ(m.comentariosPeriodicos, 0);
    motor.update(20);
    EXPECT_EQ(m.comentariosPeriodicos, 1);
    EXPECT_EQ(motor.getCuentaComentario(), CMotorIA::PERIODO_COMENTARIO);
}

TEST_F(MotorIATest, BloquesDeTraza) {
    contexto = contextoDosEquipos(1);
    // Logs on but no block switched on: nothing. Blocks switched on but the log off: nothing.
    for (const auto& ajustes : std::vector<std::map<std::string, std::string>>{
             {{"log_enabled", "1"}, {"log_ipos_info", "0"}, {"log_mov_info", "0"}, {"log_grp_info", "0"},
              {"log_estado_fisico", "0"}},
             {{"log_enabled", "0"}, {"log_ipos_info", "1"}, {"log_mov_info", "1"}, {"log_grp_info", "1"},
              {"log_estado_fisico", "1"}}}) {
        ASSERT_TRUE(arrancar(ajustes));
        CRegistroErrores registro;
        motor.getTrayectorias()->getPosicion(0);
        motor.update(100);
        EXPECT_TRUE(registro.textos().empty());
        motor.liberar();
    }

    ASSERT_TRUE(arrancar({{"log_enabled", "1"}, {"log_file", "ia.log"}, {"log_ipos_info", "1"},
                          {"log_mov_info", "1"}, {"log_grp_info", "1"}, {"log_estado_fisico", "1"}}));
    const TPosicionDisplay p = motor.getTrayectorias()->getPosicion(1);
    CRegistroErrores registro;
    motor.update(100);
    const auto& t = registro.textos();
    ASSERT_EQ(t.size(), 4u);

    char esperado[256];
    std::snprintf(esperado, sizeof esperado, "<IPOS_INFO -1>\nREAL_TIME: 0\nID(0/1) POS(%d/%d|%f/%f)\n<~IPOS_INFO>",
                  p.carril, p.desplazamiento, static_cast<double>(p.fraccionDesplazamiento),
                  static_cast<double>(p.fraccionCarril));
    EXPECT_EQ(t[0], esperado);
    // Where the group and its riders stand after the first step depends on the riders' first moves.
    const CGrupo& g = *estado().getGroupManager().getGrupo(0);
    std::snprintf(esperado, sizeof esperado,
                  "<GRP_INFO 1>\nID0 GP(0/%d)(%d) CP(0/%d)(%d) DS(0/%d,%d)(%d) L(%d) SPD(2/1)\n<~GRP_INFO>",
                  g.POS.desplazamiento, g.POS.desplazamiento, g.cola.desplazamiento, g.cola.desplazamiento,
                  g.DST.desplazamiento, g.TKS, g.DST.desplazamiento, g.filasOcupadas());
    EXPECT_EQ(t[1], esperado);
    EXPECT_EQ(g.DST.desplazamiento - g.POS.desplazamiento, 2);  // 36 km/h: 2 points a tick
    const CCiclista& a = *estado().getCiclista(0);
    const CCiclista& b = *estado().getCiclista(1);
    auto linea = [](const CCiclista& c) {
        const TRegistroPosicion& r = c.posicion();
        char texto[128];
        std::snprintf(texto, sizeof texto, "ID(0/%d) G0 GP(0/%d/%d)(%d) LP(%d/%d) NP(0/%d/%d,%d)(%d)\n", c.numero,
                      c.gpos.carril, c.gpos.desplazamiento, c.gpos.desplazamiento, c.carril, c.fila, r.carril,
                      r.desplazamiento, r.duracion, r.desplazamiento);
        return std::string(texto);
    };
    EXPECT_EQ(a.gpos.desplazamiento, g.POS.desplazamiento - a.fila);
    std::snprintf(esperado, sizeof esperado, "<MOV_INFO 1>\n%s%s<~MOV_INFO>", linea(a).c_str(), linea(b).c_str());
    EXPECT_EQ(t[2], esperado);
    // The effort starts at the normal 68 and falls by at most 5 toward what the bunch asks; rider 0 leads the
    // bunch's formation and asks a little more.
    EXPECT_EQ(t[3],
              "<STD_FIS_INFO 1>\nID(0) ESF(68.043854) ENG(99.000000) CAN(0.000000)\n"
              "ID(1) ESF(63.000000) ENG(99.000000) CAN(0.000000)\n<~STD_FIS_INFO>");
}

TEST_F(MotorIATest, ObjetivoDeLaCamara) {
    ASSERT_TRUE(arrancar());
    const TFrameIA& inicial = motor.getBuffer()->getEstadoActual();
    EXPECT_EQ(inicial.posicionCamara, (TPosicionCiclista{0, 0, 0}));
    CCiclista* c = estado().getCiclista(2);
    const TPosicionCiclista donde = c->gpos;
    estado().getCamaras().setObjetivo(c);
    motor.update(100);
    const TFrameIA& f = motor.getBuffer()->getEstadoActual();
    const CObjetivoCamara* objetivo = estado().getCamaras().getObjetivo();
    ASSERT_NE(objetivo, nullptr);
    // The target starts where the rider stood and glides after it along the speed ladder.
    EXPECT_EQ(f.posicionCamara, donde);
    EXPECT_EQ(f.posicionCamara, objetivo->getPosicion());
    EXPECT_EQ(f.registroCamara, objetivo->getRegistro());
    EXPECT_FALSE(estado().getCamaras().cambiado);
    // The display follows the new target at once, not the one the frame held before.
    const TPosicionDisplay& camara = motor.getTrayectorias()->getCamara();
    EXPECT_EQ(camara.segmento, donde.segmento);
    EXPECT_EQ(camara.carril, donde.carril);
    EXPECT_EQ(camara.desplazamiento, donde.desplazamiento);
}

TEST_F(MotorIATest, CiclistasEnTramos) {
    ASSERT_TRUE(arrancar());
    EXPECT_TRUE(motor.ciclistasEnTramos({}).empty());
    EXPECT_TRUE(motor.ciclistasEnTramos({2, 3}).empty());
    const auto& en = motor.ciclistasEnTramos({1, 0});
    ASSERT_EQ(en.size(), 6u);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(en[static_cast<size_t>(i)], std::make_pair(i, 0));
}

TEST_F(MotorIATest, ResultadoDeUnaEtapaTerminada) {
    contexto.equipos[1].ciclistas[0].rol = 7;  // bad data: reported, the rider races without a role
    contexto.equipos[1].ciclistas[1].rol = 0;  // Rojo has its one leader: the set-up hands no role out
    CRegistroErrores registro;
    ASSERT_TRUE(arrancar());
    EXPECT_TRUE(registro.contiene("ROL ABSURDO EN INICIALIZACION CICLISTA 200"));
    EXPECT_EQ(estado().getCiclista(0)->raciones, 2);
    for (int i = 0; i < 400 && !estado().haTerminado(); ++i) motor.update(100);
    ASSERT_TRUE(estado().haTerminado());

    CResultadoEtapa* r = motor.getResultado();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(motor.getResultado(), r);
    EXPECT_TRUE(registro.contiene("ROL ABSURD SALIR"));
    ASSERT_EQ(r->numMetas(), 4);
    EXPECT_EQ(r->getTipoMeta(0), EV_NULL);
    EXPECT_EQ(r->getTipoMeta(1), EV_MVOL);
    EXPECT_EQ(r->getTipoMeta(2), EV_NULL);
    EXPECT_EQ(r->getTipoMeta(3), EV_MFIN);
    EXPECT_EQ(r->numLlegadas(0), 0);
    EXPECT_EQ(r->numLlegadas(2), 0);
    ASSERT_EQ(r->numLlegadas(3), 6);
    // The sprints' window opens before the start on so short a course, so from the arbiter's first poll (step 10)
    // the bunch asks for more pace (1.1 towards the sprint at 150, 1.2 towards the finish) and its speed row goes up
    // as soon as each row's wait (esperaAcelerar x ng_calma_acelerar of the row's own moves) is over: 2 points a
    // step (36 km/h) to 40, 15 in 7 to 115 (step 46), 11 in 5 to 170 (71), 9 in 4 to 251 (107), 16 in 7 to 331
    // (142), then 7 in 3 to 380 (163); the group's moves put the head a few points ahead of this count, so it is
    // there about the 160th step, not the 170th it took at 36 km/h without a sprint. The road ends with the sixth
    // rider, at the back of the group, still 4 points short of the line: timed where his group has got to, at its
    // last pace (7 points in 3 steps), he crosses about a second after the first and less than one after the rider
    // ahead of him, so all six share one time. Timed from the grid place the group's last move left behind, he was
    // 2.6 s late and given his own.
    const int primero = r->getLlegada(0, 3).tiempo;
    EXPECT_GE(primero, 16000);
    EXPECT_LT(primero, 16700);
    for (int p = 0; p < 6; ++p) {
        const CLlegadaMeta l = r->getLlegada(p, 3);
        EXPECT_EQ(l.puesto, p);
        EXPECT_EQ(l.tiempo, primero) << p;
        EXPECT_EQ(l.idEquipo, l.idCiclista / 100 * 10);
    }
    // The sprint at 150, on 11 points in 5 steps: the head passes it on the 66th step by the count above, about
    // the 61st with its lead, the first rider up to 3 steps later.
    EXPECT_GE(r->getLlegada(0, 1).tiempo, 6100);
    EXPECT_LT(r->getLlegada(0, 1).tiempo, 6900);
    for (const auto& e : contexto.equipos)
        for (const auto& c : e.ciclistas) {
            EXPECT_TRUE(r->haTerminado(c.id));
            EXPECT_EQ(r->getEnergia(c.id), 98);  // a short stage at the bunch's pace costs under 1000 of 99000
            EXPECT_EQ(r->getForma(c.id), 51);
            EXPECT_EQ(r->getRol(c.id), c.rol == 7 ? 1 : c.rol);
        }
    // Questions out of range.
    EXPECT_EQ(r->getEnergia(999), -1);
    EXPECT_EQ(r->getForma(999), -1);
    EXPECT_FALSE(r->haTerminado(999));
    EXPECT_EQ(r->getRol(999), 1);
    EXPECT_EQ(r->numLlegadas(-1), -1);
    EXPECT_EQ(r->numLlegadas(4), -1);
    EXPECT_EQ(r->getTipoMeta(4), 0);
    for (auto [p, m] : {std::pair{6, 3}, {-1, 3}, {0, -1}, {0, 4}}) {
        const CLlegadaMeta l = r->getLlegada(p, m);
        EXPECT_EQ(l.puesto, -1);
        EXPECT_EQ(l.idCiclista, -1);
        EXPECT_EQ(l.idEquipo, -1);
        EXPECT_EQ(l.tiempo, -1);
    }

    // The arrival record reads the watcher's passages.
    CGrupo g;
    g.numero = 0;
    std::ostringstream os;
    CEventoLlegada(&g, 1, true).escribirLog(os);
    std::string esperado = "<LLEGADA: " + std::to_string(estado().getTick()) + ">\nMETA: 1 POSICION: 150\n";
    ASSERT_EQ(estado().getVigilante()->getPasos(1).size(), 6u);
    for (const TPaso& paso : estado().getVigilante()->getPasos(1)) {
        const CCiclista& c = *estado().getCiclista(paso.ciclista);
        std::ostringstream tiempo;
        tiempo << paso.tiempo;
        esperado += "CCL: " + std::to_string(c.id) + " " + c.nombre + " SALIDA: 0 TOTAL: " + tiempo.str() + "\n";
    }
    EXPECT_EQ(os.str(), esperado + "<~LLEGADA>");
}

// A stage race whose whole field has abandoned still has its next stage raced: it ends at once, with nobody.
TEST_F(MotorIATest, UnaEtapaSinCiclistasTerminaAlEmpezar) {
    contexto = contextoDosEquipos(0);
    ASSERT_TRUE(arrancar());
    EXPECT_TRUE(estado().haTerminado());
    motor.update(100);
    const CResultadoEtapa* r = motor.getResultado();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->numLlegadas(r->numMetas() - 1), 0);
}

TEST_F(MotorIATest, MismaSemillaMismaCarrera) {
    auto correr = [&](int semilla) {
        CMotorIA::fijarSemillas(semilla, semilla + 1);
        EXPECT_TRUE(arrancar());
        std::vector<float> huella;
        for (int f = 0; f < 60; ++f) {
            for (int n = 0; n < estado().numCiclistas(); ++n) {
                const TPosicionDisplay& p = motor.getTrayectorias()->getPosicion(n);
                huella.push_back(static_cast<float>(p.carril) + p.fraccionCarril);
                huella.push_back(static_cast<float>(p.desplazamiento) + p.fraccionDesplazamiento);
                const TFrameIA& frame = motor.getBuffer()->getEstadoActual();
                huella.push_back(static_cast<float>(frame.posiciones[static_cast<size_t>(n)].carril));
                huella.push_back(frame.instantaneas[static_cast<size_t>(n)].esfuerzo);  // bad days are drawn
            }
            motor.update(37 + static_cast<unsigned>(f % 5) * 20);
        }
        motor.liberar();
        return huella;
    };
    const auto a = correr(42);
    EXPECT_EQ(a, correr(42));
    EXPECT_NE(a, correr(43));
}

TEST_F(MotorIATest, TrayectoriasRecortanElCarril) {
    ASSERT_TRUE(arrancar({{"tr_frecuencia_minima", "1"}}));
    motor.update(50);  // no step: half of the next one done
    TFrameIA& f = motor.getBuffer()->getEstadoActual();
    const int tick = estado().getTick();
    f.posiciones[0] = {12, 5, 0};
    f.registros[0] = {0, 14, 5, 0.0f, 1};
    f.ticksMovimiento[0] = tick - 1;
    f.posiciones[1] = {0, 5, 0};
    f.registros[1] = {0, -2, 5, 0.0f, 1};
    f.ticksMovimiento[1] = tick - 1;

    CTrayectorias& t = *motor.getTrayectorias();
    const TPosicionDisplay& a = t.getPosicion(0);
    EXPECT_EQ(a.carril, 12);
    EXPECT_FLOAT_EQ(a.fraccionCarril, 0.0f);
    // Every call with t >= 1 changes the wander when its frequency is 1: a new target of radius 0.5.
    EXPECT_FLOAT_EQ(a.progresoDeriva, 0.0f);
    EXPECT_NEAR(std::hypot(a.objetivoDeriva[0], a.objetivoDeriva[1]), 0.5, 1e-5);
    const TPosicionDisplay copia = a;
    const TPosicionDisplay& otra = t.getPosicion(0);  // computed once per frame
    EXPECT_EQ(&otra, &a);
    EXPECT_EQ(otra.objetivoDeriva[0], copia.objetivoDeriva[0]);
    EXPECT_EQ(otra.fraccionDesplazamiento, copia.fraccionDesplazamiento);

    const TPosicionDisplay& b = t.getPosicion(1);
    EXPECT_EQ(b.carril, 0);
    EXPECT_FLOAT_EQ(b.fraccionCarril, 0.0f);

    motor.update(10);
    EXPECT_FLOAT_EQ(t.getRegistro(0).progresoDeriva, 0.25f);
    EXPECT_FALSE(t.getRegistro(0).pedido);
    EXPECT_TRUE(t.getRegistro(0).calculado);
    EXPECT_FALSE(t.getRegistro(2).calculado);  // never asked for
    // Not asked for again: the next frame computes it afresh when asked, and moves it no further meanwhile.
    motor.update(10);
    EXPECT_FALSE(t.getRegistro(0).calculado);
    EXPECT_FLOAT_EQ(t.getRegistro(0).progresoDeriva, 0.25f);
    motor.update(10);
    EXPECT_FLOAT_EQ(t.getRegistro(0).progresoDeriva, 0.25f);
}
