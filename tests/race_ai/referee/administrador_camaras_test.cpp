#include "race_ai/referee/administrador_camaras.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/informe_error.h"
#include "fixtures_ia.h"
#include "race_ai/spine/bus_eventos_ia.h"
#include "race_ai/spine/estado_carrera.h"
#include "race_ai/riders/ciclista.h"
#include "race_ai/road/grupo.h"
#include "race_ai/spine/motor_ia.h"
#include "race_ai/spine/tabla_recorrido.h"
#include "race_ai/spine/tipos_carrera.h"

namespace {
// A target whose distance and wished speed the test sets.
class ObjetivoFijo : public CObjetivoCamara {
public:
    ObjetivoFijo(const CTablaRecorrido* t, int fila, int d, float v) : CObjetivoCamara(t, {0, 100}, fila, 0), d_(d), v_(v) {}
    int distancia() const override { return d_; }
    float velocidadDeseada() const override { return v_; }

private:
    int d_;
    float v_;
};

class CamarasTest : public ::testing::Test {
protected:
    CamarasTest() {
        busEventosIA().limpiar();
        tabla.rellenar(CRecorridoPrueba({5000, 5000}, {}));
    }
    ~CamarasTest() override { busEventosIA().limpiar(); }
    std::unique_ptr<CGrupo> grupo(int punto, float kmh) {
        return std::make_unique<CGrupo>(0, 0, punto, kmh, 20, &tabla);
    }

    CTablaRecorrido tabla;
};
}  // namespace

TEST_F(CamarasTest, BandaDeAceleracion) {
    // 30 points behind its place, the group at 40 km/h: accelerate only while its own row is at most 42 km/h.
    for (int i = 0; i < NUM_FILAS_VELOCIDAD; ++i) {
        ObjetivoFijo o(&tabla, i, -30, 40.0f);
        o.ticks = 5;  // no step yet: the request stays visible
        o.update();
        EXPECT_EQ(o.ACC, fila(i)->kmh <= 42.0f) << i;
        EXPECT_FALSE(o.BRK);
    }
    // Too far ahead: brake while at least 38 km/h.
    for (int i = 0; i < NUM_FILAS_VELOCIDAD; ++i) {
        ObjetivoFijo o(&tabla, i, 30, 40.0f);
        o.ticks = 5;
        o.update();
        EXPECT_EQ(o.BRK, fila(i)->kmh >= 38.0f) << i;
        EXPECT_FALSE(o.ACC);
    }
    // Within 10 points: match the speed.
    struct Caso {
        int fila;
        bool acc, brk;
    } casos[] = {{25, true, false}, {28, false, false}, {32, false, true}};
    for (const Caso& c : casos) {
        ObjetivoFijo o(&tabla, c.fila, 10, 40.0f);
        o.ticks = 5;
        o.update();
        EXPECT_EQ(o.ACC, c.acc) << c.fila;
        EXPECT_EQ(o.BRK, c.brk) << c.fila;
    }
}

TEST_F(CamarasTest, PasosPorLaEscalaDeVelocidades) {
    ObjetivoFijo o(&tabla, 25, -100, 60.0f);  // 36 km/h: 2 points a tick; row 26 waits 1 tick before the next
    o.update();  // first step: one row up, the wait of the new row
    EXPECT_EQ(o.velocidad.indice, 26);
    EXPECT_EQ(o.espera, fila(26)->esperaAcelerar);
    EXPECT_FALSE(o.ACC);
    EXPECT_EQ(o.siguiente, (TPosicionTramo{0, 100 + fila(26)->puntos}));
    EXPECT_EQ(o.ticks, fila(26)->ticks);
    // Steps keep moving the target forward by the row's points.
    TPosicionTramo antes = o.actual;
    for (int i = 0; i < 200; ++i) o.update();
    EXPECT_GT(tabla.puntoAbsoluto(o.actual), tabla.puntoAbsoluto(antes));
    EXPECT_LE(o.velocidad->kmh, 62.0f + 10.0f);
}

TEST_F(CamarasTest, ObjetivoLibreNoSeMueve) {
    CObjetivoLibre l(&tabla, {1, 20});
    for (int i = 0; i < 50; ++i) {
        l.update();
        EXPECT_FALSE(l.ACC);
        EXPECT_FALSE(l.BRK);
    }
    EXPECT_EQ(l.velocidad.indice, 0);
    EXPECT_EQ(l.actual, (TPosicionTramo{1, 20}));
    EXPECT_EQ(l.getPosicion(), (TPosicionCiclista{6, 20, 1}));
}

TEST_F(CamarasTest, SigueAUnGrupo) {
    auto g = grupo(1000, 40.0f);
    CAdministradorCamaras a;
    EXPECT_TRUE(a.cambiado);
    EXPECT_EQ(a.getModo(), CAdministradorCamaras::SIN_MODO);
    a.seguirGrupo(g.get(), true, 0);
    EXPECT_EQ(a.getModo(), CAdministradorCamaras::MODO_GRUPO);
    // The group rides 9 points every 4 ticks; the target keeps close to its head.
    for (int t = 1; t <= 3000; ++t) {
        if (t % 4 == 0) g->POS = tabla.mover(g->POS, 9);
        a.update();
        EXPECT_LE(std::abs(a.getObjetivo()->distancia()), 20) << t;
    }
}

