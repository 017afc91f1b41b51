/*
 * Fills the race calendar page and turns its buttons into entries and navigation. onEntrar fills
 * the list of all races and the list of the player's races. It then selects the race of the day,
 * or the next one, and scrolls to it. inscribir enters the team in each selected race and records
 * the refusals by race id. The generic error box it opens comes back to onResultadoDialogo when it
 * closes, and so does each box after it. Each time, the next refusal is opened until none is left.
 */
#include "manager_ui/paginas/pagina_lista_carreras.h"

#include <string>
#include <strings.h>

#include "core/tabla_textos.h"
#include "gui/control_grafico.h"
#include "gui/evento_control.h"
#include "gui/multi_lista.h"
#include "manager_ui/pantallas/dlg_message_box.h"
#include "manager_ui/paginas/rellenar_listas.h"
#include "season/carrera.h"
#include "season/participante.h"
#include "season/temporada.h"

namespace {

bool pulsado(const CEventoControl& evento, const char* nombre)
{
    // The match on the button's name ignores case; an event without a name never matches.
    return evento.codigo == EV_BOTON_PULSADO && evento.nombre != nullptr && strcasecmp(evento.nombre, nombre) == 0;
}

// The race of the day, else the first one still to start.
const CCarrera* carreraActualOProxima(const CTemporada& temporada)
{
    if (const CCarrera* c = temporada.getCarreraActual())
        return c;
    // Races are taken in list order: the first whose start date is today or later wins; null when
    // every race started before today.
    for (int i = 0; i < temporada.numCarreras(); ++i) {
        const CCarrera* c = temporada.getCarrera(i);
        if (c != nullptr && !(*c->getFechaInicio() < temporada.getFecha()))
            return c;
    }
    return nullptr;
}

} // namespace

bool CPaginaListaCarreras::onEntrar(CNavegadorPantallas* navegador, CTemporada* carrera, CValorPantalla parametro)
{
    const bool hecho = CPaginaManager::onEntrar(navegador, carrera, std::move(parametro));
    if (navegador_ == nullptr || carrera_ == nullptr)
        return hecho;
    carreras_ = navegador_->buscar<Multilista>(indice_, "CARRERAS", TC_MULTI_LISTA);
    elegidas_ = navegador_->buscar<Multilista>(indice_, "CARR_ELEGIDAS", TC_MULTI_LISTA);
    // Copied into a vector because rellenarListaCarreras takes a pointer and a count.
    std::vector<CCarrera*> todas;
    for (int i = 0; i < carrera_->numCarreras(); ++i)
        todas.push_back(carrera_->getCarrera(i));
    rellenarListaCarreras(todas.data(), int(todas.size()), carreras_);
    rellenarElegidas();
    const CCarrera* actual = carreraActualOProxima(*carrera_);
    if (carreras_ != nullptr && actual != nullptr) {
        // The row whose id column matches the race is selected and made the first visible row;
        // with no match nothing is selected.
        for (int r = 0; r < carreras_->getNumFilas(); ++r) {
            if (carreras_->getValor(r, kColumnaId) == actual->getId()) {
                carreras_->seleccionar(r);
                carreras_->setPrimeraFila(r);
                break;
            }
        }
    }
    return hecho;
}

void CPaginaListaCarreras::rellenarElegidas()
{
    if (elegidas_ == nullptr)
        return;
    const CParticipante* jugador = carrera_->getParticipanteJugador();
    if (jugador == nullptr) {
        // A career without a team chosen yet: no rows of a career seen before.
        elegidas_->vaciar();
        return;
    }
    const std::vector<CCarrera*>& suyas = jugador->getCarreras();
    rellenarListaCarreras(suyas.data(), int(suyas.size()), elegidas_);
}

const CCarrera* CPaginaListaCarreras::carreraDeFila(int fila) const
{
    if (carreras_ == nullptr || fila < 0 || fila >= carreras_->getNumFilas())
        return nullptr;
    return carrera_->buscarCarrera(carreras_->getValor(fila, kColumnaId));
}

