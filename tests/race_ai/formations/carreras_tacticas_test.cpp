// Whole races built in code: a time trial and a flat stage that ends in a bunch sprint.
#include <map>
#include <set>
#include <typeinfo>

#include <gtest/gtest.h>

#include "carpeta_temporal.h"
#include "fixtures_ia.h"
#include "race_ai/riders/ciclista.h"
#include "race_ai/spine/estado_carrera.h"
#include "race_ai/formations/comp_manager.h"
#include "race_ai/formations/fabrica_comportamientos.h"
#include "race_ai/road/group_manager.h"
#include "race_ai/road/grupo.h"
#include "race_ai/spine/motor_ia.h"
#include "race_ai/spine/tipos_carrera.h"
#include "race_ai/referee/vigilante_etapa.h"

namespace {
// Riders with their own ratings: every rating not given is 50.
class CContextoValores : public CContextoPrueba {
public:
    using CContextoPrueba::CContextoPrueba;
    int getCronoCiclista(int id) const override { return valor(crono, id); }
    int getLlanoCiclista(int id) const override { return valor(llano, id); }
    int getSprintCiclista(int id) const override { return valor(sprint, id); }
    std::map<int, int> crono, llano, sprint;

private:
    static int valor(const std::map<int, int>& m, int id) {
        auto it = m.find(id);
        return it == m.end() ? 50 : it->second;
    }
};

// Courses of flat segments of 2000 points, the start checkpoint at 20, the finish `metros` further on.
CRecorridoPrueba recorridoLlano(int metros) {
    const int puntos = metros * 2;
    std::vector<int> segmentos(static_cast<size_t>(puntos / 2000 + 2), 2000);
    return CRecorridoPrueba(segmentos, {{SALIDA, 20}, {LLEGADA, 20 + puntos}});
}

// The factory builds the kind's own class rather than a plain stand-in behaviour.
bool fabricaConstruye(int tipo) {
    const CMarcoSprint marco;
    const auto g = CFactoriaComportamientos::crear(
        tipo, 0, nullptr, tipo == CP_SPRINT ? TParametroComportamiento(&marco) : TParametroComportamiento());
    if (!g)
        return false;
    const GComp& construido = *g;
    return typeid(construido) != typeid(GComp);
}

class CarreraCompletaTest : public ::testing::Test {
protected:
    void TearDown() override {
        motor.liberar();
        CMotorIA::fijarSemillas(std::nullopt, std::nullopt);
    }
    bool arrancar(const CInterfazRecorrido& r, const CInterfazContextoCarrera& c, int semilla) {
        CMotorIA::fijarSemillas(semilla, semilla + 1);
        escribirAjustes(carpeta, ajustesPrueba());
        if (!motor.iniciar(r, c, "scripts/ia+.ini", carpeta.ruta())) return false;
        motor.comenzarCarrera();
        return true;
    }
    CEstadoCarrera& estado() { return *motor.getEstado(); }
    CVigilanteEtapa& vigilante() { return *estado().getVigilante(); }
    // The finish's passages, fastest first: (rider number, steps from its own start).
    std::vector<TPaso> llegadas() {
        const CVigilanteEtapa& v = vigilante();
        return v.getPasos(v.numMetas() - 1);
    }

    CarpetaTemporal carpeta;
    CMotorIA motor;
};
}  // namespace

