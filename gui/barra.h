#pragma once
// The value bar: a value between a minimum and a maximum shown as a filled bar that grows from the left or from
// the bottom, each stretch up to a split value in its own colour. Screens set the value; it takes no input.
#include <cstdint>

#include "gui/control.h"

class CNodoPropiedades;

constexpr int kMaxCortesBarra = 4;

class Barra : public CControl {
public:
    // Stretch k ends at valor and is drawn in color.
    struct Corte {
        int valor = 0;
        std::uint32_t color = 0;
        float fraccion = 0.0f;
    };

    Barra(CGrupoControles* grupo, CControl* padre);

    void dibujar() override;
    void cargar(CNodoPropiedades* seccion) override;

    void setValor(float valor);

    float getFraccion() const { return fraccion_; }
    float getMinimo() const { return minimo_; }
    float getMaximo() const { return maximo_; }
    float getValor() const { return valor_; }
    int getOrientacion() const { return orientacion_; }
    int getNumCortes() const { return numCortes_; }
    const Corte& getCorte(int k) const { return cortes_[k]; }

private:
    void calcularFracciones();
    // The stretch from fraction a to fraction b.
    void rellenarTramo(float a, float b, std::uint32_t color) const;

    float fraccion_ = 0.0f;
    float minimo_ = 0.0f;
    float maximo_ = 1e10f;
    float valor_ = 0.0f;
    int orientacion_ = 0; // 0 horizontal, any other value vertical
    int numCortes_ = 0;
    Corte cortes_[kMaxCortesBarra];
};

CControl* crearBarra(CNodoPropiedades* seccion, CGrupoControles* grupo, CControl* padre);
