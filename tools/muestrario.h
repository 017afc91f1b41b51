#pragma once
// The control gallery: a GUI definition script (the default one shows every control type) read into the GUI
// system, every group shown, the data controls filled from code, and every event of every control written out as
// one line. The gallery program runs it in a window; the tests run it headless or under a real display.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gui/evento_control.h"

class CControl;
class CGestorControles;
namespace plataforma {
struct Ventana;
}

constexpr const char kGuionMuestrario[] = "scripts/controles/muestrario.dat";

class CMuestrario : public CEscuchaControl {
public:
    using Salida = std::function<void(const std::string& linea)>;
    // Needs the GUI system made; lines go to salida.
    explicit CMuestrario(Salida salida);
    ~CMuestrario() override;

    // Reads the script and shows its groups; false when it cannot be read.
    bool cargar(const char* guion);
    void procesarEvento(CEventoControl* evento) override;

    // The built controls, group by group: "GRUPO id", then one line per control in tree order, children indented
    // by two blanks: type, id, screen rectangle and flags.
    std::string arbol() const;
    // "evento CODE id ID valor V extra E extra2 E2", and for an edit box ' texto "..."'.
    static std::string lineaEvento(const CEventoControl& evento);
    // The "Tipo" a control was built as ("?" for none of them).
    static const char* tipo(const CControl* control);

private:
    void escuchar(CControl* control);

    Salida salida_;
};

constexpr const char kTituloMuestrario[] = "Rodalia control gallery";

// The engine under the gallery: the graphics facade at 800 x 600 in a real window with the system's cursor (no
// relative mouse mode), or over the recording stand-in; the input device on window messages; the GUI system. The
// file layer's roots are the caller's.
class CSesionMuestrario {
public:
    CSesionMuestrario();
    ~CSesionMuestrario();
    CSesionMuestrario(const CSesionMuestrario&) = delete;
    CSesionMuestrario& operator=(const CSesionMuestrario&) = delete;

    // False, with error set and nothing left running, when the window or the engine does not start.
    bool iniciar(bool conVentana, std::string& error);
    // One frame: window messages, the GUI's update and drawing, F8's screenshot before the image is shown. False
    // once Esc was pressed or the window closed. With imagen, the drawn image is read into it (0xAARRGGBB, rows
    // from the top) before it is shown.
    bool frame(std::vector<std::uint32_t>* imagen = nullptr);
    void terminar();

    plataforma::Ventana* getVentana() const { return ventana_; }
    CGestorControles* getGui() const { return gui_.get(); }

private:
    plataforma::Ventana* ventana_ = nullptr;
    std::unique_ptr<CGestorControles> gui_;
    bool iniciada_ = false;
};
