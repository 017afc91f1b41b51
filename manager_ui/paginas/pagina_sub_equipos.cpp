/*
 * Fills three lists on entry: the player's riders, the player's races, and the line-up stored for
 * the selected race. Clicking a race reloads the line-up list. Inscribir copies selected riders
 * into the line-up and Quitar removes selected rows, and both run only after carreraModificable
 * passes. The career sees nothing until OK hands exactly kCorredoresAlineacion rider ids to
 * setAlineacion. Double-clicking a rider in either list opens the rider card, and every refusal
 * goes through mensaje, which fills the message box script's <Param1> and <Param2>.
 */
#include "manager_ui/paginas/pagina_sub_equipos.h"

#include <string>
#include <strings.h>
#include <vector>

#include "core/lista_cadenas.h"
#include "core/tabla_textos.h"
#include "gui/control_grafico.h"
#include "gui/evento_control.h"
#include "gui/multi_lista.h"
#include "manager_ui/nombre_evento.h"
#include "manager_ui/paginas/pagina_menu_manager.h"
#include "manager_ui/paginas/rellenar_listas.h"
#include "season/carrera.h"
#include "season/alineacion.h"
#include "season/participante.h"
#include "season/temporada.h"

namespace {

// Copies the table's text into a std::string the caller owns, so a title can be held while a body
// text is looked up and built.
std::string texto(const char* codigo)
{
    return CTablaTextos::getTexto(codigoTexto(codigo));
}

} // namespace

bool CPaginaSubEquipos::onEntrar(CNavegadorPantallas* navegador, CTemporada* carrera, CValorPantalla parametro)
{
    // The checks below read navegador_ and carrera_ after the base entry, and its result is
    // returned unchanged whether or not the lists are found.
    const bool hecho = CPaginaManager::onEntrar(navegador, carrera, std::move(parametro));
    if (navegador_ == nullptr || carrera_ == nullptr)
        return hecho;
    corredores_ = navegador_->buscar<Multilista>(indice_, "Corredores", TC_MULTI_LISTA);
    carreras_ = navegador_->buscar<Multilista>(indice_, "Carreras", TC_MULTI_LISTA);
    subequipo_ = navegador_->buscar<Multilista>(indice_, "Subequipo", TC_MULTI_LISTA);
    const CParticipante* jugador = carrera_->getParticipanteJugador();
    std::vector<CCorredor*> suyos;
    std::vector<CCarrera*> suyas;
    // Without a player, or with a player who has no team, both vectors stay empty and both lists
    // are filled with zero rows.
    if (jugador != nullptr && jugador->getEquipo() != nullptr) {
        for (const auto& c : jugador->getCorredores())
            suyos.push_back(c.get());
        suyas = jugador->getCarreras();
    }
    rellenarListaCorredores(suyos.data(), int(suyos.size()), corredores_);
    rellenarListaCarreras(suyas.data(), int(suyas.size()), carreras_);
    mostrarSubequipo();
    return hecho;
}

int CPaginaSubEquipos::idCarreraSeleccionada() const
{
    if (carreras_ == nullptr || carreras_->getNumFilas() == 0)
        return -1;
    // With rows but nothing selected, row 0 is used: with 4 races and no selection, the id comes
    // from column 2 of row 0.
    const int fila = carreras_->getNumSeleccionadas() > 0 ? carreras_->getSeleccionada(0) : 0;
    return carreras_->getValor(fila, kColumnaIdCarrera);
}

void CPaginaSubEquipos::mostrarSubequipo()
{
    const CParticipante* jugador = carrera_->getParticipanteJugador();
    // Unlike idCarreraSeleccionada, this needs a real selection. With rows but none selected, the
    // line-up list is left as it was.
    if (jugador == nullptr || carreras_ == nullptr || subequipo_ == nullptr || carreras_->getNumFilas() == 0 ||
        carreras_->getNumSeleccionadas() == 0 || jugador->getCarreras().empty())
        return;
    const CAlineacion* a = jugador->getAlineacion(idCarreraSeleccionada());
    // A race without a stored line-up empties the list rather than leaving another race's riders
    // in it.
    if (a == nullptr) {
        subequipo_->vaciar();
        return;
    }
    const std::vector<CCorredor*>& v = a->getCorredores();
    rellenarListaCorredores(v.data(), int(v.size()), subequipo_);
}

