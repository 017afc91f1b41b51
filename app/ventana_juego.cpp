/*
 * Runs the game window's procedure and the per-frame tick over the shared shell state and the
 * frame services. The procedure forwards keyboard and mouse messages to the input service once it
 * is ready and tracks activation, moves and painting; after WM_DESTROY everything goes to the
 * default handling. The tick needs juegoIniciado and always runs the input pass. Only while the
 * window is active does it either play the intro video, from the first active tick until it ends
 * or is skipped, or run the task passes inside a graphics frame. F8 takes a screen capture.
 */
#include "app/ventana_juego.h"

#include "frame/gestor_entrada.h"
#include "frame/servicios_frame.h"
#include "platform/ventana.h"

using namespace plataforma;

namespace {

// Null unless the service exists and reports itself ready, so forwarding and activation do nothing
// before then.
CServicioEntrada* entradaLista()
{
    CServicioEntrada* entrada = serviciosFrame().entrada;
    return entrada != nullptr && entrada->listo() ? entrada : nullptr;
}

// Key queries through the shell's client; without one no key is ever down.
bool teclaAbajo(int tecla)
{
    CServicioEntrada* entrada = serviciosFrame().entrada;
    CClienteEntrada* cliente = estadoShell().clienteTeclado;
    return entrada != nullptr && cliente != nullptr && entrada->teclaAbajo(cliente, tecla);
}

bool teclaPulsada(int tecla)
{
    CServicioEntrada* entrada = serviciosFrame().entrada;
    CClienteEntrada* cliente = estadoShell().clienteTeclado;
    return entrada != nullptr && cliente != nullptr && entrada->teclaPulsada(cliente, tecla);
}

CGestorEntrada* gestorListo()
{
    return gestorEntradaListo() ? getGestorEntrada() : nullptr;
}

} // namespace

EstadoShell& estadoShell()
{
    // One function-local instance, made on first use, shared by start-up, the procedure and the
    // tick.
    static EstadoShell estado;
    return estado;
}

void reenviarEntrada(unsigned mensaje, ParamW wParam, ParamL lParam)
{
    if (CServicioEntrada* entrada = entradaLista())
        entrada->procesarMensaje(mensaje, wParam, lParam);
}

void activarVentana(bool activa)
{
    EstadoShell& estado = estadoShell();
    estado.ventanaActiva = activa;
    CServicioEntrada* entrada = entradaLista();
    if (entrada == nullptr)
        return;
    entrada->activar(activa);
    // A client is made only once the game runs and none exists yet; later activations keep the
    // same one.
    if (activa && estado.juegoIniciado && estado.clienteTeclado == nullptr)
        estado.clienteTeclado = entrada->crearCliente();
}

void moverVentana(Ventana* ventana)
{
    const Rectangulo rectangulo = rectanguloClientePantalla(ventana);
    CServicioGraficos* graficos = serviciosFrame().graficos;
    // Before the game starts, the position is read but not passed on.
    if (estadoShell().juegoIniciado && graficos != nullptr)
        graficos->setRectanguloVentana(rectangulo);
}

void pintarVentana()
{
    const EstadoShell& estado = estadoShell();
    CServicioGraficos* graficos = serviciosFrame().graficos;
    // Repaints only while the window is inactive; an active window gets its frames from the tick.
    if (!estado.ventanaActiva && estado.juegoIniciado && graficos != nullptr)
        graficos->repintar();
}

