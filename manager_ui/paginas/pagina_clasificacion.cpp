/*
 * Holds the standings pages and their shared helpers. Free functions format times and distances
 * and choose the picture pieces for a stage header. CCabeceraEtapa looks the header controls up
 * and fills them from a race and a stage. CPaginaClasificacion keeps the shown race id in a static
 * shared by every standings page, so moving between pages with the kBotones buttons keeps the same
 * race. CPaginaListaClasificacion fills the "Clasif" list from one of the race's standings lists
 * or from the World Cup. Each page class only fixes which list it shows and how the values read.
 */
#include "manager_ui/paginas/pagina_clasificacion.h"

#include <cstdint>
#include <cstdio>
#include <limits>
#include <strings.h>
#include <vector>

#include "core/fecha.h"
#include "gui/control_grafico.h"
#include "gui/evento_control.h"
#include "gui/multi_lista.h"
#include "gui/texto.h"
#include "manager_ui/paginas/rellenar_listas.h"
#include "season/carrera.h"
#include "season/clasificaciones.h"
#include "season/copa_mundo.h"
#include "season/corredor.h"
#include "season/equipo_temporada.h"
#include "season/etapa.h"
#include "season/localizacion.h"
#include "season/participante.h"
#include "season/temporada.h"

// Cuts to whole seconds and drops leading zero units, and mas adds a "+" in front. For example
// 3725400 ms gives "1H 2m 5s", 65000 gives "1m 5s" and 999 gives "0s".
void textoTiempo(int milisegundos, char* destino, std::size_t tamano, bool mas)
{
    if (destino == nullptr || tamano == 0)
        return;
    const int s = milisegundos / 1000;
    const int h = s / 3600;
    const int m = (s % 3600) / 60;
    const int r = s % 60;
    const char* signo = mas ? "+" : "";
    if (h != 0)
        std::snprintf(destino, tamano, "%s%dH %dm %ds", signo, h, m, r);
    else if (m != 0)
        std::snprintf(destino, tamano, "%s%dm %ds", signo, m, r);
    else
        std::snprintf(destino, tamano, "%s%ds", signo, r);
}

std::string textoTiempo(int milisegundos, bool mas)
{
    char texto[48];
    textoTiempo(milisegundos, texto, sizeof texto, mas);
    return texto;
}

// Uses the localisation's distance format when there is one; otherwise whole kilometres, cut, so
// 12900 m gives "12 km".
std::string textoDistancia(int metros)
{
    char texto[32] = "";
    if (const CLocalizacion* loc = getLocalizacion())
        loc->distanciaATexto(metros, texto, sizeof texto, true);
    else
        std::snprintf(texto, sizeof texto, "%d km", metros / 1000);
    return texto;
}

// Any stage type without its own picture piece shows piece 0.
int piezaTipoEtapa(int tipo)
{
    switch (static_cast<TipoEtapa>(tipo)) {
    case TipoEtapa::LLANO:
        return 1;
    case TipoEtapa::MONTANA:
        return 2;
    case TipoEtapa::CONTRARRELOJ:
        return 3;
    default:
        return 0;
    }
}

// Difficulties 1 to 5 use the piece of the same number; any other value shows piece 0.
int piezaDificultad(int dificultad)
{
    return dificultad >= 1 && dificultad <= 5 ? dificultad : 0;
}

// Controls the script lacks come back null and the show methods skip them. A null navigator gives
// a header with no controls.
CCabeceraEtapa CCabeceraEtapa::buscar(CNavegadorPantallas* navegador, int indice)
{
    CCabeceraEtapa c;
    if (navegador == nullptr)
        return c;
    c.carrera = navegador->buscar<Texto>(indice, "Carrera", TC_TEXTO);
    c.etapa = navegador->buscar<Texto>(indice, "Etapa", TC_TEXTO);
    c.nombreEtapa = navegador->buscar<Texto>(indice, "NombreEtapa", TC_TEXTO);
    c.kmEtapa = navegador->buscar<Texto>(indice, "KmEtapa", TC_TEXTO);
    c.bandera = navegador->buscar<Texto>(indice, "Bandera", TC_TEXTO);
    c.dificultad = navegador->buscar<CControlGrafico>(indice, "Dificultad", TC_PICTURE);
    c.tipo = navegador->buscar<CControlGrafico>(indice, "Tipo", TC_PICTURE);
    return c;
}