void CPaginaSubEquipos::onEvento(const CEventoControl& evento)
{
    CPaginaManager::onEvento(evento);
    if (navegador_ == nullptr || carrera_ == nullptr)
        return;
    if (evento.codigo == EV_BOTON_PULSADO) {
        if (nombreEs(evento, "Inscribir"))
            inscribir();
        else if (nombreEs(evento, "Quitar"))
            quitar();
        else if (nombreEs(evento, "OK"))
            confirmar();
    } else if (evento.codigo == EV_MULTILISTA_PULSADA && nombreEs(evento, "Carreras")) {
        mostrarSubequipo();
    } else if (evento.codigo == EV_MULTILISTA_DOBLE_CLIC &&
               (nombreEs(evento, "Corredores") || nombreEs(evento, "Subequipo"))) {
        const auto* lista = dynamic_cast<const Multilista*>(evento.control);
        // The event value is the clicked row, and a row outside the list is ignored.
        if (lista == nullptr || evento.valor < 0 || evento.valor >= lista->getNumFilas())
            return;
        auto param = std::make_unique<CParamFichaCorredor>();
        // Column 1 of both rider lists holds the rider id, the same column confirmar reads.
        param->idCorredor = lista->getValor(evento.valor, 1);
        param->mostrarRenovar = false;
        param->mostrarMercado = false;
        navegador_->abrirDialogo(kRutaFicha, CValorPantalla::registro(std::move(param)), 0);
    }
}

void CPaginaSubEquipos::mensaje(const char* titulo, const std::string& cuerpo)
{
    auto lista = std::make_unique<CListaCadenas>();
    const std::string t = texto(titulo);
    // The title is a text code looked up here, while the body arrives as finished text, so callers
    // can join a rider name and a looked-up text into it.
    lista->asignar("<Param1>", t.c_str(), "<Param2>", cuerpo.c_str());
    navegador_->abrirDialogo(kRutaMensaje, CValorPantalla::registro(std::move(lista)), 0);
}

bool CPaginaSubEquipos::carreraModificable()
{
    if (carreras_ == nullptr || carreras_->getNumFilas() == 0) {
        mensaje("ERR1", texto("ER11"));
        return false;
    }
    const CCarrera* c = carrera_->buscarCarrera(idCarreraSeleccionada());
    // Only a race whose start date is before the career date is refused. A race starting today
    // passes, and so does an id with no race (c null).
    if (c != nullptr && *c->getFechaInicio() < carrera_->getFecha()) {
        mensaje("ERR1", texto("ER14"));
        return false;
    }
    return true;
}

void CPaginaSubEquipos::inscribir()
{
    if (!carreraModificable() || corredores_ == nullptr || subequipo_ == nullptr)
        return;
    const int n = corredores_->getNumSeleccionadas();
    // The check counts the selected rows plus the rows already in the line-up: with 7 in the
    // line-up, selecting 3 gives 10 > 9, and nothing is copied.
    if (n + subequipo_->getNumFilas() > kCorredoresAlineacion) {
        mensaje("ERR1", texto("ERR8"));
        return;
    }
    // The selection is read first: copying rows does not touch it, but a message box may come in between.
    std::vector<int> filas;
    for (int k = 0; k < n; ++k)
        filas.push_back(corredores_->getSeleccionada(k));
    // Copying stops at the first row copiarFilaCorredor refuses and names that rider. Rows copied
    // before it stay in the line-up.
    for (int fila : filas)
        if (!copiarFilaCorredor(corredores_, fila, subequipo_)) {
            mensaje("ERR1", std::string(corredores_->getTexto(fila, 1)) + "\n" + texto("ER10"));
            return;
        }
}

void CPaginaSubEquipos::quitar()
{
    if (!carreraModificable() || subequipo_ == nullptr)
        return;
    const int n = subequipo_->getNumSeleccionadas();
    // Each pass removes the first selected row, so shifting row indices never matter. The second
    // condition ends the loop early if a removal also clears the selection.
    for (int k = 0; k < n && subequipo_->getNumSeleccionadas() > 0; ++k)
        subequipo_->quitarFila(subequipo_->getSeleccionada(0));
}

void CPaginaSubEquipos::confirmar()
{
    // Only a complete line-up reaches the career: 8 rows or 10 rows get the same message.
    if (subequipo_ == nullptr || subequipo_->getNumFilas() != kCorredoresAlineacion) {
        mensaje("ERR1", texto("ERR9"));
        return;
    }
    int ids[kCorredoresAlineacion];
    // The ids are read from column 1 in list order, rows 0 to 8.
    for (int i = 0; i < kCorredoresAlineacion; ++i)
        ids[i] = subequipo_->getValor(i, 1);
    // A refusal (the race started, or the career refused) shows nothing.
    if (carrera_->setAlineacion(ids, kCorredoresAlineacion, idCarreraSeleccionada()) == 0)
        mensaje("MS00", texto("MS01"));
}
