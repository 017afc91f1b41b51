/*
 * Implements the GUI system and registers it as the process's single instance. Groups live in a
 * map by id that owns them, while the shown list holds borrowed pointers ordered bottom to top.
 * Each frame, actualizar runs the mouse pass over the shown groups from the top down, adding each
 * group's area to an occlusion list for the groups below, then delivers the events that controls
 * queued; dibujar draws the same list from the bottom up. Teardown takes groups out of the map and
 * the shown list before destroying them, because control destructors may call back in. Liveness
 * tokens from testigo() let loops detect a group or control destroyed by a callback.
 */
#include "gui/gestor_controles.h"

#include <algorithm>

#include "core/informe_error.h"
#include "core/matriz.h"
#include "core/propiedades.h"
#include "core/sistema_ficheros.h"
#include "engine/dispositivo_entrada.h"
#include "engine/dispositivo_render.h"
#include "gui/capas.h"
#include "gui/factoria.h"

namespace {

// Set by the constructor and cleared only by the destructor of that same object, so when a second
// system exists, destroying the first leaves the pointer on the newer one.
CGestorControles* g_instancia = nullptr;

} // namespace

CEscuchaControl::~CEscuchaControl()
{
    // A listener dying after the system is gone has nothing to cancel; otherwise its queued events
    // are voided and the controls drop it, so no queued delivery reaches it.
    if (g_instancia != nullptr)
        g_instancia->anularEscucha(this);
}

CGestorControles::CGestorControles()
{
    g_instancia = this;
    // Without an input device there is no client; actualizar then runs no mouse pass, though
    // queued events are still delivered.
    if (CDispositivoEntrada* entrada = getDispositivoEntrada())
        cliente_ = entrada->crearCliente();
    CGestorCapas::crear();
}

CGestorControles::~CGestorControles()
{
    // The map is emptied into a local before the groups are destroyed, so control destructors that
    // look up groups or the shown list find them already gone.
    std::map<int, std::unique_ptr<CGrupoControles>> grupos;
    grupos.swap(grupos_);
    mostrados_.clear();
    grupos.clear();
    if (CGestorCapas* capas = CGestorCapas::get())
        capas->liberarTodo();
    if (CDispositivoEntrada* entrada = getDispositivoEntrada(); entrada != nullptr && cliente_ != nullptr)
        entrada->eliminarCliente(cliente_);
    cliente_ = nullptr;
    cola_.clear();
    CGestorCapas::destruir();
    if (g_instancia == this)
        g_instancia = nullptr;
}

CGestorControles* CGestorControles::instancia()
{
    return g_instancia;
}

void CGestorControles::setFuentePorDefecto(const char* fuente)
{
    if (fuente != nullptr)
        fuentePorDefecto_ = fuente;
}

