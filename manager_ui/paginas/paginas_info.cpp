/*
 * Defines two pages built on CPaginaClasificacion, both describing carreraMostrada(). The race
 * page fills ListaEtapas with one row per stage: number, date, route, kind icon, length and
 * difficulty icon. It opens the stage page with the row's stored stage index, either through the
 * InfoEtapa button when exactly one row is selected or by a double click. The stage page keeps
 * indiceEtapa_ between visits and redraws its header, route events and profile in rellenar. Its
 * EtapaSiguiente and EtapaAnterior buttons step within the race's stages. The free functions
 * choose the icons and event texts these lists use.
 */
#include "manager_ui/paginas/paginas_info.h"

#include <cstdio>
#include <strings.h>
#include <string>

#include "core/fecha.h"
#include "core/tabla_textos.h"
#include "gui/control_grafico.h"
#include "gui/evento_control.h"
#include "gui/graf_perfil.h"
#include "gui/multi_lista.h"
#include "manager_ui/paginas/rellenar_listas.h"
#include "season/carrera.h"
#include "season/etapa.h"
#include "season/temporada.h"

namespace {

// Matches a button press whose control name equals the given name, ignoring case. An event without
// a name never matches.
bool pulsado(const CEventoControl& evento, const char* nombre)
{
    return evento.codigo == EV_BOTON_PULSADO && evento.nombre != nullptr && strcasecmp(evento.nombre, nombre) == 0;
}

} // namespace

CInfoImagen iconoTipoEtapa(int tipo)
{
    // LLANO and LIBRE share one icon. Any value outside the listed kinds gets an empty
    // CInfoImagen, which the caller skips.
    switch (static_cast<TipoEtapa>(tipo)) {
    case TipoEtapa::LLANO:
    case TipoEtapa::LIBRE:
        return CInfoImagen{rellenar::kImagenControles, 17, 14, 85, 158};
    case TipoEtapa::MONTANA:
        return CInfoImagen{rellenar::kImagenControles, 17, 14, 85, 172};
    case TipoEtapa::CONTRARRELOJ:
        return CInfoImagen{rellenar::kImagenControles, 17, 14, 85, 144};
    }
    return CInfoImagen{};
}

CInfoImagen iconoDificultad(int dificultad)
{
    if (dificultad < 1 || dificultad > 5)
        return CInfoImagen{};
    // Class 1 lowest in the picture, each harder class one row of 8 above.
    return CInfoImagen{rellenar::kImagenControles, 45, 8, 105, 112 - 8 * (dificultad - 1)};
}

const char* textoTipoTramo(int tipo)
{
    // The special-category climb is shown under its own text code, spelt differently from its kind.
    static const char* const kCodigos[] = {"PTRE", "PRT1", "PRT2", "PRT3", "PRT4", "MVOL", "MFIN"};
    // Codes from EV_PRTE to EV_MFIN index the table by their offset from EV_PRTE, so they must
    // stay consecutive and in the table's order.
    if (tipo < EV_PRTE || tipo > EV_MFIN)
        return "ERROR";
    return CTablaTextos::getTexto(codigoTexto(kCodigos[tipo - EV_PRTE]));
}

// ---- race information ----

bool CPaginaInfoCarrera::onEntrar(CNavegadorPantallas* navegador, CTemporada* carrera, CValorPantalla parametro)
{
    // The base result is ignored, so this page reports true even without a navigator or a race.
    CPaginaClasificacion::onEntrar(navegador, carrera, std::move(parametro));
    if (navegador_ == nullptr)
        return true;
    listaEtapas_ = navegador_->buscar<Multilista>(indice_, "ListaEtapas", TC_MULTI_LISTA);
    // The list is emptied before the race is looked up, so a visit with no race shows no stages
    // left from an earlier race.
    if (listaEtapas_ != nullptr)
        listaEtapas_->vaciar();
    const CCarrera* c = carreraMostrada();
    if (c == nullptr)
        return true;
    CCabeceraEtapa::buscar(navegador_, indice_).mostrarCarrera(*c);
    if (listaEtapas_ == nullptr)
        return true;
    for (int i = 0; i < c->numEtapas(); ++i) {
        const CEtapa* e = c->getEtapa(i);
        // Day-month-year as every other screen writes a date.
        const CFecha dia = c->getFechaEtapa(i);
        char fecha[40] = "";
        std::snprintf(fecha, sizeof fecha, "%d-%d-%d", dia.getDia(), dia.getMes(), dia.getAnio());
        listaEtapas_->insertarFila(-1);
        // The first cell also stores i as the row's value, which abrirEtapa reads back as the
        // stage index.
        listaEtapas_->setTexto(std::to_string(i + 1).c_str(), 0, -1, i);
        listaEtapas_->setTexto(fecha, 1, -1);
        listaEtapas_->setTexto((e->textoOrigen() + " - " + e->textoDestino()).c_str(), 2, -1);
        const CInfoImagen tipo = iconoTipoEtapa(e->getTipo());
        // A kind or class without an icon leaves its cell empty.
        if (!tipo.fichero.empty())
            listaEtapas_->setIcono(tipo, 3, -1);
        listaEtapas_->setTexto(textoDistancia(e->getLongitud()).c_str(), 4, -1);
        const CInfoImagen dificultad = iconoDificultad(e->getDificultad());
        if (!dificultad.fichero.empty())
            listaEtapas_->setIcono(dificultad, 5, -1);
    }
    return true;
}

