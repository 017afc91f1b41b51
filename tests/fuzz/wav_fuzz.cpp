// The WAV reader on any bytes: it opens or refuses, never reads past the file; the data read whole equals the data
// read in pieces and is never more than the file holds, and what reads is written again and read back the same.
// Then the sound system streams it looped, mixed by hand: a 16-bit stereo wave at the output's rate is heard as its
// data over and over, however short (a short loop once took seconds to fill its ring).
#include "core/sistema_ficheros.h"
#include "engine/fichero_wav.h"
#include "engine/sistema_sonido.h"
#include "platform/mezclador.h"

#include "sonido_fuzz.h"
#include "tests/common/fichero_memoria.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano)
{
    const std::string ruta = fuzz::escribir("a.wav", std::string_view(reinterpret_cast<const char*>(datos), tamano));
    CFicheroWav wav;
    std::vector<uint8_t> todo;
    unsigned leidos = 0;
    if (wav.leerTodo(ruta.c_str(), todo, &leidos) != kWavBien) {
        fuzz::exigir(wav.formato() == nullptr, "a refused file keeps no format");
        return 0;
    }
    fuzz::exigir(wav.formato() != nullptr, "an open file has a format");
    fuzz::exigir(todo.size() == leidos && leidos == wav.tamanoDatos(), "the whole data is read");
    fuzz::exigir(leidos + 44 <= tamano, "never more data than the file holds");

    // In pieces of varying size, as a stream reads it, then past the end.
    fuzz::exigir(wav.rebobinar() == kWavBien, "rewind");
    std::vector<uint8_t> piezas;
    unsigned paso = 1;
    for (;;) {
        uint8_t b[64];
        unsigned n = 0;
        wav.leer(paso, b, &n);
        if (n == 0)
            break;
        piezas.insert(piezas.end(), b, b + n);
        paso = paso % 63 + 1;
    }
    fuzz::exigir(piezas == todo, "pieces equal the whole");

    CFicheroMemoria escrito;
    fuzz::exigir(escribirWav(escrito, *wav.formato(), todo.data(), leidos), "write");
    const std::string ruta2 = fuzz::escribir("b.wav", escrito.datos);
    CFicheroWav otra;
    std::vector<uint8_t> vuelta;
    unsigned n2 = 0;
    fuzz::exigir(otra.leerTodo(ruta2.c_str(), vuelta, &n2) == kWavBien, "a written file reads");
    fuzz::exigir(vuelta == todo, "same data back");
    const FormatoWav& a = *wav.formato();
    const FormatoWav& b = *otra.formato();
    fuzz::exigir(a.etiqueta == b.etiqueta && a.canales == b.canales && a.muestrasPorSegundo == b.muestrasPorSegundo &&
                     a.bitsPorMuestra == b.bitsPorMuestra && a.extra == b.extra,
                 "same format back");

    // Streamed and looped, a quarter of a second mixed in three steps.
    if (!fuzz::sistemaSonido())
        return 0;
    CSonido* s = getSistemaSonido()->crearSonido("snd/a.wav", kSonidoStream);
    if (!s)
        return 0;
    s->reproducir(true);
    const bool exacto = a.etiqueta == kWavPcm && a.canales == 2 && a.bitsPorMuestra == 16 &&
                        a.muestrasPorSegundo == 44100 && leidos >= 4 && leidos % 4 == 0;
    std::vector<int16_t> salida(2 * 3675);
    std::size_t frame = 0;
    for (int paso = 0; paso < 3; ++paso) {
        fuzz::exigir(mezclador::mezclar(salida.data(), 3675), "mix");
        for (std::size_t k = 0; exacto && k < 3675; ++k, ++frame) {
            const std::size_t i = (frame * 4) % leidos;
            const auto izq = static_cast<int16_t>(todo[i] | (todo[i + 1] << 8));
            const auto der = static_cast<int16_t>(todo[i + 2] | (todo[i + 3] << 8));
            fuzz::exigir(salida[2 * k] == izq && salida[2 * k + 1] == der, "a looped stream repeats its data");
        }
        getSistemaSonido()->actualizar();
    }
    s->parar();
    s->liberar();
    return 0;
}
