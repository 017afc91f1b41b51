// The shipped tuning gives believable racing on generated stages over twenty seeds: flat stages at 40-47 km/h,
// mostly won from the bunch by a sprinter; mountain stages at 30-38 km/h won by climbers with gaps of minutes; time
// trials at 44-53 km/h with the top ten of a 40-km test within 30 s to 3 min; a week of stages leaves most of the
// field racing. The figures go to the test log.
#include "result_sim/modo_resultado.h"

#include "contexto_falso.h"
#include "race_ai/spine/resultado_etapa.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kSemillas = 20;
// What a night gives back in the default season's category-2 hotel, and the career's ceiling.
constexpr int kEnergiaNoche = 60;
constexpr int kEnergiaTope = 99;

struct TCifras {
    double velocidad = 0.0; // of the winner, km/h
    int idGanador = -1;
    int enGrupo = 0;        // riders with the winner's time
    double huecoDecimo = 0; // seconds from the winner to the tenth
};

TCifras correr(const std::string& etapa, int semilla, std::vector<CiclistaFalso>& campo)
{
    campo = campoGenerado(semilla);
    CContextoFalso contexto(etapa, campo);
    fijarAzar(semilla * 7919);
    CModoResultado modo(&contexto);
    const CResultadoEtapa* r = modo.simular();
    TCifras c;
    const int fin = r->numMetas() - 1;
    if (fin < 0 || r->numLlegadas(fin) < 10)
        return c;
    const CLlegadaMeta primero = r->getLlegada(0, fin);
    c.idGanador = primero.idCiclista;
    c.velocidad = contexto.getLongitudEtapa() / 1000.0 / (primero.tiempo / 3600000.0);
    while (c.enGrupo < r->numLlegadas(fin) && r->getLlegada(c.enGrupo, fin).tiempo == primero.tiempo)
        ++c.enGrupo;
    c.huecoDecimo = (r->getLlegada(9, fin).tiempo - primero.tiempo) / 1000.0;
    return c;
}

const CiclistaFalso& buscar(const std::vector<CiclistaFalso>& campo, int id)
{
    for (const CiclistaFalso& c : campo)
        if (c.id == id)
            return c;
    return campo.front();
}

class CifrasRealistas : public ::testing::Test {
protected:
    CapaFicheros capa_;
};

TEST_F(CifrasRealistas, EtapasLlanas)
{
    int alSprint = 0;
    double media = 0.0;
    for (int s = 1; s <= kSemillas; ++s) {
        std::vector<CiclistaFalso> campo;
        const TCifras c = correr(etapaLlanaGenerada(s), s, campo);
        ASSERT_GE(c.idGanador, 0);
        EXPECT_GE(c.velocidad, 40.0) << s;
        EXPECT_LE(c.velocidad, 47.0) << s;
        const bool sprint = c.enGrupo > 1 && buscar(campo, c.idGanador).rol == 3;
        alSprint += sprint;
        media += c.velocidad / kSemillas;
        std::printf("flat %2d: %.1f km/h, winner's group %d, sprinter %s\n", s, c.velocidad, c.enGrupo,
                    sprint ? "yes" : "no");
    }
    std::printf("flat: mean %.1f km/h, %d of %d won from the bunch by a sprinter\n", media, alSprint, kSemillas);
    EXPECT_GE(alSprint, kSemillas / 2);
}

TEST_F(CifrasRealistas, EtapasDeMontana)
{
    int escaladores = 0, conMinutos = 0;
    double media = 0.0;
    for (int s = 1; s <= kSemillas; ++s) {
        std::vector<CiclistaFalso> campo;
        const TCifras c = correr(etapaMontanaGenerada(s), s, campo);
        ASSERT_GE(c.idGanador, 0);
        EXPECT_GE(c.velocidad, 30.0) << s;
        EXPECT_LE(c.velocidad, 38.0) << s;
        const CiclistaFalso& ganador = buscar(campo, c.idGanador);
        // A climber: a leader or a climber by role, rated for the mountains.
        const bool escalador = (ganador.rol == 0 || ganador.rol == 4) && ganador.subida >= 74;
        escaladores += escalador;
        conMinutos += c.huecoDecimo >= 60.0;
        media += c.velocidad / kSemillas;
        std::printf("mountain %2d: %.1f km/h, winner climbing %d (role %d), tenth at %.0f s\n", s, c.velocidad,
                    ganador.subida, ganador.rol, c.huecoDecimo);
    }
    std::printf("mountain: mean %.1f km/h, %d climbers won, %d with the tenth a minute or more behind\n", media,
                escaladores, conMinutos);
    EXPECT_GE(escaladores, kSemillas * 3 / 4);
    EXPECT_GE(conMinutos, kSemillas * 3 / 4);
}

TEST_F(CifrasRealistas, Contrarreloj)
{
    // The gap to the tenth comes from the fastest of 160 normal draws, a wide tail: it is held to the range in
    // most stages, not in every one.
    double media = 0.0;
    int enRango = 0;
    for (int s = 1; s <= kSemillas; ++s) {
        std::vector<CiclistaFalso> campo;
        const TCifras c = correr(etapaCronoGenerada(40), s, campo);
        ASSERT_GE(c.idGanador, 0);
        EXPECT_GE(c.velocidad, 44.0) << s;
        EXPECT_LE(c.velocidad, 53.0) << s;
        EXPECT_GE(c.huecoDecimo, 20.0) << s;
        EXPECT_LE(c.huecoDecimo, 240.0) << s;
        enRango += c.huecoDecimo >= 30.0 && c.huecoDecimo <= 180.0;
        media += c.velocidad / kSemillas;
        std::printf("time trial %2d: %.1f km/h, tenth at %.0f s\n", s, c.velocidad, c.huecoDecimo);
    }
    std::printf("time trial: mean %.1f km/h, tenth within 30 s-3 min in %d of %d\n", media, enRango, kSemillas);
    EXPECT_GE(enRango, kSemillas * 9 / 10);
}

TEST_F(CifrasRealistas, UnaSemanaDeEtapas)
{
    // A week-long race: each stage starts with the energy the last one left and a night in the default season's
    // middle hotel. Most of the field must still be racing on the last day, with energy to spare.
    for (int s = 1; s <= 5; ++s) {
        std::vector<CiclistaFalso> campo = campoGenerado(s);
        int terminan = 0;
        double energiaMedia = 0.0;
        for (int dia = 0; dia < 7; ++dia) {
            const int n = s * 10 + dia;
            const std::string etapa = dia % 3 == 2 ? etapaMontanaGenerada(n) : etapaLlanaGenerada(n);
            CContextoFalso contexto(etapa, campo);
            fijarAzar(n * 7919);
            CModoResultado modo(&contexto);
            const CResultadoEtapa* r = modo.simular();
            std::vector<CiclistaFalso> siguen;
            energiaMedia = 0.0;
            for (CiclistaFalso c : campo) {
                if (!r->haTerminado(c.id))
                    continue;
                c.energia = r->getEnergia(c.id);
                energiaMedia += c.energia;
                c.energia = std::min(c.energia + kEnergiaNoche, kEnergiaTope);
                siguen.push_back(c);
            }
            terminan = static_cast<int>(siguen.size());
            energiaMedia /= std::max(1, terminan);
            campo = siguen;
            std::printf("week %d, stage %d: %d riders finish, mean energy %.1f\n", s, dia + 1, terminan, energiaMedia);
        }
        EXPECT_GE(terminan, 160 * 9 / 10) << s;
        EXPECT_GE(energiaMedia, 40.0) << s;
    }
}

} // namespace
