#pragma once
// What controls report: to their own handlers at once, and to their listeners through the GUI system's queue,
// delivered once a frame.
#include <memory>

class CControl;

// Root event codes (the control types add their own).
constexpr int EV_ENTRAR = 0;
constexpr int EV_SALIR = 1;
constexpr int EV_PULSAR = 2;
constexpr int EV_SOLTAR = 3;
constexpr int EV_MOVER_RATON = 4;
constexpr int EV_AGREGAR_HIJO = 5;
constexpr int EV_TICK = 6;
constexpr int EV_MOVER = 7;
constexpr int EV_CAMBIAR_TAMANO = 8;
constexpr int EV_DOBLE_CLIC = 9;
constexpr int EV_MOSTRAR = 10;
constexpr int EV_OCULTAR = 11;
constexpr int EV_TOOLTIP_ENTRAR = 112;
constexpr int EV_TOOLTIP_SALIR = 113;
constexpr int EV_ENTRAR_ESCUCHAS = 115;
constexpr int EV_SALIR_ESCUCHAS = 116;

class CEventoControl {
public:
    int codigo = 0;
    // The control the event is about; null in a queued event means it was cancelled.
    int id = 0;
    CControl* control = nullptr;
    // The control's name, null for a control without one.
    const char* nombre = nullptr;
    int valor = 0;
    int extra = 0;
    int extra2 = 0;
    // 112: the tooltip's text.
    const char* texto = nullptr;
    // 105: the thumb's position as a fraction.
    float fraccion = 0.0f;
};

// Screens, HUD panels and composite controls. A listener that goes away while events for it wait in the GUI
// system's queue cancels them, and leaves the listener lists of every control.
class CEscuchaControl {
public:
    CEscuchaControl() = default;
    CEscuchaControl(const CEscuchaControl&) = delete;
    CEscuchaControl& operator=(const CEscuchaControl&) = delete;
    virtual void procesarEvento(CEventoControl* evento) = 0;
    virtual ~CEscuchaControl();
};

// Tells a pass whether the object it called into survived the call: handlers may destroy their own control, its
// group or other groups.
class CTestigo {
public:
    CTestigo() : vivo_(std::make_shared<bool>(true)) {}
    ~CTestigo() { *vivo_ = false; }
    CTestigo(const CTestigo&) = delete;
    CTestigo& operator=(const CTestigo&) = delete;

    // Marks the object gone at the start of its destructor, before its members and children go.
    void morir() { *vivo_ = false; }
    std::shared_ptr<const bool> ver() const { return vivo_; }

private:
    std::shared_ptr<bool> vivo_;
};
