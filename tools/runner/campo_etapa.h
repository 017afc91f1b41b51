#pragma once
// The field of a headless stage and the race context that serves it to the AI: teams, riders with every rating
// the AI reads, the stage kind and the player's team. Drawn from a seed or read from a small text file.
#include <string>
#include <vector>

#include "race_ai/spine/contexto_sin_carrera.h"

struct TCorredorCampo {
    int id = 0;
    std::string nombre;
    int rol = 1; // context role code
    int subida = 60, llano = 60, descenso = 60, crono = 60, sprint = 60;
    int forma = 60, energia = 99;
    int valorA = 50, valorB = 50, valorC = 50, valorD = 50;
};

struct TEquipoCampo {
    int id = 0;
    std::string nombre;
    std::vector<TCorredorCampo> corredores;
};

class CContextoCampo : public CContextoSinCarrera {
public:
    // tipoEtapa is a TipoEtapa code; jugador the player's team id (-1 none).
    CContextoCampo(std::vector<TEquipoCampo> equipos, int tipoEtapa, int jugador, int longitudMetros);

    // The most riders (and teams) a field may have: a bunch start of more does not fit the start grid.
    static constexpr int kMaxCorredores = 1000;

    // `equipos` teams of `porEquipo` riders; ratings, roles and names drawn from the seed.
    static std::vector<TEquipoCampo> generar(int semilla, int equipos, int porEquipo);
    // Lines "EQUIPO <name>" then one line per rider of that team:
    // "<role> <climb> <flat> <descent> <time trial> <sprint> <form> <energy> <A> <B> <C> <D> <name>";
    // "//" starts a comment. Ids are given in file order. False with a report naming the line on bad input or on
    // more than kMaxCorredores riders or teams.
    static bool leer(const std::string& texto, std::vector<TEquipoCampo>& equipos, std::string& error);

    const std::vector<TEquipoCampo>& getEquipos() const { return equipos_; }

    int getTipoEtapa() const override { return tipoEtapa_; }
    int getLongitudEtapa() const override { return longitud_; }

    int numAlineaciones() const override { return static_cast<int>(equipos_.size()); }
    int getIdEquipoAlineacion(int i) const override;
    const std::string& getNombreEquipo(int idEquipo) const override;
    int numCorredoresEquipo(int idEquipo) const override;
    int getIdCorredorEquipo(int idEquipo, int i) const override;
    int getIdEquipoJugador() const override { return jugador_; }

    int numCiclistas() const override { return static_cast<int>(indice_.size()); }
    int getIdCiclista(int i) const override;
    const std::string& getNombreCiclista(int id) const override;
    int getIdEquipoCiclista(int id) const override;
    int getRolCiclista(int id) const override;
    int getSubidaCiclista(int id) const override { return valor(id, &TCorredorCampo::subida); }
    int getLlanoCiclista(int id) const override { return valor(id, &TCorredorCampo::llano); }
    int getDescensoCiclista(int id) const override { return valor(id, &TCorredorCampo::descenso); }
    int getCronoCiclista(int id) const override { return valor(id, &TCorredorCampo::crono); }
    int getSprintCiclista(int id) const override { return valor(id, &TCorredorCampo::sprint); }
    int getFormaCiclista(int id) const override { return valor(id, &TCorredorCampo::forma); }
    int getEnergiaCiclista(int id) const override { return valor(id, &TCorredorCampo::energia); }
    int getCombatividadCiclista(int id) const override { return valor(id, &TCorredorCampo::valorA); }
    int getExperienciaCiclista(int id) const override { return valor(id, &TCorredorCampo::valorB); }
    int getMoralCiclista(int id) const override { return valor(id, &TCorredorCampo::valorC); }
    int getRegularidadCiclista(int id) const override { return valor(id, &TCorredorCampo::valorD); }
    int getIndiceId(int id) const override;
    int getIdIndice(int indice) const override { return getIdCiclista(indice); }

private:
    struct TIndice {
        int equipo;
        int corredor;
    };
    const TEquipoCampo* equipo(int idEquipo) const;
    const TCorredorCampo* corredor(int id) const;
    int valor(int id, int TCorredorCampo::*campo) const
    {
        const TCorredorCampo* c = corredor(id);
        return c ? c->*campo : 0;
    }

    std::vector<TEquipoCampo> equipos_;
    std::vector<TIndice> indice_; // rider index -> (team, rider) in field order
    int tipoEtapa_;
    int jugador_;
    int longitud_;
};
