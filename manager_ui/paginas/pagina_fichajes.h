#pragma once
// The transfers page: the riders up for sale, every team of the season and, for a clicked team, its riders not up
// for sale. An offer for a rider of either list opens the offer dialog, unless he rides for the player already or
// is under negotiation, which a message box explains.
#include "manager_ui/paginas/pagina_manager.h"

class Multilista;

class CPaginaFichajes : public CPaginaManager {
public:
    static constexpr const char* kRuta = "scripts/manager/Fichajes.sb";
    static constexpr const char* kRutaOferta = "scripts/manager/dlgOferta.sb";
    static constexpr const char* kRutaMensaje = "scripts/manager/dlgMessageBox.sb";
    static constexpr const char* kRutaFicha = "scripts/manager/dlgFichaCorredor.sb";

    bool onEntrar(CNavegadorPantallas* navegador, CTemporada* carrera, CValorPantalla parametro) override;
    void onEvento(const CEventoControl& evento) override;

private:
    void mostrarEquipo(int idEquipo);
    // The rider id of the first selected row of the list; -1 with none.
    static int idSeleccionado(const Multilista* lista);
    void ofertar(int idCorredor);
    void mensaje(const std::string& texto);

    Multilista* venta_ = nullptr;
    Multilista* equipos_ = nullptr;
    Multilista* corrFich_ = nullptr;
};
