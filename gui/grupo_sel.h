#pragma once
// The selection group: its children behave as radio buttons. A child that posts 117 when it is picked becomes the
// only selected one once the GUI system delivers the event.
#include "gui/control.h"

class CNodoPropiedades;

// Posted by a child of a selection group when it is picked.
constexpr int EV_SELECCIONAR = 117;

class GrupoSel : public CControl, public CEscuchaControl {
public:
    GrupoSel(CGrupoControles* grupo, CControl* padre);

    void dibujar() override {}
    void cargar(CNodoPropiedades* seccion) override;
    // Reaches the group only with control flag 0x80.
    void alAgregarHijo(CEventoControl* e) override;
    void procesarEvento(CEventoControl* e) override;

    int getActivoInicial() const { return activoInicial_; }
    int getNumHijosAgregados() const { return numHijos_; }

private:
    int activoInicial_ = 0;
    int numHijos_ = 0;
};

CControl* crearGrupoSel(CNodoPropiedades* seccion, CGrupoControles* grupo, CControl* padre);
