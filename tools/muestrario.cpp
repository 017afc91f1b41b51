/*
 * Runs a control showcase. CSesionMuestrario brings up a window, or a recording render layer when
 * none is wanted, then the graphics system in the game's mode, a message-driven input device and a
 * control manager. Each call to frame() pumps the window's messages and draws one frame.
 * CMuestrario loads a definition script into the manager's instance, fills each control with
 * sample data, listens to every control and sends each event as a text line to its output
 * callback. cargar returns false when there is no manager instance, so a session should be started
 * first. arbol lists every loaded group with its control tree, using tipo to name each control.
 */
#include "tools/muestrario.h"

#include <cstdio>
#include <iterator>
#include <vector>

#include "engine/captura_pantalla.h"
#include "engine/dispositivo_entrada.h"
#include "engine/dispositivo_render.h"
#include "engine/sistema_grafico.h"
#include "gui/barra.h"
#include "gui/control_grafico.h"
#include "gui/desplazador.h"
#include "gui/edit.h"
#include "gui/estatico2d.h"
#include "gui/gestor_controles.h"
#include "gui/graf_perfil.h"
#include "gui/grafica.h"
#include "gui/grupo_sel.h"
#include "gui/lista_texto.h"
#include "gui/multi_lista.h"
#include "gui/temporizador.h"
#include "gui/texto.h"
#include "platform/capa_grabadora.h"
#include "platform/mensajes.h"
#include "platform/ventana.h"

