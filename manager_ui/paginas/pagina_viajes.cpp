/*
 * Finds the race list, the three transport switches, the five hotel switches and the total on
 * entry, and fills the list with the player's races. It seeds transporte_ and hotel_ from the
 * selected race's stored travel, falling back to the CViaje defaults. A switch event records its
 * index, leaves only that switch on in its group, sends the pair to the career through
 * aplicarViaje, then redraws with mostrarViaje, which reads the stored record back. Clicking a
 * race only redraws, and mostrarViaje also labels every switch with its cost.
 */
#include "manager_ui/paginas/pagina_viajes.h"

#include <cstdio>
#include <string>
#include <strings.h>

#include "core/lista_cadenas.h"
#include "core/tabla_textos.h"
#include "gui/control_grafico.h"
#include "gui/evento_control.h"
#include "gui/multi_lista.h"
#include "gui/texto.h"
#include "manager_ui/nombre_evento.h"
#include "manager_ui/paginas/rellenar_listas.h"
#include "season/carrera.h"
#include "season/localizacion.h"
#include "season/participante.h"
#include "season/tablas_texturas.h"
#include "season/temporada.h"
#include "season/viaje.h"

namespace {

// Switch names in index order. The index is the value passed to setViaje, so "Tren" is transport 1
// and "Hotel3" is hotel 2.
constexpr const char* kTransportes[CPaginaViajes::kNumTransportes] = {"Bus", "Tren", "Avion"};
constexpr const char* kHoteles[CPaginaViajes::kNumHoteles] = {"Hotel1", "Hotel2", "Hotel3", "Hotel4", "Hotel5"};

// Switch i of the group alone on.
template <std::size_t N>
void encenderSolo(const std::array<Switch*, N>& grupo, int i)
{
    // A null entry, a switch the script lacks, is skipped. An i outside 0..N-1 turns every switch
    // off.
    for (std::size_t k = 0; k < N; ++k)
        if (grupo[k] != nullptr)
            grupo[k]->setPulsado(int(k) == i);
}

} // namespace

bool CPaginaViajes::onEntrar(CNavegadorPantallas* navegador, CTemporada* carrera, CValorPantalla parametro)
{
    const bool hecho = CPaginaManager::onEntrar(navegador, carrera, std::move(parametro));
    if (navegador_ == nullptr || carrera_ == nullptr)
        return hecho;
    carreras_ = navegador_->buscar<Multilista>(indice_, "carr_elegidas", TC_MULTI_LISTA);
    for (int i = 0; i < kNumTransportes; ++i)
        transportes_[std::size_t(i)] = navegador_->buscar<Switch>(indice_, kTransportes[i], TC_SWITCH);
    for (int i = 0; i < kNumHoteles; ++i)
        hoteles_[std::size_t(i)] = navegador_->buscar<Switch>(indice_, kHoteles[i], TC_SWITCH);
    // Without a player the list is emptied, so no race from an earlier fill is left to select.
    if (const CParticipante* jugador = carrera_->getParticipanteJugador()) {
        const std::vector<CCarrera*>& suyas = jugador->getCarreras();
        rellenarListaCarreras(suyas.data(), int(suyas.size()), carreras_);
    } else if (carreras_ != nullptr) {
        carreras_->vaciar();
    }
    total_ = navegador_->buscar<Texto>(indice_, "Total", TC_TEXTO);
    // A switch pressed before any race is shown applies the stored choice of the race it applies to, never
    // values of an earlier visit or another race.
    transporte_ = CViaje::kTransportePorDefecto;
    hotel_ = CViaje::kHotelPorDefecto;
    if (const CViaje* v = viajeSeleccionado()) {
        // Stored values outside the switch ranges keep the defaults.
        if (v->getTransporte() >= 0 && v->getTransporte() < kNumTransportes)
            transporte_ = v->getTransporte();
        if (v->getHotel() >= 0 && v->getHotel() < kNumHoteles)
            hotel_ = v->getHotel();
    }
    mostrarLogotipo();
    return hecho;
}

void CPaginaViajes::mostrarLogotipo()
{
    mostrarLogotipoAleatorio(navegador_->buscar<CControlGrafico>(indice_, "PUBLIC", TC_PICTURE));
}

