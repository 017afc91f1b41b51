#pragma once
// The screen before the stage of the day: the stage's header and profile, a jersey button per team of the race,
// the line-up of the team clicked and a sponsor logo. "Continuar" sends a stage with a 3D course to the simulator
// screen and resolves any other at once; "ConfigSim" opens the simulator options for a 3D course.
#include "manager_ui/pantalla.h"

class Boton;
class CCarrera;
class CEtapa;
class GrafPerfil;
class Multilista;

class CPantallaPreEtapa : public CPantallaComun {
public:
    static constexpr int kNumBotonesEquipo = 22;
    static constexpr const char* kRutaSimulador = "scripts/manager/Simulador.sb";
    static constexpr const char* kRutaConfigSimulador = "scripts/manager/configSimulador.sb";

    bool onEntrar(CNavegadorPantallas* navegador, CTemporada* carrera, CValorPantalla parametro) override;
    void onEvento(const CEventoControl& evento) override;

    void continuar();

private:
    const CEtapa* etapaDelDia() const;
    void mostrarEquipos(const CCarrera* carrera);
    // The mark under the player's jersey, and its line-up shown.
    void marcarEquipoJugador();
    void mostrarCabecera(const CCarrera* carrera, const CEtapa* etapa);
    void mostrarLogotipo();
    void elegirEquipo(int boton);

    GrafPerfil* perfil_ = nullptr;
    Multilista* subEquipo_ = nullptr;
    Texto* equipoSelec_ = nullptr;
    Boton* botones_[kNumBotonesEquipo] = {};
};
