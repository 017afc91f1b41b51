#pragma once
// An input listener: a keyboard and mouse consumer (the race HUD) that registers itself with the frame scheduler
// when built and unregisters when destroyed; the input pass calls it while activo is exactly 1.

// The engine's input client.
class CClienteEntrada;

class CEscuchaEntrada {
public:
    CEscuchaEntrada();
    CEscuchaEntrada(const CEscuchaEntrada&) = delete;
    CEscuchaEntrada& operator=(const CEscuchaEntrada&) = delete;
    virtual ~CEscuchaEntrada();

    virtual void procesarEntrada(CClienteEntrada* cliente) = 0;

    // Only 1 enables the listener: 2, for instance, keeps it out of the input pass.
    int activo = 0;
};
