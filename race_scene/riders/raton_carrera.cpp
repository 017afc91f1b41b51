/*
 * Turns mouse input in the race view into a rider selection. The singleton holds an input client
 * that reports button changes. actualizar drains those changes, where a press arms pulsado_ and
 * the next release calls soltar. soltar asks elegir for the nearest rider and edits seleccion_.
 * elegir picks through the buscador that was set, or else the rider-model manager when one exists.
 */
#include "race_scene/riders/raton_carrera.h"

#include <algorithm>
#include <memory>

#include "engine/dispositivo_entrada.h"
#include "race_scene/riders/gestor_ciclistas3d.h"

namespace {

std::unique_ptr<CRatonCarrera> g_raton;
// This is an override only. It is never owned or freed here.
CBuscadorCiclistas* g_buscador = nullptr;

CBuscadorCiclistas* buscador()
{
    if (g_buscador != nullptr)
        return g_buscador;
    // existe is checked first, so picking never creates the rider manager. Without a manager
    // nothing is picked.
    return CGestorCiclistas3D::existe() ? CGestorCiclistas3D::getInstancia() : nullptr;
}

} // namespace

CRatonCarrera::CRatonCarrera()
{
    // Without a device cliente_ stays null, and actualizar returns at once.
    if (CDispositivoEntrada* d = getDispositivoEntrada()) {
        cliente_ = d->crearCliente();
        // Picked from the button's own changes: the frame's state would hide a click made within one frame.
        if (cliente_ != nullptr)
            cliente_->recibirBotones(true);
    }
}

CRatonCarrera::~CRatonCarrera()
{
    if (CDispositivoEntrada* d = getDispositivoEntrada(); d != nullptr && cliente_ != nullptr)
        d->eliminarCliente(cliente_);
}

CRatonCarrera* CRatonCarrera::getInstancia()
{
    // Made with new because the constructor is private, which make_unique could not reach.
    if (!g_raton)
        g_raton.reset(new CRatonCarrera());
    return g_raton.get();
}

bool CRatonCarrera::existe()
{
    return g_raton != nullptr;
}

void CRatonCarrera::liberarInstancia()
{
    g_raton.reset();
}

void CRatonCarrera::setBuscador(CBuscadorCiclistas* b)
{
    g_buscador = b;
}

int CRatonCarrera::getSeleccionado(int i) const
{
    return i >= 0 && i < numSeleccionados() ? seleccion_[std::size_t(i)] : -1;
}

void CRatonCarrera::seleccionar(int ciclista)
{
    // Replaces the whole selection with one number. The number is not checked, and dibujar skips
    // invalid ones.
    seleccion_.assign(1, ciclista);
}

int CRatonCarrera::elegir(CCamaraBase* camara, int x, int y) const
{
    CBuscadorCiclistas* b = buscador();
    if (b == nullptr)
        return -1;
    std::vector<int> lista;
    b->buscarCiclistas(lista, camara, x, y);
    // The front entry is the nearest, since buscarCiclistas sorts nearest first.
    return lista.empty() ? -1 : lista.front();
}

void CRatonCarrera::actualizar(CCamaraBase* camara)
{
    int x = 0, y = 0;
    bool izquierdo = false, derecho = false;
    if (cliente_ == nullptr)
        return;
    if (!cliente_->getRaton(x, y, izquierdo, derecho)) {
        // Pending changes are dropped while the mouse cannot be read, so they do not fire once it
        // can.
        cliente_->olvidarBotones();
        return;
    }
    CClienteEntrada::CambioBoton cambio;
    while (cliente_->siguienteBoton(cambio)) {
        if (cambio.abajo) {
            pulsado_ = true;
            continue;
        }
        // A release with no press before it is ignored, for example when the press came before
        // olvidarClics.
        if (!pulsado_)
            continue;
        pulsado_ = false;
        // The pick uses the position at release, not the cursor now.
        soltar(camara, cambio.control, cambio.x, cambio.y);
    }
}

void CRatonCarrera::olvidarClics()
{
    pulsado_ = false;
    if (cliente_ != nullptr)
        cliente_->olvidarBotones();
}

void CRatonCarrera::soltar(CCamaraBase* camara, bool control, int x, int y)
{
    const int elegido = elegir(camara, x, y);
    // A plain click replaces the selection, and on empty ground it clears it.
    if (!control) {
        seleccion_.clear();
        if (elegido != -1)
            seleccion_.push_back(elegido);
        return;
    }
    // A Ctrl+click that hits no rider leaves the selection as it was.
    if (elegido == -1)
        return;
    // Ctrl+click toggles: a rider is in the selection at most once.
    const auto it = std::find(seleccion_.begin(), seleccion_.end(), elegido);
    if (it != seleccion_.end())
        seleccion_.erase(it);
    else
        seleccion_.push_back(elegido);
}
