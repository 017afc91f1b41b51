/*
 * Textures are owned objects held by index, each with a reference count. cargarTextura adds
 * references, and liberarTextura drops them and frees the surface at zero while keeping the slot,
 * so other indices never move. texturaActual_ and the filtro*Actual_ fields remember what was last
 * sent to the device, which lets usarTextura skip repeated binds and filter changes. Every path
 * that frees a surface clears that memory. A single global instance comes from
 * crearGestorTexturas, which also registers restaurarTexturas as the device's restore callback.
 */
#include "engine/gestor_texturas.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "core/sistema_ficheros.h"
#include "engine/dispositivo_render.h"
#include "engine/estadisticas.h"

namespace {

CGestorTexturas* g_gestor = nullptr;

// The texture getTextura answers for an index that holds none: without a name, never created.
CTextureDX7& texturaPorDefecto()
{
    // A function-local static, built on first use and shared by every invalid index.
    static CTextureDX7 textura;
    return textura;
}

bool listo()
{
    const CDispositivoRender* d = getDispositivoRender();
    return d != nullptr && d->listo();
}

} // namespace

CGestorTexturas::~CGestorTexturas()
{
    // An index of -1 binds no texture on stage 0; when the device is not ready, nothing happens.
    usarTextura(0, -1);
}

bool CGestorTexturas::agregarRuta(const char* carpeta)
{
    if (carpeta == nullptr)
        return false;
    rutas_.emplace_back(carpeta);
    return true;
}

void CGestorTexturas::borrarRutas()
{
    rutas_.clear();
}

int CGestorTexturas::cargarTextura(const char* carpeta, const char* nombre)
{
    if (nombre == nullptr)
        return -1;
    std::string ruta;
    // With a folder, the file is not checked. A name found as given leaves the folder empty.
    // Otherwise, for "a.tga" with folders "x/" and "y/" where only y/a.tga exists, the folder
    // becomes "y/" and the texture is named "y/a.tga".
    if (carpeta != nullptr) {
        ruta = carpeta;
    } else if (!CSistemaFicheros::existe(nombre)) {
        bool hallada = false;
        for (const std::string& r : rutas_)
            if (CSistemaFicheros::existe((r + nombre).c_str())) {
                ruta = r;
                hallada = true;
                break;
            }
        if (!hallada)
            return -1;
    }
    // A texture already loaded gains a reference, so each cargarTextura pairs with one
    // liberarTextura.
    const int existente = buscarTextura(ruta.c_str(), nombre);
    if (existente != -1) {
        texturas_[std::size_t(existente)]->AddRef();
        return existente;
    }
    auto textura = std::make_unique<CTextureDX7>();
    if (!textura->setNombre((ruta + nombre).c_str()))
        return -1;
    // A new texture starts with one reference.
    textura->AddRef();
    texturas_.push_back(std::move(textura));
    return int(texturas_.size()) - 1;
}

int CGestorTexturas::liberarTextura(int indice)
{
    if (indice < 0)
        return -1;
    // A negative index gives -1, and a non-negative index that holds no texture gives 0.
    if (!valido(indice))
        return 0;
    CTexture& t = *texturas_[std::size_t(indice)];
    // Release gives the references left; while any remain, the texture stays untouched.
    const int quedan = t.Release();
    if (quedan > 0)
        return quedan;
    // Its texels go with the surface: the stage holds none of it any more, and a re-created one is bound anew.
    if (texturaActual_ == indice)
        texturaActual_ = -1;
    // Only the surface goes. The entry stays in texturas_, so the indices after it keep their
    // meaning.
    t.liberar();
    return quedan;
}

bool CGestorTexturas::crearTextura(int indice, bool mipmaps, bool filtro)
{
    return valido(indice) && texturas_[std::size_t(indice)]->crear(mipmaps, filtro);
}

void CGestorTexturas::liberarSuperficie(int indice)
{
    if (!valido(indice))
        return;
    if (texturaActual_ == indice)
        texturaActual_ = -1;
    texturas_[std::size_t(indice)]->liberar();
}

void CGestorTexturas::usarTextura(int etapa, int indice)
{
    if (!listo())
        return;
    plataforma::CapaGrafica& capa = getDispositivoRender()->capa();
    // A texture without texels binds as none, so that it is bound once it has them.
    if (!valido(indice) || texturas_[std::size_t(indice)]->getSuperficie() == -1) {
        capa.usarTextura(etapa, -1);
        texturaActual_ = -1;
        return;
    }
    if (indice == texturaActual_)
        return;
    texturaActual_ = indice;
    CTexture& t = *texturas_[std::size_t(indice)];
    if (!capa.usarTextura(etapa, t.getSuperficie()))
        return;
    // Only binds the layer accepted are counted.
    contarTextura();
    // Only filters that differ from the last ones set through setEstadoEtapa are sent.
    if (t.filtroMin != filtroMinActual_)
        setEstadoEtapa(etapa, AJUSTE_FILTRO_MIN, t.filtroMin);
    if (t.filtroMag != filtroMagActual_)
        setEstadoEtapa(etapa, AJUSTE_FILTRO_MAG, t.filtroMag);
    if (t.filtroMip != filtroMipActual_)
        setEstadoEtapa(etapa, AJUSTE_FILTRO_MIP, t.filtroMip);
}

