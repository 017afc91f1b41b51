/*
 * Runs the transfer offer dialog. Entry takes the offer record and links the three edit boxes in a
 * ring. It starts salary, clause and years at 0, 0 and 1, or from the rider's present contract in
 * mode 0 when he has a team. Each button press or finished edit changes one value. acotar then
 * clamps all three to the transfer rules and mostrar writes them back, so the boxes show the
 * clamped values after every change. "OK" sends the offer, queues a message box when the career
 * accepts it, and closes.
 */
#include "manager_ui/paginas/dlg_oferta.h"

#include <memory>
#include <string>
#include <strings.h>

#include "core/tabla_textos.h"
#include "gui/control_grafico.h"
#include "gui/edit.h"
#include "gui/evento_control.h"
#include "gui/texto.h"
#include "manager_ui/nombre_evento.h"
#include "manager_ui/pantallas/dlg_message_box.h"
#include "season/corredor.h"
#include "season/equipo_temporada.h"
#include "season/localizacion.h"
#include "season/parametros_fichajes.h"
#include "season/participante.h"
#include "season/temporada.h"

namespace {

// The amount one up or down press moves a salary or clause: the localisation's step, or a fixed
// million without one.
int paso()
{
    const CLocalizacion* loc = getLocalizacion();
    return loc != nullptr ? loc->getIncremento() : 1000000;
}

// Uses the localisation's amount format when there is one, else the number's own text. A missing
// box is skipped.
void mostrarImporte(Edit* edit, const CNumeroDecimal& importe)
{
    if (edit == nullptr)
        return;
    char texto[64] = "";
    if (const CLocalizacion* loc = getLocalizacion())
        loc->importeATexto(importe, texto, sizeof texto, true);
    else
        importe.toString(texto, sizeof texto);
    edit->setTexto(texto);
}

} // namespace

bool CDlgOferta::onEntrar(CNavegadorPantallas* navegador, CTemporada* carrera, CValorPantalla parametro)
{
    navegador_ = navegador;
    carrera_ = carrera;
    const std::unique_ptr<CParamOferta> param = parametro.tomarRegistro<CParamOferta>();
    // Without a record, navigator or career, nothing is reset or looked up and the boxes keep what
    // they showed.
    if (!param || navegador_ == nullptr || carrera_ == nullptr)
        return true;
    // Reset at every entry so that a previous offer does not carry over into this one.
    salario_.asignarEntero(0);
    clausula_.asignarEntero(0);
    anios_ = 1;
    salarioEdit_ = navegador_->buscar<Edit>(indice_, "VOFERT", TC_EDITBOX);
    clausulaEdit_ = navegador_->buscar<Edit>(indice_, "VRESC", TC_EDITBOX);
    aniosEdit_ = navegador_->buscar<Edit>(indice_, "TMP", TC_EDITBOX);
    // The ring is set up only when all three boxes exist: salary to clause, clause to years, years
    // back to salary.
    if (salarioEdit_ != nullptr && clausulaEdit_ != nullptr && aniosEdit_ != nullptr) {
        salarioEdit_->enlazar(clausulaEdit_);
        clausulaEdit_->enlazar(aniosEdit_);
        aniosEdit_->enlazar(salarioEdit_);
    }
    // Kept even for an unknown rider: the offer is still sent for this id.
    idCorredor_ = param->idCorredor;
    const CCorredor* corredor = carrera_->getCorredor(idCorredor_);
    if (corredor != nullptr) {
        if (Texto* t = navegador_->buscar<Texto>(indice_, "NOMBRE", TC_TEXTO))
            t->setTexto(corredor->getNombre());
        Texto* equipo = navegador_->buscar<Texto>(indice_, "EQUIPO", TC_TEXTO);
        if (const CEquipoTemporada* e = corredor->getEquipo()) {
            if (equipo != nullptr)
                equipo->setTexto(e->getNombre());
            // Mode 0 starts from the present contract, but only for a rider with a team. A rider
            // without one starts from 0, 0 and 1 in either mode.
            if (param->modo == 0) {
                salario_.asignarEntero(corredor->getSalario());
                clausula_.asignarEntero(corredor->getClausula());
                anios_ = corredor->getAniosContrato();
            }
        } else if (equipo != nullptr) {
            equipo->setTexto(CTablaTextos::getTexto(codigoTexto("NOEQ")));
        }
    }
    // Clamped before the first display, so a present contract above the rules' maxima is shown,
    // and offered, at the maxima.
    acotar();
    mostrar();
    return true;
}

