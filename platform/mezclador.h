#pragma once
// Our stand-in for the sound card's buffers: one 44,100-Hz 16-bit stereo output into which every playing buffer is
// mixed, each buffer in its wave's own format with its own cursor, volume, pan and frequency. Buffers change under
// the mixer's lock, which the audio thread takes for every block it mixes. In manual mode there is no audio thread:
// `mezclar` produces frames on demand, so tests and headless runs need no sound card.
#include <cstdint>

namespace mezclador {

constexpr int kFrecuenciaSalida = 44100;
// Hundredths of a decibel: silence, and the loudest (unchanged) level.
constexpr long kVolumenMinimo = -10000;
constexpr long kVolumenMaximo = 0;
constexpr long kPanIzquierda = -10000;
constexpr long kPanDerecha = 10000;
constexpr unsigned long kFrecuenciaMinima = 100;
constexpr unsigned long kFrecuenciaMaxima = 100000;

// Controls a buffer is created with; a setter of a control the buffer lacks changes nothing.
constexpr unsigned kControlFrecuencia = 1;
constexpr unsigned kControlPan = 2;
constexpr unsigned kControlVolumen = 4;

struct FormatoBuffer {
    int canales = 2;        // 1 or 2
    int bits = 16;          // 8 (unsigned) or 16 (signed)
    unsigned long frecuencia = 22050;
    int alineacion() const { return canales * bits / 8; }
};

struct Buffer;

// Starts the output; manual: no device, frames only through `mezclar`. False when it is on already or the device
// cannot be opened.
bool abrir(bool manual);
// Stops the output and frees every buffer left.
void cerrar();
bool abierto();
bool manual();

// Mixes `frames` stereo frames into `salida` (2 x frames samples), advancing every playing buffer. Only in manual
// mode; false otherwise.
bool mezclar(int16_t* salida, unsigned frames);

// A silent buffer of `bytes` bytes (rounded down to whole frames); null for an unusable format or size, or when the
// output is off.
Buffer* crearBuffer(const FormatoBuffer& formato, unsigned bytes, unsigned controles);
// A buffer that shares the data of `original` with its own cursor and settings, stopped at 0.
Buffer* duplicarBuffer(const Buffer* original);
void liberarBuffer(Buffer* buffer);

// Write access to `bytes` bytes from `desplazamiento`, wrapping at the end: the region comes as one or two parts
// (parte2 null when it does not wrap). False when the region is larger than the buffer. Data written shows in the
// mix after `desbloquear`.
bool bloquear(Buffer* buffer, unsigned desplazamiento, unsigned bytes, void** parte1, unsigned* bytes1,
              void** parte2, unsigned* bytes2);
void desbloquear(Buffer* buffer);

void reproducir(Buffer* buffer, bool bucle);
void parar(Buffer* buffer);
bool sonando(const Buffer* buffer);
bool enBucle(const Buffer* buffer);
// Play cursor in bytes.
unsigned getPosicion(const Buffer* buffer);
void setPosicion(Buffer* buffer, unsigned bytes);
unsigned tamano(const Buffer* buffer);
FormatoBuffer formato(const Buffer* buffer);

// False (and nothing changes) when the buffer lacks the control; values outside the range are clamped.
bool setVolumen(Buffer* buffer, long centesimasDb);
bool setPan(Buffer* buffer, long centesimasDb);
bool setFrecuencia(Buffer* buffer, unsigned long hz);
long getVolumen(const Buffer* buffer);
long getPan(const Buffer* buffer);
unsigned long getFrecuencia(const Buffer* buffer);

} // namespace mezclador