void CCabeceraEtapa::mostrarCarrera(const CCarrera& c) const
{
    if (carrera != nullptr)
        carrera->setTexto(c.getNombre());
    if (bandera != nullptr)
        bandera->setIcono(rellenar::iconoBandera(c.getIdPais()), 0, 4);
}

void CCabeceraEtapa::mostrarEtapa(const CEtapa& e, int numero) const
{
    if (etapa != nullptr)
        etapa->setTexto(std::to_string(numero).c_str());
    if (nombreEtapa != nullptr)
        nombreEtapa->setTexto((e.textoOrigen() + " - " + e.textoDestino()).c_str());
    if (kmEtapa != nullptr)
        kmEtapa->setTexto(textoDistancia(e.getLongitud()).c_str());
    if (tipo != nullptr)
        tipo->setTrozo(piezaTipoEtapa(e.getTipo()));
    if (dificultad != nullptr)
        dificultad->setTrozo(piezaDificultad(e.getDificultad()));
}

void rellenarCabeceraClasificacion(CNavegadorPantallas* navegador, int indice, const CCarrera& carrera, const CFecha& hoy)
{
    const CCabeceraEtapa cabecera = CCabeceraEtapa::buscar(navegador, indice);
    cabecera.mostrarCarrera(carrera);
    // The standings are those of the stage raced the day before; after the race, of its last stage.
    CFecha d = hoy + (-1);
    if (*carrera.getFechaFin() < d)
        d = *carrera.getFechaFin();
    // Before any stage has been raced, only the race name and flag are shown.
    if (d < *carrera.getFechaInicio())
        return;
    // A day with no stage leaves the stage texts as the script set them.
    if (const CEtapa* etapa = carrera.getEtapaEnFecha(d))
        cabecera.mostrarEtapa(*etapa, carrera.getNumeroEtapaEnFecha(d));
}

// ---- the base ----

int CPaginaClasificacion::idCarreraMostrada_ = -1;

// Maps button names to page scripts. rutaBotonPagina compares names ignoring case and takes the
// first match.
const CPaginaClasificacion::CBotonPagina CPaginaClasificacion::kBotones[kNumBotones] = {
    {"IndEtapa", "scripts/manager/IndEtapa.sb"},
    {"MontanaEtapa", "scripts/manager/MontanaEtapa.sb"},
    {"SprintsEtapa", "scripts/manager/SprintsEtapa.sb"},
    {"RegularidadEtapa", "scripts/manager/RegularidadEtapa.sb"},
    {"EquiposEtapa", "scripts/manager/EquiposEtapa.sb"},
    {"IndGeneral", "scripts/manager/IndGeneral.sb"},
    {"MontanaGeneral", "scripts/manager/MontanaGeneral.sb"},
    {"SprintsGeneral", "scripts/manager/SprintsGeneral.sb"},
    {"RegularidadGeneral", "scripts/manager/RegularidadGeneral.sb"},
    {"EquiposGeneral", "scripts/manager/EquiposGeneral.sb"},
    {"CopaMundo", "scripts/manager/CopaMundo.sb"},
};

// Null for a null name or one not in the table, so any other button opens no page from here.
const char* CPaginaClasificacion::rutaBotonPagina(const char* nombre)
{
    if (nombre == nullptr)
        return nullptr;
    for (const CBotonPagina& b : kBotones)
        if (strcasecmp(nombre, b.boton) == 0)
            return b.ruta;
    return nullptr;
}

