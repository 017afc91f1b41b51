/*
 * Fills the transfer page's three lists on entry and turns its clicks into offers. onEntrar fills
 * "Venta" with the market's riders and "Equipos" with each participant's team, and empties
 * "CorrFich". A click on a team row refills "CorrFich" with that team's riders. Both offer buttons
 * take the rider id from the first selected row of their list and pass it to ofertar. ofertar
 * either opens the offer dialog or explains in a message box why no offer is made.
 */
#include "manager_ui/paginas/pagina_fichajes.h"

#include <memory>
#include <string>
#include <strings.h>

#include "core/lista_cadenas.h"
#include "core/tabla_textos.h"
#include "gui/control_grafico.h"
#include "gui/evento_control.h"
#include "gui/multi_lista.h"
#include "manager_ui/nombre_evento.h"
#include "manager_ui/paginas/dlg_oferta.h"
#include "manager_ui/paginas/pagina_menu_manager.h"
#include "manager_ui/paginas/rellenar_listas.h"
#include "season/corredor.h"
#include "season/equipo_temporada.h"
#include "season/participante.h"
#include "season/temporada.h"

namespace {

// The text of the table entry for a code, as a std::string so it can be joined with +.
std::string texto(const char* codigo)
{
    return CTablaTextos::getTexto(codigoTexto(codigo));
}

} // namespace

bool CPaginaFichajes::onEntrar(CNavegadorPantallas* navegador, CTemporada* carrera, CValorPantalla parametro)
{
    // The base entry runs first: it sets navegador_ and carrera_ and writes the header. Its result
    // is what this returns, whatever happens below.
    const bool hecho = CPaginaManager::onEntrar(navegador, carrera, std::move(parametro));
    if (navegador_ == nullptr || carrera_ == nullptr)
        return hecho;
    // Any of the lists may be missing from the script; a null one is skipped here and in the
    // handlers that use it.
    venta_ = navegador_->buscar<Multilista>(indice_, "Venta", TC_MULTI_LISTA);
    equipos_ = navegador_->buscar<Multilista>(indice_, "Equipos", TC_MULTI_LISTA);
    corrFich_ = navegador_->buscar<Multilista>(indice_, "CorrFich", TC_MULTI_LISTA);
    if (venta_ != nullptr) {
        venta_->vaciar();
        for (int i = 0; i < carrera_->numMercado(); ++i)
            agregarFilaMercado(carrera_->getCorredorMercado(i), venta_);
    }
    if (equipos_ != nullptr) {
        equipos_->vaciar();
        // Null participants are skipped, so row r need not be participant r; mostrarEquipo reads
        // the team id from column 0 instead.
        for (int i = 0; i < carrera_->numParticipantes(); ++i)
            if (const CParticipante* p = carrera_->getParticipante(i))
                agregarFilaEquipo(p->getEquipo(), equipos_);
    }
    // Stays empty until a team row is clicked.
    if (corrFich_ != nullptr)
        corrFich_->vaciar();
    return hecho;
}

void CPaginaFichajes::onEvento(const CEventoControl& evento)
{
    CPaginaManager::onEvento(evento);
    if (navegador_ == nullptr || carrera_ == nullptr)
        return;
    // The clicked row index in evento.valor is checked against the row count before its column 0
    // is read as the team id.
    if (evento.codigo == EV_MULTILISTA_PULSADA && equipos_ != nullptr && evento.control == equipos_) {
        if (evento.valor >= 0 && evento.valor < equipos_->getNumFilas())
            mostrarEquipo(equipos_->getValor(evento.valor, 0));
    } else if (evento.codigo == EV_BOTON_PULSADO && nombreEs(evento, "OF_VENTA")) {
        // Both offer buttons go the same way, each with its own list; with no selection the id is
        // -1 and nothing happens.
        if (const int id = idSeleccionado(venta_); id != -1)
            ofertar(id);
    } else if (evento.codigo == EV_BOTON_PULSADO && nombreEs(evento, "OF_FICHA")) {
        if (const int id = idSeleccionado(corrFich_); id != -1)
            ofertar(id);
    } else if (evento.codigo == EV_MULTILISTA_DOBLE_CLIC && nombreEs(evento, "Venta")) {
        if (venta_ == nullptr || evento.valor < 0 || evento.valor >= venta_->getNumFilas())
            return;
        // A double click on a market row opens that rider's sheet with the renewal and market
        // options hidden; column 1 of the row holds the rider id.
        auto param = std::make_unique<CParamFichaCorredor>();
        param->idCorredor = venta_->getValor(evento.valor, 1);
        param->mostrarRenovar = false;
        param->mostrarMercado = false;
        navegador_->abrirDialogo(kRutaFicha, CValorPantalla::registro(std::move(param)), 0);
    }
}

