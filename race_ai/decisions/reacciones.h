#pragma once
// What takes over a rider's brain when its body or situation leaves no choice: exhaustion, abandoning, joining a
// cut, a sprint. While active the brain is busy: its order step does not run and most posted orders are dropped.
// Group splits and merges that concern the rider end a cut or a sprint, but for a sprint under way that the rider's
// group takes over.
#include <cstdint>

#include "race_ai/spine/bus_eventos_ia.h"

class CCiclista;
struct CMarcoSprint;

enum TipoReaccion : int {
    REACCION_NINGUNA = 0,
    REACCION_EXTENUACION,
    REACCION_ABANDONO,
    REACCION_CORTE,
    REACCION_SPRINT
};

// A reaction's type, read as an int. Each write also sets the byte through which the event bus asks whether the
// reaction hears a split or a merge (only a cut or a sprint does anything with one).
class TTipoReaccion {
public:
    TTipoReaccion() : oye_(tomarByteEscucha()) { escribirOye(); }
    ~TTipoReaccion() { devolverByteEscucha(oye_); }
    TTipoReaccion(const TTipoReaccion&) = delete;
    TTipoReaccion& operator=(const TTipoReaccion&) = delete;
    TTipoReaccion& operator=(int valor)
    {
        valor_ = valor;
        escribirOye();
        return *this;
    }
    operator int() const { return valor_; }
    const std::uint8_t* oye() const { return oye_; }

private:
    void escribirOye() { *oye_ = valor_ == REACCION_CORTE || valor_ == REACCION_SPRINT; }
    int valor_ = REACCION_NINGUNA;
    std::uint8_t* oye_;
};

class CReacciones : public CEscuchaEventosIA {
public:
    static constexpr int RECUPERADO = 7000;          // remaining energy, per ten thousand, that ends exhaustion
    static constexpr float ESFUERZO_TRANQUILO = 75.0f; // an exhausted rider riding at this or less waits
    static constexpr float ESFUERZO_EXTENUADO = 70.0f; // the target effort an exhausted rider drops to
    static constexpr int CUENTA_RELEVO = 160;          // ticks a tired rider waits before dropping out of its group
    static constexpr int ESPERA_RETRASO = 10;
    static constexpr int ABANDONO_RETRASO = 3072;

    // Reads its tuning keys from the current race's file and listens to group splits and merges.
    explicit CReacciones(CCiclista* c);
    ~CReacciones() override;
    CReacciones(const CReacciones&) = delete;
    CReacciones& operator=(const CReacciones&) = delete;

    void tick();
    void reiniciar()
    {
        activa = false;
        tipo = REACCION_NINGUNA;
    }
    // From the peloton's cut attempt: the rider goes into a CORTE behaviour cutting at that row, unless busy.
    void unirseACorte(int fila);
    // The cut was called off: a cut reaction ends as a split of the rider's group would end it.
    void anularCorte();
    // The bunch's speed asks more of the rider than he can give: he lets the group go as an exhausted rider does,
    // unless another reaction runs or he is already on his way back.
    void soltarse();
    // The order ABANDONAR and the exhausted body: whatever ran is dropped and the rider abandons.
    void abandonar();
    // From the team's sprint: a SPRINT action on the target, `rol` 0 lead-out rider, 1 sprinter. Refused while
    // another reaction runs; a rider riding in his group's sprint under way for that checkpoint rides on in it.
    void sprint(const CMarcoSprint& objetivo, int rol);
    void procesarEvento(const PEventoIA& evento) override;

    CCiclista* ciclista;
    bool activa = false;
    TTipoReaccion tipo; // its byte is given back after the destructor has unsubscribed
    int filaCorte = -1;
    bool iniciada = false; // the exhaustion reaction has started a drop-back action
    int cuenta = 0;
    bool soltandose = false; // the countdown to the drop-back runs whatever his effort (soltarse)
    float margenEsfuerzo = -1.0f; // rc_margen_esfuerzo
    float muyCansado = -1.0f;     // rc_muy_cansado
    // rc_pendiente_descolgarse: from this gradient up an exhausted rider in a bunch's body drops out of the group.
    float pendienteDescolgarse = 1000.0f;
    // rc_descolgarse_sin_ritmo: there he drops out only when his group's speed asks more than his effort ceiling.
    bool descolgarseSinRitmo = false;

private:
    void extenuacion();
    // Exhausted, the rider can still give what his group's speed asks of him (within his ceiling).
    bool aguantaElRitmo() const;
    void terminarAccion();
    void terminar(); // ends the reaction and the current action
    // The rider's sprint action rides on: his group's sprint under way holds him, its frame follows his group.
    bool sigueEnSuSprint();
    int accion_ = 0; // id of the action this reaction started
};