int CGestorControles::cargarDefinicion(const char* ruta)
{
    CFichero* f = ruta != nullptr ? CSistemaFicheros::abrir(ruta, false, true) : nullptr;
    // The reader is built from the open file, which is closed before the tree is used.
    CFicheroPropiedades fichero(f);
    CSistemaFicheros::cerrar(f);
    if (fichero.getError() == ERROR_PROPIEDADES_SIN_FICHERO) {
        reportarErrorFormato("GUI: NO SE PUEDE ABRIR %s", ruta != nullptr ? ruta : "(NULL)");
        return 0;
    }
    // Other read errors are only reported: whatever tree was read is still used, and the call
    // returns 1.
    if (fichero.hayError())
        reportarErrorFormato(
            "GUI: ERROR %d AL LEER %s EN LA POSICION %d", fichero.getError(), ruta, fichero.getPosicionError());
    CNodoPropiedades* raiz = fichero.getRaiz();
    // Without a GLOBAL section the keys read as absent.
    CNodoPropiedades* global = raiz->tieneHijo("GLOBAL") ? raiz->getHijo("GLOBAL") : nullptr;
    const char* fuente = global != nullptr && global->tieneClave("font") ? global->getTexto("font") : nullptr;
    // A script always sets the default font, replacing one set earlier through
    // setFuentePorDefecto; without a font key it becomes "bad_font".
    fuentePorDefecto_ = fuente != nullptr ? fuente : "bad_font";
    const char* texturas = global != nullptr && global->tieneClave("path_tex") ? global->getTexto("path_tex") : nullptr;
    rutaTexturas_ = texturas != nullptr ? texturas : "";
    if (!raiz->tieneHijo("GRUPOS")) {
        reportarErrorFormato("GUI: %s SIN SECCION GRUPOS", ruta);
        return 0;
    }
    for (CNodoPropiedades* seccion : raiz->getHijo("GRUPOS")->hijos()) {
        if (!seccion->tieneClave("id")) {
            reportarErrorFormato("GUI: GRUPO %s SIN ID", seccion->getNombre());
            continue;
        }
        // A section whose id cannot be read gets -1 and is rejected below as invalid.
        const int id = leerEnteroClave(seccion, "id", -1);
        // Ids 0 to 9999 name script groups, created here on first sight; a repeated id adds its
        // controls to the same group. A larger id is accepted only when crearGrupo already made
        // it, e.g. 10000 after one call; a negative id never is.
        if (id <= 9999 && buscarGrupo(id) == nullptr)
            crearGrupoConId(id, 0);
        CGrupoControles* grupo = buscarGrupo(id);
        if (grupo == nullptr) {
            reportarErrorFormato("GUI: GRUPO %s CON ID %d NO VALIDO", seccion->getNombre(), id);
            continue;
        }
        // Building controls may run code that destroys the group; the token reports this, and then
        // the remaining sections are not built.
        auto vivo = grupo->testigo();
        construirControles(seccion, grupo, nullptr);
        if (!*vivo)
            break;
    }
    return 1;
}

// ---- groups ----

CGrupoControles* CGestorControles::buscarGrupo(int grupo) const
{
    auto it = grupos_.find(grupo);
    return it != grupos_.end() ? it->second.get() : nullptr;
}

std::vector<int> CGestorControles::getIdsGrupos() const
{
    std::vector<int> ids;
    ids.reserve(grupos_.size());
    for (const auto& [id, g] : grupos_)
        ids.push_back(id);
    return ids;
}

int CGestorControles::crearGrupo(int flags)
{
    // Generated ids start at 10000, above the script range, so crearGrupoConId and crearGrupo
    // never give out the same id.
    const int id = ++ultimoGrupo_;
    grupos_[id] = std::make_unique<CGrupoControles>(id, flags);
    return id;
}

bool CGestorControles::crearGrupoConId(int id, int flags)
{
    if (id < 0 || id > 9999 || buscarGrupo(id) != nullptr)
        return false;
    grupos_[id] = std::make_unique<CGrupoControles>(id, flags);
    return true;
}

int CGestorControles::nuevoIdControl()
{
    // Control ids start at 100000 and only grow.
    return ++ultimoControl_;
}

bool CGestorControles::quitarDeMostrados(CGrupoControles* grupo)
{
    auto it = std::find(mostrados_.begin(), mostrados_.end(), grupo);
    if (it == mostrados_.end())
        return false;
    mostrados_.erase(it);
    // gruposQuitados_ stops a mouse walk in progress, and mostradosCambiados_ forces a pass next
    // frame.
    gruposQuitados_ = true;
    mostradosCambiados_ = true;
    return true;
}

bool CGestorControles::quitarControlDeGrupo(int grupo, CControl* control)
{
    CGrupoControles* g = buscarGrupo(grupo);
    return g != nullptr && g->quitarControl(control);
}

bool CGestorControles::quitarControl(CControl* control)
{
    // The first group whose root control tree contains the control removes it; false when no group
    // does.
    for (auto& [id, g] : grupos_)
        for (CControl* raiz : g->getControles())
            if (raiz->contiene(control))
                return g->quitarControl(control);
    return false;
}

void CGestorControles::destruirControlesGrupo(int grupo)
{
    if (CGrupoControles* g = buscarGrupo(grupo))
        g->destruirControles();
}

void CGestorControles::destruirTodo()
{
    // Out of the map and the shown list first: the controls' destructors may still ask the system about them.
    std::map<int, std::unique_ptr<CGrupoControles>> grupos;
    grupos.swap(grupos_);
    mostrados_.clear();
    gruposQuitados_ = true;
    mostradosCambiados_ = true;
    grupos.clear();
    if (CGestorCapas* capas = CGestorCapas::get())
        capas->liberarTodo();
}

