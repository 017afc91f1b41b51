// The commentary checker finds each kind of contradiction in messages written against a running race, and none in
// the sound ones beside them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "race_ai/commentary/fichero_mensajes.h"
#include "race_ai/riders/ciclista.h"
#include "race_ai/road/group_manager.h"
#include "race_ai/road/grupo.h"
#include "race_ai/spine/estado_carrera.h"
#include "race_ai/spine/evento_ia.h"
#include "race_ai/spine/tipos_carrera.h"
#include "race_ai/referee/vigilante_etapa.h"
#include "tools/runner/campo_etapa.h"
#include "tools/runner/corredor_etapa.h"
#include "tools/runner/etapa_generada.h"
#include "tools/runner/revisor_comentario.h"

namespace {
struct TVariable {
    const char* nombre;
    int tipo;
    int valor;
};

CMensaje mensaje(int tipo, int tiempoMs, const std::string& texto, const std::vector<TVariable>& variables)
{
    CMensaje m;
    m.tipo = tipo;
    m.tiempo = tiempoMs;
    m.texto = texto;
    for (const TVariable& v : variables)
        m.variables.agregar(v.nombre, {v.tipo, v.valor, {}});
    return m;
}

int decimas(const TPaso& p)
{
    return static_cast<int>(p.tiempo + 0.5);
}
} // namespace

TEST(RevisorComentario, EncuentraCadaContradiccion)
{
    const CEtapaGenerada etapa(PerfilEtapa::LLANO, 3, CContextoCampo::generar(5, 4, 5), -1);
    TOpcionesEtapa o;
    o.semilla = 5;
    o.carpeta = RODALIA_INSTALL_DIR;
    o.ajustes = "scripts/ia+.ini";
    o.maxPasos = 20000;
    CRevisorComentario revisor;
    std::vector<std::string> esperadas;
    bool hecho = false;
    o.observador = [&](CEstadoCarrera& e, int) {
        revisor.observar(e);
        const CVigilanteEtapa& v = *e.getVigilante();
        const std::vector<TPaso>& salida = v.getPasos(0);
        // Once the whole bunch is over the start line, its first and last rider a few tenths apart.
        if (hecho || salida.size() < 20 || decimas(salida.back()) < decimas(salida.front()) + 3)
            return;
        hecho = true;
        const int llegada = v.numMetas() - 1;
        const int ms = e.getTick() * 100;
        const CCiclista& primero = *e.getCiclista(salida.front().ciclista);
        const CCiclista& ultimo = *e.getCiclista(salida.back().ciclista);
        const int grupo = primero.grupo->numero;
        const int antes = static_cast<int>(revisor.contradicciones.size());
        auto leer = [&](const CMensaje& m, const char* contradiccion) {
            revisor.revisar(m, e);
            if (contradiccion)
                esperadas.push_back(contradiccion);
        };
        const auto& rider = primero.nombre;
        leer(mensaje(INDIVIDUAL_ATTACK_START, ms, rider + " jumps away from the bunch.", {}), nullptr);
        leer(mensaje(INDIVIDUAL_ATTACK_START, ms, rider + " jumps away from " + rider + ".", {}),
            "names one rider twice");
        // No catch was heard at all.
        leer(mensaje(GROUP_GETS_TO_GROUP, ms, "It is all together again: the bunch reels in the pair.",
                 {{"GROUP1", VM_GRUPO, grupo}, {"GROUP2", VM_GRUPO, grupo}}),
            "all together again");
        leer(mensaje(SPRINT_START, ms, "The sprinters' teams take charge before the finish line.",
                 {{"CHECKPOINT", VM_META, llegada}}),
            nullptr);
        leer(mensaje(SPRINT_START, ms, "The sprinters' teams take charge before the start.", {{"CHECKPOINT", VM_META, 0}}),
            "the sprinters");
        // Nobody has reached the finish yet, so nobody it names can have won.
        leer(mensaje(GROUP_ARRIVING_FINISH_FIRST, ms, rider + " wins.", {{"CHECKPOINT", VM_META, llegada}}),
            "the stage winner is not named");
        // Best times and gaps at the start line, where every rider has a passage.
        const int t1 = decimas(salida.front()), t2 = decimas(salida.back());
        leer(mensaje(COUNTER_CLOCK_END_BEST_TIME, ms, "best",
                 {{"CYCLIST", VM_CICLISTA, primero.numero}, {"TIME", VM_TIEMPO, t1}, {"CHECKPOINT", VM_META, 0}}),
            nullptr);
        leer(mensaje(COUNTER_CLOCK_END_BEST_TIME, ms, "best again",
                 {{"CYCLIST", VM_CICLISTA, ultimo.numero}, {"TIME", VM_TIEMPO, t2}, {"CHECKPOINT", VM_META, 0}}),
            "a new best time slower");
        leer(mensaje(COUNTER_CLOCK_END, ms, "gap",
                 {{"CYCLIST", VM_CICLISTA, ultimo.numero}, {"TIME", VM_TIEMPO, t2}, {"BEST_TIME", VM_TIEMPO, t1},
                     {"CHECKPOINT", VM_META, 0}}),
            nullptr);
        leer(mensaje(COUNTER_CLOCK_END, ms, "no gap",
                 {{"CYCLIST", VM_CICLISTA, ultimo.numero}, {"TIME", VM_TIEMPO, t1}, {"BEST_TIME", VM_TIEMPO, t1},
                     {"CHECKPOINT", VM_META, 0}}),
            "a time that is not the rider's own");
        leer(mensaje(COUNTER_CLOCK_END, ms, "down",
                 {{"CYCLIST", VM_CICLISTA, primero.numero}, {"TIME", VM_TIEMPO, t1}, {"BEST_TIME", VM_TIEMPO, t1},
                     {"CHECKPOINT", VM_META, 0}}),
            "the rider with the best time is told he is down");
        EXPECT_EQ(antes, 0) << revisor.contradicciones.front();
    };
    const TInformeEtapa r = correrEtapa(etapa, o);
    ASSERT_TRUE(r.terminada);
    ASSERT_TRUE(hecho);
    EXPECT_GT(revisor.revisados, 11); // the race's own commentary was read beside the eleven above
    ASSERT_EQ(revisor.contradicciones.size(), esperadas.size());
    for (size_t i = 0; i < esperadas.size(); ++i)
        EXPECT_EQ(revisor.contradicciones[i].rfind(esperadas[i], 0), 0u) << revisor.contradicciones[i];
}

