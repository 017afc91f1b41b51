#pragma once
// The stage panel of the race HUD (control group 8), shown while the race is paused or in fast mode: for now it
// only shows its group, behind the others, and hides it.
#include "frame/tarea_interfaz.h"
#include "gui/evento_control.h"

class CInterfazCarrera;
class CInterfazContextoCarrera;

class CPanelEtapa : public CTareaInterfaz, public CEscuchaControl {
public:
    static constexpr int kGrupo = 8;

    CPanelEtapa(CInterfazCarrera* hud, const CInterfazContextoCarrera* contexto);
    ~CPanelEtapa() override;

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
