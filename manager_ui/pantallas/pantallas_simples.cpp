#include "manager_ui/pantallas/pantallas_simples.h"

#include "gui/control_grafico.h"
#include "gui/evento_control.h"
#include "platform/ficheros.h"
#include "platform/mensajes.h"

namespace {

constexpr const char* kMenuPpal = "scripts/manager/MenuPpal.sb";
constexpr const char* kEmpezarPartida = "scripts/manager/EmpezarPartida.sb";
constexpr const char* kBaseMain = "scripts/manager/BaseMain.sb";
constexpr const char* kCreditos = "scripts/manager/Creditos.sb";
constexpr const char* kAgradece = "scripts/manager/Agradece.sb";
constexpr const char* kIndEtapa = "scripts/Manager/indEtapa.sb";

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
    CPantallaSimple::onEntrar(navegador, carrera, CValorPantalla());
    parametro_ = std::move(parametro);
    return true;
}

void CPantallaVictoria::onEvento(const CEventoControl& evento)
{
    if (navegador_ != nullptr && evento.codigo == EV_BOTON_PULSADO)
        navegador_->irA(kIndEtapa, parametro_.copiaSinRegistro());
}
