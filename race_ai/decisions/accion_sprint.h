#pragma once
// The sprint of one rider towards a checkpoint, as its team's sprinter or lead-out rider: near the head of its
// group it rides in the group's SPRINT behaviour, further back it works its way up; it ends 100 ticks after the
// checkpoint is reached.
#include "race_ai/decisions/accion.h"
#include "race_ai/referee/marco_sprint.h"

enum RolSprint : int { SPRINT_LANZADOR = 0, SPRINT_SPRINTER = 1 };

class CAccionSprint final : public CAccion {
public:
    static constexpr int TICKS_TRAS_LLEGADA = 100;
    static constexpr int FILAS_CABEZA = 40; // rows behind its group's head within which the rider sprints

    CAccionSprint(CCiclista* c, const CMarcoSprint& objetivo, int rol);

    void tick() override;
    void terminar() override;
    // "ACCION SPRINT: ROL %s ACABADO %d\n"
    void toString(std::string& texto) const override;

    const CMarcoSprint& getObjetivo() const { return objetivo_; }
    // The rider's group was split or merged and goes on with its sprint: the checkpoint is reached when that group
    // reaches it (the group the frame was made for may be gone).
    void seguirGrupo(CGrupo* g) { objetivo_.grupo = g; }
    int getRol() const { return rol_; }
    int getLlegada() const { return llegada_; }

private:
    CMarcoSprint objetivo_;
    int rol_;
    int llegada_ = -1;
};