// Over a summit the group's first rider is seen drawing ahead of its grid's head, 10 km/h faster than the group's 40
// (5/9 of a point a tick): the camera on the group's head, and the one on that rider, keep within 20 points of where
// he is seen, not of the grid's head.
TEST_F(CamarasTest, SigueLaCabezaQueSeVeSobreUnaCima) {
    auto g = grupo(1000, 40.0f);
    CCiclista c("C", 0, 0, TPerfilFisico{});
    ASSERT_TRUE(g->agregarCiclista(&c, 6, 0, 0));
    c.excesoVisto = 10.0f / 18.0f;
    CAdministradorCamaras a, b;
    a.seguirGrupo(g.get(), true, 0);
    b.setObjetivo(&c, 0);
    for (int t = 1; t <= 2000; ++t) {
        if (t % 4 == 0) g->POS = tabla.mover(g->POS, 9);
        c.adelanto += c.excesoVisto;
        c.gpos = {c.gpos.carril, g->POS.desplazamiento, g->POS.segmento};
        a.update();
        b.update();
        if (t < 400)
            continue; // the targets speed up to him first
        const float visto = static_cast<float>(tabla.puntoAbsoluto(g->POS)) + c.adelanto;
        EXPECT_LE(std::abs(static_cast<float>(tabla.puntoAbsoluto(a.getObjetivo()->actual)) - visto), 20.0f) << t;
        EXPECT_LE(std::abs(static_cast<float>(tabla.puntoAbsoluto(b.getObjetivo()->actual)) - visto), 20.0f) << t;
    }
}

TEST_F(CamarasTest, CambiaDeObjetivoConLosEventos) {
    auto atras = grupo(1000, 40.0f), delante = grupo(1050, 40.0f);
    CAdministradorCamaras a;
    a.seguirGrupo(atras.get(), false, 5);
    a.cambiado = false;
    // A merge that does not touch the followed group changes nothing.
    busEventosIA().publicar(std::make_shared<CEventoFusion>(FUS_GRUPOS, FUS_ALCANZAR, delante.get(), nullptr));
    EXPECT_FALSE(a.cambiado);
    // The followed group is absorbed: follow the merged group's head.
    busEventosIA().publicar(std::make_shared<CEventoFusion>(FUS_GRUPOS, FUS_ALCANZAR, delante.get(), atras.get()));
    EXPECT_TRUE(a.cambiado);
    EXPECT_EQ(a.getModo(), CAdministradorCamaras::MODO_GRUPO);
    auto* c = dynamic_cast<CCamaraGrupo*>(a.getObjetivo());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->grupo, delante.get());
    EXPECT_TRUE(c->cabeza);
    EXPECT_EQ(c->actual, delante->POS);

    // The followed group goes: a standing point where the target was.
    for (int i = 0; i < 40; ++i) a.update();
    const TPosicionTramo donde = a.getObjetivo()->actual;
    a.cambiado = false;
    busEventosIA().publicar(std::make_shared<CEventoGrupo>(ELIMINACION_GRUPO, delante.get()));
    EXPECT_TRUE(a.cambiado);
    EXPECT_EQ(a.getModo(), CAdministradorCamaras::MODO_LIBRE);
    EXPECT_EQ(a.getObjetivo()->actual, donde);
    EXPECT_EQ(a.getObjetivo()->velocidad.indice, 0);

    CRegistroErrores registro;
    a.procesarEvento(std::make_shared<CEventoGrupo>(CREACION_GRUPOS, delante.get()));
    EXPECT_TRUE(registro.contiene("ADMINISTRADOR DE CAMARAS HA RECIBIDO UN EVENTO NO REGISTRADO"));
}

TEST(CamarasCarrera, LaLlegadaDejaUnPuntoFijo) {
    CRecorridoPrueba recorrido({100, 100, 100, 100},
                               {{SALIDA, 20}, {SPRINT_ESPECIAL, 150}, {AVITUALLAMIENTO, 200}, {LLEGADA, 380}});
    CContextoPrueba contexto = contextoDosEquipos(3);
    CMotorIA motor;
    CMotorIA::fijarSemillas(1, 2);
    ASSERT_TRUE(motor.iniciar(recorrido, contexto, "scripts/ia+.ini", RODALIA_INSTALL_DIR));
    motor.comenzarCarrera();
    CAdministradorCamaras& camaras = motor.getEstado()->getCamaras();
    camaras.seguirGrupo(motor.getEstado()->getGroupManager().getGrupo(0), true, 20);
    int pasos = 0;
    // A checkpoint before the finish changes nothing.
    while (camaras.getModo() == CAdministradorCamaras::MODO_GRUPO && pasos++ < 1000) motor.update(100);
    EXPECT_TRUE(motor.getEstado()->haTerminado());
    EXPECT_EQ(camaras.getModo(), CAdministradorCamaras::MODO_LIBRE);
    const TPosicionTramo donde = camaras.getObjetivo()->actual;
    EXPECT_GE(motor.getEstado()->getTabla().puntoAbsoluto(donde), 380 - 10);
    motor.update(1000);
    EXPECT_EQ(camaras.getObjetivo()->actual, donde);
    motor.liberar();
    CMotorIA::fijarSemillas(std::nullopt, std::nullopt);
}
