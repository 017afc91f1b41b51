/*
 * Turns a line-based sound script into stereo float samples and writes them out as 16-bit WAV
 * files. generarSonidos reads one command per line. Each "sound" line finishes the previous sound
 * by normalising it, then opens a Render over a new entry of sonidos. Tone, chord, melody and
 * noise lines add enveloped events to the open sound, once at every offset of the open repeat
 * blocks. Render mixes each event into the sound's buffer and wraps round past its end.
 * escribirSonido then clamps and quantises the samples and writes them through a temporary file.
 */
#include "tools/generador_sonidos.h"

#include "core/fichero.h"
#include "engine/fichero_wav.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <sstream>

namespace {

constexpr double kPi = 3.14159265358979323846;
// Loudest sample a sound may reach; louder mixes are scaled down as a whole.
constexpr float kPico = 0.9f;
// A "sound" line's rate must not exceed kMaxFrecuencia. kMaxSegundos caps both a sound's length
// and any single event's duration.
constexpr unsigned kMaxFrecuencia = 48000;
constexpr double kMaxSegundos = 120.0;

// Times are in seconds and amplitude runs from 0 to 1. ataque and caida are the lengths of the
// linear fade-in and fade-out, and pan runs from -1 (left) to 1 (right).
struct Envolvente {
    double inicio = 0, duracion = 0, amplitud = 0, ataque = 0, caida = 0, pan = 0;
};

// Note names (A4 = 440 Hz; "C#3", "Bb2") or plain hertz.
bool leerAltura(const std::string& s, double& hz)
{
    static const int semitonos[] = {9, 11, 0, 2, 4, 5, 7}; // A..G from C
    if (s.empty())
        return false;
    if (s[0] >= 'A' && s[0] <= 'G') {
        int semitono = semitonos[s[0] - 'A'];
        size_t i = 1;
        if (i < s.size() && (s[i] == '#' || s[i] == 'b'))
            semitono += s[i++] == '#' ? 1 : -1;
        // After the letter and an optional accidental, exactly one octave digit from 0 to 8 must
        // end the text, so "A" and "C#10" are rejected.
        if (i + 1 != s.size() || s[i] < '0' || s[i] > '8')
            return false;
        // MIDI numbering: A4 gives 12*5+9 = 69, which is 440 Hz. C4 gives 60, about 261.63 Hz. B#3
        // gives 12*4+12 = 60, the same as C4.
        const int midi = 12 * (s[i] - '0' + 1) + semitono;
        hz = 440.0 * std::pow(2.0, (midi - 69) / 12.0);
        return true;
    }
    std::istringstream e(s);
    // Anything else must read whole as a number, so "440" passes and "440Hz" fails on eof. The
    // result must lie strictly between 0 and 20000 Hz.
    return (e >> hz) && e.eof() && hz > 0 && hz < 20000;
}

double onda(const std::string& forma, double fase)
{
    // fase counts cycles (hz*t). Only its fractional part is used, so every wave repeats once per
    // cycle. The triangle rises from -1 at 0 to 1 at 0.5 and falls back.
    const double f = fase - std::floor(fase);
    if (forma == "sine")
        return std::sin(2 * kPi * f);
    if (forma == "triangle")
        return f < 0.5 ? 4 * f - 1 : 3 - 4 * f;
    if (forma == "square")
        return f < 0.5 ? 0.6 : -0.6;
    // Any unrecognised form falls through to saw; every caller checks formaValida first.
    return (2 * f - 1) * 0.6; // saw
}

bool formaValida(const std::string& forma)
{
    return forma == "sine" || forma == "triangle" || forma == "square" || forma == "saw";
}

class Render {
public:
    explicit Render(SonidoGenerado& s, double segundos) : s_(s)
    {
        // 2 s at 22050 Hz gives 44100 frames. The buffer is interleaved, so it holds 88200 zeroed
        // floats.
        frames_ = static_cast<size_t>(std::llround(segundos * s.frecuencia));
        s.muestras.assign(frames_ * 2, 0.0f);
    }