const CCarrera* CPaginaListaCarreras::carreraSeleccionada() const
{
    if (carreras_ == nullptr || carreras_->getNumSeleccionadas() != 1)
        return nullptr;
    return carreraDeFila(carreras_->getSeleccionada(0));
}

void CPaginaListaCarreras::onEvento(const CEventoControl& evento)
{
    CPaginaManager::onEvento(evento);
    if (navegador_ == nullptr || carrera_ == nullptr)
        return;
    // Result and Info act only with exactly one race selected; none or several do nothing.
    if (pulsado(evento, "Result")) {
        if (const CCarrera* c = carreraSeleccionada())
            navegador_->irA(kRutaIndEtapa, CValorPantalla::carrera(c->getId()));
    } else if (pulsado(evento, "Info")) {
        if (const CCarrera* c = carreraSeleccionada())
            navegador_->irA(kRutaInfoCarrera, CValorPantalla::carrera(c->getId()));
    } else if (pulsado(evento, "Inscribir")) {
        inscribir();
    } else if (evento.codigo == EV_MULTILISTA_DOBLE_CLIC && evento.nombre != nullptr &&
               strcasecmp(evento.nombre, "CARRERAS") == 0) {
        // evento.valor is the clicked row; carreraDeFila returns null for a row out of range.
        if (const CCarrera* c = carreraDeFila(evento.valor))
            navegador_->irA(kRutaInfoCarrera, CValorPantalla::carrera(c->getId()));
    }
}

void CPaginaListaCarreras::inscribir()
{
    // Refusals left from an earlier press are dropped, so only this press's are explained.
    idsTerminadas_.clear();
    idEnCurso_ = -1;
    bool rechazada = false;
    if (carreras_ != nullptr) {
        for (int i = 0; i < carreras_->getNumSeleccionadas(); ++i) {
            const int id = carreras_->getValor(carreras_->getSeleccionada(i), kColumnaId);
            // A race already under way is kept as a single id, so with several such races selected
            // only the last one is explained. Finished races are all kept.
            const int r = carrera_->inscribirEnCarrera(id);
            if (r == CTemporada::R_CARRERA_EMPEZADA) {
                rechazada = true;
                idEnCurso_ = id;
            } else if (r == CTemporada::R_CARRERA_TERMINADA) {
                rechazada = true;
                idsTerminadas_.push_back(id);
            }
        }
    }
    // One generic box comes first, and the per-race boxes follow as each one closes. Example:
    // selecting finished races A and B, then started race C, gives the generic box, then C, then
    // B, then A.
    if (rechazada)
        abrirMensajeCodigos(navegador_, "ERR1", "INVA", 0);
    // The player's list is refilled to show the new entries.
    if (carrera_->getParticipanteJugador() != nullptr)
        rellenarElegidas();
}

void CPaginaListaCarreras::mensajeCarrera(const CCarrera* carrera, const char* codigo)
{
    const std::string titulo = CTablaTextos::getTexto(codigoTexto("ERR1"));
    // A race id that is no longer found gives an empty name line.
    const std::string nombre = carrera != nullptr ? carrera->getNombre() : "";
    const std::string texto = nombre + "\n" + CTablaTextos::getTexto(codigoTexto(codigo));
    abrirMensaje(navegador_, titulo.c_str(), texto.c_str(), 0);
}

void CPaginaListaCarreras::onResultadoDialogo(CValorPantalla, int)
{
    if (navegador_ == nullptr || carrera_ == nullptr)
        return;
    // Each call clears the refusal it shows before opening its box, so the next close takes the
    // following one. Once both are empty, the chain stops.
    if (idEnCurso_ >= 0) {
        const int id = idEnCurso_;
        idEnCurso_ = -1;
        mensajeCarrera(carrera_->buscarCarrera(id), "ER12");
    } else if (!idsTerminadas_.empty()) {
        const int id = idsTerminadas_.back();
        idsTerminadas_.pop_back();
        mensajeCarrera(carrera_->buscarCarrera(id), "ER13");
    }
}
