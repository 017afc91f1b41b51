#include "engine/reproductor_video.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>

#include "core/fichero.h"
#include "core/sistema_ficheros.h"
#include "engine/dispositivo_render.h"
#include "platform/mezclador.h"
#include "platform/ventana.h"
#include "platform/video_decodificador.h"

namespace {

using Reloj = std::chrono::steady_clock;

CReproductorVideo* g_reproductor = nullptr;

constexpr int kBytesPorFrame = 4; // 16-bit stereo
constexpr unsigned kBytesAnillo = 2 * plataforma::kFrecuenciaSonidoVideo * kBytesPorFrame;
// Sound is written at most this far ahead of the clock and wiped this far behind it: the ring's two seconds keep
// both clear of the mixer's cursor, which runs a little behind the clock (the sound card's own buffer).
constexpr double kAdelantoSonido = 1.0;
constexpr double kRetrasoBorrado = 0.5;
// The thread looks at the clock at least this often (seconds) while it waits.
constexpr double kPausaEspera = 0.005;
// Seconds a film's stamps may leap ahead of everything before them.
constexpr double kSaltoMaximo = 3.0;
// A message not taken within this time is posted again.
constexpr auto kReaviso = std::chrono::milliseconds(250);
// Pictures decoded ahead of their time.
constexpr std::size_t kCuadrosAdelantados = 6;

// The film's whole bytes, read through the file layer (an archive member or a plain file).
bool leerPelicula(const char* ruta, std::vector<std::uint8_t>& bytes)
{
    CFichero* f = CSistemaFicheros::activo() ? CSistemaFicheros::abrir(ruta, false, true) : nullptr;
    CFicheroDisco disco;
    if (f == nullptr && !CSistemaFicheros::activo() && disco.abrir(ruta, true, false))
        f = &disco;
    if (f == nullptr)
        return false;
    bytes.clear();
    std::uint8_t bloque[65536];
    bool bien = true;
    for (;;) {
        const unsigned n = f->leer(bloque, sizeof bloque);
        if (n == 0)
            break;
        if (bytes.size() + n > kTamanoMaximoVideo) {
            bien = false;
            break;
        }
        bytes.insert(bytes.end(), bloque, bloque + n);
    }
    if (f != &disco)
        CSistemaFicheros::cerrar(f);
    return bien && !bytes.empty();
}

} // namespace

// An open film: its decoder and, once it plays, the thread that times it.
struct CReproductorVideo::Reproduccion {
    plataforma::Ventana* ventana = nullptr;
    std::unique_ptr<plataforma::DecodificadorVideo> decodificador;
    int ancho = 0;
    int alto = 0;
    bool conImagen = false;

    std::thread hilo;
    std::mutex cerrojo;
    std::condition_variable aviso;
    bool parar = false;
    // Shared with the main thread under the lock.
    std::vector<std::uint32_t> imagen;
    bool imagenNueva = false;
    std::deque<long> eventos;
    bool mensajeEnCola = false;
    Reloj::time_point ultimoAviso;

    // The thread's own.
    Reloj::time_point inicio;
    mezclador::Buffer* anillo = nullptr;
    std::uint64_t borradoHasta = 0; // bytes of the film's sound wiped behind the clock
    double finSonido = 0;            // seconds
    double finImagen = 0;

    ~Reproduccion()
    {
        detener();
        if (anillo != nullptr)
            mezclador::liberarBuffer(anillo);
    }

    void detener()
    {
        {
            std::lock_guard<std::mutex> l(cerrojo);
            parar = true;
        }
        aviso.notify_all();
        if (hilo.joinable())
            hilo.join();
    }

    // Sleeps until then; false when told to stop first.
    bool esperarHasta(Reloj::time_point cuando)
    {
        std::unique_lock<std::mutex> l(cerrojo);
        return !aviso.wait_until(l, cuando, [this] { return parar; });
    }

    double segundosDesdeInicio() const { return std::chrono::duration<double>(Reloj::now() - inicio).count(); }

