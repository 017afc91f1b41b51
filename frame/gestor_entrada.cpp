/*
 * The single input scheduler, made by crearGestorEntrada and reached through the globals below. It
 * owns the input client, a GUI manager and music player when the frame services provide them, and
 * two pass lists, of listeners and of UI tasks. Adding and removing are always queued: a removal
 * empties the object's slot at once, and both take effect when that list's pass next applies the
 * queue. pasadaEntrada calls listeners whose activo is 1 and updates the GUI; pasadaTareas and
 * pasadaTareasDespues draw the tasks, the latter then the GUI, cursor and music.
 */
#include "frame/gestor_entrada.h"

#include <algorithm>
#include <new>

#include "frame/escucha_entrada.h"
#include "frame/servicios_frame.h"
#include "frame/tarea_interfaz.h"

namespace {

constexpr const char* kRutaCursores = "gfx/cursores/cursores.dat";
constexpr const char* kFuenteInterfaz = "ocr12.dat";

CGestorEntrada* g_gestor = nullptr;
// Separate from g_gestor: false while the scheduler is being built and from the start of its
// destruction.
bool g_gestorListo = false;
CClienteEntrada* g_cliente = nullptr;

} // namespace

CGestorEntrada::CGestorEntrada()
{
    ServiciosFrame& servicios = serviciosFrame();
    if (servicios.entrada != nullptr) {
        // Cursors are loaded whether or not the input service turns out ready; the client is made
        // only when it is.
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
    CServicioEntrada* entrada = serviciosFrame().entrada;
    if (entrada != nullptr && cliente_ != nullptr)
        entrada->eliminarCliente(cliente_);
    // The global client is cleared only if it is this scheduler's.
    if (g_cliente == cliente_)
        g_cliente = nullptr;
    cliente_ = nullptr;
    gestorControles_.reset();
    musica_.reset();
}

template <class T>
void CGestorEntrada::ListaPasada<T>::agregar(T* objeto)
{
    pendientes.push_back(Cambio{opAgregar, objeto, false});
    hayPendientes = true;
}

template <class T>
void CGestorEntrada::ListaPasada<T>::quitar(T* objeto)
{
    // The slot is emptied now, so that neither this pass nor a later one of the frame reaches the object; the
    // list itself only shrinks when the queue is applied.
    auto it = std::find(lista.begin(), lista.end(), objeto);
    // A null object never matches, so it cannot claim an emptied slot.
    const bool enLista = objeto != nullptr && it != lista.end();
    if (enLista)
        *it = nullptr;
    // hecho tells aplicarPendientes whether the slot was already emptied. An object added and
    // removed before the queue is applied is not yet listed: hecho is false, and the apply pushes
    // it and then erases it again.
    pendientes.push_back(Cambio{opQuitar, objeto, enLista});
    hayPendientes = true;
}

template <class T>
void CGestorEntrada::ListaPasada<T>::pararSiEsta(T* objeto)
{
    // Looks the object up in the list, so it must run before quitar empties its slot; the
    // listener's destructor calls it first.
    if (objeto != nullptr && std::find(lista.begin(), lista.end(), objeto) != lista.end())
        parar = true;
}

template <class T>
void CGestorEntrada::ListaPasada<T>::aplicarPendientes()
{
    if (!hayPendientes)
        return;
    // Emptied slots go first, then changes run in the order queued; an object added twice is
    // listed twice, and each unapplied removal erases only its first entry.
    std::erase(lista, nullptr);
    for (const Cambio& c : pendientes) {
        if (c.operacion == opAgregar) {
            lista.push_back(c.objeto);
        } else if (c.operacion == opQuitar && !c.hecho) {
            auto it = std::find(lista.begin(), lista.end(), c.objeto);
            if (it != lista.end())
                lista.erase(it);
        }
    }
    pendientes.clear();
    hayPendientes = false;
}

template <class T>
template <class F>
void CGestorEntrada::ListaPasada<T>::recorrer(F llamar)
{
    // Cleared at each start, so a stop does not carry into the next pass.
    parar = false;
    // By index: the objects called may empty slots, never add or remove them.
    for (std::size_t i = 0; i < lista.size() && !parar; ++i)
        if (lista[i] != nullptr)
            llamar(lista[i]);
}

template <class T>
std::vector<T*> CGestorEntrada::ListaPasada<T>::sinHuecos() const
{
    std::vector<T*> copia;
    std::copy_if(lista.begin(), lista.end(), std::back_inserter(copia), [](T* o) { return o != nullptr; });
    return copia;
}

void CGestorEntrada::pasadaEntrada()
{
    escuchas_.aplicarPendientes();
    escuchas_.recorrer([this](CEscuchaEntrada* escucha) {
        // Any other value, 0 or 2 alike, skips the listener for this pass.
        if (escucha->activo == 1)
            escucha->procesarEntrada(cliente_);
    });
    if (gestorControles_)
        gestorControles_->actualizar();
}

void CGestorEntrada::pasadaTareas()
{
    tareas_.aplicarPendientes();
    tareas_.recorrer([](CTareaInterfaz* tarea) { tarea->dibujarSiActiva(); });
}

void CGestorEntrada::pasadaTareasDespues()
{
    // Applies no queue: it walks the entries pasadaTareas applied, minus slots emptied since.
    tareas_.recorrer([](CTareaInterfaz* tarea) { tarea->dibujarDespuesSiActiva(); });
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
    return gestorControles_ ? gestorControles_->cargarDefinicion(ruta) : 0;
}

void CGestorEntrada::setDibujarCursor(bool dibujar)
{
    dibujarCursor_ = dibujar;
}

void CGestorEntrada::crearMusica()
{
    const ServiciosFrame& servicios = serviciosFrame();
    // Nothing happens while a player exists or the services give no way to make one.
    if (!musica_ && servicios.crearMusica)
        musica_ = servicios.crearMusica();
}

void CGestorEntrada::destruirMusica()
{
    musica_.reset();
}

void CGestorEntrada::agregarTarea(CTareaInterfaz* tarea)
{
    tareas_.agregar(tarea);
}

void CGestorEntrada::quitarTarea(CTareaInterfaz* tarea)
{
    tareas_.quitar(tarea);
}

void CGestorEntrada::agregarEscucha(CEscuchaEntrada* escucha)
{
    escuchas_.agregar(escucha);
}

void CGestorEntrada::quitarEscucha(CEscuchaEntrada* escucha)
{
    escuchas_.quitar(escucha);
}

void CGestorEntrada::pararPasadaTareas(CTareaInterfaz* tarea)
{
    tareas_.pararSiEsta(tarea);
}

void CGestorEntrada::pararPasadaEscuchas(CEscuchaEntrada* escucha)
{
    escuchas_.pararSiEsta(escucha);
}

std::vector<CTareaInterfaz*> CGestorEntrada::getTareas() const
{
    return tareas_.sinHuecos();
}

std::vector<CEscuchaEntrada*> CGestorEntrada::getEscuchas() const
{
    return escuchas_.sinHuecos();
}

bool crearGestorEntrada()
{
    // Once made, the call only reports readiness; it never makes a second scheduler.
    if (g_gestor != nullptr)
        return g_gestorListo;
    g_gestorListo = false;
    // With nothrow a failed allocation leaves the scheduler absent and not ready instead of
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
