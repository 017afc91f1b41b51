/*
 * Builds the two simple picture controls, either from a script section or from parameters.
 * Estatico2D holds an index into the shared picture table; it registers and loads its file at once
 * and draws the picture at its rectangle's top-left corner. MultiEstatico draws nothing and only
 * groups its children.
 */
#include "gui/estatico2d.h"

#include "core/propiedades.h"
#include "engine/gestor_imagenes.h"
#include "gui/factoria.h"

Estatico2D::Estatico2D(CGrupoControles* grupo, CControl* padre) : CControl(grupo, padre) {}

Estatico2D::Estatico2D(CGrupoControles* grupo, CControl* padre, const CParamFondo& param)
    : CControl(grupo, padre, param)
{
    aplicarParam(param);
    setImagen(param.imagen.c_str());
}

void Estatico2D::setImagen(const char* fichero)
{
    // The previous picture is forgotten first, so a null or empty name clears the control and
    // dibujar then skips it.
    imagen_ = -1;
    if (fichero == nullptr || *fichero == '\0')
        return;
    CGestorImagenes& tabla = CGestorImagenes::instancia();
    imagen_ = tabla.registrar(nullptr, fichero);
    // Registered pictures are not read until asked: without this the background would never show.
    tabla.cargar(imagen_);
}

void Estatico2D::cargar(CNodoPropiedades* seccion)
{
    // A section without an img key clears the picture rather than keeping the old one.
    setImagen(seccion->tieneClave("img") ? seccion->getTexto("img") : nullptr);
}

void Estatico2D::dibujar()
{
    if (imagen_ != -1)
        CGestorImagenes::instancia().dibujar(imagen_, getRect().izquierda, getRect().superior);
}

MultiEstatico::MultiEstatico(CGrupoControles* grupo, CControl* padre) : CControl(grupo, padre) {}

CControl* crearEstatico2D(CNodoPropiedades* seccion, CGrupoControles* grupo, CControl* padre)
{
    // The control is attached before the common properties are read, and those end by calling
    // cargar.
    auto* estatico = new Estatico2D(grupo, padre);
    adjuntarControl(estatico, grupo, padre);
    cargarPropiedadesComunes(estatico, seccion);
    return estatico;
}

Estatico2D* crearEstatico2DParam(const CParamFondo& param, CGrupoControles* grupo, CControl* padre)
{
    auto* estatico = new Estatico2D(grupo, padre, param);
    adjuntarControl(estatico, grupo, padre);
    return estatico;
}

CControl* crearMultiEstatico(CNodoPropiedades* seccion, CGrupoControles* grupo, CControl* padre)
{
    auto* multi = new MultiEstatico(grupo, padre);
    adjuntarControl(multi, grupo, padre);
    cargarPropiedadesComunes(multi, seccion);
    return multi;
}
