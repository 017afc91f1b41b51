#pragma once
// A stage result written by hand: checkpoints in course order, each with its kind and its riders in order of passage.
#include "race_ai/spine/resultado_etapa.h"
#include "race_ai/spine/tipos_carrera.h"

#include <utility>
#include <vector>

class CResultadoFalso : public CResultadoEtapa {
public:
    struct Paso {
        int idCiclista;
        int idEquipo;
        int tiempo;
    };
    struct Meta {
        int tipo;
        std::vector<Paso> pasos;
    };

    CResultadoFalso() = default;
    explicit CResultadoFalso(std::vector<Meta> m) : metas(std::move(m)) {}

    int getEnergia(int) const override { return -1; }
    int getForma(int) const override { return -1; }
    bool haTerminado(int) const override { return false; }
    int getRol(int) const override { return 1; }
    int numMetas() const override { return static_cast<int>(metas.size()); }
    int numLlegadas(int meta) const override
    {
        return meta >= 0 && meta < numMetas() ? static_cast<int>(metas[static_cast<std::size_t>(meta)].pasos.size()) : -1;
    }
    int getTipoMeta(int meta) const override
    {
        return meta >= 0 && meta < numMetas() ? metas[static_cast<std::size_t>(meta)].tipo : 0;
    }
    CLlegadaMeta getLlegada(int puesto, int meta) const override
    {
        if (puesto < 0 || puesto >= numLlegadas(meta))
            return {};
        const Paso& p = metas[static_cast<std::size_t>(meta)].pasos[static_cast<std::size_t>(puesto)];
        return {puesto, p.idCiclista, p.idEquipo, p.tiempo};
    }

    std::vector<Meta> metas;
};

// One finish that every rider given crosses, in that order, a second apart from an hour on; every rider finishes.
class CResultadoLlegada : public CResultadoFalso {
public:
    // (rider id, team id) pairs.
    explicit CResultadoLlegada(const std::vector<std::pair<int, int>>& corredores)
    {
        Meta meta{EV_MFIN, {}};
        int tiempo = 3600000;
        for (const auto& [id, equipo] : corredores)
            meta.pasos.push_back({id, equipo, tiempo += 1000});
        metas.push_back(meta);
    }
    bool haTerminado(int) const override { return true; }
};
