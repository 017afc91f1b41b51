/*
 * Owns the registered screens, their queued navigation orders and one control group per screen.
 * irA, abrirDialogo and cerrarDialogo only push orders onto the queue. dibujar pops and carries
 * out one order per call, newest first, then updates the current screen. Open dialogs form a chain
 * through each record's padre and modal fields, with actual_ at the top. A screen's controls are
 * built from its script plus the common-controls script when it is entered, and destroyed when it
 * is left. Entry ids are kept between builds. liberar tears everything down in order.
 */
#include "manager_ui/gestor_pantallas.h"

#include <algorithm>
#include <cstring>

#include "engine/dispositivo_entrada.h"
#include "gui/gestor_controles.h"
#include "manager_ui/fichero_script.h"
#include "manager_ui/sonda_pantallas.h"
#include "platform/ficheros.h"

namespace {

CGestorControles* gui()
{
    return CGestorControles::instancia();
}

} // namespace

CGestorPantallas::CGestorPantallas(CTemporada* carrera) : carrera_(carrera)
{
}

CGestorPantallas::~CGestorPantallas()
{
    // The screens went with liberar; whatever is left is given back the same way.
    if (inicializado_ || !registros_.empty())
        liberar();
}

bool CGestorPantallas::inicializar(const char* defControles, const char* commonControls, const char* sonidos)
{
    // A second initialisation is refused and keeps the existing environment.
    if (inicializado_)
        return false;
    entorno_ = std::make_unique<CEntornoScript>(gui(), defControles, sonidos);
    // A null common-controls path is stored as empty, which construirControles reads as having no
    // common script.
    rutaComunes_ = commonControls != nullptr ? commonControls : "";
    actual_ = -1;
    inicializado_ = true;
    return true;
}

bool CGestorPantallas::registrarPantalla(std::unique_ptr<CPantalla> pantalla, const char* ruta)
{
    // Screens can only be registered after inicializar, because building needs its environment.
    if (!pantalla || ruta == nullptr || !inicializado_)
        return false;
    CRegistroPantalla registro;
    registro.ruta = ruta;
    registro.pantalla = std::move(pantalla);
    registros_.push_back(std::move(registro));
    // Screens are never removed one by one, so this index stays valid until liberar.
    const int indice = numRegistros() - 1;
    registros_.back().pantalla->setIndice(indice);
    // The first screen registered becomes the start screen. A goto order for index 0 is queued and
    // carried out at the next dibujar.
    if (numRegistros() == 1) {
        ordenes_.push_back(COrdenNavegacion{ORDEN_IR_A, 0, CValorPantalla(0), 0});
        activar();
    }
    return true;
}

void CGestorPantallas::liberar()
{
    // The controls go before the environment, whose sounds the buttons play.
    CGestorControles* g = gui();
    // Groups are destroyed before each screen's liberar, and the environment is reset only after
    // the loop.
    for (CRegistroPantalla& r : registros_) {
        if (r.grupo >= 0 && g != nullptr)
            g->destruirGrupo(r.grupo);
        r.construido = false;
        r.grupo = -1;
        r.controles.clear();
        if (r.pantalla) {
            r.pantalla->liberar();
            r.pantalla.reset();
        }
    }
    registros_.clear();
    entorno_.reset();
    ordenes_.clear();
    actual_ = -1;
    desactivar();
    inicializado_ = false;
}

std::vector<int> CGestorPantallas::buscarRutas(const char* ruta) const
{
    std::vector<int> indices;
    if (ruta == nullptr)
        return indices;
    // The comparison ignores letter case and collects every match in registration order.
    for (int i = 0; i < numRegistros(); ++i)
        if (plataforma::igualesSinMayusculas(registros_[static_cast<std::size_t>(i)].ruta, ruta))
            indices.push_back(i);
    return indices;
}

void CGestorPantallas::irA(const char* ruta, CValorPantalla parametro)
{
    // A record has one owner: when two screens share the path, it goes with the request carried out last, whose
    // screen stays current; the other gets nothing in its place.
    const std::vector<int> indices = buscarRutas(ruta);
    // The first match gets the moved parameter and later ones get copies. The queue is popped from
    // the back, so the first match runs last. For matches {2, 5}, screen 5 runs first and screen 2
    // ends up current. An unknown path queues nothing.
    for (std::size_t k = 0; k < indices.size(); ++k)
        ordenes_.push_back(
            COrdenNavegacion{ORDEN_IR_A, indices[k], k == 0 ? std::move(parametro) : parametro.copiaSinRegistro(), 0});
}

