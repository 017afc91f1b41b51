#include "platform/capa_diferida.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string_view>
#include <thread>

#include "platform/ventana.h"

namespace plataforma {

namespace {

// An unchanged image is shown again when the window says it lost it, and now and then in case a system never says:
// each showing scales the whole image, which on a software renderer costs more than the rest of a resting frame.
constexpr auto kMostrarAlMenos = std::chrono::seconds(2);
constexpr int kHzPorDefecto = 60;
// A screen left alone this many frames is looked at only every kPeriodoReposo, and at once on input.
constexpr int kFramesHastaReposo = 30;
constexpr auto kPeriodoReposo = std::chrono::milliseconds(200);

class RelojEstable : public RelojFrames {
public:
    ~RelojEstable() override
    {
        if (vigilando_)
            SDL_DelEventWatch(&RelojEstable::vigilar, this);
    }
    std::chrono::steady_clock::time_point ahora() override { return std::chrono::steady_clock::now(); }
    void dormirHasta(std::chrono::steady_clock::time_point momento) override { std::this_thread::sleep_until(momento); }
    bool esperarEntrada(std::chrono::steady_clock::time_point momento) override
    {
        if (SDL_WasInit(SDL_INIT_EVENTS) == 0) {
            dormirHasta(momento);
            return false;
        }
        const auto resto = std::chrono::ceil<std::chrono::milliseconds>(momento - ahora()).count();
        // Left in SDL's queue for the window's message pump.
        return resto > 0 && SDL_WaitEventTimeout(nullptr, int(resto)) == 1;
    }
    bool imagenPerdida() override
    {
        if (!vigilando_ && SDL_WasInit(SDL_INIT_EVENTS) != 0) {
            SDL_AddEventWatch(&RelojEstable::vigilar, this);
            vigilando_ = true;
        }
        return perdida_.exchange(false);
    }

private:
    // Called as SDL queues each event, on whichever thread pumps them.
    static int SDLCALL vigilar(void* datos, SDL_Event* e)
    {
        if (e->type == SDL_WINDOWEVENT &&
            (e->window.event == SDL_WINDOWEVENT_EXPOSED || e->window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                e->window.event == SDL_WINDOWEVENT_RESTORED || e->window.event == SDL_WINDOWEVENT_SHOWN))
            static_cast<RelojEstable*>(datos)->perdida_ = true;
        return 1;
    }
    bool vigilando_ = false;
    std::atomic<bool> perdida_{false};
};

// A call's fingerprint: its kind, its arguments and the bytes it points at.
class Huella {
public:
    explicit Huella(int tipo) : h_(std::uint64_t(tipo) * 0x9E3779B97F4A7C15ull) {}
    template <class T>
    Huella& valor(const T& v)
    {
        return bytes(&v, sizeof v);
    }
    Huella& bytes(const void* datos, std::size_t n)
    {
        if (datos == nullptr || n == 0)
            return valor(std::size_t(0));
        const std::size_t h = std::hash<std::string_view>{}(std::string_view(static_cast<const char*>(datos), n));
        h_ = (h_ ^ (std::uint64_t(h) + 0x9E3779B97F4A7C15ull + (h_ << 6) + (h_ >> 2))) * 0xFF51AFD7ED558CCDull;
        return *this;
    }
    operator std::uint64_t() const { return h_; }

private:
    std::uint64_t h_;
};

enum TipoLlamada {
    kEstado = 1,
    kTransformacion,
    kViewport,
    kLuz,
    kMaterial,
    kLimpiar,
    kDibujar,
    kDibujarIndexado,
    kDibujarBuffer,
    kUsarTextura,
    kEstadoEtapa,
    kCopiarPixeles,
    kCopiarImagen2D,
};

} // namespace

bool sinLimiteFrames()
{
    const char* valor = std::getenv(kVariableSinLimite);
    return valor != nullptr && *valor != '\0' && std::strcmp(valor, "0") != 0;
}

CapaDiferida::CapaDiferida(std::unique_ptr<CapaGrafica> real, int hz, std::unique_ptr<RelojFrames> reloj)
    : real_(std::move(real)), reloj_(reloj ? std::move(reloj) : std::make_unique<RelojEstable>()), hz_(hz)
{
}

bool CapaDiferida::iniciar(Ventana* ventana, bool pantallaCompleta, int ancho, int alto)
{
    cambio();
    imagenes_.clear();
    estados_ = Estados{};
    hayAnterior_ = false;
    iniciada_ = real_->iniciar(ventana, pantallaCompleta, ancho, alto);
    ancho_ = iniciada_ ? ancho : 0;
    alto_ = iniciada_ ? alto : 0;
    if (iniciada_ && hz_ <= 0) {
        SDL_DisplayMode modo;
        SDL_Window* sdl = ventanaSdl(ventana);
        hz_ = sdl != nullptr && SDL_GetWindowDisplayMode(sdl, &modo) == 0 && modo.refresh_rate > 0 ? modo.refresh_rate
                                                                                                   : kHzPorDefecto;
    }
    return iniciada_;
}

bool CapaDiferida::cambiarTamano(int ancho, int alto)
{
    cambio();
    hayAnterior_ = false;
    const bool hecho = real_->cambiarTamano(ancho, alto);
    ancho_ = hecho ? ancho : 0;
    alto_ = hecho ? alto : 0;
    return hecho;
}

void CapaDiferida::terminar()
{
    cambio();
    real_->terminar();
    iniciada_ = false;
    ancho_ = alto_ = 0;
    imagenes_.clear();
    estados_ = Estados{};
    hayAnterior_ = false;
}

void CapaDiferida::restaurarSuperficies()
{
    cambio();
    hayAnterior_ = false;
    real_->restaurarSuperficies();
}

bool CapaDiferida::retener(std::uint64_t huella)
{
    const std::size_t i = huellas_.size();
    huellas_.push_back(huella);
    if (reteniendo_ && (i >= huellasAnteriores_.size() || huellasAnteriores_[i] != huella))
        soltar();
    return reteniendo_;
}

std::size_t CapaDiferida::guardar(const void* datos, std::size_t n)
{
    // Each piece starts on 8 bytes, as the floats, indices and pixels read from it need.
    const std::size_t inicio = (datos_.size() + 7) & ~std::size_t(7);
    datos_.resize(inicio + n);
    if (n > 0)
        std::memcpy(datos_.data() + inicio, datos, n);
    return inicio;
}

void CapaDiferida::enviar(const Retenida& o)
{
    CapaGrafica& r = *real_;
    const std::uint8_t* datos = o.nDatos > 0 ? datos_.data() + o.datos : nullptr;
    const auto* indices = reinterpret_cast<const std::uint16_t*>(datos_.data() + o.indices);
    switch (o.tipo) {
    case kEstado:
        r.setEstado(EstadoCapa(o.a), o.u);
        break;
    case kTransformacion:
        r.setTransformacion(Transformacion(o.a), reinterpret_cast<const float*>(datos));
        break;
    case kViewport:
        r.setViewport(Viewport{o.a, o.b, o.c, o.d});
        break;
    case kLuz: {
        LuzDireccional luz;
        std::memcpy(&luz, datos, sizeof luz);
        r.setLuz(luz);
        break;
    }
    case kMaterial: {
        Material material;
        std::memcpy(&material, datos, sizeof material);
        r.setMaterial(material);
        break;
    }
    case kLimpiar:
        r.limpiar(o.b1, o.u, o.b2, o.z);
        break;
    case kDibujar:
        r.dibujar(Primitiva(o.a), FormatoVertice(o.b), datos, unsigned(o.c));
        break;
    case kDibujarIndexado:
        r.dibujarIndexado(
            Primitiva(o.a), FormatoVertice(o.b), datos, unsigned(o.c), o.d > 0 ? indices : nullptr, unsigned(o.d));
        break;
    case kDibujarBuffer:
        r.dibujarBuffer(o.a, unsigned(o.b), unsigned(o.c), o.d > 0 ? indices : nullptr, unsigned(o.d));
        break;
    case kUsarTextura:
        r.usarTextura(o.a, o.b);
        break;
    case kEstadoEtapa:
        r.setEstadoEtapa(o.a, EstadoEtapa(o.b), o.u);
        break;
    case kCopiarPixeles:
        r.copiarPixeles(o.a, o.b, o.c, o.d, reinterpret_cast<const std::uint32_t*>(datos));
        break;
    case kCopiarImagen2D:
        r.copiarImagen2D(o.a, o.b, o.c, o.d, o.e, o.f, o.g);
        break;
    default:
        break;
    }
}

void CapaDiferida::soltar()
{
    if (!reteniendo_)
        return;
    reteniendo_ = false;
    nuevo_ = true;
    // The real layer holds the states set so far this frame; the held calls need those it had when it began.
    CapaGrafica& r = *real_;
    const Estados& e = estadosInicio_;
    for (int i = 0; i < kNumEstadosCapa; ++i)
        if (e.capa[i])
            r.setEstado(EstadoCapa(i), *e.capa[i]);
    for (int i = 0; i < 3; ++i)
        if (e.transformacion[i])
            r.setTransformacion(Transformacion(i), e.transformacion[i]->data());
    if (e.viewport)
        r.setViewport(*e.viewport);
    if (e.luz)
        r.setLuz(*e.luz);
    if (e.material)
        r.setMaterial(*e.material);
    if (e.textura)
        r.usarTextura(0, *e.textura);
    for (int i = 0; i < kNumEstadosEtapa; ++i)
        if (e.etapa[i])
            r.setEstadoEtapa(0, EstadoEtapa(i), *e.etapa[i]);
    for (const Retenida& o : retenidas_)
        enviar(o);
    retenidas_.clear();
    datos_.clear();
}

void CapaDiferida::cambio()
{
    soltar();
    nuevo_ = true;
    // Drawn before the change, this frame's calls may show otherwise after it: the next frame is not checked
    // against them.
    cambioEnFrame_ = true;
}

void CapaDiferida::empezarFrame()
{
    retenidas_.clear();
    datos_.clear();
    huellasAnteriores_.swap(huellas_);
    huellas_.clear();
    estadosInicio_ = estados_;
    reteniendo_ = hayAnterior_;
    nuevo_ = false;
    cambioEnFrame_ = false;
}

// States are sent at once either way (the caller may want the answer); held, they are also noted to be sent again
// in their place should the frame turn out new.

void CapaDiferida::setEstado(EstadoCapa estado, std::uint32_t valor)
{
    Retenida o;
    o.tipo = kEstado;
    o.a = int(estado);
    o.u = valor;
    if (retener(Huella(kEstado).valor(estado).valor(valor)))
        retenidas_.push_back(o);
    real_->setEstado(estado, valor);
    if (int(estado) >= 0 && int(estado) < kNumEstadosCapa)
        estados_.capa[int(estado)] = valor;
}

void CapaDiferida::setTransformacion(Transformacion tipo, const float matriz[16])
{
    if (retener(Huella(kTransformacion).valor(tipo).bytes(matriz, 16 * sizeof(float)))) {
        Retenida o;
        o.tipo = kTransformacion;
        o.a = int(tipo);
        o.nDatos = 16 * sizeof(float);
        o.datos = guardar(matriz, o.nDatos);
        retenidas_.push_back(o);
    }
    real_->setTransformacion(tipo, matriz);
    if (int(tipo) >= 0 && int(tipo) < 3) {
        std::array<float, 16> m;
        std::copy(matriz, matriz + 16, m.begin());
        estados_.transformacion[int(tipo)] = m;
    }
}

bool CapaDiferida::setViewport(const Viewport& viewport)
{
    if (retener(Huella(kViewport).valor(viewport.x).valor(viewport.y).valor(viewport.ancho).valor(viewport.alto))) {
        Retenida o;
        o.tipo = kViewport;
        o.a = viewport.x;
        o.b = viewport.y;
        o.c = viewport.ancho;
        o.d = viewport.alto;
        retenidas_.push_back(o);
    }
    const bool hecho = real_->setViewport(viewport);
    if (hecho)
        estados_.viewport = viewport;
    return hecho;
}

void CapaDiferida::setLuz(const LuzDireccional& luz)
{
    if (retener(Huella(kLuz).valor(luz))) {
        Retenida o;
        o.tipo = kLuz;
        o.nDatos = sizeof luz;
        o.datos = guardar(&luz, sizeof luz);
        retenidas_.push_back(o);
    }
    real_->setLuz(luz);
    estados_.luz = luz;
}

void CapaDiferida::setMaterial(const Material& material)
{
    if (retener(Huella(kMaterial).valor(material))) {
        Retenida o;
        o.tipo = kMaterial;
        o.nDatos = sizeof material;
        o.datos = guardar(&material, sizeof material);
        retenidas_.push_back(o);
    }
    real_->setMaterial(material);
    estados_.material = material;
}

bool CapaDiferida::usarTextura(int etapa, int textura)
{
    if (retener(Huella(kUsarTextura).valor(etapa).valor(textura))) {
        Retenida o;
        o.tipo = kUsarTextura;
        o.a = etapa;
        o.b = textura;
        retenidas_.push_back(o);
    }
    const bool hecho = real_->usarTextura(etapa, textura);
    if (hecho)
        estados_.textura = textura;
    return hecho;
}

bool CapaDiferida::setEstadoEtapa(int etapa, EstadoEtapa estado, std::uint32_t valor)
{
    if (retener(Huella(kEstadoEtapa).valor(etapa).valor(estado).valor(valor))) {
        Retenida o;
        o.tipo = kEstadoEtapa;
        o.a = etapa;
        o.b = int(estado);
        o.u = valor;
        retenidas_.push_back(o);
    }
    const bool hecho = real_->setEstadoEtapa(etapa, estado, valor);
    if (hecho && int(estado) >= 0 && int(estado) < kNumEstadosEtapa)
        estados_.etapa[int(estado)] = valor;
    return hecho;
}

void CapaDiferida::limpiar(bool color, std::uint32_t argb, bool profundidad, float z)
{
    if (!retener(Huella(kLimpiar).valor(color).valor(argb).valor(profundidad).valor(z))) {
        real_->limpiar(color, argb, profundidad, z);
        return;
    }
    Retenida o;
    o.tipo = kLimpiar;
    o.b1 = color;
    o.u = argb;
    o.b2 = profundidad;
    o.z = z;
    retenidas_.push_back(o);
}

void CapaDiferida::dibujar(Primitiva primitiva, FormatoVertice formato, const void* vertices, unsigned numVertices)
{
    const std::size_t n = vertices != nullptr ? tamanoVertice(formato) * numVertices : 0;
    if (!retener(Huella(kDibujar).valor(primitiva).valor(formato).valor(numVertices).bytes(vertices, n))) {
        real_->dibujar(primitiva, formato, vertices, numVertices);
        return;
    }
    Retenida o;
    o.tipo = kDibujar;
    o.a = int(primitiva);
    o.b = int(formato);
    o.c = int(numVertices);
    o.nDatos = n;
    o.datos = guardar(vertices, n);
    retenidas_.push_back(o);
}

void CapaDiferida::dibujarIndexado(Primitiva primitiva, FormatoVertice formato, const void* vertices,
    unsigned numVertices, const std::uint16_t* indices, unsigned numIndices)
{
    const std::size_t n = vertices != nullptr ? tamanoVertice(formato) * numVertices : 0;
    const std::size_t ni = indices != nullptr ? sizeof(std::uint16_t) * numIndices : 0;
    const std::uint64_t h = Huella(kDibujarIndexado)
                                .valor(primitiva)
                                .valor(formato)
                                .valor(numVertices)
                                .valor(numIndices)
                                .bytes(vertices, n)
                                .bytes(indices, ni);
    if (!retener(h)) {
        real_->dibujarIndexado(primitiva, formato, vertices, numVertices, indices, numIndices);
        return;
    }
    Retenida o;
    o.tipo = kDibujarIndexado;
    o.a = int(primitiva);
    o.b = int(formato);
    o.c = int(numVertices);
    o.d = ni > 0 ? int(numIndices) : 0;
    o.nDatos = n;
    o.datos = guardar(vertices, n);
    o.indices = guardar(indices, ni);
    retenidas_.push_back(o);
}

void CapaDiferida::dibujarBuffer(
    int buffer, unsigned primerVertice, unsigned numVertices, const std::uint16_t* indices, unsigned numIndices)
{
    const std::size_t ni = indices != nullptr ? sizeof(std::uint16_t) * numIndices : 0;
    const std::uint64_t h = Huella(kDibujarBuffer)
                                .valor(buffer)
                                .valor(primerVertice)
                                .valor(numVertices)
                                .valor(numIndices)
                                .bytes(indices, ni);
    if (!retener(h)) {
        real_->dibujarBuffer(buffer, primerVertice, numVertices, indices, numIndices);
        return;
    }
    Retenida o;
    o.tipo = kDibujarBuffer;
    o.a = buffer;
    o.b = int(primerVertice);
    o.c = int(numVertices);
    o.d = ni > 0 ? int(numIndices) : 0;
    o.indices = guardar(indices, ni);
    retenidas_.push_back(o);
}

void CapaDiferida::copiarPixeles(int x, int y, int ancho, int alto, const std::uint32_t* argb)
{
    const std::size_t n = ancho > 0 && alto > 0 && argb != nullptr ? std::size_t(ancho) * std::size_t(alto) * 4 : 0;
    if (!retener(Huella(kCopiarPixeles).valor(x).valor(y).valor(ancho).valor(alto).bytes(argb, n))) {
        real_->copiarPixeles(x, y, ancho, alto, argb);
        return;
    }
    Retenida o;
    o.tipo = kCopiarPixeles;
    o.a = x;
    o.b = y;
    o.c = ancho;
    o.d = alto;
    o.nDatos = n;
    o.datos = guardar(argb, n);
    retenidas_.push_back(o);
}

bool CapaDiferida::copiarImagen2D(int imagen, int x, int y, int origenX, int origenY, int ancho, int alto)
{
    // A refused copy draws nothing and is no call of the frame.
    const std::uint64_t h =
        Huella(kCopiarImagen2D).valor(imagen).valor(x).valor(y).valor(origenX).valor(origenY).valor(ancho).valor(alto);
    if (!reteniendo_) {
        const bool hecho = real_->copiarImagen2D(imagen, x, y, origenX, origenY, ancho, alto);
        if (hecho)
            huellas_.push_back(h);
        return hecho;
    }
    // Held, it is answered as the real layer would: a picture it does not hold is refused.
    if (!iniciada_ || ancho_ <= 0 || !imagenes_.contains(imagen))
        return false;
    if (!retener(h))
        return real_->copiarImagen2D(imagen, x, y, origenX, origenY, ancho, alto);
    Retenida o;
    o.tipo = kCopiarImagen2D;
    o.a = imagen;
    o.b = x;
    o.c = y;
    o.d = origenX;
    o.e = origenY;
    o.f = ancho;
    o.g = alto;
    retenidas_.push_back(o);
    return true;
}

int CapaDiferida::crearBuffer(const CreacionBuffer& creacion)
{
    cambio();
    return real_->crearBuffer(creacion);
}

void* CapaDiferida::bloquearBuffer(int buffer, const BloqueoBuffer& bloqueo)
{
    if (!bloqueo.soloLectura)
        cambio();
    return real_->bloquearBuffer(buffer, bloqueo);
}

void CapaDiferida::desbloquearBuffer(int buffer)
{
    cambio();
    real_->desbloquearBuffer(buffer);
}

void CapaDiferida::optimizarBuffer(int buffer)
{
    cambio();
    real_->optimizarBuffer(buffer);
}

void CapaDiferida::liberarBuffer(int buffer)
{
    cambio();
    real_->liberarBuffer(buffer);
}

int CapaDiferida::crearTextura(const NivelTextura* niveles, int numNiveles)
{
    cambio();
    return real_->crearTextura(niveles, numNiveles);
}

void CapaDiferida::liberarTextura(int textura)
{
    cambio();
    if (estados_.textura == textura)
        estados_.textura.reset();
    real_->liberarTextura(textura);
}

int CapaDiferida::crearImagen2D(int ancho, int alto, const std::uint32_t* argb)
{
    cambio();
    const int imagen = real_->crearImagen2D(ancho, alto, argb);
    if (imagen >= 0)
        imagenes_.insert(imagen);
    return imagen;
}

bool CapaDiferida::actualizarImagen2D(int imagen, const std::uint32_t* argb)
{
    cambio();
    return real_->actualizarImagen2D(imagen, argb);
}

void CapaDiferida::liberarImagen2D(int imagen)
{
    cambio();
    imagenes_.erase(imagen);
    real_->liberarImagen2D(imagen);
}

bool CapaDiferida::leerImagen(std::vector<std::uint32_t>& pixeles, int& ancho, int& alto)
{
    cambio();
    return real_->leerImagen(pixeles, ancho, alto);
}

bool CapaDiferida::leerVentana(std::vector<std::uint32_t>& pixeles, int& ancho, int& alto)
{
    cambio();
    return real_->leerVentana(pixeles, ancho, alto);
}

void CapaDiferida::presentar()
{
    const bool igual = reteniendo_ && !nuevo_ && huellas_.size() == huellasAnteriores_.size();
    // A frame of no calls is a plain request to show the image again.
    const bool vacio = huellas_.empty();
    const auto ahora = reloj_->ahora();
    if (igual && !vacio) {
        ++ahorrados_;
        ++ahorradosSeguidos_;
        if (reloj_->imagenPerdida() || ahora - ultimoMostrado_ >= kMostrarAlMenos) {
            // The held calls are the whole frame: drawn again where the real layer kept no image of it.
            if (!real_->imagenConservada())
                soltar();
            real_->presentar();
            ultimoMostrado_ = reloj_->ahora();
        }
        // The calls were the last frame's: they stay the ones the next frame is checked against.
        huellas_.swap(huellasAnteriores_);
    } else {
        soltar();
        real_->presentar();
        ultimoMostrado_ = reloj_->ahora();
        ++dibujados_;
        ahorradosSeguidos_ = 0;
        if (vacio)
            huellas_.swap(huellasAnteriores_);
        else
            hayAnterior_ = !cambioEnFrame_;
    }
    esperarTurno();
    empezarFrame();
}

void CapaDiferida::esperarTurno()
{
    const auto periodo = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(1.0 / (hz_ > 0 ? hz_ : kHzPorDefecto)));
    auto ahora = reloj_->ahora();
    if (ahorradosSeguidos_ >= kFramesHastaReposo) {
        const auto hasta = turno_ - periodo + kPeriodoReposo;
        if (ahora < hasta && reloj_->esperarEntrada(hasta))
            ahorradosSeguidos_ = 0;
        ahora = std::max(reloj_->ahora(), turno_);
    } else if (ahora < turno_) {
        reloj_->dormirHasta(turno_);
        ahora = turno_;
    }
    turno_ = ahora + periodo;
}

} // namespace plataforma
