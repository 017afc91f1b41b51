/*
 * Decodes a film from a FuenteVideo through FFmpeg, one picture or one piece of sound per call.
 * abrir wraps the source in a custom AVIO reader, limits probing and decoding to a few containers
 * and codecs, forbids opening any other resource, and takes the first video stream with a usable
 * size and decoder and the first audio stream with a decoder, discarding every other stream.
 * siguiente first drains frames the decoders already hold and otherwise reads packets, converting
 * each picture to opaque ARGB at the output size and each sound frame to 16-bit stereo at
 * kFrecuenciaSonidoVideo, with its time in seconds from the film's start. imagen, sonido and
 * tiempo hold that result until the next call; the first error sticks, and every later siguiente
 * returns Error.
 */
#include "platform/video_decodificador.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <mutex>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include "platform/video_ffmpeg.h"

namespace plataforma {

namespace {

// The containers and codecs of the films the game was made to play: MPEG-1 and MPEG-2 programs, AVI and the
// sound-only files. Nothing else is even probed, which keeps odd bytes away from the rarer parsers.
constexpr const char* kFormatosAdmitidos = "mpeg,mpegvideo,avi,wav,mp3";
// Given both to the container probe and to each decoder.
constexpr const char* kCodecsAdmitidos = "mpeg1video,mpeg2video,mpeg4,msmpeg4v1,msmpeg4v2,msmpeg4,h263,mjpeg,"
                                         "cinepak,rawvideo,mp1,mp2,mp3,pcm_s16le,pcm_u8,adpcm_ms,adpcm_ima_wav";
// Handed to AVIO, which may replace it; the destructor frees whatever buffer the AVIO context then
// holds.
constexpr int kTamanoBufferLectura = 32768;
// Sound frames outside 1 to 8 channels or 1000 to 384000 Hz are refused by convertirSonido.
constexpr int kCanalesMaximos = 8;
constexpr int kFrecuenciaMinima = 1000;
constexpr int kFrecuenciaMaxima = 384000;

// Serves a byte vector as a film source, with reads and seeks over the bytes.
class FuenteMemoria : public FuenteVideo {
public:
    explicit FuenteMemoria(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}
    unsigned long leer(void* destino, unsigned long n) override
    {
        // Reads at the end return 0, which leerFuente turns into end of file.
        const std::size_t quedan = bytes_.size() - std::min<std::size_t>(posicion_, bytes_.size());
        const std::size_t cuantos = std::min<std::size_t>(n, quedan);
        if (cuantos > 0)
            std::memcpy(destino, bytes_.data() + posicion_, cuantos);
        posicion_ += cuantos;
        return static_cast<unsigned long>(cuantos);
    }
    bool posicionar(unsigned long long posicion) override
    {
        // Position equal to the size is allowed: it is the end, and the next read gives 0.
        if (posicion > bytes_.size())
            return false;
        posicion_ = static_cast<std::size_t>(posicion);
        return true;
    }
    unsigned long long tamano() override { return bytes_.size(); }

private:
    std::vector<std::uint8_t> bytes_;
    std::size_t posicion_ = 0;
};

} // namespace

// Takes ownership of the bytes.
std::unique_ptr<FuenteVideo> crearFuenteMemoria(std::vector<std::uint8_t> bytes)
{
    return std::make_unique<FuenteMemoria>(std::move(bytes));
}

struct DecodificadorVideo::Estado {
    std::unique_ptr<FuenteVideo> fuente;
    // Kept here so a seek from the current position can be answered.
    unsigned long long posicion = 0; // the source's position, as the reader last left it
    AVIOContext* io = nullptr;
    AVFormatContext* formato = nullptr;
    AVCodecContext* imagenCtx = nullptr;
    AVCodecContext* sonidoCtx = nullptr;
    // -1 when the film has no usable stream of that kind.
    int flujoImagen = -1;
    int flujoSonido = -1;
    AVPacket* paquete = nullptr;
    AVFrame* cuadro = nullptr;
    SwsContext* escalador = nullptr;
    SwrContext* remuestreador = nullptr;
    // What the resampler was made for.
    int remuestreoFormato = -1;
    int remuestreoFrecuencia = 0;
    AVChannelLayout remuestreoCanales{};

