#pragma once
#include <string>
// The transfer offer: salary, release clause and contract years for a rider, stepped with up and down buttons or
// typed, held within the transfer rules' maxima, and sent to the career on "OK".
#include "core/numero_decimal.h"
#include "manager_ui/pantalla.h"

class Edit;

// What the offer dialog opens with: the rider and the mode (0 from his present contract, any other from nothing).
struct CParamOferta {
    int idCorredor = -1;
    int modo = 1;
};

class CDlgOferta : public CPantalla {
public:
    static constexpr const char* kRuta = "scripts/manager/dlgOferta.sb";

    bool onEntrar(CNavegadorPantallas* navegador, CTemporada* carrera, CValorPantalla parametro) override;
    void onEvento(const CEventoControl& evento) override;

    const CNumeroDecimal& getSalario() const { return salario_; }
    const CNumeroDecimal& getClausula() const { return clausula_; }
    int getAnios() const { return anios_; }

private:
    void acotar();
    void mostrar();
    // Makes the offer; true when the career took it.
    bool enviarOferta();
    // What the message box says once the offer is made.
    std::string avisoOferta() const;

    CNavegadorPantallas* navegador_ = nullptr;
    CTemporada* carrera_ = nullptr;
    Edit* salarioEdit_ = nullptr;
    Edit* clausulaEdit_ = nullptr;
    Edit* aniosEdit_ = nullptr;
    int idCorredor_ = -1;
    CNumeroDecimal salario_;
    CNumeroDecimal clausula_;
    int anios_ = 1;
};
