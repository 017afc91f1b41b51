#pragma once
// The graphics facade and the input device as the frame loop's services: start-up connects them once the window
// exists, and shutdown disconnects them before the engine goes.
#include "frame/servicios_frame.h"

class CServicioGraficosMotor : public CServicioGraficos {
public:
    void iniciarFrame() override;
    void finalizarFrame() override;
    void setRectanguloVentana(const plataforma::Rectangulo& rectangulo) override;
    void repintar() override;
    void setFormatoCaptura(int formato) override;
    bool capturarPantalla() override;
};

// Answers for whatever input device exists at the time of each call; without one nothing is ready.
class CServicioEntradaMotor : public CServicioEntrada {
public:
    bool listo() const override;
    bool cargarCursores(const char* ruta) override;
    void procesarMensaje(unsigned mensaje, plataforma::ParamW wParam, plataforma::ParamL lParam) override;
    void activar(bool activa) override;
    CClienteEntrada* crearCliente() override;
    void eliminarCliente(CClienteEntrada* cliente) override;
    void dibujarCursor() override;
    bool teclaAbajo(CClienteEntrada* cliente, int tecla) override;
    bool teclaPulsada(CClienteEntrada* cliente, int tecla) override;
};

// Fills the input and graphics services of serviciosFrame() with the engine's, and empties them again.
void conectarServiciosMotor();
void desconectarServiciosMotor();
