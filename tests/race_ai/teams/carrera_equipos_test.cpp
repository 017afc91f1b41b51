// Whole stages raced in code: teams working through their riders' roles.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "carpeta_temporal.h"
#include "fixtures_ia.h"
#include "race_ai/spine/bus_eventos_ia.h"
#include "race_ai/riders/ciclista.h"
#include "race_ai/decisions/corden.h"
#include "race_ai/teams/equipo.h"
#include "race_ai/spine/estado_carrera.h"
#include "race_ai/road/grupo.h"
#include "race_ai/spine/motor_ia.h"
#include "race_ai/teams/reglas_rol.h"
#include "race_ai/spine/tipos_carrera.h"
#include "race_ai/referee/vigilante_etapa.h"

namespace {
struct TValores {
    int subida, llano, sprint;
};

// Four teams of six: a leader, two domestiques, a climber, a sprinter and a free rider, rated for their roles.
class CContextoEquipos : public CContextoPrueba {
public:
    // Context role codes: 0 leader, 1 domestique, 4 climber, 3 sprinter, 2 free. Without a leader, the set-up
    // makes the best-rated rider, the free rider, one.
    explicit CContextoEquipos(int tipoEtapa, bool conLider = true) : CContextoPrueba({}, tipoEtapa, -1) {
        const int roles[6] = {conLider ? 0 : 1, 1, 1, 4, 3, 2};
        const TValores valores[6] = {{80, 75, 55}, {68, 72, 50}, {66, 73, 50}, {85, 65, 45}, {45, 78, 90},
                                     conLider ? TValores{70, 74, 60} : TValores{99, 99, 60}};
        for (int e = 0; e < 4; ++e) {
            TEquipoPrueba q{10 * (e + 1), "Equipo " + std::to_string(e), {}};
            for (int i = 0; i < 6; ++i) {
                const int id = 100 * (e + 1) + i;
                q.ciclistas.push_back({id, "C" + std::to_string(id), roles[i]});
                // A little spread between teams so that riders are not all alike.
                valores_[id] = {valores[i].subida - e, valores[i].llano - e, valores[i].sprint - e};
            }
            equipos.push_back(q);
        }
    }
    int getSubidaCiclista(int id) const override { return v(id).subida; }
    int getLlanoCiclista(int id) const override { return v(id).llano; }
    int getSprintCiclista(int id) const override { return v(id).sprint; }

private:
    TValores v(int id) const {
        auto it = valores_.find(id);
        return it == valores_.end() ? TValores{0, 0, 0} : it->second;
    }
    std::map<int, TValores> valores_;
};

// Collects the attacks posted on the bus.
class CEscuchaAtaques : public CEscuchaEventosIA {
public:
    CEscuchaAtaques() { busEventosIA().suscribirTipo(this, ATAQUE); }
    ~CEscuchaAtaques() override { busEventosIA().desuscribir(this); }
    void procesarEvento(const PEventoIA&) override { ++ataques; }
    int ataques = 0;
};

class CarreraEquiposTest : public ::testing::Test {
protected:
    void TearDown() override {
        motor.liberar();
        CMotorIA::fijarSemillas(std::nullopt, std::nullopt);
    }
    bool arrancar(const CInterfazRecorrido& recorrido, const CContextoEquipos& contexto,
                  const std::map<std::string, std::string>& cambios = {}, int semilla = 2024) {
        CMotorIA::fijarSemillas(semilla, semilla + 1);
        escribirAjustes(carpeta, ajustesPrueba(cambios));
        if (!motor.iniciar(recorrido, contexto, "scripts/ia+.ini", carpeta.ruta())) return false;
        motor.comenzarCarrera();
        return true;
    }
    CEstadoCarrera& estado() { return *motor.getEstado(); }
    int puntoDe(const CCiclista& c) { return c.grupo ? estado().getTabla().puntoAbsoluto(c.grupo->POS) : -1; }

    CarpetaTemporal carpeta;
    CMotorIA motor;
};
}  // namespace

