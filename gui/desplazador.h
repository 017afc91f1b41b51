#pragma once
// The scroll bar: an integer position within [minimum, maximum] moved by two step buttons and a draggable thumb,
// reported to its listeners as event 107; and the thumb, a track with a knob reporting its place as a fraction
// from 0 to 1 (event 105). Only the scroll bar makes thumbs.
#include "gui/param_controles.h"

class Boton;
class Estatico;

constexpr int EV_BARRA_MOVIDA = 105;
constexpr int EV_DESPLAZADOR_MOVIDO = 107;

class BarraDesplazador : public CControl {
public:
    BarraDesplazador(CGrupoControles* grupo, CControl* padre);
    BarraDesplazador(CGrupoControles* grupo, CControl* padre, const CParamBarra& param);

    void dibujar() override {}
    void cargar(CNodoPropiedades* seccion) override;
    void alPulsar(CEventoControl* e) override;
    void alSoltar(CEventoControl* e) override;
    void alMoverRaton(CEventoControl* e) override;

    // Clamped to [0, 1]; not a number counts as 0. Places the knob and sends nothing.
    void setFraccion(float f);
    float getFraccion() const { return fraccion_; }
    bool getArrastrandoDesp() const { return arrastrando_; }
    bool getVertical() const { return vertical_; }
    Estatico* getDesp() const { return desp_; }

private:
    // The track's length left to the knob, along the thumb's direction.
    int recorrido() const;
    void colocarDesp();
    void enviarFraccion();

    Estatico* desp_ = nullptr;
    float fraccion_ = 0.0f;
    bool arrastrando_ = false;
    bool vertical_ = true;
};

class Desplazador : public CControl, public CEscuchaControl {
public:
    Desplazador(CGrupoControles* grupo, CControl* padre);
    Desplazador(CGrupoControles* grupo, CControl* padre, const CParamDesplazador& param);

    // The parts draw themselves.
    void dibujar() override {}
    void cargar(CNodoPropiedades* seccion) override;
    void procesarEvento(CEventoControl* e) override;

    using CControl::setPosicion;
    // Ignored when maximo < minimo or the position lies outside [minimo, maximo].
    void setRango(int posicion, int minimo, int maximo);
    // A position or minimum above the new maximum comes down to it.
    void setMaximo(int maximo);
    // Clamped; sends nothing.
    void setPosicion(int posicion);

    int getPosicion() const { return posicion_; }
    int getMinimo() const { return minimo_; }
    int getMaximo() const { return maximo_; }
    Estatico* getFondo() const { return fondo_; }
    Boton* getBotonArriba() const { return arriba_; }
    Boton* getBotonAbajo() const { return abajo_; }
    BarraDesplazador* getBarra() const { return barra_; }

private:
    void colocarBarra();
    // A step button of a script: flags forced, the given offsets read inside the scroll bar.
    Boton* cargarBoton(CNodoPropiedades* seccion, int& id);

    Estatico* fondo_ = nullptr;
    Boton* arriba_ = nullptr;
    Boton* abajo_ = nullptr;
    BarraDesplazador* barra_ = nullptr;
    int idArriba_ = -16;
    int idAbajo_ = -16;
    bool hayFondo_ = false;
    bool hayBarra_ = false;
    int posicion_ = 0;
    int maximo_ = 6;
    int minimo_ = 0;
};

// The thumb has no "Tipo" of its own: only scroll bars make it.
CControl* crearBarraDesplazador(CNodoPropiedades* seccion, CGrupoControles* grupo, CControl* padre);
BarraDesplazador* crearBarraDesplazadorParam(const CParamBarra& param, CGrupoControles* grupo, CControl* padre);
CControl* crearDesplazador(CNodoPropiedades* seccion, CGrupoControles* grupo, CControl* padre);
Desplazador* crearDesplazadorParam(const CParamDesplazador& param, CGrupoControles* grupo, CControl* padre);
