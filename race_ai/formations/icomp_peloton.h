#pragma once
// A rider of the main field: the peloton puts it in the lead, the head, the body or the tail, and gives it a line;
// the rider heads for its line's row, keeps near the leader's carril and the leader drifts sideways on straights.
#include <string>

#include "race_ai/formations/icomp.h"

class GCompPeloton;

// Shared by every peloton rider; read again at each construction.
struct TAjustesICompPeloton {
    int espaciamiento = 4;
    int variacion = 2;
    int tLiderNormal = 300;
    int tLiderSubida = 150;
    float multTLider = 2.0f;
    int prioridadBase = 20;
    int prioridadMaxima = 80;
    float impoLat = 1.0f; // read and kept; no rule uses it
    float impoLon = 5.0f;
    float probabilidadMeneo = 0.05f;
    float probabilidadMeneoLider = 0.02f;
    int tendenciaDerecha = 50;
    float esfuerzoNormal = 1.0f;
    float esfuerzoCola = 0.9f;
    float esfuerzoCabeza = 1.1f;
    float esfuerzoLider = 1.2f;
    float esfuerzoXAltura = 0.005f;
    // The air a wheel keeps off grows with speed: from 40 km/h a body or tail rider on a road under 2 % either way
    // saves this share more, all of it from 50 km/h (pl_abrigo_rapido; 0: none).
    float abrigoRapido = 0.0f;
    // On a road stage with no categorised climb a bunch's body and tail riders pay their factors times this: the
    // whole day is ridden in the wheels (pl_abrigo_llano; 1: as elsewhere).
    float abrigoLlano = 1.0f;
};
const TAjustesICompPeloton& ajustesICompPeloton();

class ICompPeloton : public IComp {
public:
    enum Estado : int { NULO = 0, LIDER, CABEZA, CUERPO, COLA };
    static constexpr const char* ERROR_ESTADO = "ALGO MUY MALO Y HORRIBLE HA OCURRIDO EN EL ESTADO ICOMPPELOTON";
    static constexpr const char* NOMBRE_ESTADO_INCORRECTO = "BAD STATE IN THE ICOMPBUNCH";

    ICompPeloton(CCiclista* c, GCompPeloton* g);

    const OrdenFisica* actualizar() override;
    void reiniciar() override { estado = NULO; }
    float getEsfuerzo(bool empinado) const override;
    // 1, or less on the flat at speed (abrigoRapido) and on a climb-free road (abrigoLlano).
    float abrigoRuedas() const;
    void volcar(std::string& texto) const override;

    // The group behaviour's operations on its member.
    void hacerLider();
    void aCabeza();
    void aCuerpo();
    void aCola();
    // The member's line: its target row is drawn again when the line changes.
    void setPuesto(int linea);
    void marcarDesde();
    void desplazarAtras();
    void desplazarAdelante();
    // Forwarded to the peloton, each only in the states it applies to.
    void pedirCabeza();
    void dejarCabeza();
    void irACola();

    static const char* nombreEstado(int estado);

    int puesto = -1;   // line in the formation
    int indice = -1;   // place in the peloton's order
    int desde = -1;    // tick the turn at the front began
    int duracionTurno = 0;
    int filaObjetivo = -1;
    int fuerza = -1;   // cached strength for the head's membership; -1 none
    int tickFuerza = -1;
    int desplazar = 0; // shift of the body order, for the peloton's sort
    bool aguantaSubida = true; // on a climb: whether the rider can hold the group's pace, for the peloton's sort
    float fuerzaRampa = 0.0f;  // before and up a steep ramp near the finish: the speed he can climb it at
    int desplazarPuesto = 0;
    TMeneo meneo;
    float reduccion = 0.0f; // how much less than the normal effort a body rider rides

private:
    GCompPeloton* peloton() const;
    bool enRecta() const;
    const OrdenFisica* pasoLateral(const CCiclista* lider);
    const OrdenFisica* pasoLongitudinal();
    const OrdenFisica* meneoLider();
};

// Starting a turn at the front: between t and t x mult ticks, t by the gradient of the group's section.
int duracionTurnoLider(const CCiclista* c, int tNormal, int tSubida, float mult);
// The gradient and turn value of the group's / the rider's current section (0 without a race).
float pendienteGrupo(const CCiclista* c);
bool tramoRecto(const CCiclista* c);
