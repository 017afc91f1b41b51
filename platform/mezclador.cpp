/*
 * Mixes any number of sound buffers, each with its own sample format, rate, cursor, volume and
 * pan, into one 16-bit stereo stream at kFrecuenciaSalida. One process-wide Estado holds the
 * registered buffers and a recursive mutex that most calls and every mixed block take. Blocks come
 * either from SDL's audio callback or, in manual mode, from mezclar; both go through
 * mezclarBloqueado, which sums every playing buffer in float and clips to 16 bits. Buffers are
 * made after abrir and deleted by liberarBuffer or cerrar; bloquear leaves the lock held until its
 * desbloquear.
 */
#include "platform/mezclador.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>
#include <vector>

namespace mezclador {

// A registered sound: its sample bytes and format, the kControl* bits that say which setters may
// change it, and its playing state; it lives in Estado::buffers until liberarBuffer or cerrar.
struct Buffer {
    FormatoBuffer formato;
    unsigned controles = 0;
    // Shared with the duplicates.
    std::shared_ptr<std::vector<uint8_t>> datos;
    unsigned frames = 0;
    // Play position in frames, 32.32 fixed point: a resampled cursor keeps its fraction between blocks.
    uint64_t posicion = 0;
    bool sonando = false;
    bool bucle = false;
    long volumen = kVolumenMaximo;
    long pan = 0;
    unsigned long frecuencia = 0;
};

namespace {

struct Estado {
    std::recursive_mutex cerrojo;
    bool abierto = false;
    bool manual = false;
    SDL_AudioDeviceID dispositivo = 0;
    std::vector<Buffer*> buffers;
    std::vector<float> acumulado;
};

// Never destroyed: SDL's audio thread mixes until the device is closed, and a process that ends by exit() without
// closing it (Xlib ends it so when the display goes) would otherwise tear the state down under that thread.
Estado& estado()
{
    static Estado* e = new Estado;
    return *e;
}

// Turns hundredths of a decibel into a linear factor: -600 gives 10^(-0.3), about 0.5, and 0 gives
// 1. Anything at or below kVolumenMinimo gives true silence instead of the tiny factor the formula
// would yield.
float ganancia(long centesimasDb)
{
    if (centesimasDb <= kVolumenMinimo)
        return 0.0f;
    return std::pow(10.0f, static_cast<float>(centesimasDb) / 2000.0f);
}

// One frame of the buffer as two samples in -1..1 (a mono frame feeds both sides).
inline void leerFrame(const Buffer& b, unsigned frame, float& izq, float& der)
{
    const uint8_t* p = b.datos->data() + static_cast<size_t>(frame) * b.formato.alineacion();
    if (b.formato.bits == 8) {
        // 8-bit samples are unsigned around 128: 0 becomes -1.0 and 255 about 0.992.
        izq = (static_cast<int>(p[0]) - 128) / 128.0f;
        der = b.formato.canales == 2 ? (static_cast<int>(p[1]) - 128) / 128.0f : izq;
    } else {
        izq = static_cast<int16_t>(p[0] | (p[1] << 8)) / 32768.0f;
        der = b.formato.canales == 2 ? static_cast<int16_t>(p[2] | (p[3] << 8)) / 32768.0f : izq;
    }
}

void mezclarBuffer(Buffer& b, float* acumulado, unsigned frames)
{
    if (b.frames == 0) {
        b.sonando = false;
        return;
    }
    // Pan only ever lowers the opposite side. Pan 1000 multiplies the left gain by 10^(-0.5),
    // about 0.32, and leaves the right at full volume; a negative pan does the same to the right.
    float gi = ganancia(b.volumen), gd = gi;
    if (b.pan > 0)
        gi *= ganancia(-b.pan);
    else if (b.pan < 0)
        gd *= ganancia(b.pan);
    // Source frames advanced per output frame, in 32.32. A 22050-Hz buffer gives 2^31, half a
    // frame, so each source frame feeds two output frames.
    const uint64_t paso = (static_cast<uint64_t>(b.frecuencia) << 32) / kFrecuenciaSalida;
    const uint64_t fin = static_cast<uint64_t>(b.frames) << 32;
    for (unsigned i = 0; i < frames; ++i) {
        if (b.posicion >= fin) {
            if (!b.bucle) {
                b.sonando = false;
                b.posicion = 0;
                return;
            }
            // The modulo keeps the overshoot and its fraction, so a loop whose step is not a whole
            // frame stays in tune.
            b.posicion %= fin;
        }
        const unsigned frame = static_cast<unsigned>(b.posicion >> 32);
        const float t = static_cast<float>(b.posicion & 0xFFFFFFFFu) / 4294967296.0f;
        float i0, d0;
        leerFrame(b, frame, i0, d0);
        if (t > 0.0f) {
            // Linear interpolation towards the next frame (the first one again when looping).
            const unsigned siguiente = frame + 1 < b.frames ? frame + 1 : (b.bucle ? 0 : frame);
            float i1, d1;
            leerFrame(b, siguiente, i1, d1);
            i0 += (i1 - i0) * t;
            d0 += (d1 - d0) * t;
        }
        acumulado[2 * i] += i0 * gi;
        acumulado[2 * i + 1] += d0 * gd;
        b.posicion += paso;
    }
}

void mezclarBloqueado(int16_t* salida, unsigned frames)
{
    Estado& e = estado();
    // Zeroed each block, because buffers add into it; with none playing the block comes out
    // silent.
    e.acumulado.assign(static_cast<size_t>(frames) * 2, 0.0f);
    for (Buffer* b : e.buffers)
        if (b->sonando)
            mezclarBuffer(*b, e.acumulado.data(), frames);
    for (size_t i = 0; i < e.acumulado.size(); ++i) {
        // Overlapping buffers can sum past 1.0. The sum is clipped rather than wrapped, so 1.2
        // becomes 32767 and not a negative sample.
        const float v = std::clamp(e.acumulado[i] * 32768.0f, -32768.0f, 32767.0f);
        salida[i] = static_cast<int16_t>(std::lrint(v));
    }
}

void SDLCALL llamadaAudio(void*, Uint8* flujo, int bytes)
{
    std::lock_guard<std::recursive_mutex> l(estado().cerrojo);
    // The stream is 16-bit stereo, four bytes a frame, so a request of 4096 bytes mixes 1024
    // frames.
    mezclarBloqueado(reinterpret_cast<int16_t*>(flujo), static_cast<unsigned>(bytes) / 4);
}

} // namespace

bool abrir(bool manual)
{
    Estado& e = estado();
    std::lock_guard<std::recursive_mutex> l(e.cerrojo);
    if (e.abierto)
        return false;
    if (!manual) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
            return false;
        SDL_AudioSpec deseado{};
        deseado.freq = kFrecuenciaSalida;
        deseado.format = AUDIO_S16SYS;
        deseado.channels = 2;
        deseado.samples = 1024;
        deseado.callback = llamadaAudio;
        SDL_AudioSpec obtenido{};
        e.dispositivo = SDL_OpenAudioDevice(nullptr, 0, &deseado, &obtenido, 0);
        if (e.dispositivo == 0) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        SDL_PauseAudioDevice(e.dispositivo, 0);
    }
    e.abierto = true;
    e.manual = manual;
    return true;
}

