/*
 * Once a frame, `dibujar` reads the HUD's follow mode and hands off to one of three readouts
 * (rider, group or checkpoint), each writing the title, subtitle and text controls and filling the
 * multi-column list. Members such as `ciclista_`, `grupo_`, `meta_` and `pasos_` remember what was
 * last shown, so each readout rewrites only on a change. `refrescarLista_` forces a rebuild after
 * the list is shown again, and `cambioModo_` stays set for the single frame in which the mode
 * changed. A row click picks that rider and switches to rider mode, with `desplazar_` holding back
 * one scroll.
 */
#include "race_scene/hud/panel_informacion.h"

#include <cstdio>
#include <utility>

#include "core/tabla_textos.h"
#include "gui/control_grafico.h"
#include "gui/gestor_controles.h"
#include "gui/lista_texto.h"
#include "gui/multi_lista.h"
#include "gui/texto.h"
#include "race_ai/referee/vigilante_etapa.h"
#include "race_ai/road/grupo.h"
#include "race_ai/spine/estado_carrera.h"
#include "race_ai/spine/interfaz_contexto_carrera.h"
#include "race_ai/spine/motor_ia.h"
#include "race_scene/hud/seleccion_hud.h"
#include "race_scene/riders/raton_carrera.h"

namespace panel_informacion {

// Looks up the text table entry for a short code, as used in the standings and checkpoint labels.
const char* texto(const char* codigo)
{
    return CTablaTextos::getTexto(codigoTexto(codigo));
}

// Gives null for any number outside the state's riders, so callers may pass -1 for "no rider".
const CCiclista* ciclistaDe(const CEstadoCarrera& estado, int numero)
{
    return numero >= 0 && numero < estado.numCiclistas() ? estado.getCiclista(numero) : nullptr;
}

// `substr` returns the whole name when it is shorter than three characters; a rider without a team
// gets an empty string.
std::string abreviaturaEquipo(const CCiclista& c)
{
    return c.equipo != nullptr ? c.equipo->nombre.substr(0, 3) : std::string();
}

// The finish's road point: the race's last checkpoint, else the end of the road.
int puntoLlegada(const CEstadoCarrera& estado)
{
    const CVigilanteEtapa* v = estado.getVigilante();
    // The last checkpoint index is numMetas() - 1, so the check above keeps it from going
    // negative.
    if (v != nullptr && v->numMetas() > 0)
        return v->getMeta(v->numMetas() - 1).punto;
    return estado.getTabla().totalPuntos();
}

// Brings row r into the list's view, moving it as little as it takes.
void mostrarFila(Multilista& lista, int r)
{
    // Without a column the visible count is 0, and the row is then made the first one. With the
    // first row at 5 and 10 visible, row 17 moves the first row to 8 (17 is then the last
    // visible), row 3 makes it 3, and rows 5 to 14 leave it alone.
    const ListaTextos* columna = lista.getColumna(0);
    const int visibles = columna != nullptr ? columna->getNumFilasVisibles() : 0;
    const int primera = lista.getPrimeraFila();
    if (r < primera || visibles <= 0)
        lista.setPrimeraFila(r);
    else if (r >= primera + visibles)
        lista.setPrimeraFila(r - visibles + 1);
}

// Context places count from 0 (-1 none); the panel shows them from 1, and 0 for none.
int puestoMostrado(int puesto)
{
    return puesto >= 0 ? puesto + 1 : 0;
}

} // namespace panel_informacion

using namespace panel_informacion;

// Makes a HUD selection interface for this panel and hands it to the constructor that keeps it.
CPanelInformacion::CPanelInformacion(CInterfazCarrera* hud, const CInterfazContextoCarrera* contexto)
    : CPanelInformacion(crearSeleccionHud(hud, contexto))
{
}

// The delegated constructor gets the raw pointer before the move, and `propia_` then owns the
// object for the panel's life, so `hud_` keeps pointing at a live object.
CPanelInformacion::CPanelInformacion(std::unique_ptr<CSeleccionHud> propia) : CPanelInformacion(propia.get())
{
    propia_ = std::move(propia);
}

