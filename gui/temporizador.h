#pragma once
// The invisible timer: with control flag 0x200 (set by code; a script gives it none) it reports each tick of the
// draw pass to its listeners as event 110, with the milliseconds since the previous tick.
#include "gui/control.h"

class CNodoPropiedades;

constexpr int EV_TEMPORIZADOR = 110;

class Temp : public CControl {
public:
    Temp(CGrupoControles* grupo, CControl* padre);

    void dibujar() override {}
    // "intv": the tick interval in milliseconds.
    void cargar(CNodoPropiedades* seccion) override;
    void alTick(CEventoControl* e) override;
};

// Reads only "intv": no common keys, so no flags; the id is a new one of the GUI system.
CControl* crearTemp(CNodoPropiedades* seccion, CGrupoControles* grupo, CControl* padre);
