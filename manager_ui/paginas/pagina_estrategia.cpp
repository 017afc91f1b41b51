/*
 * Runs the roles page. Entering fills the race list with the player's races and clears the chosen
 * line-up and row. A click in either list calls actualizarSeleccion, which takes the line-up of
 * the single selected race and the single selected rider row; only a race click refills the rider
 * list. A role switch writes the role through the career by race id and rider id, then the list is
 * refilled and the switches are set from the role read back.
 */
#include "manager_ui/paginas/pagina_estrategia.h"

#include <strings.h>

#include "core/tabla_textos.h"
#include "gui/control_grafico.h"
#include "gui/evento_control.h"
#include "gui/multi_lista.h"
#include "gui/texto.h"
#include "manager_ui/nombre_evento.h"
#include "manager_ui/paginas/rellenar_listas.h"
#include "season/alineacion.h"
#include "season/carrera.h"
#include "season/participante.h"
#include "season/temporada.h"

namespace {

// Switch i sets role i; kTextosRol[i] is the text code shown for that role in the line-up list.
constexpr const char* kSwitches[CPaginaEstrategia::kNumRoles] = {
    "Lider", "Gregario", "Libre", "Sprinter", "Montania", "MetaVolante"};
constexpr const char* kTextosRol[CPaginaEstrategia::kNumRoles] = {"LIDE", "GREG", "LIBR", "VSPR", "MONT", "METV"};

} // namespace

bool CPaginaEstrategia::onEntrar(CNavegadorPantallas* navegador, CTemporada* carrera, CValorPantalla parametro)
{
    const bool hecho = CPaginaManager::onEntrar(navegador, carrera, std::move(parametro));
    // No line-up or rider is chosen until a list is clicked, so the switches act on nothing before
    // that.
    fila_ = -1;
    alineacion_ = nullptr;
    if (navegador_ == nullptr || carrera_ == nullptr)
        return hecho;
    titulo_ = navegador_->buscar<Texto>(indice_, "Corredor", TC_TEXTO);
    for (int i = 0; i < kNumRoles; ++i)
        roles_[std::size_t(i)] = navegador_->buscar<Switch>(indice_, kSwitches[i], TC_SWITCH);
    corredores_ = navegador_->buscar<Multilista>(indice_, "CORREDORES", TC_MULTI_LISTA);
    carreras_ = navegador_->buscar<Multilista>(indice_, "CARR_ELEGIDAS", TC_MULTI_LISTA);
    if (const CParticipante* jugador = carrera_->getParticipanteJugador()) {
        const std::vector<CCarrera*>& suyas = jugador->getCarreras();
        rellenarListaCarreras(suyas.data(), int(suyas.size()), carreras_);
    } else if (carreras_ != nullptr) {
        carreras_->vaciar();
    }
    return hecho;
}

void CPaginaEstrategia::onEvento(const CEventoControl& evento)
{
    CPaginaManager::onEvento(evento);
    if (navegador_ == nullptr || carrera_ == nullptr)
        return;
    if (evento.codigo == EV_MULTILISTA_PULSADA) {
        if (nombreEs(evento, "CORREDORES"))
            actualizarSeleccion(false);
        else if (nombreEs(evento, "CARR_ELEGIDAS"))
            actualizarSeleccion(true);
    } else if (evento.codigo == EV_SWITCH_CAMBIADO) {
        cambiarRol(evento);
    }
}

void CPaginaEstrategia::actualizarSeleccion(bool desdeCarreras)
{
    CAlineacion* nueva = nullptr;
    const CParticipante* jugador = carrera_->getParticipanteJugador();
    // A line-up is taken only when exactly one race is selected; a different line-up, or none,
    // drops the chosen row.
    if (carreras_ != nullptr && carreras_->getNumSeleccionadas() == 1 && jugador != nullptr) {
        nueva = jugador->getAlineacion(carreras_->getValor(carreras_->getSeleccionada(0), kColumnaIdCarrera));
        if (nueva != alineacion_)
            fila_ = -1;
    } else {
        fila_ = -1;
    }
    alineacion_ = nueva;
    // The rider row needs a line-up and exactly one selected rider; the title then joins the ESTR
    // text and the row's name column.
    if (alineacion_ != nullptr && corredores_ != nullptr && corredores_->getNumSeleccionadas() == 1) {
        fila_ = corredores_->getSeleccionada(0);
        if (titulo_ != nullptr) {
            const std::string t =
                std::string(CTablaTextos::getTexto(codigoTexto("ESTR"))) + " " + corredores_->getTexto(fila_, 1);
            titulo_->setTexto(t.c_str());
        }
    } else {
        fila_ = -1;
    }
    // Only a race click refills the rider list; a rider click keeps it.
    if (desdeCarreras)
        rellenarAlineacion();
    mostrarRol();
}

int CPaginaEstrategia::rolSeleccionado() const
{
    // -1 leaves every role switch released in mostrarRol.
    if (alineacion_ == nullptr || fila_ < 0 || fila_ >= alineacion_->numCorredores())
        return -1;
    return alineacion_->getRol(fila_);
}

void CPaginaEstrategia::mostrarRol()
{
    const int rol = rolSeleccionado();
    for (int i = 0; i < kNumRoles; ++i)
        if (Switch* s = roles_[std::size_t(i)])
            s->setPulsado(rol == i);
}

void CPaginaEstrategia::rellenarAlineacion()
{
    if (corredores_ == nullptr)
        return;
    if (alineacion_ == nullptr) {
        corredores_->vaciar();
        return;
    }
    const std::vector<CCorredor*>& v = alineacion_->getCorredores();
    rellenarListaCorredores(v.data(), int(v.size()), corredores_);
    // Rows past either count get no role text, and a role outside 0..5 shows an empty cell.
    for (int i = 0; i < alineacion_->numCorredores() && i < corredores_->getNumFilas(); ++i) {
        const int rol = alineacion_->getRol(i);
        const char* texto = rol >= 0 && rol < kNumRoles ? CTablaTextos::getTexto(codigoTexto(kTextosRol[rol])) : "";
        corredores_->setTexto(texto, kColumnaRol, i);
    }
}

void CPaginaEstrategia::cambiarRol(const CEventoControl& evento)
{
    // Without a chosen rider the switches change nothing.
    if (fila_ == -1 || alineacion_ == nullptr)
        return;
    for (int i = 0; i < kNumRoles; ++i)
        if (nombreEs(evento, kSwitches[i])) {
            if (fila_ < alineacion_->numCorredores())
                carrera_->setRolCorredor(alineacion_->getIdCarrera(), alineacion_->getCorredores()[std::size_t(fila_)]->getId(), i);
            break;
        }
    // The list is refilled even when no switch name matched, redrawing the role column from the
    // line-up.
    rellenarAlineacion();
    // The refill drops the list's selection (or falls back to its first row): the rider the switches act on
    // stays the highlighted one.
    if (corredores_ != nullptr && fila_ < corredores_->getNumFilas())
        corredores_->seleccionarSolo(fila_);
    // The switches are set from the role read back, so at most one shows pressed.
    mostrarRol();
}
