#pragma once
// The stage result of a simulated stage: read straight from the simulator's riders and route events, which outlive it.
#include <vector>

#include "race_ai/spine/resultado_etapa.h"

class CInterfazContextoCarrera;
struct CCiclistaSimulado;
struct CTramoSimulado;

class CResultadoEtapaSimulada : public CResultadoEtapa {
public:
    CResultadoEtapaSimulada(const CInterfazContextoCarrera* contexto, const std::vector<CTramoSimulado>* tramos,
                            const std::vector<CCiclistaSimulado>* ciclistas);

    int getEnergia(int idCiclista) const override;
    // A rider whose form did not fall during the stage gains one point.
    int getForma(int idCiclista) const override;
    bool haTerminado(int idCiclista) const override;
    int getRol(int idCiclista) const override;
    int numMetas() const override { return static_cast<int>(metas_.size()); }
    int numLlegadas(int meta) const override;
    int getTipoMeta(int meta) const override;
    CLlegadaMeta getLlegada(int puesto, int meta) const override;

private:
    const CCiclistaSimulado* buscar(int id) const;
    const CTramoSimulado* tramoDeMeta(int meta) const;

    const CInterfazContextoCarrera* contexto_;
    const std::vector<CTramoSimulado>* tramos_;
    const std::vector<CCiclistaSimulado>* ciclistas_;
    // Indices of the route events that are checkpoints, in route order.
    std::vector<int> metas_;
};