    // The main thread is asked to look, once until it has looked. Without a window nobody would take the message:
    // the owner then drains the player by itself.
    // A message that has waited long is sent again: one lost from the queue must not leave the film unseen.
    void avisarLocked()
    {
        if (ventana == nullptr || (mensajeEnCola && Reloj::now() - ultimoAviso < kReaviso))
            return;
        mensajeEnCola = plataforma::publicarMensajeHilo(ventana, kMensajeVideo, 0);
        ultimoAviso = Reloj::now();
    }

    void evento(long codigo)
    {
        std::lock_guard<std::mutex> l(cerrojo);
        eventos.push_back(codigo);
        avisarLocked();
    }

    // The last event stays asked for until the main thread has taken it or the film is released.
    void esperarRecogida()
    {
        std::unique_lock<std::mutex> l(cerrojo);
        while (!parar && !eventos.empty()) {
            aviso.wait_for(l, kReaviso);
            if (!parar && !eventos.empty())
                avisarLocked();
        }
    }

    // Wipes what the clock has left behind, so that a ring the film no longer fills plays silence.
    void borrarPasado()
    {
        const double t = segundosDesdeInicio() - kRetrasoBorrado;
        if (t <= 0)
            return;
        const std::uint64_t hasta = std::uint64_t(t * plataforma::kFrecuenciaSonidoVideo) * kBytesPorFrame;
        if (hasta <= borradoHasta)
            return;
        std::uint64_t desde = std::max(borradoHasta, hasta > kBytesAnillo ? hasta - kBytesAnillo : 0);
        escribirAnillo(desde, nullptr, unsigned(hasta - desde));
        borradoHasta = hasta;
    }

    // Writes (null: silence) into the ring at the film's byte offset.
    void escribirAnillo(std::uint64_t posicion, const std::uint8_t* datos, unsigned bytes)
    {
        if (bytes == 0)
            return;
        void* p1 = nullptr;
        void* p2 = nullptr;
        unsigned n1 = 0;
        unsigned n2 = 0;
        if (!mezclador::bloquear(anillo, unsigned(posicion % kBytesAnillo), bytes, &p1, &n1, &p2, &n2))
            return;
        if (datos != nullptr) {
            std::memcpy(p1, datos, n1);
            if (p2 != nullptr)
                std::memcpy(p2, datos + n1, n2);
        } else {
            std::memset(p1, 0, n1);
            if (p2 != nullptr)
                std::memset(p2, 0, n2);
        }
        mezclador::desbloquear(anillo);
    }

    // Puts a piece of sound at its time in the ring; what the clock has already passed is dropped.
    void sonar(const std::vector<std::int16_t>& muestras, double tiempo)
    {
        std::uint64_t posicion = std::uint64_t(tiempo * plataforma::kFrecuenciaSonidoVideo) * kBytesPorFrame;
        const auto* datos = reinterpret_cast<const std::uint8_t*>(muestras.data());
        std::uint64_t bytes = std::uint64_t(muestras.size() / 2) * kBytesPorFrame;
        const std::uint64_t actual =
            std::uint64_t(std::max(0.0, segundosDesdeInicio()) * plataforma::kFrecuenciaSonidoVideo) * kBytesPorFrame;
        if (posicion < actual) {
            const std::uint64_t perdido = std::min(bytes, actual - posicion);
            posicion += perdido;
            datos += perdido;
            bytes -= perdido;
        }
        escribirAnillo(posicion, datos, unsigned(std::min<std::uint64_t>(bytes, kBytesAnillo / 4)));
    }

    // The film's stamps as the clock takes them. A stamp that leaps over kSaltoMaximo beyond everything before (a
    // corrupt or wrapped film, one whose first picture says it is due in hours) would hold the screen: the clock
    // moves up to it instead.
    double desfase = 0;
    double ultimoTiempo = 0;
    double aReloj(double tiempo)
    {
        double propio = tiempo - desfase;
        if (propio > ultimoTiempo + kSaltoMaximo) {
            desfase += propio - ultimoTiempo;
            propio = ultimoTiempo;
        }
        ultimoTiempo = std::max(ultimoTiempo, propio);
        return std::max(0.0, propio);
    }

