/*
 * Fills the team card from a team id passed as a record. The id leads to the season participant
 * and its team. The team's riders go into the "CORREDORES" list, then the name, country, flag and
 * budget texts are set. Any button closes the card. A double click on a row opens the rider card
 * for the id in that row's column 1, with both contract switches hidden.
 */
#include "manager_ui/paginas/dlg_info_equipo.h"

#include <cstdio>
#include <memory>
#include <vector>

#include "gui/control_grafico.h"
#include "gui/evento_control.h"
#include "gui/multi_lista.h"
#include "gui/texto.h"
#include "manager_ui/paginas/pagina_menu_manager.h"
#include "manager_ui/paginas/rellenar_listas.h"
#include "season/equipo_temporada.h"
#include "season/localizacion.h"
#include "season/participante.h"
#include "season/temporada.h"

bool CDlgInfoEquipo::onEntrar(CNavegadorPantallas* navegador, CTemporada* carrera, CValorPantalla parametro)
{
    navegador_ = navegador;
    carrera_ = carrera;
    // Without an id record, entry fails.
    const std::unique_ptr<int> idEquipo = parametro.tomarRegistro<int>();
    if (!idEquipo)
        return false;
    // Without a navigator or career, entry still succeeds but nothing is filled.
    if (navegador_ == nullptr || carrera_ == nullptr)
        return true;
    const CParticipante* p = carrera_->getParticipanteDeEquipo(*idEquipo);
    const CEquipoTemporada* equipo = p != nullptr ? p->getEquipo() : nullptr;
    if (equipo == nullptr)
        return true;
    // The list filler takes a plain array, so the team's rider pointers are copied into one, in
    // team order.
    std::vector<CCorredor*> corredores;
    for (const auto& c : equipo->getCorredores())
        corredores.push_back(c.get());
    rellenarListaCorredores(
        corredores.data(), int(corredores.size()), navegador_->buscar<Multilista>(indice_, "CORREDORES", TC_MULTI_LISTA));
    if (Texto* t = navegador_->buscar<Texto>(indice_, "NombreEq", TC_TEXTO))
        t->setTexto(equipo->getNombre());
    // Country name and flag are set only when the participant has a country; otherwise both keep
    // the script's content.
    if (const CPais* pais = carrera_->getPaisDeParticipante(p)) {
        if (Texto* t = navegador_->buscar<Texto>(indice_, "NombrePais", TC_TEXTO))
            t->setTexto(pais->nombre.c_str());
        if (Texto* t = navegador_->buscar<Texto>(indice_, "Bandera", TC_TEXTO))
            t->setIcono(rellenar::iconoBandera(pais->id), 0, 4);
    }
    if (Texto* t = navegador_->buscar<Texto>(indice_, "Presupuesto", TC_TEXTO))
        t->setTexto(textoDinero(equipo->getPresupuesto()).c_str());
    return true;
}

void CDlgInfoEquipo::onEvento(const CEventoControl& evento)
{
    if (navegador_ == nullptr)
        return;
    if (evento.codigo == EV_BOTON_PULSADO) {
        navegador_->cerrarDialogo(0);
    } else if (evento.codigo == EV_MULTILISTA_DOBLE_CLIC) {
        const auto* lista = dynamic_cast<const Multilista*>(evento.control);
        // Only a row index within 0..rows-1 opens a card; anything else is ignored.
        if (lista == nullptr || evento.valor < 0 || evento.valor >= lista->getNumFilas())
            return;
        auto param = std::make_unique<CParamFichaCorredor>();
        // The rider id is read from column 1 of the clicked row.
        param->idCorredor = lista->getValor(evento.valor, 1);
        param->mostrarRenovar = false;
        param->mostrarMercado = false;
        navegador_->abrirDialogo(kRutaFicha, CValorPantalla::registro(std::move(param)), 0);
    }
}
