#include "race_scene/riders/raton_carrera.h"

#include <memory>

#include "engine/dispositivo_entrada.h"
#include "race_scene/riders/gestor_ciclistas3d.h"

namespace {

std::unique_ptr<CRatonCarrera> g_raton;
CBuscadorCiclistas* g_buscador = nullptr;

CBuscadorCiclistas* buscador()
{
    if (g_buscador != nullptr)
        return g_buscador;
    return CGestorCiclistas3D::existe() ? CGestorCiclistas3D::getInstancia() : nullptr;
}

} // namespace

CRatonCarrera::CRatonCarrera()
{
    if (CDispositivoEntrada* d = getDispositivoEntrada())
        cliente_ = d->crearCliente();
}

CRatonCarrera::~CRatonCarrera()
{
    if (CDispositivoEntrada* d = getDispositivoEntrada(); d != nullptr && cliente_ != nullptr)
        d->eliminarCliente(cliente_);
}

CRatonCarrera* CRatonCarrera::getInstancia()
{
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
    seleccion_.assign(1, ciclista);
}

int CRatonCarrera::elegir(CCamaraBase* camara, int x, int y) const
{
    CBuscadorCiclistas* b = buscador();
    if (b == nullptr)
        return -1;
    std::vector<int> lista;
    b->buscarCiclistas(lista, camara, x, y);
    return lista.empty() ? -1 : lista.front();
}

void CRatonCarrera::actualizar(CCamaraBase* camara)
{
    int x = 0, y = 0;
    bool izquierdo = false, derecho = false;
    if (cliente_ == nullptr || !cliente_->getRaton(x, y, izquierdo, derecho))
        return;
    if (izquierdo) {
        pulsado_ = true;
        return;
    }
    if (!pulsado_)
        return;
    pulsado_ = false;
    const bool control = cliente_->teclaAbajo(kTeclaControl);
    const int elegido = elegir(camara, x, y);
    if (!control)
        seleccion_.clear();
    if (elegido != -1)
        seleccion_.push_back(elegido);
}
