#pragma once
// The default intro film: a road running towards the hills under a morning sky, a rider from behind pedalling up
// it, fading in from black and out to black, over a short major chord. Drawn here picture by picture and encoded
// as MPEG-1 video with layer II sound in an MPEG program stream.
#include <cstdint>
#include <string>
#include <vector>

struct AjustesIntro {
    int ancho = 800;
    int alto = 600;
    int imagenesPorSegundo = 25;
    int numImagenes = 100; // four seconds
};

// Picture n (from 0) of the film, ARGB with rows from the top.
void dibujarImagenIntro(const AjustesIntro& ajustes, int n, std::vector<std::uint32_t>& argb);

// The film's sound: stereo 44,100-Hz samples, interleaved, as long as the pictures.
bool sonidoIntro(const AjustesIntro& ajustes, std::vector<std::int16_t>& muestras, std::string& error);

// Draws, encodes and writes the whole film to ruta (a temporary file until complete). False with a reason.
bool generarIntro(const std::string& ruta, const AjustesIntro& ajustes, std::string& error);
