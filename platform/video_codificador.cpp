/*
 * Encodes pictures and stereo sound into an MPEG program stream through FFmpeg. crear checks the
 * settings, builds the muxer, opens the video encoder, the sound encoder or both, and writes the
 * header to the destination path plus ".tmp". All FFmpeg objects live in one Estado, and its
 * destructor deletes that temporary file unless terminar has finished. escribirImagen converts
 * each ARGB picture to YUV 4:2:0 and numbers it, while escribirSonido queues samples until a whole
 * encoder frame is ready. terminar flushes sound and then pictures, writes the trailer and renames
 * the file into place; the first failure is kept in error and every later call returns false.
 */
#include "platform/video_codificador.h"

#include <algorithm>
#include <cstdio>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libswscale/swscale.h>
}

#include "platform/ficheros.h"
#include "platform/video_ffmpeg.h"

namespace plataforma {

// Owns every FFmpeg object of one film, so each early return in crear leaves the cleanup to the
// destructor.
struct CodificadorVideo::Estado {
    AjustesCodificacion ajustes;
    std::string ruta;
    std::string temporal;
    AVFormatContext* formato = nullptr;
    AVCodecContext* imagenCtx = nullptr;
    AVCodecContext* sonidoCtx = nullptr;
    AVStream* flujoImagen = nullptr;
    AVStream* flujoSonido = nullptr;
    SwsContext* conversor = nullptr;
    AVFrame* cuadro = nullptr;
    AVFrame* cuadroSonido = nullptr;
    AVPacket* paquete = nullptr;
    // Both counters are time stamps in their encoder's time base: numImagen counts pictures (time
    // base 1/fps) and numMuestra counts sample frames (time base 1/sample rate).
    std::int64_t numImagen = 0;
    std::int64_t numMuestra = 0;
    // Holds left and right values interleaved, two per sample frame; between calls only less than
    // one encoder frame remains.
    std::vector<std::int16_t> pendiente; // sound waiting for a whole encoder frame
    bool cabeceraEscrita = false;
    // Set only after the rename succeeds; it blocks further writes and keeps the destructor from
    // removing the temporary path.
    bool terminado = false;
    std::string error;

