#pragma once
// The GUI system: owns every control group and through them every control, keeps which groups are shown and in
// which order, runs the per-frame mouse pass over them, and delivers the events controls post for their
// listeners. The frame scheduler builds it, updates and draws it once a frame, and destroys it at shut-down.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "frame/servicios_frame.h"
#include "gui/control.h"

class CGestorControles : public CServicioGui {
public:
    CGestorControles();
    ~CGestorControles() override;
    CGestorControles(const CGestorControles&) = delete;
    CGestorControles& operator=(const CGestorControles&) = delete;

    // The one system of the process, null when there is none.
    static CGestorControles* instancia();

    // CServicioGui.
    void setFuentePorDefecto(const char* fuente) override;
    // 1 when the script was read; 0 when it could not be.
    int cargarDefinicion(const char* ruta) override;
    void actualizar() override;
    void dibujar() override;

    // Group operations do nothing for an id without a group (false or null where they answer).
    bool quitarControlDeGrupo(int grupo, CControl* control);
    bool quitarControl(CControl* control);
    void destruirControlesGrupo(int grupo);
    void destruirTodo();
    int nuevoIdControl();
    int crearGrupo(int flags);
    CGrupoControles* buscarGrupo(int grupo) const;
    // The ids of every group, in increasing order.
    std::vector<int> getIdsGrupos() const;
    void destruirGrupo(int grupo);
    void mostrarGrupo(int grupo);
    void ocultarGrupo(int grupo);
    void traerAlFrente(int grupo);
    void enviarAlFondo(int grupo);
    CControl* agregarEscucha(int grupo, int control, CEscuchaControl* escucha);
    bool quitarEscucha(int grupo, int control, CEscuchaControl* escucha);

    // A group read from a definition script keeps the id of its section (at most 9999); false when the id is
    // out of that range or taken.
    bool crearGrupoConId(int id, int flags);

    void encolarEvento(CEscuchaControl* escucha, const CEventoControl& evento);
    void anularEventos(const CControl* control);
    // The listener is going away: its queued events are cancelled and every control forgets it.
    void anularEscucha(const CEscuchaControl* escucha);
    bool capturarRaton(CControl* control);
    void liberarCaptura(const CControl* control);

    const std::string& getFuentePorDefecto() const { return fuentePorDefecto_; }
    const std::string& getRutaTexturasInterfaz() const { return rutaTexturas_; }
    void setRutaTexturasInterfaz(const std::string& ruta) { rutaTexturas_ = ruta; }

    CTooltip* getTooltipActual() const { return tooltipActual_; }
    void setTooltipActual(CTooltip* tooltip) { tooltipActual_ = tooltip; }
    CControl* getCapturado() const { return capturado_; }
    const std::vector<CGrupoControles*>& getMostrados() const { return mostrados_; }
    std::size_t numEventosEnCola() const { return cola_.size(); }
    bool getCapturaMantenida() const { return capturaMantenida_; }

private:
    struct EntradaCola {
        CEscuchaControl* escucha;
        CEventoControl evento;
    };

    // Out of the shown list (the flag tells the walk under way); true when it was there.
    bool quitarDeMostrados(CGrupoControles* grupo);

    int ultimoGrupo_ = 9999;
    int ultimoControl_ = 99999;
    std::map<int, std::unique_ptr<CGrupoControles>> grupos_;
    std::vector<CGrupoControles*> mostrados_;
    bool gruposQuitados_ = false;
    bool gruposAgregados_ = false;
    // The shown groups changed since the last mouse pass: the next frame makes one even with a still mouse, so
    // that a control shown under the cursor knows it is there before the button goes down on it.
    bool mostradosCambiados_ = false;
    CTooltip* tooltipActual_ = nullptr;
    CClienteEntrada* cliente_ = nullptr;
    std::vector<EntradaCola> cola_;
    CControl* capturado_ = nullptr;
    bool capturaMantenida_ = false;
    std::string fuentePorDefecto_ = "Ocr10.dat";
    std::string rutaTexturas_;
};

// The scheduler's way to build the GUI system.
std::unique_ptr<CServicioGui> crearGestorControles();
// Start-up: the frame scheduler built afterwards builds this GUI system (serviciosFrame().crearGui); shutdown
// takes it away again.
void conectarServicioGui();
void desconectarServicioGui();
