/*
 * The new-game screen routes each button press by name. The known names are checked first; any
 * other name starting with digits is read by idDeBoton as a team id, and elegir shows that team.
 * "Continuar" has empezar hand the typed manager name and the chosen team to the career, and moves
 * on to the manager's main page only on R_HECHO. "Cargar" opens the load dialog under
 * kContextoCargar, so that onResultadoDialogo can tell its result from other dialogs'.
 */
#include "manager_ui/pantallas/empezar_partida.h"

#include <cctype>
#include <climits>
#include <memory>
#include <string>

#include "gui/control_grafico.h"
#include "gui/edit.h"
#include "gui/evento_control.h"
#include "gui/texto.h"
#include "manager_ui/pantallas/dlg_message_box.h"
#include "manager_ui/pantallas/dlg_partidas.h"
#include "platform/ficheros.h"
#include "season/equipo_temporada.h"
#include "season/participante.h"
#include "season/temporada.h"

namespace {

constexpr const char* kMenuManager = "scripts/manager/MenuManager.sb";
constexpr const char* kMenuPpal = "scripts/manager/MenuPPal.sb";
constexpr const char* kInfoEquipo = "scripts/manager/DlgInfoEquipo.sb";
constexpr const char* kCargar = "scripts/manager/dlgCargar.sb";

bool es(const char* nombre, const char* otro)
{
    return plataforma::igualesSinMayusculas(nombre, otro);
}

} // namespace

int CPantallaEmpezarPartida::idDeBoton(const char* nombre)
{
    if (nombre == nullptr)
        return -1;
    // valor is 64-bit and stops growing once it passes INT_MAX, so a long run of digits cannot
    // overflow it. For example, "99999999999" stops at 9999999999 and is refused below.
    long long valor = 0;
    int digitos = 0;
    for (const char* c = nombre; std::isdigit(static_cast<unsigned char>(*c)); ++c, ++digitos)
        if (valor <= INT_MAX)
            valor = valor * 10 + (*c - '0');
    // A number too large for an id names no team.
    if (digitos == 0 || valor > INT_MAX)
        return -1;
    // A zero read from any name other than "0", such as "00" or "0x", is refused, so only the
    // exact name "0" picks team 0.
    if (valor == 0 && std::string(nombre) != "0")
        return -1;
    return static_cast<int>(valor);
}

void CPantallaEmpezarPartida::onEvento(const CEventoControl& evento)
{
    // The base shows tooltips first; button handling follows.
    CPantallaComun::onEvento(evento);
    if (evento.codigo != EV_BOTON_PULSADO || navegador_ == nullptr || evento.nombre == nullptr)
        return;
    const char* nombre = evento.nombre;
    if (es(nombre, "Continuar")) {
        if (empezar())
            navegador_->irA(kMenuManager, 0);
    } else if (es(nombre, "InfoEquipo")) {
        // The card dialog takes the team's id over.
        if (equipo_ != -1)
            navegador_->abrirDialogo(kInfoEquipo, CValorPantalla::registro(std::make_unique<int>(equipo_)), 0);
    } else if (es(nombre, "Cargar")) {
        navegador_->abrirDialogo(kCargar, 0, kContextoCargar);
    } else if (es(nombre, "Abortar")) {
        if (carrera_ != nullptr)
            carrera_->reiniciar();
        navegador_->irA(kMenuPpal, 0);
    } else if (const int id = idDeBoton(nombre); id != -1) {
        elegir(id);
    }
}

void CPantallaEmpezarPartida::elegir(int idEquipo)
{
    // The id is kept even when the career has no entry for it, so "Continuar" still offers it and
    // "InfoEquipo" still opens its card.
    equipo_ = idEquipo;
    const CParticipante* entrada = carrera_ != nullptr ? carrera_->getParticipanteDeEquipo(idEquipo) : nullptr;
    if (entrada == nullptr)
        return;
    if (auto* texto = navegador_->buscar<Texto>(indice_, "NombreEq", TC_TEXTO))
        texto->setTexto(entrada->getEquipo() != nullptr ? entrada->getEquipo()->getNombre() : "");
    if (auto* edit = navegador_->buscar<Edit>(indice_, "EditNombre", TC_EDITBOX))
        edit->setTexto(entrada->getNombre());
}

bool CPantallaEmpezarPartida::empezar()
{
    if (equipo_ == -1) {
        abrirMensajeCodigos(navegador_, "ERR1", "ERR3", 0);
        return false;
    }
    const Edit* edit = navegador_->buscar<Edit>(indice_, "EditNombre", TC_EDITBOX);
    const std::string nombre = edit != nullptr ? edit->getTexto() : "";
    // If there is no "EditNombre", an empty name is sent.
    const int codigo = carrera_ != nullptr ? carrera_->elegirEquipo(nombre.c_str(), equipo_) : CTemporada::R_RECHAZADO;
    if (codigo == CTemporada::R_HECHO)
        return true;
    // Only a name already in use gets a message; any other refusal, or a missing career, fails
    // without one.
    if (codigo == CTemporada::R_NOMBRE_USADO)
        abrirMensajeCodigos(navegador_, "ERR1", "ERR2", 0);
    return false;
}

void CPantallaEmpezarPartida::onResultadoDialogo(CValorPantalla resultado, int contexto)
{
    // Results from other dialogs, and a cancelled or failed load, leave this screen as it is.
    if (contexto == kContextoCargar && CDlgCargar::esCargada(resultado) && navegador_ != nullptr)
        navegador_->irA(kMenuManager, 0);
}
