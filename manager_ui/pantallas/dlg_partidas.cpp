/*
 * Holds the flow shared by the load and save dialogs. onEntrar fills "Ficheros" with the saved
 * careers' names and proposes the first one in "EditNombre". Picking a row copies its name into
 * the entry. "OK" runs aceptar, which builds the path, calls the derived operar and opens a
 * message box with the outcome. When that box closes, the derived onResultadoDialogo reads the
 * outcome through getHecho: CDlgCargar reports a success as a CCargaHecha record, while CDlgGrabar
 * either closes with 1 or 0 or goes back to the main page.
 */
#include "manager_ui/pantallas/dlg_partidas.h"

#include <memory>
#include <string>

#include "core/lista_partidas.h"
#include "core/tabla_textos.h"
#include "gui/control_grafico.h"
#include "gui/edit.h"
#include "gui/evento_control.h"
#include "gui/multi_lista.h"
#include "manager_ui/pantallas/dlg_message_box.h"
#include "platform/ficheros.h"
#include "season/temporada.h"

namespace {

constexpr const char* kMenuManager = "scripts/manager/MenuManager.sb";
constexpr int kTamanoNombre = 256;
constexpr int kTamanoRuta = 512;

bool deControl(const CEventoControl& evento, const char* nombre)
{
    return evento.nombre != nullptr && plataforma::igualesSinMayusculas(evento.nombre, nombre);
}

// What the load dialog hands back after a load that succeeded; its contents mean nothing.
struct CCargaHecha {
    int reservado = 0;
};

} // namespace

bool CDlgPartidas::onEntrar(CNavegadorPantallas* navegador, CTemporada* carrera, CValorPantalla)
{
    navegador_ = navegador;
    carrera_ = carrera;
    hecho_ = false;
    ficheros_ = navegador != nullptr ? navegador->buscar<Multilista>(indice_, "Ficheros", TC_MULTI_LISTA) : nullptr;
    const CListaPartidas* partidas = getListaPartidas();
    const int numero = partidas != nullptr ? partidas->contarFicheros() : 0;
    char nombre[kTamanoNombre];
    // nombre is emptied before each lookup, so a lookup that writes nothing shows an empty row
    // rather than the previous row's name.
    for (int i = 0; i < numero && ficheros_ != nullptr; ++i) {
        ficheros_->insertarFila(-1);
        nombre[0] = '\0';
        partidas->getNombreFichero(i, nombre, sizeof nombre, false, false);
        ficheros_->setTexto(nombre, 0, i);
    }
    nombre_ = navegador != nullptr ? navegador->buscar<Edit>(indice_, "EditNombre", TC_EDITBOX) : nullptr;
    // The first saved career is proposed; without one, the localised "NPAR" stays.
    std::string propuesto = CTablaTextos::getTexto(codigoTexto("NPAR"));
    if (partidas != nullptr && partidas->getNombreFichero(0, nombre, sizeof nombre, false, false))
        propuesto = nombre;
    if (nombre_ != nullptr)
        nombre_->setTexto(propuesto.c_str());
    return true;
}

void CDlgPartidas::onEvento(const CEventoControl& evento)
{
    if (navegador_ == nullptr)
        return;
    if (evento.codigo == EV_MULTILISTA_PULSADA && deControl(evento, "Ficheros")) {
        // Only the first selected row is copied into the entry; with nothing selected, the typed
        // name stays.
        if (ficheros_ != nullptr && nombre_ != nullptr && ficheros_->getNumSeleccionadas() > 0) {
            const int fila = ficheros_->getSeleccionada(0);
            nombre_->setTexto(ficheros_->getTexto(fila, 0));
        }
    } else if (evento.codigo == EV_BOTON_PULSADO && deControl(evento, "OK")) {
        aceptar();
    } else if (evento.codigo == EV_BOTON_PULSADO && deControl(evento, "CANCELAR")) {
        cancelar();
    }
}

void CDlgPartidas::aceptar()
{
    const std::string nombre = nombre_ != nullptr ? nombre_->getTexto() : "";
    char ruta[kTamanoRuta] = {};
    const CListaPartidas* partidas = getListaPartidas();
    // A refused name is a failure of its own: no path is made from it, nothing is read or written.
    const bool valida = partidas != nullptr && partidas->componerRuta(nombre.c_str(), ruta, sizeof ruta);
    // operar runs only for a path that componerRuta accepted, because && stops early, and only a
    // return of 0 counts as done.
    hecho_ = valida && operar(ruta) == 0;
    // A name refused for its length says so, not that its characters are wrong.
    const bool largo = !valida && partidas != nullptr && partidas->esDemasiadoLargo(nombre.c_str());
    // For example, an overlong name fails componerRuta and esDemasiadoLargo is true, giving
    // "NLAR". A valid name whose operation returns nonzero gives codigoFallo, "CPER" or "GPER".
    // The derived onResultadoDialogo runs once this box closes.
    const char* codigo = hecho_ ? codigoExito() : largo ? "NLAR" : codigoFallo();
    // Under the game's title, as every message box has one.
    abrirMensajeCodigos(navegador_, "APPN", codigo, 0);
}

void CDlgCargar::onResultadoDialogo(CValorPantalla, int)
{
    if (navegador_ == nullptr)
        return;
    // The record carries no data: esCargada only checks that it is there, and the plain 0 holds no
    // record.
    if (getHecho())
        navegador_->cerrarDialogo(CValorPantalla::registro(std::make_unique<CCargaHecha>()));
    else
        navegador_->cerrarDialogo(0);
}

bool CDlgCargar::esCargada(const CValorPantalla& resultado)
{
    // A cancel and a failed load both close with the integer 0, which holds no CCargaHecha, so
    // this is false for both.
    return resultado.getRegistro<CCargaHecha>() != nullptr;
}

int CDlgCargar::operar(const char* ruta)
{
    // Without a career, no load is attempted and R_RECHAZADO comes back instead.
    return carrera_ != nullptr ? carrera_->cargarPartida(ruta) : CTemporada::R_RECHAZADO;
}

void CDlgCargar::cancelar()
{
    navegador_->cerrarDialogo(0);
}

bool CDlgGrabar::onEntrar(CNavegadorPantallas* navegador, CTemporada* carrera, CValorPantalla parametro)
{
    // This is read before the base takes the parameter by move. Any other value from getEntero
    // means an ordinary save.
    antesDeSalir_ = parametro.getEntero() == kAntesDeSalir;
    return CDlgPartidas::onEntrar(navegador, carrera, std::move(parametro));
}

void CDlgGrabar::onResultadoDialogo(CValorPantalla, int)
{
    if (navegador_ == nullptr)
        return;
    // This runs after the outcome message closes. On the way out, 1 tells the opener to quit and 0
    // to stay; otherwise the player goes back to the main page whether or not the save worked.
    if (antesDeSalir_)
        navegador_->cerrarDialogo(getHecho() ? 1 : 0);
    else
        navegador_->irA(kMenuManager, 0);
}

int CDlgGrabar::operar(const char* ruta)
{
    return carrera_ != nullptr ? carrera_->guardarPartida(ruta) : CTemporada::R_RECHAZADO;
}

void CDlgGrabar::cancelar()
{
    // A cancel never saves, so on the way out it answers 0, just like a failed save.
    if (antesDeSalir_)
        navegador_->cerrarDialogo(0);
    else
        navegador_->irA(kMenuManager, 0);
}
