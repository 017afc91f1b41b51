/*
 * The common screen base keeps its navigator and career on entry and copies tooltip events into
 * the screen's "Tip" text when the screen has one.
 */
#include "manager_ui/pantalla.h"

#include "gui/evento_control.h"
#include "gui/texto.h"

bool CPantallaComun::onEntrar(CNavegadorPantallas* navegador, CTemporada* carrera, CValorPantalla)
{
    navegador_ = navegador;
    carrera_ = carrera;
    tip_ = navegador != nullptr ? navegador->buscar<Texto>(indice_, "Tip", TC_TEXTO) : nullptr;
    return true;
}

void CPantallaComun::onEvento(const CEventoControl& evento)
{
    if (tip_ == nullptr)
        return;
    if (evento.codigo == EV_TOOLTIP_ENTRAR)
        tip_->setTexto(evento.texto != nullptr ? evento.texto : "");
    else if (evento.codigo == EV_TOOLTIP_SALIR)
        tip_->setTexto("");
}
