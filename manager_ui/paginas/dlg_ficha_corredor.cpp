/*
 * Shows a career rider's card and applies its two contract switches. Entry takes the parameter
 * record and looks the rider up by id. It finds the "fich" and "renv" switches, sets each to the
 * rider's current state and hides each unless the record asks for it. It then fills the texts.
 * "ok" writes both switches back to the career and closes; turning either switch on turns the
 * other off.
 */
#include "manager_ui/paginas/dlg_ficha_corredor.h"

#include <cstdio>
#include <string>
#include <strings.h>

#include "gui/control_grafico.h"
#include "gui/evento_control.h"
#include "gui/texto.h"
#include "manager_ui/nombre_evento.h"
#include "manager_ui/paginas/rellenar_listas.h"
#include "season/corredor.h"
#include "season/equipo_temporada.h"
#include "season/localizacion.h"
#include "season/temporada.h"

bool CDlgFichaCorredor::onEntrar(CNavegadorPantallas* navegador, CTemporada* carrera, CValorPantalla parametro)
{
    // The record is taken here, before the common entry, which is handed an empty value instead.
    const std::unique_ptr<CParamFichaCorredor> param = parametro.tomarRegistro<CParamFichaCorredor>();
    CPantallaComun::onEntrar(navegador, carrera, CValorPantalla());
    // Cleared at every entry so an early return leaves no pointers from a previous visit; onEvento
    // treats a null rider as nothing to apply.
    corredor_ = nullptr;
    venta_ = nullptr;
    renovar_ = nullptr;
    // Without a record or a career, the card keeps the script's texts and "ok" only closes it.
    if (!param || navegador_ == nullptr || carrera_ == nullptr)
        return true;
    venta_ = navegador_->buscar<Switch>(indice_, "fich", TC_SWITCH);
    renovar_ = navegador_->buscar<Switch>(indice_, "renv", TC_SWITCH);
    corredor_ = carrera_->getCorredor(param->idCorredor);
    if (corredor_ == nullptr) {
        // An unknown rider: the script's texts stay, and "ok" touches nothing.
        if (venta_ != nullptr)
            venta_->setOculto(true);
        if (renovar_ != nullptr)
            renovar_->setOculto(true);
        return true;
    }
    if (venta_ != nullptr) {
        venta_->setPulsado(corredor_->getEnVenta());
        venta_->setOculto(!param->mostrarMercado);
    }
    if (renovar_ != nullptr) {
        renovar_->setPulsado(corredor_->getRenovar());
        renovar_->setOculto(!param->mostrarRenovar);
    }
    rellenar();
    return true;
}

void CDlgFichaCorredor::setTexto(const char* nombre, const char* texto)
{
    // A label the script lacks is skipped. navegador_ is not checked here, so this runs only from
    // rellenar, after entry found a navigator.
    if (Texto* t = navegador_->buscar<Texto>(indice_, nombre, TC_TEXTO))
        t->setTexto(texto);
}

void CDlgFichaCorredor::setNumero(const char* nombre, int numero)
{
    setTexto(nombre, std::to_string(numero).c_str());
}

void CDlgFichaCorredor::setDinero(const char* nombre, int importe)
{
    setTexto(nombre, textoDinero(importe).c_str());
}

void CDlgFichaCorredor::rellenar()
{
    // Reached only after entry found the rider, so corredor_ is not null here.
    const CCorredor& c = *corredor_;
    setTexto("Nombre", c.getNombre());
    // A rider without a team, or with a country the career does not know, keeps the script's text
    // for that label.
    if (const CEquipoTemporada* equipo = c.getEquipo())
        setTexto("Equipo", equipo->getNombre());
    if (const CPais* pais = carrera_->buscarPais(c.getIdPais()))
        setTexto("Pais", pais->nombre.c_str());
    if (Texto* bandera = navegador_->buscar<Texto>(indice_, "Bandera", TC_TEXTO))
        bandera->setIcono(rellenar::iconoBandera(c.getIdPais()), 0, 4);
    setNumero("Edad", c.getEdad());
    setNumero("Altura", c.getAltura());
    setNumero("Peso", c.getPeso());
    setNumero("Pulso", c.getPulsaciones());
    setNumero("Years", c.getAniosRestantes());
    setDinero("Ficha", c.getSalario());
    setDinero("Claus", c.getClausula());
    // Ratings are cut, not rounded: 74.9 is 74.
    setNumero("Subida", int(c.getSubida()));
    setNumero("Llano", int(c.getLlano()));
    setNumero("Sprint", int(c.getSprint()));
    setNumero("Descns", int(c.getDescenso()));
    setNumero("Crono", int(c.getCrono()));
    setNumero("Combtv", c.getValor1());
    setNumero("Regld", c.getValor2());
    setNumero("Exprn", c.getValor3());
    setNumero("Media", c.getMedia());
    setNumero("Forma", int(c.getForma()));
    setNumero("Moral", c.getMoral());
    setNumero("Energ", int(c.getEnergia()));
}

void CDlgFichaCorredor::onEvento(const CEventoControl& evento)
{
    if (navegador_ == nullptr)
        return;
    // The switches are read only on "ok", so toggling them and then closing some other way changes
    // nothing in the career.
    if (evento.codigo == EV_BOTON_PULSADO && nombreEs(evento, "ok")) {
        if (corredor_ != nullptr && carrera_ != nullptr) {
            const int id = corredor_->getId();
            // Hidden switches hold the rider's own state, so applying them changes nothing.
            if (venta_ != nullptr) {
                // The career is told in both directions, so an unpressed switch takes the rider
                // off the market, not just leaves him there.
                if (venta_->getPulsado())
                    carrera_->ponerEnMercado(id);
                else
                    carrera_->quitarDelMercado(id);
            }
            if (renovar_ != nullptr)
                carrera_->setRenovarCorredor(id, renovar_->getPulsado());
        }
        navegador_->cerrarDialogo(0);
    } else if (evento.codigo == EV_SWITCH_CAMBIADO && evento.valor != 0) {
        if (nombreEs(evento, "fich") && renovar_ != nullptr)
            renovar_->setPulsado(false);
        else if (nombreEs(evento, "renv") && venta_ != nullptr)
            venta_->setPulsado(false);
    }
}