    InfoVideo info;
    int anchoSalida = 0;
    int altoSalida = 0;
    bool finLectura = false;
    bool imagenVaciada = false; // the decoder was told the stream ended
    bool sonidoVaciado = false;
    bool imagenAcabada = false; // and has given everything
    bool sonidoAcabado = false;
    std::int64_t inicio = AV_NOPTS_VALUE; // the film's first time stamp, in AV_TIME_BASE
    // -1 until the first frame of that stream; tiempoCuadro uses it to guess the time of frames
    // without a stamp.
    double ultimoTiempoImagen = -1;
    double ultimoTiempoSonido = -1;

    // Both buffers are replaced by each siguiente: imagen holds anchoSalida * altoSalida ARGB
    // words, sonido interleaved stereo.
    std::vector<std::uint32_t> imagen;
    std::vector<std::int16_t> sonido;
    double tiempo = 0;
    std::string error;

    // With AVFMT_FLAG_CUSTOM_IO the format context leaves the AVIO context alone, so it and its
    // buffer are freed after closing the input.
    ~Estado()
    {
        sws_freeContext(escalador);
        swr_free(&remuestreador);
        av_channel_layout_uninit(&remuestreoCanales);
        av_frame_free(&cuadro);
        av_packet_free(&paquete);
        avcodec_free_context(&imagenCtx);
        avcodec_free_context(&sonidoCtx);
        avformat_close_input(&formato);
        if (io != nullptr) {
            av_freep(&io->buffer);
            avio_context_free(&io);
        }
    }
};

namespace {

// AVIO read callback: a read of 0 bytes is reported as AVERROR_EOF, the way AVIO is told the end
// of the file is reached.
int leerFuente(void* opaco, std::uint8_t* destino, int n)
{
    auto* e = static_cast<DecodificadorVideo::Estado*>(opaco);
    if (n <= 0)
        return 0;
    const unsigned long leidos = e->fuente->leer(destino, static_cast<unsigned long>(n));
    e->posicion += leidos;
    return leidos == 0 ? AVERROR_EOF : static_cast<int>(leidos);
}

// AVIO seek callback, answering from the source's size and the position kept in Estado.
std::int64_t posicionarFuente(void* opaco, std::int64_t desplazamiento, int desde)
{
    auto* e = static_cast<DecodificadorVideo::Estado*>(opaco);
    // The size is capped at half of int64's range, so base plus offset, each within the size,
    // cannot overflow.
    const auto tamano = static_cast<std::int64_t>(
        std::min<unsigned long long>(e->fuente->tamano(), std::numeric_limits<std::int64_t>::max() / 2));
    // AVSEEK_FORCE is only a hint and is ignored.
    desde &= ~AVSEEK_FORCE;
    // AVSEEK_SIZE asks only for the size, without moving.
    if (desde == AVSEEK_SIZE)
        return tamano;
    std::int64_t base = 0;
    if (desde == SEEK_CUR)
        base = static_cast<std::int64_t>(e->posicion);
    else if (desde == SEEK_END)
        base = tamano;
    else if (desde != SEEK_SET)
        return AVERROR(EINVAL);
    // Offsets beyond the size are refused before adding, which keeps the sum in range.
    if (desplazamiento > tamano || desplazamiento < -tamano)
        return AVERROR(EINVAL);
    const std::int64_t destino = base + desplazamiento;
    // The target must lie in 0..size, and the source may still refuse it.
    if (destino < 0 || destino > tamano || !e->fuente->posicionar(static_cast<unsigned long long>(destino)))
        return AVERROR(EINVAL);
    e->posicion = static_cast<unsigned long long>(destino);
    return destino;
}

// A film never opens another file or address (playlists, image sequences, references).
int sinAperturas(AVFormatContext*, AVIOContext**, const char*, int, AVDictionary**)
{
    return AVERROR(EPERM);
}

// Returns null when no decoder exists, its parameters cannot be copied or it refuses to open; an
// opened decoder uses one thread, the codec list, and at most kLadoMaximoVideo squared pixels per
// picture.
AVCodecContext* abrirDecodificador(AVStream* flujo)
{
    const AVCodec* codec = avcodec_find_decoder(flujo->codecpar->codec_id);
    if (codec == nullptr)
        return nullptr;
    AVCodecContext* ctx = avcodec_alloc_context3(codec);
    if (ctx == nullptr)
        return nullptr;
    AVDictionary* opciones = nullptr;
    av_dict_set(&opciones, "codec_whitelist", kCodecsAdmitidos, 0);
    av_dict_set(&opciones, "threads", "1", 0);
    av_dict_set_int(&opciones, "max_pixels", std::int64_t(kLadoMaximoVideo) * kLadoMaximoVideo, 0);
    const bool bien = avcodec_parameters_to_context(ctx, flujo->codecpar) >= 0 &&
                      avcodec_open2(ctx, codec, &opciones) >= 0;
    av_dict_free(&opciones);
    // Freeing also nulls ctx, so null is returned.
    if (!bien)
        avcodec_free_context(&ctx);
    return ctx;
}

} // namespace

DecodificadorVideo::DecodificadorVideo(std::unique_ptr<Estado> estado) : estado_(std::move(estado)) {}
DecodificadorVideo::~DecodificadorVideo() = default;

std::unique_ptr<DecodificadorVideo> DecodificadorVideo::abrir(std::unique_ptr<FuenteVideo> fuente, std::string& error)
{
    silenciarFfmpeg();
    if (fuente == nullptr) {
        error = "no file";
        return nullptr;
    }
    auto e = std::make_unique<Estado>();
    e->fuente = std::move(fuente);
    auto* buffer = static_cast<std::uint8_t*>(av_malloc(kTamanoBufferLectura));
    if (buffer == nullptr) {
        error = "out of memory";
        return nullptr;
    }
    // Read-only, with no write callback; the Estado pointer is the callbacks' opaque value and
    // stays put because Estado is heap-allocated.
    e->io = avio_alloc_context(buffer, kTamanoBufferLectura, 0, e.get(), leerFuente, nullptr, posicionarFuente);
    if (e->io == nullptr) {
        // The AVIO context was not made, so the buffer is still ours to free.
        av_free(buffer);
        error = "out of memory";
        return nullptr;
    }
    e->formato = avformat_alloc_context();
    if (e->formato == nullptr) {
        error = "out of memory";
        return nullptr;
    }
    e->formato->pb = e->io;
    // Marks the I/O as ours, so closing the input does not free the reader.
    e->formato->flags |= AVFMT_FLAG_CUSTOM_IO;
    // Any attempt to open another resource fails with EPERM.
    e->formato->io_open = sinAperturas;
    AVDictionary* opciones = nullptr;
    av_dict_set(&opciones, "format_whitelist", kFormatosAdmitidos, 0);
    av_dict_set(&opciones, "codec_whitelist", kCodecsAdmitidos, 0);
    // An empty protocol list allows no protocol, so only the custom reader supplies bytes.
    av_dict_set(&opciones, "protocol_whitelist", "", 0);
    const int abierto = avformat_open_input(&e->formato, "", nullptr, &opciones);
    av_dict_free(&opciones);
    if (abierto < 0) {
        // A failed open frees the format context, not our reader.
        e->formato = nullptr;
        error = "not a film file the game plays";
        return nullptr;
    }
    if (avformat_find_stream_info(e->formato, nullptr) < 0) {
        error = "its streams cannot be read";
        return nullptr;
    }

    // A video stream with an out-of-range size or no working decoder is skipped and the next one
    // tried; the same holds for sound.
    for (unsigned i = 0; i < e->formato->nb_streams; ++i) {
        AVStream* flujo = e->formato->streams[i];
        const AVCodecParameters* p = flujo->codecpar;
        if (p->codec_type == AVMEDIA_TYPE_VIDEO && e->imagenCtx == nullptr) {
            if (p->width <= 0 || p->height <= 0 || p->width > kLadoMaximoVideo || p->height > kLadoMaximoVideo)
                continue;
            e->imagenCtx = abrirDecodificador(flujo);
            if (e->imagenCtx == nullptr)
                continue;
            e->flujoImagen = int(i);
            e->info.tieneImagen = true;
            e->info.ancho = p->width;
            e->info.alto = p->height;
            // The average rate is preferred, then r_frame_rate; with neither valid the rate is
            // left as it was.
            AVRational ritmo = flujo->avg_frame_rate.num > 0 ? flujo->avg_frame_rate : flujo->r_frame_rate;
            if (ritmo.num > 0 && ritmo.den > 0)
                e->info.imagenesPorSegundo = av_q2d(ritmo);
        } else if (p->codec_type == AVMEDIA_TYPE_AUDIO && e->sonidoCtx == nullptr) {
            e->sonidoCtx = abrirDecodificador(flujo);
            if (e->sonidoCtx == nullptr)
                continue;
            e->flujoSonido = int(i);
            e->info.tieneSonido = true;
        }
    }
    if (!e->info.tieneImagen && !e->info.tieneSonido) {
        error = "it has no picture or sound the game can decode";
        return nullptr;
    }
    // Discarded streams are dropped by the demuxer instead of reaching siguiente.
    for (unsigned i = 0; i < e->formato->nb_streams; ++i)
        if (int(i) != e->flujoImagen && int(i) != e->flujoSonido)
            e->formato->streams[i]->discard = AVDISCARD_ALL;
    // Duration is in microseconds: 90000000 becomes 90 s.
    if (e->formato->duration > 0 && e->formato->duration != AV_NOPTS_VALUE)
        e->info.duracion = double(e->formato->duration) / AV_TIME_BASE;
    // Without a container start time, tiempoCuadro takes the first stamped frame as the start.
    if (e->formato->start_time != AV_NOPTS_VALUE)
        e->inicio = e->formato->start_time;
    // A missing stream counts as finished already, so siguiente's end test needs only the stream
    // present.
    e->imagenAcabada = !e->info.tieneImagen;
    e->sonidoAcabado = !e->info.tieneSonido;
    // The output size starts at the film's own size, which is 0 for a sound-only film.
    e->anchoSalida = e->info.ancho;
    e->altoSalida = e->info.alto;
    e->paquete = av_packet_alloc();
    e->cuadro = av_frame_alloc();
    if (e->paquete == nullptr || e->cuadro == nullptr) {
        error = "out of memory";
        return nullptr;
    }
    return std::unique_ptr<DecodificadorVideo>(new DecodificadorVideo(std::move(e)));
}

const InfoVideo& DecodificadorVideo::info() const
{
    return estado_->info;
}

void DecodificadorVideo::setTamanoSalida(int ancho, int alto)
{
    // Sizes out of range are ignored and the previous size stays; a change takes effect from the
    // next picture.
    if (ancho < 1 || alto < 1 || ancho > kLadoMaximoVideo || alto > kLadoMaximoVideo)
        return;
    estado_->anchoSalida = ancho;
    estado_->altoSalida = alto;
}

int DecodificadorVideo::anchoSalida() const
{
    return estado_->anchoSalida;
}

int DecodificadorVideo::altoSalida() const
{
    return estado_->altoSalida;
}

// Valid until the next call of siguiente.
const std::vector<std::uint32_t>& DecodificadorVideo::imagen() const
{
    return estado_->imagen;
}

const std::vector<std::int16_t>& DecodificadorVideo::sonido() const
{
    return estado_->sonido;
}

double DecodificadorVideo::tiempo() const
{
    return estado_->tiempo;
}

const std::string& DecodificadorVideo::error() const
{
    return estado_->error;
}

namespace {

// Seconds from the start of the film of a frame of that stream; anterior when the frame has no time stamp.
double tiempoCuadro(DecodificadorVideo::Estado& e, const AVFrame* cuadro, int flujo, double anterior, double paso)
{
    // The decoder's best guess of the frame's time stamp, in the stream's time base.
    const std::int64_t marca = cuadro->best_effort_timestamp;
    const AVRational base = e.formato->streams[flujo]->time_base;
    // Without a stamp the time is the previous one plus a step: 1.00 s at 25 fps gives 1.04 s; the
    // first frame without one gets 0.
    double segundos = anterior < 0 ? 0 : anterior + paso;
    if (marca != AV_NOPTS_VALUE && base.num > 0 && base.den > 0) {
        // Rescaled to microseconds: a stamp of 3600 in 1/90000 becomes 40000, that is 0.04 s.
        const std::int64_t enBase = av_rescale_q(marca, base, AV_TIME_BASE_Q);
        if (e.inicio == AV_NOPTS_VALUE)
            e.inicio = enBase;
        // Measured from inicio, so a film starting at stamp 1 s shows its first frame at 0.
        segundos = (double(enBase) - double(e.inicio)) / AV_TIME_BASE;
    }
    // Wrapped or absurd stamps are held to the day a film could last, whichever way they were reached.
    return std::isfinite(segundos) ? std::clamp(segundos, 0.0, kTiempoMaximoVideo) : 0.0;
}

bool convertirImagen(DecodificadorVideo::Estado& e)
{
    const AVFrame* c = e.cuadro;
    // The frame's own size is checked, since it may differ from the stream header.
    if (c->width <= 0 || c->height <= 0 || c->width > kLadoMaximoVideo || c->height > kLadoMaximoVideo ||
        c->format < 0) {
        e.error = "a picture of an impossible size";
        return false;
    }
    // Reuses the scaler while input size, format and output size stay the same, and builds a new
    // one when any changes.
    e.escalador = sws_getCachedContext(e.escalador, c->width, c->height, AVPixelFormat(c->format), e.anchoSalida,
        e.altoSalida, AV_PIX_FMT_RGB32, SWS_BICUBIC | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INT, nullptr, nullptr,
        nullptr);
    if (e.escalador == nullptr) {
        e.error = "a picture that cannot be converted";
        return false;
    }
    e.imagen.assign(std::size_t(e.anchoSalida) * std::size_t(e.altoSalida), 0);
    std::uint8_t* destino[4] = {reinterpret_cast<std::uint8_t*>(e.imagen.data()), nullptr, nullptr, nullptr};
    int pasos[4] = {e.anchoSalida * 4, 0, 0, 0};
    if (sws_scale(e.escalador, c->data, c->linesize, 0, c->height, destino, pasos) <= 0) {
        e.error = "a picture that cannot be converted";
        return false;
    }
    // Every alpha byte is set to 0xFF, so pictures are opaque whatever the conversion left there.
    for (std::uint32_t& p : e.imagen)
        p |= 0xFF000000u;
    // With no known rate, steps of 0.04 s, as at 25 fps.
    const double paso = e.info.imagenesPorSegundo > 0 ? 1.0 / e.info.imagenesPorSegundo : 0.04;
    e.tiempo = tiempoCuadro(e, c, e.flujoImagen, e.ultimoTiempoImagen, paso);
    e.ultimoTiempoImagen = e.tiempo;
    return true;
}

bool convertirSonido(DecodificadorVideo::Estado& e)
{
    const AVFrame* c = e.cuadro;
    const int canales = c->ch_layout.nb_channels;
    if (canales < 1 || canales > kCanalesMaximos || c->sample_rate < kFrecuenciaMinima ||
        c->sample_rate > kFrecuenciaMaxima || c->format < 0 || c->nb_samples < 0) {
        e.error = "sound in an impossible format";
        return false;
    }
    AVChannelLayout entrada{};
    // An unspecified order takes the default layout for that count: two channels become stereo.
    if (c->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
        av_channel_layout_default(&entrada, canales);
    else if (av_channel_layout_copy(&entrada, &c->ch_layout) < 0) {
        e.error = "out of memory";
        return false;
    }
    // The resampler is rebuilt only when the input's format, rate or channel layout changes.
    if (e.remuestreador == nullptr || e.remuestreoFormato != c->format || e.remuestreoFrecuencia != c->sample_rate ||
        av_channel_layout_compare(&e.remuestreoCanales, &entrada) != 0) {
        swr_free(&e.remuestreador);
        AVChannelLayout estereo = AV_CHANNEL_LAYOUT_STEREO;
        if (swr_alloc_set_opts2(&e.remuestreador, &estereo, AV_SAMPLE_FMT_S16, kFrecuenciaSonidoVideo, &entrada,
                AVSampleFormat(c->format), c->sample_rate, 0, nullptr) < 0 ||
            swr_init(e.remuestreador) < 0) {
            swr_free(&e.remuestreador);
            av_channel_layout_uninit(&entrada);
            e.error = "sound that cannot be converted";
            return false;
        }
        e.remuestreoFormato = c->format;
        e.remuestreoFrecuencia = c->sample_rate;
        av_channel_layout_uninit(&e.remuestreoCanales);
        av_channel_layout_copy(&e.remuestreoCanales, &entrada);
    }
    av_channel_layout_uninit(&entrada);
    // Upper bound of output sample frames for this input, including any the resampler still holds.
    const int capacidad = swr_get_out_samples(e.remuestreador, c->nb_samples);
    if (capacidad < 0) {
        e.error = "sound that cannot be converted";
        return false;
    }
    // Two values per stereo sample frame.
    e.sonido.assign(std::size_t(capacidad) * 2, 0);
    std::uint8_t* destino[1] = {reinterpret_cast<std::uint8_t*>(e.sonido.data())};
    const int hechas = swr_convert(e.remuestreador, destino, capacidad,
        const_cast<const std::uint8_t**>(c->extended_data), c->nb_samples);
    if (hechas < 0) {
        e.error = "sound that cannot be converted";
        return false;
    }
    // Trimmed to what was actually converted.
    e.sonido.resize(std::size_t(hechas) * 2);
    // Duration of this frame: 1152 samples at 44100 Hz is about 0.026 s.
    const double paso = double(c->nb_samples) / c->sample_rate;
    e.tiempo = tiempoCuadro(e, c, e.flujoSonido, e.ultimoTiempoSonido, paso);
    e.ultimoTiempoSonido = e.tiempo;
    return true;
}

// Dada: a frame was converted; Ninguna: the decoder needs input; Acabada: it is drained; Fallo:
// error is set.
enum class Recogida { Dada, Ninguna, Acabada, Fallo };

Recogida recoger(DecodificadorVideo::Estado& e, AVCodecContext* ctx, bool imagen)
{
    const int r = avcodec_receive_frame(ctx, e.cuadro);
    if (r == AVERROR(EAGAIN))
        return Recogida::Ninguna;
    if (r == AVERROR_EOF)
        return Recogida::Acabada;
    // A picture patched over damage (a cut inside it, corrupt data) ends the film rather than showing.
    if (r < 0 || (imagen && (e.cuadro->decode_error_flags != 0 || (e.cuadro->flags & AV_FRAME_FLAG_CORRUPT) != 0))) {
        av_frame_unref(e.cuadro);
        e.error = imagen ? "a picture cannot be decoded" : "the sound cannot be decoded";
        return Recogida::Fallo;
    }
    const bool bien = imagen ? convertirImagen(e) : convertirSonido(e);
    // Unreferenced so the next receive starts from an empty frame.
    av_frame_unref(e.cuadro);
    return bien ? Recogida::Dada : Recogida::Fallo;
}

} // namespace

// Returns at most one picture or one piece of sound per call.
Decodificado DecodificadorVideo::siguiente()
{
    Estado& e = *estado_;
    if (!e.error.empty())
        return Decodificado::Error;
    for (;;) {
        // What the decoders already hold comes first.
        if (!e.imagenAcabada) {
            const Recogida r = recoger(e, e.imagenCtx, true);
            if (r == Recogida::Dada)
                return Decodificado::Imagen;
            if (r == Recogida::Fallo)
                return Decodificado::Error;
            if (r == Recogida::Acabada)
                e.imagenAcabada = true;
        }
        if (!e.sonidoAcabado) {
            const Recogida r = recoger(e, e.sonidoCtx, false);
            if (r == Recogida::Dada)
                return Decodificado::Sonido;
            if (r == Recogida::Fallo)
                return Decodificado::Error;
            if (r == Recogida::Acabada)
                e.sonidoAcabado = true;
        }
        // Once the file is read to the end, only the decoders' held frames remain.
        if (e.finLectura) {
            if (e.imagenAcabada && e.sonidoAcabado)
                return Decodificado::Fin;
            // Tell each decoder once that nothing more comes, so that it gives up the pictures it holds back.
            if (!e.imagenAcabada && !e.imagenVaciada) {
                e.imagenVaciada = true;
                avcodec_send_packet(e.imagenCtx, nullptr);
            }
            if (!e.sonidoAcabado && !e.sonidoVaciado) {
                e.sonidoVaciado = true;
                avcodec_send_packet(e.sonidoCtx, nullptr);
            }
            // Back to draining, now that the decoders have been told the input has ended.
            continue;
        }
        const int leido = av_read_frame(e.formato, e.paquete);
        if (leido == AVERROR_EOF) {
            e.finLectura = true;
            continue;
        }
        if (leido < 0) {
            e.error = "the file cannot be read further";
            return Decodificado::Error;
        }
        // A packet cut short by the end of the file: the film is truncated.
        if ((e.paquete->flags & AV_PKT_FLAG_CORRUPT) != 0) {
            av_packet_unref(e.paquete);
            e.error = "the file is cut short";
            return Decodificado::Error;
        }
        AVCodecContext* ctx = nullptr;
        // Packets of discarded streams or of decoders already finished are dropped without
        // decoding.
        if (e.paquete->stream_index == e.flujoImagen && !e.imagenAcabada)
            ctx = e.imagenCtx;
        else if (e.paquete->stream_index == e.flujoSonido && !e.sonidoAcabado)
            ctx = e.sonidoCtx;
        int enviado = 0;
        if (ctx != nullptr)
            enviado = avcodec_send_packet(ctx, e.paquete);
        av_packet_unref(e.paquete);
        if (enviado < 0 && enviado != AVERROR(EAGAIN)) {
            e.error = ctx == e.imagenCtx ? "a picture cannot be decoded" : "the sound cannot be decoded";
            return Decodificado::Error;
        }
    }
}

} // namespace plataforma
