// The simulators' random state: seeded through sembrarModoResultado, with the clock seed fixed, a stage resolves the
// same whatever the simulators before it drew, a pending normal value included.
#include "result_sim/modo_resultado.h"

#include "contexto_falso.h"
#include "race_ai/spine/resultado_etapa.h"

#include <gtest/gtest.h>

namespace {

// Everything the stage leaves: each checkpoint's passages, and each rider's energy, form, finish and role.
struct TResolucion {
    std::vector<std::vector<std::pair<int, int>>> llegadas;
    std::vector<std::vector<int>> ciclistas;
    bool operator==(const TResolucion&) const = default;
};

TResolucion resolver(const CContextoFalso& contexto)
{
    CModoResultado modo(&contexto);
    const CResultadoEtapa* r = modo.simular();
    TResolucion s;
    for (const CTramoSimulado& t : modo.getTramos())
        s.llegadas.push_back(t.llegadas);
    for (const CCiclistaSimulado& c : modo.getCiclistas())
        s.ciclistas.push_back({r->getEnergia(c.id), r->getForma(c.id), r->haTerminado(c.id), r->getRol(c.id)});
    return s;
}

// Another stage resolved, then a normal value left pending and the uniform state moved on: what a season leaves
// behind that a loaded career does not have.
void otraHistoria()
{
    sembrarModoResultado(4321);
    plataforma::fijarSemillaReloj(99);
    const CContextoFalso otra(etapaLlanaGenerada(8), campoGenerado(8, 6));
    resolver(otra);
    if (!getAleatorioSimulador().hayPendiente())
        getAleatorioSimulador().normal();
    getUniformeModoResultado().siguiente();
}

class AzarSimulador : public ::testing::Test {
protected:
    ~AzarSimulador() override { plataforma::fijarSemillaReloj(std::nullopt); }
    CapaFicheros capa_;
};

TEST_F(AzarSimulador, LaMismaSemillaDaLaMismaEtapaSeaCualSeaLaHistoria)
{
    for (const std::string& etapa : {etapaMontanaGenerada(5), etapaCronoGenerada(30)}) {
        const CContextoFalso contexto(etapa, campoGenerado(5));
        sembrarModoResultado(77);
        plataforma::fijarSemillaReloj(12345);
        const TResolucion primera = resolver(contexto);

        otraHistoria();
        sembrarModoResultado(77);
        plataforma::fijarSemillaReloj(12345);
        EXPECT_TRUE(resolver(contexto) == primera);

        // Setting the two seeds alone leaves the pending value, and the stage comes out otherwise.
        otraHistoria();
        getUniformeModoResultado().setSemilla(77);
        getAleatorioSimulador().setSemilla(77);
        ASSERT_TRUE(getAleatorioSimulador().hayPendiente());
        plataforma::fijarSemillaReloj(12345);
        EXPECT_FALSE(resolver(contexto) == primera);
    }
}

TEST_F(AzarSimulador, SembrarDejaAmbosGeneradoresComoNuevos)
{
    otraHistoria();
    sembrarModoResultado(0);
    EXPECT_EQ(getUniformeModoResultado().getSemilla(), 1);
    EXPECT_FALSE(getAleatorioSimulador().hayPendiente());
    sembrarModoResultado(2024);
    EXPECT_EQ(getUniformeModoResultado().getSemilla(), 2024);
    CAleatorio nuevo(2024);
    EXPECT_EQ(getAleatorioSimulador().normal(), nuevo.normal());
}

} // namespace