TEST_F(CarreraCompletaTest, ContrarrelojDe30KmCadaUnoSoloYElMasFuerteDelante) {
    if (!fabricaConstruye(CP_CONTRARRELOJ)) GTEST_SKIP() << "the behaviour factory does not build CONTRARRELOJ yet";
    // Ten riders of two teams, each with its own time-trial and flat rating: 35 to 89, six apart.
    CContextoValores contexto({{10, "Azul", {}}, {20, "Rojo", {}}}, static_cast<int>(TipoEtapa::CONTRARRELOJ), 10);
    std::map<int, int> fuerza;  // by rider id
    for (int i = 0; i < 5; ++i)
        for (int e = 0; e < 2; ++e) {
            const int id = 100 * (e + 1) + i;
            contexto.equipos[static_cast<size_t>(e)].ciclistas.push_back({id, "C" + std::to_string(id), 2});
            fuerza[id] = 35 + 6 * (2 * i + e);
        }
    contexto.crono = contexto.llano = fuerza;
    const CRecorridoPrueba recorrido = recorridoLlano(30000);
    ASSERT_TRUE(arrancar(recorrido, contexto, 2024));

    const int n = estado().numCiclistas();
    std::vector<int> pasos(static_cast<size_t>(n), 0), solo(static_cast<size_t>(n), 0);
    std::set<int> salieronSolos, salieronAcompanados;
    int ajenos = 0;  // behaviours listed for a group they do not steer, over every step
    for (int paso = 0; paso < 120000 && !estado().haTerminado(); ++paso) {
        motor.update(CMotorIA::MS_PASO);
        CGroupManager& gm = estado().getGroupManager();
        for (int i = 0; i < gm.numGrupos(); ++i) {
            const CGrupo* g = gm.getGrupo(i);
            for (const auto& b : estado().getCompManager().comportamientosDeGrupo(*g))
                ajenos += b->grupo != g;
            for (const CCiclista* c : g->miembros) {
                if (pasos[static_cast<size_t>(c->numero)] == 0)
                    (g->numMiembros() == 1 ? salieronSolos : salieronAcompanados).insert(c->numero);
                ++pasos[static_cast<size_t>(c->numero)];
                if (g->numMiembros() == 1) ++solo[static_cast<size_t>(c->numero)];
            }
        }
    }
    ASSERT_TRUE(estado().haTerminado());
    // A rider passing another swaps their groups in the list: each group still rides to its own rider's pace.
    EXPECT_EQ(ajenos, 0);
    const std::vector<TPaso> meta = llegadas();
    ASSERT_EQ(static_cast<int>(meta.size()), n);
    // Every rider starts on his own, and a rider who catches another is let past: nobody rides in company for
    // more than a quarter of his race.
    EXPECT_EQ(static_cast<int>(salieronSolos.size()), n);
    EXPECT_TRUE(salieronAcompanados.empty());
    for (int i = 0; i < n; ++i) EXPECT_GE(solo[static_cast<size_t>(i)] * 4, pasos[static_cast<size_t>(i)] * 3) << i;
    // Of every two riders, the stronger is faster more often than not.
    int enOrden = 0, parejas = 0;
    for (const TPaso& a : meta)
        for (const TPaso& b : meta) {
            const int fa = fuerza[estado().getCiclista(a.ciclista)->id];
            const int fb = fuerza[estado().getCiclista(b.ciclista)->id];
            if (fa <= fb) continue;
            ++parejas;
            if (a.tiempo < b.tiempo) ++enOrden;
        }
    EXPECT_GT(enOrden * 2, parejas) << enOrden << " of " << parejas;

}

TEST_F(CarreraCompletaTest, EtapaLlanaQueAcabaEnSprintYLaGanaUnSprinter) {
    if (!fabricaConstruye(CP_SPRINT)) GTEST_SKIP() << "the behaviour factory does not build SPRINT yet";
    // Three teams of six; each team's first rider is its sprinter, with the best sprint of the team.
    std::vector<TEquipoPrueba> equipos;
    std::set<int> sprinters;
    CContextoValores contexto({}, static_cast<int>(TipoEtapa::LLANO), 10);
    for (int e = 0; e < 3; ++e) {
        TEquipoPrueba eq{10 * (e + 1), "Equipo " + std::to_string(e), {}};
        for (int i = 0; i < 6; ++i) {
            const int id = 100 * (e + 1) + i;
            eq.ciclistas.push_back({id, eq.nombre + " " + std::to_string(i), i == 0 ? 3 : 1});
            contexto.sprint[id] = i == 0 ? 90 : 40;
            if (i == 0) sprinters.insert(id);
        }
        contexto.equipos.push_back(eq);
    }
    const CRecorridoPrueba recorrido = recorridoLlano(15000);
    ASSERT_TRUE(arrancar(recorrido, contexto, 77));

    bool huboSprint = false;
    for (int paso = 0; paso < 60000 && !estado().haTerminado(); ++paso) {
        motor.update(CMotorIA::MS_PASO);
        huboSprint = huboSprint || !estado().getCompManager().buscarComportamientos(3).empty();
    }
    ASSERT_TRUE(estado().haTerminado());
    EXPECT_TRUE(huboSprint);
    const std::vector<TPaso> meta = llegadas();
    ASSERT_FALSE(meta.empty());
    const CCiclista* ganador = estado().getCiclista(meta.front().ciclista);
    EXPECT_TRUE(sprinters.count(ganador->id)) << ganador->nombre;
}