void CPaginaInfoCarrera::onEvento(const CEventoControl& evento)
{
    CPaginaClasificacion::onEvento(evento);
    if (navegador_ == nullptr || listaEtapas_ == nullptr)
        return;
    if (pulsado(evento, "InfoEtapa")) {
        // Only exactly one selected row opens a stage. No selection, or several, does nothing.
        if (listaEtapas_->getNumSeleccionadas() == 1)
            abrirEtapa(listaEtapas_->getSeleccionada(0));
    } else if (evento.codigo == EV_MULTILISTA_DOBLE_CLIC && evento.nombre != nullptr &&
               strcasecmp(evento.nombre, "ListaEtapas") == 0) {
        // The double-click value is the row, and abrirEtapa rejects rows outside the list.
        abrirEtapa(evento.valor);
    }
}

void CPaginaInfoCarrera::abrirEtapa(int fila)
{
    if (fila < 0 || fila >= listaEtapas_->getNumFilas())
        return;
    // Passes the stage index stored as the row's column 0 value, which the stage page's onEntrar
    // takes as indiceEtapa_.
    navegador_->irA(CPaginaInfoEtapa::kRuta, listaEtapas_->getValor(fila, 0));
}

// ---- stage information ----

bool CPaginaInfoEtapa::onEntrar(CNavegadorPantallas* navegador, CTemporada* carrera, CValorPantalla parametro)
{
    // The race shown stays: the parameter here is a stage index.
    CPaginaClasificacion::onEntrar(navegador, carrera, CValorPantalla());
    if (parametro.getTipo() == CValorPantalla::Tipo::Entero)
        indiceEtapa_ = parametro.getEntero();
    rellenar();
    return true;
}

void CPaginaInfoEtapa::rellenar()
{
    const CCarrera* c = carreraMostrada();
    if (navegador_ == nullptr || c == nullptr)
        return;
    // When getEtapa gives null, nothing on the page is redrawn.
    const CEtapa* etapa = c->getEtapa(indiceEtapa_);
    if (etapa == nullptr)
        return;
    const CCabeceraEtapa cabecera = CCabeceraEtapa::buscar(navegador_, indice_);
    cabecera.mostrarCarrera(*c);
    // The header numbers stages from 1, so index 0 shows as stage 1.
    cabecera.mostrarEtapa(*etapa, indiceEtapa_ + 1);
    if (auto* tramos = navegador_->buscar<Multilista>(indice_, "ListaTramos", TC_MULTI_LISTA)) {
        tramos->vaciar();
        for (int i = 0; i < etapa->numTramos(); ++i) {
            const CEventoRecorrido* t = etapa->getTramo(i);
            // Events of kind EV_NULL get no row.
            if (t->getTipo() == EV_NULL)
                continue;
            int inicio = 0, fin = 0;
            t->getKilometros(&inicio, &fin);
            tramos->insertarFila(-1);
            tramos->setTexto(t->getNombre(), 0, -1);
            // A placeholder text lasts only until the next lookup: set it at once.
            tramos->setTexto(textoTipoTramo(t->getTipo()), 1, -1);
            // The distance column shows the kilometre where the event ends.
            tramos->setTexto(textoDistancia(fin).c_str(), 2, -1);
        }
    }
    if (auto* perfil = navegador_->buscar<GrafPerfil>(indice_, "Perfil", TC_GRAF_PERFIL)) {
        perfil->setColorTexto(kColorEtiquetas);
        dibujarPerfilEtapa(etapa, perfil);
    }
}

void CPaginaInfoEtapa::onEvento(const CEventoControl& evento)
{
    CPaginaClasificacion::onEvento(evento);
    if (navegador_ == nullptr)
        return;
    if (pulsado(evento, "InfoCarrera")) {
        navegador_->irA(CPaginaInfoCarrera::kRuta, 0);
    } else if (pulsado(evento, "EtapaSiguiente")) {
        const CCarrera* c = carreraMostrada();
        // Stepping stops at the last stage: with 5 stages, indiceEtapa_ goes up to 4 and no
        // further.
        if (c != nullptr && indiceEtapa_ < c->numEtapas() - 1) {
            ++indiceEtapa_;
            rellenar();
        }
    } else if (pulsado(evento, "EtapaAnterior")) {
        // Stepping back stops at index 0, the first stage.
        if (indiceEtapa_ > 0) {
            --indiceEtapa_;
            rellenar();
        }
    }
}
