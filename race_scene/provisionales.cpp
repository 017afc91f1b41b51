#include "race_scene/provisionales.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "frame/servicios_frame.h"
#include "platform/mensajes.h"
#include "race_ai/spine/motor_ia.h"
#include "race_ai/spine/trayectorias.h"
#include "race_scene/course/recorrido3d.h"
#include "race_scene/driver/sesion_carrera.h"

namespace {

std::unique_ptr<CGestorCamarasProvisional> g_camaras;
std::function<void(const std::string&)> g_observadorInterfaz;

// The road point at (segment, point) moved n points on along the road.
PuntoCarretera adelantar(const CRecorrido3D& r, PuntoCarretera p, int n)
{
    for (int i = 0; i < n; ++i)
        p = r.avanzarPunto(p);
    return p;
}

} // namespace

CGestorCamarasProvisional* CGestorCamarasProvisional::crear()
{
    if (!g_camaras)
        g_camaras = std::make_unique<CGestorCamarasProvisional>();
    return g_camaras.get();
}

CGestorCamarasProvisional* CGestorCamarasProvisional::getInstancia()
{
    return g_camaras.get();
}

void CGestorCamarasProvisional::liberarInstancia()
{
    g_camaras.reset();
}

void CGestorCamarasProvisional::update(unsigned, int, const CRecorrido3D* recorrido)
{
    CTrayectorias* t = motorIA().getTrayectorias();
    if (recorrido == nullptr || t == nullptr || recorrido->getNumSegmentos() == 0)
        return;
    TPosicionDisplay& registro = t->getCamara();
    registro.pedido = true;
    const SegmentoCarretera* s = recorrido->getSegmento(registro.segmento);
    if (s == nullptr)
        return;
    PuntoCarretera p;
    p.segmento = registro.segmento;
    p.carril = std::clamp(registro.carril, 0, 12);
    p.punto = std::clamp(registro.desplazamiento, 0, std::max(0, s->numPuntos - 1));
    // The road's direction from the record to a point ahead sets where behind it the camera stands.
    CVector3D objetivo, delante;
    if (!recorrido->getPosicionPunto(p, objetivo) ||
        !recorrido->getPosicionPunto(adelantar(*recorrido, p, kPuntosDetras), delante))
        return;
    CVector3D d(delante.x - objetivo.x, delante.y - objetivo.y, delante.z - objetivo.z);
    const float largo = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    if (largo <= 0.0f)
        return;
    const float alto = largo * float(kPuntosArriba) / float(kPuntosDetras);
    camara_.setPosicion(CVector3D(objetivo.x - d.x, objetivo.y + alto, objetivo.z - d.z));
    camara_.setObjetivo(objetivo);
}

void CGestorCamarasProvisional::reiniciar(bool)
{
    ++reinicios_;
}

CInterfazCarreraProvisional::CInterfazCarreraProvisional(CSesionCarrera* sesion, const CInterfazContextoCarrera*)
    : sesion_(sesion)
{
}

CInterfazCarreraProvisional::~CInterfazCarreraProvisional() = default;

void CInterfazCarreraProvisional::setObservador(std::function<void(const std::string&)> observador)
{
    g_observadorInterfaz = std::move(observador);
}

void CInterfazCarreraProvisional::anotar(std::string llamada)
{
    if (g_observadorInterfaz)
        g_observadorInterfaz(llamada);
    llamadas_.push_back(std::move(llamada));
}

void CInterfazCarreraProvisional::procesarEntrada(CClienteEntrada* cliente)
{
    CServicioEntrada* entrada = serviciosFrame().entrada;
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
