#pragma once
// Small films for the player's tests, written with the platform's encoder: the first half of the pictures red,
// the rest blue, over a 440-Hz tone at half volume.
#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "platform/video_codificador.h"

namespace peliculas_prueba {

constexpr std::uint32_t kRojo = 0xFFDC1E1E;
constexpr std::uint32_t kAzul = 0xFF2040D0;

inline bool escribirClip(const std::string& ruta, bool conImagen, int imagenes = 25, int ancho = 160, int alto = 120)
{
    plataforma::AjustesCodificacion a;
    a.conImagen = conImagen;
    a.ancho = ancho;
    a.alto = alto;
    std::string error;
    auto c = plataforma::CodificadorVideo::crear(ruta, a, error);
    if (!c)
        return false;
    const std::size_t porImagen = std::size_t(a.frecuenciaSonido / a.imagenesPorSegundo);
    std::vector<std::uint32_t> imagen(std::size_t(ancho) * std::size_t(alto));
    std::vector<std::int16_t> sonido(porImagen * 2);
    for (int n = 0; n < imagenes; ++n) {
        std::fill(imagen.begin(), imagen.end(), n < imagenes / 2 ? kRojo : kAzul);
        for (std::size_t i = 0; i < porImagen; ++i) {
            const double t = double(std::size_t(n) * porImagen + i) / a.frecuenciaSonido;
            sonido[2 * i] = sonido[2 * i + 1] = std::int16_t(16384 * std::sin(2 * 3.14159265358979 * 440 * t));
        }
        if ((conImagen && !c->escribirImagen(imagen.data())) || !c->escribirSonido(sonido.data(), porImagen))
            return false;
    }
    return c->terminar();
}

// The first bytes of a file, cut at an odd length inside a packet.
inline bool cortar(const std::string& origen, const std::string& destino, double parte)
{
    std::ifstream f(origen, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(f)), {});
    if (bytes.size() < 1000)
        return false;
    bytes.resize(std::size_t(double(bytes.size()) * parte) | 1);
    std::ofstream o(destino, std::ios::binary);
    o << bytes;
    return bool(o);
}

} // namespace peliculas_prueba