    void publicar(std::vector<std::uint32_t>&& cuadro)
    {
        std::lock_guard<std::mutex> l(cerrojo);
        imagen = std::move(cuadro);
        imagenNueva = true;
        avisarLocked();
    }

    // Decodes ahead of the clock (a few pictures, a second of sound), hands each picture over when it is due, and
    // ends with the film's event once the last picture and sound have had their time.
    void correr()
    {
        struct Cuadro {
            std::vector<std::uint32_t> pixeles;
            double tiempo;
        };
        plataforma::DecodificadorVideo& d = *decodificador;
        const double paso = d.info().imagenesPorSegundo > 0 ? 1.0 / d.info().imagenesPorSegundo : 0.04;
        std::deque<Cuadro> cola;
        std::vector<std::int16_t> sonido;
        double tiempoSonido = 0;
        bool haySonido = false;
        bool acabado = false;
        bool fallido = false;
        for (;;) {
            const double ahora = segundosDesdeInicio();
            if (anillo != nullptr)
                borrarPasado();
            if (!cola.empty() && cola.front().tiempo <= ahora) {
                // Only the newest picture due is shown: a slow machine skips, it does not fall behind.
                while (cola.size() > 1 && cola[1].tiempo <= ahora)
                    cola.pop_front();
                publicar(std::move(cola.front().pixeles));
                cola.pop_front();
            }
            if (haySonido && tiempoSonido - ahora <= kAdelantoSonido) {
                sonar(sonido, tiempoSonido);
                haySonido = false;
            }
            if (!acabado && !haySonido && cola.size() < kCuadrosAdelantados) {
                const plataforma::Decodificado r = d.siguiente();
                if (r == plataforma::Decodificado::Imagen) {
                    const double t = aReloj(d.tiempo());
                    finImagen = std::max(finImagen, t + paso);
                    if (conImagen)
                        cola.push_back(Cuadro{d.imagen(), t});
                } else if (r == plataforma::Decodificado::Sonido) {
                    const double t = aReloj(d.tiempo());
                    finSonido = std::max(finSonido, t + double(d.sonido().size() / 2) / plataforma::kFrecuenciaSonidoVideo);
                    if (anillo != nullptr && !d.sonido().empty()) {
                        sonido = d.sonido();
                        tiempoSonido = t;
                        haySonido = true;
                    }
                } else {
                    acabado = true;
                    fallido = r == plataforma::Decodificado::Error;
                }
                std::lock_guard<std::mutex> l(cerrojo);
                if (parar)
                    return;
                continue;
            }
            // A film that cannot be decoded further is given up once what it held has shown.
            if (acabado && cola.empty() && !haySonido && (fallido || ahora >= std::max(finImagen, finSonido))) {
                evento(fallido ? EV_VIDEO_ABORTADO : EV_VIDEO_COMPLETADO);
                esperarRecogida();
                return;
            }
            double siguiente = ahora + kPausaEspera;
            if (!cola.empty())
                siguiente = std::min(siguiente, cola.front().tiempo);
            if (!esperarHasta(inicio + std::chrono::duration_cast<Reloj::duration>(
                                           std::chrono::duration<double>(std::max(siguiente, ahora)))))
                return;
        }
    }
};

CReproductorVideo::CReproductorVideo(plataforma::Ventana* ventana) : ventana_(ventana) {}

CReproductorVideo::~CReproductorVideo()
{
    liberar();
    ocultarCursor(false);
}

