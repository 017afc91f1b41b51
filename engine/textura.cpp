/*
 * Loads image files into the render device in two ways. CTextureDX7 converts a named image to
 * 32-bit ARGB through the format it will be stored in, optionally builds a mip chain, and hands
 * all levels to the graphics layer, keeping the surface handle until liberar. CTextureHandle
 * converts a picture to opaque ARGB, records the box of its pixels that are not fully clear, and
 * shares the pixels and the layer's 2D picture among copies. Its dibujar clips that box to the
 * screen and remakes the layer's picture when a new device start or a failed copy lost it.
 */
#include "engine/textura.h"

#include <algorithm>
#include <cstring>

#include "core/sistema_ficheros.h"
#include "engine/dispositivo_render.h"
#include "platform/ficheros.h"

namespace {

plataforma::CapaGrafica* capaLista()
{
    CDispositivoRender* d = getDispositivoRender();
    return d != nullptr && d->listo() ? &d->capa() : nullptr;
}

bool nombreAdmitido(const char* nombre)
{
    // Accepts 1 to kMaxNombreTextura characters; null and empty are refused.
    return nombre != nullptr && nombre[0] != '\0' && std::strlen(nombre) <= kMaxNombreTextura;
}

// The image in 32-bit ARGB, rows from the top; false when it cannot be converted.
bool aARGB(const CImagen& imagen, CFormatoPixel formato, std::vector<std::uint32_t>& argb)
{
    const int ancho = imagen.getAncho();
    const int alto = imagen.getAlto();
    // Zero-filled first: the destination image is made over this memory, so the conversion writes
    // straight into argb.
    argb.assign(std::size_t(ancho) * std::size_t(alto), 0);
    CabeceraImagen cabecera;
    cabecera.ancho = ancho;
    cabecera.alto = alto;
    cabecera.pitch = ancho * 4;
    cabecera.formato = FORMATO_A8R8G8B8;
    if (formato == FORMATO_A8R8G8B8) {
        CImagen destino;
        return destino.crear(cabecera, argb.data()) && destino.convertir(imagen);
    }
    // Through the stored format first, so that its precision and channels are what is drawn.
    CabeceraImagen intermedia = cabecera;
    intermedia.formato = formato;
    intermedia.pitch = ancho * formato.bytesPorPixel();
    CImagen guardada;
    CImagen destino;
    // Answers false at the first step that fails.
    return guardada.crear(intermedia) && guardada.convertir(imagen) && destino.crear(cabecera, argb.data()) &&
           destino.convertir(guardada);
}

// The texture formats a texture may be stored in.
const CFormatoPixel* formatoTextura(const CFormatoPixel& f)
{
    // Pointers into a static table, so the caller may keep the result after the call.
    static constexpr const CFormatoPixel* kFormatos[] = {&FORMATO_RGB24, &FORMATO_A8R8G8B8, &FORMATO_X8R8G8B8,
        &FORMATO_R5G6B5, &FORMATO_X1R5G5B5, &FORMATO_A1R5G5B5, &FORMATO_A4R4G4B4};
    for (const CFormatoPixel* k : kFormatos)
        if (f == *k)
            return k;
    // 24-bit pixels stored blue first are kept as 24-bit RGB.
    if (f == FORMATO_BGR24)
        return &FORMATO_RGB24;
    // Any other format cannot be stored as a texture, and crear refuses it as a source.
    return nullptr;
}

std::uint32_t promedio(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d)
{
    // Averages each 8-bit channel separately, rounding to nearest: channel values 1, 2, 2, 2 sum
    // to 7 and give (7 + 2) / 4 = 2. A sum is at most 1020, so the result never spills into the
    // next channel.
    std::uint32_t r = 0;
    for (int s = 0; s < 32; s += 8) {
        const std::uint32_t suma = ((a >> s) & 0xFF) + ((b >> s) & 0xFF) + ((c >> s) & 0xFF) + ((d >> s) & 0xFF);
        r |= ((suma + 2) / 4) << s;
    }
    return r;
}

} // namespace