void CGestorPantallas::abrirDialogo(const char* ruta, CValorPantalla parametro, int contexto)
{
    const std::vector<int> indices = buscarRutas(ruta);
    for (std::size_t k = 0; k < indices.size(); ++k)
        ordenes_.push_back(COrdenNavegacion{
            ORDEN_ABRIR_DIALOGO, indices[k], k == 0 ? std::move(parametro) : parametro.copiaSinRegistro(), contexto});
}

void CGestorPantallas::cerrarDialogo(CValorPantalla resultado)
{
    // The index field is unused for this order; the close always applies to actual_.
    ordenes_.push_back(COrdenNavegacion{ORDEN_CERRAR_DIALOGO, 0, std::move(resultado), 0});
}

CControl* CGestorPantallas::buscarControl(int indice, const char* nombre, int tipo)
{
    if (!indiceValido(indice))
        return nullptr;
    const CRegistroPantalla& r = registros_[static_cast<std::size_t>(indice)];
    // Controls of a screen that is not built are gone.
    if (!r.construido)
        return nullptr;
    for (const CControlPantalla& c : r.controles) {
        // Controls match by kind and by name ignoring case, with a null name compared as empty. A
        // null nombre therefore finds the first unnamed control of that kind.
        if (c.control == nullptr || c.tipo != tipo)
            continue;
        const char* propio = c.control->getNombre();
        if (plataforma::igualesSinMayusculas(propio != nullptr ? propio : "", nombre != nullptr ? nombre : ""))
            return c.control;
    }
    return nullptr;
}

void CGestorPantallas::procesarEvento(CEventoControl* evento)
{
    // Events reach only the current screen, so the screens under an open dialog get none.
    if (evento != nullptr && indiceValido(actual_) && registros_[static_cast<std::size_t>(actual_)].pantalla)
        registros_[static_cast<std::size_t>(actual_)].pantalla->onEvento(*evento);
}

void CGestorPantallas::dibujar()
{
    // Only one order runs per frame, before the update; any others wait for later frames.
    if (inicializado_)
        ejecutarOrden();
    if (indiceValido(actual_) && registros_[static_cast<std::size_t>(actual_)].pantalla)
        registros_[static_cast<std::size_t>(actual_)].pantalla->update();
}

void CGestorPantallas::dibujarDespues()
{
    if (indiceValido(actual_) && registros_[static_cast<std::size_t>(actual_)].pantalla)
        registros_[static_cast<std::size_t>(actual_)].pantalla->dibujar();
    ++numFrame_;
    escribirSonda();
}

void CGestorPantallas::dibujarTercerPase()
{
    if (indiceValido(actual_) && registros_[static_cast<std::size_t>(actual_)].pantalla)
        registros_[static_cast<std::size_t>(actual_)].pantalla->dibujarTercerPase();
}

const char* CGestorPantallas::getRutaActual() const
{
    return indiceValido(actual_) ? registros_[static_cast<std::size_t>(actual_)].ruta.c_str() : "";
}

std::vector<int> CGestorPantallas::getDialogosAbiertos() const
{
    std::vector<int> dialogos;
    // Walks from the current screen down the padre chain while each screen is modal, and the
    // duplicate check stops a loop. With base 0, dialog 3 over it and dialog 4 over that, the walk
    // gives [4, 3] and stops at 0. The reversed result is [3, 4].
    for (int i = actual_; indiceValido(i) && registros_[static_cast<std::size_t>(i)].modal;
         i = registros_[static_cast<std::size_t>(i)].padre) {
        if (std::find(dialogos.begin(), dialogos.end(), i) != dialogos.end())
            break;
        dialogos.push_back(i);
    }
    std::reverse(dialogos.begin(), dialogos.end());
    return dialogos;
}