namespace {

// The last group id a definition script may give.
constexpr int kMaxGrupoGuion = 9999;

// The icon sheet of the profile graph's route events. The numbers passed with it in rellenar place
// each icon on this sheet.
constexpr const char kIconos[] = "gfx/controles/interface02.tga";

// Invented riders of the default teams' kind: number, name, team.
const char* const kFilas[][3] = {
    {"1", "Arno Velasco", "Team Meridia"},
    {"2", "Bruno Castellet", "Team Meridia"},
    {"11", "Claes Ostervik", "Nordkap Cycling"},
    {"12", "Dario Fenoglio", "Nordkap Cycling"},
    {"21", "Emile Durandeau", "Vallon Sport"},
    {"22", "Ferran Solsona", "Vallon Sport"},
    {"31", "Gerrit van Aalst", "Polder Pro"},
    {"32", "Hugo Mariscal", "Polder Pro"},
};

// The switches of a selection group show which one is chosen.
void mostrarEleccion(GrupoSel* grupoSel)
{
    // A selection group's switches are synchronised with its choice: each switch is pressed
    // exactly when it is the selected one.
    for (CControl* h : grupoSel->getHijos())
        if (auto* sw = dynamic_cast<Switch*>(h))
            sw->setPulsado(sw->getSeleccionado());
}

// Puts sample data into one control, chosen by its type. The first matching branch wins, so a
// control gets at most one kind of data.
void rellenar(CControl* c)
{
    if (auto* m = dynamic_cast<Multilista*>(c)) {
        for (int r = 0; r < int(std::size(kFilas)); ++r) {
            // One row is inserted per sample rider. Columns beyond the list's count are skipped,
            // so a list with two columns shows number and name only.
            m->insertarFila(-1);
            for (int col = 0; col < 3 && col < m->getNumColumnas(); ++col)
                m->setTexto(kFilas[r][col], col, r, r);
        }
    } else if (auto* l = dynamic_cast<ListaTextos*>(c);
               l != nullptr && dynamic_cast<Multilista*>(c->getPadre()) == nullptr) {
        for (const char* fila : {"Flat stage", "Hilly stage", "Mountain stage", "Time trial", "Team time trial"})
            l->agregarFila(fila);
    } else if (auto* g = dynamic_cast<Grafica*>(c)) {
        // Both series share an x range of 0 to 10 and a y range of 0 to 100, which the eleven
        // points below fill.
        const int forma = g->agregarSerie(0xFF30C0F0, 0.0f, 10.0f, 0.0f, 100.0f);
        const int moral = g->agregarSerie(0xFFF0D020, 0.0f, 10.0f, 0.0f, 100.0f);
        const float valores[][2] = {{40, 70}, {55, 65}, {62, 72}, {70, 60}, {78, 55}, {74, 68}, {80, 75}, {86, 70},
            {84, 82}, {90, 78}, {88, 85}};
        // i runs 0 to 10, matching the eleven rows of valores.
        for (int i = 0; i <= 10; ++i) {
            g->agregarPunto(forma, float(i), valores[i][0]);
            g->agregarPunto(moral, float(i), valores[i][1]);
        }
    } else if (auto* p = dynamic_cast<GrafPerfil*>(c)) {
        // A mountain stage of 150 km: points every few kilometres, then the icons of its route events.
        const int puntos[][2] = {{0, 210}, {20000, 340}, {35000, 520}, {50000, 900}, {62000, 1450}, {70000, 1700},
            {82000, 980}, {100000, 640}, {118000, 1100}, {135000, 1620}, {150000, 1860}};
        // Each point is a pair: distance in metres, then altitude.
        for (const auto& q : puntos)
            p->agregarPunto(q[0], q[1]);
        // The four icons sit at 20, 70, 100 and 150 km, the last at the finish.
        p->agregarIcono(kIconos, 15, 14, 226, 81, 20000, 1, -7, 15);  // intermediate sprint
        p->agregarIcono(kIconos, 15, 14, 241, 67, 70000, 1, -7, 15);  // first-category climb
        p->agregarIcono(kIconos, 15, 14, 211, 81, 100000, 1, -7, 15); // feed zone
        p->agregarIcono(kIconos, 15, 14, 196, 81, 150000, 1, -7, 15); // special-category climb
        // The first value equals the distance of the last point, 150000.
        p->setEscalas(150000, -300, 3500);
    } else if (auto* d = dynamic_cast<Desplazador*>(c);
               d != nullptr && dynamic_cast<Multilista*>(c->getPadre()) == nullptr) {
        // Only stand-alone scrollers get a range here.
        d->setRango(0, 0, 20);
    } else if (auto* grupoSel = dynamic_cast<GrupoSel*>(c)) {
        mostrarEleccion(grupoSel);
    } else if (dynamic_cast<Temp*>(c) != nullptr) {
        // A script gives a timer no flags: it ticks only when its screen says so.
        c->setFlags(c->getFlags() | CF_TICK);
    }
}

// The entry boxes of one group, in tree order.
void buscarEdits(CControl* c, std::vector<Edit*>& edits)
{
    // The depth-first walk collects entry boxes in tree order, which is the order Tab visits them
    // in.
    if (auto* e = dynamic_cast<Edit*>(c))
        edits.push_back(e);
    for (CControl* h : c->getHijos())
        buscarEdits(h, edits);
}

void escribirArbol(const CControl* c, int nivel, std::string& texto)
{
    const RectControl& r = c->getRect();
    char linea[160];
    // Each level indents by two spaces, giving lines like "  Boton id 12 (40, 80) 100 x 20 modo
    // 0x3".
    std::snprintf(linea, sizeof linea, "%*s%s id %d (%d, %d) %d x %d modo 0x%x\n", 2 * nivel, "", CMuestrario::tipo(c),
        c->getId(), r.izquierda, r.superior, r.ancho, r.alto, unsigned(c->getFlags()));
    texto += linea;
    for (const CControl* h : c->getHijos())
        escribirArbol(h, nivel + 1, texto);
}

// Set when the window is destroyed or a quit message arrives, and cleared by iniciar; once set,
// frame returns false.
bool g_ventanaCerrada = false;

plataforma::ResultadoMensaje procedimiento(
    plataforma::Ventana* ventana, unsigned mensaje, plataforma::ParamW wParam, plataforma::ParamL lParam)
{
    using namespace plataforma;
    CDispositivoEntrada* entrada = getDispositivoEntrada();
    switch (mensaje) {
    case WM_ACTIVATE:
        if (entrada != nullptr)
            entrada->setActivo((wParam & 0xFFFF) != WA_INACTIVE);
        break;
    case WM_DESTROY:
        g_ventanaCerrada = true;
        break;
    // Only input reaches the device: any other message would end the frame's mouse activity.
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
        if (entrada != nullptr)
            entrada->procesarMensaje(mensaje, wParam, lParam);
        // Input messages return 0 here without default processing.
        return 0;
    default:
        break;
    }
    return procesarPorDefecto(ventana, mensaje, wParam, lParam);
}

} // namespace

CSesionMuestrario::CSesionMuestrario() = default;

CSesionMuestrario::~CSesionMuestrario()
{
    // terminar returns at once if the session was never started, so destroying an unused session
    // is harmless.
    terminar();
}

