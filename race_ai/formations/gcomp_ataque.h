#pragma once
// ATACAR: attackers gather round a leader at the front of their group; once everyone has joined the leader's group
// and nobody else rides ahead of them, the group is split behind them (kind ATAQUE).
#include <vector>

#include "race_ai/formations/gcomp.h"
#include "race_ai/spine/memoria_ia.h"

class ICompAtaque;

class GCompAtacar : public GComp {
public:
    GCompAtacar(int id, CGrupo* grupo);

    std::unique_ptr<IComp> crearMiembro(CCiclista* c) override;
    void alQuitarMiembro(std::unique_ptr<IComp> m) override;
    // Regroups: the rider furthest forward leads, everyone else connects again.
    void actualizar() override;
    // "LIDER %d ALTURA %d GRUPO %d CONECTANDO% d\n"
    void volcar(std::string& texto) const override;

    // A connecting member within 5 rows and 2 columns of a rider of the attackers' group (or, failing that, of the
    // leader) joins that group; returns the member it joined, or null.
    ICompAtaque* conectar(ICompAtaque* m);
    // Splits the group behind the attackers. Refused while anyone is connecting, while a rider who is not attacking
    // rides level with or ahead of the split row, or when that row is not free; a refused split regroups.
    // True means the split happened and this behaviour may be gone.
    bool lanzar();
    // The first row behind the rearmost attacker; -1 without attackers.
    int filaLanzamiento() const;

    ICompAtaque* lider = nullptr;
    VectorIA<ICompAtaque*> conectando;
    VectorIA<ICompAtaque*> grupoAtaque; // members who reached the attackers
    int avances = 0;                    // steps the leader moved the head forward

    static int distanciaMinima; // at_distancia_minima

private:
    bool esMiembro(const IComp* c) const;
};
