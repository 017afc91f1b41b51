/*
 * Runs the training page. onEntrar finds the controls, fills the rider list with the player's
 * riders and shows the selected one, whose progression becomes actual_. seleccionarFila loads that
 * rider's seven day pictures and chart, and actualizarGrafica redraws only the lit series. Changes
 * never go through the progression itself: the workout picker's result and a paste are written
 * through the career by rider id. refrescar then refills the list, restores its selection and
 * scroll, and reselects the row so the pictures and chart reread the stored plan.
 */
#include "manager_ui/paginas/pagina_entrenamiento.h"

#include <string>
#include <strings.h>

#include "core/tabla_textos.h"
#include "gui/control_grafico.h"
#include "gui/evento_control.h"
#include "gui/grafica.h"
#include "gui/multi_lista.h"
#include "gui/texto.h"
#include "manager_ui/nombre_evento.h"
#include "manager_ui/paginas/pagina_menu_manager.h"
#include "manager_ui/paginas/rellenar_listas.h"
#include "season/corredor.h"
#include "season/equipo_temporada.h"
#include "season/participante.h"
#include "season/progresion_corredor.h"
#include "season/tablas_texturas.h"
#include "season/temporada.h"

namespace {

// Picture names in screen order, Monday first; diaDe maps each index to the career's weekday.
constexpr const char* kDias[7] = {"Lunes", "Martes", "Miercoles", "Jueves", "Viernes", "Sabado", "Domingo"};
constexpr const char* kBotonesDia[7] = {
    "B_Lunes", "B_Martes", "B_Miercoles", "B_Jueves", "B_Viernes", "B_Sabado", "B_Domingo"};
// Switch i lights history series i, drawn in kColores[i].
constexpr const char* kSwitches[CPaginaEntrenamiento::kNumSeries] = {
    "B_Subida", "B_Llano", "B_Sprint", "B_Descenso", "B_Crono", "B_Forma", "B_Energia"};
// The career's weekday of picture or button k: Monday 1 .. Saturday 6, then Sunday 0.
constexpr int diaDe(int k)
{
    // Worked: k 0 (Lunes) gives 1, k 5 (Sabado) gives 6, k 6 (Domingo) gives 0.
    return (k + 1) % 7;
}
// The order in which a pasted week is written.
constexpr int kOrdenPegar[7] = {1, 2, 3, 4, 5, 6, 0};

constexpr std::uint32_t argb(std::uint32_t a, std::uint32_t r, std::uint32_t g, std::uint32_t b)
{
    // Packs each 0..255 channel into one 32-bit word, alpha in the top byte: argb(255, 255, 0, 0)
    // is 0xFFFF0000.
    return (a << 24) | (r << 16) | (g << 8) | b;
}

// The player's riders in team order.
std::vector<CCorredor*> corredoresJugador(const CTemporada& temporada)
{
    std::vector<CCorredor*> v;
    const CParticipante* jugador = temporada.getParticipanteJugador();
    // Empty when there is no player or his participant has no team, so the list and the rider
    // lookups then see no riders.
    if (jugador == nullptr || jugador->getEquipo() == nullptr)
        return v;
    for (const auto& c : jugador->getCorredores())
        v.push_back(c.get());
    return v;
}

} // namespace

const std::array<std::uint32_t, CPaginaEntrenamiento::kNumSeries> CPaginaEntrenamiento::kColores = {
    argb(255, 255, 255, 255), argb(255, 255, 0, 0), argb(255, 0, 0, 255), argb(255, 0, 255, 0),
    argb(255, 0, 0, 0), argb(255, 255, 255, 0), argb(255, 233, 208, 208)};

