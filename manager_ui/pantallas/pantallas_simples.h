#pragma once
// The screens whose whole work is to go to another screen when a button is pressed: the start screen, the main
// menu, the credits and acknowledgements pages, and the two victory pages shown after a stage or a race won by the
// player's team.
#include "manager_ui/pantalla.h"
#include "platform/ventana.h"

// Keeps the navigator and the career it is entered with; the parameter is not kept.
class CPantallaSimple : public CPantalla {
public:
    bool onEntrar(CNavegadorPantallas* navegador, CTemporada* carrera, CValorPantalla parametro) override;

protected:
    // True for a button press (120) from the control named nombre, ignoring case.
    static bool pulsado(const CEventoControl& evento, const char* nombre);

    CNavegadorPantallas* navegador_ = nullptr;
    CTemporada* carrera_ = nullptr;
};

class CPantallaInicio : public CPantallaSimple {
public:
    void onEvento(const CEventoControl& evento) override;
};

class CPantallaMenuPpal : public CPantallaSimple {
public:
    // The game window that "MainSalir" destroys, as start-up gives it; without one the button does nothing.
    using ObtenerVentana = plataforma::Ventana* (*)();
    static void setVentanaJuego(ObtenerVentana obtener);

    bool onSalir() override;
    void onEvento(const CEventoControl& evento) override;
};

class CPantallaCreditos : public CPantallaSimple {
public:
    void onEvento(const CEventoControl& evento) override;
};

class CPantallaAgradece : public CPantallaSimple {
public:
    void onEvento(const CEventoControl& evento) override;
};

// Both victory pages keep the race they were entered with and hand it on to the stage standings. Their "Mensaje"
// names the winner and the race: the stage's first on the stage page, the overall first on the race page.
class CPantallaVictoria : public CPantallaSimple {
public:
    bool onEntrar(CNavegadorPantallas* navegador, CTemporada* carrera, CValorPantalla parametro) override;
    void onEvento(const CEventoControl& evento) override;

    const CValorPantalla& getParametro() const { return parametro_; }

protected:
    virtual bool deCarrera() const { return false; }

private:
    void nombrarGanador() const;

    CValorPantalla parametro_;
};

class CPantallaVictoriaEtapa : public CPantallaVictoria {};
class CPantallaVictoriaCarrera : public CPantallaVictoria {
protected:
    bool deCarrera() const override { return true; }
};
