#pragma once
// The information panel of the race HUD (control group 6): for now it only shows and hides its group.
#include "frame/tarea_interfaz.h"
#include "gui/evento_control.h"

class CInterfazCarrera;
class CInterfazContextoCarrera;

class CPanelInformacion : public CTareaInterfaz, public CEscuchaControl {
public:
    static constexpr int kGrupo = 6;

    CPanelInformacion(CInterfazCarrera* hud, const CInterfazContextoCarrera* contexto);
    ~CPanelInformacion() override;

    void procesarEvento(CEventoControl*) override {}
    void dibujar() override {}
    void dibujarDespues() override {}
    void dibujarTercerPase() override {}
    void alActivar() override;
    void alDesactivar() override;
    CInterfazCarrera* getHud() const { return hud_; }

private:
    CInterfazCarrera* hud_;
};