// `agregarEscucha` returns the control it registered on, which is how each member control is
// found; the list button is only listened to. If there is no GUI manager every control stays null,
// and the writes below then do nothing.
CPanelInformacion::CPanelInformacion(CSeleccionHud* hud) : hud_(hud), seleccion_(CRatonCarrera::getInstancia())
{
    if (CGestorControles* gui = CGestorControles::instancia()) {
        gui->agregarEscucha(kGrupo, kBotonLista, this);
        titulo_ = gui->agregarEscucha(kGrupo, kTitulo, this);
        subtitulo_ = gui->agregarEscucha(kGrupo, kSubtitulo, this);
        texto_ = gui->agregarEscucha(kGrupo, kTexto, this);
        marco_ = gui->agregarEscucha(kGrupo, kMarco, this);
        lista_ = dynamic_cast<Multilista*>(gui->agregarEscucha(kGrupo, kLista, this));
    }
    // Matches the frame to `listaOculta_`, which starts true.
    if (marco_ != nullptr)
        marco_->setOculto(true);
}

// Unregisters from the panel's controls and then destroys the whole control group 6.
CPanelInformacion::~CPanelInformacion()
{
    if (CGestorControles* gui = CGestorControles::instancia()) {
        for (int id : {kTitulo, kSubtitulo, kTexto, kMarco, kLista})
            gui->quitarEscucha(kGrupo, id, this);
        gui->destruirGrupo(kGrupo);
    }
}

void CPanelInformacion::alActivar()
{
    if (CGestorControles* gui = CGestorControles::instancia())
        gui->mostrarGrupo(kGrupo);
    // Showing the group shows each of its controls, the list frame too: it stays as the list button left it.
    if (marco_ != nullptr)
        marco_->setOculto(listaOculta_);
}

void CPanelInformacion::alDesactivar()
{
    if (CGestorControles* gui = CGestorControles::instancia())
        gui->ocultarGrupo(kGrupo);
}

// A time of 3725000 ms gives s = 3725, which prints "1:02:05 "; zero or less prints "0:00:00 ".
// The hours field has no upper width limit.
std::string CPanelInformacion::formatearTiempo(int ms)
{
    const int s = ms > 0 ? ms / 1000 : 0;
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%01i:%02i:%02i ", s / 3600, (s / 60) % 60, s % 60);
    return buffer;
}

// A null list is left untouched; a null group leaves it emptied.
void CPanelInformacion::llenarListaGrupo(Multilista* lista, const CGrupo* grupo, int mostrado)
{
    if (lista == nullptr)
        return;
    lista->vaciar();
    if (grupo == nullptr)
        return;
    for (int i = 0; i < grupo->numMiembros(); ++i) {
        const CCiclista* c = grupo->miembros[static_cast<std::size_t>(i)];
        if (c == nullptr)
            continue;
        lista->insertarFila(-1);
        const int fila = lista->getNumFilas() - 1;
        // The place comes from the member's index, so a skipped null member leaves a gap in the
        // numbering.
        lista->setTexto(std::to_string(i + 1).c_str(), 0, fila);
        // The rider's number is stored as the cell's value; a row click reads it back through
        // `getValor(fila, 1)`.
        lista->setTexto(c->nombre.c_str(), 1, fila, c->numero);
        lista->setTexto(abreviaturaEquipo(*c).c_str(), 2, fila);
        if (c->numero == mostrado) {
            lista->seleccionarSolo(fila);
            mostrarFila(*lista, fila);
        }
    }
}

// Only `Texto` controls take text; a null control or one of another kind is ignored.
void CPanelInformacion::escribir(CControl* control, const std::string& t)
{
    if (auto* texto = dynamic_cast<Texto*>(control))
        texto->setTexto(t.c_str());
}

void CPanelInformacion::vaciarLista()
{
    // A hidden list is left as it is.
    if (lista_ != nullptr && !listaOculta_)
        lista_->vaciar();
}

void CPanelInformacion::dibujar()
{
    if (hud_ == nullptr)
        return;
    const int modo = hud_->getModoSeguimiento();
    // The flag is raised here, read by the readouts below, and cleared only after them, so it
    // lasts exactly one frame.
    if (modo != modoAnterior_)
        cambioModo_ = true;
    CEstadoCarrera* estado = motorIA().getEstado();
    if (estado != nullptr) {
        if (modo == CSeleccionHud::kModoCiclista)
            lecturaCiclista(estado);
        else if (modo == CSeleccionHud::kModoGrupo)
            lecturaGrupo(estado);
        else if (modo == CSeleccionHud::kModoMeta)
            lecturaMeta(estado);
    }
    // When there is no race state the mode change is still consumed here, with no readout having
    // seen it.
    if (cambioModo_) {
        modoAnterior_ = modo;
        cambioModo_ = false;
    }
}