    // Adds the event's samples, wrapping past the end; `generador` gives the raw signal at time t from its start.
    template <class Generador>
    void sumar(const Envolvente& e, Generador generador)
    {
        const double fs = s_.frecuencia;
        const size_t n = static_cast<size_t>(e.duracion * fs);
        const size_t primero = static_cast<size_t>(std::llround(e.inicio * fs));
        // Constant-power panning multiplied by sqrt(2): pan 0 gives a gain of 1 on both sides, and
        // pan 1 gives 0 on the left and about 1.414 on the right.
        const double gi = std::sqrt((1.0 - e.pan) / 2.0) * std::sqrt(2.0);
        const double gd = std::sqrt((1.0 + e.pan) / 2.0) * std::sqrt(2.0);
        for (size_t k = 0; k < n; ++k) {
            const double t = k / fs;
            double a = e.amplitud;
            // With a zero attack or release the comparison is never true, so there is no division
            // by zero. When attack and release overlap in a short event, their factors multiply.
            if (t < e.ataque)
                a *= t / e.ataque;
            if (e.duracion - t < e.caida)
                a *= (e.duracion - t) / e.caida;
            const double v = a * generador(t);
            // An event that runs past the end is added at the start of the buffer instead.
            const size_t i = (primero + k) % frames_;
            s_.muestras[2 * i] += static_cast<float>(v * gi);
            s_.muestras[2 * i + 1] += static_cast<float>(v * gd);
        }
    }

    void tono(const std::string& forma, const Envolvente& e, double hz)
    {
        sumar(e, [&](double t) { return onda(forma, hz * t); });
    }

    void ruido(const Envolvente& e, uint32_t semilla)
    {
        // The seed is scrambled and then stepped as a 32-bit linear congruential generator. Each
        // event gets its own stream, so the same script always gives the same noise.
        uint32_t x = semilla * 2654435761u + 1;
        sumar(e, [&](double) {
            x = x * 1664525u + 1013904223u;
            // The top 24 bits divided by 2^23 span 0 to just under 2. Subtracting 1 gives a value
            // in [-1, 1).
            return static_cast<double>(x >> 8) / 8388608.0 - 1.0;
        });
    }

    // A sound is scaled down by one factor, and only when its peak passes kPico. A peak of 1.8 is
    // multiplied by 0.5, while quieter sounds are left as they are.
    void normalizar()
    {
        float pico = 0;
        for (float v : s_.muestras)
            pico = std::max(pico, std::fabs(v));
        if (pico > kPico)
            for (float& v : s_.muestras)
                v *= kPico / pico;
    }

private:
    SonidoGenerado& s_;
    size_t frames_ = 0;
};

// Reads an optional start, then duration, amplitude, attack and release. The caller reads pan
// afterwards. When no start is read, inicio keeps its value, which is 0 by default, so the check
// below still holds.
bool leerEnvolvente(std::istringstream& e, Envolvente& env, bool conInicio)
{
    if (conInicio && !(e >> env.inicio))
        return false;
    if (!(e >> env.duracion >> env.amplitud >> env.ataque >> env.caida))
        return false;
    return env.inicio >= 0 && env.duracion > 0 && env.duracion <= kMaxSegundos && env.amplitud >= 0 &&
           env.amplitud <= 1 && env.ataque >= 0 && env.caida >= 0;
}

} // namespace

