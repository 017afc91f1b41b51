/*
 * Runs the frame's input listeners and interface tasks in per-frame passes, with additions and
 * removals queued so that a pass in progress never sees its list grow or shift. A removal nulls
 * the object's slot at once and queues the erase, and the queue is applied at the start of the
 * next input or task pass. The manager also owns the GUI controls and the music player built from
 * the frame services. One global instance is created, queried and destroyed through the free
 * functions at the end.
 */
#include "app/gestor_entrada.h"

#include <algorithm>
#include <new>

#include "app/escucha_entrada.h"
#include "app/servicios_frame.h"
#include "app/tarea_interfaz.h"

namespace {

constexpr const char* kRutaCursores = "gfx/cursores/cursores.dat";
constexpr const char* kFuenteInterfaz = "ocr12.dat";

// g_gestorListo is false while the manager is being destroyed, so gestorEntradaListo answers false
// even though g_gestor is still set.
CGestorEntrada* g_gestor = nullptr;
bool g_gestorListo = false;
// The manager's input client, reachable without the manager; it is cleared when the manager that
// created it is destroyed.
CClienteEntrada* g_cliente = nullptr;

// Copies a list without the slots nulled by pending removals, so callers get only live objects.
template <class T>
std::vector<T*> sinHuecos(const std::vector<T*>& lista)
{
    std::vector<T*> copia;
    std::copy_if(lista.begin(), lista.end(), std::back_inserter(copia), [](T* o) { return o != nullptr; });
    return copia;
}

} // namespace

CGestorEntrada::CGestorEntrada()
{
    ServiciosFrame& servicios = serviciosFrame();
    // Without an input service, or with one not ready after loading the cursors, no client is
    // created.
    if (servicios.entrada != nullptr) {
        servicios.entrada->cargarCursores(kRutaCursores);
        if (servicios.entrada->listo()) {
            cliente_ = servicios.entrada->crearCliente();
            g_cliente = cliente_;
        }
    }
    if (servicios.crearGui)
        gestorControles_ = servicios.crearGui();
    if (gestorControles_)
        gestorControles_->setFuentePorDefecto(kFuenteInterfaz);
    if (servicios.crearMusica)
        musica_ = servicios.crearMusica();
}

CGestorEntrada::~CGestorEntrada()
{
    // The client goes back to the input service before the GUI and the music are released;
    // g_cliente is cleared only while it still names this manager's client.
    CServicioEntrada* entrada = serviciosFrame().entrada;
    if (entrada != nullptr && cliente_ != nullptr)
        entrada->eliminarCliente(cliente_);
    if (g_cliente == cliente_)
        g_cliente = nullptr;
    cliente_ = nullptr;
    gestorControles_.reset();
    musica_.reset();
}

template <class T>
void CGestorEntrada::aplicarCambios(std::vector<Cambio<T>>& cambios, std::vector<T*>& lista, int agregar,
                                    int quitar)
{
    // Slots nulled by quitarAhora are dropped first, so the list only shrinks here, between
    // passes.
    std::erase(lista, nullptr);
    for (const Cambio<T>& c : cambios) {
        if (c.operacion == agregar) {
            lista.push_back(c.objeto);
        } else if (c.operacion == quitar && !c.hecho) {
            auto it = std::find(lista.begin(), lista.end(), c.objeto);
            if (it != lista.end())
                lista.erase(it);
        }
    }
    cambios.clear();
}

template <class T>
void CGestorEntrada::quitarAhora(std::vector<Cambio<T>>& cambios, std::vector<T*>& lista, T* objeto, int quitar)
{
    // The slot is emptied now, so that neither this pass nor a later one of the frame reaches the object; the
    // list itself only shrinks when the queue is applied.
    auto it = std::find(lista.begin(), lista.end(), objeto);
    const bool enLista = objeto != nullptr && it != lista.end();
    if (enLista)
        *it = nullptr;
    // hecho records whether the slot was emptied here, so that aplicarCambios does not search for
    // it again.
    cambios.push_back(Cambio<T>{quitar, objeto, enLista});
}

void CGestorEntrada::pasadaEntrada()
{
    if (hayEscuchasPendientes_) {
        aplicarCambios(escuchasPendientes_, escuchas_, AGREGAR_ESCUCHA, QUITAR_ESCUCHA);
        hayEscuchasPendientes_ = false;
    }
    // Reset before the loop: a pararPasadaEscuchas call made by a listener stops only the
    // listeners left in this pass.
    pararEscuchas_ = false;
    // Indexed on purpose: additions go to the pending queue and removals only null a slot, so the
    // size and positions stay fixed during the pass.
    for (std::size_t i = 0; i < escuchas_.size(); ++i) {
        CEscuchaEntrada* escucha = escuchas_[i];
        // Only a listener whose activo is exactly 1 is handed the client, which may be null.
        if (escucha == nullptr || escucha->activo != 1)
            continue;
        escucha->procesarEntrada(cliente_);
        if (pararEscuchas_)
            break;
    }
    // The controls update even when a listener stopped the pass early.
    if (gestorControles_)
        gestorControles_->actualizar();
}

