/*
 * Implements the GUI's control trees and control groups: placement, hiding, mouse tracking, event
 * delivery and the per-frame draw. A group owns its top-level controls, and each control owns its
 * children. The mouse pass walks them from last to first, the draw pass from first to last.
 * Handlers run in the middle of every walk and may destroy the control or change its group, so
 * each walk takes a liveness token from testigo_ before calling out and stops when the token reads
 * dead or the group's cambiado flag is set. Events reach the control's own virtual handler at once
 * and its listeners through the GUI system's queue.
 */
#include "gui/control.h"

#include <algorithm>

#include "engine/dispositivo_entrada.h"
#include "engine/dispositivo_render.h"
#include "engine/gestor_texturas.h"
#include "gui/dibujo.h"
#include "gui/fuente_interfaz.h"
#include "gui/gestor_controles.h"
#include "platform/reloj.h"

// When true, dibujarContorno outlines each control that calls it; otherwise it draws nothing.
bool g_contornosInterfaz = false;

namespace {

// The logical screen when no render device has set a mode.
constexpr int kAnchoPantalla = 800;
constexpr int kAltoPantalla = 600;

// The render device's size once both its width and height are positive, else 800 by 600.
void tamanoPantalla(int& ancho, int& alto)
{
    const CDispositivoRender* d = getDispositivoRender();
    if (d != nullptr && d->getAncho() > 0 && d->getAlto() > 0) {
        ancho = d->getAncho();
        alto = d->getAlto();
    } else {
        ancho = kAnchoPantalla;
        alto = kAltoPantalla;
    }
}

// Each control reads the mouse through its own input client, null without an input device.
CClienteEntrada* tomarCliente()
{
    CDispositivoEntrada* d = getDispositivoEntrada();
    return d != nullptr ? d->crearCliente() : nullptr;
}

void devolverCliente(CClienteEntrada* cliente)
{
    CDispositivoEntrada* d = getDispositivoEntrada();
    if (cliente != nullptr && d != nullptr)
        d->eliminarCliente(cliente);
}

// Only these codes climb to the parents in notificar.
bool esCodigoRaton(int codigo)
{
    return codigo == EV_ENTRAR || codigo == EV_SALIR || codigo == EV_PULSAR || codigo == EV_SOLTAR ||
        codigo == EV_MOVER_RATON || codigo == EV_DOBLE_CLIC;
}

using Manejador = void (CControl::*)(CEventoControl*);

// Every code this file passes to notificar or subirCadena has an entry; any other code gives null.
Manejador manejador(int codigo)
{
    switch (codigo) {
    case EV_ENTRAR: return &CControl::alEntrarRaton;
    case EV_SALIR: return &CControl::alSalirRaton;
    case EV_PULSAR: return &CControl::alPulsar;
    case EV_SOLTAR: return &CControl::alSoltar;
    case EV_MOVER_RATON: return &CControl::alMoverRaton;
    case EV_AGREGAR_HIJO: return &CControl::alAgregarHijo;
    case EV_TICK: return &CControl::alTick;
    case EV_MOVER: return &CControl::alMover;
    case EV_CAMBIAR_TAMANO: return &CControl::alCambiarTamano;
    case EV_DOBLE_CLIC: return &CControl::alDobleClic;
    case EV_MOSTRAR: return &CControl::alMostrar;
    case EV_OCULTAR: return &CControl::alOcultar;
    default: return nullptr;
    }
}

} // namespace

// ---- occlusion ----

void ListaOclusion::agregar(const RectControl& r)
{
    // A rectangle whose two corners lie inside one already listed lies wholly inside it and adds
    // nothing.
    for (const RectControl& o : rects_)
        if (o.contiene(r.izquierda, r.superior) && o.contiene(r.derecha, r.inferior))
            return;
    rects_.push_back(r);
}

bool ListaOclusion::cubre(int x, int y) const
{
    return std::any_of(rects_.begin(), rects_.end(), [x, y](const RectControl& r) { return r.contiene(x, y); });
}

// ---- construction and destruction ----

CControl::CControl(CGrupoControles* grupo, CControl* padre) : padre_(padre), grupo_(grupo)
{
    rect_.derecha = -1;
    rect_.inferior = -1;
    // A paused click clock means no release is waiting for a second one; soltar and the draw pass
    // both rely on this.
    cronoClic_.pausar();
    cliente_ = tomarCliente();
}

CControl::CControl(CGrupoControles* grupo, CControl* padre, const CParamControl& param) : CControl(grupo, padre)
{
    id_ = param.id;
    flags_ = param.flags;
    if (!param.nombre.empty())
        nombre_ = param.nombre;
    // Either tooltip flag builds the tooltip, with the GUI's default font.
    if (flags_ & (CF_TOOLTIP | CF_TOOLTIP_EVENTOS))
        crearTooltipPropio(param.textoTooltip, param.esperaTooltip, resolverFuente(-1));
}