void cerrar()
{
    Estado& e = estado();
    SDL_AudioDeviceID dispositivo = 0;
    {
        std::lock_guard<std::recursive_mutex> l(e.cerrojo);
        if (!e.abierto)
            return;
        dispositivo = e.dispositivo;
        e.dispositivo = 0;
    }
    // Closing waits for the audio thread, which takes the lock: never close while holding it.
    if (dispositivo != 0) {
        SDL_CloseAudioDevice(dispositivo);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    // Buffers are deleted only after the device is closed, so no callback can still be mixing
    // them.
    std::lock_guard<std::recursive_mutex> l(e.cerrojo);
    for (Buffer* b : e.buffers)
        delete b;
    e.buffers.clear();
    e.abierto = false;
    e.manual = false;
}

bool abierto()
{
    std::lock_guard<std::recursive_mutex> l(estado().cerrojo);
    return estado().abierto;
}

bool manual()
{
    std::lock_guard<std::recursive_mutex> l(estado().cerrojo);
    return estado().abierto && estado().manual;
}

bool mezclar(int16_t* salida, unsigned frames)
{
    Estado& e = estado();
    std::lock_guard<std::recursive_mutex> l(e.cerrojo);
    if (!e.abierto || !e.manual || !salida)
        return false;
    mezclarBloqueado(salida, frames);
    return true;
}

Buffer* crearBuffer(const FormatoBuffer& formato, unsigned bytes, unsigned controles)
{
    Estado& e = estado();
    std::lock_guard<std::recursive_mutex> l(e.cerrojo);
    if (!e.abierto || (formato.canales != 1 && formato.canales != 2) || (formato.bits != 8 && formato.bits != 16) ||
        formato.frecuencia < kFrecuenciaMinima || formato.frecuencia > kFrecuenciaMaxima)
        return nullptr;
    // Trailing bytes short of a whole frame are dropped. 1000 bytes of 16-bit stereo make 250
    // frames; 3 bytes make none, and the call fails.
    const unsigned frames = bytes / formato.alineacion();
    if (frames == 0)
        return nullptr;
    auto* b = new Buffer;
    b->formato = formato;
    b->controles = controles;
    b->frames = frames;
    b->frecuencia = formato.frecuencia;
    b->datos = std::make_shared<std::vector<uint8_t>>(static_cast<size_t>(frames) * formato.alineacion(),
                                                      formato.bits == 8 ? 128 : 0);
    e.buffers.push_back(b);
    return b;
}

Buffer* duplicarBuffer(const Buffer* original)
{
    Estado& e = estado();
    std::lock_guard<std::recursive_mutex> l(e.cerrojo);
    if (!original || !e.abierto)
        return nullptr;
    // The copy shares datos through the shared_ptr and keeps format, controls, volume, pan and
    // frequency; only the playback state is reset.
    auto* b = new Buffer(*original);
    b->posicion = 0;
    b->sonando = false;
    b->bucle = false;
    e.buffers.push_back(b);
    return b;
}

void liberarBuffer(Buffer* buffer)
{
    Estado& e = estado();
    std::lock_guard<std::recursive_mutex> l(e.cerrojo);
    auto it = std::find(e.buffers.begin(), e.buffers.end(), buffer);
    // A pointer not in the list, such as one already freed or one from before cerrar, is ignored
    // instead of deleted twice.
    if (it == e.buffers.end())
        return;
    e.buffers.erase(it);
    delete buffer;
}

bool bloquear(Buffer* buffer, unsigned desplazamiento, unsigned bytes, void** parte1, unsigned* bytes1,
              void** parte2, unsigned* bytes2)
{
    if (!buffer || !parte1 || !bytes1)
        return false;
    const unsigned total = static_cast<unsigned>(buffer->datos->size());
    if (bytes > total || desplazamiento >= total)
        return false;
    // Held until desbloquear, so the audio thread never mixes a half-written region.
    estado().cerrojo.lock();
    uint8_t* base = buffer->datos->data();
    // With total 1000, desplazamiento 900 and bytes 300, this gives 100 bytes from 900, then 200
    // from the start.
    const unsigned primero = std::min(bytes, total - desplazamiento);
    *parte1 = base + desplazamiento;
    *bytes1 = primero;
    if (parte2)
        *parte2 = primero < bytes ? base : nullptr;
    if (bytes2)
        *bytes2 = bytes - primero;
    return true;
}

void desbloquear(Buffer* buffer)
{
    if (buffer)
        estado().cerrojo.unlock();
}

void reproducir(Buffer* buffer, bool bucle)
{
    std::lock_guard<std::recursive_mutex> l(estado().cerrojo);
    if (!buffer)
        return;
    buffer->sonando = true;
    buffer->bucle = bucle;
}

void parar(Buffer* buffer)
{
    std::lock_guard<std::recursive_mutex> l(estado().cerrojo);
    if (buffer)
        buffer->sonando = false;
}

bool sonando(const Buffer* buffer)
{
    std::lock_guard<std::recursive_mutex> l(estado().cerrojo);
    return buffer && buffer->sonando;
}

bool enBucle(const Buffer* buffer)
{
    std::lock_guard<std::recursive_mutex> l(estado().cerrojo);
    return buffer && buffer->bucle;
}

unsigned getPosicion(const Buffer* buffer)
{
    std::lock_guard<std::recursive_mutex> l(estado().cerrojo);
    if (!buffer)
        return 0;
    // Any fraction of a resampled cursor is dropped: frame 100 of 16-bit stereo reads as 400
    // bytes.
    return static_cast<unsigned>(buffer->posicion >> 32) * buffer->formato.alineacion();
}

void setPosicion(Buffer* buffer, unsigned bytes)
{
    std::lock_guard<std::recursive_mutex> l(estado().cerrojo);
    if (!buffer)
        return;
    const unsigned frame = bytes / buffer->formato.alineacion();
    // Rounded down to a whole frame, clamped to the last one, and with the fraction cleared. With
    // 250 frames of 4 bytes, 5000 lands on frame 249.
    buffer->posicion = static_cast<uint64_t>(std::min(frame, buffer->frames - 1)) << 32;
}

unsigned tamano(const Buffer* buffer)
{
    return buffer ? static_cast<unsigned>(buffer->datos->size()) : 0;
}

FormatoBuffer formato(const Buffer* buffer)
{
    return buffer ? buffer->formato : FormatoBuffer{};
}

bool setVolumen(Buffer* buffer, long centesimasDb)
{
    std::lock_guard<std::recursive_mutex> l(estado().cerrojo);
    if (!buffer || !(buffer->controles & kControlVolumen))
        return false;
    buffer->volumen = std::clamp(centesimasDb, kVolumenMinimo, kVolumenMaximo);
    return true;
}

bool setPan(Buffer* buffer, long centesimasDb)
{
    std::lock_guard<std::recursive_mutex> l(estado().cerrojo);
    if (!buffer || !(buffer->controles & kControlPan))
        return false;
    buffer->pan = std::clamp(centesimasDb, kPanIzquierda, kPanDerecha);
    return true;
}

bool setFrecuencia(Buffer* buffer, unsigned long hz)
{
    std::lock_guard<std::recursive_mutex> l(estado().cerrojo);
    if (!buffer || !(buffer->controles & kControlFrecuencia))
        return false;
    buffer->frecuencia = std::clamp(hz, kFrecuenciaMinima, kFrecuenciaMaxima);
    return true;
}

long getVolumen(const Buffer* buffer)
{
    std::lock_guard<std::recursive_mutex> l(estado().cerrojo);
    return buffer ? buffer->volumen : 0;
}

long getPan(const Buffer* buffer)
{
    std::lock_guard<std::recursive_mutex> l(estado().cerrojo);
    return buffer ? buffer->pan : 0;
}

unsigned long getFrecuencia(const Buffer* buffer)
{
    std::lock_guard<std::recursive_mutex> l(estado().cerrojo);
    return buffer ? buffer->frecuencia : 0;
}

} // namespace mezclador
