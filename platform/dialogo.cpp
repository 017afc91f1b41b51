/*
 * Keeps the state of each control of a dialog template, one entry per template control, and passes
 * the player's actions to the dialog procedure as WM_INITDIALOG, WM_COMMAND and WM_CLOSE. Calls
 * made by the procedure, such as setting text, filling and selecting list entries or checking
 * boxes, change state without notifying. Calls made for the player change the control first and
 * then notify. Lookups scan linearly by id and stop at the first match. Once terminar has run, no
 * further notification or WM_CLOSE is sent.
 */
#include "platform/dialogo.h"

#include <cctype>

namespace plataforma {

namespace {

// Compares through tolower on unsigned char, so bytes above 0x7F compare unchanged; an empty
// prefix matches any text, and "Norte" against "nO" is true.
bool empiezaSinMayusculas(std::string_view texto, std::string_view prefijo)
{
    if (prefijo.size() > texto.size())
        return false;
    for (size_t i = 0; i < prefijo.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(texto[i])) != std::tolower(static_cast<unsigned char>(prefijo[i])))
            return false;
    return true;
}

bool esBoton(ClaseControl clase)
{
    return clase == ClaseControl::Boton || clase == ClaseControl::BotonDefecto;
}

} // namespace

// Each control starts with no text, no entries, selection -1 and unchecked, in template order.
Dialogo::Dialogo(const PlantillaDialogo& plantilla, ProcedimientoDialogo procedimiento)
    : plantilla_(plantilla), procedimiento_(procedimiento)
{
    for (const PlantillaControl& p : plantilla.controles)
        controles_.push_back(Control{p, {}, {}, -1, false});
}

const Dialogo::Control* Dialogo::control(int id) const
{
    for (const Control& c : controles_)
        if (c.plantilla.id == id)
            return &c;
    return nullptr;
}

// Stops at the first control with that id even when its class differs, so a later control sharing
// the id is never reached.
Dialogo::Control* Dialogo::buscar(int id, ClaseControl clase)
{
    for (Control& c : controles_)
        if (c.plantilla.id == id)
            return c.plantilla.clase == clase ? &c : nullptr;
    return nullptr;
}

const Dialogo::Control* Dialogo::buscar(int id, ClaseControl clase) const
{
    const Control* c = control(id);
    return c != nullptr && c->plantilla.clase == clase ? c : nullptr;
}

// Unlike the getters, this writes every control carrying that id, not only the first.
void Dialogo::setTextoControl(int id, std::string_view texto)
{
    for (Control& c : controles_)
        if (c.plantilla.id == id)
            c.texto = texto;
}

std::string Dialogo::getTextoControl(int id) const
{
    const Control* c = control(id);
    return c != nullptr ? c->texto : std::string();
}

void Dialogo::vaciarLista(int id)
{
    if (Control* c = buscar(id, ClaseControl::ListaDesplegable)) {
        c->entradas.clear();
        c->seleccion = -1;
    }
}

int Dialogo::agregarEntrada(int id, std::string_view texto)
{
    Control* c = buscar(id, ClaseControl::ListaDesplegable);
    if (c == nullptr)
        return -1;
    c->entradas.emplace_back(texto);
    return int(c->entradas.size()) - 1;
}

// An out-of-range index clears the selection and answers true only for -1. For example, 5 on a
// three-entry list leaves -1 and returns false.
bool Dialogo::seleccionarEntrada(int id, int indice)
{
    Control* c = buscar(id, ClaseControl::ListaDesplegable);
    if (c == nullptr)
        return false;
    if (indice < 0 || indice >= int(c->entradas.size())) {
        c->seleccion = -1;
        return indice == -1;
    }
    c->seleccion = indice;
    return true;
}

int Dialogo::getSeleccion(int id) const
{
    const Control* c = buscar(id, ClaseControl::ListaDesplegable);
    return c != nullptr ? c->seleccion : -1;
}

int Dialogo::numEntradas(int id) const
{
    const Control* c = buscar(id, ClaseControl::ListaDesplegable);
    return c != nullptr ? int(c->entradas.size()) : 0;
}

std::string Dialogo::getEntrada(int id, int indice) const
{
    const Control* c = buscar(id, ClaseControl::ListaDesplegable);
    if (c == nullptr || indice < 0 || indice >= int(c->entradas.size()))
        return {};
    return c->entradas[size_t(indice)];
}

int Dialogo::buscarEntrada(int id, std::string_view prefijo) const
{
    const Control* c = buscar(id, ClaseControl::ListaDesplegable);
    if (c == nullptr)
        return -1;
    for (size_t i = 0; i < c->entradas.size(); ++i)
        if (empiezaSinMayusculas(c->entradas[i], prefijo))
            return int(i);
    return -1;
}

void Dialogo::marcarCasilla(int id, bool marcada)
{
    if (Control* c = buscar(id, ClaseControl::Casilla))
        c->marcado = marcada;
}

bool Dialogo::casillaMarcada(int id) const
{
    const Control* c = buscar(id, ClaseControl::Casilla);
    return c != nullptr && c->marcado;
}

void Dialogo::terminar(int resultado)
{
    terminado_ = true;
    resultado_ = resultado;
}

ResultadoMensaje Dialogo::iniciar(ParamL parametro)
{
    return procedimiento_ != nullptr ? procedimiento_(*this, WM_INITDIALOG, 0, parametro) : 0;
}

// The id goes in the low word and the notification in the high word; the mask keeps just those 32
// bits of wParam.
void Dialogo::notificar(int id, unsigned notificacion)
{
    if (procedimiento_ != nullptr && !terminado_)
        procedimiento_(*this, WM_COMMAND, ParamW(empaquetarPalabras(id, int(notificacion))) & 0xFFFFFFFFu, 0);
}

void Dialogo::desplegar(int id)
{
    if (buscar(id, ClaseControl::ListaDesplegable) != nullptr)
        notificar(id, CBN_DROPDOWN);
}

// Choosing the entry already selected, or one out of range, sends nothing.
void Dialogo::elegir(int id, int indice)
{
    Control* c = buscar(id, ClaseControl::ListaDesplegable);
    if (c == nullptr || indice < 0 || indice >= int(c->entradas.size()) || indice == c->seleccion)
        return;
    c->seleccion = indice;
    notificar(id, CBN_SELCHANGE);
}

// Toggles before notifying, so casillaMarcada in the procedure sees the new state.
void Dialogo::pulsarCasilla(int id)
{
    if (Control* c = buscar(id, ClaseControl::Casilla)) {
        c->marcado = !c->marcado;
        notificar(id, BN_CLICKED);
    }
}

void Dialogo::pulsarBoton(int id)
{
    const Control* c = control(id);
    if (c != nullptr && esBoton(c->plantilla.clase))
        notificar(id, BN_CLICKED);
}

// Only asks the procedure; the dialog ends only if the procedure calls terminar.
void Dialogo::cerrar()
{
    if (procedimiento_ != nullptr && !terminado_)
        procedimiento_(*this, WM_CLOSE, 0, 0);
}

} // namespace plataforma