bool generarSonidos(const std::string& texto, std::vector<SonidoGenerado>& sonidos, std::string& error)
{
    sonidos.clear();
    std::istringstream lineas(texto);
    std::string linea;
    int numero = 0;
    std::unique_ptr<Render> render;
    // Open "repeat" blocks: period and count; an event inside is played at every combination of their offsets.
    std::vector<std::pair<double, int>> repeticiones;
    auto fallo = [&](const std::string& que) {
        error = "line " + std::to_string(numero) + ": " + que;
        return false;
    };
    auto cerrarSonido = [&] {
        if (render)
            render->normalizar();
        render.reset();
    };
    // Builds every combination of the open blocks' offsets, outermost first. Blocks (2 s, 3) and
    // then (0.5 s, 2) give 0, 0.5, 2, 2.5, 4 and 4.5: six copies of each event.
    auto desplazamientos = [&] {
        std::vector<double> d{0.0};
        for (const auto& [periodo, veces] : repeticiones) {
            std::vector<double> mas;
            for (double base : d)
                for (int i = 0; i < veces; ++i)
                    mas.push_back(base + periodo * i);
            d.swap(mas);
        }
        return d;
    };
    while (std::getline(lineas, linea)) {
        ++numero;
        // A comment starts with a '#' at the line's start or after a space ("F#3" is a pitch).
        for (size_t i = 0; i < linea.size(); ++i)
            if (linea[i] == '#' && (i == 0 || linea[i - 1] == ' ' || linea[i - 1] == '\t')) {
                linea.erase(i);
                break;
            }
        std::istringstream e(linea);
        std::string orden;
        // Blank and comment-only lines are skipped but still counted, so error messages keep the
        // file's line numbers.
        if (!(e >> orden))
            continue;
        if (orden == "sound") {
            // A repeat block may not stay open into the next sound.
            if (!repeticiones.empty())
                return fallo("\"repeat\" without \"end\"");
            // The previous Render, which holds a reference into sonidos, is closed before
            // push_back can reallocate the vector.
            cerrarSonido();
            SonidoGenerado s;
            double segundos = 0;
            if (!(e >> s.nombre >> s.frecuencia >> segundos) || s.frecuencia < 8000 || s.frecuencia > kMaxFrecuencia ||
                segundos <= 0 || segundos > kMaxSegundos)
                return fallo("expected: sound NAME RATE SECONDS");
            sonidos.push_back(std::move(s));
            render = std::make_unique<Render>(sonidos.back(), segundos);
            continue;
        }
        // Every command other than "sound" needs an open sound.
        if (!render)
            return fallo("\"" + orden + "\" before any \"sound\"");
        if (orden == "repeat") {
            double periodo = 0;
            int veces = 0;
            // Nested counts multiply: two blocks of 1000 repeat each event a million times.
            if (!(e >> periodo >> veces) || periodo <= 0 || veces < 1 || veces > 1000)
                return fallo("expected: repeat PERIOD TIMES");
            repeticiones.emplace_back(periodo, veces);
        } else if (orden == "end") {
            if (repeticiones.empty())
                return fallo("\"end\" without \"repeat\"");
            repeticiones.pop_back();
        } else if (orden == "tone" || orden == "chord") {
            // tone WAVE START DUR AMP ATTACK RELEASE PAN PITCH...; a chord is several pitches at once.
            std::string forma;
            Envolvente env;
            if (!(e >> forma) || !formaValida(forma) || !leerEnvolvente(e, env, true) || !(e >> env.pan) ||
                env.pan < -1 || env.pan > 1)
                return fallo("expected: " + orden + " WAVE START DURATION AMPLITUDE ATTACK RELEASE PAN PITCH...");
            std::vector<double> alturas;
            std::string a;
            while (e >> a) {
                double hz = 0;
                if (!leerAltura(a, hz))
                    return fallo("not a pitch: " + a);
                alturas.push_back(hz);
            }
            if (alturas.empty())
                return fallo("no pitch");
            // Each offset renders every pitch as a full event with the same envelope.
            for (double d : desplazamientos())
                for (double hz : alturas) {
                    Envolvente en = env;
                    en.inicio += d;
                    render->tono(forma, en, hz);
                }
        } else if (orden == "melody") {
            // melody WAVE START STEP AMP ATTACK RELEASE PAN NOTE...: one note a step, "-" a rest.
            std::string forma;
            Envolvente env;
            if (!(e >> forma) || !formaValida(forma) || !leerEnvolvente(e, env, true) || !(e >> env.pan) ||
                env.pan < -1 || env.pan > 1)
                return fallo("expected: melody WAVE START STEP AMPLITUDE ATTACK RELEASE PAN NOTE...");
            std::string nota;
            // Each note and each "-" rest advance the start by the step, and the step is also each
            // note's duration. With start 1, step 0.25 and "C4 - E4", C4 plays at 1.0 and E4 at
            // 1.5.
            double inicio = env.inicio;
            while (e >> nota) {
                double hz = 0;
                if (nota != "-") {
                    if (!leerAltura(nota, hz))
                        return fallo("not a pitch: " + nota);
                    for (double d : desplazamientos()) {
                        Envolvente en = env;
                        en.inicio = inicio + d;
                        render->tono(forma, en, hz);
                    }
                }
                inicio += env.duracion;
            }
        } else if (orden == "noise") {
            // noise START DUR AMP ATTACK RELEASE PAN
            Envolvente env;
            if (!leerEnvolvente(e, env, true) || !(e >> env.pan) || env.pan < -1 || env.pan > 1)
                return fallo("expected: noise START DURATION AMPLITUDE ATTACK RELEASE PAN");
            // The seed comes from the line number and goes up by one for each repeated copy.
            // Copies therefore sound different from each other, but a rerun gives identical bytes.
            uint32_t semilla = static_cast<uint32_t>(numero);
            for (double d : desplazamientos()) {
                Envolvente en = env;
                en.inicio += d;
                render->ruido(en, semilla++);
            }
        } else {
            return fallo("unknown command \"" + orden + "\"");
        }
    }
    // A block still open at the end of the text is an error. Otherwise the last sound is
    // normalised like all the others.
    if (!repeticiones.empty())
        return fallo("\"repeat\" without \"end\"");
    cerrarSonido();
    return true;
}