// ---- rider readout ----

void CPanelInformacion::escribirCiclista(const CEstadoCarrera& estado, int ciclista)
{
    const CCiclista* c = ciclistaDe(estado, ciclista);
    // Without a valid rider only the title and subtitle are reset; the body text keeps its last
    // contents.
    if (c == nullptr) {
        escribir(titulo_, " -- ");
        escribir(subtitulo_, " -- ");
        return;
    }
    escribir(titulo_, c->nombre.empty() ? " " : c->nombre);
    escribir(subtitulo_, c->equipo != nullptr && !c->equipo->nombre.empty() ? c->equipo->nombre : " ");
    const CInterfazContextoCarrera* ctx = hud_->getContexto();
    if (ctx == nullptr)
        return;
    char buffer[512];
    // On stage 0 every standing is printed as 0 without asking the context.
    if (ctx->getEtapaActual() == 0) {
        std::snprintf(buffer, sizeof buffer, "%s: %s\n%s: %s %s: %s\n%s: %s", texto("PUGE"), "0", texto("PUSP"), "0",
            texto("PUMO"), "0", texto("PURE"), "0");
    } else {
        const int general = puestoMostrado(ctx->getPuestoGeneral(c->id));
        const int sprints = puestoMostrado(ctx->getPuestoSprints(c->id));
        const int montana = puestoMostrado(ctx->getPuestoMontana(c->id));
        const int puntos = puestoMostrado(ctx->getPuestoRegularidad(c->id));
        // The overall leader shows no time gap.
        if (general == 1) {
            std::snprintf(buffer, sizeof buffer, "%s: %d \n%s: %d %s: %d\n%s: %d", texto("PUGE"), 1, texto("PUSP"),
                sprints, texto("PUMO"), montana, texto("PURE"), puntos);
        } else {
            // The gap is the rider's overall time less the time of overall place 0;
            // `formatearTiempo` turns a negative result into 0.
            const std::string diferencia =
                formatearTiempo(ctx->getTiempoGeneral(c->id) - ctx->getTiempoPuestoGeneral(0));
            std::snprintf(buffer, sizeof buffer, "%s: %d %s %s\n%s: %d %s: %d\n%s: %d", texto("PUGE"), general,
                texto("PUAL"), diferencia.c_str(), texto("PUSP"), sprints, texto("PUMO"), montana, texto("PURE"),
                puntos);
        }
    }
    escribir(texto_, buffer);
}

void CPanelInformacion::listarGrupo(const CGrupo* grupo, int mostrado)
{
    // Records each member's number by member index, -1 for a null slot, so that the rider readout
    // can later spot rows that changed.
    idsLista_.clear();
    if (grupo != nullptr)
        for (const CCiclista* c : grupo->miembros)
            idsLista_.push_back(c != nullptr ? c->numero : -1);
    llenarListaGrupo(lista_, grupo, mostrado);
    grupoListado_ = grupo != nullptr ? grupo->id : -1;
}

bool CPanelInformacion::listarGrupoDe(const CEstadoCarrera& estado, int ciclista)
{
    const CCiclista* c = ciclistaDe(estado, ciclista);
    if (c == nullptr || c->grupo == nullptr)
        return false;
    listarGrupo(c->grupo, ciclista);
    return true;
}