void CControl::crearTooltipPropio(const std::string& texto, int espera, int fuente)
{
    tooltip_ = crearTooltip(this, texto, fuente, espera, 0);
}

CControl::~CControl()
{
    // Marked dead first, so every walk or handler up the stack that holds a token from testigo_
    // touches nothing more of this control.
    testigo_.morir();
    std::vector<CControl*> hijos;
    // The list is emptied before the children go, so anything reaching this control while they are
    // deleted finds no children to walk.
    hijos.swap(hijos_);
    for (CControl* h : hijos)
        delete h;
    // The walk under way in its group stops at its next check.
    if (grupo_ != nullptr)
        grupo_->cambiado = true;
    if (CInterfazTexturas* texturas = getGestorTexturas())
        for (int t : texturas_)
            texturas->liberarTextura(t);
    CGestorControles* gui = CGestorControles::instancia();
    // The shown tooltip is taken off only while it is still this control's.
    if (tooltipMostrado_ && gui != nullptr && gui->getTooltipActual() == tooltip_.get())
        gui->setTooltipActual(nullptr);
    tooltip_.reset();
    // A control that goes while it holds the exclusive capture gives it back, so the system never reaches it.
    if (gui != nullptr)
        gui->liberarCaptura(this);
    capturaExclusiva_ = false;
    devolverCliente(cliente_);
    cliente_ = nullptr;
    escuchas_.clear();
    nombre_.reset();
    if (gui != nullptr)
        gui->anularEventos(this);
}

// ---- events ----

CEventoControl CControl::evento(int codigo, int valor, int extra) const
{
    CEventoControl e;
    e.codigo = codigo;
    e.id = id_;
    e.control = const_cast<CControl*>(this);
    e.nombre = getNombre();
    e.valor = valor;
    e.extra = extra;
    return e;
}

bool CControl::notificar(int codigo, int valor, int extra)
{
    CEventoControl e = evento(codigo, valor, extra);
    // The token is taken before the handler runs; if the handler deletes this control, false tells
    // every caller to stop touching it.
    auto vivo = testigo_.ver();
    (this->*manejador(codigo))(&e);
    if (!*vivo)
        return false;
    // Mouse codes climb to the parents only when this control has CF_SUBIR_EVENTOS.
    if ((flags_ & CF_SUBIR_EVENTOS) && esCodigoRaton(codigo))
        return subirCadena(codigo, e);
    return true;
}

bool CControl::subirCadena(int codigo, CEventoControl& e)
{
    auto vivo = testigo_.ver();
    const Manejador m = manejador(codigo);
    // The same record, still naming this control, goes to each parent in turn. Example: with C
    // inside B inside A, where C and B have the flag and A does not, C's event reaches B, then A,
    // and stops after A.
    for (CControl* p = padre_; p != nullptr;) {
        auto padreVivo = p->testigo();
        (p->*m)(&e);
        if (!*vivo)
            return false;
        // A parent that died in its handler ends the climb; only this control's death makes it
        // return false.
        if (!*padreVivo || !(p->flags_ & CF_SUBIR_EVENTOS))
            break;
        p = p->padre_;
    }
    return true;
}

void CControl::enviarEvento(const CEventoControl& e)
{
    CGestorControles* gui = CGestorControles::instancia();
    if (gui == nullptr)
        return;
    // The listeners' events are queued with the GUI system, not called now; without the GUI system
    // the event is dropped.
    for (CEscuchaControl* escucha : escuchas_)
        gui->encolarEvento(escucha, e);
}

bool CControl::grupoTomaEntrada() const
{
    // A control outside any group always takes input.
    return grupo_ == nullptr || grupo_->tomaEntrada;
}

// ---- the tree and its listeners ----

void CControl::agregarHijo(CControl* hijo)
{
    if (hijo == nullptr)
        return;
    hijos_.push_back(hijo);
    // The child is announced through alAgregarHijo directly, so this event never climbs.
    if (flags_ & CF_AVISAR_HIJO) {
        CEventoControl e = evento(EV_AGREGAR_HIJO);
        e.id = hijo->id_;
        e.control = hijo;
        alAgregarHijo(&e);
    }
}

void CControl::agregarEscuchaDirecta(CEscuchaControl* escucha)
{
    // Nothing stops a listener being added twice; it is then queued each event twice.
    escuchas_.push_back(escucha);
}

CControl* CControl::agregarEscucha(int id, CEscuchaControl* escucha)
{
    // Depth first: the first control in tree order with the id takes the listener and is returned;
    // null when none has the id.
    if (id_ == id) {
        agregarEscuchaDirecta(escucha);
        return this;
    }
    for (CControl* h : hijos_)
        if (CControl* c = h->agregarEscucha(id, escucha))
            return c;
    return nullptr;
}

bool CControl::quitarEscucha(int id, CEscuchaControl* escucha)
{
    // Only one occurrence goes, and the search follows only the first child whose tree holds the
    // id.
    if (id_ == id) {
        auto it = std::find(escuchas_.begin(), escuchas_.end(), escucha);
        if (it == escuchas_.end())
            return false;
        escuchas_.erase(it);
        return true;
    }
    for (CControl* h : hijos_)
        if (h->contieneId(id))
            return h->quitarEscucha(id, escucha);
    return false;
}