int CPaginaFichajes::idSeleccionado(const Multilista* lista)
{
    // With several rows selected only the first counts.
    if (lista == nullptr || lista->getNumSeleccionadas() == 0)
        return -1;
    return lista->getValor(lista->getSeleccionada(0), 1);
}

void CPaginaFichajes::mostrarEquipo(int idEquipo)
{
    if (corrFich_ == nullptr)
        return;
    // Emptied first, so an unknown team, or a participant without a team object, leaves the list
    // empty rather than showing the previous team.
    corrFich_->vaciar();
    const CParticipante* p = carrera_->getParticipanteDeEquipo(idEquipo);
    if (p == nullptr || p->getEquipo() == nullptr)
        return;
    // Riders flagged as up for sale are left out.
    for (const auto& c : p->getCorredores())
        if (c != nullptr && !c->getEnVenta())
            agregarFilaCorredorCorta(c.get(), corrFich_);
}

void CPaginaFichajes::mensaje(const std::string& cuerpo)
{
    auto lista = std::make_unique<CListaCadenas>();
    const std::string titulo = texto("ATN!");
    // The message box script takes the title as <Param1> and the body as <Param2>. titulo is a
    // local so that its c_str stays valid during the call.
    lista->asignar("<Param1>", titulo.c_str(), "<Param2>", cuerpo.c_str());
    navegador_->abrirDialogo(kRutaMensaje, CValorPantalla::registro(std::move(lista)), 0);
}

void CPaginaFichajes::ofertar(int idCorredor)
{
    const CParticipante* jugador = carrera_->getParticipanteJugador();
    const CCorredor* corredor = carrera_->getCorredor(idCorredor);
    if (jugador == nullptr || jugador->getEquipo() == nullptr || corredor == nullptr)
        return;
    const CEquipoTemporada* nuestro = jugador->getEquipo();
    // A rider of the player's own team gets the YALO text and no dialog.
    if (corredor->getEquipo() == nuestro) {
        mensaje(std::string(corredor->getNombre()) + "\n" + texto("YALO"));
        return;
    }
    // A result of -1 opens the offer dialog in mode 1. The player's own team id gives the CMPT
    // text, and any other id gives the CMPR text followed by that team's name.
    const int t = carrera_->getEquipoAcordado(idCorredor);
    if (t == -1) {
        auto param = std::make_unique<CParamOferta>();
        param->idCorredor = idCorredor;
        param->modo = 1;
        navegador_->abrirDialogo(kRutaOferta, CValorPantalla::registro(std::move(param)), 0);
    } else if (t == nuestro->getId()) {
        mensaje(std::string(corredor->getNombre()) + "\n" + texto("CMPT"));
    } else {
        const CParticipante* otro = carrera_->getParticipanteDeEquipo(t);
        // An id with no participant or no team object gives an empty name line.
        const std::string nombre = otro != nullptr && otro->getEquipo() != nullptr ? otro->getEquipo()->getNombre() : "";
        mensaje(std::string(corredor->getNombre()) + "\n" + texto("CMPR") + "\n" + nombre);
    }
}
