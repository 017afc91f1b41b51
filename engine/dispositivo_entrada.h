#pragma once
// The input device: keyboard, mouse and typed text gathered from the window messages, read by consumers
// through their own clients, any of which may take the keyboard or the mouse for itself.
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/mensajes.h"

class CDispositivoEntrada;

// Kinds of device: relative mouse motion from the platform plus window messages, or window messages only.
constexpr int kEntradaDirecta = 0;
constexpr int kEntradaMensajes = 1;

constexpr int kNumTeclas = 256;
constexpr std::size_t kMaxTexto = 16;

// Key states: up; down and not yet reported as pressed; down and reported.
constexpr int kTeclaArriba = 0;
constexpr int kTeclaNueva = 1;
constexpr int kTeclaVista = 2;

// One key press or one typed character, in the order the player made them.
struct CTecleo {
    bool caracter = false;
    unsigned codigo = 0; // the key's code, or the character
};

// One consumer's handle on the device. While another client holds a lock, this one reads nothing through it.
class CClienteEntrada {
public:
    explicit CClienteEntrada(CDispositivoEntrada* dispositivo) : dispositivo_(dispositivo) {}
    virtual ~CClienteEntrada() = default;
    CClienteEntrada(const CClienteEntrada&) = delete;
    CClienteEntrada& operator=(const CClienteEntrada&) = delete;

    bool teclaAbajo(int tecla);
    bool teclaPulsada(int tecla);
    // The typed text, only for the keyboard-lock holder; null for everyone else and while nothing was typed.
    const char* getTexto() const;
    void borrarTexto();
    // Only for the keyboard-lock holder: the next key press or typed character since the lock was taken, in order
    // however many came in one frame; false when none waits. A press taken here is read (teclaPulsada no longer
    // reports it) and a character is taken out of the typed text.
    bool siguienteTecleo(CTecleo& tecleo);
    // A press taken with siguienteTecleo that the holder has no use for, given back to whoever reads the key next
    // (the screenshot key while a box has the focus).
    void devolverTecla(unsigned codigo);
    bool getMovimientoRaton(int& dx, int& dy, bool& izquierdo, bool& derecho);
    bool getRaton(int& x, int& y, bool& izquierdo, bool& derecho);
    bool hayActividadRaton();
    // The mouse pass of the frame has read the mouse (see the device's).
    void terminarPasadaRaton();
    // The time of the left button's change the pass reads, and whether changes wait for later passes (see the
    // device's). Not held back by locks: they say when, not what.
    std::uint32_t getTiempoBotonIzquierdo() const;
    bool hayBotonesPendientes() const;
    // Whether the pass reads the left button going down (see the device's); false while another client holds the
    // mouse.
    bool pulsacionIzquierda() const;

    void bloquearTeclado();
    void bloquearRaton();
    void liberarTeclado();
    void liberarRaton();

    bool tieneBloqueoTeclado() const { return bloqueoTeclado_; }
    bool tieneBloqueoRaton() const { return bloqueoRaton_; }

    // A client that asks for them keeps every press and release of the left button in order, however many came
    // in one frame and whatever the frame's passes read; none while another client holds the mouse.
    void recibirBotones(bool recibir);
    // A left-button change as it was made: Ctrl and the cursor are taken then, since the frame that reads it may
    // come after Ctrl was let go or the mouse moved on.
    struct CambioBoton {
        bool abajo = false;
        bool control = false;
        int x = 0;
        int y = 0;
    };
    // The next left-button change kept; false when none waits.
    bool siguienteBoton(CambioBoton& cambio);
    void olvidarBotones() { botones_.clear(); }
    // From the device: a left-button change.
    void anotarBoton(const CambioBoton& cambio);

private:
    bool tecladoBloqueado() const;
    bool ratonBloqueado() const;

    // More changes than this unread mean the client stopped reading them: later ones are dropped.
    static constexpr std::size_t kMaxBotones = 64;

    CDispositivoEntrada* dispositivo_;
    bool bloqueoRaton_ = false;
    bool bloqueoTeclado_ = false;
    bool recibeBotones_ = false;
    std::deque<CambioBoton> botones_;
};

struct CEntradaCursor {
    float ancho = 100.0f;
    float alto = 100.0f;
    int textura = -1;
    int hsx = 0; // hot spot: the pixel of the image that points
    int hsy = 0;
};