void CControl::olvidarEscucha(CEscuchaControl* escucha)
{
    // Every occurrence goes, through the whole tree.
    std::erase(escuchas_, escucha);
    for (CControl* h : hijos_)
        h->olvidarEscucha(escucha);
}

bool CControl::contieneId(int id) const
{
    return id_ == id || std::any_of(hijos_.begin(), hijos_.end(), [id](const CControl* h) { return h->contieneId(id); });
}

CControl* CControl::buscarId(int id)
{
    if (id_ == id)
        return this;
    for (CControl* h : hijos_)
        if (CControl* c = h->buscarId(id))
            return c;
    return nullptr;
}

bool CControl::contiene(const CControl* control) const
{
    return this == control ||
        std::any_of(hijos_.begin(), hijos_.end(), [control](const CControl* h) { return h->contiene(control); });
}

bool CControl::quitarHijo(CControl* control)
{
    // The control is deleted here, at whatever depth it is found; false when this tree does not
    // hold it.
    auto it = std::find(hijos_.begin(), hijos_.end(), control);
    if (it != hijos_.end()) {
        // Out of the list before it goes, so that no walk meets it half destroyed.
        hijos_.erase(it);
        delete control;
        return true;
    }
    for (CControl* h : hijos_)
        if (h->quitarHijo(control))
            return true;
    return false;
}

// ---- placement and size ----

void CControl::setPosicion(int x, int y)
{
    // The position is clamped into the parent's size or the screen before the relative offset is
    // added. Example: in a parent 200 wide, a control 50 wide asked for x 180 gets 150, and asked
    // for x -10 gets 0; a control wider than its parent gets 0.
    if (flags_ & CF_LIMITAR) {
        int ancho = 0;
        int alto = 0;
        if (padre_ != nullptr) {
            ancho = padre_->rect_.ancho;
            alto = padre_->rect_.alto;
        } else {
            tamanoPantalla(ancho, alto);
        }
        x = std::max(0, std::min(x, ancho - rect_.ancho));
        y = std::max(0, std::min(y, alto - rect_.alto));
    }
    // Relative controls keep the asked offset, so recolocarHijos can place them again when the
    // parent moves.
    if (flags_ & CF_RELATIVO) {
        xRel_ = x;
        yRel_ = y;
        if (padre_ != nullptr) {
            x += padre_->rect_.izquierda;
            y += padre_->rect_.superior;
        }
    }
    // An unchanged position sends no event and moves no children.
    if (x == rect_.izquierda && y == rect_.superior)
        return;
    rect_.superior = y;
    rect_.inferior = y + rect_.alto - 1;
    rect_.izquierda = x;
    rect_.derecha = x + rect_.ancho - 1;
    if (flags_ & CF_AVISAR_MOVER) {
        // If the handler destroyed this control, nothing of it is touched again.
        if (!notificar(EV_MOVER, rect_.izquierda, rect_.superior))
            return;
    }
    recolocarHijos();
}

bool CControl::recolocarHijos()
{
    auto vivo = testigo_.ver();
    // The loop is indexed and reads the size each time, because a child's handler may change the
    // list.
    for (std::size_t i = 0; i < hijos_.size(); ++i) {
        CControl* h = hijos_[i];
        if (h->flags_ & CF_RELATIVO)
            h->setPosicion(h->xRel_, h->yRel_);
        if (!*vivo)
            return false;
    }
    return true;
}

void CControl::setX(int x)
{
    // The other coordinate keeps its frame: the relative offset for relative controls, the
    // absolute edge otherwise.
    setPosicion(x, (flags_ & CF_RELATIVO) ? yRel_ : rect_.superior);
}

void CControl::setY(int y)
{
    setPosicion((flags_ & CF_RELATIVO) ? xRel_ : rect_.izquierda, y);
}

void CControl::setAncho(int ancho)
{
    if (ancho == rect_.ancho)
        return;
    rect_.derecha = rect_.izquierda + ancho - 1;
    rect_.ancho = ancho;
    // Size events carry the height as valor and the width as extra; children are neither moved nor
    // resized.
    if (flags_ & CF_AVISAR_TAMANO)
        notificar(EV_CAMBIAR_TAMANO, rect_.alto, rect_.ancho);
}

void CControl::setAlto(int alto)
{
    if (alto == rect_.alto)
        return;
    rect_.inferior = rect_.superior + alto - 1;
    rect_.alto = alto;
    if (flags_ & CF_AVISAR_TAMANO)
        notificar(EV_CAMBIAR_TAMANO, rect_.alto, rect_.ancho);
}