void CGestorPantallas::destruirControles(int i)
{
    CRegistroPantalla& r = registros_[static_cast<std::size_t>(i)];
    // The group's controls are destroyed only when something was built. The stored pointers are
    // nulled in every case.
    if (r.grupo >= 0 && r.construido && !r.controles.empty())
        if (CGestorControles* g = gui())
            g->destruirControlesGrupo(r.grupo);
    // The entries keep their ids for the next build; their controls are gone.
    for (CControlPantalla& c : r.controles)
        c.control = nullptr;
    r.construido = false;
}

void CGestorPantallas::ejecutarOrden()
{
    if (ordenes_.empty())
        return;
    // Orders are taken newest first, so the order queued last is carried out first.
    COrdenNavegacion orden = std::move(ordenes_.back());
    ordenes_.pop_back();
    // Keys pressed for the screen shown until now are not for the next one.
    if (CDispositivoEntrada* entrada = getDispositivoEntrada())
        entrada->olvidarPulsaciones();
    CGestorControles* g = gui();
    // A screen with no group, such as one with "AUTOGESTION", is neither hidden nor shown.
    auto ocultar = [&](int i) {
        if (registros_[static_cast<std::size_t>(i)].grupo != -1 && g != nullptr)
            g->ocultarGrupo(registros_[static_cast<std::size_t>(i)].grupo);
    };
    auto mostrar = [&](int i) {
        if (registros_[static_cast<std::size_t>(i)].grupo != -1 && g != nullptr)
            g->mostrarGrupo(registros_[static_cast<std::size_t>(i)].grupo);
    };

    switch (orden.tipo) {
    case ORDEN_IR_A: {
        const int i = orden.indice;
        if (!indiceValido(i))
            return;
        // A goto from inside dialogs leaves the screens under them too: nothing of them stays shown, and their
        // controls no longer send events to a screen that is not theirs.
        std::vector<int> dejados;
        // Collects the current screen and every dialog under it down to and including the first
        // non-modal screen.
        for (int d = actual_; indiceValido(d); d = registros_[static_cast<std::size_t>(d)].padre) {
            if (std::find(dejados.begin(), dejados.end(), d) != dejados.end())
                break;
            dejados.push_back(d);
            if (!registros_[static_cast<std::size_t>(d)].modal)
                break;
        }
        for (int d : dejados) {
            registros_[static_cast<std::size_t>(d)].pantalla->onSalir();
            ocultar(d);
            registros_[static_cast<std::size_t>(d)].modal = false;
        }
        // The target is built before the left screens are destroyed, and a target found in that
        // chain keeps its controls. A goto to the current screen instead rebuilds it from scratch.
        if (i != actual_) {
            construirControles(i);
            for (int d : dejados)
                if (d != i)
                    destruirControles(d);
            actual_ = i;
        } else {
            destruirControles(i);
            construirControles(i);
        }
        // The parameter moves into onEntrar only after the controls exist, so the screen can look
        // them up.
        registros_[static_cast<std::size_t>(i)].pantalla->onEntrar(this, carrera_, std::move(orden.parametro));
        mostrar(i);
        break;
    }
    case ORDEN_ABRIR_DIALOGO: {
        const int i = orden.indice;
        if (!indiceValido(i))
            return;
        // A screen already open (the current one or one under the open dialogs) cannot open over itself.
        for (int d = actual_; indiceValido(d); d = registros_[static_cast<std::size_t>(d)].padre) {
            if (d == i)
                return;
            if (!registros_[static_cast<std::size_t>(d)].modal)
                break;
        }
        CRegistroPantalla& r = registros_[static_cast<std::size_t>(i)];
        // The parent and the context are stored so the close can deliver its result to the right
        // screen.
        r.modal = true;
        r.padre = actual_;
        r.contexto = orden.contexto;
        construirControles(i);
        r.pantalla->onEntrar(this, carrera_, std::move(orden.parametro));
        actual_ = i;
        mostrar(i);
        break;
    }
    case ORDEN_CERRAR_DIALOGO: {
        if (!indiceValido(actual_))
            return;
        const int cerrado = actual_;
        CRegistroPantalla& r = registros_[static_cast<std::size_t>(cerrado)];
        if (r.modal) {
            ocultar(cerrado);
            destruirControles(cerrado);
            r.modal = false;
            // The parent gets the result only when its index is valid. Otherwise actual_ stays on
            // the closed screen.
            if (indiceValido(r.padre) && registros_[static_cast<std::size_t>(r.padre)].pantalla) {
                registros_[static_cast<std::size_t>(r.padre)].pantalla->onResultadoDialogo(
                    std::move(orden.parametro), r.contexto);
                actual_ = r.padre;
            }
            // The closed screen's onSalir runs after its parent already has the result.
            r.pantalla->onSalir();
        } else if (!registros_.empty()) {
            ordenes_.push_back(COrdenNavegacion{ORDEN_IR_A, 0, std::move(orden.parametro), 0});
        }
        break;
    }
    default:
        break;
    }
}

