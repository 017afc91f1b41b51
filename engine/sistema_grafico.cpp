/*
 * Owns the graphics system. One CSistemaGrafico, created on first use by getSistemaGrafico, holds
 * the card list and the current and pending video settings. setModo first creates the graphics
 * singletons, then checks the chosen card, 3D device and mode. It starts the render device in full
 * screen or in a window, then sets the default render states, the texture and font folders and the
 * alpha test. A pending mode is stored by setModoPendiente and applied later by
 * aplicarModoPendiente. liberarSistemaGrafico frees the singletons and the system. iniciarFrame
 * and finalizarFrame bracket each frame's drawing.
 */
#include "engine/sistema_grafico.h"

#include <cstring>
#include <new>

#include "engine/camara_base.h"
#include "engine/captura_pantalla.h"
#include "engine/dispositivo_render.h"
#include "engine/estadisticas.h"
#include "engine/gestor_fuentes.h"
#include "engine/gestor_imagenes.h"
#include "engine/gestor_texturas.h"
#include "engine/modelo_animado3d.h"
#include "engine/tabla_buffers.h"

namespace {

std::unique_ptr<CSistemaGrafico> g_sistema;

// An exact, case-sensitive match, and both texts must be non-null: the callers refuse a null
// search text.
bool mismoTexto(const char* a, const char* b)
{
    return std::strcmp(a, b) == 0;
}

// The alpha test on at the settings' reference value.
void setPruebaAlfa(std::uint32_t referencia)
{
    // The device is not checked here; each caller has already made sure it exists.
    CDispositivoRender* d = getDispositivoRender();
    d->setEstado(ER_PRUEBA_ALFA, 1);
    d->setEstado(ER_REFERENCIA_ALFA, referencia);
}

// The texture folders are the settings' one alone.
void setRutaTexturas(const CConfigVideo& config)
{
    CInterfazTexturas* texturas = getGestorTexturas();
    if (texturas == nullptr)
        return;
    // Cleared first so that a previous mode's folder does not linger; settings with no folder
    // leave none at all.
    texturas->borrarRutas();
    if (config.getRutaTexturas() != nullptr)
        texturas->agregarRuta(config.getRutaTexturas());
}

} // namespace

void CConfigVideo::liberar()
{
    rutaTexturas_.reset();
    rutaFuentes_.reset();
    fuente_.reset();
}

CSistemaGrafico::CSistemaGrafico(std::unique_ptr<CListaTarjetas> tarjetas) : tarjetas_(std::move(tarjetas))
{
    // After this, tarjetas_ is never null, so no other method checks it.
    if (tarjetas_ == nullptr)
        tarjetas_ = std::make_unique<CListaTarjetas>(false);
}

bool CSistemaGrafico::setModo(plataforma::Ventana* ventana, void*, const CConfigVideo& config)
{
    crearDispositivoRender(false);
    crearGestorTexturas(0);
    CGestorFuentes::crear();
    crearTablaBuffers();
    getTablaRecursos3D();
    CGestorImagenes::instancia();
    crearCapturaPantalla();
    crearEstadisticas();

    // Checked before the config's indices are used to index dispositivos and modos below. If the
    // check fails, the singletons created above stay in place.
    if (!tarjetas_->validar(config.tarjeta, config.dispositivo3D, config.modo))
        return false;
    const CInfoTarjeta& tarjeta = tarjetas_->get(config.tarjeta);
    const CInfoDispositivo3D& dispositivo = tarjeta.dispositivos[std::size_t(config.dispositivo3D)];
    CDispositivoRender* d = getDispositivoRender();
    if (d == nullptr)
        return false;
    bool iniciado;
    if (config.pantallaCompleta) {
        // The window style asked for by cambiarEstilo is the graphics layer's: in full screen it covers the
        // desktop with the image itself.
        iniciado = d->iniciarPantallaCompleta(ventana, tarjeta, dispositivo, tarjeta.modos[std::size_t(config.modo)]);
    } else {
        // In a window, the device gets the window's client rectangle in screen coordinates.
        iniciado = d->iniciarVentana(ventana, tarjeta, dispositivo, plataforma::rectanguloClientePantalla(ventana));
    }
    if (!iniciado)
        return false;

    setEstadoInicial();
    if (config.getRutaTexturas() != nullptr)
        getGestorTexturas()->agregarRuta(config.getRutaTexturas());
    if (config.getRutaFuentes() != nullptr) {
        CGestorFuentes::agregarRuta(config.getRutaFuentes());
        // A font is loaded only when a font folder is also given, since it is looked up in that
        // folder.
        if (config.getFuente() != nullptr)
            CGestorFuentes::cargarFuenteEn(config.getRutaFuentes(), config.getFuente());
    }
    setPruebaAlfa(config.referenciaAlfa);
    // The settings are recorded only on success; aplicarModoPendiente later takes the card and 3D
    // device from them.
    actual_ = config;
    inicializado_ = true;
    return true;
}

