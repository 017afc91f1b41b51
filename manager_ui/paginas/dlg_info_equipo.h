#pragma once
// The team card: one season team's riders, name, country with its flag and budget; a double-clicked rider opens
// his read-only card, and any button closes.
#include "manager_ui/pantalla.h"

class CDlgInfoEquipo : public CPantalla {
public:
    static constexpr const char* kRuta = "scripts/manager/dlgInfoEquipo.sb";
    static constexpr const char* kRutaFicha = "scripts/manager/dlgFichaCorredor.sb";

    // False without a team id; a team without a season entry or country leaves the script's texts.
    bool onEntrar(CNavegadorPantallas* navegador, CTemporada* carrera, CValorPantalla parametro) override;
    void onEvento(const CEventoControl& evento) override;

private:
    CNavegadorPantallas* navegador_ = nullptr;
    CTemporada* carrera_ = nullptr;
};