// The software cursor: two images, and where the current one stands on the screen.
class CConjuntoCursores {
public:
    CEntradaCursor& entrada(int indice) { return entradas_[indice & 1]; }
    const CEntradaCursor& entradaActual() const { return entradas_[actual_]; }
    int getActual() const { return actual_; }

    // Moves the cursor, kept inside a screen of the given size; the at-edge flag tells whether it was held
    // there (0 and the last pixel both count: they are where edge scrolling starts).
    void mover(int x, int y, int anchoPantalla, int altoPantalla);
    // Reads a cursor set file: a "CURSORES" section with "path" (the images' folder) and at most two cursors, each
    // with "modo" (entry 0 or 1; absent: the previous cursor's), "ancho" and "alto" (100 when absent), the hot spot
    // "hsx", "hsy" (0 when absent, at most the size) and "img". The images become point-sampled textures without
    // mip levels. False, with the set unchanged, for a missing or unparsable file, a missing section, path or
    // image, an entry other than 0 or 1, more than two cursors, or an image that cannot be made a texture.
    bool cargar(const char* fichero);
    // The current cursor as a quad of its size at the drawn position, white, with its whole texture.
    void dibujar() const;
    float getXDibujo() const { return x_; }
    float getYDibujo() const { return y_; }
    int getX() const { return xi_; }
    int getY() const { return yi_; }
    bool enBorde() const { return enBorde_; }
    bool esVisible() const { return visible_; }

private:
    CEntradaCursor entradas_[2];
    int actual_ = 0;
    float x_ = 0.0f;
    float y_ = 0.0f;
    int xi_ = 0;
    int yi_ = 0;
    bool enBorde_ = false;
    bool visible_ = true;
};

// Where kind 0 reads the mouse's motion: the platform's, or a stand-in.
class CFuenteRatonRelativo {
public:
    enum class Lectura { correcta, perdida, fallo };
    virtual ~CFuenteRatonRelativo() = default;
    virtual bool adquirir() = 0;
    virtual void liberar() = 0;
    // The motion since the previous read; perdida while the mouse is not acquired.
    virtual Lectura leer(int& dx, int& dy) = 0;
};

std::unique_ptr<CFuenteRatonRelativo> crearFuenteRatonPlataforma();

class CDispositivoEntrada {
public:
    virtual bool cargarCursores(const char* fichero);
    virtual bool sinEntrada() const;
    virtual void procesarMensaje(unsigned mensaje, plataforma::ParamW wParam, plataforma::ParamL lParam);
    virtual void setActivo(bool activo);
    virtual ~CDispositivoEntrada();
    virtual bool teclaAbajo(int tecla);
    virtual bool teclaPulsada(int tecla);
    virtual bool getMovimientoRaton(int& dx, int& dy, bool& izquierdo, bool& derecho);
    // The cursor as the pass reads it: where it was when the press the pass reads was made (a slow frame may bring
    // a move onto a button, a click and a move away together, and the press is the button's), else where it is. A
    // release is read where the cursor is: the control pressed holds the mouse until then wherever it goes.
    virtual bool getRaton(int& x, int& y, bool& izquierdo, bool& derecho);
    // Mouse activity gathers over every message since the last pass that read the mouse, not only the last
    // message: a click followed by a key or a move within one frame would otherwise never reach the controls.
    virtual bool hayActividadRaton();
    // Called once a frame after the mouse pass. Each pass reads at most one change of each button: the changes
    // that came in one frame (a press and its release, or a whole double click) wait in order for the passes
    // after, each of which then counts as mouse activity, so no click is lost however long a frame takes.
    void terminarPasadaRaton();
    // The message time of the left button's change the current pass reads (0 before any), so that two clicks
    // are told apart by when the player made them rather than by when the frames read them.
    std::uint32_t getTiempoBotonIzquierdo() const { return izquierdo_.tiempo; }
    // A button change has not been read by a pass yet.
    bool hayBotonesPendientes() const { return izquierdo_.pendiente() || derecho_.pendiente(); }
    // The current pass reads the left button going down: a press the player made since the last pass, not a
    // button held from before.
    bool pulsacionIzquierda() const;

    CClienteEntrada* crearCliente();
    void eliminarCliente(CClienteEntrada* cliente);
    std::size_t numClientes() const { return clientes_.size(); }

