#pragma once
// The orders panel of the race HUD (control group 5): for now it only shows and hides its group, keeps the
// player's team and the commentary-sound switch, and takes the race's opening announcement.
#include "frame/tarea_interfaz.h"
#include "gui/evento_control.h"

class CInterfazCarrera;
class CInterfazContextoCarrera;

class CPanelEquipo : public CTareaInterfaz, public CEscuchaControl {
public:
    static constexpr int kGrupo = 5;

    CPanelEquipo(CInterfazCarrera* hud, const CInterfazContextoCarrera* contexto);
    ~CPanelEquipo() override;

    void procesarEvento(CEventoControl* evento) override;
    // Plays what waits of the race's sound events.
    void dibujar() override;
    void dibujarDespues() override {}
    void dibujarTercerPase() override {}
    void alActivar() override;
    void alDesactivar() override;

    // Kept only when it is a team of the running race.
    void setEquipoJugador(int equipo);
    int getEquipoJugador() const { return equipoJugador_; }
    // The race's opening sound event.
    void anunciarEtapa(const CInterfazContextoCarrera* contexto);
    void setSonidos(bool sonidos) { sonidos_ = sonidos; }
    bool getSonidos() const { return sonidos_; }

private:
    CInterfazCarrera* hud_;
    int equipoJugador_ = -1;
    bool sonidos_ = true;
};