void CControl::aplicarParam(const CParamControl& param)
{
    auto vivo = testigo_.ver();
    int x = param.x;
    int y = param.y;
    // Anchors 1 to 9 form a 3 by 3 grid read row by row (1 top left, 5 centre, 9 bottom right),
    // and x and y are offsets from that spot. Example on an 800 by 600 screen: anchor 5 with a 200
    // by 100 control at 0,0 places it at 300,250.
    if (param.ancla >= 1 && param.ancla <= 9) {
        int ancho = 0;
        int alto = 0;
        if ((flags_ & CF_RELATIVO) && padre_ != nullptr) {
            ancho = padre_->rect_.ancho;
            alto = padre_->rect_.alto;
        } else {
            tamanoPantalla(ancho, alto);
        }
        const int fila = (param.ancla - 1) / 3;
        const int columna = (param.ancla - 1) % 3;
        y += fila == 0 ? 0 : fila == 1 ? (alto - param.alto) / 2 : alto - param.alto;
        x += columna == 0 ? 0 : columna == 1 ? (ancho - param.ancho) / 2 : ancho - param.ancho;
    }
    // The position goes first, so a CF_LIMITAR clamp uses the size the control had before these
    // parameters.
    setPosicion(x, y);
    if (!*vivo)
        return;
    int ancho = param.ancho;
    int alto = param.alto;
    // A relative size is added to the parent's: ancho -20 in a parent 300 wide gives 280.
    if (param.tamanoRelativo && padre_ != nullptr) {
        ancho += padre_->rect_.ancho;
        alto += padre_->rect_.alto;
    }
    // One size event covers both dimensions, and only when one of them changed.
    const bool cambio = ancho != rect_.ancho || alto != rect_.alto;
    rect_.alto = alto;
    rect_.inferior = rect_.superior + alto - 1;
    rect_.ancho = ancho;
    rect_.derecha = rect_.izquierda + ancho - 1;
    if (cambio && (flags_ & CF_AVISAR_TAMANO))
        notificar(EV_CAMBIAR_TAMANO, rect_.alto, rect_.ancho);
}

// ---- hiding and showing ----

void CControl::setOculto(bool oculto)
{
    // Example: a child hidden on its own has count 1; hiding the parent gives the parent 1 and the
    // child 2; showing the parent passes 1 down, which leaves the child at 1 and hidden.
    if (oculto == oculto_)
        return;
    if (oculto)
        ocultarCon();
    else
        mostrarCon(cuentaOculto_);
}

bool CControl::ocultarCon()
{
    auto vivo = testigo_.ver();
    // Each hide of this control or of an ancestor counts once, and children are hidden again even
    // when already hidden.
    ++cuentaOculto_;
    oculto_ = true;
    // A hidden control gets no mouse pass, so no release would ever give back a lock it took on a press: every
    // other control would read no mouse from then on.
    if (cliente_ != nullptr && cliente_->tieneBloqueoRaton())
        cliente_->liberarRaton();
    arrastrando_ = false;
    // A control under the pointer gets its leave event first, so enter and leave stay paired;
    // state 0 then lets the next mouse pass decide afresh.
    if (estadoRaton_ == 1 && !salir())
        return false;
    estadoRaton_ = 0;
    if (!notificar(EV_OCULTAR))
        return false;
    for (std::size_t i = 0; i < hijos_.size(); ++i) {
        hijos_[i]->ocultarCon();
        if (!*vivo)
            return false;
    }
    return true;
}

bool CControl::mostrarCon(int cuenta)
{
    auto vivo = testigo_.ver();
    // A control hidden on its own as well stays hidden: its count keeps its own hides.
    if (cuentaOculto_ - cuenta < 1) {
        cuentaOculto_ = 0;
        oculto_ = false;
        if (!notificar(EV_MOSTRAR))
            return false;
    } else {
        cuentaOculto_ -= cuenta;
    }
    for (std::size_t i = 0; i < hijos_.size(); ++i) {
        hijos_[i]->mostrarCon(cuenta);
        if (!*vivo)
            return false;
    }
    return true;
}

// ---- capture ----

void CControl::setCapturaRaton(bool capturar)
{
    CGestorControles* gui = CGestorControles::instancia();
    if (capturar) {
        // The flag is set only when the GUI system grants the capture.
        capturaExclusiva_ = gui != nullptr && gui->capturarRaton(this);
    } else if (capturaExclusiva_) {
        if (gui != nullptr)
            gui->liberarCaptura(this);
        capturaExclusiva_ = false;
    }
}