ResultadoMensaje procesarMensajeVentana(Ventana* ventana, unsigned mensaje, ParamW wParam, ParamL lParam)
{
    EstadoShell& estado = estadoShell();
    // Checked before the switch, so messages after WM_DESTROY neither reach the services nor post
    // a second quit.
    if (estado.destruida)
        return procesarPorDefecto(ventana, mensaje, wParam, lParam);
    switch (mensaje) {
    case WM_DESTROY:
        estado.destruida = true;
        publicarSalida(0);
        break;
    case WM_MOVE:
        moverVentana(ventana);
        break;
    case WM_ACTIVATE:
        // The whole wParam: a minimised flag alone also counts as active.
        activarVentana(wParam != 0);
        break;
    case WM_PAINT:
        pintarVentana();
        break;
    case WM_KEYDOWN:
        // Auto-repeat reaches the input device only for Backspace.
        if (wParam != estado.ultimaTeclaAbajo || wParam == ParamW(VK_BACK)) {
            reenviarEntrada(mensaje, wParam, lParam);
            estado.ultimaTeclaAbajo = unsigned(wParam);
        }
        break;
    case WM_KEYUP:
        reenviarEntrada(mensaje, wParam, lParam);
        // Resetting to 0 lets the next press of the same key through, while a held key's repeats
        // stop at the check above.
        estado.ultimaTeclaAbajo = 0;
        break;
    case WM_CHAR:
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
        reenviarEntrada(mensaje, wParam, lParam);
        break;
    case WM_SYSCOMMAND:
        // Returning 0 without the default handling keeps the screen saver and monitor power-off
        // from starting on this command.
        if (wParam == SC_SCREENSAVE || wParam == SC_MONITORPOWER)
            return 0;
        break;
    case WM_EVENTO_VIDEO:
        if (CServicioVideo* video = serviciosFrame().video)
            video->procesarEventos();
        break;
    default:
        break;
    }
    return procesarPorDefecto(ventana, mensaje, wParam, lParam);
}

bool tickJuego()
{
    EstadoShell& estado = estadoShell();
    const ServiciosFrame& servicios = serviciosFrame();
    // Since false ends the message loop, start-up has to set juegoIniciado before the loop's first
    // idle tick.
    if (!estado.juegoIniciado)
        return false;
    CGestorEntrada* gestor = gestorListo();
    // The input pass runs even while the window is inactive; only the rest of the frame waits for
    // activation.
    if (gestor != nullptr)
        gestor->pasadaEntrada();
    if (!estado.ventanaActiva)
        return true;

    // Whether this tick looks after the intro video instead of running the second task pass.
    bool tickDeIntro;
    // Only the first active tick tries the intro. When the video cannot be opened, tickDeIntro is
    // false and this tick goes on to the after-pass without the task pass.
    if (!estado.introIniciada) {
        estado.introIniciada = true;
        estado.introReproduciendo = false;
        tickDeIntro = servicios.video != nullptr && servicios.video->abrir(kRutaIntro);
        if (tickDeIntro) {
            servicios.video->reproducir();
            servicios.video->ocultarCursor(true);
            estado.introReproduciendo = true;
        }
    } else if (!estado.introReproduciendo) {
        if (servicios.graficos != nullptr)
            servicios.graficos->iniciarFrame();
        if (gestor != nullptr)
            gestor->pasadaTareas();
        tickDeIntro = false;
    } else {
        tickDeIntro = true;
    }

    if (!tickDeIntro) {
        if (gestor != nullptr)
            gestor->pasadaTareasDespues();
    } else {
        CServicioVideo* video = servicios.video;
        const bool sigue = video != nullptr && video->reproduciendo() && !video->terminado();
        const bool saltar = teclaAbajo(VK_RETURN) || teclaAbajo(VK_SPACE) || teclaAbajo(VK_ESCAPE);
        // A player that is gone, stopped or finished ends the intro just as a skip key does. The
        // cursor is shown again, the player is released, and the next tick starts normal frames.
        if (!sigue || saltar) {
            if (video != nullptr) {
                video->ocultarCursor(false);
                video->liberar();
            }
            estado.introReproduciendo = false;
        }
    }

    if (teclaPulsada(VK_F8) && servicios.graficos != nullptr) {
        // The format is set again before every capture, in the same tick as the key press.
        servicios.graficos->setFormatoCaptura(kFormatoCapturaBmp);
        servicios.graficos->capturarPantalla();
    }
    // The tick that stops the intro, or finds none, ends a frame it did not begin.
    if (!estado.introReproduciendo && servicios.graficos != nullptr)
        servicios.graficos->finalizarFrame();
    return true;
}
