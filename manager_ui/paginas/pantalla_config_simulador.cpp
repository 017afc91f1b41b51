/*
 * Takes a copy of the career's COpcionesCarrera on entry. It fills the texture-size list with
 * three rows and the resolution list with the current card's display modes, and sets the four
 * switches from the copy. Switch events write straight into the copy. onSalir reads the selections
 * of the two lists into the copy and hands the whole copy to setRutaTexturas. The Atras button
 * only navigates to the pre-stage screen.
 */
#include "manager_ui/paginas/pantalla_config_simulador.h"

#include <algorithm>
#include <strings.h>

#include "core/tabla_textos.h"
#include "engine/sistema_grafico.h"
#include "gui/control_grafico.h"
#include "gui/evento_control.h"
#include "gui/multi_lista.h"

namespace {

// Switch names in the order campoSwitch maps them: index 0 is sombras and index 3 is comentarios.
constexpr const char* kSwitches[] = {"Sombras", "Objetos", "Musica", "Comentarios"};

bool* campoSwitch(COpcionesCarrera& o, int i)
{
    // i must be 0 to 3, and both callers loop over exactly four.
    bool* campos[] = {&o.sombras, &o.objetos, &o.musica, &o.comentarios};
    return campos[i];
}

// The display modes of the current card; none while the display does not run.
const CSistemaGrafico* sistemaActivo()
{
    const CSistemaGrafico* s = getSistemaGrafico();
    return s != nullptr && s->inicializado() && s->getTarjetaActual() >= 0 ? s : nullptr;
}

} // namespace

CPantallaConfigSimulador::CPantallaConfigSimulador()
{
    // These defaults last only until onEntrar replaces the copy with the career's options.
    copia_.modoVisualizacion = 0;
    copia_.rutaTexturas.clear();
    copia_.sombras = false;
    copia_.objetos = false;
    copia_.musica = true;
    copia_.comentarios = true;
    copia_.valor1 = 0;
    copia_.valor2 = 0;
}

bool CPantallaConfigSimulador::onEntrar(CNavegadorPantallas* navegador, CTemporada* carrera, CValorPantalla)
{
    navegador_ = navegador;
    carrera_ = carrera;
    // Lists of an earlier visit are not the ones to read when this entry stops early.
    texturas_ = nullptr;
    resolucion_ = nullptr;
    if (navegador_ == nullptr || carrera_ == nullptr)
        return false;
    // From here on every edit goes to copia_, not to the career.
    copia_ = carrera_->getRutaTexturas();

    texturas_ = navegador_->buscar<Multilista>(indice_, "Texturas", TC_MULTI_LISTA);
    if (texturas_ == nullptr)
        return false;
    texturas_->vaciar();
    const char* codigos[] = {"GRAN", "MEDI", "PEQU"};
    for (int r = 0; r < 3; ++r) {
        texturas_->insertarFila(-1);
        texturas_->setTexto(CTablaTextos::getTexto(codigoTexto(codigos[r])), 0, r);
    }
    const char* ruta = copia_.rutaTexturas.c_str();
    // Paths are compared ignoring case. A path matching neither the large nor the medium folder
    // selects row 2, the small textures.
    texturas_->seleccionar(strcasecmp(ruta, kTexturasGrandes) == 0 ? 0 : strcasecmp(ruta, kTexturasMedianas) == 0 ? 1 : 2);

    resolucion_ = navegador_->buscar<Multilista>(indice_, "Resolucion", TC_MULTI_LISTA);
    if (resolucion_ == nullptr)
        return false;
    resolucion_->vaciar();
    int modo = copia_.modoVisualizacion;
    // Without a running display no modes are listed, so the range check below selects no row.
    if (const CSistemaGrafico* s = sistemaActivo()) {
        const int tarjeta = s->getTarjetaActual();
        const int n = s->getNumModos(tarjeta);
        for (int j = 0; j < n; ++j) {
            resolucion_->insertarFila(-1);
            resolucion_->setTexto(s->getDescModo(tarjeta, j), 0, j, j);
        }
        // A row saved on a machine with more modes than this card has shows the current mode.
        if (modo < 0 || modo >= n)
            modo = s->getModoActual();
    }
    // A saved mode outside the listed rows is left unselected.
    if (modo >= 0 && modo < resolucion_->getNumFilas())
        resolucion_->seleccionar(modo);

    for (int i = 0; i < 4; ++i)
        if (auto* w = navegador_->buscar<Switch>(indice_, kSwitches[i], TC_SWITCH))
            w->setPulsado(*campoSwitch(copia_, i));
    return true;
}

void CPantallaConfigSimulador::onEvento(const CEventoControl& evento)
{
    if (evento.nombre == nullptr || navegador_ == nullptr)
        return;
    if (evento.codigo == EV_BOTON_PULSADO) {
        if (strcasecmp(evento.nombre, "Atras") == 0)
            navegador_->irA(kRutaPreEtapa, 0);
        return;
    }
    if (evento.codigo == EV_SWITCH_CAMBIADO)
        for (int i = 0; i < 4; ++i)
            if (strcasecmp(evento.nombre, kSwitches[i]) == 0)
                *campoSwitch(copia_, i) = evento.valor != 0;
}

bool CPantallaConfigSimulador::onSalir()
{
    if (carrera_ == nullptr)
        return true;
    if (texturas_ != nullptr) {
        const int fila = texturas_->getSeleccionada(0);
        // Row 0 stores the large path, row 1 the medium path, and any other row the small path.
        copia_.rutaTexturas = fila == 0 ? kTexturasGrandes : fila == 1 ? kTexturasMedianas : kTexturasPequenas;
    }
    if (resolucion_ != nullptr)
        copia_.modoVisualizacion = std::max(resolucion_->getSeleccionada(0), 0);
    carrera_->setRutaTexturas(copia_);
    return true;
}
