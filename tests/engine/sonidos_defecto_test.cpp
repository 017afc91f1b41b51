// The sounds the build writes into the install folder: the between-race music loops and the click.
#include "engine/fichero_wav.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

int16_t muestraDefecto(const std::vector<uint8_t>& d, size_t i)
{
    return static_cast<int16_t>(d[2 * i] | (d[2 * i + 1] << 8));
}

TEST(SonidosDefecto, MusicasEnBucleLimpioYClic)
{
    struct Caso {
        const char* nombre;
        double minimo, maximo;
    } casos[] = {{"snd/musica1.WAV", 30, 45}, {"snd/musica2.WAV", 30, 45}, {"snd/musica3.WAV", 30, 45},
                 {"snd/musica4.WAV", 30, 45}, {"snd/musica5.WAV", 30, 45}, {"snd/click.wav", 0.01, 0.2}};
    std::vector<std::vector<uint8_t>> todas;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const std::string ruta = std::string(RODALIA_INSTALL_DIR) + "/" + c.nombre;
        CFicheroWav wav;
        std::vector<uint8_t> d;
        unsigned n = 0;
        ASSERT_EQ(wav.leerTodo(ruta.c_str(), d, &n), kWavBien);
        const FormatoWav& f = *wav.formato();
        EXPECT_EQ(f.etiqueta, kWavPcm);
        EXPECT_EQ(f.muestrasPorSegundo, 22050u);
        EXPECT_EQ(f.canales, 2);
        EXPECT_EQ(f.bitsPorMuestra, 16);
        const size_t muestras = d.size() / 2;
        const double segundos = muestras / 2.0 / 22050;
        EXPECT_GE(segundos, c.minimo);
        EXPECT_LE(segundos, c.maximo);
        // Loud enough to hear, never clipped; the step from the last frame back to the first is no bigger than the
        // largest step inside the piece, so the loop has no click.
        int pico = 0, salto = 0;
        for (size_t i = 0; i < muestras; ++i) {
            pico = std::max(pico, std::abs(int(muestraDefecto(d, i))));
            if (i >= 2)
                salto = std::max(salto, std::abs(muestraDefecto(d, i) - muestraDefecto(d, i - 2)));
        }
        EXPECT_GT(pico, 8000);
        EXPECT_LT(pico, 32767);
        if (c.minimo >= 30) {
            for (size_t canal = 0; canal < 2; ++canal)
                EXPECT_LE(std::abs(muestraDefecto(d, canal) - muestraDefecto(d, muestras - 2 + canal)), salto);
        }
        todas.push_back(std::move(d));
    }
    for (size_t i = 0; i < todas.size(); ++i)
        for (size_t j = i + 1; j < todas.size(); ++j)
            EXPECT_NE(todas[i], todas[j]);
}

} // namespace