void CGestorEntrada::pasadaTareas()
{
    if (hayTareasPendientes_) {
        aplicarCambios(tareasPendientes_, tareas_, AGREGAR_TAREA, QUITAR_TAREA);
        hayTareasPendientes_ = false;
    }
    pararTareas_ = false;
    for (std::size_t i = 0; i < tareas_.size(); ++i) {
        CTareaInterfaz* tarea = tareas_[i];
        if (tarea == nullptr)
            continue;
        tarea->dibujarSiActiva();
        if (pararTareas_)
            break;
    }
}

void CGestorEntrada::pasadaTareasDespues()
{
    // This second task pass applies no pending changes: it walks the list as the first pass left
    // it, minus any slots nulled since.
    pararTareas_ = false;
    for (std::size_t i = 0; i < tareas_.size(); ++i) {
        CTareaInterfaz* tarea = tareas_[i];
        if (tarea == nullptr)
            continue;
        tarea->dibujarDespuesSiActiva();
        if (pararTareas_)
            break;
    }
    if (gestorControles_)
        gestorControles_->dibujar();
    CServicioEntrada* entrada = serviciosFrame().entrada;
    if (dibujarCursor_ && entrada != nullptr)
        entrada->dibujarCursor();
    if (musica_)
        musica_->update();
}

int CGestorEntrada::cargarDefinicionInterfaz(const char* ruta)
{
    // Without GUI controls nothing is loaded and 0 is returned.
    return gestorControles_ ? gestorControles_->cargarDefinicion(ruta) : 0;
}

void CGestorEntrada::setDibujarCursor(bool dibujar)
{
    dibujarCursor_ = dibujar;
}

void CGestorEntrada::crearMusica()
{
    const ServiciosFrame& servicios = serviciosFrame();
    // Does nothing while a player exists, so repeated calls keep one player.
    if (!musica_ && servicios.crearMusica)
        musica_ = servicios.crearMusica();
}

void CGestorEntrada::destruirMusica()
{
    musica_.reset();
}

void CGestorEntrada::agregarTarea(CTareaInterfaz* tarea)
{
    tareasPendientes_.push_back(Cambio<CTareaInterfaz>{AGREGAR_TAREA, tarea, false});
    hayTareasPendientes_ = true;
}

void CGestorEntrada::quitarTarea(CTareaInterfaz* tarea)
{
    quitarAhora(tareasPendientes_, tareas_, tarea, QUITAR_TAREA);
    hayTareasPendientes_ = true;
}

void CGestorEntrada::agregarEscucha(CEscuchaEntrada* escucha)
{
    escuchasPendientes_.push_back(Cambio<CEscuchaEntrada>{AGREGAR_ESCUCHA, escucha, false});
    hayEscuchasPendientes_ = true;
}

void CGestorEntrada::quitarEscucha(CEscuchaEntrada* escucha)
{
    quitarAhora(escuchasPendientes_, escuchas_, escucha, QUITAR_ESCUCHA);
    hayEscuchasPendientes_ = true;
}

void CGestorEntrada::pararPasadaTareas(CTareaInterfaz* tarea)
{
    // Only a task in the current list stops the pass; null or a task that is still only queued is
    // ignored.
    if (tarea != nullptr && std::find(tareas_.begin(), tareas_.end(), tarea) != tareas_.end())
        pararTareas_ = true;
}

void CGestorEntrada::pararPasadaEscuchas(CEscuchaEntrada* escucha)
{
    if (escucha != nullptr && std::find(escuchas_.begin(), escuchas_.end(), escucha) != escuchas_.end())
        pararEscuchas_ = true;
}

std::vector<CTareaInterfaz*> CGestorEntrada::getTareas() const
{
    return sinHuecos(tareas_);
}

std::vector<CEscuchaEntrada*> CGestorEntrada::getEscuchas() const
{
    return sinHuecos(escuchas_);
}

bool crearGestorEntrada()
{
    // A second call answers with the existing state instead of creating another; during
    // destruction, with g_gestor still set and not ready, it answers false.
    if (g_gestor != nullptr)
        return g_gestorListo;
    g_gestorListo = false;
    // With nothrow new, a failed allocation leaves g_gestor null and answers false instead of
    // throwing.
    g_gestor = new (std::nothrow) CGestorEntrada;
    g_gestorListo = g_gestor != nullptr;
    return g_gestorListo;
}

void destruirGestorEntrada()
{
    // Not ready first: tasks and listeners that the scheduler's members destroy must not queue anything.
    g_gestorListo = false;
    delete g_gestor;
    g_gestor = nullptr;
}

CGestorEntrada* getGestorEntrada()
{
    return g_gestor;
}

bool gestorEntradaListo()
{
    return g_gestor != nullptr && g_gestorListo;
}

CClienteEntrada* getClienteGestorEntrada()
{
    return g_cliente;
}