bool CControl::comprobarCaptura()
{
    // Without a reading, the last known position and button state stand in.
    int x = ratonX_;
    int y = ratonY_;
    bool izquierdo = false;
    bool derecho = false;
    if (cliente_ != nullptr && getDispositivoEntrada() != nullptr && cliente_->getRaton(x, y, izquierdo, derecho)) {
        ratonX_ = x;
        ratonY_ = y;
    } else {
        izquierdo = botonAbajo_;
    }
    // The result is true while the capture goes on: pointer inside, button held from before even
    // when outside, or button up outside.
    if (rect_.contiene(x, y)) {
        botonAbajo_ = izquierdo;
        estadoRaton_ = 1;
        return true;
    }
    if (botonAbajo_) {
        botonAbajo_ = izquierdo;
        estadoRaton_ = 2;
        return true;
    }
    // Only a fresh press outside ends the capture: alPulsarFuera runs and the capture goes back;
    // the result is then false, as it also is when the control died.
    if (!izquierdo)
        return true;
    auto vivo = testigo_.ver();
    CEventoControl e = evento(EV_PULSAR, x, y);
    alPulsarFuera(&e);
    if (!*vivo)
        return false;
    if (capturaExclusiva_) {
        if (CGestorControles* gui = CGestorControles::instancia())
            gui->liberarCaptura(this);
        capturaExclusiva_ = false;
    }
    return false;
}

// ---- the mouse steps ----

bool CControl::entrar()
{
    // A group that takes no input gives no enter, leave, press or release, and the step reports
    // the control alive.
    if (!grupoTomaEntrada())
        return true;
    auto vivo = testigo_.ver();
    CEventoControl e = evento(EV_ENTRAR);
    if (flags_ & CF_ENTRAR_SALIR) {
        alEntrarRaton(&e);
        if (!*vivo)
            return false;
        if (flags_ & CF_ENTRAR_ESCUCHAS)
            enviarEvento(evento(EV_ENTRAR_ESCUCHAS));
    }
    // The tooltip timer starts at enter and stops at leave; the draw pass checks it with
    // comprobar.
    if ((flags_ & CF_TOOLTIP) && tooltip_)
        tooltip_->iniciar(plataforma::tiempoMs());
    if (flags_ & CF_TOOLTIP_EVENTOS) {
        CEventoControl t = evento(EV_TOOLTIP_ENTRAR);
        t.texto = tooltip_ ? tooltip_->getTexto() : nullptr;
        enviarEvento(t);
    }
    // The event climbs only when the handler ran, which needs CF_ENTRAR_SALIR.
    if ((flags_ & CF_ENTRAR_SALIR) && (flags_ & CF_SUBIR_EVENTOS))
        return subirCadena(EV_ENTRAR, e);
    return true;
}

bool CControl::salir()
{
    if (!grupoTomaEntrada())
        return true;
    auto vivo = testigo_.ver();
    CEventoControl e = evento(EV_SALIR);
    if (flags_ & CF_ENTRAR_SALIR) {
        alSalirRaton(&e);
        if (!*vivo)
            return false;
        if (flags_ & CF_SALIR_ESCUCHAS)
            enviarEvento(evento(EV_SALIR_ESCUCHAS));
    }
    if ((flags_ & CF_TOOLTIP) && tooltip_)
        tooltip_->detener();
    if (flags_ & CF_TOOLTIP_EVENTOS)
        enviarEvento(evento(EV_TOOLTIP_SALIR));
    if ((flags_ & CF_ENTRAR_SALIR) && (flags_ & CF_SUBIR_EVENTOS))
        return subirCadena(EV_SALIR, e);
    return true;
}

bool CControl::pulsar(int x, int y)
{
    if (!grupoTomaEntrada())
        return true;
    // Any press locks the mouse to this control's client until a release, with or without
    // CF_PULSAR.
    if (cliente_ != nullptr)
        cliente_->bloquearRaton();
    if (flags_ & CF_PULSAR) {
        if ((flags_ & CF_ARRASTRABLE) && !arrastrando_) {
            arrastrando_ = true;
            // The drag offset is measured in the frame setPosicion takes. Example: a control at
            // 100 pressed at 130 keeps 30, and the pointer at 150 then places it at 120.
            arrastreX_ = x - ((flags_ & CF_RELATIVO) ? xRel_ : rect_.izquierda);
            arrastreY_ = y - ((flags_ & CF_RELATIVO) ? yRel_ : rect_.superior);
        }
        if (!notificar(EV_PULSAR, x, y))
            return false;
    }
    // Groups with GF_AL_FRENTE come to the front on any press, with or without CF_PULSAR.
    if (grupo_ != nullptr && (grupo_->getFlags() & GF_AL_FRENTE))
        grupo_->traerAlFrente();
    return true;
}