void CGestorControles::destruirGrupo(int grupo)
{
    auto it = grupos_.find(grupo);
    if (it == grupos_.end())
        return;
    // Taken out of the map before the entry is erased and destroyed last, after leaving the shown
    // list, so nothing run during destruction finds it through the system.
    std::unique_ptr<CGrupoControles> g = std::move(it->second);
    grupos_.erase(it);
    quitarDeMostrados(g.get());
    g.reset();
}

void CGestorControles::mostrarGrupo(int grupo)
{
    CGrupoControles* g = buscarGrupo(grupo);
    // Only a hidden group is shown, so a group is never added to the list twice; it joins at the
    // back, which is the top.
    if (g == nullptr || !g->getOculto())
        return;
    mostrados_.push_back(g);
    gruposAgregados_ = true;
    mostradosCambiados_ = true;
    g->setOculto(false);
}

void CGestorControles::ocultarGrupo(int grupo)
{
    CGrupoControles* g = buscarGrupo(grupo);
    if (g == nullptr || g->getOculto())
        return;
    quitarDeMostrados(g);
    g->setOculto(true);
}

void CGestorControles::traerAlFrente(int grupo)
{
    CGrupoControles* g = buscarGrupo(grupo);
    // Only groups flagged GF_AL_FRENTE move to the top; the back of the list is walked first and
    // drawn last. This reordering does not mark the shown list as changed.
    if (g == nullptr || mostrados_.empty() || !(g->getFlags() & GF_AL_FRENTE) || mostrados_.back() == g)
        return;
    auto it = std::find(mostrados_.begin(), mostrados_.end(), g);
    if (it == mostrados_.end())
        return;
    mostrados_.erase(it);
    mostrados_.push_back(g);
}

void CGestorControles::enviarAlFondo(int grupo)
{
    CGrupoControles* g = buscarGrupo(grupo);
    // Any shown group can be sent to the front of the list, which is the bottom: walked last and
    // drawn first. A group that is not shown is left alone.
    if (g == nullptr || mostrados_.empty() || mostrados_.front() == g)
        return;
    auto it = std::find(mostrados_.begin(), mostrados_.end(), g);
    if (it == mostrados_.end())
        return;
    mostrados_.erase(it);
    mostrados_.insert(mostrados_.begin(), g);
}

CControl* CGestorControles::agregarEscucha(int grupo, int control, CEscuchaControl* escucha)
{
    CGrupoControles* g = buscarGrupo(grupo);
    return g != nullptr ? g->agregarEscucha(control, escucha) : nullptr;
}

bool CGestorControles::quitarEscucha(int grupo, int control, CEscuchaControl* escucha)
{
    CGrupoControles* g = buscarGrupo(grupo);
    return g != nullptr && g->quitarEscucha(control, escucha);
}

// ---- events and capture ----

void CGestorControles::encolarEvento(CEscuchaControl* escucha, const CEventoControl& evento)
{
    // Events are only queued here; listeners receive them at the end of actualizar, after the
    // mouse pass.
    cola_.push_back(EntradaCola{escucha, evento});
}

void CGestorControles::anularEventos(const CControl* control)
{
    // Cancelled entries stay in the queue with a null control, so the delivery loop's indices stay
    // valid; that loop skips them.
    for (EntradaCola& e : cola_)
        if (e.evento.control == control)
            e.evento.control = nullptr;
}

void CGestorControles::anularEscucha(const CEscuchaControl* escucha)
{
    for (EntradaCola& e : cola_)
        if (e.escucha == escucha)
            e.escucha = nullptr;
    auto* quitar = const_cast<CEscuchaControl*>(escucha);
    for (auto& [id, g] : grupos_)
        for (CControl* c : g->getControles())
            c->olvidarEscucha(quitar);
}

bool CGestorControles::capturarRaton(CControl* control)
{
    // The first capturer keeps the mouse until it releases it; any other request, even by the same
    // control, is refused.
    if (capturado_ != nullptr)
        return false;
    capturado_ = control;
    return true;
}

void CGestorControles::liberarCaptura(const CControl* control)
{
    // A release by a control that does not hold the capture does nothing.
    if (capturado_ == control)
        capturado_ = nullptr;
}

// ---- the frame ----