bool CPaginaClasificacion::onEntrar(CNavegadorPantallas* navegador, CTemporada* carrera, CValorPantalla parametro)
{
    // The id is read before the parameter is moved into the base entry. Only a non-negative id
    // replaces the shown race, so a page entered without one keeps the race shown before.
    const int id = parametro.getIdCarrera();
    const bool hecho = CPaginaManager::onEntrar(navegador, carrera, std::move(parametro));
    if (id >= 0)
        idCarreraMostrada_ = id;
    return hecho;
}

void CPaginaClasificacion::onEvento(const CEventoControl& evento)
{
    // The base handles the event first; a button found in kBotones then also opens its page.
    CPaginaManager::onEvento(evento);
    if (evento.codigo != EV_BOTON_PULSADO || navegador_ == nullptr)
        return;
    if (const char* ruta = rutaBotonPagina(evento.nombre))
        navegador_->irA(ruta, 0);
}

// Null before any race has been entered, or when the career cannot find the stored id.
const CCarrera* CPaginaClasificacion::carreraMostrada() const
{
    if (carrera_ == nullptr || idCarreraMostrada_ < 0)
        return nullptr;
    return carrera_->buscarCarrera(idCarreraMostrada_);
}

void CPaginaClasificacion::mostrarCabecera()
{
    if (const CCarrera* c = carreraMostrada())
        rellenarCabeceraClasificacion(navegador_, indice_, *c, carrera_->getFecha());
}

// ---- the list pages ----