bool CPaginaEntrenamiento::onEntrar(CNavegadorPantallas* navegador, CTemporada* carrera, CValorPantalla parametro)
{
    const bool hecho = CPaginaManager::onEntrar(navegador, carrera, std::move(parametro));
    copia_ = nullptr;
    actual_ = nullptr;
    idCorredor_ = -1;
    // The series ids go back to -1 because the chart's series are added anew below for this
    // visit's chart.
    series_.fill(-1);
    if (navegador_ == nullptr || carrera_ == nullptr)
        return hecho;
    corredores_ = navegador_->buscar<Multilista>(indice_, "CORREDORES", TC_MULTI_LISTA);
    for (int k = 0; k < 7; ++k)
        dias_[std::size_t(k)] = navegador_->buscar<CControlGrafico>(indice_, kDias[k], TC_PICTURE);
    titulo_ = navegador_->buscar<Texto>(indice_, "Corredor", TC_TEXTO);
    for (int i = 0; i < kNumSeries; ++i) {
        Switch* s = navegador_->buscar<Switch>(indice_, kSwitches[i], TC_SWITCH);
        switches_[std::size_t(i)] = s;
        if (s != nullptr) {
            // Switch i is tagged with its series index and pressed from encendidas_, which
            // outlives the visit.
            s->setDato(i);
            s->setPulsado(encendidas_[std::size_t(i)]);
        }
    }
    // The list is filled before its selection and first visible row are read below.
    rellenarCorredores();
    grafica_ = navegador_->buscar<Grafica>(indice_, "Grafica", TC_GRAFICA);
    if (grafica_ != nullptr)
        for (int i = 0; i < kNumSeries; ++i)
            series_[std::size_t(i)] = grafica_->agregarSerie(kColores[std::size_t(i)], 0.0f, 52.0f, 0.0f, 100.0f);
    fila_ = corredores_ != nullptr ? corredores_->getSeleccionada(0) : 0;
    primeraFila_ = corredores_ != nullptr ? corredores_->getPrimeraFila() : 0;
    seleccionarFila(fila_);
    mostrarLogotipo();
    return hecho;
}

void CPaginaEntrenamiento::rellenarCorredores()
{
    const std::vector<CCorredor*> v = corredoresJugador(*carrera_);
    rellenarListaCorredores(v.data(), int(v.size()), corredores_);
}

void CPaginaEntrenamiento::seleccionarFila(int fila)
{
    // A row outside the list leaves the current rider, pictures and chart as they are.
    if (corredores_ == nullptr || fila < 0 || fila >= corredores_->getNumFilas())
        return;
    if (titulo_ != nullptr) {
        const std::string t =
            std::string(CTablaTextos::getTexto(codigoTexto("ENTR"))) + " " + corredores_->getTexto(fila, 1);
        titulo_->setTexto(t.c_str());
    }
    // Column 1 gives the rider's name as text and his id as value; that id is what the career's
    // setEntrenamiento is called with.
    idCorredor_ = corredores_->getValor(fila, 1);
    const CCorredor* corredor = nullptr;
    for (const CCorredor* c : corredoresJugador(*carrera_))
        if (c != nullptr && c->getId() == idCorredor_)
            corredor = c;
    // An id not among the player's riders keeps the previous progression and pictures.
    if (corredor == nullptr)
        return;
    actual_ = &corredor->getProgresion();
    for (int k = 0; k < 7; ++k)
        if (CControlGrafico* d = dias_[std::size_t(k)])
            d->setTrozo(actual_->getEntrenamientoDia(diaDe(k)));
    actualizarGrafica();
}

void CPaginaEntrenamiento::actualizarGrafica()
{
    if (grafica_ == nullptr)
        return;
    // Without a rider n is 0, so every series is only emptied.
    const int n = actual_ != nullptr ? actual_->numHistorial() : 0;
    for (int i = 0; i < kNumSeries; ++i) {
        const int serie = series_[std::size_t(i)];
        // Each series is emptied even when off, so switching one off clears its curve; a lit
        // series gets one point per history entry, x the entry index j and y history value i.
        grafica_->vaciarSerie(serie);
        if (!encendidas_[std::size_t(i)])
            continue;
        for (int j = 0; j < n; ++j)
            grafica_->agregarPunto(serie, float(j), actual_->getHistorial(j, i));
    }
}

void CPaginaEntrenamiento::mostrarLogotipo()
{
    mostrarLogotipoAleatorio(navegador_->buscar<CControlGrafico>(indice_, "PUBLIC", TC_PICTURE));
}

