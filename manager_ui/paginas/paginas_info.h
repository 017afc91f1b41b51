#pragma once
// The race shown described: its stages in a list ("InfoCarrera.sb"), and one stage with its route events and
// profile, stepping through the stages ("InfoEtapa.sb").
#include "gui/param_controles.h"
#include "manager_ui/paginas/pagina_clasificacion.h"

class Multilista;

// The icons of the stage list: column 3 by stage kind, column 5 by difficulty class (an empty picture for a class
// outside 1 to 5).
CInfoImagen iconoTipoEtapa(int tipo);
CInfoImagen iconoDificultad(int dificultad);
// The text of a route event's kind: "PTRE", "PRT1" to "PRT4", "MVOL", "MFIN" by their codes, "ERROR" for any other.
const char* textoTipoTramo(int tipo);

class CPaginaInfoCarrera : public CPaginaClasificacion {
public:
    static constexpr const char* kRuta = "scripts/manager/InfoCarrera.sb";

    bool onEntrar(CNavegadorPantallas* navegador, CTemporada* carrera, CValorPantalla parametro) override;
    void onEvento(const CEventoControl& evento) override;

private:
    void abrirEtapa(int fila);

    Multilista* listaEtapas_ = nullptr;
};

class CPaginaInfoEtapa : public CPaginaClasificacion {
public:
    static constexpr const char* kRuta = "scripts/manager/InfoEtapa.sb";
    // The profile's place names: a light blue that reads on the page's dark body (the darker 0xFF0060F0 gave
    // 3:1).
    static constexpr unsigned kColorEtiquetas = 0xFF80B0FF;

    // An int parameter is the index of the stage to show; without one the page shows the stage it showed last.
    bool onEntrar(CNavegadorPantallas* navegador, CTemporada* carrera, CValorPantalla parametro) override;
    void onEvento(const CEventoControl& evento) override;

    int getIndiceEtapa() const { return indiceEtapa_; }

private:
    void rellenar();

    int indiceEtapa_ = 0;
};
