#include "platform/ventana.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "platform/codificacion.h"
#include "platform/eventos.h"
#include "platform/icono.h"

namespace plataforma {

struct Ventana {
    SDL_Window* sdl = nullptr;
    Uint32 id = 0;
    ProcedimientoVentana procedimiento = nullptr;
    EstadoTraduccion traduccion;
};

namespace {

constexpr const char* kErrorSinProcedimiento = "la ventana necesita un procedimiento";

// Never destroyed: a render device still up when the process ends by exit() asks for its window from among the
// static objects being torn down.
std::vector<Ventana*>& g_ventanas = *new std::vector<Ventana*>;
std::deque<Mensaje> g_cola;
bool g_salidaPedida = false;
int g_codigoSalida = 0;
int g_contadorCursor = 0;
std::string g_error;
std::uint32_t g_tiempoMensaje = 0;
RelojEventos g_relojEventos;

// The X server's own time of a button press or release, noted for SDL's event of it that follows.
void anotarEventoSistema(const SDL_SysWMmsg* m)
{
#if defined(SDL_VIDEO_DRIVER_X11)
    if (m == nullptr || m->subsystem != SDL_SYSWM_X11)
        return;
    const XEvent& x = m->msg.x11.event;
    if (x.type == ButtonPress || x.type == ButtonRelease)
        g_relojEventos.anotarBotonSistema(int(x.xbutton.button), x.type == ButtonPress, std::uint32_t(x.xbutton.time));
#else
    (void)m;
#endif
}

Ventana* buscarPorId(Uint32 id)
{
    for (Ventana* v : g_ventanas)
        if (v->id == id)
            return v;
    return nullptr;
}

// The window an event belongs to; events of no window (quit) go to the first one.
Ventana* destinoEvento(const SDL_Event& e)
{
    switch (e.type) {
    case SDL_WINDOWEVENT:
        return buscarPorId(e.window.windowID);
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        return buscarPorId(e.key.windowID);
    case SDL_TEXTINPUT:
        return buscarPorId(e.text.windowID);
    case SDL_MOUSEMOTION:
        return buscarPorId(e.motion.windowID);
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        return buscarPorId(e.button.windowID);
    case SDL_MOUSEWHEEL:
        return buscarPorId(e.wheel.windowID);
    default:
        return g_ventanas.empty() ? nullptr : g_ventanas.front();
    }
}

// The SDL event type that carries messages posted from other threads; registered once, from whichever thread
// asks first.
Uint32 tipoMensajeHilo()
{
    static const Uint32 tipo = SDL_RegisterEvents(1);
    return tipo;
}

// Moves every pending SDL event into the queue as messages.
void bombearEventos()
{
    if (SDL_WasInit(SDL_INIT_EVENTS) == 0)
        return;
    SDL_Event e;
    std::vector<Mensaje> mensajes;
    while (SDL_PollEvent(&e)) {
        if (e.type == tipoMensajeHilo()) {
            g_cola.push_back(Mensaje{static_cast<Ventana*>(e.user.data1), unsigned(e.user.code),
                ParamW(reinterpret_cast<std::uintptr_t>(e.user.data2)), 0, e.common.timestamp});
            continue;
        }
        if (e.type == SDL_SYSWMEVENT) {
            anotarEventoSistema(e.syswm.msg);
            continue;
        }
        const std::uint32_t tiempo = g_relojEventos.tiempo(e);
        Ventana* v = destinoEvento(e);
        if (v == nullptr)
            continue;
        mensajes.clear();
        traducirEvento(e, v->traduccion, mensajes);
        for (Mensaje& m : mensajes) {
            m.ventana = v;
            m.tiempo = tiempo;
            g_cola.push_back(m);
        }
    }
}

bool tomarDeCola(Mensaje& mensaje)
{
    if (!g_cola.empty()) {
        mensaje = g_cola.front();
        g_cola.pop_front();
        g_tiempoMensaje = mensaje.tiempo;
        return true;
    }
    if (g_salidaPedida) {
        g_salidaPedida = false;
        mensaje = Mensaje{nullptr, WM_QUIT, ParamW(g_codigoSalida), 0};
        return true;
    }
    return false;
}

#if defined(SDL_VIDEO_DRIVER_X11)
// Xlib's own handler ends the process with exit(): the static objects would then be torn down under the sound and
// video threads still running, and the window's and OpenGL's objects on a server that is gone. Nothing of X or of
// the process's state is touched here. A career being saved is not cut short: saves run on this thread, which comes
// here only from an X call, and a save's file is written aside and renamed over the old one.
int perdidaPantalla(Display*)
{
    static constexpr char kAviso[] = "Rodalia: the connection to the display was lost; the game ends.\n";
    [[maybe_unused]] const ssize_t escritos = write(STDERR_FILENO, kAviso, sizeof kAviso - 1);
    _exit(kSalidaPantallaPerdida);
}
#endif

} // namespace

void vigilarPerdidaPantalla()
{
#if defined(SDL_VIDEO_DRIVER_X11)
    const char* controlador = SDL_GetCurrentVideoDriver();
    if (controlador != nullptr && std::strcmp(controlador, "x11") == 0)
        XSetIOErrorHandler(perdidaPantalla);
#endif
}

bool ventanaSiempreActiva()
{
    const char* valor = std::getenv(kVariableSiempreActiva);
    return valor != nullptr && valor[0] != '\0' && std::strcmp(valor, "0") != 0;
}

bool juegoEnVentana()
{
    const char* valor = std::getenv(kVariableEnVentana);
    return valor != nullptr && valor[0] != '\0' && std::strcmp(valor, "0") != 0;
}

Ventana* crearVentana(const char* titulo, int ancho, int alto, ProcedimientoVentana procedimiento)
{
    if (procedimiento == nullptr) {
        g_error = kErrorSinProcedimiento;
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        g_error = SDL_GetError();
        return nullptr;
    }
    vigilarPerdidaPantalla();
    const std::string tituloUtf8 = windows1252AUtf8(titulo != nullptr ? titulo : "");
    const Uint32 banderas = SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE;
    // The render device draws with OpenGL; a video driver without it (the tests' dummy driver) still gets a window.
    SDL_Window* sdl = SDL_CreateWindow(tituloUtf8.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, ancho,
        alto, banderas | SDL_WINDOW_OPENGL);
    if (sdl == nullptr)
        sdl = SDL_CreateWindow(
            tituloUtf8.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, ancho, alto, banderas);
    if (sdl == nullptr) {
        g_error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    ponerIcono(sdl, kIdIconoJuego);
    auto* v = new Ventana;
    v->sdl = sdl;
    v->id = SDL_GetWindowID(sdl);
    v->procedimiento = procedimiento;
    SDL_GetWindowSize(sdl, &v->traduccion.anchoVentana, &v->traduccion.altoVentana);
    v->traduccion.siempreActiva = ventanaSiempreActiva();
    g_ventanas.push_back(v);
    // The window system's own events carry the time each button was pressed (RelojEventos).
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    SDL_StartTextInput();
    return v;
}

const char* errorVentana()
{
    return g_error.c_str();
}

bool ventanaExiste(const Ventana* ventana)
{
    return ventana != nullptr && std::find(g_ventanas.begin(), g_ventanas.end(), ventana) != g_ventanas.end();
}

void destruirVentana(Ventana* ventana)
{
    if (!ventanaExiste(ventana))
        return;
    ventana->procedimiento(ventana, WM_DESTROY, 0, 0);
    // The procedure may have destroyed it again from inside.
    if (!ventanaExiste(ventana))
        return;
    g_ventanas.erase(std::find(g_ventanas.begin(), g_ventanas.end(), ventana));
    std::erase_if(g_cola, [ventana](const Mensaje& m) { return m.ventana == ventana; });
    // Its events still queued find no window and are dropped.
    esperarBotonesSueltos();
    SDL_DestroyWindow(ventana->sdl);
    delete ventana;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void mostrarVentana(Ventana* ventana, bool mostrar)
{
    if (!ventanaExiste(ventana))
        return;
    if (!mostrar) {
        SDL_HideWindow(ventana->sdl);
        return;
    }
    SDL_ShowWindow(ventana->sdl);
    if (ventana->traduccion.siempreActiva)
        publicarMensaje(ventana, WM_ACTIVATE, WA_ACTIVE, 0);
}

void actualizarVentana(Ventana* ventana)
{
    enviarMensaje(ventana, WM_PAINT, 0, 0);
}

void enfocarVentana(Ventana* ventana)
{
    if (ventanaExiste(ventana))
        SDL_RaiseWindow(ventana->sdl);
}

void setTituloVentana(Ventana* ventana, const char* titulo)
{
    if (ventanaExiste(ventana))
        SDL_SetWindowTitle(ventana->sdl, windows1252AUtf8(titulo != nullptr ? titulo : "").c_str());
}

Rectangulo rectanguloCliente(const Ventana* ventana)
{
    Rectangulo r;
    if (ventanaExiste(ventana))
        SDL_GetWindowSize(ventana->sdl, &r.derecha, &r.abajo);
    return r;
}

Rectangulo rectanguloClientePantalla(const Ventana* ventana)
{
    Rectangulo r = rectanguloCliente(ventana);
    if (ventanaExiste(ventana)) {
        int x = 0;
        int y = 0;
        SDL_GetWindowPosition(ventana->sdl, &x, &y);
        r = Rectangulo{x, y, x + r.derecha, y + r.abajo};
    }
    return r;
}

SDL_Window* ventanaSdl(Ventana* ventana)
{
    return ventanaExiste(ventana) ? ventana->sdl : nullptr;
}

void setTamanoImagen(Ventana* ventana, int ancho, int alto)
{
    if (!ventanaExiste(ventana) || ancho <= 0 || alto <= 0)
        return;
    ventana->traduccion.anchoImagen = ancho;
    ventana->traduccion.altoImagen = alto;
}

Rectangulo tamanoImagen(const Ventana* ventana)
{
    if (!ventanaExiste(ventana))
        return Rectangulo{};
    return Rectangulo{0, 0, ventana->traduccion.anchoImagen, ventana->traduccion.altoImagen};
}

int mostrarCursor(bool mostrar)
{
    g_contadorCursor += mostrar ? 1 : -1;
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0)
        SDL_ShowCursor(g_contadorCursor >= 0 ? SDL_ENABLE : SDL_DISABLE);
    return g_contadorCursor;
}

bool sacarMensaje(Mensaje& mensaje)
{
    bombearEventos();
    return tomarDeCola(mensaje);
}

bool esperarMensaje(Mensaje& mensaje)
{
    for (;;) {
        bombearEventos();
        if (tomarDeCola(mensaje))
            return mensaje.mensaje != WM_QUIT;
        if (g_ventanas.empty() || SDL_WasInit(SDL_INIT_EVENTS) == 0) {
            mensaje = Mensaje{nullptr, WM_QUIT, 0, 0};
            return false;
        }
        // An error here would come back at once: a short sleep keeps it from spinning.
        if (SDL_WaitEvent(nullptr) == 0)
            SDL_Delay(10);
    }
}

void traducirMensaje(const Mensaje&)
{
}

std::uint32_t tiempoMensaje()
{
    return g_tiempoMensaje;
}

void fijarTiempoMensaje(std::uint32_t tiempo)
{
    g_tiempoMensaje = tiempo;
}

ResultadoMensaje despacharMensaje(const Mensaje& mensaje)
{
    return enviarMensaje(mensaje.ventana, mensaje.mensaje, mensaje.wParam, mensaje.lParam);
}

ResultadoMensaje enviarMensaje(Ventana* ventana, unsigned mensaje, ParamW wParam, ParamL lParam)
{
    if (!ventanaExiste(ventana))
        return 0;
    return ventana->procedimiento(ventana, mensaje, wParam, lParam);
}

void publicarMensaje(Ventana* ventana, unsigned mensaje, ParamW wParam, ParamL lParam)
{
    g_cola.push_back(Mensaje{ventana, mensaje, wParam, lParam, SDL_GetTicks()});
}

bool publicarMensajeHilo(Ventana* ventana, unsigned mensaje, ParamW wParam)
{
    const Uint32 tipo = tipoMensajeHilo();
    if (SDL_WasInit(SDL_INIT_EVENTS) == 0 || tipo == Uint32(-1))
        return false;
    SDL_Event e{};
    e.type = tipo;
    e.user.code = int(mensaje);
    e.user.data1 = ventana;
    e.user.data2 = reinterpret_cast<void*>(std::uintptr_t(wParam));
    return SDL_PushEvent(&e) == 1;
}

void publicarSalida(int codigo)
{
    g_salidaPedida = true;
    g_codigoSalida = codigo;
}

ResultadoMensaje procesarPorDefecto(Ventana* ventana, unsigned mensaje, ParamW wParam, ParamL)
{
    if (mensaje == WM_CLOSE)
        destruirVentana(ventana);
    else if (mensaje == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_CLOSE)
        enviarMensaje(ventana, WM_CLOSE, 0, 0);
    return 0;
}

void vaciarMensajes()
{
    g_cola.clear();
    g_salidaPedida = false;
    g_codigoSalida = 0;
}

} // namespace plataforma
