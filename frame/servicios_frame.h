#pragma once
// What the frame scheduler, the window procedure and the frame tick use of the graphics engine, the input
// device, the video player, the GUI system and the between-races music. The engine, GUI and race-scene code
// implements these over their own objects and start-up fills serviciosFrame(); a null service is one that does
// not exist (yet), and every caller skips it.
#include <functional>
#include <memory>

#include "platform/mensajes.h"
#include "platform/ventana.h"

// The engine's input client: the scheduler hands it to the input listeners without looking inside.
class CClienteEntrada;

// The input device: mouse and keyboard state fed from window messages, clients, the software cursor.
class CServicioEntrada {
public:
    virtual ~CServicioEntrada() = default;
    // False while input is not available (a failed set-up keeps the device with every query answering false).
    virtual bool listo() const = 0;
    virtual bool cargarCursores(const char* ruta) = 0;
    virtual void procesarMensaje(unsigned mensaje, plataforma::ParamW wParam, plataforma::ParamL lParam) = 0;
    // Window activation: acquire or release the devices.
    virtual void activar(bool activa) = 0;
    virtual CClienteEntrada* crearCliente() = 0;
    virtual void eliminarCliente(CClienteEntrada* cliente) = 0;
    virtual void dibujarCursor() = 0;
    // A client's key queries by virtual-key code: held down, and went down since the last query (once a press).
    virtual bool teclaAbajo(CClienteEntrada* cliente, int tecla) = 0;
    virtual bool teclaPulsada(CClienteEntrada* cliente, int tecla) = 0;
};

// The graphics facade and its render device, with the screenshot settings.
class CServicioGraficos {
public:
    virtual ~CServicioGraficos() = default;
    // Clear to black and begin the scene / overlay, end the scene and present.
    virtual void iniciarFrame() = 0;
    virtual void finalizarFrame() = 0;
    // The window's client rectangle in screen coordinates (on WM_MOVE).
    virtual void setRectanguloVentana(const plataforma::Rectangulo& rectangulo) = 0;
    // Shows the last frame again (on WM_PAINT while the window is inactive).
    virtual void repintar() = 0;
    // 0 ".TGA", 1 ".BMP", 2 ".JPG".
    virtual void setFormatoCaptura(int formato) = 0;
    // Writes the next numbered screenshot; false while the render device is not ready.
    virtual bool capturarPantalla() = 0;
};

// The video player of the intro.
class CServicioVideo {
public:
    virtual ~CServicioVideo() = default;
    virtual bool abrir(const char* ruta) = 0;
    virtual void reproducir() = 0;
    virtual void ocultarCursor(bool ocultar) = 0;
    // Hides the video, releases the playback and clears the playing flag.
    virtual void liberar() = 0;
    // Drains the player's events; completion or a user abort releases the playback.
    virtual void procesarEventos() = 0;
    virtual bool reproduciendo() const = 0;
    virtual bool terminado() const = 0;
};

// The GUI system, owned by the frame scheduler; destroying it frees every control group.
class CServicioGui {
public:
    virtual ~CServicioGui() = default;
    virtual void setFuentePorDefecto(const char* fuente) = 0;
    virtual int cargarDefinicion(const char* ruta) = 0;
    // Delivers the control events queued during the frame to their listeners.
    virtual void actualizar() = 0;
    virtual void dibujar() = 0;
};

// The music that plays between races, owned by the frame scheduler; destroying it stops the stream.
class CServicioMusica {
public:
    virtual ~CServicioMusica() = default;
    virtual void update() = 0;
};

struct ServiciosFrame {
    CServicioEntrada* entrada = nullptr;
    CServicioGraficos* graficos = nullptr;
    CServicioVideo* video = nullptr;
    // The scheduler builds its GUI system and music object through these; an empty function or a null
    // result leaves it without one.
    std::function<std::unique_ptr<CServicioGui>()> crearGui;
    std::function<std::unique_ptr<CServicioMusica>()> crearMusica;
};

ServiciosFrame& serviciosFrame();
