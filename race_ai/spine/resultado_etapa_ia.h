/*
 * Declares the AI-side stage result: only rellenar reads the race state, and the getters answer
 * from the ciclistas_ and metas_ copies it fills.
 */
#pragma once
// The stage result of a raced (or abandoned) 3D stage, filled once from the race state.
#include <vector>

#include "race_ai/spine/resultado_etapa.h"

class CEstadoCarrera;

class CResultadoEtapaIA : public CResultadoEtapa {
public:
    explicit CResultadoEtapaIA(CEstadoCarrera& estado) : estado_(estado) {}
    void rellenar();

    int getEnergia(int idCiclista) const override;
    int getForma(int idCiclista) const override;
    bool haTerminado(int idCiclista) const override;
    int getRol(int idCiclista) const override;
    int numMetas() const override { return static_cast<int>(metas_.size()); }
    int numLlegadas(int meta) const override;
    int getTipoMeta(int meta) const override;
    CLlegadaMeta getLlegada(int puesto, int meta) const override;

private:
    // The defaults are the interface's unknown answers, rol 1 matching ROL_DESCONOCIDO.
    struct TRegistroCiclista {
        int id = -1;
        int energia = -1;
        int forma = -1;
        bool terminado = false;
        int rol = 1;
    };
    struct TListaMeta {
        // Kind 0 marks a list that is not classified.
        int tipo = 0;
        std::vector<CLlegadaMeta> llegadas;
    };
    const TRegistroCiclista* buscar(int id) const;
    bool metaValida(int meta) const { return meta >= 0 && meta < numMetas(); }

    // Held by reference, so the race state must outlive any rellenar call.
    CEstadoCarrera& estado_;
    std::vector<TRegistroCiclista> ciclistas_;
    std::vector<TListaMeta> metas_;
};