std::vector<std::vector<std::uint32_t>> cadenaMip(const std::uint32_t* argb, int ancho, int alto, bool filtro)
{
    std::vector<std::vector<std::uint32_t>> niveles;
    const std::uint32_t* arriba = argb;
    // Each level halves both sides, never below 1: a 5 x 3 image gives 2 x 1 and then 1 x 1; a 1 x
    // 1 image gives no levels.
    while (ancho > 1 || alto > 1) {
        const int a = std::max(1, ancho / 2);
        const int h = std::max(1, alto / 2);
        std::vector<std::uint32_t> nivel(std::size_t(a) * std::size_t(h));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < a; ++x) {
                // Clamping keeps samples inside the level above when a side is already 1: for 1 x
                // 4, x0 and x1 are both 0, so each texel averages two texels, each counted twice.
                const int x0 = std::min(2 * x, ancho - 1);
                const int y0 = std::min(2 * y, alto - 1);
                const int x1 = std::min(x0 + 1, ancho - 1);
                const int y1 = std::min(y0 + 1, alto - 1);
                const auto t = [&](int tx, int ty) { return arriba[std::size_t(ty) * std::size_t(ancho) + tx]; };
                nivel[std::size_t(y) * std::size_t(a) + x] =
                    filtro ? promedio(t(x0, y0), t(x1, y0), t(x0, y1), t(x1, y1)) : t(x0, y0);
            }
        niveles.push_back(std::move(nivel));
        // Points into the level just stored; moving it into niveles keeps its buffer, so the
        // pointer stays valid for the next round.
        arriba = niveles.back().data();
        ancho = a;
        alto = h;
    }
    return niveles;
}

CTextureDX7::~CTextureDX7()
{
    vaciar();
}

bool CTextureDX7::setNombre(const char* nombre)
{
    if (superficie_ != -1 || !nombreAdmitido(nombre) || !CSistemaFicheros::existe(nombre))
        return false;
    nombre_ = nombre;
    nombrePuesto_ = true;
    return true;
}

bool CTextureDX7::crear(bool mipmaps, bool filtro)
{
    // An existing texture is kept as it is; liberar must come first to remake it.
    if (superficie_ != -1)
        return true;
    plataforma::CapaGrafica* capa = capaLista();
    if (capa == nullptr || !nombrePuesto_)
        return false;
    CImagen imagen;
    if (!imagen.cargar(nombre_.c_str()))
        return false;
    const CFormatoPixel* origen = formatoTextura(imagen.getFormato());
    if (origen == nullptr)
        return false;
    // The requested stored format wins when it is a texture format; otherwise, or for BGR24, the
    // image keeps its own.
    const CFormatoPixel* destino = formatoTextura(formato_.formato);
    if (destino == nullptr || formato_.formato == FORMATO_BGR24)
        destino = origen;
    std::vector<std::uint32_t> argb;
    if (!aARGB(imagen, *destino, argb))
        return false;
    const int ancho = imagen.getAncho();
    const int alto = imagen.getAlto();
    std::vector<std::vector<std::uint32_t>> mip;
    if (mipmaps)
        mip = cadenaMip(argb.data(), ancho, alto, filtro);
    std::vector<plataforma::NivelTextura> niveles;
    // Sizes are halved by the same rule as cadenaMip, so each entry matches its pixel vector; argb
    // and mip must outlive crearTextura.
    niveles.push_back({ancho, alto, argb.data()});
    for (const auto& nivel : mip) {
        const auto& anterior = niveles.back();
        niveles.push_back({std::max(1, anterior.ancho / 2), std::max(1, anterior.alto / 2), nivel.data()});
    }
    const int superficie = capa->crearTextura(niveles.data(), int(niveles.size()));
    // On failure nothing changes: the texture stays without a surface and keeps its requested
    // format.
    if (superficie < 0)
        return false;
    superficie_ = superficie;
    // Only now does formato_ describe what was made; pitch follows the stored format, so 256 wide
    // in R5G6B5 at 2 bytes gives 512.
    formato_.formato = *destino;
    formato_.ancho = ancho;
    formato_.alto = alto;
    formato_.pitch = ancho * destino->bytesPorPixel();
    mipmaps_ = mipmaps;
    filtro_ = filtro;
    return true;
}

void CTextureDX7::liberar()
{
    if (superficie_ == -1)
        return;
    // Without its device the texture went with it.
    if (CDispositivoRender* d = getDispositivoRender())
        d->capa().liberarTextura(superficie_);
    superficie_ = -1;
}

void CTextureDX7::vaciar()
{
    liberar();
    nombrePuesto_ = false;
    formato_ = CabeceraImagen{};
    formato_.formato = CFormatoPixel{};
    nombre_ = "shutDown.bmp";
}

bool CTextureDX7::setFormato(const CabeceraImagen& formato)
{
    // A made texture's format cannot change; liberar it first.
    if (superficie_ != -1)
        return false;
    formato_ = formato;
    return true;
}

bool CTextureDX7::tieneNombre(const char* nombre) const
{
    return nombre != nullptr && plataforma::igualesSinMayusculas(nombre_, nombre);
}