bool CControl::soltar()
{
    if (!grupoTomaEntrada())
        return true;
    // The lock goes back on any release, before the flag checks.
    if (cliente_ != nullptr)
        cliente_->liberarRaton();
    if (!(flags_ & CF_PULSAR))
        return true;
    if (flags_ & CF_ARRASTRABLE)
        arrastrando_ = false;
    if (!(flags_ & CF_CLIC_RETARDADO))
        return notificar(EV_SOLTAR);
    // The first release starts the wait for a second one; the draw pass reports the single click when none came.
    // Two releases are judged by when the player made them (their messages' times), not by when the frames read
    // them: on a busy machine the frames that see two quick clicks can be far more than 250 ms apart.
    const std::uint32_t tiempo = cliente_ != nullptr && getDispositivoEntrada() != nullptr
                                     ? cliente_->getTiempoBotonIzquierdo()
                                     : plataforma::tiempoMs();
    // Example, with kMsDobleClic above 150: a release at 1000 only starts the clock, and a second
    // at 1150 gives EV_DOBLE_CLIC and stops it. Had the draw pass found the clock past
    // kMsDobleClic first, it would have reported EV_SOLTAR for the first release.
    if (cronoClic_.estaPausado()) {
        tiempoSoltado_ = tiempo;
        cronoClic_.reanudar();
        return true;
    }
    cronoClic_.pausar();
    cronoClic_.reiniciar();
    // The unsigned difference stays right across the wrap of the millisecond count.
    if (tiempo - tiempoSoltado_ < kMsDobleClic)
        return notificar(EV_DOBLE_CLIC);
    // Too late for a double click: the first release was a click of its own, and this one waits for a second.
    tiempoSoltado_ = tiempo;
    cronoClic_.reanudar();
    return notificar(EV_SOLTAR);
}

bool CControl::mover(int x, int y)
{
    // Both the handler and dragging need CF_MOVER_RATON.
    if (!grupoTomaEntrada() || !(flags_ & CF_MOVER_RATON))
        return true;
    // While dragging, the control follows the pointer before the move event goes out.
    if ((flags_ & CF_ARRASTRABLE) && arrastrando_) {
        auto vivo = testigo_.ver();
        setPosicion(x - arrastreX_, y - arrastreY_);
        if (!*vivo)
            return false;
    }
    return notificar(EV_MOVER_RATON, x, y);
}

// ---- the per-frame passes ----

bool CControl::procesarRaton(const ListaOclusion& lista)
{
    // The result tells the parent that this control or a descendant took the pointer; it is also
    // true whenever the walk has to stop, and false for hidden controls.
    auto vivo = testigo_.ver();
    int x = ratonX_;
    int y = ratonY_;
    bool izquierdo = false;
    bool derecho = false;
    bool valida = false;
    if (cliente_ != nullptr && getDispositivoEntrada() != nullptr && cliente_->getRaton(x, y, izquierdo, derecho)) {
        valida = true;
        ratonX_ = x;
        ratonY_ = y;
    }
    // The position is stored even while hidden, so a control shown again starts from where the
    // pointer was.
    if (oculto_)
        return false;
    // Every step below may run handlers that destroy this control (then nothing more of it is touched) or
    // take controls out of its group's trees (then the walk over the group stops).
    if (!(flags_ & CF_SIN_RATON) && estadoRaton_ == 1 && !mover(x, y))
        return true;
    bool hijoTomo = false;
    // Children go last to first, and an index past a list that shrank is skipped.
    for (std::size_t i = hijos_.size(); i-- > 0;) {
        if (i >= hijos_.size())
            continue;
        if (hijos_[i]->procesarRaton(lista))
            hijoTomo = true;
        if (!*vivo || (grupo_ != nullptr && grupo_->cambiado))
            return true;
    }
    // Inside means over the hit area and not under any rectangle in the occlusion list.
    const bool dentro = bajoRaton(x, y) && !lista.cubre(x, y);
    // A control reading no mouse reports only whether the pointer is inside, and false when its
    // events climb.
    if ((flags_ & CF_SIN_RATON) || !valida)
        return (flags_ & CF_SUBIR_EVENTOS) ? false : dentro;

    // Only the client that took the lock reads the mouse, so this branch belongs to the control
    // whose press took it.
    if (cliente_->tieneBloqueoRaton()) {
        // The button went down on this control and is still held, or was just let go.
        if (!mover(x, y))
            return true;
        // Pressed inside: a release inside is a click; a release outside is a release and a leave;
        // leaving with the button held is only a leave, and the move steps keep any drag going.
        if (estadoRaton_ == 1 && botonAbajo_) {
            if (!izquierdo) {
                botonAbajo_ = false;
                if (dentro) {
                    soltar();
                } else {
                    estadoRaton_ = 2;
                    if (soltar())
                        salir();
                }
            } else if (!dentro) {
                estadoRaton_ = 2;
                salir();
            }
        } else if (estadoRaton_ == 2 && botonAbajo_) {
            // Pressed, now outside: a release outside is only a release; coming back with the
            // button still down is an enter and a new press.
            if (!izquierdo) {
                botonAbajo_ = false;
                if (dentro) {
                    estadoRaton_ = 1;
                    if (soltar())
                        entrar();
                } else {
                    soltar();
                }
            } else if (dentro) {
                estadoRaton_ = 1;
                if (entrar())
                    pulsar(x, y);
            }
        }
        return true;
    }

    // A child took the pointer: this control leaves if it had the pointer, and never enters while
    // the child holds it.
    if (hijoTomo) {
        if (estadoRaton_ == 1) {
            botonAbajo_ = izquierdo;
            estadoRaton_ = 2;
            salir();
        }
        return true;
    }

    switch (estadoRaton_) {
    // State 0, the first pass after creation or a hide, only places the pointer; it enters when
    // inside, with no press even when the button is down.
    case 0:
        estadoRaton_ = dentro ? 1 : 2;
        botonAbajo_ = izquierdo;
        if (dentro && !entrar())
            return true;
        break;
    // Inside without the button: a press inside is a press, and a press or a move outside is a
    // leave. With the button down: leaving is a leave, a release outside is a leave and then a
    // release, and a release inside is a release.
    case 1:
        if (!botonAbajo_) {
            if (izquierdo) {
                botonAbajo_ = true;
                if (dentro) {
                    if (!pulsar(x, y))
                        return true;
                } else {
                    estadoRaton_ = 2;
                    if (!salir())
                        return true;
                }
            } else if (!dentro) {
                estadoRaton_ = 2;
                if (!salir())
                    return true;
            }
        } else if (izquierdo) {
            if (!dentro) {
                estadoRaton_ = 2;
                if (!salir())
                    return true;
            }
        } else {
            botonAbajo_ = false;
            if (!dentro) {
                estadoRaton_ = 2;
                if (!salir() || !soltar())
                    return true;
            } else if (!soltar()) {
                return true;
            }
        }
        break;
    default:
        // Coming in with the button already down is no press, unless it went down here in this very pass: the
        // pointer's arrival and the press then came in one frame (a slow one, or a quick player), and the press
        // is the player's click on this control.
        botonAbajo_ = izquierdo;
        if (dentro) {
            estadoRaton_ = 1;
            if (!entrar())
                return true;
            if (izquierdo && cliente_->pulsacionIzquierda() && !pulsar(x, y))
                return true;
        }
        break;
    }
    // Inside is returned so the parent knows a child took the pointer.
    return dentro;
}

