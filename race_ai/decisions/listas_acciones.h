#pragma once
// The blackboards on which the riders of one group who start the same collective action meet, so that the move
// starts for all of them together. One per group and kind, kept by the race state.
#include <memory>
#include <string>
#include <vector>
#include "race_ai/spine/memoria_ia.h"

class CAccionColectiva;

enum TipoPizarra : int { PIZARRA_ATAQUE = 0, PIZARRA_RETRASO = 1 };

struct PIZARRA {
    RODALIA_OBJETO_IA
    int id = 0; // never reused: actions name their blackboard by it
    int tipo = PIZARRA_ATAQUE;
    int grupo = 0;                        // the group's id
    VectorIA<CAccionColectiva*> miembros; // each at most once; a member leaves before it is destroyed
    int creado = 0;
    int comienzo = -1; // tick the move started, -1 until then
    int espera = -1;   // attack blackboards only

    bool haComenzado() const { return comienzo >= 0; }
    bool contiene(int idAccion) const;
    // "PIZARRA: GRP %d N_MBS %d FUN %d COM %d[ ESP %d]\n"
    void toString(std::string& texto) const;
};

class CListasAcciones {
public:
    // The group's blackboard of that kind, or null.
    PIZARRA* buscar(int tipo, int grupo);
    PIZARRA* buscarOCrear(int tipo, int grupo, int tick);
    PIZARRA* porId(int id);
    // Drops the blackboard (its last member has left).
    void destruir(int id);
    // The group absorbed by a merge hands its blackboards to the group that stays.
    void cambiarGrupo(int desde, int hacia);
    int numPizarras(int tipo) const { return static_cast<int>(lista(tipo).size()); }
    const PIZARRA& getPizarra(int tipo, int i) const { return *lista(tipo)[static_cast<size_t>(i)]; }

private:
    VectorIA<std::unique_ptr<PIZARRA>>& lista(int tipo) { return tipo == PIZARRA_ATAQUE ? ataques_ : retrasos_; }
    const VectorIA<std::unique_ptr<PIZARRA>>& lista(int tipo) const
    {
        return tipo == PIZARRA_ATAQUE ? ataques_ : retrasos_;
    }

    VectorIA<std::unique_ptr<PIZARRA>> ataques_;
    VectorIA<std::unique_ptr<PIZARRA>> retrasos_;
    int siguienteId_ = 1;
};
