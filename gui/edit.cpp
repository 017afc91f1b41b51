/*
 * Runs a single-line entry box on top of a Texto child that holds the characters and the caret. A
 * click released on the child calls tomarFoco, which takes the keyboard lock and the mouse
 * capture. While the box holds the lock, alTick drains the queued key presses every 100 ms. Enter,
 * Tab or a press outside ends the edit through desactivar, which reports event 111. Boxes are
 * linked by Enlace handles that watch each other's testigo, so a destroyed box drops out of the
 * chain.
 */
#include "gui/edit.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "core/propiedades.h"
#include "engine/dispositivo_entrada.h"
#include "gui/factoria.h"
#include "gui/gestor_controles.h"
#include "gui/texto.h"

namespace {

constexpr int kTeclaRetroceso = 8;
constexpr int kTeclaTab = 9;
constexpr int kTeclaIntro = 13;
constexpr int kTeclaIzquierda = 37;
constexpr int kTeclaDerecha = 39;

constexpr std::uint32_t kFlagsHijoScript =
    CF_AVISAR_TAMANO | CF_RELATIVO | CF_PULSAR | CF_ENTRAR_SALIR | CF_SUBIR_EVENTOS;
constexpr std::uint32_t kFlagsHijoParam = kFlagsHijoScript | CF_MOVER_RATON;
constexpr std::uint32_t kMsTeclado = 100;

} // namespace

// Keeps a watch on the box's testigo, so get() yields null once that box is destroyed instead of a
// dangling pointer.
void Edit::Enlace::fijar(Edit* edit)
{
    edit_ = edit;
    vivo_ = edit != nullptr ? edit->testigo() : nullptr;
}

Edit::Edit(CGrupoControles* grupo, CControl* padre) : CControl(grupo, padre) {}

Edit::Edit(CGrupoControles* grupo, CControl* padre, const CParamEdit& param) : CControl(grupo, padre, param)
{
    aplicarParam(param);
    // The child copies the box's parameters but gets a fresh id and no name, and it fills the box
    // from its origin.
    CParamTexto p = param;
    CGestorControles* gui = CGestorControles::instancia();
    p.id = gui != nullptr ? gui->nuevoIdControl() : 0;
    p.nombre.clear();
    p.flags = kFlagsHijoParam;
    p.x = 0;
    p.y = 0;
    p.ancla = 0;
    p.tamanoRelativo = false;
    p.ancho = getRect().ancho;
    p.alto = getRect().alto;
    texto_ = crearTextoParam(p, grupo, this);
    texto_->crearCursor();
    prepararHijo();
}

void Edit::prepararHijo()
{
    // 0x100: the box takes no hits of its own, so clicks reach the text.
    setFlags(getFlags() | CF_TICK | CF_SIN_RATON);
    setIntervaloTick(kMsTeclado);
}

void Edit::cargar(CNodoPropiedades* seccion)
{
    if (seccion->tieneHijo("TEXTO")) {
        // The child is read from the TEXTO subsection and then made to fill the box from its
        // corner, whatever size and place the script gave it.
        auto* texto = static_cast<Texto*>(crearTexto(seccion->getHijo("TEXTO"), getGrupo(), this));
        texto->setFlags(texto->getFlags() | kFlagsHijoScript);
        texto->setPosicion(0, 0);
        texto->setAncho(getRect().ancho);
        texto->setAlto(getRect().alto);
        texto->crearCursor();
        // A section read again replaces the text instead of stacking a second one.
        if (texto_ != nullptr)
            quitarHijo(texto_);
        texto_ = texto;
    }
    prepararHijo();
}

const char* Edit::getTexto() const
{
    return texto_ != nullptr ? texto_->getTexto() : "";
}

int Edit::getEntero() const
{
    return texto_ != nullptr ? texto_->getEntero() : 0;
}

void Edit::getNumeroDecimal(CNumeroDecimal& numero) const
{
    if (texto_ != nullptr)
        texto_->getNumeroDecimal(numero);
}

void Edit::setTexto(const char* texto)
{
    if (texto_ != nullptr)
        texto_->setTexto(texto);
}