void CGestorPantallas::construirControles(int i)
{
    // An already-built screen is left as it is, which is how a goto keeps a target found in the
    // dialog chain.
    if (!indiceValido(i) || registros_[static_cast<std::size_t>(i)].construido || !entorno_)
        return;
    CRegistroPantalla& r = registros_[static_cast<std::size_t>(i)];
    CGestorControles* g = gui();
    // Styles and the screen script are read again on every build, so edits show at the next entry.
    entorno_->recargar();
    const CNodoScript script = leerScriptManager(r.ruta.c_str());
    // Only the exact upper-case text "ON" switches self-management on.
    if (script.tieneClave("AUTOGESTION") && std::strcmp(script.getValor("AUTOGESTION").getTexto(), "ON") == 0) {
        // A screen that builds its own controls has no group of ours.
        if (r.grupo != -1 && g != nullptr)
            g->destruirGrupo(r.grupo);
        r.grupo = -1;
        r.construido = false;
        return;
    }
    const CNodoScript comunes = rutaComunes_.empty() ? CNodoScript() : leerScriptManager(rutaComunes_.c_str());
    // The group is created once and then reused by every later build.
    if (r.grupo == -1 && g != nullptr)
        r.grupo = g->crearGrupo(1);

    const CNodoScript controles = script.getValor("CONTROLES");
    const int n = controles.getNumElementos();
    // New ids are taken only on the first build, and later builds reuse the ids stored in the
    // entries. An entry without "TIPO" keeps its slot with a null control.
    const bool primera = r.controles.empty();
    r.controles.resize(static_cast<std::size_t>(n));
    CControl* padre = nullptr;
    bool hayPadre = false;
    for (int k = 0; k < n; ++k) {
        const CNodoScript elemento = controles.getElemento(k);
        if (!elemento.tieneClave("TIPO"))
            continue;
        CControlPantalla& entrada = r.controles[static_cast<std::size_t>(k)];
        if (primera && g != nullptr)
            entrada.id = g->nuevoIdControl();
        CControl* control = entorno_->crearControl(elemento, entrada, r.grupo, padre, this);
        // The first control the screen builds (as a rule its background) carries every later one.
        if (!hayPadre && control != nullptr) {
            padre = control;
            hayPadre = true;
        }
    }

    // Common controls are appended after the screen's own n entries. Each inclusion whose "SCRIPT"
    // matches this screen's path adds one entry, so listing the path twice builds the control
    // twice.
    const CNodoScript lista = comunes.getValor("CONTROLES_COMUNES");
    const int numComunes = lista.getNumElementos();
    std::size_t agregados = 0;
    for (int j = 0; j < numComunes; ++j) {
        const CNodoScript elemento = lista.getElemento(j);
        const CNodoScript incluido = elemento.getValor("INCLUIDO");
        if (incluido.esNulo())
            continue;
        const int numIncluidos = incluido.getNumElementos();
        for (int m = 0; m < numIncluidos; ++m) {
            const CNodoScript nombrado = incluido.getElemento(m).getValor("SCRIPT");
            if (nombrado.esNulo() || !plataforma::igualesSinMayusculas(nombrado.getTexto(), r.ruta) ||
                !elemento.tieneClave("TIPO"))
                continue;
            const std::size_t indice = static_cast<std::size_t>(n) + agregados;
            if (r.controles.size() < indice + 1)
                r.controles.resize(indice + 1);
            // A common control hangs under the same parent as the screen's own controls, and its
            // result is not checked.
            entorno_->crearControl(elemento, r.controles[indice], r.grupo, padre, this);
            ++agregados;
        }
    }
    // The screen counts as built even if some of its controls could not be created.
    r.construido = true;
}

void CGestorPantallas::escribirSonda()
{
    escribirSondaPantallas(*this);
}
