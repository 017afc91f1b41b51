/*
 * Moves between the start, menu, credits, acknowledgements and victory pages on button presses,
 * each page entered through CPantallaSimple, which keeps the navigator and career. The main menu's
 * quit reaches the game window through a getter that start-up stores with setVentanaJuego in
 * g_ventanaJuego, shared by every menu. The victory pages keep their race parameter and read that
 * race's stage or overall standings to name the winner in "Mensaje". On any button press they hand
 * a copy of the parameter on to the stage standings.
 */
#include "manager_ui/pantallas/pantallas_simples.h"

#include <string>
#include <vector>

#include "core/tabla_textos.h"
#include "gui/control_grafico.h"
#include "gui/evento_control.h"
#include "gui/texto.h"
#include "season/carrera.h"
#include "season/corredor.h"
#include "season/equipo_temporada.h"
#include "season/participante.h"
#include "season/temporada.h"
#include "platform/ficheros.h"
#include "platform/mensajes.h"

namespace {

constexpr const char* kMenuPpal = "scripts/manager/MenuPpal.sb";
constexpr const char* kEmpezarPartida = "scripts/manager/EmpezarPartida.sb";
constexpr const char* kBaseMain = "scripts/manager/BaseMain.sb";
constexpr const char* kCreditos = "scripts/manager/Creditos.sb";
constexpr const char* kAgradece = "scripts/manager/Agradece.sb";
constexpr const char* kIndEtapa = "scripts/Manager/indEtapa.sb";

// This stays null until setVentanaJuego is called. The getter is called at each press, so the
// window is looked up then rather than stored here.
CPantallaMenuPpal::ObtenerVentana g_ventanaJuego = nullptr;

} // namespace

bool CPantallaSimple::onEntrar(CNavegadorPantallas* navegador, CTemporada* carrera, CValorPantalla)
{
    navegador_ = navegador;
    carrera_ = carrera;
    return true;
}

bool CPantallaSimple::pulsado(const CEventoControl& evento, const char* nombre)
{
    return evento.codigo == EV_BOTON_PULSADO && evento.nombre != nullptr &&
           plataforma::igualesSinMayusculas(evento.nombre, nombre);
}

void CPantallaInicio::onEvento(const CEventoControl& evento)
{
    if (navegador_ != nullptr && pulsado(evento, "OK"))
        navegador_->irA(kMenuPpal, 0);
}

void CPantallaMenuPpal::setVentanaJuego(ObtenerVentana obtener)
{
    g_ventanaJuego = obtener;
}

bool CPantallaMenuPpal::onSalir()
{
    // Cleared on leaving, so any event that still reaches this screen stops at the null check in
    // onEvento.
    navegador_ = nullptr;
    carrera_ = nullptr;
    return true;
}

void CPantallaMenuPpal::onEvento(const CEventoControl& evento)
{
    if (navegador_ == nullptr)
        return;
    if (pulsado(evento, "MainManager")) {
        navegador_->irA(kEmpezarPartida, 0);
    } else if (pulsado(evento, "MainBaseDatos")) {
        navegador_->irA(kBaseMain, 0);
    } else if (pulsado(evento, "MainCreditos")) {
        navegador_->irA(kCreditos, 0);
    } else if (pulsado(evento, "MainSalir")) {
        // The game ends the way closing its window ends it; the screen is not left first.
        if (plataforma::Ventana* ventana = g_ventanaJuego != nullptr ? g_ventanaJuego() : nullptr)
            plataforma::enviarMensaje(ventana, plataforma::WM_DESTROY, 0, 0);
    }
}

void CPantallaCreditos::onEvento(const CEventoControl& evento)
{
    if (navegador_ != nullptr && pulsado(evento, "OK"))
        navegador_->irA(kAgradece, 0);
}

void CPantallaAgradece::onEvento(const CEventoControl& evento)
{
    if (navegador_ != nullptr && pulsado(evento, "OK"))
        navegador_->irA(kMenuPpal, 0);
}

bool CPantallaVictoria::onEntrar(CNavegadorPantallas* navegador, CTemporada* carrera, CValorPantalla parametro)
{
    // The base gets an empty value because it does not keep the parameter; the real one is moved
    // into parametro_.
    CPantallaSimple::onEntrar(navegador, carrera, CValorPantalla());
    parametro_ = std::move(parametro);
    // This runs on every entry, after parametro_ is set, because the winner is read from the race
    // it names.
    nombrarGanador();
    return true;
}

void CPantallaVictoria::nombrarGanador() const
{
    if (navegador_ == nullptr || carrera_ == nullptr)
        return;
    const CCarrera* c = carrera_->buscarCarrera(parametro_.getIdCarrera());
    auto* mensaje = navegador_->buscar<Texto>(indice_, "Mensaje", TC_TEXTO);
    if (c == nullptr || mensaje == nullptr)
        return;
    // The race page reads the overall standings and the stage page the stage's; either way only
    // the first entry is used.
    const std::vector<CEntradaClasificacion>& lista =
        c->getClasificaciones()->getLista(deCarrera() ? CClasificaciones::IND_GENERAL : CClasificaciones::IND_ETAPA);
    if (lista.empty())
        return;
    // The winner is found in two steps: the career's entry for the team id, then the rider with
    // that id in the team. A miss at either step leaves "Mensaje" as it was.
    const CParticipante* participante = carrera_->getParticipanteDeEquipo(lista[0].idEquipo);
    const CEquipoTemporada* equipo = participante != nullptr ? participante->getEquipo() : nullptr;
    const CCorredor* ganador = equipo != nullptr ? equipo->buscarCorredor(lista[0].idCorredor) : nullptr;
    if (ganador == nullptr)
        return;
    // As the news says it: "<rider> wins the stage at <race>", "<rider> wins <race>".
    const auto texto = [](const char* codigo) { return std::string(CTablaTextos::getTexto(codigoTexto(codigo))); };
    // On the stage page this gives "<rider> GANE DEDE <race>", and on the race page "<rider> GANC
    // <race>", each code replaced by its localised text and the parts joined by single spaces.
    const std::string frase = std::string(ganador->getNombre()) + " " +
                              (deCarrera() ? texto("GANC") : texto("GANE") + " " + texto("DEDE")) + " " +
                              c->getNombre();
    mensaje->setTexto(frase.c_str());
}

void CPantallaVictoria::onEvento(const CEventoControl& evento)
{
    // Any button leaves the page. copiaSinRegistro gives the stage standings a value of their own,
    // so parametro_ stays in place for getParametro.
    if (navegador_ != nullptr && evento.codigo == EV_BOTON_PULSADO)
        navegador_->irA(kIndEtapa, parametro_.copiaSinRegistro());
}
