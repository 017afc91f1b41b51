#pragma once
// Dropping back: the riders of a group who drop back meet on the group's drop-back blackboard and go into a
// RETRASARSE group behaviour together, until the group splits behind them; a rider that cannot get behind in time
// goes on dropping back inside its group for a while and gives up.
#include "race_ai/decisions/accion.h"

class CAccionRetrasarse final : public CAccionColectiva {
public:
    static constexpr float ESFUERZO = 60.0f;

    // Times in ticks; below 0 the tuning's ar_tiempo_de_espera and ar_tiempo_de_abandonar.
    explicit CAccionRetrasarse(CCiclista* c, int espera = -1, int abandono = -1);

    void tick() override;
    void terminar() override;
    // "ACCION RETRASARSE: PIZARRA %d ESPERANDO %d FINALIZADA %d\n" and the blackboard's line.
    void toString(std::string& texto) const override;

    int getEspera() const { return espera_; }
    int getAbandono() const { return abandono_; }

private:
    void entrarEnMovimiento() override;
    void alComenzado() override;
    void alSeparar(const CEventoSeparacion& e) override;
    const char* errorEvento() const override;

    int espera_;
    int abandono_;
    int finVuelta_ = -1; // while returning to the group: last tick of dropping back inside it
    int entrada_ = -1;   // tick this rider joined a move already under way; -1 when he was there at its start
};
