#include "race_scene/provisionales.h"

#include <memory>

#include "frame/servicios_frame.h"
#include "platform/mensajes.h"
#include "race_scene/driver/sesion_carrera.h"

namespace {

std::function<void(const std::string&)> g_observadorInterfaz;

} // namespace

CInterfazCarreraProvisional::CInterfazCarreraProvisional(CSesionCarrera* sesion, const CInterfazContextoCarrera*)
    : sesion_(sesion)
{
}

CInterfazCarreraProvisional::~CInterfazCarreraProvisional() = default;

void CInterfazCarreraProvisional::setObservador(std::function<void(const std::string&)> observador)
{
    // The observer is a single global, so setting it affects every HUD, existing or made later,
    // until it is replaced by an empty function.
    g_observadorInterfaz = std::move(observador);
}

void CInterfazCarreraProvisional::anotar(std::string llamada)
{
    // The observer sees each call just before it is appended to this HUD's list.
    if (g_observadorInterfaz)
        g_observadorInterfaz(llamada);
    llamadas_.push_back(std::move(llamada));
}

void CInterfazCarreraProvisional::procesarEntrada(CClienteEntrada* cliente)
{
    CServicioEntrada* entrada = serviciosFrame().entrada;
    // Does nothing without an input service or a session.
    if (entrada != nullptr && sesion_ != nullptr && entrada->teclaPulsada(cliente, plataforma::VK_ESCAPE))
        sesion_->salir();
}

void CInterfazCarreraProvisional::activarModoRapido()
{
    anotar("activarModoRapido");
    if (sesion_ != nullptr)
        sesion_->setPausa(true);
}

void CInterfazCarreraProvisional::desactivarModoRapido()
{
    anotar("desactivarModoRapido");
    if (sesion_ != nullptr)
        sesion_->setPausa(false);
}

void CInterfazCarreraProvisional::setSonidosActivos(bool activos)
{
    anotar(std::string("setSonidosActivos ") + (activos ? "1" : "0"));
    sonidosActivos_ = activos;
}

void CInterfazCarreraProvisional::anunciarCarrera()
{
    anotar("anunciarCarrera");
}