void CPanelInformacion::lecturaCiclista(CEstadoCarrera* estado)
{
    // The selection is asked every frame; r is -1 when no rider is chosen.
    const int r = hud_->actualizarSeleccion();
    const CCiclista* c = ciclistaDe(*estado, r);
    if (r != ciclista_) {
        ciclista_ = r;
        // With no rider, `refrescarLista_` is left as it is, so a pending rebuild still happens
        // once a rider is chosen.
        if (r < 0)
            return;
        escribirCiclista(*estado, r);
        const CGrupo* g = c != nullptr ? c->grupo : nullptr;
        if (!listaOculta_ && g != nullptr && lista_ != nullptr) {
            // A same-sized group is updated in place, comparing member i with the number stored
            // for index i; a different size, or a pending refresh, rebuilds the list.
            if (!refrescarLista_ && std::size_t(g->numMiembros()) == idsLista_.size()) {
                // The same group: only the rows whose rider moved change, so the list does not jump.
                int fila = -1;
                for (int i = 0; i < g->numMiembros(); ++i) {
                    const CCiclista* m = g->miembros[static_cast<std::size_t>(i)];
                    const int numero = m != nullptr ? m->numero : -1;
                    if (numero == r)
                        fila = i;
                    if (numero == idsLista_[static_cast<std::size_t>(i)] || m == nullptr)
                        continue;
                    idsLista_[static_cast<std::size_t>(i)] = numero;
                    lista_->setTexto(m->nombre.c_str(), 1, i, numero);
                    lista_->setTexto(abreviaturaEquipo(*m).c_str(), 2, i);
                }
                if (fila >= 0) {
                    lista_->seleccionarSolo(fila);
                    // `desplazar_` is false only right after a row click, so the clicked row is
                    // selected without being scrolled; it is re-armed below.
                    if (desplazar_)
                        mostrarFila(*lista_, fila);
                }
                desplazar_ = true;
                grupoListado_ = g->id;
            } else {
                listarGrupo(g, r);
            }
        }
        refrescarLista_ = false;
    } else if (refrescarLista_) {
        if (r < 0) {
            escribir(titulo_, " -- ");
            escribir(subtitulo_, " -- ");
            vaciarLista();
        } else {
            escribirCiclista(*estado, r);
            if (!listaOculta_)
                listarGrupoDe(*estado, r);
        }
        refrescarLista_ = false;
    } else if (!cambioModo_) {
        if (c != nullptr && c->grupo != nullptr && c->grupo->id != grupoListado_) {
            listarGrupo(c->grupo, r);
            if (seleccion_ != nullptr)
                seleccion_->setGrupo(c->grupo->numero);
        }
    } else if (r < 0) {
        escribir(titulo_, " -- ");
        escribir(subtitulo_, " -- ");
        vaciarLista();
    } else {
        escribirCiclista(*estado, r);
        // On a switch into rider mode the group number is kept in `grupo_` once the listing
        // succeeds.
        if (listarGrupoDe(*estado, r))
            grupo_ = c->grupo->numero;
    }
}

// ---- group readout ----

void CPanelInformacion::lecturaGrupo(CEstadoCarrera* estado)
{
    // An index outside the group manager's range, or a null group, leaves the panel as it was.
    const int g = hud_->grupoSeguido();
    CGroupManager& grupos = estado->getGroupManager();
    const int n = grupos.numGrupos();
    if (g < 0 || g >= n)
        return;
    const CGrupo* grupo = grupos.getGrupo(g);
    if (grupo == nullptr)
        return;
    char buffer[512];
    // Groups are shown counted from the other end: with 4 groups, index 0 reads 4 and index 3
    // reads 1.
    std::snprintf(buffer, sizeof buffer, "%s %d", texto("cpgr"), n - g);
    escribir(titulo_, buffer);
    // The speed of the group's current step on the AI's speed ladder, not an average: a chase reads above the
    // stage's mean.
    std::snprintf(buffer, sizeof buffer, "%d km/h now", static_cast<int>(grupo->velocidad()));
    escribir(subtitulo_, buffer);
    const CTablaRecorrido& tabla = estado->getTabla();
    // The road-point gap from the group to the finish is scaled by 0.0005, so 2000 points print as
    // 1.0.
    const float km = static_cast<float>(puntoLlegada(*estado) - tabla.puntoAbsoluto(grupo->POS)) * 0.0005f;
    const float pendiente = grupo->pendiente();
    std::snprintf(buffer, sizeof buffer, "%s: %d\n%s: %02.01f\n%s: %d%%", texto("CRRS"), grupo->numMiembros(),
        texto("KMMT"), static_cast<double>(km), texto("PEND"), static_cast<int>(pendiente));
    escribir(texto_, buffer);
    // The list is rebuilt when the followed group index changes or a refresh is pending; a mode
    // switch alone rebuilds it too, but leaves the flag as it is.
    if (g != grupo_ || refrescarLista_) {
        grupo_ = g;
        if (!listaOculta_)
            listarGrupo(grupo, hud_->getCiclistaMostrado());
        refrescarLista_ = false;
    } else if (cambioModo_ && !listaOculta_) {
        listarGrupo(grupo, hud_->getCiclistaMostrado());
    }
}

// ---- checkpoint readout ----

