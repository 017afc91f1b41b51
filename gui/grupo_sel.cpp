/*
 * Turns a group's children into radio buttons: each added child gets the group as a direct
 * listener and starts selected only if its place in the order of adds equals ini_activo, and a
 * later EV_SELECCIONAR from a child selects that child and clears the rest.
 */
#include "gui/grupo_sel.h"

#include "gui/factoria.h"

GrupoSel::GrupoSel(CGrupoControles* grupo, CControl* padre) : CControl(grupo, padre) {}

void GrupoSel::cargar(CNodoPropiedades* seccion)
{
    activoInicial_ = leerEnteroClave(seccion, "ini_activo", 0);
}

void GrupoSel::alAgregarHijo(CEventoControl* e)
{
    if (e == nullptr || e->control == nullptr)
        return;
    e->control->agregarEscuchaDirecta(this);
    e->control->setSeleccionado(numHijos_ == activoInicial_);
    ++numHijos_;
}

void GrupoSel::procesarEvento(CEventoControl* e)
{
    if (e == nullptr || e->codigo != EV_SELECCIONAR)
        return;
    // A control that is not a child leaves every child unselected.
    for (CControl* hijo : getHijos())
        hijo->setSeleccionado(hijo == e->control);
}

CControl* crearGrupoSel(CNodoPropiedades* seccion, CGrupoControles* grupo, CControl* padre)
{
    auto* grupoSel = new GrupoSel(grupo, padre);
    adjuntarControl(grupoSel, grupo, padre);
    cargarPropiedadesComunes(grupoSel, seccion);
    return grupoSel;
}