int CPaginaViajes::idCarreraSeleccionada() const
{
    // This needs a real selection: with rows but none selected it gives -1, so no travel is shown
    // or changed.
    if (carrera_->getParticipanteJugador() == nullptr || carreras_ == nullptr || carreras_->getNumFilas() == 0 ||
        carreras_->getNumSeleccionadas() == 0)
        return -1;
    return carreras_->getValor(carreras_->getSeleccionada(0), kColumnaIdCarrera);
}

const CViaje* CPaginaViajes::viajeSeleccionado() const
{
    const int id = idCarreraSeleccionada();
    // The dereference relies on idCarreraSeleccionada having already returned -1 when there is no
    // player.
    return id != -1 ? carrera_->getParticipanteJugador()->getViaje(id) : nullptr;
}

void CPaginaViajes::onEvento(const CEventoControl& evento)
{
    CPaginaManager::onEvento(evento);
    if (navegador_ == nullptr || carrera_ == nullptr)
        return;
    if (evento.codigo == EV_SWITCH_CAMBIADO) {
        // Both loops run for every switch event. A name from neither group changes no index, and
        // aplicarViaje then resends the current pair.
        for (int i = 0; i < kNumTransportes; ++i)
            if (nombreEs(evento, kTransportes[i])) {
                transporte_ = i;
                encenderSolo(transportes_, i);
            }
        for (int i = 0; i < kNumHoteles; ++i)
            if (nombreEs(evento, kHoteles[i])) {
                hotel_ = i;
                encenderSolo(hoteles_, i);
            }
        aplicarViaje();
        mostrarViaje();
    } else if (evento.codigo == EV_MULTILISTA_PULSADA && nombreEs(evento, "Carr_Elegidas")) {
        mostrarViaje();
    }
}

void CPaginaViajes::aplicarViaje()
{
    const int id = idCarreraSeleccionada();
    if (id == -1)
        return;
    // The call is skipped when either index is out of range.
    if (transporte_ < 0 || transporte_ >= kNumTransportes || hotel_ < 0 || hotel_ >= kNumHoteles)
        return;
    // Only R_CARRERA_EMPEZADA brings a message box, and any other result is silent. mostrarViaje
    // then shows whatever the career kept.
    if (carrera_->setViaje(id, transporte_, hotel_) == CTemporada::R_CARRERA_EMPEZADA) {
        auto lista = std::make_unique<CListaCadenas>();
        // Each text in a string of its own: the table's next lookup may overwrite the first.
        const std::string titulo = CTablaTextos::getTexto(codigoTexto("ERR1"));
        lista->asignar("<Param1>", titulo.c_str(), "<Param2>", CTablaTextos::getTexto(codigoTexto("ER14")));
        navegador_->abrirDialogo(kRutaMensaje, CValorPantalla::registro(std::move(lista)), 0);
    }
}

void CPaginaViajes::mostrarViaje()
{
    const CViaje* v = viajeSeleccionado();
    if (v == nullptr)
        return;
    // An out-of-range stored value leaves both the index and the switches as they were.
    if (v->getTransporte() >= 0 && v->getTransporte() < kNumTransportes) {
        transporte_ = v->getTransporte();
        encenderSolo(transportes_, transporte_);
    }
    if (v->getHotel() >= 0 && v->getHotel() < kNumHoteles) {
        hotel_ = v->getHotel();
        encenderSolo(hoteles_, hotel_);
    }
    // Every switch shows the cost of its own option, not only the chosen one, so the player can
    // compare prices before switching.
    for (int i = 0; i < kNumTransportes; ++i)
        if (Switch* s = transportes_[std::size_t(i)])
            s->setTexto(textoDinero(v->getCosteTransporte(i)).c_str());
    for (int i = 0; i < kNumHoteles; ++i)
        if (Switch* s = hoteles_[std::size_t(i)])
            s->setTexto(textoDinero(v->getCosteHotel(i)).c_str());
    if (total_ != nullptr)
        total_->setTexto(textoDinero(v->getCosteTotal()).c_str());
}
