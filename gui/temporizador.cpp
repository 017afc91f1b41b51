/*
 * A control that draws nothing and, on each tick, sends an EV_TEMPORIZADOR event carrying the
 * tick's valor. Its tick interval is read from the "intv" key.
 */
#include "gui/temporizador.h"

#include "gui/factoria.h"
#include "gui/gestor_controles.h"

Temp::Temp(CGrupoControles* grupo, CControl* padre) : CControl(grupo, padre) {}

void Temp::cargar(CNodoPropiedades* seccion)
{
    // The default is 100 ms; a zero interval stays zero, the same every-frame case.
    const int intervalo = leerEnteroClave(seccion, "intv", 100);
    // A negative interval would wrap to a huge one: it ticks every frame instead.
    setIntervaloTick(intervalo > 0 ? std::uint32_t(intervalo) : 0u);
}

void Temp::alTick(CEventoControl* e)
{
    CEventoControl aviso;
    aviso.codigo = EV_TEMPORIZADOR;
    aviso.id = getId();
    aviso.control = this;
    aviso.nombre = getNombre();
    // Without an event the reported value is 0.
    aviso.valor = e != nullptr ? e->valor : 0;
    enviarEvento(aviso);
}

CControl* crearTemp(CNodoPropiedades* seccion, CGrupoControles* grupo, CControl* padre)
{
    auto* temp = new Temp(grupo, padre);
    CGestorControles* gui = CGestorControles::instancia();
    // The id is set and the control attached before cargar reads the interval.
    temp->setId(gui != nullptr ? gui->nuevoIdControl() : 0);
    adjuntarControl(temp, grupo, padre);
    temp->cargar(seccion);
    return temp;
}
