#pragma once
// A frame task: screens' manager, race HUD panels, debug panels. It registers itself with the frame scheduler
// when built and unregisters when destroyed; while active the scheduler draws it in both task passes.

// The GUI system's control event record.
class CEventoControl;

class CTareaInterfaz {
public:
    CTareaInterfaz();
    CTareaInterfaz(const CTareaInterfaz&) = delete;
    CTareaInterfaz& operator=(const CTareaInterfaz&) = delete;

    // A control event of the GUI system, for the derived task's controls.
    virtual void procesarEvento(CEventoControl* evento) = 0;
    virtual ~CTareaInterfaz();
    // First task pass.
    virtual void dibujar() = 0;
    // Second task pass.
    virtual void dibujarDespues() = 0;
    // A further pass that the scheduler never calls.
    virtual void dibujarTercerPase() = 0;
    virtual void alActivar() = 0;
    virtual void alDesactivar() = 0;

    // Each does nothing when the task is already in the asked state.
    void activar();
    void desactivar();
    void alternar();
    void setActivo(bool activa);
    void dibujarSiActiva();
    void dibujarDespuesSiActiva();

    // 0 inactive; anything else active.
    int activo = 0;
    // Two values for the derived tasks; the base never reads them.
    int datoA = -1;
    int datoB = 1;
};
