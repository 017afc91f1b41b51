#pragma once
// The line chart: any number of series, each with its own colour and its own x and y ranges, drawn as a polyline
// inside the control. Screens add series and points; a script only places it.
#include <cstdint>
#include <vector>

#include "engine/dispositivo_render.h"
#include "gui/control.h"

class CNodoPropiedades;

class Grafica : public CControl {
public:
    struct Serie {
        // Screen-space vertices in the series' colour.
        std::vector<VERTICE_TL> puntos;
        std::uint32_t color = 0;
        int id = 0;
        float yMin = 0.0f;
        float yMax = 0.0f;
        float xMin = 0.0f;
        float xMax = 0.0f;
    };

    Grafica(CGrupoControles* grupo, CControl* padre);
    Grafica(CGrupoControles* grupo, CControl* padre, const CParamControl& param);

    void dibujar() override;
    void cargar(CNodoPropiedades* seccion) override;
    void alMover(CEventoControl* e) override;

    // The new series' id: one more than the last, never reused.
    int agregarSerie(std::uint32_t color, float xMin, float xMax, float yMin, float yMax);
    void vaciarSerie(int id);
    // Dropped when x lies outside the series' x range (or the series has an empty range); y is not limited.
    void agregarPunto(int id, float x, float y);

    const std::vector<Serie>& getSeries() const { return series_; }
    int getNumSeries() const { return numSeries_; }

private:
    Serie* buscarSerie(int id);

    int origenX_ = 0;
    int origenY_ = 0;
    std::vector<Serie> series_;
    int numSeries_ = 0;
};

CControl* crearGrafica(CNodoPropiedades* seccion, CGrupoControles* grupo, CControl* padre);
Grafica* crearGraficaParam(const CParamControl& param, CGrupoControles* grupo, CControl* padre);