void CGestorControles::actualizar()
{
    // Read and cleared before the pass, so a show or hide done by handlers during this pass
    // requests another pass next frame.
    const bool mostradosCambiados = mostradosCambiados_;
    mostradosCambiados_ = false;
    if (cliente_ != nullptr && getDispositivoEntrada() != nullptr &&
        (cliente_->hayActividadRaton() || mostradosCambiados)) {
        if (capturado_ != nullptr) {
            // The captured control reports whether it keeps the capture, and it may be destroyed
            // meanwhile, so its answer is used only while its token says it lives. A kept capture
            // gets the mouse with an empty occlusion list, before the groups and regardless of
            // what covers it.
            capturaMantenida_ = false;
            CControl* capturado = capturado_;
            auto vivo = capturado->testigo();
            const bool mantenida = capturado->comprobarCaptura();
            if (*vivo) {
                capturaMantenida_ = mantenida;
                if (mantenida)
                    capturado->procesarRaton(ListaOclusion());
            }
        }
        if (!mostrados_.empty()) {
            // Cleared just before the walk, so they report only changes made by this walk's
            // handlers.
            gruposQuitados_ = false;
            gruposAgregados_ = false;
            ListaOclusion lista;
            // From the top group down; by index, since a press may bring its group to the front under the walk.
            for (std::size_t i = mostrados_.size(); i-- > 0;) {
                // Guards the index against a list shortened under the walk.
                if (i >= mostrados_.size())
                    break;
                CGrupoControles* g = mostrados_[i];
                // Known before the group's first pass, so that a group taking no input never gets one.
                g->tomaEntrada = !(g->getFlags() & GF_SIN_ENTRADA);
                g->procesarRaton(lista);
                // A group hidden or destroyed (maybe this one) or shown under the walk ends it.
                if (gruposQuitados_ || gruposAgregados_)
                    break;
                // A modal group ends the walk: the groups below it get no mouse pass this frame.
                if (g->getFlags() & GF_MODAL)
                    break;
                // This group's area joins the occlusion list handed to the groups below it.
                g->agregarOclusion(lista);
            }
        }
    }
    // The input client's pass is closed every frame, even when no mouse pass ran.
    if (cliente_ != nullptr && getDispositivoEntrada() != nullptr)
        cliente_->terminarPasadaRaton();
    // By index with the count read again: listeners may queue more events (delivered in this pass, after the
    // others) and the storage may move, so each listener gets its own copy.
    for (std::size_t i = 0; i < cola_.size(); ++i) {
        EntradaCola entrada = cola_[i];
        // Entries voided by anularEventos or anularEscucha are skipped.
        if (entrada.evento.control == nullptr || entrada.escucha == nullptr)
            continue;
        entrada.escucha->procesarEvento(&entrada.evento);
    }
    cola_.clear();
}

void CGestorControles::dibujar()
{
    if (CDispositivoRender* d = getDispositivoRender()) {
        // World and view transforms are reset to identity before any group draws.
        const CMatriz identidad;
        d->setTransformacion(TRANSFORMACION_MUNDO, &identidad);
        d->setTransformacion(TRANSFORMACION_VISTA, &identidad);
    }
    // Handlers of the pass (ticks, delayed clicks) may hide or destroy groups: a group that went or was hidden
    // is skipped.
    std::vector<std::pair<CGrupoControles*, std::shared_ptr<const bool>>> grupos;
    grupos.reserve(mostrados_.size());
    // A snapshot of the shown list, bottom first, with each group's liveness token, so the walk is
    // unaffected when a handler changes the list.
    for (CGrupoControles* g : mostrados_)
        grupos.emplace_back(g, g->testigo());
    for (auto& [g, vivo] : grupos)
        if (*vivo && !g->getOculto())
            g->dibujar();
    // The current tooltip draws last, above every group.
    if (tooltipActual_ != nullptr)
        tooltipActual_->dibujar();
}

std::unique_ptr<CServicioGui> crearGestorControles()
{
    return std::make_unique<CGestorControles>();
}

void conectarServicioGui()
{
    // Stores the factory function, not a system; the scheduler calls it to build one.
    serviciosFrame().crearGui = crearGestorControles;
}

void desconectarServicioGui()
{
    serviciosFrame().crearGui = nullptr;
}