    // The output file is closed through its AVIO context before the format context is freed,
    // because freeing the context does not close it.
    ~Estado()
    {
        sws_freeContext(conversor);
        av_frame_free(&cuadro);
        av_frame_free(&cuadroSonido);
        av_packet_free(&paquete);
        avcodec_free_context(&imagenCtx);
        avcodec_free_context(&sonidoCtx);
        if (formato != nullptr) {
            avio_closep(&formato->pb);
            avformat_free_context(formato);
        }
        if (!terminado && !temporal.empty())
            std::remove(temporal.c_str());
    }
};

namespace {

// Stores the reason and returns false, so callers can write return fallo(...).
bool fallo(std::string& error, const char* que)
{
    error = que;
    return false;
}

// Everything the encoder has ready goes to the file.
bool vaciarPaquetes(CodificadorVideo::Estado& e, AVCodecContext* ctx, AVStream* flujo)
{
    // Drains the encoder: EAGAIN means it needs more input and EOF means a flush has ended, so
    // both count as success.
    for (;;) {
        const int r = avcodec_receive_packet(ctx, e.paquete);
        if (r == AVERROR(EAGAIN) || r == AVERROR_EOF)
            return true;
        if (r < 0)
            return fallo(e.error, "the encoder failed");
        // The muxer may have changed the stream's time base when the header was written, so packet
        // times are converted from the encoder's base.
        av_packet_rescale_ts(e.paquete, ctx->time_base, flujo->time_base);
        e.paquete->stream_index = flujo->index;
        const int w = av_interleaved_write_frame(e.formato, e.paquete);
        av_packet_unref(e.paquete);
        if (w < 0)
            return fallo(e.error, "the film cannot be written");
    }
}

// A null frame starts the encoder's flush, which is how terminar empties it.
bool codificar(CodificadorVideo::Estado& e, AVCodecContext* ctx, AVStream* flujo, const AVFrame* cuadro)
{
    if (avcodec_send_frame(ctx, cuadro) < 0)
        return fallo(e.error, "the encoder failed");
    return vaciarPaquetes(e, ctx, flujo);
}

bool abrirImagen(CodificadorVideo::Estado& e)
{
    const AjustesCodificacion& a = e.ajustes;
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MPEG1VIDEO);
    if (codec == nullptr)
        return fallo(e.error, "no MPEG-1 video encoder");
    e.imagenCtx = avcodec_alloc_context3(codec);
    e.flujoImagen = avformat_new_stream(e.formato, nullptr);
    if (e.imagenCtx == nullptr || e.flujoImagen == nullptr)
        return fallo(e.error, "out of memory");
    AVCodecContext* c = e.imagenCtx;
    c->width = a.ancho;
    c->height = a.alto;
    // A time base of 1/fps makes each picture number its own time stamp: at 25 fps, picture 50
    // sits at 2 s.
    c->time_base = AVRational{1, a.imagenesPorSegundo};
    c->framerate = AVRational{a.imagenesPorSegundo, 1};
    c->pix_fmt = AV_PIX_FMT_YUV420P;
    // Integer division: 25 fps gives a group of 12 pictures, 30 fps a group of 15.
    c->gop_size = a.imagenesPorSegundo / 2;
    // B-frames make the encoder hold pictures back, which is why terminar must flush it.
    c->max_b_frames = 2;
    c->thread_count = 1;
    // A constant quantiser: flat drawn colours cost little, and every picture looks alike.
    c->flags |= AV_CODEC_FLAG_QSCALE;
    // Quantiser scaled to lambda units: calidad 3 becomes 3 * FF_QP2LAMBDA.
    c->global_quality = FF_QP2LAMBDA * a.calidad;
    // The program stream's buffer model wants a rate and a buffer size even for constant quality.
    c->bit_rate = 4000000;
    c->rc_max_rate = 8000000;
    c->rc_buffer_size = 327680;
    if (e.formato->oformat->flags & AVFMT_GLOBALHEADER)
        c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (avcodec_open2(c, codec, nullptr) < 0)
        return fallo(e.error, "the MPEG-1 video encoder refuses these settings");
    // Copied only after opening, so the stream carries what the opened encoder settled on.
    if (avcodec_parameters_from_context(e.flujoImagen->codecpar, c) < 0)
        return fallo(e.error, "out of memory");
    e.flujoImagen->time_base = c->time_base;
    e.cuadro = av_frame_alloc();
    if (e.cuadro == nullptr)
        return fallo(e.error, "out of memory");
    e.cuadro->format = c->pix_fmt;
    e.cuadro->width = c->width;
    e.cuadro->height = c->height;
    if (av_frame_get_buffer(e.cuadro, 0) < 0)
        return fallo(e.error, "out of memory");
    // AV_PIX_FMT_RGB32 is ARGB in native-endian 32-bit words, matching the uint32 input; source
    // and target have the same size, so only the pixel format changes.
    e.conversor = sws_getContext(a.ancho, a.alto, AV_PIX_FMT_RGB32, a.ancho, a.alto, AV_PIX_FMT_YUV420P,
        SWS_BICUBIC | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INP, nullptr, nullptr, nullptr);
    if (e.conversor == nullptr)
        return fallo(e.error, "the pictures cannot be converted");
    return true;
}

bool abrirSonido(CodificadorVideo::Estado& e)
{
    const AjustesCodificacion& a = e.ajustes;
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MP2);
    if (codec == nullptr)
        return fallo(e.error, "no MPEG audio layer II encoder");
    e.sonidoCtx = avcodec_alloc_context3(codec);
    e.flujoSonido = avformat_new_stream(e.formato, nullptr);
    if (e.sonidoCtx == nullptr || e.flujoSonido == nullptr)
        return fallo(e.error, "out of memory");
    AVCodecContext* c = e.sonidoCtx;
    c->sample_fmt = AV_SAMPLE_FMT_S16;
    c->sample_rate = a.frecuenciaSonido;
    // Widened before multiplying: 160 kbps becomes 160000 bits per second.
    c->bit_rate = std::int64_t(a.kbpsSonido) * 1000;
    AVChannelLayout estereo = AV_CHANNEL_LAYOUT_STEREO;
    av_channel_layout_copy(&c->ch_layout, &estereo);
    // With a time base of 1/rate, a frame's time stamp is its first sample frame's number.
    c->time_base = AVRational{1, a.frecuenciaSonido};
    if (avcodec_open2(c, codec, nullptr) < 0)
        return fallo(e.error, "the sound encoder refuses these settings");
    if (avcodec_parameters_from_context(e.flujoSonido->codecpar, c) < 0)
        return fallo(e.error, "out of memory");
    e.flujoSonido->time_base = c->time_base;
    e.cuadroSonido = av_frame_alloc();
    if (e.cuadroSonido == nullptr)
        return fallo(e.error, "out of memory");
    e.cuadroSonido->format = c->sample_fmt;
    // frame_size is only known once avcodec_open2 has run, so the sound frame is sized after
    // opening.
    e.cuadroSonido->nb_samples = c->frame_size;
    e.cuadroSonido->sample_rate = c->sample_rate;
    av_channel_layout_copy(&e.cuadroSonido->ch_layout, &c->ch_layout);
    if (av_frame_get_buffer(e.cuadroSonido, 0) < 0)
        return fallo(e.error, "out of memory");
    return true;
}

