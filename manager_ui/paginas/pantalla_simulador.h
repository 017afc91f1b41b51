#pragma once
// The screen under which a stage is raced in 3D: it starts the race in the career, switches the display to the
// simulator options' mode and texture folder, feeds the race driver the elapsed time and draws it every frame, and
// when the race ends hands the stage result to the career and sends the player on. Leaving restores the display
// mode of before the race.
#include <memory>
#include <string>

#include "manager_ui/pantalla.h"

class CCronometro;
class CContextoCarrera;
class CInterfazSesionCarrera;
class CResultadoEtapa;

class CPantallaSimulador : public CPantalla {
public:
    CPantallaSimulador();
    ~CPantallaSimulador() override;

    void liberar() override;
    bool onEntrar(CNavegadorPantallas* navegador, CTemporada* carrera, CValorPantalla parametro) override;
    bool onSalir() override;
    void update() override;
    void dibujar() override;
    // Keys and the mouse belong to the race's own display while it runs.
    void onEvento(const CEventoControl&) override {}

    bool enCarrera() const { return sesion_ != nullptr; }
    // The race under way, null between races.
    const CInterfazSesionCarrera* getSesion() const { return sesion_.get(); }

private:
    // The stage result (the driver's, or the stage-result simulator's when the race was quit or never started)
    // goes to the career, the race is torn down and the player sent on; an aviso, once the result is in the career,
    // goes to standard error and into a message box over the screen he is sent to.
    void terminarEtapa(const std::string* aviso = nullptr);
    void desmontar();
    void cambiarPantalla(int modo);
    void restaurarPantalla();

    bool activa_ = true;
    std::unique_ptr<CCronometro> cronometro_;
    std::unique_ptr<CInterfazSesionCarrera> sesion_;
    CNavegadorPantallas* navegador_ = nullptr;
    CTemporada* carrera_ = nullptr;
    std::unique_ptr<CContextoCarrera> contexto_;
    int modoGuardado_ = -1;
};
