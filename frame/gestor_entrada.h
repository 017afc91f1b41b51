#pragma once
// The frame scheduler: input listeners and frame tasks, each in registration order, run once a frame. Objects
// register and unregister themselves from their constructors and destructors while other objects are being
// run, so every change waits in a queue applied at the start of the pass that owns the list. An unregistered
// object leaves its slot empty at once, so no pass of the frame under way calls it again.
#include <memory>
#include <vector>

class CClienteEntrada;
class CEscuchaEntrada;
class CServicioGui;
class CServicioMusica;
class CTareaInterfaz;

class CGestorEntrada {
public:
    CGestorEntrada();
    CGestorEntrada(const CGestorEntrada&) = delete;
    CGestorEntrada& operator=(const CGestorEntrada&) = delete;
    virtual ~CGestorEntrada();

    // Queued listener changes, then every listener whose activo is 1, then the GUI system's update.
    void pasadaEntrada();
    // Queued task changes, then the first drawing pass of every active task.
    void pasadaTareas();
    // The second drawing pass of every active task, the GUI, the software cursor and the music.
    void pasadaTareasDespues();

    // The GUI system's result; 0 without a GUI system.
    int cargarDefinicionInterfaz(const char* ruta);
    void setDibujarCursor(bool dibujar);
    bool getDibujarCursor() const { return dibujarCursor_; }
    void crearMusica();
    void destruirMusica();

    void agregarTarea(CTareaInterfaz* tarea);
    void quitarTarea(CTareaInterfaz* tarea);
    void agregarEscucha(CEscuchaEntrada* escucha);
    void quitarEscucha(CEscuchaEntrada* escucha);
    // Ends the pass under way when the object is in the list (it is being destroyed).
    void pararPasadaTareas(CTareaInterfaz* tarea);
    void pararPasadaEscuchas(CEscuchaEntrada* escucha);

    CClienteEntrada* getCliente() const { return cliente_; }
    CServicioGui* getGestorControles() const { return gestorControles_.get(); }
    CServicioMusica* getMusica() const { return musica_.get(); }
    // The objects in each list now, before queued changes, empty slots left out (for inspection).
    std::vector<CTareaInterfaz*> getTareas() const;
    std::vector<CEscuchaEntrada*> getEscuchas() const;

private:
    enum Operacion : int { QUITAR_TAREA = 0, AGREGAR_TAREA = 1, QUITAR_ESCUCHA = 2, AGREGAR_ESCUCHA = 3 };

    // One list with its queue of (operation, object) changes, its pending flag and its stop flag.
    template <class T>
    struct ListaPasada {
        struct Cambio {
            int operacion;
            T* objeto;
            bool hecho; // a removal whose slot was already emptied
        };
        ListaPasada(int agregar, int quitar) : opAgregar(agregar), opQuitar(quitar) {}

        int opAgregar;
        int opQuitar;
        std::vector<T*> lista;
        std::vector<Cambio> pendientes;
        bool hayPendientes = false;
        bool parar = false;

        void agregar(T* objeto);
        void quitar(T* objeto);
        void pararSiEsta(T* objeto);
        void aplicarPendientes();
        // Calls llamar on every object in order until the stop flag is set; empty slots are skipped.
        template <class F>
        void recorrer(F llamar);
        std::vector<T*> sinHuecos() const;
    };

    ListaPasada<CTareaInterfaz> tareas_{AGREGAR_TAREA, QUITAR_TAREA};
    ListaPasada<CEscuchaEntrada> escuchas_{AGREGAR_ESCUCHA, QUITAR_ESCUCHA};
    std::unique_ptr<CServicioGui> gestorControles_;
    CClienteEntrada* cliente_ = nullptr;
    bool dibujarCursor_ = false;
    std::unique_ptr<CServicioMusica> musica_;
};

// Builds the one scheduler unless it exists; returns whether it is ready (false when it could not be built).
// Objects built while it is being built are not registered.
bool crearGestorEntrada();
void destruirGestorEntrada();
// Null when there is none.
CGestorEntrada* getGestorEntrada();
bool gestorEntradaListo();
// The scheduler's input client, null when the input device was not ready.
CClienteEntrada* getClienteGestorEntrada();
