#pragma once
// The sub-teams page: for a race the player's team entered, the nine riders who ride it. Riders are added from the
// team's list (several at once with Shift) and removed on screen; the line-up is handed to the career only on
// "OK". Every refusal is explained in a message box and leaves the career as it was.
#include "manager_ui/paginas/pagina_manager.h"

class Multilista;

class CPaginaSubEquipos : public CPaginaManager {
public:
    static constexpr const char* kRuta = "scripts/manager/Sub-Equipos.sb";
    static constexpr const char* kRutaMensaje = "scripts/manager/dlgMessageBox.sb";
    static constexpr const char* kRutaFicha = "scripts/manager/dlgFichaCorredor.sb";
    static constexpr int kCorredoresAlineacion = 9;
    // The race list's column whose value is the race id.
    static constexpr int kColumnaIdCarrera = 2;

    bool onEntrar(CNavegadorPantallas* navegador, CTemporada* carrera, CValorPantalla parametro) override;
    void onEvento(const CEventoControl& evento) override;

private:
    // The race of the first selected row, else of row 0; -1 without rows.
    int idCarreraSeleccionada() const;
    void mostrarSubequipo();
    // False, after its message, when the list has no race or the race started before today.
    bool carreraModificable();
    void inscribir();
    void quitar();
    void confirmar();
    void mensaje(const char* titulo, const std::string& texto);

    Multilista* corredores_ = nullptr;
    Multilista* carreras_ = nullptr;
    Multilista* subequipo_ = nullptr;
};
