#pragma once
// A race built for the tactical behaviours' tests: the engine set up over a flat course with two teams of ten, no
// start procedure run, so that a test lays out its own groups and hands its riders to behaviours it owns.
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "carpeta_temporal.h"
#include "fixtures_ia.h"
#include "race_ai/spine/bus_eventos_ia.h"
#include "race_ai/riders/ciclista.h"
#include "race_ai/spine/estado_carrera.h"
#include "race_ai/spine/evento_ia.h"
#include "race_ai/formations/gcomp.h"
#include "race_ai/road/group_manager.h"
#include "race_ai/road/grupo.h"
#include "race_ai/spine/motor_ia.h"
#include "race_ai/spine/tipos_carrera.h"

// Records the splits announced on the bus.
class CEscuchaSeparaciones : public CEscuchaEventosIA {
public:
    void procesarEvento(const PEventoIA& e) override {
        if (e->tipo != SEP_GRUPO) return;
        const auto& s = static_cast<const CEventoSeparacion&>(*e);
        tipos.push_back(s.tipoSeparacion);
        nuevo = s.nuevo;
    }
    std::vector<int> tipos;
    CGrupo* nuevo = nullptr;
};

class CarreraTacticasTest : public ::testing::Test {
protected:
    void SetUp() override {
        CMotorIA::fijarSemillas(4321, 8765);
        escribirAjustes(carpeta, ajustesPrueba(cambios()));
        ASSERT_TRUE(motor.iniciar(recorrido, contexto, "scripts/ia+.ini", carpeta.ruta()));
        busEventosIA().suscribirTipo(&separaciones, SEP_GRUPO);
    }
    void TearDown() override {
        // The behaviours the test owned are gone: no brain may keep pointing at their members.
        if (motor.getEstado())
            for (int i = 0; i < estado().numCiclistas(); ++i) estado().getCiclista(i)->cerebro.setComportamiento(nullptr);
        busEventosIA().desuscribir(&separaciones);
        motor.liberar();
        CMotorIA::fijarSemillas(std::nullopt, std::nullopt);
    }
    virtual std::map<std::string, std::string> cambios() const { return {}; }

    CEstadoCarrera& estado() { return *motor.getEstado(); }
    CGroupManager& gm() { return estado().getGroupManager(); }
    CCiclista* ciclista(int n) { return estado().getCiclista(n); }
    // A group of `filas` rows with its head at road point `punto`.
    CGrupo* grupo(int filas = 80, int punto = 1000) { return gm().crearGrupo(0, punto, 36.0f, filas); }
    CCiclista* poner(CGrupo* g, int n, int carril, int fila) {
        CCiclista* c = ciclista(n);
        EXPECT_TRUE(g->agregarCiclista(c, carril, fila, 0)) << n << " at " << carril << "," << fila;
        return c;
    }
    // Makes the rider a member of the behaviour, as the competition manager does.
    template <class T = IComp>
    T* unir(GComp& g, int n) {
        CCiclista* c = ciclista(n);
        IComp* m = g.agregarMiembro(c);
        c->cerebro.setComportamiento(m);
        return static_cast<T*>(m);
    }
    void mover(int n, int carril, int fila) {
        CCiclista* c = ciclista(n);
        ASSERT_TRUE(c->grupo->rejilla.colocar(c, carril, fila));
    }

    CarpetaTemporal carpeta;
    CRecorridoPrueba recorrido{{2000, 2000, 2000, 2000}, {{SALIDA, 20}, {SPRINT_ESPECIAL, 5000}, {LLEGADA, 7900}}};
    CContextoPrueba contexto = contextoDosEquipos(10);
    CMotorIA motor;
    CEscuchaSeparaciones separaciones;
};

// A proposal as a tuple for comparisons; no proposal is NULA with -1 everywhere.
using TPropuesta = std::tuple<TipoMovimiento, int, int, int, int>;
inline TPropuesta orden(const OrdenFisica* o) {
    if (!o) return {TipoMovimiento::NULA, -1, -1, -1, -1};
    return {o->tipo, o->prioridad, o->a, o->b, o->c};
}
inline TPropuesta propuesta(TipoMovimiento t, int prioridad, int a = 0, int b = 0, int c = 0) {
    return {t, prioridad, a, b, c};
}
inline const TPropuesta NADA{TipoMovimiento::NULA, -1, -1, -1, -1};
