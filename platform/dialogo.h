#pragma once
// Modal dialogs in the manner of the system's dialog resources: a template of controls by id, and a procedure that
// receives WM_INITDIALOG, WM_COMMAND (control id in the low word of wParam, notification in the high word) and
// WM_CLOSE. The controls' state lives here without any display, so a procedure runs the same whether a player
// drives it through the dialog's window (vista_dialogo.h) or a test or an answer text drives it.
#include <string>
#include <string_view>
#include <vector>

#include "platform/mensajes.h"

namespace plataforma {

constexpr unsigned WM_INITDIALOG = 0x0110; // lParam: the parameter given to the dialog
constexpr unsigned WM_COMMAND = 0x0111;    // wParam: control id (low word), notification (high word)

// Notifications.
constexpr unsigned BN_CLICKED = 0;
constexpr unsigned CBN_SELCHANGE = 1;
constexpr unsigned CBN_DROPDOWN = 7;

// The two buttons every dialog knows, and the results they end it with.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;

enum class ClaseControl { Grupo, Etiqueta, ListaDesplegable, Casilla, Boton, BotonDefecto };

// Position and size in dialog units: a quarter of the font's average character width across, an eighth of its
// height down.
struct PlantillaControl {
    int id = 0;
    ClaseControl clase = ClaseControl::Etiqueta;
    int x = 0;
    int y = 0;
    int ancho = 0;
    int alto = 0; // a drop-down list's height includes its open list
};

struct PlantillaDialogo {
    int ancho = 0; // client area, dialog units
    int alto = 0;
    std::vector<PlantillaControl> controles;
};

class Dialogo;
using ProcedimientoDialogo = ResultadoMensaje (*)(Dialogo& dialogo, unsigned mensaje, ParamW wParam, ParamL lParam);

class Dialogo {
public:
    struct Control {
        PlantillaControl plantilla;
        std::string texto;
        std::vector<std::string> entradas; // drop-down lists
        int seleccion = -1;                // drop-down lists: -1 none
        bool marcado = false;              // check boxes
    };

    Dialogo(const PlantillaDialogo& plantilla, ProcedimientoDialogo procedimiento);

    // What a procedure does to its dialog. An unknown id, or a call on a control of the wrong class, does nothing
    // and answers as for an empty control.
    void setTitulo(std::string_view titulo) { titulo_ = titulo; }
    const std::string& getTitulo() const { return titulo_; }
    void setTextoControl(int id, std::string_view texto);
    std::string getTextoControl(int id) const;
    void vaciarLista(int id);
    // Appends an entry; its index, or -1.
    int agregarEntrada(int id, std::string_view texto);
    // Selects an entry; -1 (or an index out of range, which then answers false) leaves none selected.
    bool seleccionarEntrada(int id, int indice);
    int getSeleccion(int id) const;
    int numEntradas(int id) const;
    // The entry's text; empty for an index out of range.
    std::string getEntrada(int id, int indice) const;
    // The first entry beginning with prefijo, whatever the case of ASCII letters; -1 when none does.
    int buscarEntrada(int id, std::string_view prefijo) const;
    void marcarCasilla(int id, bool marcada);
    bool casillaMarcada(int id) const;
    // Ends the modal run with that result once the procedure returns.
    void terminar(int resultado);
    bool terminado() const { return terminado_; }
    int getResultado() const { return resultado_; }

    // What the player does, as the dialog's window or an answer text reports it: each changes the control as the
    // system would, then notifies the procedure.
    ResultadoMensaje iniciar(ParamL parametro);
    void desplegar(int id);             // CBN_DROPDOWN, before the list shows
    void elegir(int id, int indice);    // selects; CBN_SELCHANGE when the selection changed
    void pulsarCasilla(int id);         // toggles; BN_CLICKED
    void pulsarBoton(int id);           // WM_COMMAND with BN_CLICKED
    void cerrar();                      // WM_CLOSE

    const std::vector<Control>& controles() const { return controles_; }
    const PlantillaDialogo& plantilla() const { return plantilla_; }
    const Control* control(int id) const;

private:
    Control* buscar(int id, ClaseControl clase);
    const Control* buscar(int id, ClaseControl clase) const;
    void notificar(int id, unsigned notificacion);

    PlantillaDialogo plantilla_;
    ProcedimientoDialogo procedimiento_;
    std::vector<Control> controles_;
    std::string titulo_;
    bool terminado_ = false;
    int resultado_ = 0;
};

} // namespace plataforma
