#pragma once
// The order a rider's brain holds and the record posted to it, and the code that carries it out tick by tick.
// Arguments are typed: numbers and states in a, b, c, a target rider, and the action the order started by its id
// (the brain may destroy that action at any time, so the order never keeps its address).
#include <string>

#include "race_ai/riders/orden.h"

class CAccion;
class CCiclista;

struct TAjustesOrden {
    int distanciaVigilar = -1;     // or_distancia_vigilar: rows
    float esfuerzoVigilar = -1.0f; // or_esfuerzo_vigilar
    int distanciaAyudar = -1;      // or_distancia_ayudar: rows
    float esfuerzoAyudar = -1.0f;  // or_esfuerzo_ayudar
    int esperaRetraso = -1;        // or_espera_retraso: ticks
    int abandonarRetraso = -1;     // or_abandonar_retraso: ticks
    float tirarEsfuerzo = -1.0f;   // or_tirar_esfuerzo
    float tirarCansancio = -1.0f;  // or_tirar_cansancio: percent of energy

    void leer();
};

struct CORDEN {
    // States of the VIGILAR and AYUDAR orders (b).
    static constexpr int VIGILAR_AL_LADO = 0, VIGILAR_ACERCANDOSE = 1, VIGILAR_ATACANDO = 2, VIGILAR_PAUSA = 10;
    static constexpr int AYUDAR_AL_LADO = 0, AYUDAR_ACERCANDOSE = 1, AYUDAR_RETRASANDOSE = 2;

    CORDEN() = default;
    // Order NINGUNA for the rider; reads the orders' tuning from the current race.
    explicit CORDEN(CCiclista* c);

    int tipo = NINGUNA;
    CCiclista* ciclista = nullptr; // the rider the order is for
    bool cumplida = false;
    int a = 0; // effort, amount, a target rider's number, a blackboard's id, or progress
    int b = 0;
    int c = 0;
    CCiclista* objetivo = nullptr; // target rider
    int accion = 0;                // id of the action this order started, 0 for none

    // The rider is not compared.
    bool operator==(const CORDEN& o) const
    {
        return tipo == o.tipo && cumplida == o.cumplida && a == o.a && b == o.b && c == o.c && objetivo == o.objetivo &&
               accion == o.accion;
    }
    // Back to NINGUNA, same rider.
    void reiniciar();
    // One step of the order for its rider.
    void ejecutar();
    // "ORDEN COMER\n" and the like; a type above 14 is reported.
    void toString(std::string& texto) const;

    static const TAjustesOrden& ajustes() { return aj_; }

private:
    // The action this order started, while it is still the rider's current action; null otherwise.
    CAccion* accionPropia() const;
    // The order is over: the order's action goes and cumplida is set.
    void cumplir();
    void colaborar();
    void noColaborar();
    void vigilar();
    bool vigilarAtaque(); // the watch's check at the group's attack blackboard; true when it decided
    void ayudar();
    void atacar();
    void iniciarAtaque();
    void vigilarCorte();
    void retrasarse();
    void avanzar();
    void retroceder();
    void tirar();
    void rendirse(); // TIRAR gives up

    static TAjustesOrden aj_;
};
