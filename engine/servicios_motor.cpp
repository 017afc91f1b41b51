/*
 * Adapts the engine's input device and graphics functions to the frame loop's service interfaces.
 * The file keeps one graphics object and one input object, which conectarServiciosMotor installs
 * in serviciosFrame() and desconectarServiciosMotor removes. Each input method looks up the device
 * at the moment it is called, so a device created or freed between calls is followed. With no
 * device, queries answer false or null and commands do nothing. Each graphics method forwards to
 * the engine's global function of the same name or to the render device.
 */
#include "engine/servicios_motor.h"

#include "engine/captura_pantalla.h"
#include "engine/dispositivo_entrada.h"
#include "engine/dispositivo_render.h"
#include "engine/sistema_grafico.h"

namespace {

CServicioGraficosMotor g_graficos;
CServicioEntradaMotor g_entrada;

} // namespace

void CServicioGraficosMotor::iniciarFrame()
{
    ::iniciarFrame();
}

void CServicioGraficosMotor::finalizarFrame()
{
    ::finalizarFrame();
}

void CServicioGraficosMotor::setRectanguloVentana(const plataforma::Rectangulo& rectangulo)
{
    if (CDispositivoRender* d = getDispositivoRender())
        d->setRectanguloVentana(&rectangulo);
}

void CServicioGraficosMotor::repintar()
{
    if (CDispositivoRender* d = getDispositivoRender())
        d->repintar();
}

void CServicioGraficosMotor::setFormatoCaptura(int formato)
{
    ::setFormatoCaptura(formato);
}

bool CServicioGraficosMotor::capturarPantalla()
{
    return ::capturarPantalla();
}

bool CServicioEntradaMotor::listo() const
{
    const CDispositivoEntrada* d = getDispositivoEntrada();
    // A device that exists but reports sinEntrada still counts as not ready.
    return d != nullptr && !d->sinEntrada();
}

bool CServicioEntradaMotor::cargarCursores(const char* ruta)
{
    CDispositivoEntrada* d = getDispositivoEntrada();
    return d != nullptr && d->cargarCursores(ruta);
}

void CServicioEntradaMotor::procesarMensaje(unsigned mensaje, plataforma::ParamW wParam, plataforma::ParamL lParam)
{
    if (CDispositivoEntrada* d = getDispositivoEntrada())
        d->procesarMensaje(mensaje, wParam, lParam);
}

void CServicioEntradaMotor::activar(bool activa)
{
    if (CDispositivoEntrada* d = getDispositivoEntrada())
        d->setActivo(activa);
}

CClienteEntrada* CServicioEntradaMotor::crearCliente()
{
    CDispositivoEntrada* d = getDispositivoEntrada();
    return d != nullptr ? d->crearCliente() : nullptr;
}

void CServicioEntradaMotor::eliminarCliente(CClienteEntrada* cliente)
{
    if (CDispositivoEntrada* d = getDispositivoEntrada())
        d->eliminarCliente(cliente);
}

void CServicioEntradaMotor::dibujarCursor()
{
    if (CDispositivoEntrada* d = getDispositivoEntrada())
        d->dibujarCursor();
}

bool CServicioEntradaMotor::teclaAbajo(CClienteEntrada* cliente, int tecla)
{
    // The device is checked even though the key is asked of the client: with no device, every key
    // reads as up.
    return cliente != nullptr && getDispositivoEntrada() != nullptr && cliente->teclaAbajo(tecla);
}

bool CServicioEntradaMotor::teclaPulsada(CClienteEntrada* cliente, int tecla)
{
    return cliente != nullptr && getDispositivoEntrada() != nullptr && cliente->teclaPulsada(tecla);
}

void conectarServiciosMotor()
{
    ServiciosFrame& servicios = serviciosFrame();
    servicios.entrada = &g_entrada;
    servicios.graficos = &g_graficos;
}

void desconectarServiciosMotor()
{
    ServiciosFrame& servicios = serviciosFrame();
    // Each slot is emptied only while it still holds this file's object, so a service installed by
    // someone else after conectarServiciosMotor stays in place.
    if (servicios.entrada == &g_entrada)
        servicios.entrada = nullptr;
    if (servicios.graficos == &g_graficos)
        servicios.graficos = nullptr;
}
