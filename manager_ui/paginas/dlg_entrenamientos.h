#pragma once
// The workout picker: six switches, one per workout, that act as one radio group (turning the lit one off lights
// rest); any button confirms the choice for the weekday it was opened for. There is no cancel.
#include <array>
#include <memory>

#include "manager_ui/paginas/pagina_entrenamiento.h"
#include "manager_ui/pantalla.h"

class Switch;

class CDlgEntrenamientos : public CPantalla {
public:
    static constexpr int kDescanso = 5;
    static constexpr int kNumEntrenamientos = 6;

    bool onEntrar(CNavegadorPantallas* navegador, CTemporada* carrera, CValorPantalla parametro) override;
    bool onSalir() override;
    void onEvento(const CEventoControl& evento) override;

    int getSeleccionado() const { return seleccionado_; }

private:
    void encender(int codigo);

    std::unique_ptr<CEleccionEntrenamiento> parametro_;
    CNavegadorPantallas* navegador_ = nullptr;
    CTemporada* carrera_ = nullptr;
    int seleccionado_ = -1;
    std::array<Switch*, kNumEntrenamientos> switches_{};
};
