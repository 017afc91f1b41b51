// The race music's tracks on any bytes: every track of the cycle holds the input, and a music player takes the next
// one, streamed in a loop and mixed by hand for a few frames. The player names the track after the last one taken,
// never picks another, and plays it when it opens or stays silent, trying no other.
#include "core/sistema_ficheros.h"
#include "engine/sistema_sonido.h"
#include "platform/mezclador.h"
#include "race_scene/sound/musica_carrera.h"

#include "sonido_fuzz.h"

#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano)
{
    if (!fuzz::sistemaSonido())
        return 0;
    const std::string_view bytes(reinterpret_cast<const char*>(datos), tamano);
    for (int pista = 1; pista <= 5; ++pista)
        fuzz::escribir("musica" + std::to_string(pista) + ".WAV", bytes);

    // Two players in turn: the second takes the track after the first's.
    std::string anterior;
    for (int jugador = 0; jugador < 2; ++jugador) {
        CMusicaCarrera musica(getSistemaSonido());
        fuzz::exigir(musica.getFichero() == nullptr, "no track before the first frame");
        musica.update();
        fuzz::exigir(musica.getFichero() != nullptr, "a track is named on the first frame");
        const std::string fichero = musica.getFichero();
        const bool suena = musica.getSonido() != nullptr;
        if (!anterior.empty()) {
            const int a = anterior[anterior.size() - 5] - '0', b = fichero[fichero.size() - 5] - '0';
            fuzz::exigir(b == a % 5 + 1, "the next track of the cycle");
        }
        std::vector<int16_t> salida(2 * 1470);
        for (int frame = 0; frame < 4; ++frame) {
            fuzz::exigir(mezclador::mezclar(salida.data(), 1470), "mix");
            musica.update();
            fuzz::exigir(fichero == musica.getFichero(), "the same track frame after frame");
            fuzz::exigir((musica.getSonido() != nullptr) == suena, "a track that did not open is not tried again");
        }
        musica.setActiva(false);
        musica.update();
        anterior = fichero;
    }
    return 0;
}
