#pragma once
// The travel page: for a race the player's team entered, the transport (bus, train, air) and the hotel category
// (one to five), each switch labelled with its cost, and the total. Each change goes to the career at once and the
// stored choice is shown again, so a refused change snaps back.
#include <array>

#include "manager_ui/paginas/pagina_manager.h"

class CViaje;
class Multilista;
class Switch;
class Texto;

class CPaginaViajes : public CPaginaManager {
public:
    static constexpr const char* kRuta = "scripts/manager/Viajes.sb";
    static constexpr const char* kRutaMensaje = "scripts/manager/dlgMessageBox.sb";
    static constexpr int kNumTransportes = 3;
    static constexpr int kNumHoteles = 5;
    // The race list's column whose value is the race id.
    static constexpr int kColumnaIdCarrera = 2;

    bool onEntrar(CNavegadorPantallas* navegador, CTemporada* carrera, CValorPantalla parametro) override;
    void onEvento(const CEventoControl& evento) override;

    int getTransporte() const { return transporte_; }
    int getHotel() const { return hotel_; }

private:
    // The travel record of the race of the first selected row; null without one.
    const CViaje* viajeSeleccionado() const;
    int idCarreraSeleccionada() const;
    void aplicarViaje();
    void mostrarViaje();
    void mostrarLogotipo();

    Multilista* carreras_ = nullptr;
    std::array<Switch*, kNumTransportes> transportes_{};
    std::array<Switch*, kNumHoteles> hoteles_{};
    Texto* total_ = nullptr;
    int transporte_ = 2;
    int hotel_ = 4;
};