bool CSesionMuestrario::iniciar(bool conVentana, std::string& error)
{
    // Any earlier session is torn down first, so calling iniciar twice restarts cleanly.
    terminar();
    // Marked as started before anything is created, so each failure path's terminar call frees
    // what was made so far.
    iniciada_ = true;
    g_ventanaCerrada = false;
    if (conVentana) {
        ventana_ = plataforma::crearVentana(kTituloMuestrario, 800, 600, procedimiento);
        if (ventana_ == nullptr) {
            error = std::string("no window: ") + plataforma::errorVentana();
            terminar();
            return false;
        }
        plataforma::mostrarVentana(ventana_, true);
    } else {
        // Without a window, the render device is created on a recording layer, and frames can then
        // be read back in frame.
        crearDispositivoRender(false, std::make_unique<plataforma::CapaGrabadora>());
    }
    CSistemaGrafico* sistema = getSistemaGrafico();
    CConfigVideo config;
    // The recording stand-in has no window to draw in: it takes the mode as a full screen.
    config.pantallaCompleta = !conVentana;
    config.tarjeta = 0;
    config.dispositivo3D = 0;
    config.setRutaTexturas(kRutaTexturasJuego);
    config.setRutaFuentes(kRutaFuentesJuego);
    config.setFuente(kFuenteJuego);
    // Any one of these failing stops start-up: no graphics system, no card, no matching mode or a
    // refused mode.
    if (sistema == nullptr || sistema->getNumTarjetas() == 0 || !sistema->buscarModo(config.modo, 0, kModoJuego) ||
        !sistema->setModo(ventana_, nullptr, config)) {
        error = "the graphics engine does not start in 800 x 600";
        terminar();
        return false;
    }
    // The system's own cursor: positions come with the window's mouse messages.
    CDispositivoEntrada* entrada = crearDispositivoEntrada(kEntradaMensajes, ventana_);
    if (entrada == nullptr) {
        error = "the input device does not start";
        terminar();
        return false;
    }
    // Without a window no activation message ever arrives, so the device is switched on here.
    if (!conVentana || plataforma::ventanaSiempreActiva())
        entrada->setActivo(true);
    // The control manager is created last, once graphics and input exist.
    gui_ = std::make_unique<CGestorControles>();
    return true;
}

void CSesionMuestrario::terminar()
{
    // Guards against running twice, for example from a failed iniciar and then the destructor.
    if (!iniciada_)
        return;
    iniciada_ = false;
    // Torn down in the reverse of creation: controls, input, graphics system, then window.
    gui_.reset();
    liberarDispositivoEntrada();
    liberarSistemaGrafico();
    if (ventana_ != nullptr)
        plataforma::destruirVentana(ventana_);
    ventana_ = nullptr;
    // Messages left over are dropped, so none reach a later session.
    plataforma::vaciarMensajes();
}

bool CSesionMuestrario::frame(std::vector<std::uint32_t>* imagen)
{
    plataforma::Mensaje m;
    // Every pending message is handled before the frame. A quit message only marks the window as
    // closed and is not dispatched.
    while (plataforma::sacarMensaje(m)) {
        if (m.mensaje == plataforma::WM_QUIT)
            g_ventanaCerrada = true;
        else
            plataforma::despacharMensaje(m);
    }
    // Returns false without drawing once the window is closed or the session is not running.
    if (g_ventanaCerrada || !iniciada_)
        return false;
    // Controls update before the frame starts, then draw inside it, so a frame shows the state
    // after this frame's input.
    gui_->actualizar();
    iniciarFrame();
    gui_->dibujar();
    // F8 and Esc are read from the device itself: an entry box being edited holds the keyboard lock, and the
    // screenshot of a box being edited is one worth taking.
    CDispositivoEntrada* entrada = getDispositivoEntrada();
    if (entrada != nullptr && entrada->teclaPulsada(plataforma::VK_F8))
        capturarPantalla();
    // The image is read back before the frame ends. It is left empty when there is no render
    // device or the read fails.
    if (imagen != nullptr && (getDispositivoRender() == nullptr || !getDispositivoRender()->leerImagen(*imagen)))
        imagen->clear();
    finalizarFrame();
    // Returns true to keep going until Esc is pressed; with no input device it never stops on its
    // own.
    return entrada == nullptr || !entrada->teclaPulsada(plataforma::VK_ESCAPE);
}

CMuestrario::CMuestrario(Salida salida) : salida_(std::move(salida))
{
}

CMuestrario::~CMuestrario() = default;

