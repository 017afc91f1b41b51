#pragma once
// The simulator options of the career: texture size, display mode, shadows, track-side objects, music and
// commentary. Edited in a copy taken on entry and written back to the career however the screen is left.
#include "manager_ui/pantalla.h"
#include "season/temporada.h"

class Multilista;
class Switch;

class CPantallaConfigSimulador : public CPantalla {
public:
    static constexpr const char* kRutaPreEtapa = "scripts/Manager/PreEtapa.sb";
    static constexpr const char* kTexturasGrandes = "gfx/texturas/grandes/";
    static constexpr const char* kTexturasMedianas = "gfx/texturas/medianas/";
    static constexpr const char* kTexturasPequenas = "gfx/texturas/pequenas/";

    CPantallaConfigSimulador();

    // False when the script lacks the "Texturas" or the "Resolucion" list.
    bool onEntrar(CNavegadorPantallas* navegador, CTemporada* carrera, CValorPantalla parametro) override;
    bool onSalir() override;
    void onEvento(const CEventoControl& evento) override;

    const COpcionesCarrera& getCopia() const { return copia_; }

private:
    CNavegadorPantallas* navegador_ = nullptr;
    CTemporada* carrera_ = nullptr;
    Multilista* texturas_ = nullptr;
    Multilista* resolucion_ = nullptr;
    COpcionesCarrera copia_;
};