bool CControl::bajoRaton(int x, int y) const
{
    // bandaFila_ stretches the hit area down by espacioFila_ rows (inferior 99 with 4 reaches row
    // 103); the wider sum keeps a large gap from overflowing.
    if (!bandaFila_)
        return rect_.contiene(x, y);
    return rect_.izquierda <= x && x <= rect_.derecha && rect_.superior <= y &&
           std::int64_t(y) <= std::int64_t(rect_.inferior) + espacioFila_;
}

void CControl::dibujarYActualizar()
{
    if (oculto_)
        return;
    auto vivo = testigo_.ver();
    dibujar();
    if (!*vivo)
        return;
    const std::uint32_t ahora = plataforma::tiempoMs();
    // Example: with interval 100, last tick at 1000 and now 1130, EV_TICK carries 130 and the next
    // count runs from 1130.
    if (flags_ & CF_TICK) {
        const std::uint32_t transcurrido = ahora - ultimoTick_;
        if (transcurrido >= intervaloTick_) {
            ultimoTick_ = ahora;
            if (!notificar(EV_TICK, int(transcurrido)))
                return;
        }
    }
    // A button change still waiting for a mouse pass may be the second release: the single click waits for it.
    if ((flags_ & CF_CLIC_RETARDADO) && !cronoClic_.estaPausado() && cronoClic_.getTranscurrido() > kMsDobleClic &&
        (cliente_ == nullptr || getDispositivoEntrada() == nullptr || !cliente_->hayBotonesPendientes())) {
        cronoClic_.pausar();
        cronoClic_.reiniciar();
        if (!notificar(EV_SOLTAR))
            return;
    }
    if ((flags_ & CF_TOOLTIP) && tooltip_) {
        tooltip_->comprobar(ahora);
        if (!*vivo)
            return;
    }
    // Children draw after their parent and in list order, so later children are drawn over earlier
    // ones.
    for (std::size_t i = 0; i < hijos_.size(); ++i) {
        hijos_[i]->dibujarYActualizar();
        if (!*vivo || (grupo_ != nullptr && grupo_->cambiado))
            return;
    }
}

void CControl::agregarOclusion(ListaOclusion& lista) const
{
    // The control's own rectangle is added even while it is hidden; the group skips hidden
    // top-level controls.
    lista.agregar(rect_);
    if (flags_ & CF_HIJOS_NO_OCULTAN)
        return;
    for (const CControl* h : hijos_)
        if (!h->oculto_)
            h->agregarOclusion(lista);
}

// ---- textures, fonts, tooltip, outline ----

int CControl::crearTexturaPropia(const char* fichero)
{
    CInterfazTexturas* texturas = getGestorTexturas();
    if (texturas == nullptr || fichero == nullptr)
        return -1;
    // A failed load or a missing texture manager gives -1 and keeps nothing.
    const int indice = texturas->cargarTextura(nullptr, fichero);
    if (indice < 0)
        return -1;
    texturas->crearTextura(indice, false, false);
    texturas->setParametroTextura(indice, AJUSTE_FILTRO_MAG, 1);
    texturas->setParametroTextura(indice, AJUSTE_FILTRO_MIN, 1);
    // Kept so the destructor gives the texture back.
    texturas_.push_back(indice);
    return indice;
}

