/*
 * Fills the message box's labels from the list of texts its opener hands over, and closes the box
 * on "OK". The save-before-quit variant instead closes with one of three answers. abrirMensaje
 * builds that list as two pairs keyed "<Param1>" and "<Param2>", so labels with those names show
 * the two texts. abrirMensajeCodigos first turns two codes into their localised texts.
 */
#include "manager_ui/pantallas/dlg_message_box.h"

#include <memory>
#include <string>

#include "core/lista_cadenas.h"
#include "core/tabla_textos.h"
#include "gui/control_grafico.h"
#include "gui/evento_control.h"
#include "gui/texto.h"
#include "platform/ficheros.h"

bool CDlgMessageBox::onEntrar(CNavegadorPantallas* navegador, CTemporada* carrera, CValorPantalla parametro)
{
    navegador_ = navegador;
    carrera_ = carrera;
    // The list is taken out of the parameter and owned here; it is freed when onEntrar returns,
    // after every label has been set.
    const std::unique_ptr<CListaCadenas> lista = parametro.tomarRegistro<CListaCadenas>();
    if (!lista || navegador == nullptr)
        return true;
    // Integer division drops an odd last text: five texts make two pairs, and the fifth is never
    // read.
    for (int i = 0; i < lista->getNumero() / 2; ++i)
        if (Texto* etiqueta = navegador->buscar<Texto>(indice_, lista->getCadena(2 * i), TC_TEXTO))
            etiqueta->setTexto(lista->getCadena(2 * i + 1));
    return true;
}

void CDlgMessageBox::onEvento(const CEventoControl& evento)
{
    if (navegador_ != nullptr && evento.codigo == EV_BOTON_PULSADO && evento.nombre != nullptr &&
        plataforma::igualesSinMayusculas(evento.nombre, "OK"))
        navegador_->cerrarDialogo(0);
}

void CDlgGrabarAntes::onEvento(const CEventoControl& evento)
{
    if (navegador_ == nullptr || evento.codigo != EV_BOTON_PULSADO || evento.nombre == nullptr)
        return;
    if (plataforma::igualesSinMayusculas(evento.nombre, "Grabar"))
        navegador_->cerrarDialogo(kGrabar);
    else if (plataforma::igualesSinMayusculas(evento.nombre, "Salir"))
        navegador_->cerrarDialogo(kSalir);
    else if (plataforma::igualesSinMayusculas(evento.nombre, "Cancelar"))
        navegador_->cerrarDialogo(kCancelar);
}

void abrirMensaje(
    CNavegadorPantallas* navegador, const char* primero, const char* segundo, int contexto, const char* ruta)
{
    if (navegador == nullptr)
        return;
    // The dialog takes the list over through the parameter, so nothing here keeps it.
    auto lista = std::make_unique<CListaCadenas>();
    lista->asignar("<Param1>", primero, "<Param2>", segundo);
    navegador->abrirDialogo(ruta, CValorPantalla::registro(std::move(lista)), contexto);
}

void abrirMensajeCodigos(
    CNavegadorPantallas* navegador, const char* codigo1, const char* codigo2, int contexto, const char* ruta)
{
    // A placeholder text lasts only until the next lookup: copy each before asking for the other.
    const std::string primero = CTablaTextos::getTexto(codigoTexto(codigo1));
    const std::string segundo = CTablaTextos::getTexto(codigoTexto(codigo2));
    abrirMensaje(navegador, primero.c_str(), segundo.c_str(), contexto, ruta);
}