bool CTextureHandle::setNombre(const char* nombre)
{
    if (nombre == nullptr || std::strlen(nombre) > kMaxNombreTextura)
        return existe_ = false;
    nombre_ = nombre;
    existe_ = CSistemaFicheros::existe(nombre);
    return existe_;
}

CTextureHandle::Cargada::~Cargada()
{
    CDispositivoRender* d = getDispositivoRender();
    // Released only in the device start that made it, and while the device is ready.
    if (imagen != -1 && d != nullptr && d->listo() && d->getGeneracion() == generacion)
        d->capa().liberarImagen2D(imagen);
}

bool CTextureHandle::Cargada::subir(int ancho, int alto)
{
    CDispositivoRender* d = getDispositivoRender();
    if (d == nullptr || !d->listo())
        return false;
    if (imagen != -1 && generacion == d->getGeneracion())
        return true;
    // One from an earlier start went with it.
    imagen = d->capa().crearImagen2D(ancho, alto, pixeles.data());
    generacion = d->getGeneracion();
    return imagen != -1;
}

bool CTextureHandle::cargar()
{
    if (cargada_ != nullptr)
        return true;
    CDispositivoRender* d = getDispositivoRender();
    if (!existe_ || d == nullptr || !d->listo())
        return false;
    CImagen imagen;
    if (!imagen.cargar(nombre_.c_str()))
        return false;
    // Whatever the mode's depth, the back buffer keeps 8 bits a channel: cut to 5-6-5, the backgrounds' gentle
    // gradients would show as bands tens of rows tall.
    auto cargada = std::make_shared<Cargada>();
    std::vector<std::uint32_t>& pixeles = cargada->pixeles;
    // A conversion failure drops the new Cargada, leaving the handle unloaded.
    if (!aARGB(imagen, FORMATO_A8R8G8B8, pixeles))
        return false;
    ancho_ = imagen.getAncho();
    alto_ = imagen.getAlto();
    // The copy is opaque: what the picture leaves clear round its drawn part is not copied at all. Its alpha is
    // read here, then made opaque.
    int x0 = ancho_, y0 = alto_, x1 = -1, y1 = -1;
    for (int y = 0; y < alto_; ++y)
        for (int x = 0; x < ancho_; ++x) {
            std::uint32_t& p = pixeles[std::size_t(y) * std::size_t(ancho_) + std::size_t(x)];
            if ((p >> 24) != 0) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
            p |= 0xFF000000u;
        }
    visibleX_ = x1 < 0 ? 0 : x0;
    visibleY_ = y1 < 0 ? 0 : y0;
    visibleAncho_ = x1 < 0 ? 0 : x1 - x0 + 1;
    visibleAlto_ = y1 < 0 ? 0 : y1 - y0 + 1;
    // Sent to the hardware now, once; a failure is tried again when it is drawn.
    cargada->subir(ancho_, alto_);
    cargada_ = std::move(cargada);
    return true;
}

bool CTextureHandle::tieneNombre(const char* nombre) const
{
    return nombre != nullptr && plataforma::igualesSinMayusculas(nombre_, nombre);
}

void CTextureHandle::dibujar(int x, int y, bool recortar)
{
    CDispositivoRender* d = getDispositivoRender();
    if (cargada_ == nullptr || d == nullptr || !d->listo())
        return;
    int origenX = visibleX_;
    int origenY = visibleY_;
    int ancho = visibleAncho_;
    int alto = visibleAlto_;
    if (ancho <= 0 || alto <= 0)
        return;
    // From here x and y are where the visible box lands, not the picture's corner.
    x += visibleX_;
    y += visibleY_;
    if (recortar) {
        if (x >= d->getAncho() || y >= d->getAlto())
            return;
        // Example: a box at visible x 10, 50 wide, drawn at -30 lands at -20, so the copy starts
        // 30 into the picture, 30 wide, at screen x 0.
        if (x < 0) {
            origenX -= x;
            ancho += x;
            x = 0;
        }
        if (y < 0) {
            origenY -= y;
            alto += y;
            y = 0;
        }
        ancho = std::min(ancho, d->getAncho() - x);
        alto = std::min(alto, d->getAlto() - y);
        if (ancho <= 0 || alto <= 0)
            return;
    }
    Cargada& c = *cargada_;
    if (!c.subir(ancho_, alto_))
        return;
    if (d->capa().copiarImagen2D(c.imagen, x, y, origenX, origenY, ancho, alto))
        return;
    // The layer lost it: made again, once.
    c.imagen = -1;
    if (c.subir(ancho_, alto_))
        d->capa().copiarImagen2D(c.imagen, x, y, origenX, origenY, ancho, alto);
}
