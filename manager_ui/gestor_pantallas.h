#pragma once
// The screen manager: keeps every manager screen, knows the current one and moves between them. Screens ask the
// navigator side for a goto, a dialog or a dialog's close; each request waits in a stack and one is carried out at
// the start of each later frame, the newest first. It listens to every control its screens build and hands each
// event to the current screen. It is a frame task, and owns the UI script environment.
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "frame/tarea_interfaz.h"
#include "gui/evento_control.h"
#include "manager_ui/entorno_script.h"
#include "manager_ui/pantalla.h"

class CTemporada;

class CGestorPantallas : public CTareaInterfaz, public CNavegadorPantallas, public CEscuchaControl {
public:
    enum TipoOrden : int { ORDEN_IR_A = 1, ORDEN_ABRIR_DIALOGO = 2, ORDEN_CERRAR_DIALOGO = 3 };

    struct COrdenNavegacion {
        int tipo = 0;
        int indice = 0;
        CValorPantalla parametro;
        int contexto = 0;
    };

    struct CRegistroPantalla {
        std::string ruta;
        std::unique_ptr<CPantalla> pantalla;
        int grupo = -1;
        bool modal = false;
        int padre = -1;
        int contexto = 0;
        bool construido = false;
        std::vector<CControlPantalla> controles;
    };

    // The career is handed to every screen's onEntrar; it is not owned.
    explicit CGestorPantallas(CTemporada* carrera);
    ~CGestorPantallas() override;

    // False when already initialised. The style script and the sound script may be missing; a null common
    // controls path means no shared controls.
    bool inicializar(const char* defControles, const char* commonControls, const char* sonidos);
    // False for a null screen or path, or before inicializar (the screen is then deleted). The first screen
    // registered queues a goto to itself and switches the task on.
    bool registrarPantalla(std::unique_ptr<CPantalla> pantalla, const char* ruta);
    // Shut-down: every group, every screen and the environment go; the task stops.
    void liberar();

    // CNavegadorPantallas.
    using CNavegadorPantallas::cerrarDialogo;
    using CNavegadorPantallas::irA;
    void abrirDialogo(const char* ruta, CValorPantalla parametro, int contexto) override;
    void irA(const char* ruta, CValorPantalla parametro) override;
    void cerrarDialogo(CValorPantalla resultado) override;
    CControl* buscarControl(int indice, const char* nombre, int tipo) override;

    // CTareaInterfaz and CEscuchaControl: the event goes to the current screen.
    void procesarEvento(CEventoControl* evento) override;
    // First frame pass: one request, then the current screen's update.
    void dibujar() override;
    // Second frame pass: the current screen's dibujar; then the probe file, when one is asked for.
    void dibujarDespues() override;
    void dibujarTercerPase() override;
    void alActivar() override {}
    void alDesactivar() override {}

    // Builds screen i's controls from its script and the common controls that name it, unless built.
    void construirControles(int i);

    // For tests and the probe file.
    bool getInicializado() const { return inicializado_; }
    int numRegistros() const { return static_cast<int>(registros_.size()); }
    const CRegistroPantalla& getRegistro(int i) const { return registros_[static_cast<std::size_t>(i)]; }
    int getActual() const { return actual_; }
    // "" when no screen is current.
    const char* getRutaActual() const;
    // The open dialogs from the first opened to the current one.
    std::vector<int> getDialogosAbiertos() const;
    std::size_t numOrdenes() const { return ordenes_.size(); }
    long long getNumFrame() const { return numFrame_; }
    CEntornoScript* getEntorno() const { return entorno_.get(); }
    const std::string& getRutaComunes() const { return rutaComunes_; }

private:
    bool indiceValido(int i) const { return i >= 0 && i < numRegistros(); }
    // Every record whose path equals ruta ignoring case, in index order.
    std::vector<int> buscarRutas(const char* ruta) const;
    void ejecutarOrden();
    void destruirControles(int i);
    void escribirSonda();

    std::deque<COrdenNavegacion> ordenes_;
    bool inicializado_ = false;
    std::unique_ptr<CEntornoScript> entorno_;
    std::vector<CRegistroPantalla> registros_;
    int actual_ = -1;
    std::string rutaComunes_;
    CTemporada* carrera_ = nullptr;
    long long numFrame_ = 0;
};