bool CGestorTexturas::setEstadoEtapa(int etapa, int ajuste, int valor)
{
    using plataforma::EstadoEtapa;
    if (!listo() || ajuste < 0 || ajuste > AJUSTE_FILTRO_MIP)
        return false;
    const auto v = std::uint32_t(valor);
    EstadoEtapa estado;
    switch (ajuste) {
    case AJUSTE_OPERACION_COLOR:
    case AJUSTE_OPERACION_ALFA:
        // Operations accept 1 to 6, the filters and arguments 1 to 3; other values give false with
        // nothing sent.
        if (valor < 1 || valor > 6)
            return false;
        estado = ajuste == AJUSTE_OPERACION_COLOR ? EstadoEtapa::OperacionColor : EstadoEtapa::OperacionAlfa;
        break;
    case AJUSTE_FILTRO_MAG:
    case AJUSTE_FILTRO_MIN:
        if (valor < 1 || valor > 3)
            return false;
        estado = ajuste == AJUSTE_FILTRO_MAG ? EstadoEtapa::FiltroMag : EstadoEtapa::FiltroMin;
        break;
    case AJUSTE_FILTRO_MIP:
        // A mip value of 3 gives true without touching the device or the cache;
        // setParametroTextura ignores it too.
        if (valor == 3)
            return true;
        if (valor < 1 || valor > 2)
            return false;
        estado = EstadoEtapa::FiltroMip;
        break;
    default:
        if (valor < 1 || valor > 3)
            return false;
        // The remaining settings map in order onto the stage states from ArgColor1, so
        // AJUSTE_ARG_COLOR1 + 1 gives ArgColor1 + 1.
        estado = EstadoEtapa(int(EstadoEtapa::ArgColor1) + ajuste - AJUSTE_ARG_COLOR1);
        break;
    }
    getDispositivoRender()->capa().setEstadoEtapa(etapa, estado, v);
    // The cache is updated only after the state is sent, and usarTextura compares each texture's
    // filters against it.
    if (ajuste == AJUSTE_FILTRO_MAG)
        filtroMagActual_ = valor;
    else if (ajuste == AJUSTE_FILTRO_MIN)
        filtroMinActual_ = valor;
    else if (ajuste == AJUSTE_FILTRO_MIP)
        filtroMipActual_ = valor;
    return true;
}

void CGestorTexturas::setParametroTextura(int indice, int ajuste, int valor)
{
    if (!valido(indice))
        return;
    CTexture& t = *texturas_[std::size_t(indice)];
    // Only the stored values change; they reach the device the next time usarTextura binds this
    // texture and they differ from the cache.
    if (ajuste == AJUSTE_FILTRO_MAG)
        t.filtroMag = valor;
    else if (ajuste == AJUSTE_FILTRO_MIN)
        t.filtroMin = valor;
    else if (ajuste == AJUSTE_FILTRO_MIP && valor != 3)
        t.filtroMip = valor;
}

void CGestorTexturas::setMarcaTextura(int indice, std::uint8_t marca)
{
    if (valido(indice))
        texturas_[std::size_t(indice)]->marca = marca;
}

void CGestorTexturas::restaurarTexturas()
{
    CDispositivoRender* d = getDispositivoRender();
    if (d == nullptr)
        return;
    for (std::size_t i = 0; i < texturas_.size(); ++i) {
        CTexture& t = *texturas_[i];
        // Only textures with a surface that the layer reports as lost are rebuilt.
        if (t.getSuperficie() == -1 || !d->capa().texturaPerdida(t.getSuperficie()))
            continue;
        // A texture bound from before is bound again when next used.
        if (texturaActual_ == int(i))
            texturaActual_ = -1;
        // The old surface is freed before recargar builds a new one.
        t.liberar();
        t.recargar();
    }
}

int CGestorTexturas::buscarTextura(const char* carpeta, const char* nombre)
{
    if (nombre == nullptr)
        return -1;
    // A null folder counts as empty; the match is made on the full joined name.
    const std::string completo = std::string(carpeta != nullptr ? carpeta : "") + nombre;
    for (std::size_t i = 0; i < texturas_.size(); ++i)
        if (texturas_[i]->tieneNombre(completo.c_str()))
            return int(i);
    return -1;
}

bool CGestorTexturas::getNombreTextura(int indice, char* nombre)
{
    if (!valido(indice) || nombre == nullptr)
        return false;
    const char* texto = texturas_[std::size_t(indice)]->getNombre();
    // nombre must hold kMaxNombreTextura + 1 bytes; longer names are cut to that length.
    const std::size_t n = std::min(std::strlen(texto), kMaxNombreTextura);
    std::memcpy(nombre, texto, n);
    nombre[n] = '\0';
    return true;
}

CTexture* CGestorTexturas::getTextura(int indice)
{
    // An invalid index gives the shared default texture, so the result is never null.
    return valido(indice) ? texturas_[std::size_t(indice)].get() : &texturaPorDefecto();
}

void CGestorTexturas::liberarTexturasDispositivo()
{
    for (auto& t : texturas_)
        t->reservado();
}

bool crearGestorTexturas(int tipo)
{
    // Only type 0 is accepted, and a second call fails while a manager exists.
    if (g_gestor != nullptr || tipo != 0)
        return false;
    g_gestor = new (std::nothrow) CGestorTexturas;
    if (g_gestor == nullptr)
        return false;
    setRestauracionTexturas([] {
        if (g_gestor != nullptr)
            g_gestor->restaurarTexturas();
    });
    return true;
}

void liberarGestorTexturas()
{
    if (g_gestor == nullptr)
        return;
    // The callback is removed before the delete, so a restore never reaches a freed manager.
    setRestauracionTexturas(nullptr);
    delete g_gestor;
    g_gestor = nullptr;
}

CInterfazTexturas* getGestorTexturas()
{
    return g_gestor;
}