CConfigVideo* CSistemaGrafico::setModoPendiente(const CConfigVideo& config)
{
    // One pending copy is reused, so the pointer handed back stays the same across calls and the
    // caller may edit it before applying.
    if (pendiente_ == nullptr)
        pendiente_ = std::make_unique<CConfigVideo>();
    *pendiente_ = config;
    return pendiente_.get();
}

bool CSistemaGrafico::aplicarModoPendiente()
{
    if (pendiente_ == nullptr)
        return false;
    CDispositivoRender* d = getDispositivoRender();
    // Only the mode comes from the pending settings; the card and 3D device stay those of the
    // current ones.
    if (d == nullptr || !tarjetas_->validar(actual_.tarjeta, actual_.dispositivo3D, pendiente_->modo))
        return false;
    const CInfoTarjeta& tarjeta = tarjetas_->get(actual_.tarjeta);
    setRutaTexturas(*pendiente_);
    const CModoVideo modo = tarjeta.modos[std::size_t(pendiente_->modo)];
    if (!d->cambiarModo(modo)) {
        // A device left without an image would draw nothing from now on: back to the mode it had.
        d->restaurarModo();
        setRutaTexturas(actual_);
        // Even restoring may leave the device without an image; its states are set only when it is
        // ready again.
        if (d->listo()) {
            setEstadoInicial();
            setPruebaAlfa(actual_.referenciaAlfa);
        }
        return false;
    }
    setEstadoInicial();
    setPruebaAlfa(pendiente_->referenciaAlfa);
    // pendiente_ is not cleared, so calling this again applies the same settings once more.
    actual_ = *pendiente_;
    return true;
}

int CSistemaGrafico::getNumTarjetas() const
{
    return tarjetas_->getNum();
}

const char* CSistemaGrafico::getDescTarjeta(int tarjeta) const
{
    return tarjetas_->get(tarjeta).getDescripcion();
}

int CSistemaGrafico::getNumDispositivos3D(int tarjeta) const
{
    return int(tarjetas_->get(tarjeta).dispositivos.size());
}

const char* CSistemaGrafico::getDescDispositivo3D(int tarjeta, int dispositivo) const
{
    return tarjetas_->get(tarjeta).dispositivos[std::size_t(dispositivo)].getDescripcion();
}

int CSistemaGrafico::getNumModos(int tarjeta) const
{
    return int(tarjetas_->get(tarjeta).modos.size());
}

const char* CSistemaGrafico::getDescModo(int tarjeta, int modo) const
{
    return tarjetas_->get(tarjeta).modos[std::size_t(modo)].getTexto();
}

bool CSistemaGrafico::buscarTarjeta(int& indice, const char* texto) const
{
    if (texto == nullptr)
        return false;
    // The first card whose description matches wins; on no match indice is left untouched.
    for (int i = 0; i < getNumTarjetas(); ++i)
        if (mismoTexto(getDescTarjeta(i), texto)) {
            indice = i;
            return true;
        }
    return false;
}

