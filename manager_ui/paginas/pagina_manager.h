#pragma once
// The base of every season manager page: the header with the player's team and the date, and the menu bar whose
// buttons lead to the other manager pages.
#include "manager_ui/pantalla.h"

class CPaginaManager : public CPantallaComun {
public:
    static constexpr const char* kRutaMenuManager = "scripts/manager/MenuManager.sb";

    // The common entry, then the header.
    bool onEntrar(CNavegadorPantallas* navegador, CTemporada* carrera, CValorPantalla parametro) override;
    // The tooltip events, then a menu bar button (code 120) leads to its page.
    void onEvento(const CEventoControl& evento) override;
    // "Fecha" gets the career's date, "NomEq" the player's team; a text the script lacks is skipped.
    virtual void actualizarCabecera();
};

// The page a menu bar button leads to, by the button's name ignoring case; null for any other name.
const char* rutaMenuManager(const char* nombreBoton);
