#pragma once
// The rider card: a career rider's personal data, contract, ratings and condition; for the player's own riders two
// switches, on the transfer list ("fich") or contract renewed ("renv"), never both, applied on "ok".
#include "manager_ui/paginas/pagina_menu_manager.h"
#include "manager_ui/pantalla.h"

class CCorredor;
class Switch;

class CDlgFichaCorredor : public CPantallaComun {
public:
    static constexpr const char* kRuta = "scripts/manager/dlgFichaCorredor.sb";

    bool onEntrar(CNavegadorPantallas* navegador, CTemporada* carrera, CValorPantalla parametro) override;
    void onEvento(const CEventoControl& evento) override;

    // Null when the card was opened for a rider the career does not know.
    const CCorredor* getCorredor() const { return corredor_; }

private:
    void rellenar();
    void setTexto(const char* nombre, const char* texto);
    void setNumero(const char* nombre, int numero);
    void setDinero(const char* nombre, int importe);

    // Looked up again by id at every entry: the card never keeps a rider across visits.
    CCorredor* corredor_ = nullptr;
    Switch* venta_ = nullptr;
    Switch* renovar_ = nullptr;
};
