#pragma once
// The attack: the riders of a group who attack meet on the group's attack blackboard and go into an ATACAR group
// behaviour together; each then stays in the attack while its legs, its fatigue and its distance to the attack's
// leader allow.
#include "race_ai/decisions/accion.h"

class CEventoSeparacion;

struct TAjustesAccionAtacar {
    int tiempoEsperaC = -1;       // aa_tiempo_espera_c: ticks the blackboard waits for the group's riders
    int tiempoEsperaA = -1;       // aa_tiempo_espera_a: ticks the attack runs before it is judged
    float muyCansado = -1.0f;     // aa_muy_cansado: fatigue, percent of energy, that ends the attack
    int muyLejosLider = -1;       // aa_muy_lejos_lider: grid cells from the attack's leader that end it
    float esfuerzoObjetivo = -1.0f; // aa_esfuerzo_objetivo
    // aa_acabar_sin_formacion: an attack whose rider was dealt out of its formation (his group merged or split) ends
    // on the way to a summit finish (1) or anywhere (2); 0: it waits for a split that can no longer come
    int acabarSinFormacion = 0;

    void leer();
};

class CAccionAtacar final : public CAccionColectiva {
public:
    explicit CAccionAtacar(CCiclista* c);

    void tick() override;
    // The rider goes back to its group's peloton (or breakaway); it stays on the blackboard and exito is cleared.
    void terminar() override;
    // "ACCION ATACAR: PIZARRA %d ESPERANDO %d FINALIZADA %d\n" and the blackboard's line.
    void toString(std::string& texto) const override;
    // The rider leaves the attack: back to its group's peloton (or breakaway), off the blackboard, finished.
    void abandonarAtaque();

    static const TAjustesAccionAtacar& ajustes() { return aj_; }

private:
    void entrarEnMovimiento() override;
    void alComenzar(PIZARRA& p) override;
    void alComenzado() override;
    void alSeparar(const CEventoSeparacion& e) override;
    const char* errorEvento() const override;

    int espera_;
    bool probado_ = false; // the legs were tried once the attack was launched
    bool enFormacion_ = false; // the rider rode in the attack's formation
    static TAjustesAccionAtacar aj_;
};
