#pragma once
// Video files through FFmpeg: the intro and any film in its place, read from a source the layers above give (the
// file layer, so a film may lie in an archive), decoded picture by picture and sound piece by sound piece. Pictures
// come out as ARGB at the size asked for, sound as 44,100-Hz 16-bit stereo for the mixer. Only MPEG, AVI, WAV and
// MP3 files are taken, and a file never makes the decoder open anything else.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace plataforma {

// Where the bytes of a film come from.
class FuenteVideo {
public:
    virtual ~FuenteVideo() = default;
    // Up to n bytes at the current position; 0 at the end or on failure.
    virtual unsigned long leer(void* destino, unsigned long n) = 0;
    // To an absolute offset; false when it cannot.
    virtual bool posicionar(unsigned long long posicion) = 0;
    virtual unsigned long long tamano() = 0;
};

// A film held in memory (the tests and the fuzz harness).
std::unique_ptr<FuenteVideo> crearFuenteMemoria(std::vector<std::uint8_t> bytes);

// Sound comes out at this rate, 16-bit, two channels interleaved.
constexpr int kFrecuenciaSonidoVideo = 44100;
// Pictures larger than this on either side are refused (a corrupt header must not ask for gigabytes).
constexpr int kLadoMaximoVideo = 4096;

// Times are held within a day: a stamp beyond it (wrapped, corrupt) reads as the day's end.
constexpr double kTiempoMaximoVideo = 86400;

struct InfoVideo {
    bool tieneImagen = false;
    bool tieneSonido = false;
    int ancho = 0; // the pictures' own size
    int alto = 0;
    double imagenesPorSegundo = 0; // 0 when the file does not say
    double duracion = 0;           // seconds; 0 when unknown
};

enum class Decodificado {
    Imagen, // imagen() holds the next picture
    Sonido, // sonido() holds the next piece of sound
    Fin,    // the file ended cleanly
    Error   // the file cannot be decoded further (truncated or corrupt)
};

class DecodificadorVideo {
public:
    // Recognises the file and opens the decoders of its first picture stream and first sound stream. Null with a
    // reason in error when the file is not a film this decoder plays.
    static std::unique_ptr<DecodificadorVideo> abrir(std::unique_ptr<FuenteVideo> fuente, std::string& error);
    ~DecodificadorVideo();
    DecodificadorVideo(const DecodificadorVideo&) = delete;
    DecodificadorVideo& operator=(const DecodificadorVideo&) = delete;

    const InfoVideo& info() const;
    // The size pictures are scaled to; the film's own until set. Sizes outside 1..kLadoMaximoVideo are ignored.
    void setTamanoSalida(int ancho, int alto);
    int anchoSalida() const;
    int altoSalida() const;

    // Decodes up to the next picture or piece of sound.
    Decodificado siguiente();
    // The last picture: anchoSalida() x altoSalida() ARGB, rows from the top, alpha 255.
    const std::vector<std::uint32_t>& imagen() const;
    // The last piece of sound: interleaved left and right samples.
    const std::vector<std::int16_t>& sonido() const;
    // When the last picture or piece of sound is due, in seconds from the start of the film.
    double tiempo() const;
    // Why siguiente() gave Error.
    const std::string& error() const;

    struct Estado;

private:
    explicit DecodificadorVideo(std::unique_ptr<Estado> estado);
    std::unique_ptr<Estado> estado_;
};

} // namespace plataforma
