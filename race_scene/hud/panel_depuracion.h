#pragma once
// The race debug panel: a developer's window over the race AI during a 3D race. For one group and one member of it,
// it shows the texts the AI's parts write about themselves (navigation, brain, behaviours, rider, group, group
// manager, competition manager) and a measured speed. Clicking a rider in the 3D view makes it follow him. Its
// controls are group 1 of the race's GUI script; the race HUD owns it and toggles it.
#include <memory>
#include <string>

#include "frame/tarea_interfaz.h"
#include "gui/evento_control.h"

class CControl;
class CRatonCarrera;
class Texto;

class CPanelDepuracion : public CTareaInterfaz, public CEscuchaControl {
public:
    static constexpr int kGrupoControles = 1;
    static constexpr int kGrupoAnterior = 1001;
    static constexpr int kGrupoSiguiente = 1002;
    static constexpr int kMovilAnterior = 1003;
    static constexpr int kMovilSiguiente = 1004;
    static constexpr int kPaginaNavegacion = 1005;
    static constexpr int kPaginaCerebro = 1006;
    static constexpr int kPaginaCiclista = 1007;
    static constexpr int kPaginaGrupos = 1008;
    static constexpr int kEtiquetaGrupo = 1009;
    static constexpr int kEtiquetaMovil = 1010;
    static constexpr int kTexto = 1011;
    static constexpr int kPaginaInicial = 4;
    static constexpr int kNumPaginas = 7;
    // Road points are half metres and a tick is 100 ms: one point a tick is 18 km/h.
    static constexpr float kKmhPorPuntoTick = 18.0f;

    // Null takes the race's mouse.
    explicit CPanelDepuracion(CRatonCarrera* raton = nullptr);
    ~CPanelDepuracion() override;

    // The buttons.
    void procesarEvento(CEventoControl* evento) override;
    // Follows the selection and rewrites the texts.
    void dibujar() override;
    void dibujarDespues() override {}
    void dibujarTercerPase() override {}
    void alActivar() override;
    void alDesactivar() override;

    int getGrupo() const { return grupo_; }
    int getMovil() const { return movil_; }
    int getPagina() const { return pagina_; }
    int getUltimoCiclista() const { return ultimoCiclista_; }
    float getUltimaPosicion() const { return ultimaPosicion_; }
    float getUltimoTiempo() const { return ultimoTiempo_; }

    // Keeps at most `lineas` lines of at most `columnas` characters each: what a text area shows of a longer text.
    static void recortar(std::string& texto, int lineas, int columnas);

private:
    // The text of the page for member movil_ of group grupo_, both known to be in range.
    std::string textoPagina();
    // The speed line of page 3 for that rider; stores the measure.
    void anadirVelocidad(std::string& texto, int ciclista);
    void seguirSeleccion();
    // A text control of the group, watched: the GUI system may free it first.
    struct CTextoVigilado {
        Texto* control = nullptr;
        std::shared_ptr<const bool> vivo;
        // Null when the control is gone or was never there.
        Texto* get() const { return control != nullptr && vivo && *vivo ? control : nullptr; }
    };
    void tomar(CTextoVigilado& destino, CControl* control);
    // Sets the text when it changed; nothing when the control is gone.
    static void ponerTexto(const CTextoVigilado& control, const std::string& texto);
    // The text area's text, cut to the lines and columns the area shows in its font.
    void ponerTextoArea(std::string texto);

    int grupo_ = 0;
    int movil_ = 0;
    int pagina_ = kPaginaInicial;
    int ultimoCiclista_ = -1;
    float ultimaPosicion_ = 0.0f;
    float ultimoTiempo_ = 0.0f;
    CTextoVigilado etiquetaGrupo_;
    CTextoVigilado etiquetaMovil_;
    CTextoVigilado texto_;
    CRatonCarrera* raton_;
};