// A flat approach ends at an intermediate sprint; then two climbs, the finish at the top of the second. Attacks are
// drawn, so the stage is raced with ten seeds: in every one a domestique carries its leader up a climb and nobody
// attacks on the flat approach; in some (3 or 4 of the ten), climbers and leaders are told to attack on the climbs
// and some of those attacks get away.
TEST_F(CarreraEquiposTest, EnMontaniaLosEscaladoresAtacanEnLosPuertosYLosGregariosLlevanASuLider) {
    constexpr int FIN_LLANO = 1500, CIMA_1 = 9500, CIMA_2 = 16000, META = 16100;
    constexpr int SEMILLAS = 10;
    // Two climbs of 4 km at 7 % and 3 km at 8 %, the second to the finish.
    CRecorridoPrueba recorrido({FIN_LLANO, 2000, 2000, 2000, 2000, 500, 2000, 2000, 2000, 300},
                               {{SALIDA, 20}, {SPRINT_ESPECIAL, FIN_LLANO - 50}, {PUERTO_DE_SEGUNDA, CIMA_1},
                                {PUERTO_DE_PRIMERA, CIMA_2}, {LLEGADA, META}});
    for (int s : {1, 2, 3, 4}) recorrido.segmentos[static_cast<size_t>(s)].pendiente = 7.0f;
    for (int s : {6, 7, 8}) recorrido.segmentos[static_cast<size_t>(s)].pendiente = 8.0f;
    const CContextoEquipos contexto(static_cast<int>(TipoEtapa::MONTANA));
    int conOrdenesEnPuerto = 0, conAtaques = 0;  // seeds with climbers' attack orders on the climbs, with attacks
    for (int semilla = 0; semilla < SEMILLAS; ++semilla) {
        SCOPED_TRACE(semilla);
        ASSERT_TRUE(arrancar(recorrido, contexto, {}, 2024 + 2 * semilla));
        CEscuchaAtaques escucha;
        int ordenesAtaqueLlano = 0, ordenesAtaquePuerto = 0, atacantesEscaladores = 0;
        bool gregarioLlevaLider = false;
        std::vector<int> anterior(static_cast<size_t>(estado().numCiclistas()), NINGUNA);
        for (int paso = 0; paso < 30000 && !estado().haTerminado(); ++paso) {
            motor.update(100);
            for (int n = 0; n < estado().numCiclistas(); ++n) {
                CCiclista& c = *estado().getCiclista(n);
                const CORDEN& o = c.cerebro.getOrden();
                if (o.tipo == ATACAR && anterior[static_cast<size_t>(n)] != ATACAR) {
                    (puntoDe(c) >= FIN_LLANO - 50 ? ordenesAtaquePuerto : ordenesAtaqueLlano)++;
                    const RolCiclista r = c.cerebro.getRol();
                    atacantesEscaladores += r == R_MONTANIA || r == R_LIDER;
                }
                anterior[static_cast<size_t>(n)] = o.tipo;
                // A domestique beside its leader on a climb helps it and rides at its effort.
                if (c.cerebro.getRol() == R_GREGARIO && o.tipo == AYUDAR && o.objetivo && c.grupo &&
                    o.objetivo->grupo == c.grupo && o.objetivo->cerebro.getRol() == R_LIDER &&
                    puntoDe(c) >= FIN_LLANO && c.getEstadoFisico().esfuerzoObjetivo ==
                                                   o.objetivo->getEstadoFisico().esfuerzoObjetivo)
                    gregarioLlevaLider = true;
            }
        }
        EXPECT_TRUE(gregarioLlevaLider);
        EXPECT_EQ(ordenesAtaqueLlano, 0);
        conOrdenesEnPuerto += ordenesAtaquePuerto > 0 && atacantesEscaladores > 0 ? 1 : 0;
        conAtaques += escucha.ataques > 0 ? 1 : 0;
        motor.liberar();
    }
    EXPECT_GE(conOrdenesEnPuerto, 2);
    EXPECT_GE(conAtaques, 1);
}

// A flat stage begins with three teams' leaders 150 m clear of the bunch; the domestiques left with their
// sprinters bring them back.
TEST_F(CarreraEquiposTest, EnLlanoLosEquiposDeLosSprintersCazanLaEscapada) {
    constexpr int META = 9000;
    CRecorridoPrueba recorrido({3000, 3000, 3200}, {{SALIDA, 20}, {LLEGADA, META}});
    const CContextoEquipos contexto(static_cast<int>(TipoEtapa::LLANO), false);
    // The free riders (5, 11, 17) of three teams away; everyone else in a bunch, seven abreast.
    const int escapados[3] = {5, 11, 17};
    std::string peloton;
    int enFila = 0;
    for (int n = 0; n < 24; ++n) {
        if (n == 5 || n == 11 || n == 17) continue;
        peloton += (peloton.empty() ? "" : " | ") + std::to_string(n) + " " + std::to_string(enFila % 7 * 2) + " " +
                   std::to_string(enFila / 7 * 4);
        ++enFila;
    }
    carpeta.escribir("scripts/grupos.txt", "GRUPO 0 400 38.5 20 : COMPORTAMIENTO 5 0 ACTORES 5 4 0 | 11 6 0 | 17 8 0 @ "
                                           "GRUPO 0 100 38.5 40 : COMPORTAMIENTO 2 0 ACTORES " + peloton + " @ ##");
    ASSERT_TRUE(arrancar(recorrido, contexto, {{"use_grupos_file", "1"}, {"grupos_file", "scripts/grupos.txt"}}));
    ASSERT_EQ(estado().getGroupManager().numGrupos(), 2);
    const CCiclista* sprinter = estado().getCiclista(4);
    const CCiclista* escapado = estado().getCiclista(escapados[0]);
    ASSERT_NE(sprinter->grupo, escapado->grupo);
    ASSERT_EQ(escapado->cerebro.getRol(), R_LIDER);

    bool cazada = false, persiguen = false;
    int puntoCaza = -1;
    for (int paso = 0; paso < 15000 && !estado().haTerminado() && !cazada; ++paso) {
        motor.update(100);
        cazada = sprinter->grupo && sprinter->grupo == escapado->grupo;
        if (cazada) puntoCaza = puntoDe(*sprinter);
        // A sprinter's domestique behind the leading group rides hard for the chase.
        for (int n = 0; n < estado().numCiclistas(); ++n) {
            CCiclista& c = *estado().getCiclista(n);
            if (c.cerebro.getRol() == R_GREGARIO && c.grupo && !reglas_rol::grupoDeCabeza(&estado(), *c.grupo) &&
                c.getEstadoFisico().esfuerzoObjetivo == 89.0f)
                persiguen = true;
        }
    }
    EXPECT_TRUE(persiguen);
    EXPECT_TRUE(cazada) << "the gap held to the line";
    // Caught with a third of the stage still to ride, before the finish sprint could decide it.
    EXPECT_LT(puntoCaza, META * 2 / 3);
}
