#pragma once
// The player team's money for the season, written at each entry: budget, income and expense items, their totals,
// the balance, and the season as a pair of years. Nothing of its own to react to.
#include "manager_ui/paginas/pagina_manager.h"

class CPaginaFinanzas : public CPaginaManager {
public:
    static constexpr const char* kRuta = "scripts/manager/Finanzas.sb";

    bool onEntrar(CNavegadorPantallas* navegador, CTemporada* carrera, CValorPantalla parametro) override;
};
