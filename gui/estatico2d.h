#pragma once
// The simple picture controls: Estatico2D copies one picture of the named picture table opaque at its top-left
// corner (manager backgrounds); MultiEstatico is a plain container that draws nothing of its own.
#include "gui/param_controles.h"

class CNodoPropiedades;

class Estatico2D : public CControl {
public:
    Estatico2D(CGrupoControles* grupo, CControl* padre);
    Estatico2D(CGrupoControles* grupo, CControl* padre, const CParamFondo& param);

    void dibujar() override;
    // "img": a file name as the file layer finds it.
    void cargar(CNodoPropiedades* seccion) override;

    // -1 without a picture.
    int getImagen() const { return imagen_; }

private:
    // Registers and loads the picture; an empty name or a missing file leaves none.
    void setImagen(const char* fichero);

    int imagen_ = -1;
};

class MultiEstatico : public CControl {
public:
    MultiEstatico(CGrupoControles* grupo, CControl* padre);

    void dibujar() override {}
    void cargar(CNodoPropiedades*) override {}

    int getImagen() const { return imagen_; }

private:
    int imagen_ = -1;
};

CControl* crearEstatico2D(CNodoPropiedades* seccion, CGrupoControles* grupo, CControl* padre);
Estatico2D* crearEstatico2DParam(const CParamFondo& param, CGrupoControles* grupo, CControl* padre);
CControl* crearMultiEstatico(CNodoPropiedades* seccion, CGrupoControles* grupo, CControl* padre);
