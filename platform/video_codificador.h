#pragma once
// Writes MPEG-1 films (MPEG-1 video, MPEG-1 layer II sound, in an MPEG program stream) with FFmpeg's encoders: the
// intro generator draws the pictures and the tests make their clips with it. The film is written to a temporary
// file beside the destination and put in its place only when complete.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace plataforma {

struct AjustesCodificacion {
    bool conImagen = true;
    int ancho = 800;
    int alto = 600;
    int imagenesPorSegundo = 25; // one of MPEG-1's rates: 24, 25, 30, 50, 60
    int calidad = 3;             // quantiser 2 (best) .. 31
    bool conSonido = true;
    int frecuenciaSonido = 44100; // 32,000, 44,100 or 48,000
    int kbpsSonido = 160;
};

class CodificadorVideo {
public:
    // Null with a reason in error when the encoders or the file cannot be opened.
    static std::unique_ptr<CodificadorVideo> crear(
        const std::string& ruta, const AjustesCodificacion& ajustes, std::string& error);
    ~CodificadorVideo();
    CodificadorVideo(const CodificadorVideo&) = delete;
    CodificadorVideo& operator=(const CodificadorVideo&) = delete;

    // The next picture, ancho x alto ARGB with rows from the top.
    bool escribirImagen(const std::uint32_t* argb);
    // Stereo samples, left and right interleaved; any count, kept until a whole sound frame is there.
    bool escribirSonido(const std::int16_t* muestras, std::size_t frames);
    // Flushes the encoders, closes the file and puts it in place. Without it the destination is left untouched.
    bool terminar();
    const std::string& error() const;

    struct Estado;

private:
    explicit CodificadorVideo(std::unique_ptr<Estado> estado);
    std::unique_ptr<Estado> estado_;
};

} // namespace plataforma