    void getPosicionCursor(int& x, int& y) const;
    bool cursorEnBorde() const { return cursores_.enBorde(); }
    // Draws the current cursor, when visible.
    void dibujarCursor();
    CConjuntoCursores& getCursores() { return cursores_; }

    const std::string& getTexto() const { return texto_; }
    // The typed text and the characters waiting in order with the presses.
    void borrarTexto();
    bool siguienteTecleo(CTecleo& tecleo);
    void devolverTecla(unsigned codigo);
    int getBloqueosTeclado() const { return bloqueosTeclado_; }
    int getBloqueosRaton() const { return bloqueosRaton_; }
    // Presses and typed characters nobody read are dropped: what was pressed for one screen or one holder of the
    // keyboard must not act on the next (letters typed into a box firing a screen's keys afterwards, Esc pressed on
    // a manager page ending the 3D race entered next). A key still held and never read is seen once, as it was.
    void olvidarPulsaciones();
    // The keyboard changing hands drops what is unread (olvidarPulsaciones).
    void cambiarBloqueosTeclado(int delta);
    void cambiarBloqueosRaton(int delta) { bloqueosRaton_ += delta; }

    // The screen the cursor is kept in: the render device's mode when there is one.
    using FuenteTamano = void (*)(int& ancho, int& alto);
    void setFuenteTamano(FuenteTamano fuente) { fuenteTamano_ = fuente; }

protected:
    CDispositivoEntrada() = default;
    void anadirCaracter(unsigned caracter);
    void anotarTecleo(const CTecleo& tecleo);

    bool ratonActivo_ = true;
    bool tecladoActivo_ = true;
    CConjuntoCursores cursores_;
    std::string texto_;
    std::vector<std::unique_ptr<CClienteEntrada>> clientes_;
    int bloqueosTeclado_ = 0;
    int bloqueosRaton_ = 0;

    // Presses of one key kept unread beyond this are dropped: nobody is reading that key.
    static constexpr int kMaxPulsacionesSinLeer = 16;
    // Presses and characters kept in order for the lock holder; more unread mean nobody reads them.
    static constexpr std::size_t kMaxTecleo = 256;
    struct Tecla {
        int estado = kTeclaArriba;
        // Presses nobody has read yet, whether the key is still down or not: each read reports one. Without them a
        // tap between two frames, or two presses in one frame while the game runs slowly, would be lost.
        int sinLeer = 0;
    };
    Tecla teclas_[kNumTeclas];
    std::deque<CTecleo> tecleo_;
    int x_ = 0;
    int y_ = 0;
    bool movido_ = false;

    // One mouse button as the passes read it.
    struct Boton {
        struct Cambio {
            bool abajo;
            std::uint32_t tiempo;
            int x;
            int y;
        };
        // More changes than this unread mean nobody is reading the mouse: later ones are dropped.
        static constexpr std::size_t kMaxCambios = 32;
        bool abajo = false;          // what the current pass reads
        std::uint32_t tiempo = 0;    // when that change was made
        int x = 0;                   // and where the cursor was
        int y = 0;
        bool sinLeer = false;        // abajo changed after the last pass: the next one must run
        bool evento = false;         // a message of this button since the last pass
        std::deque<Cambio> cambios;  // the changes later passes read, one each
        bool pendiente() const { return sinLeer || !cambios.empty(); }
        void recibir(bool pulsado, std::uint32_t cuando, int xCambio, int yCambio);
        void terminarPasada();
    };
    Boton izquierdo_;
    Boton derecho_;
    bool botonIzquierdo() const { return izquierdo_.abajo; }
    // Where the press the pass reads was made; false when the pass reads none.
    bool posicionPulsacion(int& x, int& y) const;
    bool botonDerecho() const { return derecho_.abajo; }
    FuenteTamano fuenteTamano_ = nullptr;
};

// True for the characters the typed text takes.
bool caracterAceptado(unsigned caracter);

// Creates the process's device once (kind 0 or 1; any other kind creates nothing); later calls return the
// existing one. fuente stands in for the platform's mouse in kind 0.
CDispositivoEntrada* crearDispositivoEntrada(int tipo, plataforma::Ventana* ventana,
    std::unique_ptr<CFuenteRatonRelativo> fuente = nullptr);
void liberarDispositivoEntrada();
CDispositivoEntrada* getDispositivoEntrada();
bool entradaDisponible();
