#pragma once
// The race's time panel (control group 9): the race clock, the time factor, and the time controls: back to normal
// speed, double speed and the pause switch.
#include <memory>

#include "frame/tarea_interfaz.h"
#include "gui/evento_control.h"

class CControl;
class CInterfazCarrera;

class CPanelTiempo : public CTareaInterfaz, public CEscuchaControl {
public:
    static constexpr int kGrupo = 9;
    static constexpr int kReloj = 1010;
    static constexpr int kFactor = 1610;
    static constexpr int kVelocidadNormal = 1060;
    static constexpr int kDoblarVelocidad = 1070;
    static constexpr int kPausa = 1230;

    explicit CPanelTiempo(CInterfazCarrera* hud);
    ~CPanelTiempo() override;

    void procesarEvento(CEventoControl* evento) override;
    void dibujar() override;
    void dibujarDespues() override {}
    void dibujarTercerPase() override {}
    void alActivar() override;
    void alDesactivar() override;

    // The pause switch shown pressed while fast mode lasts.
    void setModoRapido(bool rapido);
    int getFactorMostrado() const { return factorMostrado_; }

private:
    // A control of the group, forgotten once the GUI system lets it go.
    struct ControlVigilado {
        CControl* control = nullptr;
        std::shared_ptr<const bool> vivo;
        CControl* get() const { return control != nullptr && vivo && *vivo ? control : nullptr; }
    };
    static ControlVigilado escuchar(int id, CEscuchaControl* escucha);
    static void escribir(const ControlVigilado& control, const char* texto);

    CInterfazCarrera* hud_;
    ControlVigilado reloj_;
    ControlVigilado factor_;
    ControlVigilado pausa_;
    int factorMostrado_ = -1;
    int segundosMostrados_ = -1;
};