// Sends every whole encoder frame of the pending sound; with todo, the rest too, padded with silence.
bool enviarSonido(CodificadorVideo::Estado& e, bool todo)
{
    // Two channels: an encoder frame of 1152 sample frames takes 2304 values.
    const std::size_t porCuadro = std::size_t(e.sonidoCtx->frame_size) * 2;
    std::size_t usado = 0;
    while (e.pendiente.size() - usado >= porCuadro || (todo && e.pendiente.size() > usado)) {
        // The encoder may still reference the previous frame's buffer, so a writable one is
        // obtained before copying.
        if (av_frame_make_writable(e.cuadroSonido) < 0)
            return fallo(e.error, "out of memory");
        auto* destino = reinterpret_cast<std::int16_t*>(e.cuadroSonido->data[0]);
        const std::size_t n = std::min(porCuadro, e.pendiente.size() - usado);
        std::copy_n(e.pendiente.data() + usado, n, destino);
        std::fill(destino + n, destino + porCuadro, std::int16_t(0));
        usado += n;
        // Time stamps advance by a whole frame even when its tail is padding.
        e.cuadroSonido->pts = e.numMuestra;
        e.numMuestra += e.sonidoCtx->frame_size;
        if (!codificar(e, e.sonidoCtx, e.flujoSonido, e.cuadroSonido))
            return false;
    }
    // The sent prefix is erased once after the loop, not once per frame.
    e.pendiente.erase(e.pendiente.begin(), e.pendiente.begin() + std::ptrdiff_t(usado));
    return true;
}

} // namespace

CodificadorVideo::CodificadorVideo(std::unique_ptr<Estado> estado) : estado_(std::move(estado)) {}
CodificadorVideo::~CodificadorVideo() = default;

std::unique_ptr<CodificadorVideo> CodificadorVideo::crear(
    const std::string& ruta, const AjustesCodificacion& ajustes, std::string& error)
{
    silenciarFfmpeg();
    // At least one of picture or sound is required; picture settings are bounded (sides 16 to
    // 4095, quantiser 2 to 31, positive rate), while sound settings are left to the encoder to
    // accept or refuse.
    if ((!ajustes.conImagen && !ajustes.conSonido) ||
        (ajustes.conImagen && (ajustes.ancho < 16 || ajustes.alto < 16 || ajustes.ancho > 4095 ||
                                  ajustes.alto > 4095 || ajustes.imagenesPorSegundo <= 0 || ajustes.calidad < 2 ||
                                  ajustes.calidad > 31))) {
        error = "impossible film settings";
        return nullptr;
    }
    auto e = std::make_unique<Estado>();
    e->ajustes = ajustes;
    e->ruta = rutaReal(ruta);
    e->temporal = e->ruta + ".tmp";
    if (avformat_alloc_output_context2(&e->formato, nullptr, "mpeg", nullptr) < 0 || e->formato == nullptr) {
        error = "no MPEG program stream writer";
        return nullptr;
    }
    // Opening pictures first makes the video stream index 0 and the sound stream 1 when both
    // exist.
    if ((ajustes.conImagen && !abrirImagen(*e)) || (ajustes.conSonido && !abrirSonido(*e))) {
        error = e->error;
        return nullptr;
    }
    e->paquete = av_packet_alloc();
    if (e->paquete == nullptr) {
        error = "out of memory";
        return nullptr;
    }
    if (avio_open(&e->formato->pb, e->temporal.c_str(), AVIO_FLAG_WRITE) < 0) {
        error = "cannot write " + e->temporal;
        // Cleared so the destructor removes nothing when this open failed.
        e->temporal.clear();
        return nullptr;
    }
    // On failure the destructor closes and deletes the temporary file.
    if (avformat_write_header(e->formato, nullptr) < 0) {
        error = "the film's header cannot be written";
        return nullptr;
    }
    e->cabeceraEscrita = true;
    return std::unique_ptr<CodificadorVideo>(new CodificadorVideo(std::move(e)));
}