bool CReproductorVideo::abrir(const char* fichero)
{
    liberar();
    activo_ = true;
    terminado_ = false;
    std::vector<std::uint8_t> bytes;
    std::string error;
    std::unique_ptr<plataforma::DecodificadorVideo> d;
    if (fichero != nullptr && leerPelicula(fichero, bytes))
        d = plataforma::DecodificadorVideo::abrir(plataforma::crearFuenteMemoria(std::move(bytes)), error);
    if (!d) {
        activo_ = false;
        return false;
    }
    estado_ = kVideoParado;
    soloAudio_ = !d->info().tieneImagen;
    // Full screen: the display mode's size, or the window's image before there is a render device.
    int ancho = 0;
    int alto = 0;
    if (CDispositivoRender* dispositivo = getDispositivoRender(); dispositivo != nullptr && dispositivo->listo()) {
        ancho = dispositivo->getAncho();
        alto = dispositivo->getAlto();
    } else if (ventana_ != nullptr) {
        const plataforma::Rectangulo r = plataforma::tamanoImagen(ventana_);
        ancho = r.derecha;
        alto = r.abajo;
    }
    if (ancho > 0 && alto > 0)
        d->setTamanoSalida(ancho, alto);
    reproduccion_ = std::make_unique<Reproduccion>();
    reproduccion_->ventana = ventana_;
    reproduccion_->conImagen = !soloAudio_;
    reproduccion_->ancho = d->anchoSalida();
    reproduccion_->alto = d->altoSalida();
    reproduccion_->decodificador = std::move(d);
    plataforma::enfocarVentana(ventana_);
    return true;
}

void CReproductorVideo::reproducir()
{
    Reproduccion* r = reproduccion_.get();
    if (r == nullptr || r->hilo.joinable())
        return;
    estado_ = kVideoReproduciendo;
    plataforma::enfocarVentana(ventana_);
    if (r->decodificador->info().tieneSonido && mezclador::abierto()) {
        r->anillo = mezclador::crearBuffer(mezclador::FormatoBuffer{2, 16, plataforma::kFrecuenciaSonidoVideo},
            kBytesAnillo, 0);
        if (r->anillo != nullptr)
            mezclador::reproducir(r->anillo, true);
    }
    r->inicio = Reloj::now();
    r->hilo = std::thread([r] { r->correr(); });
}

void CReproductorVideo::procesarEventos()
{
    Reproduccion* r = reproduccion_.get();
    if (r == nullptr)
        return;
    std::vector<std::uint32_t> imagen;
    bool hayImagen = false;
    std::deque<long> eventos;
    {
        std::lock_guard<std::mutex> l(r->cerrojo);
        r->mensajeEnCola = false;
        if (r->imagenNueva) {
            imagen.swap(r->imagen);
            r->imagenNueva = false;
            hayImagen = true;
        }
        eventos.swap(r->eventos);
    }
    if (hayImagen && !soloAudio_)
        mostrarImagen(imagen, r->ancho, r->alto);
    for (long codigo : eventos) {
        if (codigo == EV_VIDEO_COMPLETADO || codigo == EV_VIDEO_ABORTADO) {
            liberar();
            if (codigo == EV_VIDEO_COMPLETADO)
                terminado_ = true;
            break;
        }
    }
}

void CReproductorVideo::mostrarImagen(const std::vector<std::uint32_t>& imagen, int ancho, int alto)
{
    CDispositivoRender* d = getDispositivoRender();
    if (d == nullptr || !d->listo() || imagen.size() != std::size_t(ancho) * std::size_t(alto))
        return;
    d->iniciarEscena();
    d->capa().copiarPixeles(0, 0, ancho, alto, imagen.data());
    d->finalizarEscena();
    d->presentar();
}

void CReproductorVideo::ocultarCursor(bool ocultar)
{
    if (ocultar == cursorOculto_)
        return;
    cursorOculto_ = ocultar;
    plataforma::mostrarCursor(!ocultar);
}

void CReproductorVideo::liberar()
{
    reproduccion_.reset();
    activo_ = false;
}

bool CReproductorVideo::reproduciendo() const
{
    return activo_ && estado_ == kVideoReproduciendo;
}

bool CReproductorVideo::terminado() const
{
    return terminado_;
}

bool crearReproductorVideo(plataforma::Ventana* ventana)
{
    if (g_reproductor != nullptr)
        return false;
    g_reproductor = new CReproductorVideo(ventana);
    return true;
}

void destruirReproductorVideo()
{
    delete g_reproductor;
    g_reproductor = nullptr;
}

CReproductorVideo* getReproductorVideo()
{
    return g_reproductor;
}