void Edit::enlazar(Edit* siguiente)
{
    if (siguiente == nullptr)
        return;
    // Only this box's forward link and the next box's back link change, so building a ring needs
    // every neighbouring pair linked.
    siguiente->anterior_.fijar(this);
    siguiente_.fijar(siguiente);
}

void Edit::activar()
{
    if (CClienteEntrada* cliente = getCliente()) {
        cliente->bloquearTeclado();
        cliente->borrarTexto();
    }
    // The capture is the focus: a press anywhere else reaches this box and ends the edit.
    if (!getCapturaExclusiva())
        setCapturaRaton(true);
    if (texto_ != nullptr)
        texto_->setCursorActivo(true);
}

void Edit::tomarFoco()
{
    // The testigo is checked at each step because desactivar sends an event whose handling may
    // destroy this box. The walk stops at the chain's end or when it comes back here, so each box
    // of a ring is visited once.
    auto vivo = testigo();
    activar();
    for (Edit* e = siguiente_.get(); e != nullptr && e != this && *vivo; e = e->siguiente_.get())
        e->desactivar();
}

void Edit::desactivar()
{
    CEventoControl e;
    e.codigo = EV_EDIT_TERMINADO;
    e.id = getId();
    e.control = this;
    e.nombre = getNombre();
    e.valor = texto_ != nullptr ? texto_->getDato() : 0;
    enviarEvento(e);
    if (CClienteEntrada* cliente = getCliente())
        cliente->liberarTeclado();
    setCapturaRaton(false);
    if (texto_ != nullptr)
        texto_->setCursorActivo(false);
}

// Only a release on the text child takes the focus; releases reported for any other control are
// ignored.
void Edit::alSoltar(CEventoControl* e)
{
    if (texto_ != nullptr && e->control == texto_)
        tomarFoco();
}

void Edit::alPulsarFuera(CEventoControl*)
{
    desactivar();
}

void Edit::alTick(CEventoControl*)
{
    CClienteEntrada* cliente = getCliente();
    if (cliente == nullptr || !cliente->tieneBloqueoTeclado() || texto_ == nullptr)
        return;
    // Every press and character since the last tick, in the order they were made; characters in a row go in at
    // once.
    std::string letras;
    const auto escribir = [&] {
        const std::size_t largo = std::strlen(texto_->getTexto());
        // With 250 characters already in the text, only the first 5 pending characters go in; a
        // full text drops them all.
        const std::size_t cabe = largo < kMaxLargoEdit ? kMaxLargoEdit - largo : 0;
        if (cabe > 0 && !letras.empty())
            texto_->insertarTexto(letras.substr(0, cabe).c_str());
        letras.clear();
    };
    CTecleo tecleo;
    while (cliente->siguienteTecleo(tecleo)) {
        if (tecleo.caracter) {
            letras.push_back(char(tecleo.codigo));
            continue;
        }
        // Pending characters go in before a key is handled, so typing "ab" and then Backspace
        // removes the b.
        escribir();
        switch (tecleo.codigo) {
        case kTeclaRetroceso:
            texto_->borrarAnterior();
            break;
        case kTeclaIntro:
            desactivar();
            return;
        case kTeclaTab: {
            // The next box is read before desactivar, whose event may destroy this box. Returning
            // right after leaves any later presses with the input client.
            Edit* siguiente = siguiente_.get();
            desactivar();
            if (siguiente != nullptr)
                siguiente->activar();
            return;
        }
        case kTeclaIzquierda:
            texto_->moverCursorIzquierda();
            break;
        case kTeclaDerecha:
            texto_->moverCursorDerecha();
            break;
        default:
            // Keys the box does not use are handed back to the input client.
            cliente->devolverTecla(tecleo.codigo);
            break;
        }
    }
    escribir();
}

CControl* crearEdit(CNodoPropiedades* seccion, CGrupoControles* grupo, CControl* padre)
{
    auto* edit = new Edit(grupo, padre);
    adjuntarControl(edit, grupo, padre);
    cargarPropiedadesComunes(edit, seccion);
    return edit;
}

Edit* crearEditParam(const CParamEdit& param, CGrupoControles* grupo, CControl* padre)
{
    auto* edit = new Edit(grupo, padre, param);
    adjuntarControl(edit, grupo, padre);
    return edit;
}
