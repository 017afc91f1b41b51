#pragma once
// The default sounds: a short text list of tones, chords, melodies and noise with envelopes, rendered to 16-bit
// stereo WAV files. What runs past a sound's end wraps round to its start, so a music piece loops without a seam.
#include <string>
#include <vector>

struct SonidoGenerado {
    std::string nombre;      // relative path in the install folder, e.g. "snd/musica1.WAV"
    unsigned frecuencia = 0; // samples per second
    std::vector<float> muestras; // interleaved left, right, in -1..1
};

// Parses and renders the whole list; false with a message naming the line on the first error.
bool generarSonidos(const std::string& texto, std::vector<SonidoGenerado>& sonidos, std::string& error);

// Writes the sound into carpeta/nombre as 16-bit stereo PCM, creating its folders. False when it cannot.
bool escribirSonido(const std::string& carpeta, const SonidoGenerado& sonido);
