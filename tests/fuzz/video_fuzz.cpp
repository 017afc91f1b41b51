// The film decoder on any bytes: a file opens or is refused with a reason, never crashes, and what opens decodes to
// pictures of the size asked with alpha 255, sound in whole stereo frames and times within a day, then stays at its
// end. Nothing the file says makes it open another file.
#include "platform/video_decodificador.h"

#include <cstddef>
#include <cstdint>
#include <vector>

#include "tests/fuzz/fuzz_comun.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t tamano)
{
    using namespace plataforma;
    std::string error;
    auto d = DecodificadorVideo::abrir(crearFuenteMemoria(std::vector<std::uint8_t>(datos, datos + tamano)), error);
    if (!d) {
        fuzz::exigir(!error.empty(), "a refusal gives its reason");
        return 0;
    }
    const InfoVideo& info = d->info();
    fuzz::exigir(info.tieneImagen || info.tieneSonido, "an open film has a picture or sound stream");
    fuzz::exigir(!info.tieneImagen || (info.ancho > 0 && info.alto > 0 && info.ancho <= kLadoMaximoVideo &&
                                          info.alto <= kLadoMaximoVideo),
        "picture size within bounds");
    // Small pictures keep each run short; the scaler is exercised all the same.
    d->setTamanoSalida(48, 32);
    for (int i = 0; i < 300; ++i) {
        const Decodificado r = d->siguiente();
        if (r == Decodificado::Imagen) {
            fuzz::exigir(d->imagen().size() == 48u * 32u, "a picture of the size asked");
            for (std::uint32_t p : d->imagen())
                fuzz::exigir(p >> 24 == 0xFF, "opaque pictures");
        } else if (r == Decodificado::Sonido) {
            fuzz::exigir(d->sonido().size() % 2 == 0, "whole stereo frames");
        } else {
            fuzz::exigir(r != Decodificado::Error || !d->error().empty(), "an error gives its reason");
            fuzz::exigir(d->siguiente() == r, "the end stays the end");
            break;
        }
        fuzz::exigir(d->tiempo() >= 0 && d->tiempo() <= kTiempoMaximoVideo, "times within a day");
    }
    return 0;
}