void CPanelInformacion::listarPasos(const CEstadoCarrera& estado, int meta)
{
    // Each rider timed at the checkpoint becomes a row: order of passing, name (number as the
    // cell's value), team and time.
    if (lista_ == nullptr)
        return;
    lista_->vaciar();
    const CVigilanteEtapa* v = estado.getVigilante();
    if (v == nullptr || meta < 0 || meta >= v->numMetas())
        return;
    const std::vector<TPaso>& pasos = v->getPasos(meta);
    for (std::size_t i = 0; i < pasos.size(); ++i) {
        const CCiclista* c = ciclistaDe(estado, pasos[i].ciclista);
        lista_->insertarFila(-1);
        const int fila = lista_->getNumFilas() - 1;
        lista_->setTexto(std::to_string(i + 1).c_str(), 0, fila);
        lista_->setTexto(c != nullptr ? c->nombre.c_str() : " -- ", 1, fila, pasos[i].ciclista);
        lista_->setTexto(c != nullptr ? abreviaturaEquipo(*c).c_str() : "", 2, fila);
        // The recorded passing time is scaled by `CMotorIA::MS_PASO` into milliseconds for
        // `formatearTiempo`.
        const int ms = static_cast<int>(pasos[i].tiempo * CMotorIA::MS_PASO);
        lista_->setTexto(formatearTiempo(ms).c_str(), 3, fila);
    }
}

void CPanelInformacion::lecturaMeta(CEstadoCarrera* estado)
{
    // The checkpoint chosen with the mouse; -1 when there is none or no mouse selection exists.
    const int c = seleccion_ != nullptr ? seleccion_->getMetaSeleccionada() : -1;
    const CVigilanteEtapa* v = estado->getVigilante();
    // `enCarrera` holds only when the index is one of the referee's checkpoints; otherwise nobody
    // counts as passed.
    const bool enCarrera = v != nullptr && c >= 0 && c < v->numMetas();
    const int n = enCarrera ? static_cast<int>(v->getPasos(c).size()) : 0;
    char buffer[512];
    // A new checkpoint or a switch into this mode rewrites everything; later frames only react to
    // new riders passing.
    if (c != meta_ || cambioModo_) {
        meta_ = c;
        TDatosEtiqueta etiqueta;
        const bool hay = hud_->getEtiqueta(c, etiqueta);
        escribir(titulo_, hay && !etiqueta.nombre.empty() ? etiqueta.nombre : " ");
        escribir(subtitulo_, hay && !etiqueta.etiqueta.empty() ? etiqueta.etiqueta : " ");
        if (c >= 0) {
            // An index the referee does not know is measured as the finish itself, which reads 0.0
            // km.
            const int punto = enCarrera ? v->getMeta(c).punto : puntoLlegada(*estado);
            const float km = static_cast<float>(puntoLlegada(*estado) - punto) * 0.0005f;
            std::snprintf(buffer, sizeof buffer, "%s: %d\n%s: %02.01f\n", texto("LLEG"), n, texto("KMMT"),
                static_cast<double>(km));
            escribir(texto_, buffer);
            listarPasos(*estado, c);
            pasos_ = n;
        }
    } else if (c >= 0 && n != pasos_ && n > 0) { // reached: someone has been timed there
        listarPasos(*estado, c);
        pasos_ = n;
        TDatosEtiqueta etiqueta;
        const float distancia = hud_->getEtiqueta(c, etiqueta) ? etiqueta.distancia : 0.0f;
        std::snprintf(buffer, sizeof buffer, "%s: %d\n%s %02.01f\n", texto("LLEG"), n, texto("POSm"),
            static_cast<double>(distancia * 0.001f));
        escribir(texto_, buffer);
    }
}

void CPanelInformacion::procesarEvento(CEventoControl* evento)
{
    if (evento == nullptr)
        return;
    if (evento->codigo == EV_BOTON_PULSADO && evento->id == kBotonLista) {
        // Showing the list again sets `refrescarLista_`, so the next readout rebuilds it from
        // fresh data.
        listaOculta_ = !listaOculta_;
        if (marco_ != nullptr)
            marco_->setOculto(listaOculta_);
        if (!listaOculta_)
            refrescarLista_ = true;
    } else if (evento->codigo == EV_MULTILISTA_PULSADA && evento->id == kLista && lista_ != nullptr && hud_ != nullptr) {
        // The event's value is the clicked row; a row outside the list is ignored.
        const int fila = evento->valor;
        if (fila < 0 || fila >= lista_->getNumFilas())
            return;
        hud_->elegirCiclista(lista_->getValor(fila, 1));
        // Stops the next rider readout from scrolling the row the player has just clicked.
        desplazar_ = false;
        hud_->setModoSeguimiento(CSeleccionHud::kModoCiclista);
        hud_->seguirCiclista();
    }
}