bool CMuestrario::cargar(const char* guion)
{
    CGestorControles* gui = CGestorControles::instancia();
    // Fails when there is no manager instance or when loading the script gives no result.
    if (gui == nullptr || gui->cargarDefinicion(guion) == 0)
        return false;
    // Groups are found by trying every id from 0 to kMaxGrupoGuion, so a group with a larger id is
    // neither wired nor shown.
    for (int id = 0; id <= kMaxGrupoGuion; ++id)
        if (CGrupoControles* g = gui->buscarGrupo(id)) {
            std::vector<Edit*> edits;
            for (CControl* c : g->getControles()) {
                escuchar(c);
                buscarEdits(c, edits);
            }
            // Tab goes round the group's entry boxes.
            for (std::size_t i = 0; edits.size() > 1 && i < edits.size(); ++i)
                edits[i]->enlazar(edits[(i + 1) % edits.size()]);
            // The group is shown only after its controls are filled and listened to.
            gui->mostrarGrupo(id);
        }
    return true;
}

void CMuestrario::escuchar(CControl* control)
{
    // Data is filled in before the listener is added.
    rellenar(control);
    control->agregarEscuchaDirecta(this);
    for (CControl* h : control->getHijos())
        escuchar(h);
}

void CMuestrario::procesarEvento(CEventoControl* evento)
{
    // A null event is ignored.
    if (evento == nullptr)
        return;
    if (salida_)
        salida_(lineaEvento(*evento));
    // As a screen does for its choices: a switch ticked inside a selection group is chosen among its siblings.
    auto* sw = dynamic_cast<Switch*>(evento->control);
    auto* grupoSel = sw != nullptr ? dynamic_cast<GrupoSel*>(sw->getPadre()) : nullptr;
    // Only ticking (valor 1) selects. Unticking a switch sends nothing to the group, and the
    // switches are synced again after a selection.
    if (evento->codigo == EV_SWITCH_CAMBIADO && grupoSel != nullptr && evento->valor == 1) {
        // A copy is sent so that the incoming event keeps its own code.
        CEventoControl elegido = *evento;
        elegido.codigo = EV_SELECCIONAR;
        grupoSel->procesarEvento(&elegido);
        mostrarEleccion(grupoSel);
    }
}

std::string CMuestrario::lineaEvento(const CEventoControl& e)
{
    char linea[128];
    std::snprintf(
        linea, sizeof linea, "evento %d id %d valor %d extra %d extra2 %d", e.codigo, e.id, e.valor, e.extra, e.extra2);
    std::string texto = linea;
    if (const auto* edit = dynamic_cast<const Edit*>(e.control))
        texto += std::string(" texto \"") + edit->getTexto() + "\"";
    return texto;
}

// Returns a fixed name for each known type, or "?" for any other control.
const char* CMuestrario::tipo(const CControl* c)
{
    // The toolkit's own parts first: they derive from the types below or stand for none.
    if (dynamic_cast<const BarraDesplazador*>(c) != nullptr)
        return "BarraDesplazador";
    if (dynamic_cast<const Boton*>(c) != nullptr)
        return "Boton";
    if (dynamic_cast<const Barra*>(c) != nullptr)
        return "Barra";
    if (dynamic_cast<const ListaTextos*>(c) != nullptr)
        return "ListaTextos";
    if (dynamic_cast<const Desplazador*>(c) != nullptr)
        return "Desplazador";
    if (dynamic_cast<const Estatico2D*>(c) != nullptr)
        return "Estatico2D";
    if (dynamic_cast<const GrupoSel*>(c) != nullptr)
        return "GrupoSel";
    if (dynamic_cast<const Edit*>(c) != nullptr)
        return "Edit";
    if (dynamic_cast<const Temp*>(c) != nullptr)
        return "Temp";
    if (dynamic_cast<const Multilista*>(c) != nullptr)
        return "Multilista";
    if (dynamic_cast<const Grafica*>(c) != nullptr)
        return "Grafica";
    if (dynamic_cast<const GrafPerfil*>(c) != nullptr)
        return "GrafPerfil";
    if (dynamic_cast<const MultiEstatico*>(c) != nullptr)
        return "MultiEstatico";
    if (dynamic_cast<const Switch*>(c) != nullptr)
        return "Switch";
    if (dynamic_cast<const Estatico*>(c) != nullptr)
        return "Estatico";
    if (dynamic_cast<const Texto*>(c) != nullptr)
        return "Texto";
    return "?";
}

std::string CMuestrario::arbol() const
{
    // Returns an empty string when there is no manager instance.
    std::string texto;
    CGestorControles* gui = CGestorControles::instancia();
    if (gui == nullptr)
        return texto;
    // Uses the same id range as cargar, so every group that cargar shows is listed, in id order.
    for (int id = 0; id <= kMaxGrupoGuion; ++id)
        if (const CGrupoControles* g = gui->buscarGrupo(id)) {
            texto += "GRUPO " + std::to_string(id) + "\n";
            for (const CControl* c : g->getControles())
                escribirArbol(c, 1, texto);
        }
    return texto;
}