bool escribirSonido(const std::string& carpeta, const SonidoGenerado& sonido)
{
    // nombre is a relative path joined onto carpeta, and any folders it names are created first.
    const std::filesystem::path ruta = std::filesystem::path(carpeta) / sonido.nombre;
    std::error_code ec;
    std::filesystem::create_directories(ruta.parent_path(), ec);
    std::string datos;
    datos.reserve(sonido.muestras.size() * 2);
    for (float v : sonido.muestras) {
        // Samples are clamped to -1..1, scaled by 32767 and rounded, then stored low byte first.
        // -1.0 becomes -32767.
        const int16_t m = static_cast<int16_t>(std::lrint(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
        datos.push_back(static_cast<char>(static_cast<uint16_t>(m) & 0xFF));
        datos.push_back(static_cast<char>(static_cast<uint16_t>(m) >> 8));
    }
    // Two channels of 2 bytes each make a block of 4 bytes. At 22050 Hz that is 88200 bytes per
    // second.
    FormatoWav f;
    f.canales = 2;
    f.bitsPorMuestra = 16;
    f.muestrasPorSegundo = sonido.frecuencia;
    f.alineacionBloque = 4;
    f.bytesPorSegundo = sonido.frecuencia * 4;
    // Written beside and renamed, so a failed run never leaves half a file.
    const std::string temporal = ruta.string() + ".tmp";
    // Any temporary file left from an earlier run is removed before writing.
    std::filesystem::remove(temporal, ec);
    CFicheroDisco fichero;
    if (!fichero.abrir(temporal.c_str(), false, true))
        return false;
    const bool bien = escribirWav(fichero, f, datos.data(), static_cast<unsigned>(datos.size()));
    fichero.cerrar();
    if (!bien) {
        std::filesystem::remove(temporal, ec);
        return false;
    }
    // The finished file replaces the final name. The result is false if the rename reports an
    // error.
    std::filesystem::rename(temporal, ruta, ec);
    return !ec;
}