// Reads ancho * alto words, each row ancho * 4 bytes, with no padding between rows.
bool CodificadorVideo::escribirImagen(const std::uint32_t* argb)
{
    Estado& e = *estado_;
    // An earlier failure is sticky: nothing more is encoded.
    if (!e.error.empty())
        return false;
    if (e.imagenCtx == nullptr || e.terminado || argb == nullptr)
        return fallo(e.error, "no picture to write");
    // The encoder may still hold the previous picture, so its buffer is not overwritten in place.
    if (av_frame_make_writable(e.cuadro) < 0)
        return fallo(e.error, "out of memory");
    const std::uint8_t* origen[4] = {reinterpret_cast<const std::uint8_t*>(argb), nullptr, nullptr, nullptr};
    const int pasos[4] = {e.ajustes.ancho * 4, 0, 0, 0};
    sws_scale(e.conversor, origen, pasos, 0, e.ajustes.alto, e.cuadro->data, e.cuadro->linesize);
    e.cuadro->pts = e.numImagen++;
    // The fixed quantiser is set on every picture, since with AV_CODEC_FLAG_QSCALE the quantiser
    // is taken per picture.
    e.cuadro->quality = e.imagenCtx->global_quality;
    return codificar(e, e.imagenCtx, e.flujoImagen, e.cuadro);
}

bool CodificadorVideo::escribirSonido(const std::int16_t* muestras, std::size_t frames)
{
    Estado& e = *estado_;
    if (!e.error.empty())
        return false;
    if (e.sonidoCtx == nullptr || e.terminado || (muestras == nullptr && frames > 0))
        return fallo(e.error, "no sound to write");
    // frames counts sample frames, so twice as many values are copied; a null pointer with zero
    // frames adds nothing.
    e.pendiente.insert(e.pendiente.end(), muestras, muestras + frames * 2);
    return enviarSonido(e, false);
}

bool CodificadorVideo::terminar()
{
    Estado& e = *estado_;
    if (e.terminado || !e.error.empty())
        return false;
    // Sound goes first: the remainder is padded with silence and sent, then a null frame drains
    // the encoder.
    if (e.sonidoCtx != nullptr && (!enviarSonido(e, true) || !codificar(e, e.sonidoCtx, e.flujoSonido, nullptr)))
        return false;
    if (e.imagenCtx != nullptr && !codificar(e, e.imagenCtx, e.flujoImagen, nullptr))
        return false;
    // The trailer is written only after both encoders have given all their packets.
    if (av_write_trailer(e.formato) < 0)
        return fallo(e.error, "the film cannot be written");
    // Closing before renaming makes the file complete on disk, and nulls pb so the destructor does
    // not close it again.
    if (avio_closep(&e.formato->pb) < 0)
        return fallo(e.error, "the film cannot be written");
    // If the rename fails, terminado stays false and the destructor deletes the temporary file.
    if (!renombrarFichero(e.temporal, e.ruta))
        return fallo(e.error, "the film cannot be put in place");
    e.terminado = true;
    return true;
}

// Empty until the first failure.
const std::string& CodificadorVideo::error() const
{
    return estado_->error;
}

} // namespace plataforma