int CControl::resolverFuente(int indice) const
{
    // -1 asks for the GUI system's default font, and -1 comes back when there is no GUI system.
    if (indice != -1)
        return indice;
    const CGestorControles* gui = CGestorControles::instancia();
    return gui != nullptr ? indiceFuenteInterfaz(gui->getFuentePorDefecto()) : -1;
}

void CControl::dibujarContorno(std::uint32_t color) const
{
    if (g_contornosInterfaz)
        dibujarMarcoRect(color, float(rect_.izquierda), float(rect_.superior), float(rect_.ancho),
            float(rect_.alto));
}

void CControl::setTooltip(std::unique_ptr<CTooltip> tooltip)
{
    // The old tooltip comes off the screen before it is replaced.
    setTooltipMostrado(false);
    tooltip_ = std::move(tooltip);
}

void CControl::setTooltipMostrado(bool mostrado)
{
    CGestorControles* gui = CGestorControles::instancia();
    if (mostrado) {
        tooltipMostrado_ = true;
        if (gui != nullptr)
            gui->setTooltipActual(tooltip_.get());
    } else {
        // Cleared only while the GUI system still shows this control's tooltip.
        if (tooltipMostrado_ && gui != nullptr && gui->getTooltipActual() == tooltip_.get())
            gui->setTooltipActual(nullptr);
        tooltipMostrado_ = false;
    }
}

// ---- groups ----

CGrupoControles::CGrupoControles(int id, int flags) : id_(id), flags_(flags) {}

CGrupoControles::~CGrupoControles()
{
    // Dead first, so a walk of this group under way stops before its controls go.
    testigo_.morir();
    destruirControles();
}

void CGrupoControles::agregarControl(CControl* control)
{
    if (control != nullptr)
        controles_.push_back(control);
}

void CGrupoControles::dibujar()
{
    auto vivo = testigo_.ver();
    // Cleared at the start; any control added to or taken out of the group during the pass sets it
    // and ends the pass.
    cambiado = false;
    for (std::size_t i = 0; i < controles_.size(); ++i) {
        controles_[i]->dibujarYActualizar();
        if (!*vivo || cambiado)
            return;
    }
}

void CGrupoControles::procesarRaton(const ListaOclusion& lista)
{
    auto vivo = testigo_.ver();
    cambiado = false;
    // Last to first, the same order CControl::procesarRaton uses for children.
    for (std::size_t i = controles_.size(); i-- > 0;) {
        if (i >= controles_.size())
            continue;
        controles_[i]->procesarRaton(lista);
        if (!*vivo || cambiado)
            return;
    }
}

void CGrupoControles::agregarOclusion(ListaOclusion& lista) const
{
    // Hidden top-level controls add nothing.
    for (const CControl* c : controles_)
        if (!c->getOculto())
            c->agregarOclusion(lista);
}

CControl* CGrupoControles::agregarEscucha(int id, CEscuchaControl* escucha)
{
    // Only the first control whose tree holds the id is searched.
    for (CControl* c : controles_)
        if (c->contieneId(id))
            return c->agregarEscucha(id, escucha);
    return nullptr;
}

bool CGrupoControles::quitarEscucha(int id, CEscuchaControl* escucha)
{
    for (CControl* c : controles_)
        if (c->contieneId(id))
            return c->quitarEscucha(id, escucha);
    return false;
}

bool CGrupoControles::contieneId(int id) const
{
    return std::any_of(controles_.begin(), controles_.end(), [id](const CControl* c) { return c->contieneId(id); });
}

CControl* CGrupoControles::buscarId(int id) const
{
    for (CControl* c : controles_)
        if (CControl* encontrado = c->buscarId(id))
            return encontrado;
    return nullptr;
}

bool CGrupoControles::quitarControl(CControl* control)
{
    auto it = std::find(controles_.begin(), controles_.end(), control);
    if (it != controles_.end()) {
        controles_.erase(it);
        // The walk under way stops, since the list changed under it.
        cambiado = true;
        delete control;
        return true;
    }
    for (CControl* c : controles_)
        if (c->quitarHijo(control)) {
            cambiado = true;
            return true;
        }
    return false;
}

void CGrupoControles::destruirControles()
{
    std::vector<CControl*> controles;
    // Swapped out before deleting, so a control's destructor finds no list to walk.
    controles.swap(controles_);
    cambiado = true;
    for (CControl* c : controles)
        delete c;
}

void CGrupoControles::setOculto(bool oculto)
{
    auto vivo = testigo_.ver();
    // The group flag is set before the controls, each of which goes through its own hide count.
    oculto_ = oculto;
    for (std::size_t i = 0; i < controles_.size(); ++i) {
        controles_[i]->setOculto(oculto);
        if (!*vivo)
            return;
    }
}

void CGrupoControles::traerAlFrente()
{
    // The GUI system is asked with this group's id.
    if (CGestorControles* gui = CGestorControles::instancia())
        gui->traerAlFrente(id_);
}