void CPaginaEntrenamiento::onEvento(const CEventoControl& evento)
{
    CPaginaManager::onEvento(evento);
    if (navegador_ == nullptr || carrera_ == nullptr)
        return;
    if (evento.codigo == EV_MULTILISTA_PULSADA && nombreEs(evento, "Corredores")) {
        // A click keeps the row and the scroll, which refrescar restores after each change.
        fila_ = evento.valor;
        if (corredores_ != nullptr)
            primeraFila_ = corredores_->getPrimeraFila();
        seleccionarFila(fila_);
    } else if (evento.codigo == EV_MULTILISTA_DOBLE_CLIC && nombreEs(evento, "Corredores")) {
        // A double click opens the rider card for the row's id with its renew and market options
        // hidden; a result under kContextoFicha is ignored by onResultadoDialogo.
        if (corredores_ == nullptr || evento.valor < 0 || evento.valor >= corredores_->getNumFilas())
            return;
        auto param = std::make_unique<CParamFichaCorredor>();
        param->idCorredor = corredores_->getValor(evento.valor, 1);
        param->mostrarRenovar = false;
        param->mostrarMercado = false;
        navegador_->abrirDialogo(kRutaFicha, CValorPantalla::registro(std::move(param)), kContextoFicha);
    } else if (evento.codigo == EV_BOTON_PULSADO) {
        for (int k = 0; k < 7; ++k)
            if (nombreEs(evento, kBotonesDia[k])) {
                // A day button opens the picker for its weekday and ends the handling.
                abrirDia(diaDe(k));
                return;
            }
        if (nombreEs(evento, "Copiar"))
            copia_ = actual_;
        else if (nombreEs(evento, "Pegar"))
            pegar();
    }
    // Switch changes are checked apart from the chain above; extra must be a series index, and a
    // nonzero valor lights the series.
    if (evento.codigo == EV_SWITCH_CAMBIADO && evento.extra >= 0 && evento.extra < kNumSeries) {
        encendidas_[std::size_t(evento.extra)] = evento.valor != 0;
        actualizarGrafica();
    }
}

void CPaginaEntrenamiento::abrirDia(int dia)
{
    // A team without riders has no week to change.
    if (actual_ == nullptr)
        return;
    auto eleccion = std::make_unique<CEleccionEntrenamiento>();
    // The picker opens on the day's current workout; its choice comes back through
    // onResultadoDialogo under kContextoDialogo.
    eleccion->codigo = actual_->getEntrenamientoDia(dia);
    eleccion->dia = dia;
    navegador_->abrirDialogo(kRutaDialogo, CValorPantalla::registro(std::move(eleccion)), kContextoDialogo);
}

void CPaginaEntrenamiento::pegar()
{
    // Nothing happens without a copied week, without a rider shown, or when pasting onto the
    // copied rider.
    if (copia_ == nullptr || actual_ == nullptr || copia_ == actual_)
        return;
    // Days go Monday to Saturday, then Sunday (0), each read from the source and written through
    // the career for the shown rider's id.
    for (int dia : kOrdenPegar)
        carrera_->setEntrenamiento(idCorredor_, dia, copia_->getEntrenamientoDia(dia));
    refrescar();
}

void CPaginaEntrenamiento::onResultadoDialogo(CValorPantalla resultado, int contexto)
{
    // Only the workout picker's results are taken.
    if (contexto != kContextoDialogo || carrera_ == nullptr)
        return;
    std::unique_ptr<CEleccionEntrenamiento> eleccion = resultado.tomarRegistro<CEleccionEntrenamiento>();
    // Without a record nothing is written.
    if (!eleccion)
        return;
    carrera_->setEntrenamiento(idCorredor_, eleccion->dia, eleccion->codigo);
    refrescar();
}

void CPaginaEntrenamiento::refrescar()
{
    // After each change the list is refilled, its selection and scroll restored and then read back
    // so fila_ and primeraFila_ match the list; seleccionarFila then rereads the stored plan.
    rellenarCorredores();
    if (corredores_ == nullptr)
        return;
    corredores_->seleccionar(fila_);
    corredores_->setPrimeraFila(primeraFila_);
    fila_ = corredores_->getSeleccionada(0);
    primeraFila_ = corredores_->getPrimeraFila();
    seleccionarFila(fila_);
}
