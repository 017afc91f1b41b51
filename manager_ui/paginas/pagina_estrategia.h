#pragma once
// The roles page: the races the player's team entered, the chosen race's line-up with each rider's role, and six
// role switches for the chosen rider. Any number of leaders is accepted here: the race day checks the line-up.
#include <array>
#include <string>

#include "manager_ui/paginas/pagina_manager.h"

class CAlineacion;
class Multilista;
class Switch;
class Texto;

class CPaginaEstrategia : public CPaginaManager {
public:
    static constexpr const char* kRuta = "scripts/manager/Estrategia.sb";
    static constexpr int kNumRoles = 6;
    // The line-up list's column that shows the role.
    static constexpr int kColumnaRol = 16;
    // The race list's column whose value is the race id.
    static constexpr int kColumnaIdCarrera = 2;

    bool onEntrar(CNavegadorPantallas* navegador, CTemporada* carrera, CValorPantalla parametro) override;
    void onEvento(const CEventoControl& evento) override;

    int getFilaCorredor() const { return fila_; }
    const CAlineacion* getAlineacion() const { return alineacion_; }

private:
    void actualizarSeleccion(bool desdeCarreras);
    void rellenarAlineacion();
    void mostrarRol();
    void cambiarRol(const CEventoControl& evento);
    // The role of the rider at the selected row; -1 without one.
    int rolSeleccionado() const;

    CAlineacion* alineacion_ = nullptr;
    int fila_ = -1;
    Texto* titulo_ = nullptr;
    std::array<Switch*, kNumRoles> roles_{};
    Multilista* corredores_ = nullptr;
    Multilista* carreras_ = nullptr;
};