// "All together again" is right only for a catch of the race's head by more than a pair, as the catch was told.
TEST(RevisorComentario, TodosJuntosSoloSiUnGrupoCazaLaCabeza)
{
    const CEtapaGenerada etapa(PerfilEtapa::LLANO, 2, CContextoCampo::generar(6, 4, 5), -1);
    TOpcionesEtapa o;
    o.semilla = 6;
    o.carpeta = RODALIA_INSTALL_DIR;
    o.ajustes = "scripts/ia+.ini";
    o.maxPasos = 20000;
    CRevisorComentario revisor;
    int paso = 0;
    o.observador = [&](CEstadoCarrera& e, int) {
        if (++paso != 50)
            return;
        revisor.observar(e);
        CGroupManager& gm = e.getGroupManager();
        ASSERT_EQ(gm.numGrupos(), 1);
        CGrupo* bunch = gm.getGrupo(0);
        // Heard after the commentary: the bunch catches the head of the race (itself, the only group).
        revisor.procesarEvento(std::make_shared<CEventoFusion>(ANTES_FUS_GRUPOS, FUS_ALCANZAR, bunch, bunch));
        const int ms = e.getTick() * 100;
        const std::vector<TVariable> grupos = {{"GROUP1", VM_GRUPO, bunch->numero}, {"GROUP2", VM_GRUPO, bunch->numero}};
        revisor.revisar(mensaje(GROUP_GETS_TO_GROUP, ms, "It is all together again.", grupos), e);
        EXPECT_TRUE(revisor.contradicciones.empty());
        // Another step, another catch.
        revisor.revisar(mensaje(GROUP_GETS_TO_GROUP, ms + 100, "It is all together again.", grupos), e);
        EXPECT_EQ(revisor.contradicciones.size(), 1u);
    };
    correrEtapa(etapa, o);
    EXPECT_GE(paso, 50);
}