bool CSistemaGrafico::buscarDispositivo3D(int& indice, int tarjeta, const char* texto) const
{
    if (texto == nullptr)
        return false;
    for (int i = 0; i < getNumDispositivos3D(tarjeta); ++i)
        if (mismoTexto(getDescDispositivo3D(tarjeta, i), texto)) {
            indice = i;
            return true;
        }
    return false;
}

bool CSistemaGrafico::buscarModo(int& indice, int tarjeta, const char* texto) const
{
    if (texto == nullptr)
        return false;
    for (int i = 0; i < getNumModos(tarjeta); ++i)
        if (mismoTexto(getDescModo(tarjeta, i), texto)) {
            indice = i;
            return true;
        }
    return false;
}

CSistemaGrafico* getSistemaGrafico()
{
    // Created on first use with a list built with true. With nothrow allocation this may still
    // return null.
    if (g_sistema == nullptr)
        crearSistemaGrafico(std::make_unique<CListaTarjetas>(true));
    return g_sistema.get();
}

bool crearSistemaGrafico(std::unique_ptr<CListaTarjetas> tarjetas)
{
    if (g_sistema != nullptr)
        return false;
    // A failed allocation yields false instead of throwing.
    g_sistema.reset(new (std::nothrow) CSistemaGrafico(std::move(tarjetas)));
    return g_sistema != nullptr;
}

void liberarSistemaGrafico()
{
    // The singletons go in roughly the reverse order setModo created them, with the render device
    // last.
    liberarEstadisticas();
    liberarCapturaPantalla();
    liberarTablaRecursos3D();
    liberarGestorImagenes();
    CGestorFuentes::liberar();
    liberarTablaBuffers();
    liberarGestorTexturas();
    liberarDispositivoRender();
    g_sistema.reset();
}

void iniciarFrame()
{
    CDispositivoRender* d = getDispositivoRender();
    if (d == nullptr)
        return;
    // The frame is cleared to black before the scene starts.
    d->limpiar(0, 0, 0);
    d->iniciarEscena();
    iniciarEstadisticasFrame();
}

void finalizarFrame()
{
    CDispositivoRender* d = getDispositivoRender();
    if (d == nullptr)
        return;
    // Statistics are drawn inside the scene, after the frame's own drawing and before it is ended
    // and presented.
    dibujarEstadisticas();
    d->finalizarEscena();
    d->presentar();
}

void setCamara(CCamaraBase* camara)
{
    CDispositivoRender* d = getDispositivoRender();
    if (d == nullptr || camara == nullptr)
        return;
    d->setTransformacion(TRANSFORMACION_VISTA, &camara->getMatrizVista());
    d->setTransformacion(TRANSFORMACION_PROYECCION, &camara->getMatrizProyeccion());
}

void setZBuffer(bool activo)
{
    if (CDispositivoRender* d = getDispositivoRender())
        d->setEstado(ER_ZBUFFER, activo ? 1 : 0);
}

void setIluminacion(bool activa)
{
    if (CDispositivoRender* d = getDispositivoRender())
        d->setEstado(ER_ILUMINACION, activa ? 1 : 0);
}

void setEstadoInicial()
{
    CDispositivoRender* d = getDispositivoRender();
    if (d == nullptr)
        return;
    d->setEstado(ER_ZBUFFER, 1);
    d->setEstado(ER_RECORTE, 1);
    d->setEstado(ER_ILUMINACION, 1);
    d->setEstado(ER_TRAMADO, 1);
    d->setEstado(ER_COLOR_VERTICE, 0);
    d->setEstado(ER_CARAS, 3);
    // Texture filtering is set only when a texture manager exists; the device states above are set
    // regardless.
    if (CInterfazTexturas* texturas = getGestorTexturas()) {
        texturas->setEstadoEtapa(0, AJUSTE_FILTRO_MIN, 2);
        texturas->setEstadoEtapa(0, AJUSTE_FILTRO_MAG, 2);
        texturas->setEstadoEtapa(0, AJUSTE_FILTRO_MIP, 2);
    }
    d->setLuz(0.0f, -0.7071068f, 0.7071068f, 0.5f, 0.5f, 0.5f, 0.7f, 0.7f, 0.7f, 0.0f, 0.0f, 0.0f);
}