namespace {

// The gap to the leader in a wider type: a loaded career's values are not bounded.
int diferencia(std::int32_t valor, std::int32_t lider)
{
    // Computed in long long and held to int's range. For example, 2147483647 against a leader at
    // -10 would overflow int, so it becomes int's maximum.
    const long long d = static_cast<long long>(valor) - lider;
    if (d > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (d < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return static_cast<int>(d);
}

} // namespace

// The base's result is ignored: entry always succeeds, even without a navigator.
bool CPaginaListaClasificacion::onEntrar(CNavegadorPantallas* navegador, CTemporada* carrera, CValorPantalla parametro)
{
    CPaginaClasificacion::onEntrar(navegador, carrera, std::move(parametro));
    if (navegador_ == nullptr)
        return true;
    // The World Cup page has no race header.
    if (contenido_ != Contenido::CopaMundo)
        mostrarCabecera();
    // The list is looked up again at every entry, then filled from scratch.
    clasif_ = navegador_->buscar<Multilista>(indice_, "Clasif", TC_MULTI_LISTA);
    rellenar();
    return true;
}

// The list is emptied first, so a missing career, race or list leaves it empty rather than showing
// the previous race.
void CPaginaListaClasificacion::rellenar()
{
    if (clasif_ == nullptr)
        return;
    clasif_->vaciar();
    if (carrera_ == nullptr)
        return;
    const std::vector<CEntradaClasificacion>* entradas = nullptr;
    if (contenido_ == Contenido::CopaMundo) {
        if (const CCopaMundo* copa = carrera_->getCopaMundo())
            entradas = &copa->getLista();
    } else if (const CCarrera* c = carreraMostrada()) {
        // A list index out of range leaves the list empty.
        if (lista_ >= 0 && lista_ < CClasificaciones::kNumListas)
            entradas = &c->getClasificaciones()->getLista(lista_);
    }
    if (entradas == nullptr)
        return;
    // Individual and team standings hold times in milliseconds and are shown as times; points
    // standings show their value as a plain number.
    const bool tiempo = contenido_ == Contenido::Individual || contenido_ == Contenido::Equipos;
    for (std::size_t i = 0; i < entradas->size(); ++i) {
        const CEntradaClasificacion& e = (*entradas)[i];
        clasif_->insertarFila(-1);
        clasif_->setTexto(std::to_string(i + 1).c_str(), 0, -1);
        // A row whose team cannot be found keeps only its place and value.
        const CParticipante* participante = carrera_->getParticipanteDeEquipo(e.idEquipo);
        const CEquipoTemporada* equipo = participante != nullptr ? participante->getEquipo() : nullptr;
        if (contenido_ == Contenido::Equipos) {
            if (equipo != nullptr) {
                clasif_->setIcono(rellenar::iconoBandera(equipo->getIdPais()), 1, -1, equipo->getIdPais());
                clasif_->setTexto(equipo->getNombre(), 2, -1);
                clasif_->setTexto(participante->getNombre(), 3, -1);
            }
        } else {
            // The rider is looked up only in the row's team, so a rider not found there shows no
            // flag or name, only the team.
            const CCorredor* corredor = equipo != nullptr ? equipo->buscarCorredor(e.idCorredor) : nullptr;
            if (corredor != nullptr) {
                clasif_->setIcono(rellenar::iconoBandera(corredor->getIdPais()), 1, -1, corredor->getIdPais());
                clasif_->setTexto(corredor->getNombre(), 2, -1);
            }
            if (equipo != nullptr)
                clasif_->setTexto(equipo->getNombre(), 3, -1);
        }
        // The leader's own time, then every other row's gap to it.
        const std::string valor = tiempo ? textoTiempo(diferencia(e.valor, i == 0 ? 0 : (*entradas)[0].valor), i != 0)
                                         : std::to_string(e.valor);
        // For example, a leader at 36000000 ms shows "10H 0m 0s", and a rider at 36065000 shows
        // "+1m 5s".
        clasif_->setTexto(valor.c_str(), 4, -1, e.valor);
    }
}

// Each page only passes its standings list and how its values are shown.
CPaginaIndEtapa::CPaginaIndEtapa() : CPaginaListaClasificacion(CClasificaciones::IND_ETAPA, Contenido::Individual) {}
CPaginaMontanaEtapa::CPaginaMontanaEtapa()
    : CPaginaListaClasificacion(CClasificaciones::MONTANA_ETAPA, Contenido::Puntos)
{
}
CPaginaSprintsEtapa::CPaginaSprintsEtapa()
    : CPaginaListaClasificacion(CClasificaciones::SPRINTS_ETAPA, Contenido::Puntos)
{
}
CPaginaRegularidadEtapa::CPaginaRegularidadEtapa()
    : CPaginaListaClasificacion(CClasificaciones::REGULARIDAD_ETAPA, Contenido::Puntos)
{
}
CPaginaEquiposEtapa::CPaginaEquiposEtapa()
    : CPaginaListaClasificacion(CClasificaciones::EQUIPOS_ETAPA, Contenido::Equipos)
{
}
CPaginaIndGeneral::CPaginaIndGeneral()
    : CPaginaListaClasificacion(CClasificaciones::IND_GENERAL, Contenido::Individual)
{
}
CPaginaMontanaGeneral::CPaginaMontanaGeneral()
    : CPaginaListaClasificacion(CClasificaciones::MONTANA_GENERAL, Contenido::Puntos)
{
}
CPaginaSprintsGeneral::CPaginaSprintsGeneral()
    : CPaginaListaClasificacion(CClasificaciones::SPRINTS_GENERAL, Contenido::Puntos)
{
}
CPaginaRegularidadGeneral::CPaginaRegularidadGeneral()
    : CPaginaListaClasificacion(CClasificaciones::REGULARIDAD_GENERAL, Contenido::Puntos)
{
}
CPaginaEquiposGeneral::CPaginaEquiposGeneral()
    : CPaginaListaClasificacion(CClasificaciones::EQUIPOS_GENERAL, Contenido::Equipos)
{
}
// List -1 is never read: for World Cup content, rellenar takes the cup's own list instead.
CPaginaCopaMundo::CPaginaCopaMundo() : CPaginaListaClasificacion(-1, Contenido::CopaMundo) {}