// Amounts are clamped only to the rules' maxima, and only when the rules exist. Years also have a
// floor of 1, for example DW_TMP from 1 gives 0, which is raised back to 1.
void CDlgOferta::acotar()
{
    const CParametrosFichajes* p = getParametrosFichajes();
    if (p != nullptr) {
        if (salario_ > p->ofertaMaxima)
            salario_ = p->ofertaMaxima;
        if (clausula_ > p->clausulaMaxima)
            clausula_ = p->clausulaMaxima;
        if (anios_ > p->aniosMaximos)
            anios_ = p->aniosMaximos;
    }
    if (anios_ < 1)
        anios_ = 1;
}

void CDlgOferta::mostrar()
{
    mostrarImporte(salarioEdit_, salario_);
    mostrarImporte(clausulaEdit_, clausula_);
    if (aniosEdit_ != nullptr)
        aniosEdit_->setTexto(std::to_string(anios_).c_str());
}

void CDlgOferta::onEvento(const CEventoControl& evento)
{
    if (navegador_ == nullptr || carrera_ == nullptr)
        return;
    // Each step button changes one value by paso() or by one year. An unknown button returns
    // before clamping, so nothing is redrawn.
    if (evento.codigo == EV_BOTON_PULSADO) {
        if (nombreEs(evento, "UP_OFERT"))
            salario_.sumarEntero(paso());
        else if (nombreEs(evento, "DW_OFERT"))
            salario_.restarEntero(paso());
        else if (nombreEs(evento, "UP_RESC"))
            clausula_.sumarEntero(paso());
        else if (nombreEs(evento, "DW_RESC"))
            clausula_.restarEntero(paso());
        else if (nombreEs(evento, "UP_TMP"))
            ++anios_;
        else if (nombreEs(evento, "DW_TMP"))
            --anios_;
        else if (nombreEs(evento, "OK")) {
            // The player is told the offer was made, and to whom, in a box over the page. The navigator carries
            // out the last order first: the box is asked for before this dialog's closing.
            if (enviarOferta())
                abrirMensaje(navegador_, CTablaTextos::getTexto(codigoTexto("OFER")), avisoOferta().c_str(), 0);
            navegador_->cerrarDialogo(0);
            return;
        } else if (nombreEs(evento, "CANCEL")) {
            navegador_->cerrarDialogo(0);
            return;
        } else {
            return;
        }
    } else if (evento.codigo == EV_EDIT_TERMINADO) {
        // A box's text is read back into its value only once editing ends. The clamp below may
        // then replace what was typed, for example years typed as 0 show as 1.
        if (nombreEs(evento, "VOFERT") && salarioEdit_ != nullptr)
            salarioEdit_->getNumeroDecimal(salario_);
        else if (nombreEs(evento, "VRESC") && clausulaEdit_ != nullptr)
            clausulaEdit_->getNumeroDecimal(clausula_);
        else if (nombreEs(evento, "TMP") && aniosEdit_ != nullptr)
            anios_ = aniosEdit_->getEntero();
        else
            return;
    } else {
        return;
    }
    // Reached only after a value has changed: every change is clamped and then shown again.
    acotar();
    mostrar();
}

// Fails when the player has no participant or team. Amounts go to the career as whole numbers,
// through the localisation when there is one. Only R_HECHO counts as accepted.
bool CDlgOferta::enviarOferta()
{
    const CParticipante* jugador = carrera_->getParticipanteJugador();
    if (jugador == nullptr || jugador->getEquipo() == nullptr)
        return false;
    const CLocalizacion* loc = getLocalizacion();
    const int salario = loc != nullptr ? loc->importeAEntero(salario_) : salario_.toEntero();
    const int clausula = loc != nullptr ? loc->importeAEntero(clausula_) : clausula_.toEntero();
    return carrera_->hacerOferta(idCorredor_, jugador->getEquipo()->getId(), salario, clausula, anios_) ==
           CTemporada::R_HECHO;
}

// Empty for a rider the career does not know. A rider without a team gets the NOEQ text inside the
// brackets.
std::string CDlgOferta::avisoOferta() const
{
    const CCorredor* corredor = carrera_->getCorredor(idCorredor_);
    if (corredor == nullptr)
        return "";
    const CEquipoTemporada* equipo = corredor->getEquipo();
    // "You make an offer for <rider> (<his team>)."
    return std::string(CTablaTextos::getTexto(codigoTexto("NW08"))) + " " + corredor->getNombre() + " (" +
           (equipo != nullptr ? equipo->getNombre() : CTablaTextos::getTexto(codigoTexto("NOEQ"))) + ").";
}
