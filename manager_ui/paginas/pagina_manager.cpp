/*
 * Shared behaviour for the manager pages: writing the header texts on entry, and sending a menu
 * bar button press to its page. The button is matched through a fixed table of names and scripts.
 */
#include "manager_ui/paginas/pagina_manager.h"

#include <strings.h>

#include "gui/control_grafico.h"
#include "gui/evento_control.h"
#include "gui/texto.h"
#include "season/equipo_temporada.h"
#include "season/participante.h"
#include "season/temporada.h"

namespace {

// A menu bar button name and the script of the page it leads to.
struct CEntradaMenu {
    const char* boton;
    const char* ruta;
};

const CEntradaMenu kMenu[] = {
    {"Carreras", "scripts/manager/ListaCarreras.sb"},
    {"Entrenamiento", "scripts/manager/Entrenamiento.sb"},
    {"Estrategia", "scripts/manager/Estrategia.sb"},
    {"Viajes", "scripts/manager/Viajes.sb"},
    {"Sub-Equipos", "scripts/manager/Sub-Equipos.sb"},
    {"Finanzas", "scripts/manager/Finanzas.sb"},
    {"Fichajes", "scripts/manager/Fichajes.sb"},
    {"Menu Manager", CPaginaManager::kRutaMenuManager},
};

} // namespace

const char* rutaMenuManager(const char* nombreBoton)
{
    if (nombreBoton == nullptr)
        return nullptr;
    // The first match wins and case is ignored, so "fichajes" gives the Fichajes script.
    for (const CEntradaMenu& e : kMenu)
        if (strcasecmp(nombreBoton, e.boton) == 0)
            return e.ruta;
    return nullptr;
}

bool CPaginaManager::onEntrar(CNavegadorPantallas* navegador, CTemporada* carrera, CValorPantalla parametro)
{
    const bool hecho = CPantallaComun::onEntrar(navegador, carrera, std::move(parametro));
    // Runs after the base entry, so navegador_ and carrera_ are set before the header is written.
    actualizarCabecera();
    return hecho;
}

void CPaginaManager::onEvento(const CEventoControl& evento)
{
    CPantallaComun::onEvento(evento);
    if (evento.codigo != EV_BOTON_PULSADO || navegador_ == nullptr)
        return;
    // A button name not in the table does nothing here; the derived pages check their own buttons
    // after calling this.
    if (const char* ruta = rutaMenuManager(evento.nombre))
        navegador_->irA(ruta, 0);
}

void CPaginaManager::actualizarCabecera()
{
    if (navegador_ == nullptr || carrera_ == nullptr)
        return;
    if (auto* fecha = navegador_->buscar<Texto>(indice_, "Fecha", TC_TEXTO))
        fecha->setTexto(carrera_->getFechaTexto());
    if (auto* nombre = navegador_->buscar<Texto>(indice_, "NomEq", TC_TEXTO)) {
        const CParticipante* jugador = carrera_->getParticipanteJugador();
        const CEquipoTemporada* equipo = jugador != nullptr ? jugador->getEquipo() : nullptr;
        // Empty when no player team has been chosen yet.
        nombre->setTexto(equipo != nullptr ? equipo->getNombre() : "");
    }
}
