#pragma once
// Wave files for the sound tests: frames built from a function of their index, written by the project's writer.
#include "engine/fichero_wav.h"

#include "fichero_memoria.h"

#include <cstdint>
#include <functional>
#include <string>

inline FormatoWav formatoPcm(uint16_t canales, uint16_t bits, uint32_t hz)
{
    FormatoWav f;
    f.canales = canales;
    f.bitsPorMuestra = bits;
    f.muestrasPorSegundo = hz;
    f.alineacionBloque = static_cast<uint16_t>(canales * bits / 8);
    f.bytesPorSegundo = hz * f.alineacionBloque;
    return f;
}

// 16-bit stereo data: frame i is (izq(i), der(i)).
inline std::string datosEstereo(unsigned frames, const std::function<int16_t(unsigned)>& izq,
                                const std::function<int16_t(unsigned)>& der)
{
    std::string d;
    d.reserve(frames * 4u);
    for (unsigned i = 0; i < frames; ++i)
        for (int16_t v : {izq(i), der(i)}) {
            d.push_back(static_cast<char>(static_cast<uint16_t>(v) & 0xFF));
            d.push_back(static_cast<char>(static_cast<uint16_t>(v) >> 8));
        }
    return d;
}

inline std::string ondaWav(const FormatoWav& formato, const std::string& datos)
{
    CFicheroMemoria f;
    escribirWav(f, formato, datos.data(), static_cast<unsigned>(datos.size()));
    return f.datos;
}
